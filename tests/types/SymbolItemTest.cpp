// Symbols: making them from host entries, names and registers; the imaginary
// unit; constants; function queries; attribute bytes; swallowed address
// failures and cyclic owner chains.

#include <cstring>

#include "SymbolsFixture.h"
#include "api/LocalsRepresentation.h"
#include "services/Register.h"
#include "types/ClassScopeItem.h"
#include "types/ConstSymbolItem.h"
#include "types/LocalSymbolItem.h"
#include "types/TypeKind.h"

namespace {

TEST_F(CSymbolsTest, ImaginaryUnitInTheFileScopeOfTheCLanguages)
{
    ScopeItem* file = ScopeItem::fileScope();
    for (const char* name : {"I", "_Complex_I"}) {
        // The second argument is 1 in every lookup here, yet the Fortran test below is traced with
        // caseSensitive=0 for the same flag, so the language, not this flag alone, decides case
        // handling.
        SymbolItem* unit = file->findVariable(name, 1);
        ASSERT_NE(unit, nullptr) << name;
        // Both spellings resolve to a symbol with no storage. So the address request below is
        // refused with an incompatible-types code instead of being answered.
        EXPECT_TRUE(unit->noStorage());
        EXPECT_TRUE(unit->dataType().typeIndex() == 140u);
        EXPECT_TRUE(traced(std::string(name) + " is sqrt(-1)"));
        // symbolsInvalidOpCode runs the call and reports the InvalidOp code it fails with; the -1
        // argument makes no difference, because a storage-less symbol has no address at all.
        EXPECT_EQ(symbolsInvalidOpCode([&] { unit->debuggeeAddress(-1); }), InvalidOp::RTRC_IncompatTypes);
    }
    // Only the file scope knows it, and only by its exact name.
    EXPECT_EQ(scope->findVariable("I", 1), nullptr);
    // Even in the file scope, the lowercase spelling is not matched, so the unit is found only by
    // its exact upper-case names.
    EXPECT_EQ(file->findVariable("i", 1), nullptr);
}

TEST_F(CobolSymbolsTest, ImaginaryUnitIsAnOrdinaryNameInCobol)
{
    // Under COBOL the file scope offers no built-in unit, so the lookup takes the ordinary
    // not-found path and leaves the not-found trace instead of the sqrt(-1) one.
    EXPECT_EQ(ScopeItem::fileScope()->findVariable("I", 1), nullptr);
    EXPECT_FALSE(traced("is sqrt(-1)"));
    EXPECT_TRUE(traced("Cannot find symbol I"));
}

TEST_F(SymbolsTest, RegisterNameAndUnknownName)
{
    // The fixture host is given a 32-bit register with id 5 before any lookup, so the file scope
    // can fall back to it when no variable of that name exists.
    TestHost::Register r;
    r.name = "R5";
    r.id = 5;
    r.bits = 32;
    host.addRegister(r);
    env->setStaticExpression(true);

    ScopeItem* file = ScopeItem::fileScope();
    SymbolItem* reg = file->findVariable("R5", 1);
    ASSERT_NE(reg, nullptr);
    EXPECT_TRUE(reg->dataType().typeIndex() == 134u);
    // A register symbol has its location settled when it is made, so its address state is already
    // cached and its location points straight at register 5.
    EXPECT_EQ(reg->addressState(), SymbolItem::addressCached);
    ASSERT_NE(reg->location().registerTarget(), nullptr);
    EXPECT_EQ(reg->location().registerTarget()->registerId(), 5u);
    EXPECT_FALSE(env->isStaticExpression());
    EXPECT_TRUE(traced("R5 is a register symbol"));

    EXPECT_EQ(file->findVariable("nothing", 1), nullptr);
    EXPECT_TRUE(traced("Cannot find symbol nothing"));
    // The failed lookup of "nothing" added no symbol: the variables list still holds only R5.
    EXPECT_EQ(file->variables().count(), 1u);
    // Outside the file scope no register is tried.
    EXPECT_EQ(scope->findVariable("R5", 1), nullptr);
}

TEST_F(SymbolsTest, SecondLookupDoesNotAskTheHostAgain)
{
    // The static is declared in mainContext, so the scope's lookup has to go to the host once to
    // build the symbol.
    declare(mainContext, records().staticVariable("count", TYPE_INDEX{0, 130}, 1, 0x20));
    SymbolItem* first = scope->findVariable("count", 1);
    ASSERT_NE(first, nullptr);
    // searches() counts host searches, so the first lookup costs exactly one.
    const unsigned asked = searches();
    EXPECT_EQ(asked, 1u);
    // A repeat lookup returns the same SymbolItem pointer from the scope's list.
    EXPECT_EQ(scope->findVariable("count", 1), first);
    EXPECT_EQ(SymbolItem::makeVarSymbol("count", *scope), first);
    EXPECT_EQ(searches(), asked);
    EXPECT_TRUE(searchedWith("caseSensitive=1"));
    EXPECT_TRUE(traced("count is a normal symbol"));
}

TEST_F(FortranSymbolsTest, FortranNamesAreSearchedWithoutRegardToCase)
{
    declare(mainContext, records().staticVariable("counter", TYPE_INDEX{0, 130}, 1, 0x20));
    SymbolItem* s = scope->findVariable("COUNTER", 1);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->name(), "counter");
    EXPECT_TRUE(searchedWith("caseSensitive=0"));
    // The expected mask is formatted with %x, lowercase and without leading zeros, so the
    // substring check matches the way the search trace spells it.
    EXPECT_TRUE(searchedWith("symbolsToSearch=0x" + [] {
        char t[16];
        std::snprintf(t, sizeof t, "%x", 37749466u);
        return std::string(t);
    }()));
}

TEST_F(SymbolsTest, IntegralConstantsByPrimitiveCode)
{
    // Each row gives a primitive type code, the raw 64-bit word stored in host memory, and the
    // value constantValue() must return.
    struct Case {
        unsigned code;
        std::uint64_t stored;
        std::uint64_t expected; // 0 with fails set: the code is refused
        bool fails;
    };
    // Codes 128 to 131 sign-extend from their width: 0xFE under 128 becomes 0xFFFFFFFFFFFFFFFE.
    // Codes 132 to 135 and 145 zero-extend, so 0xFE under 132 stays 0xFE. The 64-bit codes keep
    // every bit. Code 136 is the float code used below, so integral reads of non-integral codes
    // fail.
    const Case cases[] = {
        {128, 0xFE, 0xFFFFFFFFFFFFFFFEull, false},
        {129, 0xFFFE, 0xFFFFFFFFFFFFFFFEull, false},
        {130, 0xFFFFFFFE, 0xFFFFFFFFFFFFFFFEull, false},
        {132, 0xFE, 0xFE, false},
        {133, 0xFFFE, 0xFFFE, false},
        {145, 0x8001, 0x8001, false},
        {134, 0xFFFFFFFE, 0xFFFFFFFE, false},
        {156, 0x8000000000000001ull, 0x8000000000000001ull, false},
        // The spellings of long and long long read as the integers they spell.
        {131, 0xFFFFFFFE, 0xFFFFFFFFFFFFFFFEull, false},
        {135, 0xFFFFFFFE, 0xFFFFFFFE, false},
        {152, 0xFFFFFFFFFFFFFFFEull, 0xFFFFFFFFFFFFFFFEull, false},
        {153, 0x8000000000000001ull, 0x8000000000000001ull, false},
        {147, 1, 0, true},
        {136, 1, 0, true},
    };
    for (const Case& c : cases) {
        // The value lies in the host's memory in its own byte order.
        auto* value = new std::uint64_t(c.stored);
        // keep frees the stored word when each iteration ends, after the symbol built on it has
        // been read.
        std::unique_ptr<std::uint64_t> keep(value);
        // Naming each constant after its code keeps the names apart, so no row's symbol is
        // confused with another's.
        _SYMBOL_ENTRY& e = records().constant("k" + std::to_string(c.code), TYPE_INDEX{0, c.code}, value);
        SymbolItem* s = SymbolItem::makeVarSymbol(&e, *scope);
        ASSERT_NE(s, nullptr);
        // Every constant symbol, whether its read succeeds or not, carries the symbol flag on its
        // data type.
        EXPECT_TRUE(s->dataType().symbolFlagSet());
        if (c.fails)
            EXPECT_EQ(symbolsInvalidOpCode([&] { s->constantValue(); }), InvalidOp::RTRC_Other) << c.code;
        else
            EXPECT_EQ(s->constantValue(), c.expected) << c.code;
    }
}

TEST_F(SymbolsTest, RealComplexAndTextConstants)
{
    const float f = 1.5f;
    const double d[2] = {2.25, -4.0};
    const float cf[2] = {0.5f, 3.0f};
    const char text[] = "HELLO";
    SymbolItem* sf = SymbolItem::makeVarSymbol(&records().constant("f", TYPE_INDEX{0, 136}, &f), *scope);
    SymbolItem* sd = SymbolItem::makeVarSymbol(&records().constant("d", TYPE_INDEX{0, 137}, d), *scope);
    SymbolItem* sc = SymbolItem::makeVarSymbol(&records().constant("c", TYPE_INDEX{0, 140}, cf), *scope);
    SymbolItem* scd = SymbolItem::makeVarSymbol(&records().constant("cd", TYPE_INDEX{0, 141}, d), *scope);
    SymbolItem* st = SymbolItem::makeVarSymbol(&records().constant("t", TYPE_INDEX{0, 5}, text), *scope);

    long double v = -1, re = -1, im = -1;
    // The one-argument real overload returns the byte width it read, 4 for the float and 8 for the
    // double, and widens the value into the long double.
    EXPECT_EQ(sf->constantValue(v), 4);
    EXPECT_EQ(v, 1.5L);
    EXPECT_EQ(sd->constantValue(v), 8);
    EXPECT_EQ(v, 2.25L);
    // The complex overload reads the first element as the real part and the second as the
    // imaginary part, returning 8 for two floats. For cd it reads d as a double pair, giving 2.25
    // and -4.0 with size 16.
    EXPECT_EQ(sc->constantValue(re, im), 8);
    EXPECT_EQ(re, 0.5L);
    EXPECT_EQ(im, 3.0L);
    EXPECT_EQ(scd->constantValue(re, im), 16);
    EXPECT_EQ(im, -4.0L);
    // The overloads do not cross: a real read of a complex constant fails, and so does a complex
    // read of a real one.
    EXPECT_EQ(symbolsInvalidOpCode([&] { sc->constantValue(v); }), InvalidOp::RTRC_Other);
    EXPECT_EQ(symbolsInvalidOpCode([&] { sf->constantValue(re, im); }), InvalidOp::RTRC_Other);
    char* back = nullptr;
    // For text, the returned count is 5, the characters without the terminator, and back is set to
    // a string equal to the stored text.
    EXPECT_EQ(st->constantValue(back), 5);
    EXPECT_STREQ(back, "HELLO");
}

TEST_F(CobolSymbolsTest, ConstantsAreMarkedInCobol)
{
    const std::uint16_t value = 7;
    // Code 133 is one of the zero-extending integral codes above, so the 16-bit value 7 reads back
    // unchanged.
    SymbolItem* s = SymbolItem::makeVarSymbol(&records().constant("SEVEN", TYPE_INDEX{0, 133}, &value), *scope);
    // In COBOL a constant entry also reports isConstant.
    EXPECT_TRUE(s->isConstant());
    EXPECT_EQ(s->constantValue(), 7u);
}

TEST_F(SymbolsTest, FunctionQueries)
{
    const TYPE_INDEX noReturn = records().functionType(TYPE_INDEX{0, 0}, {});
    const TYPE_INDEX returnsInt = records().functionType(TYPE_INDEX{0, 130}, {});
    // The function entry f and the later g differ in that g carries a plain name, a mangled name
    // and a procedure descriptor. functionType() tells them apart as 1 and 2.
    _SYMBOL_ENTRY& plain = records().function("f", noReturn, 1, 0x200);
    _SYMBOL_ENTRY& member = records().function("g", returnsInt, 1, 0x300);
    member.function.plainName = records().text("S::g(int)");
    member.function.mangledName = records().text("_ZN1S1gEi");
    static int descriptor;
    member.function.procedureDescriptor = &descriptor;
    _SYMBOL_ENTRY& method = records().newSymbol(SE_MEMBER_FUNCTION, "h");
    method.memberfunction.mangledName = records().text("_ZN1S1hEv");
    _SYMBOL_ENTRY& variable = records().staticVariable("v", TYPE_INDEX{0, 130}, 1, 0x40);
    variable.statics.mangledName = records().text("_Zv");
    _SYMBOL_ENTRY& notAFunction = records().function("n", TYPE_INDEX{0, 130}, 1, 0x400);

    SymbolItem* sPlain = SymbolItem::makeVarSymbol(&plain, *scope);
    SymbolItem* sMember = SymbolItem::makeVarSymbol(&member, *scope);
    SymbolItem* sMethod = SymbolItem::makeVarSymbol(&method, *scope);
    SymbolItem* sVariable = SymbolItem::makeVarSymbol(&variable, *scope);
    SymbolItem* sNot = SymbolItem::makeVarSymbol(&notAFunction, *scope);
    // bare is built from a name alone, with no host entry, and lives on the stack rather than in
    // the scope's list.
    SymbolItem bare("bare", *scope);

    // Codes seen here: 1 for f, 2 for g, 3 for the member-function entry, and 0 both for a
    // variable and for a symbol with no entry.
    EXPECT_EQ(sPlain->functionType(), 1);
    EXPECT_EQ(sMember->functionType(), 2);
    EXPECT_EQ(sMethod->functionType(), 3);
    EXPECT_EQ(sVariable->functionType(), 0);
    EXPECT_EQ(bare.functionType(), 0);

    EXPECT_STREQ(sMember->mangledName(), "_ZN1S1gEi");
    EXPECT_STREQ(sMethod->mangledName(), "_ZN1S1hEv");
    EXPECT_STREQ(sVariable->mangledName(), "_Zv");
    // Without an entry there is no mangled name to read, so the symbol's own name is returned.
    EXPECT_STREQ(bare.mangledName(), "bare");
    EXPECT_EQ(sMember->descriptor(), &descriptor);
    EXPECT_EQ(sVariable->descriptor(), nullptr);

    // An empty return type is void; a present one is the function's.
    EXPECT_EQ(sPlain->functionReturnType(), TypeItem::simpleType(t_void));
    ASSERT_NE(sMember->functionReturnType(), nullptr);
    EXPECT_TRUE(sMember->functionReturnType()->typeIndex() == 130u);
    // No function type, no function entry, no entry at all.
    EXPECT_EQ(symbolsInvalidOpCode([&] { sNot->functionReturnType(); }), InvalidOp::RTRC_NotSupported);
    EXPECT_EQ(symbolsInvalidOpCode([&] { sVariable->functionReturnType(); }), InvalidOp::RTRC_InvalidSymbol);
    EXPECT_EQ(symbolsInvalidOpCode([&] { bare.functionReturnType(); }), InvalidOp::RTRC_InvalidSymbol);
    // A null name is reported as "<unknown>" rather than as a null pointer.
    EXPECT_STREQ(SymbolItem(nullptr, *scope).name(), "<unknown>");
}

TEST_F(SymbolsTest, AttributeBytesOfAutomaticAndStaticEntries)
{
    _SYMBOL_ENTRY& automatic = records().automaticVariable("a", TYPE_INDEX{0, 130}, -8);
    // Only some attribute fields are set here. Each query below reads a nonzero field as true, so
    // attributeA=3 and attributeC=9 read as true.
    automatic.automatic.classChar = 'L';
    automatic.automatic.attributeA = 3;
    automatic.automatic.attributeD = 0;
    _SYMBOL_ENTRY& statics = records().staticVariable("s", TYPE_INDEX{0, 130}, 1, 0x40);
    statics.statics.classChar = 'W';
    statics.statics.attributeA = 0;
    statics.statics.attributeD = 1;
    statics.statics.attribute44 = 0;
    statics.statics.attribute45 = 0;
    statics.statics.attributeC = 9;
    _SYMBOL_ENTRY& other = records().staticVariable("o", TYPE_INDEX{0, 130}, 1, 0x44);
    other.statics.attribute45 = 1;

    SymbolItem* a = SymbolItem::makeVarSymbol(&automatic, *scope);
    SymbolItem* s = SymbolItem::makeVarSymbol(&statics, *scope);
    SymbolItem* o = SymbolItem::makeVarSymbol(&other, *scope);
    EXPECT_EQ(a->classChar(), 'L');
    EXPECT_TRUE(a->attributeA());
    // attributeB is never set directly. s, with attribute44 and attribute45 zero, reads true,
    // while o, whose attribute45 is 1, reads false.
    EXPECT_TRUE(a->attributeB());
    EXPECT_FALSE(a->attributeC());
    EXPECT_FALSE(a->attributeD());
    EXPECT_EQ(s->classChar(), 'W');
    EXPECT_FALSE(s->attributeA());
    EXPECT_TRUE(s->attributeB());
    EXPECT_TRUE(s->attributeC());
    EXPECT_TRUE(s->attributeD());
    EXPECT_FALSE(o->attributeB());
    // o leaves attributeD at its default and reads false, while s set it to 1.
    EXPECT_FALSE(o->attributeD());
}

TEST_F(SymbolsTest, AutomaticAddressFromTheHostOrSwallowedFailure)
{
    _SYMBOL_ENTRY& good = records().automaticVariable("good", TYPE_INDEX{0, 130}, 16);
    good.automatic.location = records().bytes({0x03, 0, 0, 0, 0, 0, 0, 0x80, 0x10}); // DW_OP_addr 0x8010
    good.automatic.locationLength = 9;
    _SYMBOL_ENTRY& bad = records().automaticVariable("bad", TYPE_INDEX{0, 130}, 8);

    // The flag starts true so the two cases can show that a computed address keeps it and a failed
    // one clears it.
    env->setStaticExpression(true);
    SymbolItem* g = SymbolItem::makeVarSymbol(&good, *scope);
    ASSERT_NE(g, nullptr);
    // An automatic with a location expression has its address computed when the symbol is made.
    // Here it comes out as 0x8010, and the static flag survives.
    EXPECT_EQ(g->addressState(), SymbolItem::addressCached);
    EXPECT_EQ(g->location().address().addr(), 0x8010u);
    EXPECT_TRUE(env->isStaticExpression());

    // The next host call to compute a DWARF address is made to fail, so that bad's address
    // computation fails.
    host.failSlot(HS_Expr2ComputeAbsDWARFaddress, 1);
    SymbolItem* b = SymbolItem::makeVarSymbol(&bad, *scope);
    ASSERT_NE(b, nullptr);
    // The failure is swallowed: the symbol is still made and added, with its address left
    // uncomputed, and only the static flag records the failure.
    EXPECT_EQ(b->addressState(), SymbolItem::addressNotComputed);
    EXPECT_FALSE(env->isStaticExpression());
    // Both symbols are in the scope's list, so the failed one was kept rather than dropped.
    EXPECT_EQ(scope->variables().count(), 2u);
}

TEST_F(SymbolsTest, OwnerEntriesBecomeOwnerSymbolsAndCyclesAreRefused)
{
    _SYMBOL_ENTRY& file = records().staticVariable("FD", TYPE_INDEX{0, 130}, 1, 0x40);
    _SYMBOL_ENTRY& record = records().staticVariable("REC", TYPE_INDEX{0, 130}, 1, 0x80);
    // An owner pointer on the record's entry is turned into an owner symbol built from the owning
    // entry, here FD.
    record.statics.owner = &file;
    SymbolItem* r = SymbolItem::makeVarSymbol(&record, *scope);
    ASSERT_NE(r->ownerSymbol(), nullptr);
    EXPECT_STREQ(r->ownerSymbol()->name(), "FD");

    _SYMBOL_ENTRY& first = records().automaticVariable("x", TYPE_INDEX{0, 130}, 8);
    _SYMBOL_ENTRY& second = records().staticVariable("y", TYPE_INDEX{0, 130}, 1, 0x90);
    first.automatic.owner = &second;
    second.statics.owner = &first;
    const unsigned before = scope->variables().count();
    // x owns y and y owns x. Following the chain would loop, so making either is refused with
    // RTRC_Other.
    EXPECT_EQ(symbolsInvalidOpCode([&] { SymbolItem::makeVarSymbol(&first, *scope); }), InvalidOp::RTRC_Other);
    // The refused chain leaves no partial symbols behind: the count is unchanged.
    EXPECT_EQ(scope->variables().count(), before);
    // An entry that owns itself.
    second.statics.owner = &second;
    // A one-entry cycle is caught the same way as the two-entry one.
    EXPECT_EQ(symbolsInvalidOpCode([&] { SymbolItem::makeVarSymbol(&second, *scope); }), InvalidOp::RTRC_Other);
}

TEST_F(SymbolsTest, StorageCodesThatClearTheStaticExpressionFlag)
{
    struct Case {
        UBYTE4 kind;
        bool staysStatic;
    };
    // A type name (a cast, sizeof) has no storage to be reached through a
    // frame.
    const Case cases[] = {{SE_BLOCK, true},   {SE_FUNCTION, true},        {SE_SECTION_DATA, true},
                          {SE_NAMED35, true}, {SE_TYPE_NAME, true},       {SE_REGISTER, false},
                          {5, false},         {SE_QUALIFIED_NAME, false}, {SE_THREAD_STATIC, false}};
    for (const Case& c : cases) {
        // The flag is reset before every case, so each row shows only the effect of its own
        // storage code.
        env->setStaticExpression(true);
        _SYMBOL_ENTRY& e = records().newSymbol(c.kind, "e" + std::to_string(c.kind));
        SymbolItem* s = SymbolItem::makeVarSymbol(&e, *scope);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(env->isStaticExpression(), c.staysStatic) << c.kind;
        // Only the register code yields a register symbol; the other codes that clear the flag do
        // so for other reasons.
        EXPECT_EQ(s->isRegister(), c.kind == SE_REGISTER);
    }
}

TEST_F(SymbolsTest, TypeSymbolsFromTypeNameEntries)
{
    const TYPE_INDEX color = records().enumType("color", TYPE_INDEX{0, 130}, {{"red", 0}});
    HostRecordStore::ClassSpec layout;
    layout.name = "point";
    layout.byteSize = 8;
    layout.members = {{"x", TYPE_INDEX{0, 130}, 0}, {"y", TYPE_INDEX{0, 130}, 4}};
    const TYPE_INDEX point = records().classType(layout);
    declare(unit, records().typeName("color_t", color));
    declare(unit, records().typeName("point_t", point));
    declare(unit, records().typeName("word", TYPE_INDEX{0, 134}));
    declare(unit, records().typeName("fn", records().functionType(TYPE_INDEX{0, 130}, {})));

    // A type-name entry yields a type symbol that belongs to the scope it was searched in.
    SymbolItem* c = scope->findType("color_t", 1);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isType());
    EXPECT_EQ(&c->scope(), scope);
    SymbolItem* p = SymbolItem::makeTypeSymbol("point_t", *scope);
    ASSERT_NE(p, nullptr);
    // The class typedef's symbol, by contrast, reports a class scope.
    EXPECT_EQ(p->scope().scopeType(), ScopeItem::classScope);
    // Looking up point_t again with flag 0 returns the symbol already made.
    EXPECT_EQ(scope->findType("point_t", 0), p);
    SymbolItem* w = scope->findType("word", 1);
    ASSERT_NE(w, nullptr);
    // A typedef of a primitive code keeps that code as its data type.
    EXPECT_TRUE(w->dataType().typeIndex() == 134u);
    // A typedef naming a function type is refused outright rather than reported as missing.
    EXPECT_EQ(symbolsInvalidOpCode([&] { scope->findType("fn", 1); }), InvalidOp::RTRC_Other);
    EXPECT_EQ(scope->findType("missing", 1), nullptr);
    EXPECT_TRUE(traced("Type missing does not exist in scope"));
    // A null name fails with RTRC_Other, while an unknown name only returns null and leaves a
    // trace.
    EXPECT_EQ(symbolsInvalidOpCode([&] { scope->findType(nullptr, 1); }), InvalidOp::RTRC_Other);
}

TEST_F(SymbolsTest, NamesOfEveryLengthAreKeptWholeAndAnEmptyNameIsNull)
{
    // Around the length a symbol holds in place, and well past it.
    for (const std::string& name :
         {std::string("x"), std::string(22, 'a'), std::string(23, 'b'), std::string(24, 'c'), std::string(300, 'd')}) {
        // The name is copied and read back whole, whatever its length.
        const SymbolItem symbol(name.c_str(), *scope);
        ASSERT_NE(symbol.name(), nullptr);
        EXPECT_EQ(std::string(symbol.name()), name);
    }
    // With an empty name and this constructor, name() is null rather than an empty string.
    EXPECT_EQ(SymbolItem(TypeItem(TYPE_INDEX{0, 130}), *scope, "", false).name(), nullptr);
}

TEST_F(SymbolsTest, MemberSymbolsAreNamedByTheirRecord)
{
    _TYPE_ENTRY* member = nullptr;
    TYPE_INDEX memberIndex{};
    member = &records().newType(TE_MEMBER, &memberIndex);
    member->member.name = records().text("width");
    member->member.classChar = 'Q';
    TYPE_INDEX tagIndex{}, baseIndex{}, otherIndex{};
    records().newType(TE_NAMEDTAG, &tagIndex);
    records().newType(TE_BASECLASS, &baseIndex);
    records().newType(TE_POINTER, &otherIndex);
    const TypeItem type(TYPE_INDEX{0, 130});

    // The third argument is the record the member comes from; the symbol takes its name and class
    // character from a TE_MEMBER record.
    SymbolItem m(type, *scope, TypeItem(memberIndex, nullptr, false));
    EXPECT_STREQ(m.name(), "width");
    EXPECT_EQ(m.classChar(), 'Q');
    EXPECT_TRUE(m.isMember());
    ASSERT_NE(m.memberType(), nullptr);
    // Tag and base-class records have no name of their own, so fixed placeholder names are used.
    EXPECT_STREQ(SymbolItem(type, *scope, TypeItem(tagIndex, nullptr, false)).name(), "<classdef>");
    EXPECT_STREQ(SymbolItem(type, *scope, TypeItem(baseIndex, nullptr, false)).name(), "<baseclass>");
    // Any other record kind, such as a pointer, is refused.
    EXPECT_EQ(symbolsInvalidOpCode([&] { SymbolItem(type, *scope, TypeItem(otherIndex, nullptr, false)); }),
              InvalidOp::RTRC_Other);
    EXPECT_EQ(symbolsInvalidOpCode([&] {
                  // A primitive index has no host record at all, which is also refused.
                  SymbolItem(type, *scope, TypeItem(TYPE_INDEX{0, 130}));
              }),
              InvalidOp::RTRC_Other);
}

TEST_F(SymbolsTest, EnumerationConstantsCarryTheirOwnEntry)
{
    const TYPE_INDEX color = records().enumType("color", TYPE_INDEX{0, 130}, {{"green", 2}});
    const char* name = records().text("green");
    // The trailing arguments are the value and the layout size. The constructor builds its own
    // SE_CONSTANT entry that reuses the same name pointer, records the enum's type and holds
    // 0x1234 as its value.
    auto* green = new ConstSymbolItem(name, TypeItem(color), *scope, 0x1234, 4);
    scope->addSymbol(*green);
    EXPECT_STREQ(green->name(), "green");
    EXPECT_TRUE(green->isConstant());
    // The constant's address state is cached from the start, with nothing left to compute.
    EXPECT_EQ(green->addressState(), SymbolItem::addressCached);
    ASSERT_NE(green->entry(), nullptr);
    EXPECT_EQ(green->entry()->kind, SE_CONSTANT);
    const char* entryName = green->entry()->typed.name;
    EXPECT_EQ(entryName, name);
    const TYPE_INDEX recorded = green->entry()->typed.type;
    EXPECT_EQ(recorded.module, color.module);
    EXPECT_EQ(recorded.index, color.index);
    EXPECT_EQ(*static_cast<const std::uint64_t*>(green->entry()->typed.u.value), 0x1234u);
    EXPECT_EQ(green->memberLayout().size, 4u);
    // The size 4 comes from the last constructor argument, and the layout marks the constant as a
    // static member.
    EXPECT_EQ(green->memberLayout().flags, SymbolItem::MemberLayout::staticMember);
    EXPECT_EQ(scope->findVariable("green", 0), green);
}

TEST_F(SymbolsTest, LocalSymbolsOfTheLocalsView)
{
    _SYMBOL_ENTRY& automatic = declare(mainContext, records().automaticVariable("n", TYPE_INDEX{0, 130}, -8));
    _SYMBOL_ENTRY& statics = records().staticVariable("s", TYPE_INDEX{0, 130}, 1, 0x40);
    statics.statics.displayName = records().text("s (static)");
    // Frame 0 of mainContext gets base 0x9000, which the automatic's offset is applied to below.
    host.addFrame(mainContext, 0x9000);

    // Only the locals view may ask.
    LocalSymbolItem outside(automatic, *scope, 0);
    // Outside a locals view, the address request is not supported.
    EXPECT_EQ(symbolsInvalidOpCode([&] { outside.debuggeeAddress(0); }), InvalidOp::RTRC_NotSupported);

    // The view is made current for mainContext and evaluates in frame 0 before any local symbol is
    // asked for an address.
    LocalsRepresentation view(2, mainContext, 1);
    view.makeCurrent(mainContext);
    view.setEvaluationStackFrame(0, nullptr);
    {
        ScopeItem viewScope(mainContext, ScopeItem::function);
        LocalSymbolItem n(automatic, viewScope, 0);
        LocalSymbolItem s(statics, viewScope, 0);
        // A static with a display name is shown by that name rather than by its entry's name.
        EXPECT_STREQ(s.name(), "s (static)");
        EXPECT_TRUE(s.dataType().typeIndex() == 130u);
        // Offset -8 from the frame base 0x9000 gives 0x8FF8, and the kind is recorded as a frame
        // offset.
        EXPECT_EQ(n.debuggeeAddress(0).address().addr(), 0x9000u - 8u);
        EXPECT_EQ(n.addressKind(), LocalSymbolItem::frameOffset);
        // The static's offset 0x40 comes back as 0x10040, the same 0x10000 distance seen for p's
        // 0x48 below, and its kind is general.
        EXPECT_EQ(s.debuggeeAddress(0).address().addr(), 0x10040u);
        EXPECT_EQ(s.addressKind(), LocalSymbolItem::general);
    }
    // Currency is handed back to the fixture's environment after the view's symbols are gone.
    env->makeCurrent(mainContext);
}

TEST_F(SymbolsTest, BoundStaticTypesLearnTheSymbolsAddress)
{
    // A pointer's shape is bound to the symbol: the static address is
    // computed when the symbol is made and handed to the type.
    HostRecordStore::ClassSpec layout;
    layout.name = "node";
    layout.byteSize = 4;
    layout.members = {{"v", TYPE_INDEX{0, 130}, 0}};
    const TYPE_INDEX pointer = records().pointerType(records().classType(layout));
    _SYMBOL_ENTRY& p = records().staticVariable("p", pointer, 1, 0x48);
    SymbolItem* s = SymbolItem::makeVarSymbol(&p, *scope);
    // A static typed as a pointer to a class gets bound type data on its data type.
    ASSERT_NE(s->dataType().boundTypeData(), nullptr);
    EXPECT_EQ(s->addressState(), SymbolItem::addressCached);
    EXPECT_EQ(s->location().address().addr(), 0x10048u);
    // The symbol and its bound type report the same address, 0x10048.
    EXPECT_EQ(s->dataType().getSymbolLocation().address().addr(), 0x10048u);
    // A plain static has its address computed only when asked.
    _SYMBOL_ENTRY& v = records().staticVariable("v", TYPE_INDEX{0, 130}, 1, 0x50);
    SymbolItem* plain = SymbolItem::makeVarSymbol(&v, *scope);
    // The integer static has no bound type, so its address is still uncomputed after the symbol is
    // made.
    EXPECT_EQ(plain->addressState(), SymbolItem::addressNotComputed);
}

} // namespace
