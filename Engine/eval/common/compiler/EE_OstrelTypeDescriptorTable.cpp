/*
 * Finds or makes the descriptors for the symbol model's types in the arena given at construction.
 * Each entry point first settles a model type, either the caller's or one the model creates from
 * the kind and info block. It then hands that type and the kind to the `types` table, whose makers
 * build the descriptor. Predefined kinds keep one cached descriptor per kind in `predefined`.
 * sizeOfPredefined may answer a kind's size before that descriptor exists; it marks the kind in
 * `sizedOnly`, so a later call that brings a type builds the kind's own descriptor first.
 */
#include "compiler/EE_OstrelTypeDescriptorTable.h"

#include <algorithm>

#include "compiler/EE_OstrelDeclaration.h"
#include "frontend/EE_StorageArena.h"
#include "compiler/TypeDescriptorKinds.h"
#include "compiler/ServicesRefusal.h"
#include "services/EvaluationEnvironment.h"
#include "services/InvalidOp.h"
#include "types/SimpleTypeKinds.h"
#include "types/TypeItem.h"

namespace {

const TypeItem* required(const TypeItem* type)
{
    // Every maker below passes its model type through present here before the table uses it.
    return &present(type);
}

// Has the model make the type of an information form when none is given:
// the kind asked for must be the form's.
template <class Create>
const TypeItem* typeFor(const TypeItem* type, EE_TypeDescriptor::Kind kind, TypeKind formKind, Create create)
{
    // A type the caller already has is used as given, and the kind is not checked against the
    // form. Only when no type is given must the kind's model kind equal formKind; any other kind
    // is refused before the model is asked to create anything.
    if (type != nullptr)
        return type;
    if (ostrelTypeKind(kind) != formKind)
        servicesRefuse();
    return required(create());
}

} // namespace

EE_OstrelTypeDescriptorTable::EE_OstrelTypeDescriptorTable(EE_StorageArena& a, EE_OstrelServices& services)
    : arena(a), types(a, services)
{}

EE_OstrelTypeDescriptor*
EE_OstrelTypeDescriptorTable::findOrCreatePredefinedTypeDescriptor(EE_TypeDescriptor::Kind kind, const TypeItem* type)
{
    if (kind < 11 || kind > EE_TypeDescriptor::LastKind)
        servicesRefuse();
    // A bit field is described by itself: as the kind's descriptor (its
    // unit as wide as a type of the kind that the expression names too) it
    // would promote as that type, and sizeof and & would take it for one.
    if (type != nullptr && bitField(*type))
        return types.plain(type, kind);
    // Shared data of the parallel language is described by itself too: its
    // address is a pointer to shared data, not a private pointer.
    if (type != nullptr && type->hasFlag(TypeFlags::upcShared))
        return types.plain(type, kind);
    // The slot is bound by reference, so the assignment near the end fills the cache. Both the
    // slot and the sizedOnly bit use kind - 10; for example, kind 11 uses slot 1 and bit 1 << 1.
    EE_OstrelTypeDescriptor*& cached = predefined[kind - 10];
    const std::uint64_t sizedBit = std::uint64_t{1} << (kind - 10);
    // A kind whose size sizeOfPredefined already handed out, but which has no descriptor yet,
    // first builds the model's own descriptor through the recursive call with no type. That call
    // caches it and clears the mark, so the size test below compares the caller's type against it.
    if (cached == nullptr && type != nullptr && (sizedOnly & sizedBit) != 0) {
        // Made now from the model's primitive, as it would have been when
        // its size was asked.
        findOrCreatePredefinedTypeDescriptor(kind);
    }
    if (cached != nullptr) {
        // A type of the kind with another size than the cached one (a 4-byte
        // int where the kind's first type is an 8-byte long) is described
        // by itself, so that its values keep their size.
        if (type == nullptr || cached->key == type || cached->key->typeSize() == type->typeSize())
            return cached;
        return types.plain(type, kind);
    }
    if (type != nullptr) {
        // The same for a first type of the kind whose size is not that of the
        // model's own type of the kind: it is not the kind's descriptor.
        // The size of the model's primitive of the kind is known without
        // finding or making its type; other kinds ask for the type.
        std::uint64_t modelSize = 0;
        bool sized = false;
        const TypeItem* model = nullptr;
        // Any exception from the size query or the type lookup leaves sized false and model null.
        // Neither test below then fires, and the caller's type becomes the kind's cached
        // descriptor.
        try {
            const TypeKind modelKind = ostrelTypeKind(kind);
            sized = TypeItem::simpleTypeSize(modelKind, modelSize);
            if (!sized && hasSimpleType(modelKind))
                model = findPredefinedType(modelKind);
        } catch (...) {
            sized = false;
            model = nullptr;
        }
        // Example: for a kind whose model size is 8, a 4-byte type gets its own descriptor and
        // returns before the cache is set. The next call therefore makes the same checks again.
        if (sized && modelSize != type->typeSize())
            return types.plain(type, kind);
        if (model != nullptr && model != type && model->typeSize() != type->typeSize())
            return types.plain(type, kind);
    }
    // With no type given, the kind's spelling is tried first and then the model's primitive. An
    // InvalidOp from either becomes a refusal; other exceptions are not caught here.
    if (type == nullptr) {
        const TypeKind modelKind = ostrelTypeKind(kind);
        try {
            // long and long long named as C names them where the model's
            // type of the kind is named as another integer of its size.
            type = predefinedSpelling(kind);
            if (type == nullptr)
                type = findPredefinedType(modelKind);
        } catch (const InvalidOp&) {
            // The model has no such type in this environment.
            servicesRefuse();
        }
    }
    // The first type that passes these checks becomes the kind's descriptor. The sized-only mark
    // is cleared because sizeOfPredefined now answers false for this kind.
    cached = types.plain(required(type), kind);
    sizedOnly &= ~sizedBit;
    return cached;
}

bool EE_OstrelTypeDescriptorTable::sizeOfPredefined(EE_TypeDescriptor::Kind kind, std::uint64_t& size)
{
    // Answers only for a predefined kind that is not yet cached. A cached kind, a failing or
    // throwing size query, or a zero size answers false and leaves size untouched.
    if (!predefinedKind(kind) || predefined[kind - 10] != nullptr)
        return false;
    std::uint64_t modelSize = 0;
    try {
        if (!TypeItem::simpleTypeSize(ostrelTypeKind(kind), modelSize) || modelSize == 0)
            return false;
    } catch (...) {
        return false;
    }
    // Records that the kind's size was handed out before its descriptor existed;
    // findOrCreatePredefinedTypeDescriptor acts on this when a type first arrives.
    sizedOnly |= std::uint64_t{1} << (kind - 10);
    size = modelSize;
    return true;
}

EE_OstrelTypeDescriptor* EE_OstrelTypeDescriptorTable::findOrCreateTypeDescriptor(EE_TypeDescriptor::Kind kind,
                                                                                  EE_TypeDescriptor& target,
                                                                                  const TypeItem* type)
{
    // Without a type, the model makes one from the target's type. Only Reference, the two pointer
    // kinds and AddressOfReference can be made this way, and FortranPointer shares createPointerTo
    // with Pointer. Any other kind is refused.
    if (type == nullptr) {
        const TypeItem* targetType = required(EE_OstrelTypeDescriptor::typeOf(target));
        switch (kind) {
        case EE_TypeDescriptor::Reference: type = createReferenceTo(targetType); break;
        case EE_TypeDescriptor::Pointer:
        case EE_TypeDescriptor::FortranPointer: type = createPointerTo(targetType); break;
        case EE_TypeDescriptor::AddressOfReference: type = createAddressOfReferenceTo(targetType); break;
        default: servicesRefuse();
        }
    }
    return types.pointerLike(required(type), kind, target);
}

EE_OstrelTypeDescriptor* EE_OstrelTypeDescriptorTable::findOrCreateArrayTypeDescriptor(EE_TypeDescriptor& element,
                                                                                       long long count,
                                                                                       const TypeItem* type,
                                                                                       EE_TypeDescriptor::Kind kind)
{
    if (type == nullptr) {
        // A negative count would make an array of some 2^64 elements.
        if (count < 0)
            servicesRefuse();
        type =
            createArrayOf(required(EE_OstrelTypeDescriptor::typeOf(element)), static_cast<unsigned long long>(count));
    }
    return types.array(required(type), kind, element, count);
}

EE_OstrelTypeDescriptor* EE_OstrelTypeDescriptorTable::findOrCreateNamedTypeDescriptor(EE_TypeDescriptor::Kind kind,
                                                                                       EE_Declaration& declaration,
                                                                                       const TypeItem* type)
{
    if (type == nullptr) {
        // Only a declaration that is a type can supply one. When a type is given, the declaration
        // is not checked.
        if (!declaration.isType())
            servicesRefuse();
        type = static_cast<EE_OstrelDeclaration&>(declaration).type();
    }
    return types.named(required(type), kind, declaration);
}

EE_OstrelTypeDescriptor* EE_OstrelTypeDescriptorTable::findOrCreateFunctionTypeDescriptor(const FunctionInfoBlock* info,
                                                                                          const TypeItem* type)
{
    // A missing info block is refused. No type is created here; the given type goes straight to
    // required.
    if (info == nullptr)
        servicesRefuse();
    return types.function(required(type), *info);
}

EE_OstrelTypeDescriptor* EE_OstrelTypeDescriptorTable::findOrCreateFixedPointTypeDescriptor(
    EE_TypeDescriptor::Kind kind, const FixedPointInfoBlock& info, const TypeItem* type)
{
    if (type == nullptr) {
        const TypeKind modelKind = ostrelTypeKind(kind);
        // Only the four fixed-point model kinds can be created. Bit 0 of info.flags is passed to
        // createFixedPointType as a boolean.
        if (modelKind != t_packedDecimal && modelKind != t_fixedPointBinary && modelKind != t_zonedDecimal &&
            modelKind != t_nationalDecimal)
            servicesRefuse();
        type = createFixedPointType(modelKind, info.digits, info.scale, (info.flags & 1) != 0, info.signKind);
    }
    return types.fixedPoint(required(type), kind, info);
}

EE_OstrelTypeDescriptor* EE_OstrelTypeDescriptorTable::findOrCreateCharstringTypeDescriptor(
    EE_TypeDescriptor::Kind kind, const CharstringInfoBlock& info, const TypeItem* type)
{
    // The string, index and edited makers below share one shape. typeFor settles the type, reading
    // the info block only when it has to create one, and keyed builds the descriptor from the type
    // and kind alone.
    type = typeFor(type, kind, t_characterString,
                   [&] { return createCharstringType(t_characterString, info.length, info.flags); });
    return types.keyed(type, kind);
}

EE_OstrelTypeDescriptor* EE_OstrelTypeDescriptorTable::findOrCreateNationalStringTypeDescriptor(
    EE_TypeDescriptor::Kind kind, const NationalStringInfoBlock& info, const TypeItem* type)
{
    type = typeFor(type, kind, t_nationalString,
                   [&] { return createNationalStringType(t_nationalString, info.length, info.flags); });
    return types.keyed(type, kind);
}

EE_OstrelTypeDescriptor* EE_OstrelTypeDescriptorTable::findOrCreateDbcsStringTypeDescriptor(
    EE_TypeDescriptor::Kind kind, const DbcsStringInfoBlock& info, const TypeItem* type)
{
    type =
        typeFor(type, kind, t_dbcsString, [&] { return createDbcsStringType(t_dbcsString, info.length, info.flags); });
    return types.keyed(type, kind);
}

EE_OstrelTypeDescriptor*
EE_OstrelTypeDescriptorTable::findOrCreateIndexNameTypeDescriptor(EE_TypeDescriptor::Kind kind,
                                                                  const IndexNameInfoBlock& info, const TypeItem* type)
{
    type = typeFor(type, kind, t_indexName,
                   [&] { return createIndexNameType(t_indexName, info.byteLength, info.elementLength); });
    return types.keyed(type, kind);
}

EE_OstrelTypeDescriptor* EE_OstrelTypeDescriptorTable::findOrCreateIndexDataItemTypeDescriptor(
    EE_TypeDescriptor::Kind kind, const IndexDataItemInfoBlock& info, const TypeItem* type)
{
    type =
        typeFor(type, kind, t_indexDataItem, [&] { return createIndexDataItemType(t_indexDataItem, info.byteLength); });
    return types.keyed(type, kind);
}

EE_OstrelTypeDescriptor* EE_OstrelTypeDescriptorTable::findOrCreateExternalFloatTypeDescriptor(
    EE_TypeDescriptor::Kind kind, const ExternalFloatInfoBlock& info, const TypeItem* type)
{
    type = typeFor(type, kind, t_externalFloat,
                   [&] { return createExternalFloatType(t_externalFloat, info.picture, info.length); });
    return types.keyed(type, kind);
}

EE_OstrelTypeDescriptor* EE_OstrelTypeDescriptorTable::findOrCreateAlphaNumericEditedTypeDescriptor(
    EE_TypeDescriptor::Kind kind, const AlphaNumericEditedInfoBlock& info, const TypeItem* type)
{
    type = typeFor(type, kind, t_alphaNumericEdited,
                   [&] { return createAlphaNumericEditedType(t_alphaNumericEdited, info.picture, info.length); });
    return types.keyed(type, kind);
}

EE_OstrelTypeDescriptor* EE_OstrelTypeDescriptorTable::findOrCreateNumericEditedTypeDescriptor(
    EE_TypeDescriptor::Kind kind, const NumericEditedInfoBlock& info, const TypeItem* type)
{
    type = typeFor(type, kind, t_numericEdited, [&] {
        return createNumericEditedType(t_numericEdited, info.picture, info.length, info.digits, info.scale);
    });
    return types.keyed(type, kind);
}

EE_OstrelTypeDescriptor* EE_OstrelTypeDescriptorTable::findOrCreateNationalExternalFloatTypeDescriptor(
    EE_TypeDescriptor::Kind kind, const NationalExternalFloatInfoBlock& info, const TypeItem* type)
{
    type = typeFor(type, kind, t_nationalExternalFloat,
                   [&] { return createNationalExternalFloatType(t_nationalExternalFloat, info.picture, info.length); });
    return types.keyed(type, kind);
}

EE_OstrelTypeDescriptor* EE_OstrelTypeDescriptorTable::findOrCreateNationalEditedTypeDescriptor(
    EE_TypeDescriptor::Kind kind, const NationalEditedInfoBlock& info, const TypeItem* type)
{
    type = typeFor(type, kind, t_nationalEdited,
                   [&] { return createNationalEditedType(t_nationalEdited, info.picture, info.length); });
    return types.keyed(type, kind);
}

EE_OstrelTypeDescriptor* EE_OstrelTypeDescriptorTable::findOrCreateNationalNumericEditedTypeDescriptor(
    EE_TypeDescriptor::Kind kind, const NationalNumericEditedInfoBlock& info, const TypeItem* type)
{
    type = typeFor(type, kind, t_nationalNumericEdited, [&] {
        return createNationalNumericEditedType(t_nationalNumericEdited, info.picture, info.length, info.digits,
                                               info.scale);
    });
    return types.keyed(type, kind);
}

EE_OstrelTypeDescriptor* EE_OstrelTypeDescriptorTable::findOrCreateDbcsEditedTypeDescriptor(
    EE_TypeDescriptor::Kind kind, const DbcsEditedInfoBlock& info, const TypeItem* type)
{
    type = typeFor(type, kind, t_dbcsEdited,
                   [&] { return createDbcsEditedType(t_dbcsEdited, info.picture, info.length); });
    return types.keyed(type, kind);
}

EE_OstrelTypeDescriptor* EE_OstrelTypeDescriptorTable::findOrCreateRefModTypeDescriptor(EE_TypeDescriptor::Kind kind,
                                                                                        int flag,
                                                                                        const TypeItem* baseType)
{
    // Only the three string kinds can be reference modified. Each call makes a fresh descriptor
    // outside the types table, marked referenceModified and carrying the caller's flag, so two
    // views of the same base are distinct objects.
    if (kind != EE_TypeDescriptor::AlphanumericString && kind != EE_TypeDescriptor::NationalString &&
        kind != EE_TypeDescriptor::DbcsString)
        servicesRefuse();
    const TypeItem* type = required(createRefModType(ostrelTypeKind(kind), required(baseType)));
    EE_OstrelTypeDescriptor* descriptor = new (arena) EE_OstrelTypeDescriptor(kind, type);
    descriptor->referenceModified = 1;
    descriptor->referenceModFlag = flag;
    trace(".TD=%p", static_cast<const void*>(descriptor));
    return descriptor;
}

EE_OstrelTypeDescriptor* EE_OstrelTypeDescriptorTable::widthTypeDescriptor(unsigned bits, bool isSigned)
{
    // Widths run from 1 to 63. A width of 0, or of 64 and above, is refused before the cache is
    // touched.
    if (bits == 0 || bits >= 64)
        servicesRefuse();
    if (widths == nullptr) {
        // The cache is made on first use with 128 null slots. Unsigned widths sit at bits and
        // signed widths at 64 + bits; for example, a signed 12-bit width uses slot 76, while slots
        // 0 and 64 are never filled.
        widths = static_cast<EE_OstrelTypeDescriptor**>(arena.allocate(2 * 64 * sizeof(EE_OstrelTypeDescriptor*)));
        std::fill_n(widths, 2 * 64, nullptr);
    }
    EE_OstrelTypeDescriptor*& made = widths[(isSigned ? 64 : 0) + bits];
    if (made == nullptr) {
        // long long's type, read and written as it is: only the byte code
        // that computes in it keeps the width.
        const EE_OstrelTypeDescriptor& whole = present(findOrCreatePredefinedTypeDescriptor(
            isSigned ? EE_TypeDescriptor::LongLong : EE_TypeDescriptor::UnsignedLongLong));
        // The copy takes long long's kind, model type and declaration and differs only in
        // valueBits. It is a separate object from the descriptor cached in predefined.
        made = new (arena) EE_OstrelTypeDescriptor(whole.kind, whole.key);
        made->declaration = whole.declaration;
        made->valueBits = bits;
    }
    return made;
}

EE_OstrelTypeDescriptor* EE_OstrelTypeDescriptorTable::pointerToPredefined(EE_OstrelTypeDescriptor*& cache,
                                                                           EE_TypeDescriptor::Kind kind)
{
    // Each pointer cache is filled on its first call with a Pointer descriptor to the kind's
    // predefined descriptor. Later calls return it unchanged.
    if (cache == nullptr)
        cache = findOrCreateTypeDescriptor(EE_TypeDescriptor::Pointer, *findOrCreatePredefinedTypeDescriptor(kind));
    return cache;
}

EE_OstrelTypeDescriptor* EE_OstrelTypeDescriptorTable::pointerToCharTypeDescriptor()
{
    return pointerToPredefined(pointerToChar, EE_TypeDescriptor::Char);
}

EE_OstrelTypeDescriptor* EE_OstrelTypeDescriptorTable::pointerToWchartTypeDescriptor()
{
    return pointerToPredefined(pointerToWchart, EE_TypeDescriptor::WcharT);
}

EE_OstrelTypeDescriptor* EE_OstrelTypeDescriptorTable::pointerToFortranCharacterTypeDescriptor()
{
    return pointerToPredefined(pointerToFortranCharacter, EE_TypeDescriptor::UnsignedChar);
}

EE_OstrelTypeDescriptor* EE_OstrelTypeDescriptorTable::pointerToVoidTypeDescriptor()
{
    return pointerToPredefined(pointerToVoid, EE_TypeDescriptor::Void);
}

EE_OstrelTypeDescriptor* EE_OstrelTypeDescriptorTable::sizetTypeDescriptor()
{
    // size_t and ptrdiff_t are described from the model's own types, typeSizeT and typePtrdiffT,
    // and are cached after the first call.
    if (sizet == nullptr)
        sizet = findOrCreateTypeDescriptor(typeSizeT());
    return sizet;
}

EE_OstrelTypeDescriptor* EE_OstrelTypeDescriptorTable::ptrdifftTypeDescriptor()
{
    if (ptrdifft == nullptr)
        ptrdifft = findOrCreateTypeDescriptor(typePtrdiffT());
    return ptrdifft;
}

EE_TypeDescriptor::Kind EE_OstrelTypeDescriptorTable::underlyingTypeDescriptorKind(EE_TypeDescriptor::Kind kind)
{
    // An enumeration kind on its own is refused, while the descriptor overload reads the kind from
    // the enum's type instead. wchar_t answers the kind of the model's wchar_t type, and every
    // other kind answers itself.
    if (kind == EE_TypeDescriptor::Enumeration)
        servicesRefuse();
    if (kind == EE_TypeDescriptor::WcharT)
        return typeDescriptorKind(required(typeWcharT()));
    return kind;
}

EE_TypeDescriptor::Kind EE_OstrelTypeDescriptorTable::underlyingTypeDescriptorKind(const EE_TypeDescriptor& descriptor)
{
    if (descriptor.kind == EE_TypeDescriptor::Enumeration)
        return typeDescriptorKind(required(enumType(required(EE_OstrelTypeDescriptor::typeOf(descriptor)))));
    return underlyingTypeDescriptorKind(descriptor.kind);
}

EE_OstrelTypeDescriptor* EE_OstrelTypeDescriptorTable::findOrCreateTypeDescriptor(const TypeItem* type)
{
    trace(".handle=%p", static_cast<const void*>(type));
    required(type);
    // The maker is chosen by the type's model kind. Pointer-like types first describe what they
    // point to, recursively. For example, a pointer to pointer to int makes int's descriptor, then
    // the inner pointer's, then the outer one's.
    switch (typeKind(type)) {
    case t_pointer:
    case t_reference:
    case t_addressOfReference: {
        EE_OstrelTypeDescriptor* pointee = findOrCreateTypeDescriptor(required(typePointedTo(type)));
        trace(".next=%p", static_cast<const void*>(pointee));
        return types.pointerLike(type, typeDescriptorKind(type), *pointee);
    }
    case t_enum:
    // Named and enumeration types are refused here. Named types are described through
    // findOrCreateNamedTypeDescriptor, which takes their declaration.
    case t_namedType: trace(".can't create named or enum type"); servicesRefuse();
    // Character strings and index data items read their info block from the type itself, so
    // typeFor uses the given type and never creates one.
    case t_characterString:
        return findOrCreateCharstringTypeDescriptor(EE_TypeDescriptor::AlphanumericString,
                                                    present(typeCharstringInfo(type)), type);
    case t_indexDataItem:
        return findOrCreateIndexDataItemTypeDescriptor(EE_TypeDescriptor::IndexDataItem,
                                                       present(typeIndexDataItemInfo(type)), type);
    // Any other model kind becomes a plain descriptor of the kind the type maps to, built through
    // types.plain rather than taken from the predefined cache.
    default: trace(".base type"); return types.plain(type, typeDescriptorKind(type));
    }
}
