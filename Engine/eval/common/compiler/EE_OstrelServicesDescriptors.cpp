// The services object: type descriptors.

#include "compiler/CxxevalInterface.h"
#include "compiler/EE_OstrelDeclaration.h"
#include "compiler/EE_OstrelServices.h"
#include "types/TypeDepthGuard.h"
#include "compiler/ServicesRefusal.h"
#include "compiler/TypeDescriptorKinds.h"
#include "types/TypeItem.h"

namespace {

// The string-kind flags of the character-string forms, as bits 0-2.
std::uint8_t stringFlags(bool first, bool second, bool third)
{
    // Each flag becomes one bit of the byte: first is 1, second is 2, third is 4. For example,
    // first and third set with second clear gives 1 | 4 = 5, and all three clear gives 0.
    return static_cast<std::uint8_t>((first ? 1 : 0) | (second ? 2 : 0) | (third ? 4 : 0));
}

} // namespace

// Forwards the kind unchanged to the descriptor store and returns its answer typed as
// EE_OstrelTypeDescriptor*. Most one-line accessors below go through here with one fixed kind
// each.
EE_OstrelTypeDescriptor* EE_OstrelServices::descriptorOfPredefinedKind(EE_TypeDescriptor::Kind kind)
{
    return descriptors.findOrCreatePredefinedTypeDescriptor(kind);
}

// clang-format off
EE_TypeDescriptor* EE_OstrelServices::boolTypeDescriptor() { return descriptorOfPredefinedKind(EE_TypeDescriptor::Bool); }
// The 16-, 32- and 64-bit logical forms ask for their own Logical kinds, not for the Bool kind of
// boolTypeDescriptor.
EE_TypeDescriptor* EE_OstrelServices::bool16TypeDescriptor() { return descriptorOfPredefinedKind(EE_TypeDescriptor::Logical16); }
EE_TypeDescriptor* EE_OstrelServices::bool32TypeDescriptor() { return descriptorOfPredefinedKind(EE_TypeDescriptor::Logical32); }
EE_TypeDescriptor* EE_OstrelServices::bool64TypeDescriptor() { return descriptorOfPredefinedKind(EE_TypeDescriptor::Logical64); }
EE_TypeDescriptor* EE_OstrelServices::charTypeDescriptor() { return descriptorOfPredefinedKind(EE_TypeDescriptor::Char); }
EE_TypeDescriptor* EE_OstrelServices::wchar_tTypeDescriptor() { return descriptorOfPredefinedKind(EE_TypeDescriptor::WcharT); }
EE_TypeDescriptor* EE_OstrelServices::signedCharTypeDescriptor() { return descriptorOfPredefinedKind(EE_TypeDescriptor::SignedChar); }
EE_TypeDescriptor* EE_OstrelServices::unsignedCharTypeDescriptor() { return descriptorOfPredefinedKind(EE_TypeDescriptor::UnsignedChar); }
EE_TypeDescriptor* EE_OstrelServices::signedShortIntTypeDescriptor() { return descriptorOfPredefinedKind(EE_TypeDescriptor::Short); }
EE_TypeDescriptor* EE_OstrelServices::unsignedShortIntTypeDescriptor() { return descriptorOfPredefinedKind(EE_TypeDescriptor::UnsignedShort); }
EE_TypeDescriptor* EE_OstrelServices::signedIntTypeDescriptor() { return descriptorOfPredefinedKind(EE_TypeDescriptor::Int); }
EE_TypeDescriptor* EE_OstrelServices::unsignedIntTypeDescriptor() { return descriptorOfPredefinedKind(EE_TypeDescriptor::UnsignedInt); }
EE_TypeDescriptor* EE_OstrelServices::signedLongIntTypeDescriptor() { return descriptorOfPredefinedKind(EE_TypeDescriptor::Long); }
EE_TypeDescriptor* EE_OstrelServices::unsignedLongIntTypeDescriptor() { return descriptorOfPredefinedKind(EE_TypeDescriptor::UnsignedLong); }
EE_TypeDescriptor* EE_OstrelServices::signedLongLongIntTypeDescriptor() { return descriptorOfPredefinedKind(EE_TypeDescriptor::LongLong); }
EE_TypeDescriptor* EE_OstrelServices::unsignedLongLongIntTypeDescriptor() { return descriptorOfPredefinedKind(EE_TypeDescriptor::UnsignedLongLong); }
// size_t, ptrdiff_t and the pointer descriptors further down are not asked by a kind. Each calls
// its own accessor on the store, so which kind they end up with is decided there.
EE_TypeDescriptor* EE_OstrelServices::sizetTypeDescriptor() { return descriptors.sizetTypeDescriptor(); }
EE_TypeDescriptor* EE_OstrelServices::ptrdifftTypeDescriptor() { return descriptors.ptrdifftTypeDescriptor(); }
EE_TypeDescriptor* EE_OstrelServices::floatTypeDescriptor() { return descriptorOfPredefinedKind(EE_TypeDescriptor::Float); }
EE_TypeDescriptor* EE_OstrelServices::doubleTypeDescriptor() { return descriptorOfPredefinedKind(EE_TypeDescriptor::Double); }
EE_TypeDescriptor* EE_OstrelServices::longDoubleTypeDescriptor() { return descriptorOfPredefinedKind(EE_TypeDescriptor::LongDouble); }
// The Hex floating and complex forms are separate kinds from Float, Double and the plain complex
// kinds, so they are looked up apart from them.
EE_TypeDescriptor* EE_OstrelServices::floatQuvHexTypeDescriptor() { return descriptorOfPredefinedKind(EE_TypeDescriptor::HexFloat); }
EE_TypeDescriptor* EE_OstrelServices::doubleQuvHexTypeDescriptor() { return descriptorOfPredefinedKind(EE_TypeDescriptor::HexDouble); }
EE_TypeDescriptor* EE_OstrelServices::longDoubleQuvHexTypeDescriptor() { return descriptorOfPredefinedKind(EE_TypeDescriptor::HexLongDouble); }
EE_TypeDescriptor* EE_OstrelServices::complexFloatTypeDescriptor() { return descriptorOfPredefinedKind(EE_TypeDescriptor::ComplexFloat); }
EE_TypeDescriptor* EE_OstrelServices::complexDoubleTypeDescriptor() { return descriptorOfPredefinedKind(EE_TypeDescriptor::ComplexDouble); }
EE_TypeDescriptor* EE_OstrelServices::complexLongDoubleTypeDescriptor() { return descriptorOfPredefinedKind(EE_TypeDescriptor::ComplexLongDouble); }
EE_TypeDescriptor* EE_OstrelServices::complexFloatQuvHexTypeDescriptor() { return descriptorOfPredefinedKind(EE_TypeDescriptor::HexComplexFloat); }
EE_TypeDescriptor* EE_OstrelServices::complexDoubleQuvHexTypeDescriptor() { return descriptorOfPredefinedKind(EE_TypeDescriptor::HexComplexDouble); }
EE_TypeDescriptor* EE_OstrelServices::complexLongDoubleQuvHexTypeDescriptor() { return descriptorOfPredefinedKind(EE_TypeDescriptor::HexComplexLongDouble); }
EE_TypeDescriptor* EE_OstrelServices::decimal32TypeDescriptor() { return descriptorOfPredefinedKind(EE_TypeDescriptor::Decimal32); }
EE_TypeDescriptor* EE_OstrelServices::decimal64TypeDescriptor() { return descriptorOfPredefinedKind(EE_TypeDescriptor::Decimal64); }
EE_TypeDescriptor* EE_OstrelServices::decimal128TypeDescriptor() { return descriptorOfPredefinedKind(EE_TypeDescriptor::Decimal128); }
EE_TypeDescriptor* EE_OstrelServices::packedDecimalTypeDescriptor() { return descriptorOfPredefinedKind(EE_TypeDescriptor::PackedDecimal); }
EE_TypeDescriptor* EE_OstrelServices::pointerToCharTypeDescriptor() { return descriptors.pointerToCharTypeDescriptor(); }
EE_TypeDescriptor* EE_OstrelServices::pointerToWchartTypeDescriptor() { return descriptors.pointerToWchartTypeDescriptor(); }
EE_TypeDescriptor* EE_OstrelServices::pointerToFortranCharacterTypeDescriptor() { return descriptors.pointerToFortranCharacterTypeDescriptor(); }
EE_TypeDescriptor* EE_OstrelServices::pointerToVoidTypeDescriptor() { return descriptors.pointerToVoidTypeDescriptor(); }
EE_TypeDescriptor* EE_OstrelServices::zonedDecimalTypeDescriptor() { return descriptorOfPredefinedKind(EE_TypeDescriptor::ZonedDecimal); }
// clang-format on

EE_TypeDescriptor* EE_OstrelServices::findOrCreatePredefinedTypeDescriptor(EE_TypeDescriptor::Kind kind, int)
{
    // The trailing int is unnamed and unused. The result is the one descriptorOfPredefinedKind
    // would give for the same kind, returned as the base type.
    return descriptors.findOrCreatePredefinedTypeDescriptor(kind);
}

EE_TypeDescriptor* EE_OstrelServices::findOrCreateTypeDescriptor(EE_TypeDescriptor::Kind kind,
                                                                 const EE_TypeDescriptor& type, int)
{
    // The store takes a non-const reference, so the const is cast away before the call. The
    // trailing int is ignored.
    return descriptors.findOrCreateTypeDescriptor(kind, const_cast<EE_TypeDescriptor&>(type));
}

EE_TypeDescriptor* EE_OstrelServices::findOrCreatePointerTypeDescriptor(const EE_TypeDescriptor& type, int isConst)
{
    // Pointer, reference and address-of-reference descriptors are not built by the store here.
    // They are handed to the EE_DebuggerServices implementation with isConst passed through
    // unchanged.
    return EE_DebuggerServices::findOrCreatePointerTypeDescriptor(type, isConst);
}

EE_TypeDescriptor* EE_OstrelServices::findOrCreateReferenceTypeDescriptor(const EE_TypeDescriptor& type, int isConst)
{
    return EE_DebuggerServices::findOrCreateReferenceTypeDescriptor(type, isConst);
}

EE_TypeDescriptor* EE_OstrelServices::findOrCreateAddressOfReferenceTypeDescriptor(const EE_TypeDescriptor& type,
                                                                                   int isConst)
{
    return EE_DebuggerServices::findOrCreateAddressOfReferenceTypeDescriptor(type, isConst);
}

EE_TypeDescriptor* EE_OstrelServices::findOrCreateArrayTypeDescriptor(const EE_TypeDescriptor& element,
                                                                      EE_Expression& bound)
{
    // The bound expression is first turned into a long long by computeIntegralConstant. Only that
    // count, not the expression, reaches the store, together with the element descriptor with its
    // const cast away.
    const long long count = computeIntegralConstant(bound);
    return descriptors.findOrCreateArrayTypeDescriptor(const_cast<EE_TypeDescriptor&>(element), count);
}

EE_TypeDescriptor* EE_OstrelServices::findOrCreateNamedTypeDescriptor(EE_TypeDescriptor::Kind kind,
                                                                      EE_Declaration& declaration, int)
{
    // The unnamed int is ignored; only the kind and the declaration reach the store.
    return descriptors.findOrCreateNamedTypeDescriptor(kind, declaration);
}

EE_TypeDescriptor* EE_OstrelServices::findOrCreateFixedPointTypeDescriptor(EE_TypeDescriptor::Kind kind,
                                                                           unsigned int digits, int scale,
                                                                           bool isSigned, EE_DecimalSign sign)
{
    // The sign flag is packed as a byte, 1 or 0. For example, 7 digits, scale 2, signed gives {7,
    // 2, 1, sign}.
    const FixedPointInfoBlock info{digits, scale, static_cast<std::uint8_t>(isSigned ? 1 : 0), sign};
    return descriptors.findOrCreateFixedPointTypeDescriptor(kind, info);
}

EE_TypeDescriptor* EE_OstrelServices::findOrCreateCharstringTypeDescriptor(EE_TypeDescriptor::Kind kind,
                                                                           unsigned int length, bool first, bool second,
                                                                           bool third, const char*)
{
    // The picture argument is not read here. The store gets the length and the packed flags, so
    // length 10 with first and second set becomes {10, 3}.
    return descriptors.findOrCreateCharstringTypeDescriptor(kind, {length, stringFlags(first, second, third)});
}

// A national picture counts characters of two bytes each.
EE_TypeDescriptor* EE_OstrelServices::findOrCreateNationalStringTypeDescriptor(EE_TypeDescriptor::Kind kind,
                                                                               unsigned int length, bool first,
                                                                               bool second, bool third,
                                                                               const char* picture)
{
    // The length is doubled only when a picture is given and a scope is set. Otherwise it is taken
    // as already counted in bytes. For example, a picture length of 6 gives 12.
    if (picture != nullptr && scope != nullptr)
        length *= 2;
    return descriptors.findOrCreateNationalStringTypeDescriptor(kind, {length, stringFlags(first, second, third)});
}

// A DBCS picture's length counts the shift-out and shift-in bytes, which
// the string does not hold.
EE_TypeDescriptor* EE_OstrelServices::findOrCreateDbcsStringTypeDescriptor(EE_TypeDescriptor::Kind kind,
                                                                           unsigned int length, bool first, bool second,
                                                                           bool third, const char* picture)
{
    // The same two conditions as for national strings decide whether the length is adjusted.
    if (picture != nullptr && scope != nullptr) {
        // Lengths of 0 or 1 are refused before the subtraction, since subtracting 2 from the
        // unsigned length would wrap to a huge value.
        if (length < 2)
            servicesRefuse();
        // For example, a picture length of 12 describes a string of 10 bytes.
        length -= 2;
    }
    return descriptors.findOrCreateDbcsStringTypeDescriptor(kind, {length, stringFlags(first, second, third)});
}

namespace {

// The string information of a descriptor's type: its size, no flags.
CharstringInfoBlock sizedLike(const EE_TypeDescriptor& type)
{
    // The size comes from the TypeItem behind the descriptor, found through
    // EE_OstrelTypeDescriptor::typeOf. It is narrowed to 32 bits and paired with a flag byte of 0.
    const TypeItem& item = present(EE_OstrelTypeDescriptor::typeOf(type));
    return {static_cast<std::uint32_t>(item.typeSize()), 0};
}

} // namespace

EE_TypeDescriptor* EE_OstrelServices::findOrCreateCharstringTypeDescriptor(const EE_TypeDescriptor& type)
{
    // The result is an alphanumeric string as long as the given type's size, whatever the given
    // type's own kind is.
    return descriptors.findOrCreateCharstringTypeDescriptor(EE_TypeDescriptor::AlphanumericString, sizedLike(type));
}

EE_TypeDescriptor* EE_OstrelServices::findOrCreateJustifiedCharstringTypeDescriptor(const EE_TypeDescriptor& type)
{
    // The size is read once and used twice: as the info block, and as the length of the justified
    // type made by createJustifiedCharstringType, which is passed to the store as the third
    // argument.
    const CharstringInfoBlock info = sizedLike(type);
    return descriptors.findOrCreateCharstringTypeDescriptor(EE_TypeDescriptor::AlphanumericString, info,
                                                            createJustifiedCharstringType(info.length));
}

EE_TypeDescriptor* EE_OstrelServices::findOrCreateNationalStringTypeDescriptor(const EE_TypeDescriptor& type)
{
    // As above, but the size becomes a national string's length. The kind is fixed here rather
    // than passed in.
    return descriptors.findOrCreateNationalStringTypeDescriptor(EE_TypeDescriptor::NationalString, sizedLike(type));
}

EE_TypeDescriptor* EE_OstrelServices::findOrCreateDbcsStringTypeDescriptor(const EE_TypeDescriptor& type)
{
    // As above, but the size becomes a DBCS string's length.
    return descriptors.findOrCreateDbcsStringTypeDescriptor(EE_TypeDescriptor::DbcsString, sizedLike(type));
}

// A reference modification of a national item or a national group is a
// national string, of a DBCS item a DBCS string, of anything else an
// alphanumeric string.
EE_TypeDescriptor* EE_OstrelServices::findOrCreateRefModTypeDescriptor(const EE_TypeDescriptor& type, int flag)
{
    // The base TypeItem is read before the kind is chosen. It is passed to the store with the kind
    // and the flag, whichever kind is picked.
    const TypeItem* base = EE_OstrelTypeDescriptor::typeOf(type);
    EE_TypeDescriptor::Kind kind = EE_TypeDescriptor::AlphanumericString;
    switch (type.kind) {
    case EE_TypeDescriptor::NationalDecimal:
    case EE_TypeDescriptor::NationalString:
    case EE_TypeDescriptor::NationalExternalFloat:
    case EE_TypeDescriptor::NationalEdited:
    case EE_TypeDescriptor::NationalNumericEdited: kind = EE_TypeDescriptor::NationalString; break;
    // A Class counts as national only when its base type reports itself as a national group. Every
    // other class stays alphanumeric.
    case EE_TypeDescriptor::Class:
        if (present(base).isNationalGroup())
            kind = EE_TypeDescriptor::NationalString;
        break;
    case EE_TypeDescriptor::DbcsString:
    case EE_TypeDescriptor::DbcsEdited: kind = EE_TypeDescriptor::DbcsString; break;
    default: break;
    }
    return descriptors.findOrCreateRefModTypeDescriptor(kind, flag, base);
}

EE_TypeDescriptor* EE_OstrelServices::findOrCreateIndexDataItemTypeDescriptor(EE_TypeDescriptor::Kind kind,
                                                                              unsigned int length)
{
    // An index data item carries only its length in its info block.
    return descriptors.findOrCreateIndexDataItemTypeDescriptor(kind, {length});
}

EE_TypeDescriptor* EE_OstrelServices::findOrCreateExternalFloatTypeDescriptor(EE_TypeDescriptor::Kind kind,
                                                                              unsigned int length)
{
    // The edited and external-float forms below are built from a length alone. The first member of
    // each info block is null, and the numeric-edited blocks also get two zero fields.
    return descriptors.findOrCreateExternalFloatTypeDescriptor(kind, {nullptr, length});
}

EE_TypeDescriptor* EE_OstrelServices::findOrCreateAlphaNumericEditedTypeDescriptor(EE_TypeDescriptor::Kind kind,
                                                                                   unsigned int length)
{
    return descriptors.findOrCreateAlphaNumericEditedTypeDescriptor(kind, {nullptr, length});
}

EE_TypeDescriptor* EE_OstrelServices::findOrCreateNumericEditedTypeDescriptor(EE_TypeDescriptor::Kind kind,
                                                                              unsigned int length)
{
    return descriptors.findOrCreateNumericEditedTypeDescriptor(kind, {nullptr, length, 0, 0});
}

EE_TypeDescriptor* EE_OstrelServices::findOrCreateNationalExternalFloatTypeDescriptor(EE_TypeDescriptor::Kind kind,
                                                                                      unsigned int length)
{
    return descriptors.findOrCreateNationalExternalFloatTypeDescriptor(kind, {nullptr, length});
}

EE_TypeDescriptor* EE_OstrelServices::findOrCreateNationalEditedTypeDescriptor(EE_TypeDescriptor::Kind kind,
                                                                               unsigned int length)
{
    return descriptors.findOrCreateNationalEditedTypeDescriptor(kind, {nullptr, length});
}

EE_TypeDescriptor* EE_OstrelServices::findOrCreateNationalNumericEditedTypeDescriptor(EE_TypeDescriptor::Kind kind,
                                                                                      unsigned int length)
{
    return descriptors.findOrCreateNationalNumericEditedTypeDescriptor(kind, {nullptr, length, 0, 0});
}

EE_TypeDescriptor* EE_OstrelServices::findOrCreateDbcsEditedTypeDescriptor(EE_TypeDescriptor::Kind kind,
                                                                           unsigned int length)
{
    return descriptors.findOrCreateDbcsEditedTypeDescriptor(kind, {nullptr, length});
}

// The descriptor of a type of the model, by its TypeKind: derived types over
// the descriptor of the type they are made from, named types with a new
// declaration, the COBOL types with the model's information of them, every
// other kind as a predefined kind.
EE_OstrelTypeDescriptor* EE_OstrelServices::findOrCreateTypeDescriptor(const TypeItem* type)
{
    // A derived type's descriptor is made over the one it is made from: a
    // pointer whose record names itself as its target would recurse here
    // without end.
    const TypeDepthGuard depth(__PRETTY_FUNCTION__, __LINE__);
    // The table is keyed by the address of the TypeItem. Two distinct TypeItem objects for the
    // same type are therefore separate keys unless one is redirected to the other, as the
    // named-type case below does.
    TypeTable& table = descriptors.typeTable();
    // A type is keyed only once reduced: a type found as a key needs no
    // reduction, and its class information was asked when it was keyed.
    if (EE_OstrelTypeDescriptor* found = table.find(&present(type)))
        return found;
    // A primitive without a host entry whose size only its code decides is
    // described as the first of its code was, when that was by its kind's
    // descriptor.
    bool plainPrimitive = type->typeIndex().module() == 0 && type->typeEntry() == nullptr;
    // A type that passes the first test is kept as plain only if none of the five flags pointer,
    // reference, descriptorObject, pointerToShared or upcShared is set.
    if (plainPrimitive) {
        const TypeFlags& flags = type->typeFlags();
        plainPrimitive = !flags.has(TypeFlags::pointer) && !flags.has(TypeFlags::reference) &&
                         !flags.has(TypeFlags::descriptorObject) && !flags.has(TypeFlags::pointerToShared) &&
                         !flags.has(TypeFlags::upcShared);
    }
    if (plainPrimitive) {
        // The code is typeIndex().index(). An entry exists only if an earlier plain primitive with
        // that code reached the default case below, where noteSharedByCode records it. Plain types
        // that take any other case are never recorded.
        if (EE_OstrelTypeDescriptor* found = descriptors.sharedByCode(type->typeIndex().index()))
            return found;
    }
    // The kind is computed only after both shortcuts fail, so a type found in the table or shared
    // by code skips typeKind and the class lookups.
    TypeKind kind = typeKind(type);
    // Asked once: the class information decides both the reduction and the
    // descriptor's kind.
    // The scope is kept by the class's declaration for the stores around and
    // inside the class.
    const ScopeItem* classScope = kind == t_namedType ? typeClassScope(type) : nullptr;
    // Shared data of a structure (a pointer to shared data's target, named
    // with its shared qualifier) is its structure's class: it keeps its own
    // type, so that its members stay shared data.
    if (classScope == nullptr && kind == t_namedType && type->hasFlag(TypeFlags::upcShared)) {
        // A temporary TypeItem is built from the index's own typeIndex() and asked for its class
        // scope in place of the shared-qualified type. The descriptor is still made for, and keyed
        // by, the original type.
        const TypeItem plain(type->typeIndex().typeIndex());
        classScope = typeClassScope(&plain);
    }
    const ClassInfoBlock* classInfo = classScope != nullptr ? scopeClassInfo(*classScope) : nullptr;
    // A named type without class information is reduced and looked up again, since the reduced
    // type may already be keyed. Its kind, scope and class information are then recomputed,
    // because the reduced type may fall into any case of the switch.
    if (kind == t_namedType && classInfo == nullptr) {
        type = reduceType(type);
        if (EE_OstrelTypeDescriptor* found = table.find(&present(type)))
            return found;
        kind = typeKind(type);
        classScope = kind == t_namedType ? typeClassScope(type) : nullptr;
        classInfo = classScope != nullptr ? scopeClassInfo(*classScope) : nullptr;
    }
    // The derived kinds first describe the type they are built from by recursing into this method,
    // then ask the table for a pointer-like descriptor of the chosen kind over it. The recursion
    // goes only as deep as the depth guard allows.
    switch (kind) {
    case t_pointer:
    case t_f90Pointer:
        return table.pointerLike(type, typeDescriptorKind(type, kind),
                                 *findOrCreateTypeDescriptor(typePointedTo(type)));
    // This kind takes its target from typeOfPointee, not typePointedTo, but is otherwise built
    // like a pointer.
    case t_unused26:
        return table.pointerLike(type, typeDescriptorKind(type, kind),
                                 *findOrCreateTypeDescriptor(typeOfPointee(type)));
    case t_array:
        return table.pointerLike(type, typeDescriptorKind(type, kind),
                                 *findOrCreateTypeDescriptor(typeOfArrayElement(type)));
    case t_reference:
    case t_addressOfReference:
        return table.pointerLike(type, typeDescriptorKind(type, kind),
                                 *findOrCreateTypeDescriptor(typeReferredTo(type)));
    case t_enum: {
        // The enum's declaration is found or made by the type's name. The new descriptor is stored
        // back into it, so declaration and descriptor refer to each other.
        EE_OstrelDeclaration* declaration = findOrCreateOstrelDeclaration(type, typeName(type), nullptr);
        EE_OstrelTypeDescriptor* descriptor = table.addNamed(type, EE_TypeDescriptor::Enumeration, *declaration);
        declaration->typeDescriptor = descriptor;
        return descriptor;
    }
    case t_namedType: {
        // The class scope holds an item of the type of its own, which the
        // scope's store names: a type that shows as that item is described
        // by it, so that the two make one descriptor (and one declaration).
        const bool recordNamed = type->nameMadeFromRecordAlone();
        // Only types whose name is made from their record alone may be redirected to the class
        // scope's own type. This needs a class scope, which present asserts.
        if (recordNamed) {
            const TypeItem& own = classScopeType(present(classScope));
            // The redirect happens only when the scope's type is a different object that
            // describedAsOne accepts. If that type is already keyed its descriptor is returned;
            // otherwise it, not the original, is described and becomes the table key.
            if (&own != type && describedAsOne(*type, own)) {
                if (EE_OstrelTypeDescriptor* found = table.find(&own))
                    return found;
                type = &own;
            }
        }
        // The kind is chosen from the class flag bits: bit 0 or bit 2 gives Class, else bit 1
        // gives Union, else the services refuse. For example, flags 4 or 3 give Class, 2 gives
        // Union, and 0 is refused.
        const std::uint32_t flags = present(classInfo).flags;
        EE_TypeDescriptor::Kind kind = EE_TypeDescriptor::Class;
        if ((flags & 5) == 0) {
            if ((flags & 2) == 0)
                servicesRefuse();
            kind = EE_TypeDescriptor::Union;
        }
        EE_OstrelDeclaration* declaration = nullptr;
        if (recordNamed) {
            // The name is made only if it is read (messages and signatures):
            // made then it is the same text. Making it here would fail only
            // past the depth limit, which is asked as it would be.
            const TypeDepthGuard naming(__PRETTY_FUNCTION__, __LINE__);
            // A record-named type gets a fresh declaration placed in the arena with no scope,
            // rather than one looked up by name.
            declaration =
                new (arena) EE_OstrelDeclaration(*this, type, static_cast<const ScopeItem*>(nullptr), nullptr);
        } else {
            // Other named types get a declaration found or made by name. It may already belong to
            // another type, which the next test checks.
            declaration = findOrCreateOstrelDeclaration(type, typeName(type), nullptr);
        }
        // The class scope is attached only when the declaration is this type's own. A declaration
        // shared by name with another type keeps the scope it had.
        if (declaration->type() == type)
            declaration->setClassScope(classScope);
        // The declaration is given the new descriptor, as for enums.
        EE_OstrelTypeDescriptor* descriptor = table.addNamed(type, kind, *declaration);
        declaration->typeDescriptor = descriptor;
        return descriptor;
    }
    case t_filedesc: {
        EE_OstrelDeclaration* declaration = findOrCreateOstrelDeclaration(type, typeName(type), nullptr);
        // A file descriptor's declaration is not given the new descriptor, unlike in the enum and
        // class cases.
        return table.addNamed(type, EE_TypeDescriptor::FileDescriptor, *declaration);
    }
    // Function types go to the store with the function information and the type itself; no
    // descriptor of a result or of parameters is asked for here.
    case t_function: return descriptors.findOrCreateFunctionTypeDescriptor(typeFunctionInfo(type), type);
    case t_packedDecimal:
    case t_fixedPointBinary:
    case t_zonedDecimal:
    case t_nationalDecimal:
        // The four decimal and binary fixed-point kinds share one path. Their descriptor kind
        // comes from typeDescriptorKind, and their digits and scale from the model's fixed-point
        // information.
        return descriptors.findOrCreateFixedPointTypeDescriptor(typeDescriptorKind(type, kind),
                                                                present(typeFixedPointInfo(type)), type);
    case t_characterString:
        // Only in COBOL is a character string described by its own string information. Elsewhere
        // it is treated as an array: its element is described first, and a pointer-like descriptor
        // of kind AlphanumericString is made over it.
        if (isCobol())
            return descriptors.findOrCreateCharstringTypeDescriptor(EE_TypeDescriptor::AlphanumericString,
                                                                    present(typeCharstringInfo(type)), type);
        return table.pointerLike(type, EE_TypeDescriptor::AlphanumericString,
                                 *findOrCreateTypeDescriptor(typeOfArrayElement(type)));
    case t_nationalString:
        // The remaining COBOL kinds each map to one fixed descriptor kind. Each passes the model's
        // information block for that kind, which present asserts is there, together with the type.
        return descriptors.findOrCreateNationalStringTypeDescriptor(EE_TypeDescriptor::NationalString,
                                                                    present(typeNationalStringInfo(type)), type);
    case t_indexName:
        return descriptors.findOrCreateIndexNameTypeDescriptor(EE_TypeDescriptor::IndexName,
                                                               present(typeIndexNameInfo(type)), type);
    case t_externalFloat:
        return descriptors.findOrCreateExternalFloatTypeDescriptor(EE_TypeDescriptor::ExternalFloat,
                                                                   present(typeExternalFloatInfo(type)), type);
    case t_alphaNumericEdited:
        return descriptors.findOrCreateAlphaNumericEditedTypeDescriptor(
            EE_TypeDescriptor::AlphanumericEdited, present(typeAlphaNumericEditedInfo(type)), type);
    case t_numericEdited:
        return descriptors.findOrCreateNumericEditedTypeDescriptor(EE_TypeDescriptor::NumericEdited,
                                                                   present(typeNumericEditedInfo(type)), type);
    case t_nationalExternalFloat:
        return descriptors.findOrCreateNationalExternalFloatTypeDescriptor(
            EE_TypeDescriptor::NationalExternalFloat, present(typeNationalExternalFloatInfo(type)), type);
    case t_nationalEdited:
        return descriptors.findOrCreateNationalEditedTypeDescriptor(EE_TypeDescriptor::NationalEdited,
                                                                    present(typeNationalEditedInfo(type)), type);
    case t_nationalNumericEdited:
        return descriptors.findOrCreateNationalNumericEditedTypeDescriptor(
            EE_TypeDescriptor::NationalNumericEdited, present(typeNationalNumericEditedInfo(type)), type);
    case t_dbcsString:
        return descriptors.findOrCreateDbcsStringTypeDescriptor(EE_TypeDescriptor::DbcsString,
                                                                present(typeDbcsStringInfo(type)), type);
    case t_dbcsEdited:
        return descriptors.findOrCreateDbcsEditedTypeDescriptor(EE_TypeDescriptor::DbcsEdited,
                                                                present(typeDbcsEditedInfo(type)), type);
    default: {
        // Any kind without a case is described as a predefined kind. A plain primitive's
        // descriptor is noted under its code, so later items with that code return it from the
        // shortcut above without reaching the switch.
        EE_OstrelTypeDescriptor* descriptor =
            descriptors.findOrCreatePredefinedTypeDescriptor(typeDescriptorKind(type, kind), type);
        if (plainPrimitive)
            descriptors.noteSharedByCode(type->typeIndex().index(), descriptor);
        return descriptor;
    }
    }
}
