// Name lookup of the services in C and C++: scopes outward from the current
// store, member functions and their classes, base classes in their order,
// base-class paths, the global qualifier, template-ids and return types.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "compiler/EE_OstrelDeclaration.h"
#include "compiler/EE_OstrelDeclarationStore.h"
#include "frontend/EE_ArenaString.h"
#include "frontend/EE_BaseMemberName.h"
#include "frontend/EE_ImaginaryExpression.h"
#include "frontend/EE_ParseException.h"
#include "frontend/EE_TemplateArgument.h"

namespace {

// Fixture for lookup tests: it builds class records with ordered bases, resolves names through the
// fixture's services, and turns a found name's base chain into a list of stores so it can be
// compared with an expected list of classes.
class NameLookupTest : public ServicesTest {
protected:
    // Answers the declaration store of a class type's scope through the fixture's services. The
    // chain checks below compare store pointers, so they rely on each request for one type
    // answering the same store.
    EE_OstrelDeclarationStore* classStore(TYPE_INDEX type)
    {
        return services->findOrCreateDeclarationStore(typeScope(hostType(type)));
    }

    // Builds a class record of 16 bytes from a name, its bases in declaration order and its
    // members. Base order matters, because lookup searches the bases in that order.
    TYPE_INDEX makeClass(const std::string& name, std::vector<HostRecordStore::Base> bases,
                         std::vector<HostRecordStore::Member> members)
    {
        HostRecordStore::ClassSpec c;
        c.name = name;
        c.byteSize = 16;
        c.bases = std::move(bases);
        c.members = std::move(members);
        return records().classType(c);
    }

    // A data member of the given name at offset 0. Type index {0, 130} is the same index the
    // template test declares as "Count" and finds to be of an integer kind.
    static HostRecordStore::Member intMember(const std::string& name) { return {name, TYPE_INDEX{0, 130}, 0}; }

    // Resolves text through the fixture's services. With no store the lookup is unqualified and
    // starts at the current store, as the last test shows. A nonzero typeOnly restricts the search
    // to types.
    EE_Name* find(const std::string& text, EE_DeclarationStore* store = nullptr, int typeOnly = 0)
    {
        EE_String name(text.c_str());
        return services->lookup(name, store, typeOnly);
    }

    // The stores on a name's base chain, first to last.
    static std::vector<const EE_DeclarationStore*> chainOf(const EE_Name* name)
    {
        std::vector<const EE_DeclarationStore*> out;
        for (const EE_BaseNameLookupChain* link = name->baseLookupChain(); link != nullptr; link = link->next)
            out.push_back(link->store);
        return out;
    }

    // Maps class types, in the order given, to their stores so they can be compared with chainOf's
    // result.
    std::vector<const EE_DeclarationStore*> stores(std::initializer_list<TYPE_INDEX> classes)
    {
        std::vector<const EE_DeclarationStore*> out;
        for (TYPE_INDEX c : classes)
            out.push_back(classStore(c));
        return out;
    }

    // The host symbol behind a found name, used to tell apart two lookups of one spelling that
    // resolve differently.
    static const SymbolItem* symbolOf(const EE_Name* name)
    {
        return static_cast<const EE_OstrelDeclaration*>(name->declaration)->symbol();
    }
};

// Inside a member function of Inner, "value" resolves to Inner's member before main's variable of
// that name. The chain has one link, Inner's store. A name found nowhere walks outward to global
// scope and leaves that walk in the trace.
TEST_F(NameLookupTest, MemberFunctionFindsItsClassAndItsBasesBeforeEnclosingScopes)
{
#if defined(_WIN32)
    // The trace text expected below writes "0x" before the method's address.
    GTEST_SKIP() << "the trace writes addresses as the runtime's %p does, without 0x here";
#endif
    // The member function's scope lies in main's; main also has a "value".
    host.declare(*mainContext, records().staticVariable("value", TYPE_INDEX{0, 131}, 1, 0x10));
    const NestedClasses n = nestedClasses();
    // A second services instance whose current scope is the method. Lookups and the expected store
    // both go through it rather than through the fixture's services.
    EE_OstrelServices inMethod(n.method, scopeFilescope());
    auto lookup = [&](const char* text) {
        EE_String name(text);
        return inMethod.lookup(name, nullptr, 0);
    };
    EE_Name* value = lookup("value");
    ASSERT_NE(value, nullptr);
    ASSERT_NE(value->asBaseMemberName(), nullptr) << "Inner's member, not main's variable";
    EXPECT_EQ(chainOf(value), (std::vector<const EE_DeclarationStore*>{
                                  inMethod.findOrCreateDeclarationStore(typeScope(hostType(n.inner)))}));

    // A miss answers null rather than throwing, after trying every enclosing scope.
    EXPECT_EQ(lookup("nowhere"), nullptr);
    EXPECT_TRUE(traced("unqualified look up 'nowhere'"));
    EXPECT_TRUE(traced("go to next scope"));
    EXPECT_TRUE(traced("at global scope"));
    EXPECT_TRUE(traced("lookup: <0x" + hex(n.method) + "> find 'nowhere'"));
}

// D derives from A, B and Mid, in that order, and Mid from Top. A found member carries one chain
// link for each class on the path from D to the class that declares it. A name in two bases is
// ambiguous.
TEST_F(NameLookupTest, BasesAreSearchedInOrderWithOneChainLinkPerClass)
{
    const TYPE_INDEX a = makeClass("A", {}, {intMember("x"), intMember("onlyA")});
    const TYPE_INDEX b = makeClass("B", {}, {intMember("x"), intMember("y")});
    const TYPE_INDEX top = makeClass("Top", {}, {intMember("deep")});
    const TYPE_INDEX mid = makeClass("Mid", {{top, 0, 0}}, {});
    const TYPE_INDEX d = makeClass("D", {{a, 0, 0}, {b, 4, 0}, {mid, 8, 0}}, {intMember("own")});
    EE_OstrelDeclarationStore* store = classStore(d);

    struct Case {
        const char* name;
        std::vector<const EE_DeclarationStore*> chain;
    };
    // "deep" is declared in Top and reached through Mid, so its chain is D, Mid, Top. "onlyA"
    // needs only D and A.
    const Case cases[] = {
        {"own", stores({d})},
        {"onlyA", stores({d, a})},
        {"y", stores({d, b})},
        {"deep", stores({d, mid, top})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EE_Name* found = find(c.name, store);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(chainOf(found), c.chain);
        // The declaration lives in the store of the chain's last class.
        EXPECT_EQ(found->declaration->store, c.chain.back());
    }
    // A name in no class of the hierarchy answers null; only an ambiguity throws.
    EXPECT_EQ(find("none", store), nullptr);
    // A member of one name in two bases, or of one base class reached
    // through two bases, names no one member: it is ambiguous, as a C++
    // compiler says, and the user qualifies it.
    const TYPE_INDEX left = makeClass("Left", {{top, 0, 0}}, {});
    const TYPE_INDEX right = makeClass("Right", {{top, 0, 0}}, {});
    const TYPE_INDEX both = makeClass("Both", {{left, 0, 0}, {right, 4, 0}}, {});
    // "x" from D is in both A and B. "deep" from Both reaches Top once through Left and once
    // through Right. If no exception is thrown, code stays 0 and the expectation fails.
    for (const auto& [name, where] :
         std::vector<std::pair<const char*, EE_DeclarationStore*>>{{"x", store}, {"deep", classStore(both)}}) {
        SCOPED_TRACE(name);
        unsigned code = 0;
        try {
            find(name, where);
        } catch (const EE_ParseException& e) {
            code = e.code;
        }
        EXPECT_EQ(code, unsigned(EE_ParseException::AmbiguousSymbol));
    }
    // A static member reached through two bases is one member.
    HostRecordStore::Member shared = intMember("shared");
    shared.isStatic = true;
    shared.storageName = "Holder::shared";
    const TYPE_INDEX holder = makeClass("Holder", {}, {shared, intMember("each")});
    const TYPE_INDEX one = makeClass("One", {{holder, 0, 0}}, {});
    const TYPE_INDEX two = makeClass("Two", {{holder, 0, 0}}, {});
    const TYPE_INDEX pair = makeClass("Pair", {{one, 0, 0}, {two, 4, 0}}, {});
    // Pair reaches Holder through One and through Two. Because "shared" is static, the lookup
    // answers it without an ambiguity error.
    EE_Name* found = find("shared", classStore(pair));
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->declaration->isStaticMember());
    // Types only: found in a base without a chain.
    EXPECT_EQ(find("x", store, 1), nullptr);
    // The global store is no class scope, so searching its bases raises exception code 2.
    EXPECT_EQ(
        eeExceptionCode([&] { static_cast<EE_OstrelDeclarationStore*>(services->globalStore())->searchBases("x", 0); }),
        2);
}

// "x" is declared both at file scope and in main. The unqualified lookup starts in main and finds
// main's x, whose symbol sits in the fixture's scope. The global store answers the other symbol,
// stored in the global store and not as a base member.
TEST_F(NameLookupTest, GlobalQualifierFindsTheFileScopesName)
{
    host.declare(*unit, records().staticVariable("x", TYPE_INDEX{0, 130}, 1, 0x10));
    host.declare(*mainContext, records().staticVariable("x", TYPE_INDEX{0, 131}, 1, 0x20));
    EE_Name* local = find("x");
    EE_Name* global = find("x", services->globalStore());
    ASSERT_NE(local, nullptr);
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(symScope(symbolOf(local)), scope);
    EXPECT_NE(symbolOf(local), symbolOf(global));
    EXPECT_EQ(global->declaration->store, services->globalStore());
    EXPECT_EQ(global->asBaseMemberName(), nullptr);
}

// D derives from Other, then Mid, and Mid from Top. lookupBase answers a name whose chain runs
// from D down to the requested base. D to itself gives the single link D, an unrelated class gives
// null, and a non-class source type raises code 2.
TEST_F(NameLookupTest, LookupBaseAnswersThePathToTheBase)
{
    const TYPE_INDEX top = makeClass("Top", {}, {});
    const TYPE_INDEX mid = makeClass("Mid", {{top, 0, 0}}, {});
    const TYPE_INDEX other = makeClass("Other", {}, {});
    const TYPE_INDEX d = makeClass("D", {{other, 0, 0}, {mid, 4, 0}}, {});
    EE_TypeDescriptor* dType = services->findOrCreateTypeDescriptor(hostType(d));
    auto path = [&](TYPE_INDEX base) {
        return services->lookupBase(*dType, *services->findOrCreateTypeDescriptor(hostType(base)));
    };
    EXPECT_EQ(chainOf(path(top)), stores({d, mid, top}));
    EXPECT_EQ(chainOf(path(other)), stores({d, other}));
    EXPECT_EQ(chainOf(path(d)), stores({d}));
    const TYPE_INDEX unrelated = makeClass("Unrelated", {}, {});
    EXPECT_EQ(path(unrelated), nullptr);
    EXPECT_EQ(eeExceptionCode([&] { services->lookupBase(*services->signedIntTypeDescriptor(), *dType); }), 2);
}

// A base reached more than once has no single path, so lookupBase answers null. From Outer, Top is
// met three times: through Left and Right inside Diamond, and through the direct Right.
// BesideFirst meets Left both directly and inside Diamond.
TEST_F(NameLookupTest, LookupBaseAnswersNoPathToABaseMetTwice)
{
    const TYPE_INDEX top = makeClass("Top", {}, {});
    const TYPE_INDEX left = makeClass("Left", {{top, 0, 0}}, {});
    const TYPE_INDEX right = makeClass("Right", {{top, 0, 0}}, {});
    const TYPE_INDEX diamond = makeClass("Diamond", {{left, 0, 0}, {right, 4, 0}}, {});
    // Top twice inside Diamond, and once more beside it.
    const TYPE_INDEX outer = makeClass("Outer", {{diamond, 0, 0}, {right, 8, 0}}, {});
    const TYPE_INDEX besideFirst = makeClass("BesideFirst", {{left, 0, 0}, {diamond, 4, 0}}, {});
    auto path = [&](TYPE_INDEX from, TYPE_INDEX base) {
        return services->lookupBase(*services->findOrCreateTypeDescriptor(hostType(from)),
                                    *services->findOrCreateTypeDescriptor(hostType(base)));
    };
    struct Case {
        TYPE_INDEX from, base;
        std::vector<const EE_DeclarationStore*> chain; // empty: no path
    };
    const Case cases[] = {
        {diamond, top, {}},
        {outer, top, {}},
        {besideFirst, top, {}},
        {besideFirst, left, {}},
        {outer, right, {}},
        {diamond, left, stores({diamond, left})},
        {diamond, right, stores({diamond, right})},
        {outer, left, stores({outer, diamond, left})},
        {outer, diamond, stores({outer, diamond})},
    };
    for (const Case& c : cases) {
        EE_BaseMemberName* found = path(c.from, c.base);
        if (c.chain.empty()) {
            // The cases carry no scoped trace, so the type indexes identify a failing case.
            EXPECT_EQ(found, nullptr) << c.from.index << " to " << c.base.index;
        } else {
            ASSERT_NE(found, nullptr) << c.from.index << " to " << c.base.index;
            EXPECT_EQ(chainOf(found), c.chain);
        }
    }
}

// prependBaseLookupChain puts in front of a name's chain the links from the current store to the
// target store, and answers 1 when the target is reached. A second way to the target sets flag and
// ends the walk at once.
TEST_F(NameLookupTest, PrependBaseLookupChainFlagsTwoWaysToTheTarget)
{
    const TYPE_INDEX top = makeClass("Top", {}, {intMember("t")});
    const TYPE_INDEX left = makeClass("Left", {{top, 0, 0}}, {});
    const TYPE_INDEX right = makeClass("Right", {{top, 0, 0}}, {});
    const TYPE_INDEX diamond = makeClass("Diamond", {{left, 0, 0}, {right, 4, 0}}, {});
    const TYPE_INDEX line = makeClass("Line", {{left, 0, 0}}, {});
    EE_OstrelDeclarationStore* topStore = classStore(top);
    EE_Name* t = topStore->qualifiedScopeLookup("t", 0);
    ASSERT_NE(t, nullptr);

    struct Case {
        TYPE_INDEX from;
        int answer;
        int flag;
        std::vector<const EE_DeclarationStore*> chain;
    };
    const Case cases[] = {
        {line, 1, 0, stores({line, left, top})},
        // Right, then Left: the second way there flags it and answers at once.
        {diamond, 1, 1, stores({left, right, top})},
        // From the target itself (sq.square::side): found, nothing on the way.
        {top, 1, 0, stores({top})},
    };
    for (const Case& c : cases) {
        // A fresh name for each case, so links from an earlier case do not stay on the chain.
        EE_BaseMemberName* name = services->createBaseMemberName(*t->declaration, 0, *topStore);
        // The walk starts from the current store, so each case sets it to its own class.
        services->setCurrentStore(*classStore(c.from));
        int flag = 0;
        EXPECT_EQ(services->prependBaseLookupChain(*name, *topStore, flag), c.answer);
        EXPECT_EQ(flag, c.flag);
        EXPECT_EQ(chainOf(name), c.chain);
    }
    // A flag already set is kept and answers at the first hit.
    EE_BaseMemberName* again = services->createBaseMemberName(*t->declaration, 0, *topStore);
    services->setCurrentStore(*classStore(line));
    int flag = 1;
    EXPECT_EQ(services->prependBaseLookupChain(*again, *topStore, flag), 1);
    // From the global store, which is not a class store, the call answers 0 and leaves flag
    // unchanged.
    services->setCurrentStore(*services->globalStore());
    EXPECT_EQ(services->prependBaseLookupChain(*again, *topStore, flag), 0) << "not a class store";
}

// Pair<int> is declared as a class type. The "Pair" entry is found as a template, and resolving it
// with one int type argument gives a declaration that is a type of class kind.
TEST_F(NameLookupTest, TypesAndTemplateIdsWithTypeArguments)
{
    const TYPE_INDEX pairOfInt = makeClass("Pair<int>", {}, {});
    host.declare(*unit, records().typeName("Pair<int>", pairOfInt));
    // The template's entry answers only the host's search for template names.
    host.declare(*unit, records().newSymbol(38, "Pair"), 0x60800000);
    EE_Name* pair = find("Pair");
    ASSERT_NE(pair, nullptr);
    ASSERT_TRUE(pair->declaration->isTemplate());

    // A single type argument: its next is null, so the argument list holds exactly one entry.
    EE_TemplateArgument* argument = services->createTemplateArgument(*services->signedIntTypeDescriptor());
    EXPECT_EQ(argument->kind, EE_TemplateArgument::TypeArgument);
    EXPECT_EQ(argument->next, nullptr);
    EE_Name* instance = services->resolveTemplate(*pair, argument);
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(instance->declaration->isType());
    EXPECT_EQ(instance->declaration->typeDescriptor->kind, EE_TypeDescriptor::Class);

    // A type found by name gives its descriptor's declaration.
    host.declare(*unit, records().typeName("Count", TYPE_INDEX{0, 130}));
    EE_String count("Count");
    // A type name answers its descriptor. "Count" was declared over type index {0, 130}, whose
    // kind must lie in the integer range.
    EE_TypeDescriptor* countType = services->globalStore()->findTypeInScope(count);
    ASSERT_NE(countType, nullptr);
    EXPECT_TRUE(countType->kind >= EE_TypeDescriptor::Int && countType->kind <= EE_TypeDescriptor::UnsignedLong);
    EE_String variable("inMain");
    host.declare(*mainContext, records().staticVariable("inMain", TYPE_INDEX{0, 130}, 1, 0x20));
    // A variable's name is no type, so findTypeInScope raises code 2.
    EXPECT_EQ(eeExceptionCode([&] { services->currentStore()->findTypeInScope(variable); }), 2) << "no type";

    // Arguments that do not fit answer null; a non-template refuses.
    EE_Name* other = find("Pair");
    EE_TemplateArgument* twice = services->createTemplateArgument(*services->signedIntTypeDescriptor());
    twice->next = services->createTemplateArgument(*services->signedIntTypeDescriptor());
    EXPECT_EQ(services->resolveTemplate(*other, twice), nullptr);
    EE_OstrelDeclaration* notTemplate = services->findOrCreateDeclaration(intType(), "int", nullptr);
    // A plain int declaration is no template, so resolving it raises code 2.
    EXPECT_EQ(eeExceptionCode([&] { services->resolveTemplate(*services->createName(*notTemplate), argument); }), 2);
    // An expression argument that is no integral constant is refused as an
    // unsupported node, naming it.
    EE_Name* third = find("Pair");
    EE_Expression& imaginary = *services->createImaginaryExpression();
    EE_TemplateArgument* expression = services->createTemplateArgument(imaginary);
    EXPECT_EQ(expression->kind, EE_TemplateArgument::ExpressionArgument);
    // An imaginary expression is no integral constant. Resolution raises code 3, carrying that
    // expression node, and completing normally is reported as a failure.
    try {
        services->resolveTemplate(*third, expression);
        ADD_FAILURE() << "an imaginary unit resolved a template";
    } catch (const EE_Exception& e) {
        EXPECT_EQ(e.code, 3u);
        EXPECT_EQ(e.node, &imaginary);
    }
}

// setCurrentStore answers the store it replaces. Switching to the global store hides main's
// "inMain" from unqualified lookup, and restoring the previous store brings it back.
TEST_F(NameLookupTest, TheCurrentStoreIsWhereUnqualifiedLookupStarts)
{
    host.declare(*mainContext, records().staticVariable("inMain", TYPE_INDEX{0, 130}, 1, 0x20));
    EXPECT_NE(find("inMain"), nullptr);
    EE_DeclarationStore* previous = services->setCurrentStore(*services->globalStore());
    EXPECT_EQ(find("inMain"), nullptr);
    services->setCurrentStore(*previous);
    EXPECT_NE(find("inMain"), nullptr);
}

} // namespace
