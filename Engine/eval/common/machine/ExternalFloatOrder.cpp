/*
 * Orders external floating-point numbers by their exact decimal value. Each operand's bytes are
 * read into a sign, its significant digits and the power of ten of the last digit, and magnitudes
 * are compared by leading power, then by digit string, so no binary rounding enters. An unreadable
 * value falls back to the operands' own compare; other stack items are first converted to an
 * external float.
 */
#include "machine/ExternalFloatOrder.h"

#include <string>

#include "datatypes/ExternalFloat.h"
#include "datatypes/NationalExternalFloat.h"
#include "machine/StackItemExternalFloat.h"
#include "machine/StackItemNationalExternalFloat.h"

namespace {

// Byte codes of the characters the reader recognises; kImplied is the point character that the
// picture reports for an implied point.
constexpr unsigned char kBlank = 0x40;
constexpr unsigned char kPoint = 0x4B;
constexpr unsigned char kComma = 0x6B;
constexpr unsigned char kMinus = 0x60;
constexpr unsigned char kE = 0xC5;
constexpr unsigned char kImplied = 0xE6;

bool isDigit(unsigned char c)
{
    return c >= 0xF0 && c <= 0xF9;
}

// A number as sign, significant digits (no leading or trailing zero, as
// ASCII) and the power of ten of the last digit.
struct Exact {
    int sign = 0; // -1, 0 or 1
    std::string digits;
    long exponent = 0;
};

// The first byte is the sign position. For -12.30E+02: the digits are "1230" with fraction 2 and
// exponent 2; trimmed to "123", the exponent becomes 2 - 2 + 1 = 1, giving 1230 with sign -1.
// All-zero digits give sign 0.
bool read(const ExternalFloat& value, Exact& out)
{
    DataError error = DataErrorNone;
    if (!value.isValidExternalFloat(&error))
        return false;
    const ByteString& b = value.bytes();
    const unsigned n = static_cast<unsigned>(b.length());
    unsigned i = 0;
    bool negative = false;
    if (i < n) {
        negative = b[i] == kMinus;
        ++i;
    }
    std::string digits;
    long fraction = 0;
    bool pointSeen = false;
    // Point and comma both count as the decimal point, blanks are skipped, and any other byte
    // before the exponent letter rejects the value.
    for (; i < n && b[i] != kE; ++i) {
        const unsigned char c = b[i];
        if (isDigit(c)) {
            digits.push_back(static_cast<char>('0' + (c - 0xF0)));
            if (pointSeen)
                ++fraction;
        } else if (c == kPoint || c == kComma) {
            pointSeen = true;
        } else if (c != kBlank) {
            return false;
        }
    }
    if (!pointSeen && !digits.empty()) {
        // An implied point: the picture tells the fraction digits.
        int integerDigits = 0;
        int fractionDigits = 0;
        char point = 0;
        value.getPicAttributes(&integerDigits, &fractionDigits, &point, nullptr, nullptr);
        if (static_cast<unsigned char>(point) == kImplied)
            fraction = fractionDigits;
    }
    long exponent = 0;
    bool exponentNegative = false;
    if (i < n && b[i] == kE) {
        for (++i; i < n; ++i) {
            const unsigned char c = b[i];
            if (c == kMinus)
                exponentNegative = true;
            else if (isDigit(c))
                exponent = exponent * 10 + (c - 0xF0);
        }
    }
    if (exponentNegative)
        exponent = -exponent;
    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        out = Exact{};
        return true;
    }
    const auto last = digits.find_last_not_of('0');
    out.sign = negative ? -1 : 1;
    out.digits = digits.substr(first, last - first + 1);
    out.exponent = exponent - fraction + static_cast<long>(digits.size() - 1 - last);
    return true;
}

// -1, 0 or 1 for the magnitudes of two non-zero numbers.
int compareMagnitude(const Exact& a, const Exact& b)
{
    // The power of ten of the leading digit decides first.
    const long leadA = a.exponent + static_cast<long>(a.digits.size());
    const long leadB = b.exponent + static_cast<long>(b.digits.size());
    // With equal leads, comparing the digit strings is exact because neither has a leading or
    // trailing zero, e.g. "12" orders before "123".
    if (leadA != leadB)
        return leadA < leadB ? -1 : 1;
    const int c = a.digits.compare(b.digits);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

} // namespace

namespace externalfloatorder {

int compare(const ExternalFloat& left, const ExternalFloat& right)
{
    Exact a;
    Exact b;
    if (!read(left, a) || !read(right, b))
        return left.compare(right);
    // Zero has sign 0, so a negative value orders below zero and zero below a positive value.
    if (a.sign != b.sign)
        return a.sign < b.sign ? -1 : 1;
    if (a.sign == 0)
        return 0;
    const int m = compareMagnitude(a, b);
    return a.sign > 0 ? m : -m;
}

int compareNumber(const ExternalFloat& left, const StackItem& right)
{
    // An external float of either encoding is compared as it stands.
    if (const auto* ebcdic = dynamic_cast<const StackItemExternalFloat*>(&right))
        return compare(left, ebcdic->asExternalFloat(TNexternal_float{}));
    if (const auto* national = dynamic_cast<const StackItemNationalExternalFloat*>(&right))
        return compare(left, national->asNationalExternalFloat().convertToExternalFloat());
    // Any other item is converted through a wide picture: sign, one digit, point, 17 digits and a
    // signed two-digit exponent, 24 characters in all.
    TNexternal_float wide{};
    wide.leaf = TE_EXTERNAL_FLOAT;
    wide.length = 24;
    wide.picture = "+9.9(17)E+99";
    return compare(left, right.asExternalFloat(wide));
}

} // namespace externalfloatorder
