#include "compiler/TypeDescriptorKinds.h"

#include "compiler/CxxevalInterface.h"
#include "compiler/ServicesRefusal.h"
#include "services/EvaluationEnvironment.h"
#include "services/SVC.h"
#include "types/CreatedTypeItem.h"
#include "types/PrimitiveType.h"
#include "types/TypeItem.h"

namespace {

constexpr int none = -1;

// The descriptor kind of each TypeKind, 0 to 61.
constexpr int kindOfTypeKind[TypeKindCount] = {
    11,   12, 13, 14,         // the booleans
    15,   16, 17,             // char, signed char, unsigned char
    18,   19, 20, 21, 22, 23, // short, int, long, signed then unsigned
    24,   25,                 // long long
    26,   29, 27, 30, 28, 31, // float, double, long double, each binary then hexadecimal
    32,   33, 34,             // complex
    1,    8,  0,  3,  7,  2,  // pointer, Fortran pointer, pointee, array, enumeration, reference
    none,                     // named
    38,   39, 5,              // void, wchar_t, function
    40,   41, 42,             // decimal floating point
    43,   44, 9,  45,         // packed decimal, fixed-point binary, character string, array section
    46,   47, 48,             // the generic kinds
    49,   50, 51, 52, 53,     // zoned and national decimal, national string, index name, index data item
    54,   55, 56, 57, 58, 59, // external float and the edited kinds
    none,                     // file descriptor
    63,   60, 61,             // address of a reference, DBCS string and edited
    35,   36, 37,             // hexadecimal complex
};

} // namespace

bool integerSpellings()
{
    const EvaluationEnvironment* rep = EvaluationEnvironment::currentRep();
    if (rep == nullptr)
        return false;
    // C, C++ and the two parallel C languages.
    const int language = rep->language();
    const bool cFamily =
        language == 1 || language == EvaluationEnvironment::languageCPP || language == 15 || language == 16;
    return cFamily && SVC::integerSpellings();
}

const TypeItem* predefinedSpelling(EE_TypeDescriptor::Kind kind)
{
    // Only long and long long have spellings: the host is not asked for the
    // others.
    if (kind != EE_TypeDescriptor::Long && kind != EE_TypeDescriptor::UnsignedLong &&
        kind != EE_TypeDescriptor::LongLong && kind != EE_TypeDescriptor::UnsignedLongLong)
        return nullptr;
    if (!integerSpellings())
        return nullptr;
    std::uint64_t longSize = 0;
    if (!TypeItem::simpleTypeSize(t_signedLongInt, longSize))
        return nullptr;
    const bool longIsInt = longSize == 4;
    unsigned code = 0;
    switch (kind) {
    case EE_TypeDescriptor::Long:
        if (longIsInt)
            code = PrimitiveType::long4;
        break;
    case EE_TypeDescriptor::UnsignedLong:
        if (longIsInt)
            code = PrimitiveType::unsignedLong4;
        break;
    case EE_TypeDescriptor::LongLong:
        if (!longIsInt)
            code = PrimitiveType::longLongSpelled;
        break;
    case EE_TypeDescriptor::UnsignedLongLong:
        if (!longIsInt)
            code = PrimitiveType::unsignedLongLongSpelled;
        break;
    default: break;
    }
    return code != 0 ? CreatedTypeItem::findOrCreateType(TYPE_INDEX{0, code}, nullptr) : nullptr;
}

EE_TypeDescriptor::Kind typeDescriptorKindOf(int typeKind)
{
    if (typeKind < 0 || typeKind >= TypeKindCount || kindOfTypeKind[typeKind] == none)
        servicesRefuse();
    return static_cast<EE_TypeDescriptor::Kind>(kindOfTypeKind[typeKind]);
}

EE_TypeDescriptor::Kind typeDescriptorKind(const TypeItem* type)
{
    return typeDescriptorKind(type, typeKind(type));
}

EE_TypeDescriptor::Kind typeDescriptorKind(const TypeItem* type, TypeKind kindOfType)
{
    trace(".handle=%p", static_cast<const void*>(type));
    const int modelKind = kindOfType;
    if (modelKind < 0 || modelKind >= TypeKindCount || kindOfTypeKind[modelKind] == none) {
        trace(".no kind");
        servicesRefuse();
    }
    // The model's long of 4 bytes is C's long only where long has 4 bytes;
    // where long is wider (8-byte addresses) it is int, so that the usual
    // conversions keep unsigned int rather than widen it to unsigned long.
    // Where integers are named as declared (integerSpellings) it is int at
    // either size unless the type is spelled long (131, 135); 155 and 156
    // are long where long has 8 bytes, and long long is spelled 152 and 153
    // there. Each integer then meets the others as C has them meet, and a
    // result is named by its kind's spelling.
    std::uint64_t longSize = 0;
    const bool primitive = type->typeIndex().module() == 0 && type->typeEntry() == nullptr;
    const unsigned code = primitive ? type->typeIndex().index() : 0;
    const bool longKind = modelKind == t_signedLongInt || modelKind == t_unsignedLongInt;
    // The host is asked only where its answer decides: an integer of long's
    // size not spelled long, or 155 and 156 where long has 8 bytes.
    if (longKind && TypeItem::simpleTypeSize(static_cast<TypeKind>(modelKind), longSize) &&
        (type->typeSize() < longSize ||
         (code != PrimitiveType::long4 && code != PrimitiveType::unsignedLong4 && integerSpellings()))) {
        const EE_TypeDescriptor::Kind narrow =
            modelKind == t_signedLongInt ? EE_TypeDescriptor::Int : EE_TypeDescriptor::UnsignedInt;
        trace(".kind=%d", static_cast<int>(narrow));
        return narrow;
    }
    if ((code == PrimitiveType::longLong || code == PrimitiveType::unsignedLongLong) &&
        TypeItem::simpleTypeSize(t_signedLongInt, longSize) && longSize == 8 && integerSpellings()) {
        const EE_TypeDescriptor::Kind wide =
            code == PrimitiveType::longLong ? EE_TypeDescriptor::Long : EE_TypeDescriptor::UnsignedLong;
        trace(".kind=%d", static_cast<int>(wide));
        return wide;
    }
    // Plain char computes as the program's plain char but is a type of its
    // own: it meets unsigned char as C++ has two distinct types meet.
    if (type->typeIndex().module() == 0 && type->typeIndex().index() == PrimitiveType::plainChar &&
        type->typeEntry() == nullptr) {
        trace(".kind=%d", static_cast<int>(EE_TypeDescriptor::Char));
        return EE_TypeDescriptor::Char;
    }
    trace(".kind=%d", kindOfTypeKind[modelKind]);
    return static_cast<EE_TypeDescriptor::Kind>(kindOfTypeKind[modelKind]);
}

TypeKind ostrelTypeKind(unsigned kind)
{
    struct Inverse {
        int typeKinds[EE_TypeDescriptor::LastKind + 1];
    };
    static const Inverse inverse = [] {
        Inverse t{};
        for (int& v : t.typeKinds)
            v = none;
        for (int k = 0; k < TypeKindCount; ++k)
            if (kindOfTypeKind[k] != none)
                t.typeKinds[kindOfTypeKind[k]] = k;
        return t;
    }();
    if (kind > EE_TypeDescriptor::LastKind || inverse.typeKinds[kind] == none)
        servicesRefuse();
    return static_cast<TypeKind>(inverse.typeKinds[kind]);
}

namespace {

// The predefined scalar descriptor kind of a type, or -1.
int scalarKind(const TypeItem& type)
{
    const int modelKind = typeKind(&type);
    if (modelKind < 0 || modelKind >= TypeKindCount || kindOfTypeKind[modelKind] == none)
        return -1;
    const EE_TypeDescriptor::Kind kind = typeDescriptorKind(&type);
    const bool scalar = (kind >= EE_TypeDescriptor::Bool && kind <= EE_TypeDescriptor::HexComplexLongDouble) ||
                        kind == EE_TypeDescriptor::WcharT ||
                        (kind >= EE_TypeDescriptor::Decimal32 && kind <= EE_TypeDescriptor::Decimal128);
    return scalar ? static_cast<int>(kind) : -1;
}

} // namespace

bool bitField(const TypeItem& type)
{
    const _TYPE_ENTRY* entry = type.typeEntry();
    if (entry == nullptr || entry->leaf != TE_INTEGER)
        return false;
    const unsigned bits = entry->integer.bitLength;
    return entry->integer.bitOffset != 0 || (bits != 8 && bits != 16 && bits != 32 && bits != 64);
}

bool describedAlike(const TypeItem& type, const TypeItem& described)
{
    // A typedef or qualified type is described as the type it names.
    const TypeItem first = type.reduce();
    const TypeItem second = described.reduce();
    // A spelling is described as the integer it spells.
    const EvaluatorTypeIndex& a = first.typeIndex();
    const EvaluatorTypeIndex& b = second.typeIndex();
    if (a.module() == 0 && b.module() == 0 && a.index() != b.index() && first.typeEntry() == nullptr &&
        second.typeEntry() == nullptr && PrimitiveType::spelled(a.index()) == PrimitiveType::spelled(b.index()) &&
        PrimitiveType::find(a.index()) != nullptr)
        return true;
    const int kind = scalarKind(first);
    return kind >= 0 && kind == scalarKind(second) && first.typeSize() == second.typeSize() && !bitField(first) &&
           !bitField(second);
}
