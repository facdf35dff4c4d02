/*
 * Finds the data type a type is shown as. programDataType tests, in order, a Fortran CHARACTER
 * array, a primitive type index (module 0) through primitiveDataType, the entry's leaf kind, and
 * last the type's pointer, array, boolean, floating and integral flags. The first match wins, and
 * 0 means none. isCharacter and isWide sort the pointee and element types of the pointer and array
 * cases.
 */
#include "tree/DebugType.h"

#include "HostRecords.h"
#include "services/EvaluationEnvironment.h"
#include "types/PrimitiveType.h"
#include "types/TypeDepthGuard.h"
#include "types/TypeItem.h"

namespace {

// The data type of a primitive type index (0: none).
DBG_TYPE primitiveDataType(unsigned spelling)
{
    const unsigned code = PrimitiveType::spelled(spelling);
    if (PrimitiveType::isPointerForm(code)) {
        // With the pointer bit cleared, the base code decides: character codes give 5, wide ones
        // 20, 151 gives 22, any other known primitive 4, and an unknown base 0.
        switch (code & ~static_cast<unsigned>(PrimitiveType::pointerBit)) {
        case 128:
        case 132:
        case 148: return 5;
        case 149:
        case 150: return 20;
        case 151: return 22;
        default:
            return PrimitiveType::find(code & ~static_cast<unsigned>(PrimitiveType::pointerBit)) != nullptr ? 4 : 0;
        }
    }
    switch (code) {
    case 128:
        // The 1-byte signed integer is no character in Fortran: INTEGER(1).
        return isFortranLanguage() ? 3 : 1;
    case 132:
    case 148: return 1;
    case 149:
    case 150: return 19;
    case 129:
    case 130:
    case 133:
    case 134:
    case 155:
    case 156: return 3;
    case 136:
    case 137:
    case 138:
    case 139:
    case 140:
    case 141:
    case 142:
    case 143:
    case 159:
    case 192:
    case 193:
    case 196:
    case 197:
    case 198:
    case 203:
    case 204:
    case 205: return 2;
    case 144:
    case 145:
    case 146:
    case 157: return 18;
    case 195:
    case 202: return 15;
    default: return 0;
    }
}

// Single-byte and wide characters among element and pointee types.
bool isCharacter(const TypeItem& type)
{
    if (type.typeIndex().module() != 0)
        return false;
    const unsigned code = type.typeIndex().index();
    // Code 128 counts as a character only outside Fortran, so a Fortran array of code 128 elements
    // is data type 6, not 7.
    return (code == 128 && !isFortranLanguage()) || code == 132 || code == 148;
}

bool isWide(const TypeItem& type)
{
    if (type.typeIndex().module() != 0)
        return false;
    const unsigned code = type.typeIndex().index();
    return code == 149 || code == 150;
}

} // namespace

bool DebugType::isFortranCharacter(const TypeItem& type)
{
    // Only a non-primitive array without a Fortran descriptor, in a Fortran expression, goes on to
    // the entry test.
    if (!isFortranLanguage() || type.typeIndex().module() == 0 || !type.hasFlag(TypeFlags::array) ||
        type.hasFlag(TypeFlags::fortranDescriptor))
        return false;
    const _TYPE_ENTRY* e = type.typeEntry();
    if (e == nullptr || e->leaf != TE_ARRAY)
        return false;
    // A dereference that throws means no CHARACTER array, not an error.
    try {
        const TypeItem& element = type.dereference();
        // Only element code 132 counts here.
        return element.typeIndex().module() == 0 && element.typeIndex().index() == 132;
    } catch (...) {
        return false;
    }
}

DBG_TYPE DebugType::programDataType(const TypeItem& type, unsigned depth)
{
    // Bounds the recursion through TE_REFERENCE: a chain of references past the limit gives 0.
    if (depth > TypeDepthGuard::limit)
        return 0;
    // Tested first, so a Fortran CHARACTER array is 40, not the 7 the array flags would give.
    if (isFortranCharacter(type))
        return 40;
    if (type.typeIndex().module() == 0)
        return primitiveDataType(type.typeIndex().index());
    const _TYPE_ENTRY* e = type.typeEntry();
    if (e == nullptr)
        return 0;
    switch (e->leaf) {
    case TE_PACKED_DECIMAL: return 9;
    case TE_FIXED_POINT_BINARY: return 11;
    case TE_ZONED_DECIMAL: return 10;
    case TE_NATIONAL_DECIMAL: return 27;
    case TE_NATIONAL_STRING: return 28;
    case TE_INDEX_NAME: return 29;
    case TE_INDEX_DATA_ITEM: return 30;
    case TE_EXTERNAL_FLOAT: return 31;
    case TE_ALPHA_NUMERIC_EDITED: return 32;
    case TE_NUMERIC_EDITED: return 33;
    case TE_NATIONAL_EXTERNAL_FLOAT: return 34;
    case TE_NATIONAL_EDITED: return 35;
    case TE_NATIONAL_NUMERIC_EDITED: return 36;
    case TE_FILE_DESCRIPTOR: return 37;
    case TE_DBCS_STRING: return 38;
    case TE_DBCS_EDITED: return 39;
    case TE_CHARSTRING: return 40;
    case TE_CLASS:
    case TE_GROUP:
    case TE_STRUCT:
    case TE_F90_ALLOCATABLE: return 15;
    case TE_ENUM:
    case TE_ENUM2:
    case TE_INTEGER: return 3;
    case TE_F90_POINTER: return 25;
    // A reference is shown as its referent, one level deeper.
    case TE_REFERENCE: return programDataType(TypeItem(TYPE_INDEX(e->reference.referent)), depth + 1);
    default: break;
    }
    // Reached only for leaves the switch did not return for.
    if (type.hasFlag(TypeFlags::pointer)) {
        // Shared and void are decided from the flags alone, before the pointee is looked up.
        if (type.hasFlag(TypeFlags::pointerToShared))
            return 24;
        if (type.hasFlag(TypeFlags::pointerToVoid))
            return 22;
        // A pointee that cannot be found leaves the pointer at the generic data type 4.
        try {
            const TypeItem& pointee = type.pointee();
            if (pointee.hasFlag(TypeFlags::function))
                return 26;
            if (isCharacter(pointee))
                return 5;
            if (isWide(pointee))
                return 20;
        } catch (...) {
        }
        return 4;
    }
    if (type.hasFlag(TypeFlags::array)) {
        // A shared array is 23 whatever its element.
        if (type.hasFlag(TypeFlags::upcShared))
            return 23;
        try {
            const TypeItem& element = type.dereference();
            if (isCharacter(element))
                return 7;
            if (isWide(element))
                return 21;
        } catch (...) {
        }
        return 6;
    }
    if (type.hasFlag(TypeFlags::boolean))
        return 18;
    // Complex values share the floating-point data type.
    if (type.hasFlag(TypeFlags::floating) || type.hasFlag(TypeFlags::complex))
        return 2;
    if (type.hasFlag(TypeFlags::integral) || type.hasFlag(TypeFlags::enumeration))
        return 3;
    return 0;
}
