/*
 * Holds and edits the values of external floating-point items as EBCDIC text: a mantissa sign,
 * mantissa digits with a printed or implied point, an 'E', an exponent sign and two exponent
 * digits. getPicAttributes reads the picture into digit counts and sign and point characters.
 * editDigits builds the bytes from a sign, a string of significant digits and the power of the
 * leading digit. Numeric sources reach it either as exact zoned digits or through edit, which
 * prints a long double in E notation. decimalText reads the bytes back as "digitsEexponent", and
 * the long double, DecimalFloat and fixed-point readings, including the decimal classes'
 * conversions, all start from that text.
 */
#include "datatypes/ExternalFloat.h"

#include "datatypes/DataItemSupport.h"
#include "datatypes/DecimalFloat.h"
#include "datatypes/EditedSupport.h"
#include "datatypes/ExternalFloatSyntax.h"
#include "datatypes/FixedPointBinary.h"
#include "datatypes/NationalDecimal.h"
#include "datatypes/NationalExternalFloat.h"
#include "datatypes/PackedDecimal.h"
#include "datatypes/ZonedDecimal.h"
#include "datatypes/ZonedDecimalRoutines.h"
#include "services/CLocaleNumbers.h"
#include "services/SVC.h"

#include <cmath>
#include <cstdio>
#include <cstring>

using dataitem::refuse;

namespace {

// EBCDIC codes of the characters an external floating-point text holds; kImplied only marks a
// picture without a printed point, and editDigits never writes it.
constexpr unsigned char kBlank = 0x40;
constexpr unsigned char kPoint = 0x4B;
constexpr unsigned char kComma = 0x6B;
constexpr unsigned char kPlus = 0x4E;
constexpr unsigned char kMinus = 0x60;
constexpr unsigned char kE = 0xC5;
constexpr unsigned char kImplied = 0xE6;

// The most mantissa digits a picture may ask for.
constexpr int kMaxDigits = 18;
// The significant digits a floating-point item's value is printed with
// before the picture cuts it.
constexpr int kHeldDigits = 20;

TNexternal_float emptyRecord()
{
    TNexternal_float r{};
    r.leaf = TE_EXTERNAL_FLOAT;
    return r;
}

bool isDigit(unsigned char b)
{
    // EBCDIC digits occupy 0xF0 to 0xF9, so a digit's value is b - 0xF0.
    return b >= 0xF0 && b <= 0xF9;
}

// Counts a run of '9' and '9(n)' groups from *p. Answers false when a
// '9(' has no ')': the count of that group is then not added.
bool countNines(const char*& p, int& count)
{
    // For example "9(3)99" adds 3 + 1 + 1 = 5 and leaves p on the character after the last '9'.
    while (*p == '9') {
        if (p[1] == '(') {
            const char* close = std::strchr(p + 2, ')');
            if (close == nullptr)
                return false;
            const char* c = p;
            count += edited::pictureRepeatCount(&c);
            // The repeat count leaves c on the ')', so scanning resumes just after it.
            p = c + 1;
        } else {
            ++count;
            ++p;
        }
    }
    return true;
}

[[noreturn]] void invalidPicture(char c)
{
    SVC::fTrace("void ExternalFloat::getPicAttributes(int*, int*, char*, char*, char*) const", __LINE__,
                "invalid Pic Char =%c ", c);
    refuse(InvalidOp::RTRC_Other, "void ExternalFloat::getPicAttributes(int*, int*, char*, char*, char*) const",
           __LINE__);
}

} // namespace

// --------------------------------------------------------------------------
// Construction

ExternalFloat::ExternalFloat() : record_(emptyRecord()) {}

ExternalFloat::ExternalFloat(const TypeItem& type)
    : record_(dataitem::recordOf<TNexternal_float>(type, TE_EXTERNAL_FLOAT, __PRETTY_FUNCTION__, __LINE__))
{
    if (record_.length == 0)
        refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
}

ExternalFloat::ExternalFloat(const TNexternal_float& record, ByteString& bytes) : bytes_(bytes), record_(record) {}

ExternalFloat::ExternalFloat(const TNexternal_float& record, char* text) : bytes_(edited::textOf(text)), record_(record)
{}

ExternalFloat::ExternalFloat(const char* text, const TypeItem& type)
    : bytes_(edited::textOf(text)),
      record_(dataitem::recordOf<TNexternal_float>(type, TE_EXTERNAL_FLOAT, __PRETTY_FUNCTION__, __LINE__))
{}

ExternalFloat::ExternalFloat(const void* bytes, const TNexternal_float& record)
    : bytes_(edited::bytesAt(bytes, record.length)), record_(record)
{}

void ExternalFloat::fill(const void* bytes, const TNexternal_float& record)
{
    record_ = record;
    bytes_ = edited::bytesAt(bytes, record.length);
}

ExternalFloat::ExternalFloat(const TNexternal_float& record, long double value) : record_(record)
{
    bytes_ = getValueFromLongDouble(value);
}

ExternalFloat::ExternalFloat(const ZonedDecimal& source, const TNexternal_float& record) : record_(record)
{
    // The zoned digits at their true scale (P positions applied), edited
    // as they are: no digit passes through a long double.
    const ZonedDecimal::Effective e = source.effective();
    // A '-' anywhere in the printed text marks the value negative; a source with no effective
    // bytes, or a failed print, falls back to a long double.
    const char* text =
        e.bytes.length() > 0 ? dtFormatZonedDecimal(e.bytes.data(), e.precision, e.decimals, e.kind) : nullptr;
    if (text == nullptr) {
        bytes_ = getValueFromLongDouble(static_cast<long double>(source));
        return;
    }
    std::string digits;
    int integerDigits = 0;
    bool pointSeen = false;
    // Zeros before the first significant digit are dropped, and each one after the point lowers
    // integerDigits: "0.0045" gives digits "45" and integerDigits -2, so leadPower -3, i.e.
    // 4.5E-3.
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '.') {
            pointSeen = true;
        } else if (*c >= '0' && *c <= '9') {
            if (digits.empty() && *c == '0') {
                if (pointSeen)
                    --integerDigits;
                continue;
            }
            digits += *c;
            if (!pointSeen)
                ++integerDigits;
        }
    }
    // An all-zero source edits as a positive "0" at power 0.
    if (digits.empty())
        bytes_ = editDigits(false, "0", 0);
    else
        bytes_ = editDigits(std::strchr(text, '-') != nullptr, digits, integerDigits - 1);
}

// Packed, national, binary and digit-string sources are made zoned first and then take the same
// exact path.
ExternalFloat::ExternalFloat(const PackedDecimal& source, const TNexternal_float& record)
    : ExternalFloat(ZonedDecimal(source), record)
{}

ExternalFloat::ExternalFloat(const NationalDecimal& source, const TNexternal_float& record)
    : ExternalFloat(ZonedDecimal(source), record)
{}

ExternalFloat::ExternalFloat(const FixedPointBinary& source, const TNexternal_float& record)
    : ExternalFloat(ZonedDecimal(source), record)
{}

ExternalFloat::ExternalFloat(const ByteString& digits, const TNexternal_float& record)
    : ExternalFloat(ZonedDecimal(digits), record)
{}

ExternalFloat::ExternalFloat(const NationalExternalFloat& source, const TNexternal_float& record) : record_(record)
{
    // The national value is narrowed to this class, then convert re-edits it into this record's
    // picture.
    convert(source.convertToExternalFloat());
}

// --------------------------------------------------------------------------
// Picture analysis and editing

void ExternalFloat::getPicAttributes(int* integerDigits, int* fractionDigits, char* point, char* mantissaSign,
                                     char* exponentSign) const
{
    // Defaults are no digits, a printed '.', and plus for both signs; answer writes whatever has
    // been gathered to the non-null outputs, on early returns too.
    int n = 0;
    int m = 0;
    unsigned char pointChar = kPoint;
    unsigned char mSign = kPlus;
    unsigned char eSign = kPlus;
    auto answer = [&]() {
        if (integerDigits != nullptr)
            *integerDigits = n;
        if (fractionDigits != nullptr)
            *fractionDigits = m;
        if (point != nullptr)
            *point = static_cast<char>(pointChar);
        if (mantissaSign != nullptr)
            *mantissaSign = static_cast<char>(mSign);
        if (exponentSign != nullptr)
            *exponentSign = static_cast<char>(eSign);
    };

    const char* p = record_.picture;
    if (p == nullptr || *p == '\0')
        invalidPicture(' ');
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "picture=%s", p);
    // A leading character other than '9' is the mantissa sign: '+' asks for a plus, any other
    // character for a minus.
    if (*p != '9') {
        mSign = *p == '+' ? kPlus : kMinus;
        ++p;
    }
    // An unclosed '(' ends the analysis without a refusal; the outputs hold what was counted so
    // far.
    if (!countNines(p, n)) {
        answer();
        return;
    }
    bool fraction = true;
    // The character after the integer nines picks the point: '.' or ',' is printed, 'V' is
    // implied, and an immediate 'E' means an implied point and no fraction digits.
    switch (*p) {
    case '.': pointChar = kPoint; break;
    case ',': pointChar = kComma; break;
    case 'V':
    case 'v': pointChar = kImplied; break;
    case 'E':
    case 'e':
        pointChar = kImplied;
        fraction = false;
        break;
    default: invalidPicture(*p);
    }
    if (fraction) {
        ++p;
        if (!countNines(p, m)) {
            answer();
            return;
        }
        if (*p != 'E' && *p != 'e')
            invalidPicture(*p);
    }
    ++p; // past the 'E'
    // The character after 'E' is the exponent sign: '+' gives plus and any other gives minus; it
    // is stepped over unless the picture ends there.
    eSign = *p == '+' ? kPlus : kMinus;
    if (*p != '\0')
        ++p;
    int exponentDigits = 0;
    // The exponent's nines are only checked: editDigits always writes two exponent digits, and
    // anything after them is refused.
    if (!countNines(p, exponentDigits)) {
        answer();
        return;
    }
    if (*p != '\0')
        invalidPicture(*p);
    answer();
}

ByteString ExternalFloat::getValueFromLongDouble(long double value) const
{
    // Eighteen significant digits are as many as a long double holds
    // faithfully: a value that came from decimal digits prints them again
    // (999.99, not 999.989999...), and the picture cuts what is beyond.
    return edit(value, kMaxDigits);
}

ExternalFloat ExternalFloat::ofBinaryFloat(const TNexternal_float& record, long double value, bool single)
{
    ExternalFloat out;
    out.record_ = record;
    // The fewest digits that read back as the same float or double, so a value from 0.1f is edited
    // from the single digit 1 with zeros after it.
    out.bytes_ = out.edit(value, shortestDigits(value, single));
    return out;
}

ExternalFloat ExternalFloat::ofHeldValue(const TNexternal_float& record, long double value)
{
    ExternalFloat out;
    out.record_ = record;
    out.bytes_ = out.edit(value, kHeldDigits);
    return out;
}

int ExternalFloat::shortestDigits(long double value, bool single)
{
    // Infinities, NaNs and values that are not exactly a float (or double) fall back to 18 digits.
    if (!std::isfinite(value))
        return kMaxDigits;
    const int most = single ? 9 : 17;
    if (single ? static_cast<long double>(static_cast<float>(value)) != value
               : static_cast<long double>(static_cast<double>(value)) != value)
        return kMaxDigits;
    // For (long double)0.1f, the one-digit print "1E-01" reads back as 0.1f, so 1 is returned; 9
    // and 17 digits always read back for float and double.
    for (int digits = 1; digits < most; ++digits) {
        char text[64];
        clocale_numbers::formatLongDouble(text, sizeof text, 'E', digits - 1, value);
        const bool same = single ? static_cast<long double>(clocale_numbers::toFloat(text, nullptr)) == value
                                 : static_cast<long double>(clocale_numbers::toDouble(text, nullptr)) == value;
        if (same)
            return digits;
    }
    return most;
}

ByteString ExternalFloat::edit(long double value, int significant) const
{
    char printed[64];
    // Printing with significant - 1 digits after the point yields exactly significant mantissa
    // digits, e.g. 123.45 with 5 prints "1.2345E+02".
    const int printedLength = clocale_numbers::formatLongDouble(printed, sizeof printed, 'E', significant - 1, value);
    // The mantissa digits of the printed text, its point skipped.
    std::string digits;
    const char* c = printed;
    if (*c == '-' || *c == '+')
        ++c;
    for (; (*c >= '0' && *c <= '9') || *c == '.'; ++c)
        if (*c != '.')
            digits += *c;
    const char* e = std::strchr(printed, 'E');
    if (printedLength <= 0 || e == nullptr || digits.empty())
        refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    // The printed exponent is the power of the leading digit; a printed '-' keeps the sign of
    // negative zero.
    return editDigits(value < 0 || (value == 0 && printed[0] == '-'), digits, std::atoi(e + 1));
}

ByteString ExternalFloat::editDigits(bool negative, const std::string& significant, int leadPower) const
{
    int n = 0;
    int m = 0;
    char point = 0;
    char mSign = 0;
    char eSign = 0;
    getPicAttributes(&n, &m, &point, &mSign, &eSign);
    if (n + m > kMaxDigits)
        refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    // The picture's digits: the first n + m, zeros after fewer.
    std::string digits = significant.substr(0, static_cast<size_t>(n + m));
    // Short digit strings are filled out with zeros, and long ones are cut, not rounded.
    digits.resize(static_cast<size_t>(n + m), '0');
    // The exponent puts the leading digit at power n - 1: "12345" with leadPower 2 (123.45) under
    // "+99.99E+99" takes "1234", and 2 + 1 - 2 = 1 gives "+12.34E+01".
    const int exponent = leadPower + 1 - n;
    const int magnitude = exponent < 0 ? -exponent : exponent;
    // Two positions can't hold the exponent, so the refusal names the value, e.g. "120" at
    // leadPower 150 gives "1.2E+150", with trailing zeros dropped.
    if (magnitude > 99) {
        // Two exponent positions cannot hold it: the value is named.
        std::string shown = (negative ? "-" : "") + significant.substr(0, 1);
        const size_t last = significant.find_last_not_of('0');
        if (last != std::string::npos && last > 0)
            shown += "." + significant.substr(1, last);
        shown += "E" + std::string(leadPower < 0 ? "-" : "+") + std::to_string(leadPower < 0 ? -leadPower : leadPower);
        throw InvalidOp(InvalidOp::RTRC_ExponentTooLarge, __PRETTY_FUNCTION__, __LINE__, shown.c_str());
    }

    ByteString out;
    // Minus for a negative value; otherwise plus when the picture asked for plus, else a blank.
    out += negative ? kMinus : (static_cast<unsigned char>(mSign) == kPlus ? kPlus : kBlank);
    for (int i = 0; i < n; ++i)
        out += static_cast<unsigned char>(0xF0 + (digits[static_cast<size_t>(i)] - '0'));
    // An implied point takes no position.
    if (static_cast<unsigned char>(point) != kImplied)
        out += static_cast<unsigned char>(point);
    for (int i = n; i < n + m; ++i)
        out += static_cast<unsigned char>(0xF0 + (digits[static_cast<size_t>(i)] - '0'));
    out += kE;
    out += exponent < 0 ? kMinus : (static_cast<unsigned char>(eSign) == kPlus ? kPlus : kBlank);
    out += static_cast<unsigned char>(0xF0 + magnitude / 10);
    out += static_cast<unsigned char>(0xF0 + magnitude % 10);
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "len=%d._val::%.*s<", static_cast<int>(out.length()),
                static_cast<int>(out.length()), reinterpret_cast<const char*>(out.data()));
    return out;
}

// --------------------------------------------------------------------------
// Reading the value

std::string ExternalFloat::decimalText() const
{
    int n = 0;
    int m = 0;
    char point = 0;
    getPicAttributes(&n, &m, &point, nullptr, nullptr);
    // The record must hold the sign, n + m digits, the 'E', the exponent sign and two exponent
    // digits, which makes n + m + 5; the point is not counted.
    if (static_cast<long long>(record_.length) < static_cast<long long>(n) + m + 5)
        refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "_value=%.*s", static_cast<int>(bytes_.length()),
                reinterpret_cast<const char*>(bytes_.data()));
    const bool implied = static_cast<unsigned char>(point) == kImplied;
    // Never read past the bytes held: missing positions read as zeros.
    const unsigned need = static_cast<unsigned>(n + m + (implied ? 0 : 1) + 5);
    // b is bytes_ lengthened with 0xF0 (an EBCDIC zero) to at least need bytes.
    const ByteString b(bytes_, 0, need > bytes_.length() ? need : bytes_.length(), 0xF0);
    // A position that holds no digit counts as 0 (the validity check
    // reports it).
    auto digit = [&](unsigned i) { return static_cast<char>(isDigit(b[i]) ? '0' + (b[i] - 0xF0) : '0'); };
    // Only a minus byte makes the value negative; plus and blank both read as positive.
    std::string text = b[0] == kMinus ? "-" : "";
    unsigned i = 1;
    for (int k = 0; k < n; ++k)
        text += digit(i++);
    if (!implied)
        ++i;
    for (int k = 0; k < m; ++k)
        text += digit(i++);
    if (n + m == 0)
        text += '0';
    ++i; // the 'E'
    const bool exponentNegative = b[i++] == kMinus;
    const int tens = digit(i++) - '0';
    const int units = digit(i++) - '0';
    // Subtracting m reads the mantissa digits as a whole number, e.g. "+12.34E+01" gives
    // "1234E-1".
    const int exponent = (exponentNegative ? -1 : 1) * (tens * 10 + units) - m;
    text += 'E';
    text += std::to_string(exponent);
    return text;
}

std::string ExternalFloat::fixedPointText(int digits, int scale) const
{
    const std::string text = decimalText();
    const bool negative = text[0] == '-';
    const size_t e = text.find('E');
    const std::string mantissa = text.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
    const int last = std::stoi(text.substr(e + 1)); // the power of the mantissa's last digit
    const int low = scale < 0 ? scale : 0;
    const int high = scale + digits - 1 > 0 ? scale + digits - 1 : 0;
    // The item spans powers scale to scale + digits - 1, widened to include 10^0; a span over 31
    // positions gives an empty text, and callers then go through a long double.
    if (high - low + 1 > 31)
        return {};
    // The digit of the value at a power of ten, 0 outside the item's own.
    auto at = [&](int power) -> char {
        if (power < scale || power > scale + digits - 1)
            return '0';
        // The index counts from the mantissa's end: mantissa "1234", last -1, power 2 gives 3 - 3
        // = 0, the '1'; so digits 3 and scale 0 yield "123", and the 4 falls outside the item.
        const long index = static_cast<long>(mantissa.size()) - 1 - (power - last);
        return index >= 0 && index < static_cast<long>(mantissa.size()) ? mantissa[static_cast<size_t>(index)] : '0';
    };
    std::string integer;
    // Leading zeros are skipped, but the digit at 10^0 is always written.
    for (int power = high; power >= 0; --power)
        if (!integer.empty() || at(power) != '0' || power == 0)
            integer += at(power);
    std::string fraction;
    for (int power = -1; power >= low; --power)
        fraction += at(power);
    // A value whose kept digits are all zero loses its minus sign.
    const bool zero = (integer + fraction).find_first_not_of('0') == std::string::npos;
    return (negative && !zero ? "-" : "") + integer + (fraction.empty() ? "" : "." + fraction);
}

std::string ExternalFloat::exactFixedPointText() const
{
    const std::string text = decimalText();
    const size_t e = text.find('E');
    // first is the first significant mantissa digit; if none comes before the 'E', the value is
    // zero.
    const size_t first = text.find_first_not_of("-0");
    if (first >= e)
        return "0";
    const int last = std::stoi(text.substr(e + 1));
    // For "-0012E-3": first 3, e 5, last -3, so high is -2; low -3 gives digits 4 and "-0.012".
    const int high = last + static_cast<int>(e - first) - 1; // the power of the first significant digit
    const int low = last < 0 ? last : 0;
    const int digits = (high > 0 ? high : 0) - low + 1;
    return digits > 31 ? std::string() : fixedPointText(digits, low);
}

ExternalFloat::operator long double() const
{
    const std::string text = decimalText();
    return clocale_numbers::toLongDouble(text.c_str(), nullptr);
}

ExternalFloat::operator long long() const
{
    // The value is truncated toward zero through the long double.
    return static_cast<long long>(static_cast<long double>(*this));
}

ExternalFloat::operator unsigned long long() const
{
    // A negative value converts modulo 2^64 through long long.
    return static_cast<unsigned long long>(static_cast<long long>(*this));
}

ExternalFloat::operator DecimalFloat() const
{
    return DecimalFloat(decimalText().c_str(), DecimalFloat::Size128);
}

bool ExternalFloat::operator!() const
{
    return static_cast<long double>(*this) == 0;
}

// --------------------------------------------------------------------------
// Other members

ExternalFloat& ExternalFloat::convert(const ExternalFloat& other)
{
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "v1=%.*s (%d)", static_cast<int>(other.bytes_.length()),
                reinterpret_cast<const char*>(other.bytes_.data()), static_cast<int>(other.record_.length));
    // The other's value is re-edited into this picture through a long double at 18 digits, so
    // digits beyond what the picture holds are cut.
    bytes_ = getValueFromLongDouble(static_cast<long double>(other));
    return *this;
}

int ExternalFloat::compare(const ExternalFloat& other) const
{
    // Orders by EBCDIC bytes, not by numeric value; when one text is a prefix of the other, the
    // shorter is less.
    const int byBytes = edited::comparePrefix(bytes_, other.bytes_);
    if (byBytes != 0)
        return byBytes;
    if (bytes_.length() == other.bytes_.length())
        return 0;
    return bytes_.length() < other.bytes_.length() ? -1 : 1;
}

ExternalFloat ExternalFloat::operator-() const
{
    ExternalFloat copy(*this);
    if (copy.bytes_.empty())
        return copy;
    // Only the sign byte changes: plus becomes minus, and minus or blank becomes plus.
    copy.bytes_[0] = copy.bytes_[0] == kPlus ? kMinus : kPlus;
    return copy;
}

void ExternalFloat::format(void* bytes, unsigned int size) const
{
    edited::copyOut(bytes_, bytes, size);
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "len=%d._val::%.*s<", static_cast<int>(size),
                static_cast<int>(bytes_.length()), reinterpret_cast<const char*>(bytes_.data()));
}

int ExternalFloat::format(char*) const
{
    return -1;
}

bool ExternalFloat::isValidExternalFloat(DataError* error) const
{
    static constexpr externalfloat::Alphabet ebcdic{kBlank, kPlus, kMinus,
                                                    kPoint, kE,    [](unsigned c) { return c >= 0xF0 && c <= 0xF9; }};
    // Positions beyond the bytes held are no characters at all.
    auto at = [&](unsigned i) -> unsigned { return i < bytes_.length() ? bytes_[i] : 0x00; };
    // Positions past the held bytes read as 0x00, which is none of the alphabet's characters, so a
    // short text is still checked against the full record_.length.
    return externalfloat::isValid(record_.length, at, ebcdic, error);
}

NationalExternalFloat ExternalFloat::convertToNationalExternalFloat() const
{
    TNnational_external_float r{};
    r.leaf = TE_NATIONAL_EXTERNAL_FLOAT;
    // Each byte becomes two, 0x00 then its ASCII character, so the length doubles; the record
    // points at the same picture text.
    r.length = record_.length * 2;
    r.picture = record_.picture;
    ByteString wide;
    for (unsigned i = 0; i < bytes_.length(); ++i) {
        const unsigned char b = bytes_[i];
        char c = ' ';
        if (isDigit(b)) {
            c = static_cast<char>('0' + (b - 0xF0));
        } else {
            switch (b) {
            case kPoint: c = '.'; break;
            case kComma: c = ','; break;
            case kPlus: c = '+'; break;
            case kMinus: c = '-'; break;
            case kBlank: c = ' '; break;
            case kE: c = 'E'; break;
            // An unknown byte is traced and written as a space.
            default: SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "char=%c", static_cast<char>(b)); break;
            }
        }
        wide += static_cast<unsigned char>(0x00);
        wide += static_cast<unsigned char>(c);
    }
    return NationalExternalFloat(r, wide);
}

// --------------------------------------------------------------------------
// The decimal classes' conversions from external floating-point values:
// the exact digits the item's powers of ten hold, moved in as a literal
// would be; through the nearest long double when they would be too many.

ZonedDecimal::ZonedDecimal(const ExternalFloat& source, const TNzoned_decimal& record)
    : ZonedDecimal(record, static_cast<long double>(0))
{
    // The item's precision and scale pick the exact digits; an empty text (a span over 31 digits)
    // falls back to the nearest long double.
    const std::string text = source.fixedPointText(record.precision, record.scale);
    if (text.empty())
        *this = ZonedDecimal(record, static_cast<long double>(source));
    else
        convert(ZonedDecimal(text.c_str()));
}

PackedDecimal::PackedDecimal(const ExternalFloat& source, const TNpacked_decimal& record)
    : PackedDecimal(record, static_cast<long double>(0))
{
    // The same path as the zoned form above, into packed digits.
    const std::string text = source.fixedPointText(record.precision, record.scale);
    if (text.empty())
        *this = PackedDecimal(record, static_cast<long double>(source));
    else
        convert(PackedDecimal(text.c_str()));
}

NationalDecimal::NationalDecimal(const ExternalFloat& source, const TNnational_decimal& record)
    : NationalDecimal(record, static_cast<long double>(0))
{
    // The same path again, into national digits.
    const std::string text = source.fixedPointText(record.precision, record.scale);
    if (text.empty())
        *this = NationalDecimal(record, static_cast<long double>(source));
    else
        convert(NationalDecimal(text.c_str()));
}

// The nearest long double of at most 18 mantissa digits gives them back.
FixedPointBinary::FixedPointBinary(const ExternalFloat& source, const TNfixed_point_binary& record)
    : FixedPointBinary(record, static_cast<long double>(source), kMaxDigits)
{}
