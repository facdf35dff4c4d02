/*
 * Turns SQL literal text into values and target bytes: 64-bit integers, hex strings, packed and
 * zoned decimals, binary floating point and decimal floating point. Readers with a length take
 * text that need not end in a nul; the nul-terminated overloads treat null as empty, and those
 * without a fault argument drop the fault. Decimal text is read into digits and a scale, checked
 * against the precision and scale packed in the length word, cut to the scale and then converted.
 * A buffer handed back is new and belongs to the caller.
 */
#include "tree/SqlLiteralReaders.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "datatypes/DecNumberBinding.h"
#include "datatypes/PackedDecimalRoutines.h"
#include "datatypes/ZonedDecimalRoutines.h"
#include "machine/DigitConvert.h"
#include "services/CLocaleNumbers.h"
#include "services/InvalidOp.h"
#include "services/SVC.h"

namespace {

// The most digits a packed or zoned number read from text may have.
constexpr std::size_t maxDecimalDigits = 31;

// The digits of a decimal number and the count of them after its point.
struct DecimalText {
    bool negative = false;
    std::string digits;
    // Digits after the point: 12.340 has digits 12340 and scale 3.
    int scale = 0;
};

// Reads sign, digits and point; false (traced, fault set) on bad input.
bool readDecimalText(const char* text, std::size_t length, DecimalText& number, SqlReadFault& fault,
                     const char* function)
{
    // The fault stays invalid on every early return.
    fault = SqlReadFault::invalid;
    bool point = false;
    // A sign is accepted only as the first character; blanks, exponents and a second point are
    // refused.
    for (std::size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            number.digits.push_back(c);
            if (point)
                ++number.scale;
        } else if (c == '.') {
            if (point) {
                SVC::fTrace(function, __LINE__, "Input string contains more than one decimal");
                return false;
            }
            point = true;
        } else if (i == 0 && (c == '+' || c == '-')) {
            number.negative = c == '-';
        } else {
            SVC::fTrace(function, __LINE__, "Input string contains an invalid character %c", c);
            return false;
        }
    }
    // A lone sign or point holds no digits.
    if (number.digits.empty()) {
        SVC::fTrace(function, __LINE__, "Input string holds no digits");
        return false;
    }
    fault = SqlReadFault::none;
    return true;
}

// The number as it is assigned at a scale: decimal places beyond it cut,
// leading zeros dropped (one kept). Its digits then number at most the
// integer digits that fitsDecimal allowed plus the scale; more than a
// decimal ever holds is too large (traced, fault set).
bool cutToScale(DecimalText& number, int scale, SqlReadFault& fault, const char* function)
{
    // Example at scale 2: 1.2345 becomes digits 123 with scale 2; at scale 0, .001 loses every
    // digit and becomes 0.
    if (number.scale > scale) {
        number.digits.resize(number.digits.size() - std::size_t(number.scale - scale));
        number.scale = scale;
        if (number.digits.empty())
            number.digits = "0";
    }
    const std::size_t integerCount = number.digits.size() - std::size_t(number.scale);
    // Zeros are dropped only from the integer part and never the last digit: 007.50 becomes 7.50,
    // 000 becomes 0 and 0.05 becomes .05.
    const std::size_t zeros = std::min(number.digits.find_first_not_of('0'), integerCount);
    number.digits.erase(0, std::min(zeros, number.digits.size() - 1));
    if (number.digits.size() <= maxDecimalDigits)
        return true;
    SVC::fTrace(function, __LINE__, "Input string holds %zu digits; at most %zu are allowed", number.digits.size(),
                maxDecimalDigits);
    fault = SqlReadFault::tooLarge;
    return false;
}

// Whether the number, its decimal places beyond scale cut, has at most
// precision digits; false (traced, fault tooLarge) when its integer digits
// do not fit.
bool fitsDecimal(const DecimalText& number, int precision, int scale, SqlReadFault& fault, const char* function)
{
    // The digits counted are the integer part plus exactly scale places, padded with zeros or cut;
    // leading zeros do not count. At precision 5, scale 2, 123.456 keeps 12345 and fits, while
    // 1234.5 keeps 123450 and does not.
    const std::size_t integerCount = number.digits.size() - std::size_t(number.scale);
    std::string kept = number.digits.substr(0, integerCount);
    if (scale > 0) {
        std::string places = number.digits.substr(integerCount, std::size_t(scale));
        places.resize(std::size_t(scale), '0');
        kept += places;
    } else if (scale < 0) {
        kept.resize(kept.size() - std::min(kept.size(), std::size_t(-scale)));
    }
    const std::size_t significant = kept.size() - std::min(kept.find_first_not_of('0'), kept.size());
    if (significant <= std::size_t(std::max(precision, 0)))
        return true;
    SVC::fTrace(function, __LINE__, "Input string does not fit precision %d and scale %d", precision, scale);
    fault = SqlReadFault::tooLarge;
    return false;
}

// A copy of the converted bytes in a buffer of the caller's.
std::uint32_t handOut(const unsigned char* bytes, std::uint32_t count, unsigned char** out)
{
    // A null from the converter means failure: nothing is handed out and 0 is returned. The new
    // array belongs to the caller, to be freed with delete[].
    if (bytes == nullptr)
        return 0;
    *out = new unsigned char[count];
    std::memcpy(*out, bytes, count);
    return count;
}

int hexDigit(unsigned char c)
{
    const DigitConvert& digits = DigitConvert::instance();
    // The value of a hex digit, or -1 for any other character.
    return digits.isDigit(c, DigitConvert::hexadecimal) ? static_cast<int>(digits.value(c)) : -1;
}

} // namespace

bool readSqlInt(const char* text, std::size_t length, std::int64_t& value)
{
    SqlReadFault fault = SqlReadFault::none;
    return readSqlInt(text, length, value, fault);
}

// The magnitude is built unsigned and the sign applied last, so -9223372036854775808 is read
// although its magnitude exceeds INT64_MAX.
bool readSqlInt(const char* text, std::size_t length, std::int64_t& value, SqlReadFault& fault)
{
    value = 0;
    fault = SqlReadFault::invalid;
    std::uint64_t magnitude = 0;
    bool negative = false;
    std::size_t digits = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            const unsigned d = static_cast<unsigned>(c - '0');
            // Checked before multiplying so the magnitude never wraps; the overflow is tooLarge
            // only when every remaining character is a digit, otherwise invalid.
            if (magnitude > (UINT64_MAX - d) / 10) {
                // The rest must still be digits for the text to be a number.
                std::size_t end = i;
                while (end < length && text[end] >= '0' && text[end] <= '9')
                    ++end;
                fault = end == length ? SqlReadFault::tooLarge : SqlReadFault::invalid;
                SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Input string overflows 64 bits");
                return false;
            }
            magnitude = magnitude * 10 + d;
            ++digits;
        } else if (i == 0 && (c == '+' || c == '-')) {
            negative = c == '-';
        } else {
            SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Input string contains an invalid character %c", c);
            return false;
        }
    }
    // Empty text or a lone sign is invalid.
    if (digits == 0)
        return false;
    // The negative limit is one larger: 2^63 after a minus, 2^63 - 1 otherwise.
    const std::uint64_t limit = negative ? (std::uint64_t(1) << 63) : (std::uint64_t(1) << 63) - 1;
    if (magnitude > limit) {
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Input string overflows 64 bits");
        fault = SqlReadFault::tooLarge;
        return false;
    }
    fault = SqlReadFault::none;
    // Subtracting from 0 in unsigned arithmetic gives the two's complement, so a magnitude of 2^63
    // becomes INT64_MIN.
    value = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    return true;
}

std::int64_t readSqlInt(const char* text)
{
    std::int64_t value = 0;
    if (text != nullptr)
        readSqlInt(text, std::strlen(text), value);
    return value;
}

// Example for 0A1B2C (three pairs): size 2 right-aligned gives 1B 2C, size 2 otherwise 0A 1B; size
// 5 right-aligned gives 00 00 0A 1B 2C, while size 5 left-aligned returns only the three bytes.
// Size 0 takes the pair count.
std::uint32_t readHex(const char* text, std::size_t length, std::uint32_t size, unsigned char** out, int rightAlign)
{
    *out = nullptr;
    // An odd count is refused before any byte is read.
    if (length % 2 != 0) {
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Input string %s must contain an even number of characters",
                    std::string(text, length).c_str());
        return 0;
    }
    const std::size_t pairs = length / 2;
    if (size == 0)
        size = static_cast<std::uint32_t>(pairs);
    std::size_t first = 0;    // the first pair used
    std::size_t used = pairs; // how many pairs are used
    std::size_t at = 0;       // where the first one goes
    std::size_t bufferLength = pairs;
    if (size < pairs) {
        used = size;
        bufferLength = size;
        first = rightAlign == 1 ? pairs - size : 0;
    } else if (size > pairs && rightAlign == 1) {
        bufferLength = size;
        at = size - pairs;
    }
    // Empty text yields no buffer and a count of 0.
    if (bufferLength == 0)
        return 0;
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[bufferLength]());
    for (std::size_t i = 0; i < used; ++i) {
        const unsigned char high = static_cast<unsigned char>(text[2 * (first + i)]);
        const unsigned char low = static_cast<unsigned char>(text[2 * (first + i) + 1]);
        const int h = hexDigit(high);
        const int l = hexDigit(low);
        if (h < 0 || l < 0) {
            SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Invalid character %c in input string", h < 0 ? high : low);
            return 0;
        }
        buffer[at + i] = static_cast<unsigned char>(h * 16 + l);
    }
    // The pairs not used are checked too: bad input is bad wherever it is.
    for (std::size_t i = 0; i < 2 * pairs; ++i) {
        if (hexDigit(static_cast<unsigned char>(text[i])) < 0) {
            SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Invalid character %c in input string", text[i]);
            return 0;
        }
    }
    *out = buffer.release();
    return static_cast<std::uint32_t>(bufferLength);
}

std::uint32_t readHex(const char* text, std::uint32_t size, unsigned char** out, int rightAlign)
{
    return readHex(text != nullptr ? text : "", text != nullptr ? std::strlen(text) : 0, size, out, rightAlign);
}

std::uint32_t readSqlPackedDecimal(const char* text, std::size_t textLength, std::uint32_t length, unsigned char** out)
{
    SqlReadFault fault = SqlReadFault::none;
    return readSqlPackedDecimal(text, textLength, length, out, fault);
}

std::uint32_t readSqlPackedDecimal(const char* text, std::size_t textLength, std::uint32_t length, unsigned char** out,
                                   SqlReadFault& fault)
{
    *out = nullptr;
    DecimalText number;
    // Bits 8 to 15 hold the precision, the low byte the scale: 0x0502 is precision 5, scale 2.
    const int precision = static_cast<int>((length >> 8) & 0xFF);
    const int scale = static_cast<int>(length & 0xFF);
    // fitsDecimal looks at the uncut digits, counting only the places the scale keeps; cutToScale
    // then trims them for packing.
    if (!readDecimalText(text, textLength, number, fault, __PRETTY_FUNCTION__) ||
        !fitsDecimal(number, precision, scale, fault, __PRETTY_FUNCTION__) ||
        !cutToScale(number, scale, fault, __PRETTY_FUNCTION__))
        return 0;
    // Packed two digits a byte, a leading zero nibble for an even count,
    // the sign nibble last.
    const std::size_t count = number.digits.size();
    // Example: digits 1234 make nibbles 01234, packed as 01 23 4C for a positive number, the sign
    // in the low nibble of the last byte.
    std::string nibbles = (count % 2 == 0 ? "0" : "") + number.digits;
    // Room for 31 digits and the sign: 16 bytes.
    unsigned char work[maxDecimalDigits / 2 + 1] = {};
    for (std::size_t i = 0; i < nibbles.size(); ++i) {
        const unsigned d = static_cast<unsigned>(nibbles[i] - '0');
        work[i / 2] = static_cast<unsigned char>(work[i / 2] | (i % 2 == 0 ? d << 4 : d));
    }
    work[count / 2] = static_cast<unsigned char>(work[count / 2] | (number.negative ? 0x0D : 0x0C));
    const unsigned char* converted =
        dtConvertPackedDecimal(work, static_cast<int>(count), number.scale, precision, scale, 1, nullptr);
    // The converted result has precision/2 + 1 bytes, 3 for precision 5.
    return handOut(converted, static_cast<std::uint32_t>(precision / 2 + 1), out);
}

std::uint32_t readSqlPackedDecimal(const char* text, std::uint32_t length, unsigned char** out)
{
    return readSqlPackedDecimal(text != nullptr ? text : "", text != nullptr ? std::strlen(text) : 0, length, out);
}

std::uint32_t readSqlZonedDecimal(const char* text, std::size_t textLength, std::uint32_t length, unsigned char** out)
{
    SqlReadFault fault = SqlReadFault::none;
    return readSqlZonedDecimal(text, textLength, length, out, fault);
}

std::uint32_t readSqlZonedDecimal(const char* text, std::size_t textLength, std::uint32_t length, unsigned char** out,
                                  SqlReadFault& fault)
{
    *out = nullptr;
    DecimalText number;
    const int precision = static_cast<int>((length >> 8) & 0xFF);
    const int scale = static_cast<int>(length & 0xFF);
    if (!readDecimalText(text, textLength, number, fault, __PRETTY_FUNCTION__) ||
        !fitsDecimal(number, precision, scale, fault, __PRETTY_FUNCTION__) ||
        !cutToScale(number, scale, fault, __PRETTY_FUNCTION__))
        return 0;
    // EBCDIC zoned with a leading separate sign.
    unsigned char work[maxDecimalDigits + 1];
    // The sign byte comes first, then each digit with zone nibble F.
    work[0] = number.negative ? 0x60 : 0x4E;
    for (std::size_t i = 0; i < number.digits.size(); ++i)
        work[i + 1] = static_cast<unsigned char>(0xF0 + (number.digits[i] - '0'));
    const unsigned char* converted =
        dtConvertZonedDecimal(work, static_cast<int>(number.digits.size()), number.scale, 4, precision, scale, 4);
    // Zoned output has one byte per digit of the precision plus one for the sign.
    return handOut(converted, static_cast<std::uint32_t>(precision + 1), out);
}

std::uint32_t readSqlZonedDecimal(const char* text, std::uint32_t length, unsigned char** out)
{
    return readSqlZonedDecimal(text != nullptr ? text : "", text != nullptr ? std::strlen(text) : 0, length, out);
}

namespace {

[[noreturn]] void badFloat(const std::string& text)
{
    // Every float syntax failure ends here, traced and thrown as a parser error.
    SVC::fTrace("long double readSqlFloat(const char*)", __LINE__, "Bad float string: %s", text.c_str());
    throw InvalidOp(InvalidOp::RTRC_ParserError, "long double readSqlFloat(const char*)", __LINE__);
}

// Whether nothing but blanks follows.
bool onlyBlanks(const char* rest)
{
    // Only spaces, not tabs or newlines, may trail a number.
    while (*rest == ' ')
        ++rest;
    return *rest == 0;
}

// "0x" digits ["." digits] ("p"|"P") exponent, after the prefix; nothing
// but blanks may follow the exponent.
long double readHexFloat(const std::string& whole, std::size_t at, bool negative)
{
    // 0x with nothing after it is refused.
    if (at >= whole.size())
        badFloat(whole);
    long double value = 0;
    // Example: 0x1.8p1 reads 1, then 8/16, giving 1.5, and the exponent 1 doubles it to 3.
    for (; at < whole.size() && hexDigit(static_cast<unsigned char>(whole[at])) >= 0; ++at)
        value = value * 16 + hexDigit(static_cast<unsigned char>(whole[at]));
    if (at < whole.size() && whole[at] == '.') {
        long double weight = 1;
        for (++at; at < whole.size() && hexDigit(static_cast<unsigned char>(whole[at])) >= 0; ++at) {
            weight /= 16;
            value += hexDigit(static_cast<unsigned char>(whole[at])) * weight;
        }
    }
    // The binary exponent is required, so 0x1A alone is refused.
    if (at >= whole.size() || (whole[at] != 'p' && whole[at] != 'P'))
        badFloat(whole);
    const char* digits = whole.c_str() + at + 1;
    // A blank right after p is refused, though strtol would skip it.
    if (*digits == ' ')
        badFloat(whole);
    char* end = nullptr;
    const long exponent = std::strtol(digits, &end, 10);
    if (end == digits || !onlyBlanks(end))
        badFloat(whole);
    // The exponent is clamped to ±100000 so the cast to int cannot overflow.
    value = std::ldexp(value, static_cast<int>(std::clamp<long>(exponent, -100000, 100000)));
    return negative ? -value : value;
}

// A decimal number and nothing but blanks after it; belowRange when it is
// not zero but nearer zero than a long double holds.
bool readDecimalFloat(const std::string& whole, long double& value, bool& belowRange)
{
    const char* start = whole.c_str();
    char* end = nullptr;
    errno = 0;
    // The whole text is given, so leading blanks and the sign are read by the conversion itself.
    value = clocale_numbers::toLongDouble(start, &end);
    if (end == start || !onlyBlanks(end))
        return false;
    // belowRange is set only for ERANGE with a zero value.
    belowRange = errno == ERANGE && value == 0;
    return true;
}

} // namespace

long double readSqlFloat(const char* text, std::size_t length)
{
    bool belowRange = false;
    return readSqlFloat(text, length, belowRange);
}

long double readSqlFloat(const char* text, std::size_t length, bool& belowRange)
{
    belowRange = false;
    std::string whole(text, length);
    // An embedded nul is refused: the conversion would stop there while bytes after it are still
    // part of the input.
    if (whole.find('\0') != std::string::npos)
        badFloat(whole);
    std::size_t at = 0;
    while (at < whole.size() && whole[at] == ' ')
        ++at;
    // Blanks and any run of signs are skipped to find a 0x prefix; the hex value is negative only
    // when the first sign is a minus.
    const bool negative = at < whole.size() && whole[at] == '-';
    while (at < whole.size() && (whole[at] == '+' || whole[at] == '-'))
        ++at;
    while (at < whole.size() && whole[at] == ' ')
        ++at;
    // Hex text is read here; any other text goes through readDecimalFloat on the whole text.
    if (at + 1 < whole.size() && whole[at] == '0' && (whole[at + 1] == 'x' || whole[at + 1] == 'X'))
        return readHexFloat(whole, at + 2, negative);

    // A number, or one whose exponent is written with d or q (Fortran's
    // 1.5d3); a character after it is no part of a number (12a is no 12).
    long double value = 0;
    if (readDecimalFloat(whole, value, belowRange))
        return value;
    // Only the first of d, D, q or Q found picks the letter, and every copy of it becomes e: 1.5d3
    // reads as 1500, while 1d2q3 becomes 1e2q3 and fails.
    const std::size_t exponent = whole.find_first_of("dDqQ");
    if (exponent != std::string::npos) {
        const char letter = whole[exponent];
        for (char& c : whole)
            if (c == letter)
                c = 'e';
        if (readDecimalFloat(whole, value, belowRange))
            return value;
    }
    // The trace shows the text as given, not the rewritten one.
    badFloat(std::string(text, length));
}

long double readSqlFloat(const char* text)
{
    return readSqlFloat(text != nullptr ? text : "", text != nullptr ? std::strlen(text) : 0);
}

unsigned readSqlDecFloat(const char* text, std::size_t length, unsigned size, unsigned char* out)
{
    SqlReadFault fault = SqlReadFault::none;
    return readSqlDecFloat(text, length, size, out, fault);
}

unsigned readSqlDecFloat(const char* text, std::size_t length, unsigned size, unsigned char* out, SqlReadFault& fault)
{
    fault = SqlReadFault::invalid;
    // Only 4, 8 and 16 bytes are encodings; any other size gives kind 0 and is refused.
    const int kind = size == 4    ? DEC_INIT_DECIMAL32
                     : size == 8  ? DEC_INIT_DECIMAL64
                     : size == 16 ? DEC_INIT_DECIMAL128
                                  : 0;
    if (kind == 0) {
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Invalid size of %d for a decimal float", size);
        return 0;
    }
    const std::string whole(text, length);
    if (whole.find('\0') != std::string::npos) {
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Bad input string: %s", whole.c_str());
        return 0;
    }
    decContext context;
    decimalContext(context, kind);
    // 16 bytes hold the largest encoding; only size of them are copied out.
    unsigned char encoded[16] = {};
    if (size == 4)
        decimal32FromString(reinterpret_cast<decimal32*>(encoded), whole.c_str(), &context);
    else if (size == 8)
        decimal64FromString(reinterpret_cast<decimal64*>(encoded), whole.c_str(), &context);
    else
        decimal128FromString(reinterpret_cast<decimal128*>(encoded), whole.c_str(), &context);
    // Every status is traced, but only a syntax error or an overflow refuses the value; other
    // status bits, such as rounding, leave it accepted.
    if (context.status != 0)
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "%s", decContextStatusToString(&context));
    // Text that is no number would be stored as a NaN: refused instead.
    if ((context.status & DEC_Conversion_syntax) != 0)
        return 0;
    // A finite number beyond the format's range would be stored as an
    // infinity: refused, as an integer too large is.
    if ((context.status & DEC_Overflow) != 0) {
        fault = SqlReadFault::tooLarge;
        return 0;
    }
    // out must have room for size bytes; nothing is written to it on any failure.
    fault = SqlReadFault::none;
    // The library's encoding is in host byte order; the target's is big-endian.
    for (unsigned i = 0; i < size; ++i)
        out[i] = encoded[size - 1 - i];
    return size;
}

unsigned readSqlDecFloat(const char* text, unsigned size, unsigned char* out)
{
    return readSqlDecFloat(text != nullptr ? text : "", text != nullptr ? std::strlen(text) : 0, size, out);
}
