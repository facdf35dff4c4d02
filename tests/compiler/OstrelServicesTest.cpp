// The services object over the symbol model: construction, the current
// store, the closest enclosing class, the size queries, the environment
// flags and the operations that still refuse.

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "compiler/EE_InstructionStream.h"
#include "compiler/EE_OstrelDeclaration.h"
#include "compiler/EE_OstrelDeclarationStore.h"
#include "frontend/EE_Name.h"
#include "frontend/EE_ArenaString.h"
#include "frontend/EE_Declaration.h"
#include "frontend/EE_ImaginaryExpression.h"
#include "frontend/EE_MemberAccessList.h"
#include "testseam/ServicesTestSeam.h"

namespace {

// Counts the host's recorded trace lines that contain the text anywhere. A line holding it twice
// still counts once, so a count of calls traced per line can be compared before and after an
// action.
unsigned traceCount(const TestHost& host, const std::string& part)
{
    unsigned n = 0;
    for (const std::string& line : host.texts())
        if (line.find(part) != std::string::npos)
            ++n;
    return n;
}

TEST_F(ServicesTest, InAFileScopeTheCurrentStoreIsTheGlobalStore)
{
    // Built with the file scope as both the current and the global scope, so the current store and
    // the global store must be one and the same object.
    EE_OstrelServices inFile(scopeFilescope(), scopeFilescope());
    EXPECT_EQ(inFile.currentStore(), inFile.globalStore());
    EXPECT_EQ(inFile.globalScopeHandle(), scopeFilescope());
    EXPECT_EQ(inFile.globalStore()->isGlobal, 1);
    EXPECT_EQ(inFile.typeDescriptorOfClosestEnclosingClass(), nullptr) << "no class at the global store";

    // In main the current store is main's own, and setCurrentStore swaps.
    EE_DeclarationStore* mainStore = services->currentStore();
    // The fixture's services object is built for main, whose store is expected to be distinct from
    // the global one, not global, and without a name.
    EXPECT_NE(mainStore, services->globalStore());
    EXPECT_EQ(mainStore->isGlobal, 0);
    EXPECT_EQ(mainStore->name, nullptr);
    // setCurrentStore returns the store it replaces, so the returned pointer is both checked
    // against main's store and available for putting main back afterwards.
    EXPECT_EQ(services->setCurrentStore(*services->globalStore()), mainStore);
    EXPECT_EQ(services->currentStore(), services->globalStore());
    EXPECT_EQ(services->typeDescriptorOfClosestEnclosingClass(), nullptr);
    // Putting main's store back matters because the fixture's object is used again below; with
    // main current there is still no enclosing class.
    services->setCurrentStore(*mainStore);
    EXPECT_EQ(services->typeDescriptorOfClosestEnclosingClass(), nullptr) << "main is no member function";
}

TEST_F(ServicesTest, InAMemberFunctionOfANestedClassTheEnclosingClassIsTheInnermost)
{
    const NestedClasses n = nestedClasses();
    EE_OstrelServices inMethod(n.method, scopeFilescope());
    EE_TypeDescriptor* klass = inMethod.typeDescriptorOfClosestEnclosingClass();
    ASSERT_NE(klass, nullptr);
    EXPECT_EQ(klass->kind, EE_TypeDescriptor::Class);
    // The descriptor's key is compared with the host type of n.inner, so the innermost class must
    // be found, not the outer one.
    EXPECT_TRUE(isSameType(keyOf(klass), hostType(n.inner)));
    ASSERT_NE(klass->declaration, nullptr);
    // A substring search is used so the check also holds when the name comes back qualified; the
    // name is streamed on failure.
    EXPECT_NE(std::strstr(klass->declaration->name()->data(), "Inner"), nullptr) << klass->declaration->name()->data();
    // Asked again: the same descriptor.
    EXPECT_EQ(inMethod.typeDescriptorOfClosestEnclosingClass(), klass);

    // The store of the member function has no name; its owning class is the
    // class store, and that store's enclosing store is the outer class's.
    EE_DeclarationStore* method = inMethod.currentStore();
    EXPECT_EQ(method->name, nullptr);
    // owningClass on the unnamed method store yields the named class store, and on that class
    // store yields null.
    EE_DeclarationStore* innerStore = method->owningClass();
    ASSERT_NE(innerStore, nullptr);
    ASSERT_NE(innerStore->name, nullptr);
    EXPECT_EQ(innerStore->owningClass(), nullptr);
    // From the inner class store, the enclosing store is expected to be the outer class's named
    // store, whose own enclosing store is the global store.
    EE_DeclarationStore* outerStore = innerStore->enclosingDeclarationStore();
    ASSERT_NE(outerStore, nullptr);
    ASSERT_NE(outerStore->name, nullptr);
    EXPECT_EQ(outerStore->enclosingDeclarationStore(), inMethod.globalStore());
    // A second call must return the very same pointer, so the enclosing store is kept after its
    // first lookup rather than made anew.
    EXPECT_EQ(innerStore->enclosingDeclarationStore(), outerStore) << "kept once found";

    // Made current, the inner class store answers itself.
    inMethod.setCurrentStore(*innerStore);
    // With the class store itself current, the closest enclosing class is that class, and the same
    // descriptor as from the method comes back.
    EXPECT_EQ(inMethod.typeDescriptorOfClosestEnclosingClass(), klass);
}

// A class scope whose name the model cannot give.
class UnnamableClassScope : public ScopeItem {
public:
    // A class-kind scope whose name accessor throws, used to prove that building the services
    // object and its current store never reads the scope's name.
    explicit UnnamableClassScope(const LCC_Eval_Context_Info* context) : ScopeItem(context, ScopeItem::classScope) {}
    const char* name() const override { throw std::runtime_error("no name"); }
};

TEST_F(ServicesTest, AClassScopeIsNamedOnlyWhenItsNameIsRead)
{
    // The current scope's store is made without its name; the name is asked
    // for when it is read, and a failure there passes on (the sanitizer
    // build sees no leak).
    UnnamableClassScope classScope(mainContext);
    // Construction must not throw; any read of name() here would raise runtime_error before the
    // assertions below run.
    EE_OstrelServices services(&classScope, scopeFilescope());
    EE_DeclarationStore* store = services.currentStore();
    ASSERT_NE(store, nullptr);
    ASSERT_NE(store->name, nullptr);
    ASSERT_NE(store->name->declaration, nullptr);
    // The exception surfaces only when the declaration's name is read, and it passes out to the
    // caller unchanged.
    EXPECT_THROW(store->name->declaration->name(), std::runtime_error);
}

TEST_F(ServicesTest, SizeOfIntAsksTheModelAtMostOnce)
{
    // Clearing the host's lines first makes traceCount see only the model queries made by this
    // test.
    host.clearLines();
    EXPECT_EQ(services->sizeOfInt(), 4u);
    // The size may be known without asking the model: at most once.
    const unsigned asked = traceCount(host, "sizeOfType");
    EXPECT_LE(asked, 1u);
    EXPECT_EQ(services->sizeOfInt(), 4u);
    EXPECT_EQ(traceCount(host, "sizeOfType"), asked);

    env->setAddressSize(8);
    // A new services object is built after the address size change, so that the long int size is
    // read with eight-byte addresses.
    EE_OstrelServices wide(scope, scopeFilescope());
    EXPECT_EQ(wide.sizeOfLongInt(), 8u);
    EXPECT_EQ(wide.sizeOfLongInt(), 8u);
    // Both long int queries together may add at most one model query on top of those already
    // counted.
    EXPECT_LE(traceCount(host, "sizeOfType"), asked + 1);
}

TEST_F(ServicesTest, PackedDecimalHasNoSizeOutsideCobol)
{
    TYPE_INDEX packed = records().packedDecimalType(7, 2, true);
    EE_TypeDescriptor* descriptor = services->findOrCreateTypeDescriptor(hostType(packed));
    ASSERT_EQ(descriptor->kind, EE_TypeDescriptor::PackedDecimal);
    // size starts at 99 so the test can see sizeOf overwrite it with -1 when it reports failure.
    long long size = 99;
    EXPECT_FALSE(services->sizeOf(*descriptor, size));
    EXPECT_EQ(size, -1);
    // A failed query leaves later ones unaffected: a signed short still reports 2 bytes into the
    // same variable.
    EXPECT_TRUE(services->sizeOf(*services->signedShortIntTypeDescriptor(), size));
    EXPECT_EQ(size, 2);
}

TEST_F(CobolServicesTest, PackedDecimalHasItsSizeInCobol)
{
    TYPE_INDEX packed = records().packedDecimalType(7, 2, true);
    EE_TypeDescriptor* descriptor = services->findOrCreateTypeDescriptor(hostType(packed));
    long long size = 0;
    EXPECT_TRUE(services->sizeOf(*descriptor, size));
    EXPECT_EQ(size, 4);
    // The COBOL fixture is what gives the same packed decimal type a size of 4, and it reports
    // COBOL but not Fortran.
    EXPECT_TRUE(services->isCobol());
    EXPECT_FALSE(services->isFortran());
}

TEST_F(ServicesTest, TypeQueriesAnswerForTheDescriptorsTypes)
{
    const TypeItem* table = hostType(records().arrayType(TYPE_INDEX{0, 130}, 40));
    EE_TypeDescriptor* array = services->findOrCreateTypeDescriptor(table);
    EXPECT_EQ(services->rankOf(*array), 1u);
    // Bounds are zero-based: lower bound 0 and upper bound 9 mean ten elements in the array's one
    // dimension.
    EXPECT_EQ(services->lowerBound(*array, 0), 0);
    EXPECT_EQ(services->upperBound(*array, 0), 9);
    // The second findOrCreate on the same type is compared through isSameAs, so the check holds
    // whether or not the descriptor is reused.
    EXPECT_TRUE(services->isSameAs(*array, *services->findOrCreateTypeDescriptor(table)));
    EXPECT_FALSE(services->isSameAs(*array, *services->signedIntTypeDescriptor()));
    EXPECT_EQ(services->arraySectionTypeDescriptor()->kind, EE_TypeDescriptor::ArraySection);
    EXPECT_EQ(services->zonedDecimalTypeDescriptor()->kind, EE_TypeDescriptor::ZonedDecimal);
}

TEST_F(ServicesTest, EnvironmentFlagsAreTakenAtConstruction)
{
    // These answers come from the flags the fixture's object was built with: assignment allowed,
    // decimal floating point not.
    EXPECT_TRUE(services->supportsAssignment());
    EXPECT_FALSE(services->supportsDecimalFloatingPoint());
    // The call returns the flags held before, here debuggerEnvironment(), and storing 8 turns
    // assignment off and decimal floating point on.
    EXPECT_EQ(EE_setServicesEnvironmentFlags(*services, 8), debuggerEnvironment());
    EXPECT_FALSE(services->supportsAssignment());
    EXPECT_TRUE(services->supportsDecimalFloatingPoint());
    // Browse mode set later does not reach an object already made.
    const bool before = setBrowseMode(true);
    EXPECT_EQ(EE_setServicesEnvironmentFlags(*services, 1), 8u);
    setBrowseMode(before);
}

TEST_F(ServicesTest, CharactersAndFormatting)
{
    // A one-byte character measures 1, and a null pointer measures 0 instead of failing.
    EXPECT_EQ(services->mblen("abc"), 1);
    EXPECT_EQ(services->mblen(nullptr), 0);
    char buffer[8] = {};
    // Code point 0x20AC lies in UTF-8's three-byte range (0x800 to 0xFFFF), so three bytes are
    // written. The zeroed buffer supplies the terminator EXPECT_STREQ needs.
    EXPECT_EQ(services->utf8encode(0x20AC, buffer), 3);
    EXPECT_STREQ(buffer, "\xE2\x82\xAC");

    // Formatting starts off and follows formatEnable and formatDisable in turn.
    EXPECT_FALSE(services->formatting());
    services->formatEnable();
    EXPECT_TRUE(services->formatting());
    services->formatDisable();
    EXPECT_FALSE(services->formatting());

    // No machine is set until setMachine, which then reports back the stream given to it.
    EXPECT_EQ(services->currentMachine(), nullptr);
    EE_InstructionStream stream;
    services->setMachine(&stream);
    EXPECT_EQ(services->currentMachine(), &stream);
}

TEST_F(ServicesTest, OperationsRefuseOutsideWhatTheyNeedAndConditionNamesAreNotExpanded)
{
    EE_Declaration* declaration = services->findOrCreateDeclaration(intType(), "n", nullptr);
    EE_String text("x");
    const std::function<void()> refusing[] = {
        [&] { services->createThisExpression(); },               // no class around main
        [&] { services->loadThisPointer(); },                    // no machine
        [&] { services->load(*declaration); },                   // no machine
        [&] { services->globalStore()->findTypeInScope(text); }, // no type x
        [&] { services->globalStore()->qualifiedScopeLookup(nullptr, 0); },
    };
    // Each entry must raise the services' exception with code 2. The index is streamed so that a
    // failure names the entry.
    for (std::size_t i = 0; i < std::size(refusing); ++i)
        EXPECT_EQ(eeExceptionCode(refusing[i]), 2) << i;
    // Unlike findTypeInScope, lookup of an unknown name returns null rather than raising.
    EXPECT_EQ(services->lookup(text, services->globalStore(), 0), nullptr);
    EE_ImaginaryExpression node;
    // Both values of the second argument give null, so condition names are not expanded.
    EXPECT_EQ(services->expandConditionNameExpression(node, 0), nullptr);
    EXPECT_EQ(services->expandConditionNameExpression(node, 1), nullptr);
}

TEST_F(ServicesTest, ASymbolsDeclarationKeepsTheNameItWasAskedByAfterTheAskingTextIsGone)
{
    SymbolItem counter("counter", *scope);
    // The symbol's own name, and another spelling of it (a language that
    // ignores case finds the symbol by either).
    for (const char* asked : {"counter", "COUNTER"}) {
        // text is a local buffer that is overwritten right after the call. The test passes only if
        // the declaration holds its own copy of the name; 16 bytes hold either spelling with its
        // terminator.
        char text[16];
        std::strcpy(text, asked);
        EE_Declaration* declaration = services->findOrCreateDeclaration(&counter, text, nullptr);
        // Filling all but the last byte with 'z' and terminating it keeps the buffer a valid
        // string while erasing the asked text.
        std::memset(text, 'z', sizeof text - 1);
        text[sizeof text - 1] = '\0';
        // The declaration keeps the spelling it was asked by, not the symbol's own name, so
        // "COUNTER" stays upper case.
        EXPECT_STREQ(declaration->name()->data(), asked);
    }
}

} // namespace
