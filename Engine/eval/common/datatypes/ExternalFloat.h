#ifndef NORVEXA_DATATYPES_EXTERNALFLOAT_H
#define NORVEXA_DATATYPES_EXTERNALFLOAT_H

#include "HostRecords.h"
#include "datatypes/DataError.h"

#include <plomkit/ByteString.h>

#include <string>

class TypeItem;
class PackedDecimal;
class ZonedDecimal;
class NationalDecimal;
class FixedPointBinary;
class NationalExternalFloat;
class DecimalFloat;

// The value of an external floating-point item (leaf 77): a number written
// in EBCDIC characters after a picture such as +9(5).9(3)E+99, and a copy
// of its record. Numbers go in through long double and come out as the
// exact decimal the characters show.
class ExternalFloat {
public:
    ExternalFloat();
    explicit ExternalFloat(const TypeItem& type);
    ExternalFloat(const TNexternal_float& record, ByteString& bytes);
    ExternalFloat(const TNexternal_float& record, char* text);
    ExternalFloat(const char* text, const TypeItem& type);
    ExternalFloat(const void* bytes, const TNexternal_float& record);
    ExternalFloat(const TNexternal_float& record, long double value);
    ExternalFloat(const ZonedDecimal& source, const TNexternal_float& record);
    ExternalFloat(const PackedDecimal& source, const TNexternal_float& record);
    ExternalFloat(const NationalDecimal& source, const TNexternal_float& record);
    ExternalFloat(const FixedPointBinary& source, const TNexternal_float& record);
    ExternalFloat(const ByteString& digits, const TNexternal_float& record);
    ExternalFloat(const NationalExternalFloat& source, const TNexternal_float& record);
    ExternalFloat(const ExternalFloat&) = default;
    ExternalFloat& operator=(const ExternalFloat&) = default;
    ~ExternalFloat() = default;

    void fill(const void* bytes, const TNexternal_float& record);

    // Picture attributes: integer digits, fraction digits, point character
    // (0x4B '.', 0x6B ',', 0xE6 implied), mantissa and exponent sign symbols
    // (0x4E '+', 0x60 '-'). Every pointer may be null.
    void getPicAttributes(int* integerDigits, int* fractionDigits, char* point, char* mantissaSign,
                          char* exponentSign) const;
    // The value edited into this picture.
    ByteString getValueFromLongDouble(long double value) const;
    // A binary floating-point number (a float when single, else a double)
    // edited into the picture with the fewest digits that read back as the
    // same number, the digits beyond the picture cut off: the double of
    // 5.0E-30 gives +5.00E-30, not +4.99E-30. A value that is no such
    // number is edited as getValueFromLongDouble does.
    static ExternalFloat ofBinaryFloat(const TNexternal_float& record, long double value, bool single);
    // The value a floating-point item holds, printed to 20 significant
    // digits and cut to the picture: a COMP-1 holding 0.699999988 gives
    // +6.99999E-01.
    static ExternalFloat ofHeldValue(const TNexternal_float& record, long double value);

    // This item becomes the other's value edited into this picture.
    ExternalFloat& convert(const ExternalFloat& other);
    // Byte-wise over the shorter length, then the shorter text is less.
    int compare(const ExternalFloat& other) const;
    ExternalFloat operator-() const;

    // The value the characters show, exactly: an optional '-', the
    // mantissa digits as one whole number, 'E' and the power of ten of its
    // last digit ("-156E-4" for -1.56E-02).
    std::string decimalText() const;
    // The value's digits at the powers of ten scale .. scale + digits - 1
    // as fixed-point text ("-0.0156"; digits beyond are cut off as a MOVE
    // cuts them, a value cut to zero has no sign); empty when more than 31
    // digits would be written.
    std::string fixedPointText(int digits, int scale) const;
    // The whole value as fixed-point text when it takes at most 31 digits
    // ("-0.0156", "99900"), else empty.
    std::string exactFixedPointText() const;
    // The nearest long double to the value.
    operator long double() const;
    operator long long() const;
    operator unsigned long long() const;
    operator DecimalFloat() const;
    bool operator!() const;

    void format(void* bytes, unsigned int size) const;
    int format(char* text) const;

    bool isValidExternalFloat(DataError* error) const;
    NationalExternalFloat convertToNationalExternalFloat() const;

    const ByteString& bytes() const { return bytes_; }
    const TNexternal_float& record() const { return record_; }

private:
    // The fewest significant digits that give the float or double back.
    static int shortestDigits(long double value, bool single);
    // The value printed with the given significant digits, edited.
    ByteString edit(long double value, int significant) const;
    // Significant digits (the first non-zero unless the value is zero), the
    // first at the power of ten leadPower, edited into the picture: the
    // digits beyond it dropped, an exponent beyond two digits refused.
    ByteString editDigits(bool negative, const std::string& significant, int leadPower) const;

    ByteString bytes_;
    TNexternal_float record_;
};

#endif
