// Kinds, byte sizes and the small queries of a type.
#include "types/TypeItem.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>

#include "HostRecordAccess.h"
#include "types/ComputedSize.h"
#include "services/DebuggeeLocation.h"
#include "services/EvaluationEnvironment.h"
#include "services/InvalidOp.h"
#include "services/ObjectSize.h"
#include "services/SVC.h"
#include "types/BoundTypeData.h"
#include "types/BoundTypeItem.h"
#include "types/CreatedTypeItem.h"
#include "types/PrimitiveType.h"
#include "types/ScopeItem.h"
#include "types/SimpleTypeKinds.h"
#include "types/SymbolItem.h"
#include "types/TypeDepthGuard.h"
#include "types/TypeItemSupport.h"
#include "types/IntegerRecordSign.h"

#include <plomkit/ThreadOwned.h>

using namespace TypeItemSupport;

// ---------------------------------------------------------------------------
// Kinds

TypeKind TypeItem::kind() const
{
    // Scratch room for traceText, shared by both helpers below.
    char text[96];
    // The kind is passed through unchanged, and the type text is built only while tracing is
    // enabled.
    auto answer = [&](TypeKind k) {
        if (*SVC::traceEnabled())
            SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Returns %s for type %s", typeKindName(k),
                        traceText(*this, text));
        return k;
    };
    // The code is traced and an error raised through throwOther; the return of t_void after it
    // only satisfies the lambda's return type.
    auto unknown = [&](unsigned code) -> TypeKind {
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Unknown type %u for type %s   %" PRIx32 "(%" PRIu32 ")", code,
                    traceText(*this, text), index.module(), index.index());
        throwOther(__PRETTY_FUNCTION__, __LINE__);
        return t_void;
    };

    // Primitive indexes (module 0) skip the host lookup entirely.
    const _TYPE_ENTRY* e = index.module() == 0 ? nullptr : typeEntry();
    if (e == nullptr) {
        unsigned code = index.index();
        // Pointer-form codes mean a pointer only under module 0; a host index without an entry is
        // looked up in the primitive table by its index alone.
        if (index.module() == 0 && isPointerFormCode(code))
            return answer(t_pointer);
        const PrimitiveType* p = PrimitiveType::find(code);
        // A primitive whose kind is negative has no kind of its own, so it is an error just like
        // an unknown code.
        if (p == nullptr || p->kind < 0)
            return unknown(code);
        return answer(static_cast<TypeKind>(p->kind));
    }

    switch (e->leaf) {
    case TE_ARRAY:
    case TE_F90_DESC_ARRAY: return answer(t_array);
    case TE_VUM_ARRAY:
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Returns t_array for TE_VUM_ARRAY");
        return answer(t_array);
    case TE_ENUM:
    case TE_ENUM2: return answer(t_enum);
    // The address-of flag on the reference record selects the address-of reference kind.
    case TE_REFERENCE: return answer((e->reference.flags & TNreference_AddressOf) ? t_addressOfReference : t_reference);
    // A Fortran allocatable is given the reference kind.
    case TE_F90_ALLOCATABLE: return answer(t_reference);
    case TE_CLASS:
    case TE_STRUCT:
    case TE_GROUP:
    case TE_NAMESPACE64:
    case TE_NAMESPACE65:
    case TE_NAMESPACE66: return answer(t_namedType);
    case TE_FUNCTION:
    case TE_METHOD:
    case TE_PROCEDURE:
    case TE_BUILTIN_PROCEDURE: return answer(t_function);
    case TE_POINTER: return answer(t_pointer);
    case TE_F90_POINTER: return answer(t_f90Pointer);
    case TE_PACKED_DECIMAL: return answer(t_packedDecimal);
    case TE_FIXED_POINT_BINARY: return answer(t_fixedPointBinary);
    case TE_CHARSTRING:
    case TE_COBOL_TABLE: return answer(t_characterString);
    case TE_ZONED_DECIMAL: return answer(t_zonedDecimal);
    case TE_NATIONAL_DECIMAL: return answer(t_nationalDecimal);
    case TE_NATIONAL_STRING: return answer(t_nationalString);
    case TE_INDEX_NAME: return answer(t_indexName);
    case TE_INDEX_DATA_ITEM: return answer(t_indexDataItem);
    case TE_EXTERNAL_FLOAT: return answer(t_externalFloat);
    case TE_ALPHA_NUMERIC_EDITED: return answer(t_alphaNumericEdited);
    case TE_NUMERIC_EDITED: return answer(t_numericEdited);
    case TE_NATIONAL_EXTERNAL_FLOAT: return answer(t_nationalExternalFloat);
    case TE_NATIONAL_EDITED: return answer(t_nationalEdited);
    case TE_NATIONAL_NUMERIC_EDITED: return answer(t_nationalNumericEdited);
    case TE_FILE_DESCRIPTOR: return answer(t_filedesc);
    case TE_DBCS_STRING: return answer(t_dbcsString);
    case TE_DBCS_EDITED: return answer(t_dbcsEdited);
    case TE_TYPEDEF:
    case TE_TYPEDEF2:
    case TE_QUALIFIER: {
        // The kind of what the typedef names (or the qualifier of a
        // conditional variable qualifies, as met in a table's element): a
        // copy over the same entry, which simplification strips to that
        // type. A qualifier whose record names itself would be asked
        // without end.
        const TypeDepthGuard depth(__PRETTY_FUNCTION__, __LINE__);
        TypeItem aliased(index.typeIndex(), e, true);
        const _TYPE_ENTRY* inner = aliased.entry;
        // A typedef or qualifier leaf that survives the copy is reported as unknown, so the
        // recursive call below only ever runs on a stripped type.
        if (inner != nullptr && isTypedefLeaf(inner->leaf))
            return unknown(inner->leaf);
        return aliased.kind();
    }
    case TE_UPC_SHARED: {
        // Shared data is of the kind of the type it qualifies (the pointee
        // of a pointer to shared data is met here before simplification).
        const TypeItem* qualified = CreatedTypeItem::findOrCreateType(typeEntryInnerType(*e));
        // A qualified type that cannot be found or created is reported as unknown.
        if (qualified == nullptr)
            return unknown(e->leaf);
        return answer(qualified->kind());
    }
    case TE_INTEGER: {
        // For a plain integer entry, recordSize gives (bitLength + 7 + bitOffset) / 8. An offset
        // of 12 and a width of 10 give 29 / 8 = 3, a size with no kind, so the unit size from
        // bitFieldUnit replaces it.
        unsigned size = typeSize();
        // A bool bit field reads as unsigned; one of one bit holds 0 and -1
        // only where its record marks it signed.
        bool isUnsigned = !integerRecordIsSigned(e->integer);
        // A bit field whose bits end in a third byte, or past the fourth,
        // is read from a storage unit of 4 or 8 bytes: it is an integer of
        // that unit's size.
        const unsigned width = e->integer.bitLength;
        // Only sizes of 3, 5, 6 or 7 are replaced, and only when the width is 1 to 64 and the bits
        // end within 64; all other sizes stand as computed.
        if (width >= 1 && width <= 64 && width + e->integer.bitOffset <= 64 && (size == 3 || (size > 4 && size < 8)))
            size = bitFieldUnit(e->integer.bitOffset, width);
        if (size == 1)
            return answer(isUnsigned ? t_unsignedChar : t_signedChar);
        if (size == 2)
            return answer(isUnsigned ? t_unsignedShortInt : t_signedShortInt);
        if (size == 4)
            return answer(isUnsigned ? t_unsignedLongInt : t_signedLongInt);
        // The 8-byte integer of the program ("long" with 8-byte addresses,
        // "long long" in either model).
        if (size == 8)
            return answer(isUnsigned ? t_unsignedLongLongInt : t_signedLongLongInt);
        // Any size other than 1, 2, 4 or 8, such as 16, is an error.
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Incorrect size (%u) for type %s   %" PRIx32 "(%" PRIu32 ")", size,
                    traceText(*this, text), index.module(), index.index());
        throwOther(__PRETTY_FUNCTION__, __LINE__);
        return t_void;
    }
    default: return unknown(e->leaf);
    }
}

namespace {

// The primitive code of each simple kind's type; 0 where it has none.
constexpr unsigned simpleCodes[TypeKindCount] = {
    144, 145, 146, 157, 148, 128, 132, 129, 133, 130, 134, 130, 134, 155, 156, 136, 196, 137, 197, 138, 198,
    140, 141, 142, 0,   0,   0,   0,   0,   0,   0,   151, 0,   0,   159, 192, 193, 0,   0,   0,   195, 199,
    200, 201, 0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   203, 204, 205,
};

} // namespace

// size is filled in and true returned only for kinds from t_bool to t_complexLongDouble; for any
// other kind size is left untouched and false is returned.
bool TypeItem::simpleTypeSize(TypeKind kind, std::uint64_t& size)
{
    // The boolean, character, integer and binary floating kinds: their types
    // are primitives without a host entry, sized by their code alone.
    if (kind < t_bool || kind > t_complexLongDouble)
        return false;
    // The table code is the default; the long and long double kinds pick their code from the
    // program's address size and language instead.
    unsigned code = simpleCodes[kind];
    switch (kind) {
    // The long kinds take one of two codes, chosen by whether addresses are 8 bytes.
    case t_signedLongInt: code = addressSize() == 8 ? 155u : 130u; break;
    case t_unsignedLongInt: code = addressSize() == 8 ? 156u : 134u; break;
    case t_longDouble:
    case t_complexLongDouble: {
        EvaluationEnvironment* env = EvaluationEnvironment::currentOrNull();
        // Without an environment, an address size of 8 and a language other than Fortran are
        // assumed.
        const unsigned bytes = env != nullptr ? env->addressSize() : 8;
        const bool fortran = env != nullptr && env->language() == EvaluationEnvironment::languageFortran;
        code = kind == t_longDouble ? PrimitiveType::longDoubleFor(bytes, fortran)
                                    : PrimitiveType::complexLongDoubleFor(bytes, fortran);
        break;
    }
    default: break;
    }
    // A code missing from the primitive table gives a size of 0, yet true is still returned.
    size = primitiveTypeSize(code);
    return true;
}

// Kinds that simpleType builds without the table count even when their table code is 0; every
// other kind needs a nonzero code.
bool hasSimpleType(TypeKind kind)
{
    const int k = static_cast<int>(kind);
    // Out-of-range kinds give false before the table is indexed.
    if (k < 0 || k >= TypeKindCount)
        return false;
    switch (kind) {
    case t_signedLongInt:
    case t_unsignedLongInt:
    case t_wchar_t:
    case t_longDouble:
    case t_complexLongDouble:
    case t_packedDecimal:
    case t_zonedDecimal:
    case t_nationalDecimal: return true;
    default: return simpleCodes[k] != 0;
    }
}

const TypeItem* TypeItem::simpleType(TypeKind kind)
{
    const unsigned* codes = simpleCodes;
    int k = static_cast<int>(kind);
    // Out-of-range kinds raise an error before the table is indexed.
    if (k < 0 || k >= TypeKindCount)
        throwOther(__PRETTY_FUNCTION__, __LINE__);
    switch (kind) {
    case t_signedLongInt:
        // A module-0 index has no host entry; its item is found or created from the code alone.
        return CreatedTypeItem::findOrCreateType(TYPE_INDEX{0, addressSize() == 8 ? 155u : 130u}, nullptr);
    case t_unsignedLongInt:
        return CreatedTypeItem::findOrCreateType(TYPE_INDEX{0, addressSize() == 8 ? 156u : 134u}, nullptr);
    case t_wchar_t: return wcharType();
    case t_longDouble:
    case t_complexLongDouble: {
        // Without an environment there is no program: the 16-byte type.
        EvaluationEnvironment* env = EvaluationEnvironment::currentOrNull();
        const unsigned bytes = env != nullptr ? env->addressSize() : 8;
        const bool fortran = env != nullptr && env->language() == EvaluationEnvironment::languageFortran;
        return CreatedTypeItem::findOrCreateType(
            TYPE_INDEX{0, kind == t_longDouble ? PrimitiveType::longDoubleFor(bytes, fortran)
                                               : PrimitiveType::complexLongDoubleFor(bytes, fortran)},
            nullptr);
    }
    case t_decimal32:
    case t_decimal64:
    case t_decimal128:
        // The decimal floating kinds need the bit of value 8 in the debugger environment; with
        // that bit set they go on to their table code below.
        if (!(debuggerEnvironment() & 8))
            throwOther(__PRETTY_FUNCTION__, __LINE__);
        break;
    case t_packedDecimal:
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "DT:PackedDecimal?");
        // Packed decimal needs the bit of value 4 in the debugger environment; zoned and national
        // decimal below are built without any such check.
        if (!(debuggerEnvironment() & 4)) {
            SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "DT:PackedDecimal.NOT.Supported!");
            throwOther(__PRETTY_FUNCTION__, __LINE__);
        }
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "DT:PackedDecimal.Supported.");
        return CreatedTypeItem::makePackedDecimalType(0, 0);
    case t_zonedDecimal:
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "DT:ZonedDecimal?");
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "DT:ZonedDecimal.Supported.");
        return CreatedTypeItem::makeZonedDecimalType(0, 0);
    case t_nationalDecimal:
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "DT:NationalDecimal?");
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "DT:NationalDecimal.Supported.");
        return CreatedTypeItem::makeNationalDecimalType(0, 0);
    default: break;
    }
    unsigned code = codes[k];
    // A kind with no case above and a table code of 0 is an error.
    if (code == 0)
        throwOther(__PRETTY_FUNCTION__, __LINE__);
    return CreatedTypeItem::findOrCreateType(TYPE_INDEX{0, code}, nullptr);
}

const TypeItem* TypeItem::wcharType()
{
    EvaluationEnvironment* env = EvaluationEnvironment::currentOrNull();
    if (env == nullptr) {
        // Nothing to search and nowhere to keep a created type: the 4-byte
        // wide character of this thread stands in.
        return &threadOwned<const TypeItem>([] {}, static_cast<unsigned>(PrimitiveType::wchar4));
    }
    auto primitive = [](unsigned code) { return CreatedTypeItem::findOrCreateType(TYPE_INDEX{0, code}, nullptr); };
    // Without a context there is no file whose "wchar_t" could be asked for.
    if (env->context() == nullptr)
        return primitive(PrimitiveType::wchar4);
    ScopeItem* file = ScopeItem::fileScope();
    SymbolItem* symbol = file != nullptr ? file->findType("wchar_t", 1) : nullptr;
    // With no file scope, or no type of that name in it, the 4-byte wide character is used.
    if (symbol == nullptr)
        return primitive(PrimitiveType::wchar4);
    // The program's own "wchar_t": a host type stands for itself; an integer
    // of 2 or 4 bytes is the wide character of that size.
    const TypeItem& named = symbol->dataType();
    if (named.typeEntry() != nullptr)
        return &named;
    // A primitive wchar_t is matched by its spelled code; any primitive not in these cases is
    // returned just as named.
    switch (PrimitiveType::spelled(named.index.index())) {
    case 129:
    case 133: return primitive(PrimitiveType::wchar2);
    case 130:
    case 134: return primitive(PrimitiveType::wchar4);
    default: break;
    }
    return &named;
}

TypeItem TypeItem::reduce() const
{
    // kind() gives t_enum only for an enum entry, so the entry read on the next line exists there;
    // every other kind comes back as a copy of this type.
    if (kind() == t_enum)
        return TypeItem(TYPE_INDEX(typeEntry()->enumeration.underlyingType));
    return *this;
}

const TypeItem* TypeItem::enumType() const
{
    // Only an enumeration-flagged type with an enum entry whose underlying kind lies below t_float
    // returns; every other case falls through to the error.
    if (hasFlag(TypeFlags::enumeration)) {
        const _TYPE_ENTRY* e = typeEntry();
        if (e != nullptr && isEnumLeaf(e->leaf)) {
            TypeItem underlying(TYPE_INDEX(e->enumeration.underlyingType));
            TypeKind k = underlying.kind();
            if (k < t_float) {
                // The predefined type of the kind, unless that has another
                // size (a 4-byte int is a long, which is 8 bytes where the
                // address is): then the enumeration's own integer type.
                const TypeItem* simple = simpleType(k);
                if (simple->typeSize() != underlying.typeSize())
                    return CreatedTypeItem::findOrCreateType(TYPE_INDEX(e->enumeration.underlyingType), nullptr);
                return simple;
            }
        }
    }
    throwOther(__PRETTY_FUNCTION__, __LINE__);
    return nullptr;
}

unsigned TypeItem::equivalentPrimitiveType() const
{
    // Any error raised while asking is swallowed and gives noPrimitive.
    try {
        // A primitive is its own code.
        if (index.module() == 0 || typeEntry() == nullptr)
            return index.index();
        // Pointers, references and pointers to shared data all map to the void pointer code.
        if (hasFlag(TypeFlags::pointerToShared) || hasFlag(TypeFlags::pointer) || hasFlag(TypeFlags::reference))
            return PrimitiveType::pointerToVoid;
        if (hasFlag(TypeFlags::enumeration)) {
            const TypeItem* e = enumType();
            // An enumeration maps to its underlying code only when that type is a primitive; a
            // created underlying type falls through to noPrimitive.
            if (e != nullptr && e->typeEntry() == nullptr)
                return e->index.index();
        }
    } catch (...) {
    }
    return PrimitiveType::noPrimitive;
}

// ---------------------------------------------------------------------------
// Sizes

unsigned TypeItem::primitiveTypeSize(unsigned int code)
{
    // Sized pointer codes follow the address size; a code unknown to the table gives 0.
    if (isSizedPointerCode(code))
        return addressSize();
    const PrimitiveType* p = PrimitiveType::find(code);
    return p != nullptr ? p->size : 0;
}

namespace computedsize {

std::uint64_t value(const DwarfLocation& expression)
{
    const EE_ADDR a = SVC::Expr2ComputeAbsDWARFaddress(currentContext(), expression);
    // A 32-bit result uses only the low word; otherwise the high and low words are joined into 64
    // bits.
    if (a.width == 32)
        return a.addrLow;
    return (std::uint64_t(a.addrHigh) << 32) | a.addrLow;
}

} // namespace computedsize

std::uint64_t TypeItem::typeSize(unsigned int) const
{
    // A pointer to shared data is sized 0 here.
    if (hasFlag(TypeFlags::pointerToShared))
        return 0;
    // References and descriptor objects occupy one address.
    if (hasFlag(TypeFlags::reference) || hasFlag(TypeFlags::descriptorObject))
        return addressSize();
    if (hasFlag(TypeFlags::pointer) && hasFlag(TypeFlags::fortranDescriptor))
        return addressSize();
    const _TYPE_ENTRY* e = typeEntry();
    // A pointer record can fix its own width of 8 or 4 bytes, with 8 tested first; otherwise the
    // address size is used.
    if (hasFlag(TypeFlags::pointer)) {
        if (e != nullptr && e->leaf == TE_POINTER) {
            if (e->pointer.flags & TNpointer_Bytes8)
                return 8;
            if (e->pointer.flags & TNpointer_Bytes4)
                return 4;
        }
        return addressSize();
    }
    if (e == nullptr)
        return primitiveTypeSize(index.index());
    // Leaves numbered past TE_DBCS_EDITED, other than the qualifier, have no size here.
    if (e->leaf > TE_DBCS_EDITED && e->leaf != TE_QUALIFIER)
        return 0;
    return ObjectSize::checked(recordSize(*e), __PRETTY_FUNCTION__, __LINE__);
}

namespace computedsize {

const _TYPE_ENTRY* conditionQualifierEntry(const TypeItem& type)
{
    const _TYPE_ENTRY* e = type.typeEntry();
    // Null unless the type's entry is a qualifier.
    return e != nullptr && e->leaf == TE_QUALIFIER ? e : nullptr;
}

bool isComputed(const TypeItem& type)
{
    const _TYPE_ENTRY* e = type.typeEntry();
    // Pointers and references are never computed; a qualifier is looked through to the type it
    // qualifies.
    if (e == nullptr || type.hasFlag(TypeFlags::pointer) || type.hasFlag(TypeFlags::reference))
        return false;
    if (e->leaf == TE_QUALIFIER)
        return isComputed(TypeItem(TYPE_INDEX(e->modifier.type)));
    return (e->leaf == TE_ARRAY && arraySizeIsDynamic(e->array)) ||
           ((e->leaf == TE_CLASS || e->leaf == TE_GROUP) && classSizeIsDynamic(e->klass));
}

// The size expression is evaluated only to see whether it fails; the value is discarded, and an
// InvalidOp means the size cannot be known now.
bool isUnknown(const TypeItem& type)
{
    if (!isComputed(type))
        return false;
    if (const _TYPE_ENTRY* q = conditionQualifierEntry(type))
        return isUnknown(TypeItem(TYPE_INDEX(q->modifier.type)));
    const _TYPE_ENTRY* e = type.typeEntry();
    try {
        computedsize::value(e->leaf == TE_ARRAY ? arraySizeExpression(e->array) : classSizeExpression(e->klass));
    } catch (const InvalidOp&) {
        return true;
    }
    return false;
}

} // namespace computedsize

std::uint64_t TypeItem::recordSize(const _TYPE_ENTRY& entry) const
{
    const _TYPE_ENTRY* e = &entry;
    // A host failure while a dynamic size is computed gives 0; a size out of
    // range is an error of its own and is passed on.
    try {
        switch (e->leaf) {
        case TE_ARRAY:
            if (arraySizeIsDynamic(e->array))
                return computedsize::value(arraySizeExpression(e->array));
            return arrayByteSize(e->array);
        // Bits are rounded up to whole bytes after the offset: a length of 3 at offset 6 gives (3
        // + 7 + 6) / 8 = 2.
        case TE_INTEGER: return (e->integer.bitLength + 7u + e->integer.bitOffset) / 8u;
        case TE_CHARSTRING:
        case TE_NATIONAL_STRING: {
            const TNcharstring& r = e->charstring;
            if (!stringLengthIsDynamic(r))
                return r.size.length;
            DwarfLocation loc = stringLengthExpression(r);
            std::int64_t value = SVC::GetDwarfValue(currentContext(), loc.bytes, loc.length);
            // In COBOL, a length with any bit set in the high word, or of 0x8000000 or more, is
            // taken as 0; any other length goes through ObjectSize::checkedSigned.
            if (inCobol() && (std::uint64_t(value) >> 32 != 0 || std::uint64_t(value) >= 0x8000000u))
                return 0;
            return ObjectSize::checkedSigned(value, __PRETTY_FUNCTION__, __LINE__);
        }
        case TE_CLASS:
        case TE_GROUP:
            if (classSizeIsDynamic(e->klass))
                return computedsize::value(classSizeExpression(e->klass));
            return classByteSize(e->klass);
        case TE_ENUM:
        // An enumeration has the size of its underlying type.
        case TE_ENUM2: return TypeItem(TYPE_INDEX(e->enumeration.underlyingType)).typeSize();
        case TE_POINTER: return addressSize();
        case TE_STRUCT: return e->structure.byteSize;
        // Shared data takes the room of the type it qualifies (the pointee of
        // a pointer to shared data is met here before simplification).
        case TE_UPC_SHARED: return TypeItem(TYPE_INDEX(e->upcshared.qualifiedType)).typeSize();
        // The element of a table whose items carry condition names is the
        // qualifier over the item's type, met here unsimplified.
        case TE_QUALIFIER: return TypeItem(TYPE_INDEX(e->modifier.type)).typeSize();
        case TE_F90_DESC_ARRAY: {
            Dimension d;
            // getDimension reads this type's own dimension, not the entry passed in.
            getDimension(d);
            // A count below zero is an empty Fortran array (upper bound
            // below the lower one).
            if (d.countUnknown || d.count <= 0)
                return 0;
            // The count times the element length, through the checked product; for example, 10
            // elements of 8 bytes give 80.
            return ObjectSize::product(static_cast<std::uint64_t>(d.count), d.length, __PRETTY_FUNCTION__, __LINE__);
        }
        case TE_PACKED_DECIMAL: return e->packed.byteLength;
        case TE_FIXED_POINT_BINARY: return e->binary.byteLength;
        case TE_ZONED_DECIMAL: return e->zoned.byteLength;
        case TE_NATIONAL_DECIMAL: return e->nationalDecimal.byteLength;
        case TE_INDEX_NAME: return e->indexName.byteLength;
        case TE_INDEX_DATA_ITEM: return e->indexDataItem.byteLength;
        case TE_EXTERNAL_FLOAT: return e->externalFloat.length;
        case TE_ALPHA_NUMERIC_EDITED: return e->alphaNumericEdited.length;
        case TE_NUMERIC_EDITED: return e->numericEdited.length;
        case TE_NATIONAL_EXTERNAL_FLOAT: return e->nationalExternalFloat.length;
        case TE_NATIONAL_EDITED: return e->nationalEdited.length;
        case TE_NATIONAL_NUMERIC_EDITED: return e->nationalNumericEdited.length;
        case TE_DBCS_STRING: return e->dbcsString.length;
        case TE_DBCS_EDITED: return e->dbcsEdited.length;
        default: return 0;
        }
    } catch (const ObjectSizeError&) {
        throw;
    } catch (const InvalidOp&) {
        return 0;
    }
}

// ---------------------------------------------------------------------------
// Small queries

bool TypeItem::isWChar() const
{
    // Only primitives can match, since any type with an entry is excluded first.
    return typeEntry() == nullptr &&
           (index == unsigned(PrimitiveType::wchar2) || index == unsigned(PrimitiveType::wchar4));
}

bool TypeItem::isBaseClass() const
{
    // Primitives and created types are never base classes.
    if (index.module() == 0 || created)
        return false;
    // The cached entry is used when there is one, otherwise the host is asked; a base-class entry
    // that is found is kept in entry for later calls.
    const _TYPE_ENTRY* e = entry != nullptr ? entry : SVC::ExprGetTypeEntry(currentContext(), index.typeIndex());
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "dt4yat:TE=%08" PRIxPTR, reinterpret_cast<std::uintptr_t>(e));
    if (e == nullptr || e->leaf != TE_BASECLASS)
        return false;
    entry = e;
    return true;
}

bool TypeItem::isNationalGroup() const
{
    const _TYPE_ENTRY* e = typeEntry();
    // True only for a class leaf whose record carries the national group flag.
    return e != nullptr && isClassLeaf(e->leaf) && (e->klass.flags & TNclass_NationalGroup) != 0;
}

bool TypeItem::isCommonBlock() const
{
    const _TYPE_ENTRY* e = typeEntry();
    // An entry that is a list of types is what counts as a common block here.
    return e != nullptr && e->leaf == TE_LIST && e->list.kind == TE_LIST_TYPES;
}

bool TypeItem::isUnion() const
{
    const _TYPE_ENTRY* e = typeEntry();
    if (e == nullptr)
        return false;
    // A bit field that does not start at the first bit places its member
    // after another one: no union.
    auto shiftedBitField = [](TYPE_INDEX memberType) {
        const _TYPE_ENTRY* t = entryOf(memberType);
        return t != nullptr && t->leaf == TE_INTEGER && t->integer.bitOffset != 0;
    };
    // Walking in order, the first non-static data member off offset 0, or a shifted bit field,
    // gives false, and a second member at offset 0 gives true. So members at 0 and 0 make a union,
    // members at 0 and 4 do not, and a single member is never one.
    if (isClassLeaf(e->leaf)) {
        const _TYPE_ENTRY* list = entryOf(e->klass.fieldList);
        if (list == nullptr || list->leaf != TE_LIST || list->list.kind != TE_LIST_TYPES)
            return false;
        unsigned atZero = 0;
        for (const TNtypeListNode* node = list->list.first.types; node != nullptr; node = node->next) {
            const _TYPE_ENTRY* m = entryOf(node->type);
            if (m == nullptr || m->leaf != TE_MEMBER || memberIsStatic(m->member))
                continue;
            // A bit field at offset 0 whose bits start at bit 3 also gives false.
            if (memberOffset(m->member) != 0 || shiftedBitField(m->member.memberType))
                return false;
            if (++atZero == 2)
                return true;
        }
        return false;
    }
    // Fortran structs are never unions; other structs follow the same rule over their parallel
    // name and type lists.
    if (e->leaf == TE_STRUCT && !inFortran()) {
        const _TYPE_ENTRY* names = entryOf(e->structure.memberNames);
        const _TYPE_ENTRY* types = entryOf(e->structure.memberTypes);
        if (names == nullptr || types == nullptr || names->leaf != TE_LIST || types->leaf != TE_LIST ||
            names->list.kind != TE_LIST_NAMES || types->list.kind != TE_LIST_TYPES)
            return false;
        unsigned atZero = 0;
        const TNnameListNode* n = names->list.first.names;
        const TNtypeListNode* t = types->list.first.types;
        for (; n != nullptr && t != nullptr; n = n->next, t = t->next) {
            if (nameListOffset(*n) != 0 || shiftedBitField(t->type))
                return false;
            if (++atZero == 2)
                return true;
        }
    }
    return false;
}

unsigned TypeItem::sharedBlockElements() const
{
    if (!hasFlag(TypeFlags::upcShared))
        throw InvalidOp(InvalidOp::RTRC_IncompatTypes, __PRETTY_FUNCTION__, __LINE__, "Type not shared");
    // The block element count is the low 32 bits of the factor.
    return static_cast<unsigned>(flags.factor() & 0xFFFFFFFFu);
}

std::uint64_t TypeItem::sharedElementSize() const
{
    if (!hasFlag(TypeFlags::upcShared))
        throw InvalidOp(InvalidOp::RTRC_IncompatTypes, __PRETTY_FUNCTION__, __LINE__, "Type not shared");
    // A copy with the shared flag and factor cleared is stripped of array levels, at most
    // simplifyStepLimit of them, so the size is that of one innermost element.
    TypeItem element(*this);
    element.flags.remove(TypeFlags::upcShared);
    element.flags.setFactor(0);
    for (unsigned depth = 0; depth < simplifyStepLimit && element.hasFlag(TypeFlags::array); ++depth) {
        const _TYPE_ENTRY* e = element.typeEntry();
        if (e == nullptr)
            break;
        TYPE_INDEX inner = typeEntryElementType(*e);
        // The loop stops early once an array entry names no element type.
        if (typeIndexEmpty(inner))
            break;
        element = TypeItem(inner);
    }
    return element.typeSize();
}

bool TypeItem::sameBlockFactor(const TypeItem& other) const
{
    // The && order matters: both types are checked as shared before either accessor is called,
    // since the accessors raise an error on a type that is not shared.
    return hasFlag(TypeFlags::upcShared) && other.hasFlag(TypeFlags::upcShared) &&
           sharedBlockElements() == other.sharedBlockElements() && sharedElementSize() == other.sharedElementSize();
}

bool TypeItem::hasTypeStructureChanged() const
{
    // Without bound data, the structure is reported as unchanged.
    if (boundData == nullptr)
        return false;
    return boundData->hasTypeStructureChanged(const_cast<TypeItem&>(*this));
}

void TypeItem::setSymbolLocation(const DebuggeeLocation& location) const
{
    const _TYPE_ENTRY* e = typeEntry();
    // Without bound data or an entry, the location is dropped silently.
    if (boundData != nullptr && e != nullptr)
        boundData->setSymbolLocation(location, *e);
}

DebuggeeLocation TypeItem::getSymbolLocation() const
{
    if (boundData != nullptr)
        return boundData->symbolLocation();
    // An item without bound data gives a default-constructed location.
    return DebuggeeLocation();
}

// ---------------------------------------------------------------------------

TYPE_INDEX typeOfSymbol(const _SYMBOL_ENTRY& symbol)
{
    return symbolEntryType(symbol);
}

bool TypeItem::isUnresolvable() const
{
    // The services stand a placeholder (a typedef of void) in for an index
    // the host does not answer, and the type simplifies to void: the index
    // as the records gave it is the one asked about.
    const TYPE_INDEX& given = unsimplifiedIndex;
    // Created types, primitives and the created and static modules always count as resolvable.
    if (created || given.module == 0 || given.module == createdModule || given.module == staticModule)
        return false;
    const _TYPE_ENTRY* e = entryOf(given);
    // A missing entry, or the host's placeholder entry, means the type is unresolvable.
    return e == nullptr || e == SVC::placeholderTypeEntry();
}
