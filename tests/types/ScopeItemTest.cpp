// Scopes: their type from the host's context kind, member-function scopes
// with and without "this", names, containers, search flags, type names,
// OpenMP blocks and flattened COBOL symbol lists.

#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "SymbolsFixture.h"
#include "types/ClassScopeItem.h"
#include "types/SymbolList.h"
#include "types/SymbolListEntry.h"

namespace {

// "<prefix> Scope (<address in lower-case hex>)-".
std::string formatted(const std::string& prefix, const void* p)
{
    // Thirty-two bytes fit any pointer printed as hex: a 64-bit address needs at most 16 digits
    // plus the terminator, and snprintf truncates rather than overflowing.
    char text[32];
    // PRIxPTR on the uintptr_t cast prints lower-case hex with no "0x" prefix, so the expected
    // text matches name() only if name() prints its own address the same way.
    std::snprintf(text, sizeof text, "%" PRIxPTR, reinterpret_cast<std::uintptr_t>(p));
    return prefix + " Scope (" + text + ")-";
}

// A ScopeItem built from a host context takes its type from the context's kind, not from the type
// argument; any kind outside the listed ones, including the out-of-range value 9, gives
// unknownScope.
TEST_F(SymbolsTest, ScopeTypeFollowsTheContextKind)
{
    // The fixture's own scope is a function scope and is also the environment's current block
    // scope.
    EXPECT_EQ(scope->scopeType(), ScopeItem::function);
    EXPECT_EQ(env->blockScope(), scope);
    const struct {
        CONTEXT_SCOPE2 kind;
        ScopeItem::ScopeType type;
    } cases[] = {{CS2_FILE, ScopeItem::file},
                 {CS2_FUNCTION, ScopeItem::function},
                 {CS2_MEMBER_FUNCTION, ScopeItem::memberFunction},
                 {CS2_BLOCK, ScopeItem::block},
                 {CS2_UNKNOWN, ScopeItem::unknownScope},
                 {static_cast<CONTEXT_SCOPE2>(9), ScopeItem::unknownScope}};
    for (const auto& c : cases) {
        // Each case adds a fresh context named "k" directly under the unit, so no case sees
        // another's context.
        LCC_Eval_Context_Info& context = host.addContext("k", c.kind, unit);
        // The type passed in is always unknownScope, yet the expectation below differs per case,
        // which shows the context kind decides.
        ScopeItem* s = new ScopeItem(&context, ScopeItem::unknownScope);
        EXPECT_EQ(s->scopeType(), c.type) << int(c.kind);
    }
    // A file scope made by kind becomes the environment's file scope.
    EXPECT_NE(env->environmentFileScope(), nullptr);
}

TEST_F(SymbolsTest, NamesOfScopes)
{
    // The first call makes the file scope for the unit; later calls return that same object, so
    // its address stays valid for the expected name.
    ScopeItem* file = ScopeItem::fileScope();
    EXPECT_EQ(std::string(file->name()), formatted("-File", file));
    // A function scope's name adds the function's name after the kind, here "Function main".
    EXPECT_EQ(std::string(scope->name()), formatted("-Function main", scope));
    LCC_Eval_Context_Info& inner = host.addContext("inner", CS2_BLOCK, mainContext);
    ScopeItem* block = new ScopeItem(&inner, ScopeItem::unknownScope);
    EXPECT_EQ(std::string(block->name()), formatted("-Block", block));

    // functionName gives the block symbol's name for a function scope and the fixed text "Not a
    // function" for a block scope.
    EXPECT_STREQ(scope->functionName(), "main");
    EXPECT_STREQ(block->functionName(), "Not a function");
    LCC_Eval_Context_Info& broken = host.addContext("broken", CS2_FUNCTION, unit);
    ScopeItem* failing = new ScopeItem(&broken, ScopeItem::unknownScope);
    // Makes the host's block-symbol lookup fail, so functionName answers "Invalid Function"
    // instead of throwing.
    host.failSlot(HS_ExprGetBlockSymbol, 3);
    EXPECT_STREQ(failing->functionName(), "Invalid Function");
    // A function context whose block entry is no function.
    _SYMBOL_ENTRY& notFunction = records().newSymbol(SE_BLOCK, "b");
    // With an SE_BLOCK entry as the block symbol of a function context, functionName answers "Not
    // a function", the same text a block scope gives.
    broken.blockSymbol = &notFunction;
    host.clearProgram();
    EXPECT_STREQ(failing->functionName(), "Not a function");
}

class MemberFunctionTest : public SymbolsTest {
protected:
    void SetUp() override
    {
        SymbolsTest::SetUp();
        // A ClassSpec lists the class name, its size in bytes and each member as name, type and
        // byte offset; classType returns the new type's index.
        HostRecordStore::ClassSpec layout;
        layout.name = "Widget";
        layout.byteSize = 8;
        layout.members = {{"size", TYPE_INDEX{0, 130}, 0}};
        widget = records().classType(layout);
        // The member-function context sits directly under the unit; the host owns it and the
        // fixture only keeps a pointer.
        method = &host.addContext("Widget::draw", CS2_MEMBER_FUNCTION, unit);
    }

    // A member-function entry whose function type is a leaf-21 record.
    _SYMBOL_ENTRY& memberFunction(bool isStatic)
    {
        TYPE_INDEX t{};
        _TYPE_ENTRY& f = records().newType(TE_MEMBERFUNCTION, &t);
        // Bit 0 of these flags marks the function static; the ScopeItem constructor reads it to
        // choose memberFunction or staticMemberFunction.
        f.memberfunction.flags = isStatic ? 1 : 0;
        f.memberfunction.functionType = records().functionType(TYPE_INDEX{0, 151}, {});
        _SYMBOL_ENTRY& e = records().newSymbol(SE_MEMBER_FUNCTION, "draw");
        e.memberfunction.type = t;
        // classType ties the entry to Widget, which container() later uses to build the class
        // scope.
        e.memberfunction.classType = widget;
        e.memberfunction.functionName = records().text("Widget::draw");
        return e;
    }

    TYPE_INDEX widget{};
    LCC_Eval_Context_Info* method = nullptr; // the host's own record
};

TEST_F(MemberFunctionTest, ThisIsFoundInTheParent)
{
    // "this" is declared in the unit, not in the method's context, so the constructor must search
    // the parent scope to find it.
    _SYMBOL_ENTRY& self = declare(unit, records().staticVariable("this", records().pointerType(widget), 1, 0x10));
    // This constructor takes the context, the block entry and the parent scope.
    ScopeItem* s = new ScopeItem(method, memberFunction(false), *scope);
    EXPECT_EQ(s->scopeType(), ScopeItem::memberFunction);
    ASSERT_NE(s->thisSymbol(), nullptr);
    EXPECT_EQ(s->thisSymbol()->entry(), &self);
    // findVariable returns the very symbol item held as thisSymbol(), not a second one.
    EXPECT_EQ(s->findVariable("this", 0), s->thisSymbol());
    // The member function shares the parent's nesting level, so "this" is read from the same
    // frame.
    EXPECT_EQ(s->nestingLevel(), scope->nestingLevel());
}

TEST_F(MemberFunctionTest, StaticMemberFunctionHasNoThis)
{
    declare(unit, records().staticVariable("this", records().pointerType(widget), 1, 0x10));
    // Searches are counted before construction: a static member function must not search for
    // "this" at all, even though one is declared.
    const unsigned before = searches();
    ScopeItem* s = new ScopeItem(method, memberFunction(true), *scope);
    EXPECT_EQ(s->scopeType(), ScopeItem::staticMemberFunction);
    EXPECT_EQ(s->thisSymbol(), nullptr);
    EXPECT_EQ(searches(), before);
}

TEST_F(MemberFunctionTest, MissingThisLeavesOnlyATrace)
{
    // Nothing named "this" is declared anywhere; construction still succeeds and only a trace
    // records the miss.
    ScopeItem* s = new ScopeItem(method, memberFunction(false), *scope);
    EXPECT_EQ(s->scopeType(), ScopeItem::memberFunction);
    EXPECT_EQ(s->thisSymbol(), nullptr);
    EXPECT_TRUE(traced("failed to find the \"this\" pointer for scope"));
}

TEST_F(MemberFunctionTest, MethodRecordsTellStaticFunctions)
{
    // Leaf 15: the class's method list holds the function type; bit 0 of
    // its flags marks it static.
    for (bool isStatic : {false, true}) {
        // Each pass builds a TE_METHOD type and replaces Widget's field list with one holding a
        // plain member and then that method, so the constructor finds the method's flags through
        // the class.
        TYPE_INDEX fn{};
        _TYPE_ENTRY& f = records().newType(TE_METHOD, &fn);
        f.function.flags = isStatic ? 1 : 0;
        f.function.classType = widget;
        _TYPE_ENTRY& klass = *records().type(widget);
        klass.klass.fieldList = records().typeList({TYPE_INDEX{0, 130}, fn});
        _SYMBOL_ENTRY& e = records().newSymbol(SE_MEMBER_FUNCTION, "m");
        e.memberfunction.type = fn;
        ScopeItem* s = new ScopeItem(method, e, *scope);
        EXPECT_EQ(s->scopeType(), isStatic ? ScopeItem::staticMemberFunction : ScopeItem::memberFunction);
    }
    // A method of a type that is no class, and a function type of another leaf.
    TYPE_INDEX bad{};
    // A TE_METHOD whose class type is a primitive index is no class, so building the scope throws
    // RTRC_Other.
    records().newType(TE_METHOD, &bad).function.classType = TYPE_INDEX{0, 130};
    _SYMBOL_ENTRY& e = records().newSymbol(SE_MEMBER_FUNCTION, "m");
    e.memberfunction.type = bad;
    EXPECT_EQ(symbolsInvalidOpCode([&] { new ScopeItem(method, e, *scope); }), InvalidOp::RTRC_Other);
    // A primitive index as the function type is neither a method nor a member-function record,
    // which also throws RTRC_Other.
    e.memberfunction.type = TYPE_INDEX{0, 130};
    EXPECT_EQ(symbolsInvalidOpCode([&] { new ScopeItem(method, e, *scope); }), InvalidOp::RTRC_Other);
}

TEST_F(MemberFunctionTest, ContainerOfAMemberFunctionIsItsClassScope)
{
    _SYMBOL_ENTRY& entry = memberFunction(false);
    // Setting blockSymbol lets container() read the member-function entry from the context itself.
    method->blockSymbol = &entry;
    ScopeItem* s = new ScopeItem(method, entry, *scope);
    ScopeItem* c = s->container();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->scopeType(), ScopeItem::classScope);
    EXPECT_TRUE(static_cast<ClassScopeItem*>(c)->classType() == TypeItem(widget));
    // The class scope is made once; a second container() call returns the same pointer.
    EXPECT_EQ(s->container(), c);
    EXPECT_TRUE(traced("is a member function of class Widget"));
    // Its members are found there.
    ASSERT_NE(c->findVariable("size", 1), nullptr);
    // The class scope's container is the file scope, so the chain still ends at the unit.
    EXPECT_EQ(c->container(), ScopeItem::fileScope());
}

TEST_F(SymbolsTest, ContainerChainUpToTheFile)
{
    LCC_Eval_Context_Info& inner = host.addContext("inner", CS2_BLOCK, mainContext);
    // An empty-named SE_BLOCK entry gives the block context an entry; without one the climb fails,
    // as the bare case below shows.
    _SYMBOL_ENTRY& block = records().newSymbol(SE_BLOCK, "");
    inner.blockSymbol = &block;
    ScopeItem* b = new ScopeItem(&inner, ScopeItem::unknownScope);
    ScopeItem* f = b->container();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->scopeType(), ScopeItem::function);
    EXPECT_EQ(f->context(), mainContext);
    // A block has no frame of its own: its function shares its level.
    EXPECT_EQ(f->nestingLevel(), 0u);
    ScopeItem* file = f->container();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file, ScopeItem::fileScope());
    EXPECT_EQ(file->context(), unit);
    // The file scope has no container; asking returns null and leaves a trace rather than
    // throwing.
    EXPECT_EQ(file->container(), nullptr);
    EXPECT_TRUE(traced("is not contained by any scope"));
    // The block's container is kept, so asking again gives the same function scope.
    EXPECT_EQ(b->container(), f);

    // A block context without a block entry above it cannot be entered.
    LCC_Eval_Context_Info& bare = host.addContext("bare", CS2_BLOCK, unit);
    // "below" lies under "bare", a block context with no block entry, so climbing from "below"
    // throws RTRC_Other.
    LCC_Eval_Context_Info& below = host.addContext("below", CS2_BLOCK, &bare);
    ScopeItem* lost = new ScopeItem(&below, ScopeItem::block);
    EXPECT_EQ(symbolsInvalidOpCode([&] { lost->container(); }), InvalidOp::RTRC_Other);
}

TEST_F(SymbolsTest, WhatLiesAroundAFunctionOrAParallelBlockIsOneLevelOut)
{
    // A function nested in main: main is the frame of another activation.
    LCC_Eval_Context_Info& nested = host.addContext("nested", CS2_FUNCTION, mainContext);
    // A function context needs a function entry; this one is at section 1, offset 0x200.
    nested.blockSymbol = &records().function("nested", records().functionType(TYPE_INDEX{0, 130}, {}), 1, 0x200);
    ScopeItem* n = new ScopeItem(&nested, ScopeItem::unknownScope);
    ASSERT_NE(n->container(), nullptr);
    EXPECT_EQ(n->container()->context(), mainContext);
    // From nested, main is another activation one frame out, so its level is 1, not 0.
    EXPECT_EQ(n->container()->nestingLevel(), 1u);

    // A block of the nested function, and a block in that block: main is
    // still one level out.
    LCC_Eval_Context_Info& outerBlock = host.addContext("outer", CS2_BLOCK, &nested);
    outerBlock.blockSymbol = &records().newSymbol(SE_BLOCK, "");
    LCC_Eval_Context_Info& innerBlock = host.addContext("inner", CS2_BLOCK, &outerBlock);
    innerBlock.blockSymbol = &records().newSymbol(SE_BLOCK, "");
    ScopeItem* b = new ScopeItem(&innerBlock, ScopeItem::unknownScope);
    // Two container steps climb from the inner block through the outer block to nested.
    const ScopeItem* function = b->container()->container();
    ASSERT_EQ(function->context(), &nested);
    EXPECT_EQ(function->nestingLevel(), 0u);
    // Climbing past nested reaches main, again at level 1.
    EXPECT_EQ(function->container()->nestingLevel(), 1u);

    // A function nested in a block of main: the block and main around it
    // are both one level out (main's frame, not the nested function's).
    LCC_Eval_Context_Info& hostBlock = host.addContext("hostBlock", CS2_BLOCK, mainContext);
    hostBlock.blockSymbol = &records().newSymbol(SE_BLOCK, "");
    LCC_Eval_Context_Info& inBlock = host.addContext("inBlock", CS2_FUNCTION, &hostBlock);
    inBlock.blockSymbol = &records().function("inBlock", records().functionType(TYPE_INDEX{0, 130}, {}), 1, 0x300);
    ScopeItem* ib = new ScopeItem(&inBlock, ScopeItem::unknownScope);
    const ScopeItem* around = ib->container();
    ASSERT_EQ(around->context(), &hostBlock);
    // The block of main around inBlock belongs to main's frame, so it is level 1 like main, not 0.
    EXPECT_EQ(around->nestingLevel(), 1u);
    ASSERT_EQ(around->container()->context(), mainContext);
    EXPECT_EQ(around->container()->nestingLevel(), 1u);

    // An outlined parallel block: its environment pointer reaches main's
    // variables one level out.
    LCC_Eval_Context_Info& region = host.addContext("region", CS2_BLOCK, mainContext);
    _SYMBOL_ENTRY& parallel = records().newSymbol(SE_BLOCK, "");
    parallel.header.flags = SE_OpenMpBlock;
    region.blockSymbol = &parallel;
    // "#ENV" is a pointer automatic at frame offset -16; with the OpenMP flag it makes the block
    // hold an environment pointer.
    declare(&region, records().automaticVariable("#ENV", records().pointerType(TYPE_INDEX{0, 151}), -16));
    ScopeItem* r = new ScopeItem(&region, ScopeItem::unknownScope);
    EXPECT_TRUE(r->holdsOpenMpEnvironment());
    // Through that pointer the container, main, is reached one level out even though the block is
    // directly inside main.
    EXPECT_EQ(r->container()->nestingLevel(), 1u);
}

TEST_F(SymbolsTest, FileScopeIsMadeOnceAndKept)
{
    // No file scope exists until something asks for one.
    EXPECT_EQ(env->environmentFileScope(), nullptr);
    ScopeItem* file = fileScope();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->scopeType(), ScopeItem::file);
    EXPECT_EQ(file->context(), unit);
    EXPECT_EQ(ScopeItem::fileScope(), file);
    // isCUcontext is true for the unit's context and false for a function context inside it.
    EXPECT_TRUE(ScopeItem::isCUcontext(unit));
    EXPECT_FALSE(ScopeItem::isCUcontext(mainContext));
}

TEST_F(SymbolsTest, SearchFlagsByScopeTypeAndLanguage)
{
    struct Case {
        int language;
        ScopeItem::ScopeType type;
        unsigned flags;
    };
    const Case cases[] = {
        {1, ScopeItem::file, 4719318u},       {2, ScopeItem::file, 4719318u},
        {11, ScopeItem::file, 4719318u},      {6, ScopeItem::file, 4719312u},
        {2, ScopeItem::classScope, 4259920u}, {6, ScopeItem::classScope, 4259920u},
        {11, ScopeItem::block, 37749466u},    {11, ScopeItem::function, 37749466u},
        {2, ScopeItem::block, 37748952u},     {6, ScopeItem::structureScope, 37748952u},
    };
    for (const Case& c : cases) {
        // A temporary environment of the case's language is made current for each case, since the
        // flags depend on the language as well as the scope type.
        ExpressionRepresentation other(c.language, nullptr);
        other.makeCurrent(mainContext);
        // A stack ScopeItem with an explicit type; the expected flag words are taken as given, not
        // derived.
        ScopeItem s(mainContext, c.type);
        EXPECT_EQ(s.getSymbolsToSearch(), c.flags) << c.language << " " << c.type;
    }
    // Each temporary environment replaced the fixture's as current, so the fixture's is made
    // current again.
    env->makeCurrent(mainContext);
}

TEST_F(SymbolsTest, NameKnownOnlyAsATypeName)
{
    declare(mainContext, records().typeName("node_t", TYPE_INDEX{0, 130}));
    // A name that is only a type name is no variable: findVariable returns null and traces that
    // the name exists.
    EXPECT_EQ(scope->findVariable("node_t", 1), nullptr);
    EXPECT_TRUE(traced("Name node_t exists in scope"));
    // The failed variable lookup still records the type name in the scope's list of types.
    ASSERT_EQ(scope->types().count(), 1u);
    const unsigned asked = searches();
    // findType is answered from that list, so the search count does not change.
    SymbolItem* type = scope->findType("node_t", 0);
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->isType());
    EXPECT_EQ(searches(), asked);
    // definesType is true for the type name's own type but false for the primitive it names, so
    // the two types are told apart.
    EXPECT_TRUE(scope->definesType(type->dataType()));
    EXPECT_FALSE(scope->definesType(TypeItem(TYPE_INDEX{0, 130})));
    EXPECT_EQ(ScopeItem::findDefiningScope(type->dataType()), scope);
    // A null name is rejected with RTRC_Other rather than searched for.
    EXPECT_EQ(symbolsInvalidOpCode([&] { scope->findVariable(nullptr, 1); }), InvalidOp::RTRC_Other);
}

TEST_F(SymbolsTest, OpenMpBlockAddsTheEnvironmentPointer)
{
    LCC_Eval_Context_Info& region = host.addContext("region", CS2_BLOCK, mainContext);
    _SYMBOL_ENTRY& block = records().newSymbol(SE_BLOCK, "");
    block.header.flags = SE_OpenMpBlock;
    region.blockSymbol = &block;
    declare(&region, records().automaticVariable("#ENV", records().pointerType(TYPE_INDEX{0, 151}), -16));

    ScopeItem* s = new ScopeItem(&region, ScopeItem::unknownScope);
    EXPECT_EQ(s->scopeType(), ScopeItem::block);
    // Building the block scope registers exactly one OpenMP environment with the evaluation
    // environment.
    EXPECT_EQ(env->openMpEnvCount(), 1u);
    EXPECT_TRUE(traced("Creating block scope with environment pointer"));
    // The "#ENV" lookup is case sensitive and uses its own search flags, as the recorded call text
    // shows.
    EXPECT_TRUE(searchedWith("name=#ENV caseSensitive=1 symbolsToSearch=0x8"));

    // Without the flag, or without "#ENV", no environment is added.
    block.header.flags = 0;
    // With the flag cleared no environment is added; the count below stays 1.
    new ScopeItem(&region, ScopeItem::block);
    LCC_Eval_Context_Info& plain = host.addContext("plain", CS2_BLOCK, mainContext);
    _SYMBOL_ENTRY& flagged = records().newSymbol(SE_BLOCK, "");
    flagged.header.flags = SE_OpenMpBlock;
    plain.blockSymbol = &flagged;
    // "plain" carries the flag but declares no "#ENV", so it is not an OpenMP block.
    EXPECT_FALSE(isOpenMpBlock(flagged, &plain));
    EXPECT_EQ(env->openMpEnvCount(), 1u);
    // A nested block entry read as a scope of its parent.
    block.header.flags = SE_OpenMpBlock;
    // The entry-based constructor checks the flag too, adding a second environment for the same
    // region.
    ScopeItem* nested = new ScopeItem(&region, block, *scope);
    EXPECT_EQ(nested->scopeType(), ScopeItem::block);
    EXPECT_EQ(env->openMpEnvCount(), 2u);
}

TEST_F(SymbolsTest, OtherBlockEntriesMakeDefaultBlockScopes)
{
    // An SE_STATIC entry passed as a block entry still yields a block scope; the trace names the
    // entry's kind by number.
    _SYMBOL_ENTRY& odd = records().newSymbol(SE_STATIC, "odd");
    ScopeItem* s = new ScopeItem(mainContext, odd, *scope);
    EXPECT_EQ(s->scopeType(), ScopeItem::block);
    EXPECT_TRUE(traced("Creating default block scope for a symbol of type 3"));
}

// ---------------------------------------------------------------------------
// Flattened COBOL symbol lists

class FlattenedListTest : public CobolSymbolsTest {
protected:
    void SetUp() override
    {
        CobolSymbolsTest::SetUp();
        // The fixture builds REC, 40 bytes, holding GRP at offset 0 and GRPS, 30 GRPs, at offset
        // 10; GRP holds ITEM at 0 and TAB, 15 items, at 3. Only REC is a visible variable, at
        // 0x100.
        item = records().packedDecimalType(5, 0, true);
        itemTable = records().arrayType(item, 15);
        HostRecordStore::ClassSpec g;
        g.name = "GRP";
        g.leaf = TE_GROUP;
        g.byteSize = 3;
        g.members = {{"ITEM", item, 0}, {"TAB", itemTable, 3}};
        group = records().classType(g);
        groupTable = records().arrayType(group, 30);
        HostRecordStore::ClassSpec r;
        r.name = "REC";
        r.leaf = TE_GROUP;
        r.byteSize = 40;
        r.members = {{"GRP", group, 0}, {"GRPS", groupTable, 10}};
        record = records().classType(r);
        recordEntry = &declare(unit, records().staticVariable("REC", record, 1, 0x100));
    }

    // A qualified-name entry of name inside parent, visible in the unit.
    _SYMBOL_ENTRY& qualified(const std::string& name, const _SYMBOL_ENTRY* parent, bool visible = true)
    {
        _SYMBOL_ENTRY& e = records().newSymbol(SE_QUALIFIED_NAME, name);
        // The parent links a qualified entry to its enclosing record or group entry; the flattened
        // list walks these links outward.
        e.qualified.parent = parent;
        // Entries left undeclared exist only as parents of other entries and are not found by name
        // in the unit.
        if (visible)
            declare(unit, e);
        return e;
    }

    TYPE_INDEX item{}, itemTable{}, group{}, groupTable{}, record{};
    _SYMBOL_ENTRY* recordEntry = nullptr;
};

TEST_F(FlattenedListTest, ItemInAGroupInARecordHasTwoQualifiers)
{
    _SYMBOL_ENTRY& grp = qualified("GRP", recordEntry, false);
    qualified("ITEM", &grp);
    ScopeItem* file = ScopeItem::fileScope();
    // ITEM is found through its qualified entry; GRP and then REC are resolved as its qualifiers,
    // REC by a search of its own.
    SymbolList* list = file->getFlattenedSymbolList("ITEM");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 1u);
    SymbolListEntry* e = list->setIteratorToFront();
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->getSymbol()->name(), "ITEM");
    // The item belongs to a class scope, GRP's, not to the file scope.
    EXPECT_EQ(e->getSymbol()->scope().scopeType(), ScopeItem::classScope);
    ASSERT_EQ(e->numberOfQualifiers(), 2u);
    EXPECT_STREQ(e->setIteratorToClosestQualifier()->name(), "GRP");
    EXPECT_STREQ(e->advanceIteratorToNextQualifier()->name(), "REC");
    EXPECT_EQ(e->advanceIteratorToNextQualifier(), nullptr);
    EXPECT_STREQ(e->outermostQualifier()->name(), "REC");
    EXPECT_EQ(e->outermostQualifier()->entry(), recordEntry);
    // No array lies on the chain, so ITEM has no array qualifiers.
    EXPECT_EQ(e->getSymbol()->arrayQualifiers(), 0u);
    EXPECT_TRUE(searchedWith("name=REC"));
    const unsigned bulk = host.callCount(HS_Expr2SearchForSymbolEntries);
    EXPECT_EQ(bulk, 1u);
    const std::string flags = [] {
        char t[32];
        // The expected search flags are the file scope's flag word with 1024 added; only their
        // text in the call's arguments is checked.
        std::snprintf(t, sizeof t, "symbolsToSearch=0x%x", 4719312u | 1024u);
        return std::string(t);
    }();
    EXPECT_NE(host.callsTo(HS_Expr2SearchForSymbolEntries)[0].arguments.find(flags), std::string::npos);

    // Kept per name: asked again, the host is not.
    EXPECT_EQ(file->getFlattenedSymbolList("ITEM"), list);
    EXPECT_EQ(host.callCount(HS_Expr2SearchForSymbolEntries), bulk);
}

TEST_F(FlattenedListTest, PlainEntriesAndClassScopesOnlyTakeQualifiedNames)
{
    // A plain static ITEM with no qualified entry joins the list first, with zero qualifiers.
    declare(unit, records().staticVariable("ITEM", item, 1, 0x400));
    _SYMBOL_ENTRY& grp = qualified("GRP", recordEntry, false);
    qualified("ITEM", &grp);
    SymbolList* list = ScopeItem::fileScope()->getFlattenedSymbolList("ITEM");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2u);
    EXPECT_EQ(list->setIteratorToFront()->numberOfQualifiers(), 0u);
    EXPECT_EQ(list->advanceIterator()->numberOfQualifiers(), 2u);

    ClassScopeItem* groupScope = ClassScopeItem::getClassScope(TypeItem(group), ScopeItem::fileScope(), false);
    ASSERT_NE(groupScope, nullptr);
    // Inside GRP's class scope only the qualified ITEM is listed, still with both qualifiers.
    SymbolList* inGroup = groupScope->getFlattenedSymbolList("ITEM");
    ASSERT_NE(inGroup, nullptr);
    ASSERT_EQ(inGroup->count(), 1u);
    EXPECT_EQ(inGroup->setIteratorToFront()->numberOfQualifiers(), 2u);
}

TEST_F(FlattenedListTest, ArrayQualifiersAndArrayHits)
{
    // TAB (an array of items) inside GRPS (an array of groups) inside REC.
    _SYMBOL_ENTRY& grps = qualified("GRPS", recordEntry, false);
    qualified("TAB", &grps);
    SymbolList* list = ScopeItem::fileScope()->getFlattenedSymbolList("TAB");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 1u);
    SymbolItem* tab = list->setIteratorToFront()->getSymbol();
    // GRPS is the only array on TAB's chain, and both array counts come out as 1.
    EXPECT_EQ(tab->qualifiedArrayHits(), 1u);
    EXPECT_EQ(tab->arrayQualifiers(), 1u);
}

TEST_F(FlattenedListTest, UnresolvedChainsLeaveNoList)
{
    // GHOST is never declared, so the chain's outermost qualifier cannot be resolved and no list
    // is kept.
    _SYMBOL_ENTRY& ghost = records().staticVariable("GHOST", record, 1, 0x200); // not visible
    qualified("ITEM", &ghost);
    ScopeItem* file = ScopeItem::fileScope();
    EXPECT_EQ(file->getFlattenedSymbolList("ITEM"), nullptr);
    EXPECT_EQ(file->getFlattenedSymbolList("ITEM"), nullptr);
    // The emptied list was removed, so the host was asked again.
    EXPECT_EQ(host.callCount(HS_Expr2SearchForSymbolEntries), 2u);
    // An empty name yields no list.
    EXPECT_EQ(file->getFlattenedSymbolList(""), nullptr);

    // A qualifier whose type leads nowhere abandons the chain as well.
    _SYMBOL_ENTRY& numEntry = declare(unit, records().staticVariable("NUM", item, 1, 0x300));
    // NUM's type is a packed decimal with no members, so LEAF cannot be placed inside it and the
    // chain is dropped.
    qualified("LEAF", &numEntry);
    EXPECT_EQ(file->getFlattenedSymbolList("LEAF"), nullptr);
}

TEST_F(FlattenedListTest, CyclicQualifierChainIsAnError)
{
    _SYMBOL_ENTRY& a = qualified("LOOP", nullptr);
    _SYMBOL_ENTRY& b = qualified("B", &a, false);
    // LOOP's parent is now B and B's parent LOOP, so walking the chain would never end.
    a.qualified.parent = &b;
    ScopeItem* file = ScopeItem::fileScope();
    EXPECT_EQ(symbolsInvalidOpCode([&] { file->getFlattenedSymbolList("LOOP"); }), InvalidOp::RTRC_Other);
    // The second call throws as well: a failed chain leaves nothing cached for the name.
    EXPECT_EQ(symbolsInvalidOpCode([&] { file->getFlattenedSymbolList("LOOP"); }), InvalidOp::RTRC_Other);
}

} // namespace
