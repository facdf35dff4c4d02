/*
 * Builds and compares the records that describe data items: decimals, binary, index items, edited
 * items and strings. Each builder starts from a value-initialised record and sets the leaf and the
 * fields that kind uses, and derives the byte length from the precision and the sign. Builders
 * that take a scale and a picture mark the record as picture form. Builders that take places make
 * a signed record with no picture. The `same` overloads compare records field by field, so a
 * search can find an existing equal record before another is made.
 */
#include "types/DataItemRecord.h"

#include <cstring>

namespace {

// Sets the fields that all decimal kinds share. The flags always include picture form, plus the
// signed bit when isSigned is set. The places are derived from the scale by placesOf; the caller
// then adds the byte length and any sign kind.
template <class Decimal>
Decimal decimal(UBYTE4 leaf, unsigned char precision, signed char scale, bool isSigned, const char* picture)
{
    Decimal r{};
    r.leaf = leaf;
    r.precision = precision;
    r.decimalPlaces = DataItemRecord::placesOf(scale);
    r.flags = isSigned ? (TN_DecimalSigned | TN_DecimalPictureForm) : TN_DecimalPictureForm;
    r.scale = scale;
    r.picture = picture;
    return r;
}

// Builds a decimal from places alone, always signed and with no picture. Precision 7 with 2 places
// gives scale -2. Its flags lack the picture-form bit, so it never compares equal to a record
// built from a picture, even with the same digits.
template <class Decimal>
Decimal madeDecimal(UBYTE4 leaf, unsigned char precision, unsigned char places)
{
    Decimal r{};
    r.leaf = leaf;
    r.precision = precision;
    r.decimalPlaces = places;
    r.flags = TN_DecimalSigned;
    r.scale = static_cast<signed char>(-static_cast<int>(places));
    r.picture = nullptr;
    return r;
}

// Does the packed comparison plus signKind, which zoned and national records both carry, so one
// sign placement never matches another.
template <class ZonedLike>
bool sameZonedLike(const ZonedLike& a, const ZonedLike& b)
{
    return a.leaf == b.leaf && a.precision == b.precision && a.decimalPlaces == b.decimalPlaces &&
           a.byteLength == b.byteLength && a.flags == b.flags && a.scale == b.scale && a.signKind == b.signKind;
}

// A picture is the edited item's meaning: a record without one is another
// record.
template <class Edited>
bool sameEdited(const Edited& a, const Edited& b)
{
    return a.leaf == b.leaf && a.length == b.length && DataItemRecord::picturesMatchStrictly(a.picture, b.picture);
}

// Numeric-edited items also carry digits, so precision and scale must match as well as the edited
// fields.
template <class NumericEdited>
bool sameNumericEdited(const NumericEdited& a, const NumericEdited& b)
{
    return sameEdited(a, b) && a.precision == b.precision && a.scale == b.scale;
}

// Strings: the flags (justification, the numeric-text flag, a length that
// is an expression) and the expression's length too.
template <class String>
bool sameString(const String& a, const String& b)
{
    return a.leaf == b.leaf && a.size.length == b.size.length && a.flags == b.flags &&
           a.expressionLength == b.expressionLength && DataItemRecord::picturesMatchStrictly(a.picture, b.picture);
}

} // namespace

// A null picture matches only another null. Two non-null pictures are compared by text, not by
// pointer, so "9(5)" matches a separate copy of "9(5)".
bool DataItemRecord::picturesMatchStrictly(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return std::strcmp(a, b) == 0;
}

TNpacked_decimal DataItemRecord::packedDecimal(unsigned char precision, signed char scale, bool isSigned,
                                               const char* picture)
{
    TNpacked_decimal r = decimal<TNpacked_decimal>(TE_PACKED_DECIMAL, precision, scale, isSigned, picture);
    r.byteLength = packedLength(precision);
    return r;
}

TNpacked_decimal DataItemRecord::packedDecimal(unsigned char precision, unsigned char places)
{
    TNpacked_decimal r = madeDecimal<TNpacked_decimal>(TE_PACKED_DECIMAL, precision, places);
    r.byteLength = packedLength(precision);
    return r;
}

TNzoned_decimal DataItemRecord::zonedDecimal(unsigned char precision, signed char scale, bool isSigned,
                                             const char* picture, TN_DecimalSign sign)
{
    TNzoned_decimal r = decimal<TNzoned_decimal>(TE_ZONED_DECIMAL, precision, scale, isSigned, picture);
    r.signKind = sign;
    // A separate sign takes a byte of its own; an embedded sign shares the last digit's byte.
    // Precision 5 with a leading separate sign gives 6 bytes, and with an embedded sign gives 5.
    bool separate = sign == TN_SignLeadingSeparate || sign == TN_SignTrailingSeparate;
    r.byteLength = static_cast<UBYTE1>(precision + (separate ? 1 : 0));
    return r;
}

TNzoned_decimal DataItemRecord::zonedDecimal(unsigned char precision, unsigned char places)
{
    TNzoned_decimal r = madeDecimal<TNzoned_decimal>(TE_ZONED_DECIMAL, precision, places);
    // A trailing embedded sign adds no byte, so the byte length equals the precision.
    r.signKind = TN_SignTrailingEmbedded;
    r.byteLength = precision;
    return r;
}

TNnational_decimal DataItemRecord::nationalDecimal(unsigned char precision, signed char scale, bool isSigned,
                                                   const char* picture, TN_DecimalSign sign)
{
    TNnational_decimal r = decimal<TNnational_decimal>(TE_NATIONAL_DECIMAL, precision, scale, isSigned, picture);
    r.signKind = sign;
    // Uses two bytes per digit plus two for a sign when signed, whatever the sign kind. Precision
    // 4 signed gives 10 bytes, and unsigned gives 8.
    r.byteLength = static_cast<UBYTE1>(2 * precision + (isSigned ? 2 : 0));
    return r;
}

TNnational_decimal DataItemRecord::nationalDecimal(unsigned char precision, unsigned char places)
{
    TNnational_decimal r = madeDecimal<TNnational_decimal>(TE_NATIONAL_DECIMAL, precision, places);
    r.signKind = TN_SignTrailingSeparate;
    // Always signed with a separate sign: precision 3 gives 2*3+2 = 8 bytes.
    r.byteLength = static_cast<UBYTE1>(2 * precision + 2);
    return r;
}

TNfixed_point_binary DataItemRecord::fixedPointBinary(unsigned char precision, signed char scale, bool isSigned,
                                                      const char* picture)
{
    TNfixed_point_binary r{};
    r.leaf = TE_FIXED_POINT_BINARY;
    // Binary items carry only the signed bit, never the picture-form bit; the byte length comes
    // from binaryLength of the precision.
    r.flags = isSigned ? TN_BinarySigned : 0;
    r.byteLength = binaryLength(precision);
    r.precision = precision;
    r.scale = scale;
    r.picture = picture;
    return r;
}

TNindex_name DataItemRecord::indexName(unsigned char byteLength, unsigned int elementLength)
{
    TNindex_name r{};
    r.leaf = TE_INDEX_NAME;
    r.byteLength = byteLength;
    r.elementLength = elementLength;
    return r;
}

TNindex_data_item DataItemRecord::indexDataItem(unsigned char byteLength)
{
    TNindex_data_item r{};
    r.leaf = TE_INDEX_DATA_ITEM;
    r.byteLength = byteLength;
    return r;
}

TNdbcs_string DataItemRecord::dbcsString(unsigned int length, const char* picture)
{
    // A DBCS string is built by the edited-item builder, so its fields are compared with
    // sameEdited below rather than sameString.
    return edited<TNdbcs_string>(TE_DBCS_STRING, length, picture);
}

// The picture is not part of packed equality, so two records that differ only in picture text
// compare equal.
bool DataItemRecord::same(const TNpacked_decimal& a, const TNpacked_decimal& b)
{
    return a.leaf == b.leaf && a.precision == b.precision && a.decimalPlaces == b.decimalPlaces &&
           a.byteLength == b.byteLength && a.flags == b.flags && a.scale == b.scale;
}

bool DataItemRecord::same(const TNzoned_decimal& a, const TNzoned_decimal& b)
{
    return sameZonedLike(a, b);
}
bool DataItemRecord::same(const TNnational_decimal& a, const TNnational_decimal& b)
{
    return sameZonedLike(a, b);
}

// As with packed decimals, the picture plays no part; the byte length, precision, sign flag and
// scale decide.
bool DataItemRecord::same(const TNfixed_point_binary& a, const TNfixed_point_binary& b)
{
    return a.leaf == b.leaf && a.byteLength == b.byteLength && a.precision == b.precision && a.flags == b.flags &&
           a.scale == b.scale;
}

bool DataItemRecord::same(const TNindex_name& a, const TNindex_name& b)
{
    return a.leaf == b.leaf && a.byteLength == b.byteLength && a.elementLength == b.elementLength;
}

bool DataItemRecord::same(const TNindex_data_item& a, const TNindex_data_item& b)
{
    return a.leaf == b.leaf && a.byteLength == b.byteLength;
}

bool DataItemRecord::same(const TNexternal_float& a, const TNexternal_float& b)
{
    return sameEdited(a, b);
}
bool DataItemRecord::same(const TNalpha_numeric_edited& a, const TNalpha_numeric_edited& b)
{
    return sameEdited(a, b);
}
bool DataItemRecord::same(const TNnational_external_float& a, const TNnational_external_float& b)
{
    return sameEdited(a, b);
}
bool DataItemRecord::same(const TNnational_edited& a, const TNnational_edited& b)
{
    return sameEdited(a, b);
}
bool DataItemRecord::same(const TNdbcs_edited& a, const TNdbcs_edited& b)
{
    return sameEdited(a, b);
}
bool DataItemRecord::same(const TNnumeric_edited& a, const TNnumeric_edited& b)
{
    return sameNumericEdited(a, b);
}
bool DataItemRecord::same(const TNnational_numeric_edited& a, const TNnational_numeric_edited& b)
{
    return sameNumericEdited(a, b);
}
bool DataItemRecord::same(const TNdbcs_string& a, const TNdbcs_string& b)
{
    return sameEdited(a, b);
}

// Compares the justification and other flags and the expression length, so a fixed-length string
// never matches one whose length is an expression.
bool DataItemRecord::same(const TNcharstring& a, const TNcharstring& b)
{
    return sameString(a, b);
}

bool DataItemRecord::same(const TNnational_string& a, const TNnational_string& b)
{
    return sameString(a, b);
}
