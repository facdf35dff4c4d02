// The query interface: types made for COBOL data.

#include "compiler/CxxevalInterface.h"
#include "HostRecordAccess.h"
#include "compiler/InterfaceGuards.h"
#include "types/CreatedTypeItem.h"
#include "types/TypeItem.h"

namespace {

// The shift binds tighter than &, so this tests bit bit of flags. For example, flags 5 (binary
// 101) gives bit 0 true, bit 1 false and bit 2 true.
bool flag(unsigned char flags, unsigned bit)
{
    return (flags >> bit & 1) != 0;
}

} // namespace

// The leading kind is ignored. Bits 0, 1 and 2 of flags become the three booleans, in that order;
// higher bits are dropped. The last argument is always null.
const TypeItem* createCharstringType(int, unsigned length, unsigned char flags)
{
    return CreatedTypeItem::findOrCreateCharstringType(length, flag(flags, 0), flag(flags, 1), flag(flags, 2), nullptr);
}

// Same flag mapping as createCharstringType, for national strings.
const TypeItem* createNationalStringType(int, unsigned length, unsigned char flags)
{
    return CreatedTypeItem::findOrCreateNationalStringType(length, flag(flags, 0), flag(flags, 1), flag(flags, 2),
                                                           nullptr);
}

// Same flag mapping as createCharstringType, for DBCS strings.
const TypeItem* createDbcsStringType(int, unsigned length, unsigned char flags)
{
    return CreatedTypeItem::findOrCreateDbcsStringType(length, flag(flags, 0), flag(flags, 1), flag(flags, 2), nullptr);
}

const TypeItem* createJustifiedCharstringType(unsigned length)
{
    // Value-initialisation zeroes every field of the record that is not set below.
    TNcharstring record{};
    record.leaf = TE_CHARSTRING;
    record.size.length = length;
    // Only the justified flag is set. The three string-kind booleans passed next are all false.
    record.flags = TN_StringJustified;
    return CreatedTypeItem::findOrCreateCharstringType(record, false, false, false);
}

const TypeItem* createExternalFloatType(int, const char* picture, unsigned length)
{
    // The interface takes picture then length; the created-type call takes them in the opposite
    // order.
    return CreatedTypeItem::findOrCreateExternalFloatType(length, picture);
}

const TypeItem* createNationalExternalFloatType(int, const char* picture, unsigned length)
{
    return CreatedTypeItem::findOrCreateNationalExternalFloatType(length, picture);
}

const TypeItem* createAlphaNumericEditedType(int, const char* picture, unsigned length)
{
    return CreatedTypeItem::findOrCreateAlphaNumericEditedType(length, picture);
}

const TypeItem* createNationalEditedType(int, const char* picture, unsigned length)
{
    return CreatedTypeItem::findOrCreateNationalEditedType(length, picture);
}

const TypeItem* createDbcsEditedType(int, const char* picture, unsigned length)
{
    return CreatedTypeItem::findOrCreateDbcsEditedType(length, picture);
}

const TypeItem* createNumericEditedType(int, const char* picture, unsigned length, unsigned digits, int scale)
{
    // Digits narrow to unsigned char and scale to signed char. Values that fit a byte, such as 18
    // digits with scale -2, pass unchanged.
    return CreatedTypeItem::findOrCreateNumericEditedType(length, static_cast<unsigned char>(digits),
                                                          static_cast<signed char>(scale), picture);
}

const TypeItem* createNationalNumericEditedType(int, const char* picture, unsigned length, unsigned digits, int scale)
{
    return CreatedTypeItem::findOrCreateNationalNumericEditedType(length, static_cast<unsigned char>(digits),
                                                                  static_cast<signed char>(scale), picture);
}

const TypeItem* createIndexNameType(int, unsigned byteLength, unsigned elementLength)
{
    // Only the byte length is narrowed to a byte; the element length is passed whole.
    return CreatedTypeItem::findOrCreateIndexNameType(static_cast<unsigned char>(byteLength), elementLength);
}

const TypeItem* createIndexDataItemType(int, unsigned byteLength)
{
    return CreatedTypeItem::findOrCreateIndexDataItemType(static_cast<unsigned char>(byteLength));
}

const TypeItem* createRefModType(int kind, const TypeItem* type)
{
    // The guard raises InvalidOp before typeSize is read, so a bad handle never reaches the size
    // query.
    validateType(type, "const TypeItem* createRefModType(TypeKind, const TypeItem*)", __LINE__);
    // The new string is as many bytes as the type's size. For example, a 10-byte item under
    // t_nationalString gives a national string of length 10 with all flags false.
    const unsigned size = type->typeSize();
    switch (kind) {
    case t_characterString: return CreatedTypeItem::findOrCreateCharstringType(size, false, false, false, nullptr);
    case t_nationalString: return CreatedTypeItem::findOrCreateNationalStringType(size, false, false, false, nullptr);
    case t_dbcsString: return CreatedTypeItem::findOrCreateDbcsStringType(size, false, false, false, nullptr);
    // Any kind outside the three string families answers null rather than raising an error.
    default: return nullptr;
    }
}

const TypeItem* createFixedPointType(int kind, unsigned digits, int scale, bool isSigned, unsigned signKind)
{
    const unsigned char precision = static_cast<unsigned char>(digits);
    const signed char places = static_cast<signed char>(scale);
    switch (kind) {
    // Packed decimal and fixed-point binary ignore signKind.
    case t_packedDecimal: return CreatedTypeItem::findOrCreatePackedDecimalType(precision, places, isSigned, nullptr);
    case t_fixedPointBinary:
        return CreatedTypeItem::findOrCreateFixedPointBinaryType(precision, places, isSigned, nullptr);
    case t_zonedDecimal:
        // Only the zoned and national decimal kinds pass signKind, cast to TN_DecimalSign.
        return CreatedTypeItem::findOrCreateZonedDecimalType(precision, places, isSigned, nullptr,
                                                             static_cast<TN_DecimalSign>(signKind));
    case t_nationalDecimal:
        return CreatedTypeItem::findOrCreateNationalDecimalType(precision, places, isSigned, nullptr,
                                                                static_cast<TN_DecimalSign>(signKind));
    default: return nullptr;
    }
}
