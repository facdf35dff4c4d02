// The type-descriptor table behind the services: one descriptor per type,
// the predefined kinds, the forms that have the model make a type, and the
// descriptors of the model's own types.

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "compiler/EE_OstrelDeclaration.h"
#include "compiler/EE_OstrelDeclarationStore.h"
#include "compiler/EE_OstrelTypeDescriptorTable.h"
#include "compiler/TypeDescriptorKinds.h"
#include "frontend/EE_ArenaString.h"
#include "frontend/EE_Name.h"
#include "frontend/EE_ParamType.h"

namespace {

std::string pointerText(const void* p)
{
    // Formats with %p so the text matches how the host trace prints descriptors and handles.
    char text[32];
    std::snprintf(text, sizeof text, "%p", p);
    return text;
}

std::string declaredName(const EE_TypeDescriptor* descriptor)
{
    if (descriptor == nullptr || descriptor->declaration == nullptr || descriptor->declaration->name() == nullptr)
        return "<none>";
    return descriptor->declaration->name()->data();
}

TEST_F(ServicesTest, PointersToOneTypeShareADescriptorAndReferenceModificationsDoNot)
{
    EE_TypeDescriptor* integer = services->signedIntTypeDescriptor();
    host.clearLines();
    // The trace is cleared first so the traced() checks below see only lines written from here on.
    EE_TypeDescriptor* pointer = services->findOrCreatePointerTypeDescriptor(*integer, 0);
    // The second argument differs (0, then 1), yet the same descriptor is returned.
    EXPECT_EQ(services->findOrCreatePointerTypeDescriptor(*integer, 1), pointer);
    EXPECT_EQ(pointer->kind, EE_TypeDescriptor::Pointer);
    EXPECT_EQ(pointer->next, integer);
    EXPECT_EQ(declaredName(pointer), "*");
    EXPECT_EQ(pointer->declaration->store, services->globalStore());
    // The model's own pointer to int is described by the same descriptor.
    EXPECT_EQ(services->findOrCreateTypeDescriptor(createPointerTo(keyOf(integer))), pointer);
    // Pointers are traced with the whole pointer.
    EXPECT_TRUE(host.traced(".PTR.kind=1.next=" + pointerText(integer)));
    EXPECT_TRUE(host.traced(".TD=" + pointerText(pointer)));

    EE_TypeDescriptor* reference = services->findOrCreateReferenceTypeDescriptor(*integer, 0);
    EE_TypeDescriptor* addressOf = services->findOrCreateAddressOfReferenceTypeDescriptor(*integer, 0);
    EXPECT_EQ(reference->kind, EE_TypeDescriptor::Reference);
    EXPECT_EQ(addressOf->kind, EE_TypeDescriptor::AddressOfReference);
    EXPECT_NE(reference, addressOf);
    // eeExceptionCode yields the code the call raised. Code 2 is the refusal expected throughout
    // these tests.
    EXPECT_EQ(eeExceptionCode([&] { services->findOrCreateTypeDescriptor(EE_TypeDescriptor::Array, *integer, 0); }), 2)
        << "the model makes no array without a count";

    struct Case {
        EE_TypeDescriptor* base;
        EE_TypeDescriptor::Kind view;
    };
    // The view kind follows the base. Alphanumeric and national strings keep their kind,
    // DBCS-edited gives a DBCS string, and an int is viewed as an alphanumeric string.
    const Case cases[] = {
        {services->findOrCreateCharstringTypeDescriptor(EE_TypeDescriptor::AlphanumericString, 10, false, false, false,
                                                        nullptr),
         EE_TypeDescriptor::AlphanumericString},
        {services->findOrCreateNationalStringTypeDescriptor(EE_TypeDescriptor::NationalString, 4, false, false, false,
                                                            nullptr),
         EE_TypeDescriptor::NationalString},
        {services->findOrCreateDbcsEditedTypeDescriptor(EE_TypeDescriptor::DbcsEdited, 6),
         EE_TypeDescriptor::DbcsString},
        {integer, EE_TypeDescriptor::AlphanumericString},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.base->kind));
        // Two calls with the same base and argument give two distinct descriptors, so
        // reference-modified views are never shared.
        EE_TypeDescriptor* first = services->findOrCreateRefModTypeDescriptor(*c.base, 1);
        EE_TypeDescriptor* second = services->findOrCreateRefModTypeDescriptor(*c.base, 1);
        EXPECT_NE(first, second);
        EXPECT_EQ(first->kind, c.view);
        auto* view = static_cast<EE_OstrelTypeDescriptor*>(first);
        EXPECT_EQ(view->referenceModified, 1);
        EXPECT_EQ(view->referenceModFlag, 1);
        // Not entered in the table.
        EXPECT_NE(services->descriptorTable().typeTable().find(view->key), first);
    }
}

TEST_F(ServicesTest, ThePredefinedDescriptorOfAKindIsTheOneMadeFirst)
{
    EE_OstrelTypeDescriptorTable& table = services->descriptorTable();
    const TypeItem* other = hostType(records().integerType(32, true));
    // The first Int descriptor keeps the key it was made with, even though a later request passes
    // the model's own int.
    EE_OstrelTypeDescriptor* first = table.findOrCreatePredefinedTypeDescriptor(EE_TypeDescriptor::Int, other);
    EXPECT_EQ(first->key, other);
    EXPECT_EQ(table.findOrCreatePredefinedTypeDescriptor(EE_TypeDescriptor::Int, intType()), first);
    EXPECT_EQ(services->signedIntTypeDescriptor(), first);
    EXPECT_EQ(declaredName(first), "signed int");
    EXPECT_EQ(first->declaration->typeDescriptor, first);
    EXPECT_EQ(first->declaration->store, services->globalStore());

    // Each of these kind values must be refused with code 2 by the one-argument form.
    for (unsigned kind : {0u, 7u, 10u, 64u, 99u}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(eeExceptionCode(
                      [&] { table.findOrCreatePredefinedTypeDescriptor(static_cast<EE_TypeDescriptor::Kind>(kind)); }),
                  2);
    }
    // Kinds the model has no type for in this environment refuse as it does.
    EXPECT_EQ(eeExceptionCode([&] { services->decimal64TypeDescriptor(); }), 2);
    EXPECT_EQ(eeExceptionCode([&] { services->findOrCreatePredefinedTypeDescriptor(EE_TypeDescriptor::Class, 0); }), 2);
}

// A program's own type that the kind's first descriptor describes (same
// predefined kind and size, no bit field) is alike to the model's type: a
// result of it takes the validated type instead of asking for a rebuild.
TEST_F(ServicesTest, TypesOfOneKindAndSizeAreDescribedAlike)
{
    const TypeItem* model = intType();
    const struct {
        const char* what;
        const TypeItem* type;
        const TypeItem* described;
        bool alike;
    } cases[] = {
        {"a program's int", hostType(records().integerType(32, false)), model, true},
        {"the model's int itself", model, model, true},
        {"a typedef of int", hostType(records().typedefType("myint", records().integerType(32, false))), model, true},
        {"a program's unsigned int", hostType(records().integerType(32, true)), model, false},
        {"a program's short", hostType(records().integerType(16, false)), model, false},
        {"a bit field", hostType(records().integerType(3, false, 2)), model, false},
        {"a bit field described", model, hostType(records().integerType(3, false, 2)), false},
        {"a program's unsigned char", hostType(records().integerType(8, true)), hostType(TYPE_INDEX{0, 132}), true},
        {"a double and a float", hostType(TYPE_INDEX{0, 137}), hostType(TYPE_INDEX{0, 136}), false},
        {"a pointer", hostType(records().pointerType(TYPE_INDEX{0, 130}, 4)), model, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.type, nullptr);
        ASSERT_NE(c.described, nullptr);
        EXPECT_EQ(describedAlike(*c.type, *c.described), c.alike);
    }
}

TEST_F(ServicesTest, NationalAndDbcsPicturesAdjustTheLengthOnlyInAScope)
{
    // Services made without a scope, to compare the same pictures with and without one.
    EE_OstrelServices noScope(nullptr, scopeFilescope());
    struct Case {
        EE_OstrelServices* services;
        const char* picture;
        unsigned national;
        unsigned dbcs;
    };
    // With a scope, the picture "N(6)" makes the national length 12 and the DBCS length 4. With no
    // picture, or with no scope, both stay at the given 6.
    const Case cases[] = {
        {services.get(), "N(6)", 12, 4},
        {services.get(), nullptr, 6, 6},
        {&noScope, "N(6)", 6, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.picture != nullptr ? c.picture : "-") + (c.services == &noScope ? " no scope" : ""));
        EE_TypeDescriptor* national = c.services->findOrCreateNationalStringTypeDescriptor(
            EE_TypeDescriptor::NationalString, 6, true, false, false, c.picture);
        EXPECT_EQ(national->kind, EE_TypeDescriptor::NationalString);
        EXPECT_EQ(typeNationalStringInfo(keyOf(national))->length, c.national);
        // The low three flag bits are 1 for the national form, whose first flag argument is true,
        // and 2 for the DBCS form, whose second is.
        EXPECT_EQ(typeNationalStringInfo(keyOf(national))->flags & 7, 1u);
        EE_TypeDescriptor* dbcs = c.services->findOrCreateDbcsStringTypeDescriptor(EE_TypeDescriptor::DbcsString, 6,
                                                                                   false, true, false, c.picture);
        EXPECT_EQ(typeDbcsStringInfo(keyOf(dbcs))->length, c.dbcs);
        EXPECT_EQ(typeDbcsStringInfo(keyOf(dbcs))->flags & 7, 2u);
    }
    // A DBCS picture shorter than its two shift bytes is refused, not wrapped.
    EXPECT_EQ(eeExceptionCode([&] {
                  services->findOrCreateDbcsStringTypeDescriptor(EE_TypeDescriptor::DbcsString, 1, false, false, false,
                                                                 "G");
              }),
              2);
    // The kind must be the form's.
    EXPECT_EQ(eeExceptionCode([&] {
                  services->findOrCreateNationalStringTypeDescriptor(EE_TypeDescriptor::AlphanumericString, 3, false,
                                                                     false, false, nullptr);
              }),
              2);
    // The descriptor forms take the size of the descriptor's type.
    EE_TypeDescriptor* text =
        services->findOrCreateCharstringTypeDescriptor(*services->signedLongLongIntTypeDescriptor());
    EXPECT_EQ(typeCharstringInfo(keyOf(text))->length, 8u);
}

TEST_F(ServicesTest, FixedPointFormsCheckTheKind)
{
    struct Case {
        EE_TypeDescriptor::Kind kind;
        unsigned digits;
        int scale;
        bool isSigned;
        EE_DecimalSign sign;
    };
    const Case cases[] = {
        {EE_TypeDescriptor::PackedDecimal, 7, 2, true, EE_DecimalSignNone},
        {EE_TypeDescriptor::FixedPointBinary, 9, -1, false, EE_DecimalSignNone},
        {EE_TypeDescriptor::ZonedDecimal, 5, 0, true, EE_DecimalSignLeading},
        {EE_TypeDescriptor::NationalDecimal, 3, 1, true, EE_DecimalSignNoPosition},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        EE_TypeDescriptor* d =
            services->findOrCreateFixedPointTypeDescriptor(c.kind, c.digits, c.scale, c.isSigned, c.sign);
        EXPECT_EQ(d->kind, c.kind);
        EXPECT_EQ(d->digits, c.digits);
        EXPECT_EQ(d->scale, c.scale);
        // The signed flag is stored as -1 for true and 0 for false.
        EXPECT_EQ(d->isSigned, c.isSigned ? -1 : 0);
        EXPECT_EQ(d->decimalSign, c.sign);
        EXPECT_EQ(typeFixedPointInfo(keyOf(d))->digits, c.digits);
        // Looking the descriptor up again by its own key returns the same descriptor.
        EXPECT_EQ(services->findOrCreateTypeDescriptor(keyOf(d)), d);
    }
    // The trace shows the first case's digits 7, scale 2 and signed -1.
    EXPECT_TRUE(host.traced(".FPB[7,2,-1,0]"));
    // A kind that is not a fixed-point kind is refused with code 2.
    for (EE_TypeDescriptor::Kind wrong :
         {EE_TypeDescriptor::Int, EE_TypeDescriptor::AlphanumericString, EE_TypeDescriptor::Class}) {
        SCOPED_TRACE(int(wrong));
        EXPECT_EQ(eeExceptionCode(
                      [&] { services->findOrCreateFixedPointTypeDescriptor(wrong, 3, 0, false, EE_DecimalSignNone); }),
                  2);
    }
}

TEST_F(ServicesTest, AFunctionsParameterChainStartsAtTheLastParameterAndKeepsMissingTypes)
{
    TYPE_INDEX fn = records().functionType(TYPE_INDEX{0, 130}, {TYPE_INDEX{0, 129}});
    const TypeItem* function = hostType(fn);
    FunctionInfoBlock info;
    info.returnType = intType();
    // The parameters are added first to last, with a null type in the middle. That null is kept in
    // the chain rather than skipped.
    info.addType(hostType(TYPE_INDEX{0, 129}));
    info.addType(nullptr);
    info.addType(hostType(TYPE_INDEX{0, 136}));
    info.flags = FunctionInfoBlock::endsInEllipsis;
    EE_OstrelTypeDescriptor* d = services->descriptorTable().findOrCreateFunctionTypeDescriptor(&info, function);
    EXPECT_EQ(d->kind, EE_TypeDescriptor::Function);
    EXPECT_EQ(d->next, services->signedIntTypeDescriptor());
    // The endsInEllipsis flag appears as variadic -1, and the return type becomes next.
    EXPECT_EQ(d->parameterCount, 3u);
    EXPECT_EQ(d->variadic, -1);
    // The list is walked from its head, which is the last parameter, back through previous to the
    // first, whose previous is null.
    ASSERT_NE(d->parameters, nullptr);
    EXPECT_EQ(d->parameters->type, services->findOrCreateTypeDescriptor(hostType(TYPE_INDEX{0, 136})));
    ASSERT_NE(d->parameters->previous, nullptr);
    EXPECT_EQ(d->parameters->previous->type, nullptr);
    ASSERT_NE(d->parameters->previous->previous, nullptr);
    EXPECT_EQ(d->parameters->previous->previous->type,
              services->findOrCreateTypeDescriptor(hostType(TYPE_INDEX{0, 129})));
    EXPECT_EQ(d->parameters->previous->previous->previous, nullptr);
    EXPECT_TRUE(host.traced(".FUNC"));
    // Found again for the same type, whatever information comes with it.
    EXPECT_EQ(services->findOrCreateTypeDescriptor(function), d);
    // A null function type is refused with code 2.
    EXPECT_EQ(eeExceptionCode([&] { services->descriptorTable().findOrCreateFunctionTypeDescriptor(&info, nullptr); }),
              2);

    // The model's own information: one parameter, no ellipsis.
    TYPE_INDEX other = records().functionType(TYPE_INDEX{0, 136}, {TYPE_INDEX{0, 130}, TYPE_INDEX{0, 129}});
    // The model's type has two parameters and no ellipsis. Its chain also ends at the last
    // parameter, so previous is the first one.
    EE_TypeDescriptor* described = services->findOrCreateTypeDescriptor(hostType(other));
    EXPECT_EQ(described->kind, EE_TypeDescriptor::Function);
    EXPECT_EQ(described->parameterCount, 2u);
    EXPECT_EQ(described->variadic, 0);
    EXPECT_EQ(described->parameters->previous->type, services->signedIntTypeDescriptor());
}

TEST_F(ServicesTest, EnumerationsClassesAndTheirUnderlyingKinds)
{
    TYPE_INDEX colour = records().enumType("colour", records().integerType(16, true), {{"red", 0}, {"green", 1}});
    EE_TypeDescriptor* enumeration = services->findOrCreateTypeDescriptor(hostType(colour));
    EXPECT_EQ(enumeration->kind, EE_TypeDescriptor::Enumeration);
    EXPECT_EQ(declaredName(enumeration), typeName(hostType(colour)));
    EXPECT_EQ(enumeration->declaration->typeDescriptor, enumeration);
    // The enumeration is declared over a 16-bit integer, which maps to unsigned short.
    EXPECT_EQ(services->underlyingTypeDescriptor(*enumeration), services->unsignedShortIntTypeDescriptor());
    EXPECT_EQ(services->descriptorTable().underlyingTypeDescriptorKind(*enumeration), EE_TypeDescriptor::UnsignedShort);
    // The bare Enumeration kind has no underlying kind and is refused. A plain kind such as Double
    // maps to itself.
    EXPECT_EQ(eeExceptionCode(
                  [&] { services->descriptorTable().underlyingTypeDescriptorKind(EE_TypeDescriptor::Enumeration); }),
              2);
    EXPECT_EQ(services->descriptorTable().underlyingTypeDescriptorKind(EE_TypeDescriptor::Double),
              EE_TypeDescriptor::Double);
    EXPECT_EQ(services->underlyingTypeDescriptor(*services->doubleTypeDescriptor()), services->doubleTypeDescriptor());

    HostRecordStore::ClassSpec spec;
    spec.name = "Widget";
    spec.byteSize = 4;
    spec.isStruct = false;
    spec.members = {{"size", TYPE_INDEX{0, 130}, 0}};
    const TypeItem* widget = hostType(records().classType(spec));
    EE_TypeDescriptor* klass = services->findOrCreateTypeDescriptor(widget);
    EXPECT_EQ(klass->kind, EE_TypeDescriptor::Class);
    EXPECT_EQ(klass->declaration->typeDescriptor, klass);
    // A class descriptor's declaration owns a named member store that sits inside the global
    // store.
    EE_DeclarationStore* inside = klass->declaration->declarationStore();
    ASSERT_NE(inside, nullptr);
    EXPECT_NE(inside->name, nullptr);
    EXPECT_EQ(klass->declaration->enclosingDeclarationStore(), services->globalStore());
    // Named only through a type declaration.
    EE_OstrelDeclaration* variable =
        services->findOrCreateDeclaration(static_cast<const SymbolItem*>(nullptr), "v", services->globalStore());
    EXPECT_EQ(eeExceptionCode(
                  [&] { services->findOrCreateNamedTypeDescriptor(EE_TypeDescriptor::Enumeration, *variable, 0); }),
              2);
    // A type declaration can name only the kind of its type: Function is refused for Widget, while
    // Class returns the descriptor found above.
    EE_OstrelDeclaration* typeDeclaration = services->findOrCreateDeclaration(widget, "Widget", nullptr);
    EXPECT_EQ(eeExceptionCode(
                  [&] { services->findOrCreateNamedTypeDescriptor(EE_TypeDescriptor::Function, *typeDeclaration, 0); }),
              2);
    EXPECT_EQ(services->findOrCreateNamedTypeDescriptor(EE_TypeDescriptor::Class, *typeDeclaration, 0), klass);
}

// A class's name and its scope's are made only when read; made then they
// are the texts the model gives for the type and the scope.
TEST_F(ServicesTest, ClassNamesMadeWhenReadAreTheModelsNames)
{
    struct Case {
        const char* name;
        bool isStruct;
        std::vector<HostRecordStore::Member> members;
    };
    // The cases cover a struct, a struct whose members overlap at offset 0, and a type made with
    // isStruct false.
    const Case cases[] = {
        {"Point", true, {{"x", TYPE_INDEX{0, 130}, 0}, {"y", TYPE_INDEX{0, 130}, 4}}},
        {"Either", true, {{"i", TYPE_INDEX{0, 130}, 0}, {"f", TYPE_INDEX{0, 130}, 0}}},
        {"Gadget", false, {{"size", TYPE_INDEX{0, 130}, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostRecordStore::ClassSpec spec;
        spec.name = c.name;
        spec.byteSize = 8;
        spec.isStruct = c.isStruct;
        spec.members = c.members;
        const TypeItem* type = hostType(records().classType(spec));
        EE_TypeDescriptor* klass = services->findOrCreateTypeDescriptor(type);
        EE_DeclarationStore* inside = klass->declaration->declarationStore();
        ASSERT_NE(inside, nullptr);
        ASSERT_NE(inside->name, nullptr);
        const std::string declared = declaredName(klass);
        const std::string scopeName = inside->name->declaration->name()->data();
        EXPECT_EQ(declared, typeName(type));
        // The declared name is the model's type name and must contain the class name given in the
        // spec.
        EXPECT_NE(declared.find(c.name), std::string::npos) << declared;
        EXPECT_EQ(scopeName, scopeClassName(typeScope(type)));
        // Read again: the same name, made once.
        EXPECT_EQ(klass->declaration->name(), klass->declaration->name());
    }
}

// In C, where a structure's name is made from its record alone.
class CServicesTest : public ServicesTest {
protected:
    // Passes 1 to the base fixture's constructor, in place of its default.
    CServicesTest() : ServicesTest(1) {}
};

// A structure reached through several items of its type (the types of two
// members, the class scope's own) is one descriptor with one declaration,
// which the scope's store names too; an item that holds a name of its own
// is described by itself.
TEST_F(CServicesTest, ItemsOfOneStructureShareItsDescriptor)
{
    // A trace line writes the names of the types it passes.
    SVCTestSeam::setTrace(false);
    HostRecordStore::ClassSpec spec;
    spec.name = "point";
    spec.byteSize = 8;
    spec.members = {{"x", TYPE_INDEX{0, 130}, 0}, {"y", TYPE_INDEX{0, 130}, 4}};
    const TYPE_INDEX point = records().classType(spec);
    spec.name = "segment";
    spec.byteSize = 16;
    // The segment has two members of the point type, at offsets 0 and 8.
    spec.members = {{"from", point, 0}, {"to", point, 8}};
    const TYPE_INDEX segment = records().classType(spec);

    EE_TypeDescriptor* outer = services->findOrCreateTypeDescriptor(hostType(segment));
    EE_OstrelDeclarationStore* members =
        static_cast<EE_OstrelDeclarationStore*>(outer->declaration->declarationStore());
    ASSERT_NE(members, nullptr);
    // Looks a name up in the segment's member store and returns its type descriptor, or null when
    // the name is not a member there.
    auto memberType = [&](const char* name) {
        EE_Declaration* member = members->qualifiedLookup(name, 0);
        return member != nullptr ? member->setTypeDescriptor() : nullptr;
    };
    EE_TypeDescriptor* described = memberType("from");
    ASSERT_NE(described, nullptr);
    EXPECT_EQ(described->kind, EE_TypeDescriptor::Class);
    ASSERT_NE(described->declaration, nullptr);
    EXPECT_EQ(described->declaration->typeDescriptor, described);
    // Both members reach the same descriptor, so the structure is described once.
    EXPECT_EQ(memberType("to"), described);
    EE_DeclarationStore* inside = described->declaration->declarationStore();
    ASSERT_NE(inside, nullptr);
    ASSERT_NE(inside->name, nullptr);
    // The inner structure's scope name is declared with that same descriptor.
    EXPECT_EQ(inside->name->declaration->setTypeDescriptor(), described);
    EXPECT_EQ(declaredName(described), typeName(hostType(point)));
    EXPECT_EQ(memberType("x"), nullptr) << "a member of the inner structure only";

    // The model's own item of the type, named above, holds its name.
    ASSERT_TRUE(hostType(point)->hasValidName());
    // The point's own type item holds a valid name, so it gets a descriptor of its own. That
    // descriptor differs from the one the members share but carries the same declared name.
    EE_TypeDescriptor* own = services->findOrCreateTypeDescriptor(hostType(point));
    EXPECT_NE(own, described);
    EXPECT_EQ(own->kind, EE_TypeDescriptor::Class);
    EXPECT_EQ(declaredName(own), declaredName(described));
}

// A table of characters: the model's TypeKind 39 with an element type.
TYPE_INDEX characterTable(HostRecordStore& records)
{
    TYPE_INDEX t{};
    // newType writes the index of the new entry into t. The element type is then set on the entry
    // it returns.
    _TYPE_ENTRY& e = records.newType(TE_COBOL_TABLE, &t);
    e.cobolTable.elementType = TYPE_INDEX{0, 128};
    return t;
}

TEST_F(ServicesTest, ACharArrayOutsideCobolIsAStringOverItsElement)
{
    const TypeItem* text = hostType(characterTable(records()));
    // Outside COBOL, the model reports this table as a character string.
    ASSERT_EQ(int(typeKind(text)), int(t_characterString));
    EE_TypeDescriptor* d = services->findOrCreateTypeDescriptor(text);
    EXPECT_EQ(d->kind, EE_TypeDescriptor::AlphanumericString);
    ASSERT_NE(d->next, nullptr);
    // The string's next is the descriptor of the table's element type.
    EXPECT_EQ(d->next, services->findOrCreateTypeDescriptor(typeOfArrayElement(text)));
    EXPECT_EQ(declaredName(d), "*");
}

TEST_F(ServicesTest, SizeTAndPtrdiffTFollowTheAddressSize)
{
    struct Case {
        unsigned addressSize;
        EE_TypeDescriptor::Kind size;
        EE_TypeDescriptor::Kind difference;
    };
    // The model classes a 4-byte integer as long and an 8-byte one, at
    // address size 8, as long long.
    const Case cases[] = {{4, EE_TypeDescriptor::UnsignedLong, EE_TypeDescriptor::Long},
                          {8, EE_TypeDescriptor::UnsignedLongLong, EE_TypeDescriptor::LongLong}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.addressSize);
        // The address size is set before each Services object is made, so every instance reads the
        // new size.
        env->setAddressSize(c.addressSize);
        EE_OstrelServices s(scope, scopeFilescope());
        EE_TypeDescriptor* size = s.sizetTypeDescriptor();
        EXPECT_EQ(size->kind, c.size);
        EXPECT_EQ(keyOf(size), typeSizeT());
        // A second call returns the descriptor made by the first.
        EXPECT_EQ(s.sizetTypeDescriptor(), size);
        EE_TypeDescriptor* difference = s.ptrdifftTypeDescriptor();
        EXPECT_EQ(difference->kind, c.difference);
        EXPECT_EQ(keyOf(difference), typePtrdiffT());
        long long bytes = 0;
        // sizeOf reports success, and the size of size_t equals the address size in bytes.
        EXPECT_TRUE(s.sizeOf(*size, bytes));
        EXPECT_EQ(bytes, c.addressSize);
    }
}

TEST_F(ServicesTest, ArraysOfACountAndThePointersMadeOnce)
{
    EE_TypeDescriptor* integer = services->signedIntTypeDescriptor();
    EE_OstrelTypeDescriptorTable& table = services->descriptorTable();
    // The array descriptor holds its bound and its element descriptor as next. Its size of 40
    // bytes is 10 elements of 4.
    EE_OstrelTypeDescriptor* array = table.findOrCreateArrayTypeDescriptor(*integer, 10);
    EXPECT_EQ(array->kind, EE_TypeDescriptor::Array);
    EXPECT_EQ(array->arrayBound, 10);
    EXPECT_EQ(array->next, integer);
    EXPECT_EQ(declaredName(array), "[]");
    EXPECT_EQ(sizeOfType(array->key), 40u);
    // A second request for the same element and count returns the same descriptor.
    EXPECT_EQ(table.findOrCreateArrayTypeDescriptor(*integer, 10), array);
    EXPECT_TRUE(host.traced(".ARR[10].elem=" + pointerText(integer)));
    // A negative count is refused with code 2.
    EXPECT_EQ(eeExceptionCode([&] { table.findOrCreateArrayTypeDescriptor(*integer, -1); }), 2);

    struct Case {
        // Each case calls a getter through a member pointer and calls it twice. The pointer must
        // have the listed pointee kind and be made only once.
        EE_TypeDescriptor* (EE_OstrelServices::*get)();
        EE_TypeDescriptor::Kind pointee;
    };
    const Case cases[] = {
        {&EE_OstrelServices::pointerToCharTypeDescriptor, EE_TypeDescriptor::Char},
        {&EE_OstrelServices::pointerToFortranCharacterTypeDescriptor, EE_TypeDescriptor::UnsignedChar},
        {&EE_OstrelServices::pointerToVoidTypeDescriptor, EE_TypeDescriptor::Void},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.pointee));
        EE_TypeDescriptor* pointer = (services.get()->*c.get)();
        EXPECT_EQ(pointer->kind, EE_TypeDescriptor::Pointer);
        ASSERT_NE(pointer->next, nullptr);
        EXPECT_EQ(pointer->next->kind, c.pointee);
        EXPECT_EQ((services.get()->*c.get)(), pointer);
    }
}

TEST_F(ServicesTest, TheKindOfATypeIsTracedWithItsWholeHandle)
{
    const TypeItem* wide = hostType(TYPE_INDEX{0, 156});
    // The kind comes from the type's model kind. The trace must show both the type handle and the
    // resulting kind.
    EXPECT_EQ(typeDescriptorKind(wide), typeDescriptorKindOf(typeKind(wide)));
    EXPECT_TRUE(host.traced(".handle=" + pointerText(wide)));
    EXPECT_TRUE(host.traced(".kind=" + std::to_string(typeDescriptorKindOf(typeKind(wide)))));

    HostRecordStore::ClassSpec spec;
    spec.name = "Widget";
    spec.byteSize = 4;
    spec.members = {{"size", TYPE_INDEX{0, 130}, 0}};
    const TypeItem* widget = hostType(records().classType(spec));
    // A class type reports t_namedType. Asking for its descriptor kind is refused with code 2 and
    // traced as ".no kind".
    ASSERT_EQ(int(typeKind(widget)), int(t_namedType));
    EXPECT_EQ(eeExceptionCode([&] { typeDescriptorKind(widget); }), 2);
    EXPECT_TRUE(host.traced(".no kind"));
}

} // namespace
