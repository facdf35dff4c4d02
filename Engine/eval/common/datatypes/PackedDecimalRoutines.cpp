// The packed decimal routines that check, compare, re-digit, scale,
// compress, convert and format. The arithmetic is in PackedDecimalArithmetic.cpp.
#include "datatypes/PackedDecimalRoutines.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "datatypes/DecNumberBinding.h"
#include "datatypes/PackedDecimalDigits.h"
#include "services/CLocaleNumbers.h"

// ------------------------------------------------------------ tables

namespace {

// Maps one byte to the two-digit number its nibbles spell, high nibble as tens: 0x47 gives 47, a
// low nibble above 9 counts as 0 so 0x4C gives 40, and a high nibble above 9 gives 100 whatever
// the low one, so 0xA3 gives 100. The 256-entry packedBcdToValue table below is built from it at
// compile time.
constexpr unsigned char bcdValue(int byte)
{
    int high = byte >> 4;
    int low = byte & 15;
    if (high > 9)
        return 100;
    return static_cast<unsigned char>(10 * high + (low > 9 ? 0 : low));
}

// EBCDIC characters of the decimal texts.
constexpr unsigned char ebcdicMinus = 0x60;
constexpr unsigned char ebcdicPlus = 0x4E;
constexpr unsigned char ebcdicPoint = 0x4B;
constexpr unsigned char ebcdicSpace = 0x40;
constexpr unsigned char ebcdicZero = 0xF0;
// Written by format after the last decimal and before the terminating NUL; toLongDouble stops
// reading at it.
constexpr unsigned char textEnd = 0xC4;

// Bytes of the result areas of the re-digit, scale and compress routines,
// and their filler.
constexpr int areaBytes = PackedDecimalMaxBytes;
// Each area is filled with this before a routine writes its result, so bytes past the result's own
// length hold the filler rather than an earlier result's digits.
constexpr unsigned char areaFiller = 0xEE;

} // namespace

extern "C" {

// Entry k is 10^k for k from 0 to 19; 10^19 is the largest power of ten an unsigned 64-bit value
// holds.
const uint64_t packedPowersOfTen[20] = {1ULL,
                                        10ULL,
                                        100ULL,
                                        1000ULL,
                                        10000ULL,
                                        100000ULL,
                                        1000000ULL,
                                        10000000ULL,
                                        100000000ULL,
                                        1000000000ULL,
                                        10000000000ULL,
                                        100000000000ULL,
                                        1000000000000ULL,
                                        10000000000000ULL,
                                        100000000000000ULL,
                                        1000000000000000ULL,
                                        10000000000000000ULL,
                                        100000000000000000ULL,
                                        1000000000000000000ULL,
                                        10000000000000000000ULL};
// Index 0 picks a byte's low nibble and index 1 its high nibble; packedNibbleShift gives the
// matching shift, 0 or 4, that brings that nibble to the low bits.
const unsigned char packedNibbleMask[2] = {0x0F, 0xF0};
const unsigned char packedNibbleShift[2] = {0, 4};
// The EBCDIC characters of the digits 0 to 9, indexed by digit.
const unsigned char packedEbcdicDigits[10] = {0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9};
// One entry per byte value, each the bcdValue of that byte.
const unsigned char packedBcdToValue[256] = {
#define ROW(h)                                                                                                         \
    bcdValue(h * 16 + 0), bcdValue(h * 16 + 1), bcdValue(h * 16 + 2), bcdValue(h * 16 + 3), bcdValue(h * 16 + 4),      \
        bcdValue(h * 16 + 5), bcdValue(h * 16 + 6), bcdValue(h * 16 + 7), bcdValue(h * 16 + 8), bcdValue(h * 16 + 9),  \
        bcdValue(h * 16 + 10), bcdValue(h * 16 + 11), bcdValue(h * 16 + 12), bcdValue(h * 16 + 13),                    \
        bcdValue(h * 16 + 14), bcdValue(h * 16 + 15)
    ROW(0), ROW(1),  ROW(2),  ROW(3),  ROW(4),  ROW(5),  ROW(6), ROW(7), ROW(8),
    ROW(9), ROW(10), ROW(11), ROW(12), ROW(13), ROW(14), ROW(15)
#undef ROW
};
// Entry v packs v modulo 100 as two digits, tens in the high nibble: TEN(t) covers v from 10t to
// 10t+9 with high nibble t%10, so 37 gives 0x37 and 137 also gives 0x37, the hundred being
// dropped.
const unsigned char packedValueToBcd[200] = {
#define TEN(t)                                                                                                         \
    (t % 10) << 4 | 0, (t % 10) << 4 | 1, (t % 10) << 4 | 2, (t % 10) << 4 | 3, (t % 10) << 4 | 4, (t % 10) << 4 | 5,  \
        (t % 10) << 4 | 6, (t % 10) << 4 | 7, (t % 10) << 4 | 8, (t % 10) << 4 | 9
    TEN(0),  TEN(1),  TEN(2),  TEN(3),  TEN(4),  TEN(5),  TEN(6),  TEN(7),  TEN(8), TEN(9), TEN(10),
    TEN(11), TEN(12), TEN(13), TEN(14), TEN(15), TEN(16), TEN(17), TEN(18), TEN(19)
#undef TEN
};

} // extern "C"

// ------------------------------------------------------------ internal steps

namespace packed {

namespace {

// redigit's digits when the shift ss - sd is even: each digit keeps its
// nibble within a byte, so whole bytes move, and the nibbles that are no
// digits of the source (its sign, its pad) are cleared where they land on
// digits of the result. Whether every digit is zero.
bool redigitBytes(const unsigned char* src, int ps, int ss, int pd, int sd, unsigned char* out)
{
    const int srcLast = ps / 2;
    const int dstLast = pd / 2;
    // Target byte j holds the nibbles of source byte j + m.
    const int m = (nibbles(ps) - nibbles(pd) - (ss - sd)) / 2;
    for (int j = 0; j <= dstLast; ++j) {
        const int i = j + m;
        out[j] = i >= 0 && i <= srcLast ? src[i] : 0;
    }
    const int signAt = srcLast - m;
    // Only a source sign that lands on a digit byte is cleared here; one landing in the result's
    // last byte goes with that byte's low nibble below.
    if (signAt >= 0 && signAt < dstLast)
        out[signAt] = static_cast<unsigned char>(out[signAt] & 0xF0);
    // An even source precision has a pad nibble first; it lands in the high nibble of byte -m and
    // is cleared when that byte lies in the result.
    if (ps % 2 == 0 && -m >= 0 && -m <= dstLast)
        out[-m] = static_cast<unsigned char>(out[-m] & 0x0F);
    // An even result precision has its own pad nibble first, kept zero.
    if (pd % 2 == 0)
        out[0] = static_cast<unsigned char>(out[0] & 0x0F);
    // The result's sign nibble is cleared so the zero test below sees digits only; redigit writes
    // the sign afterwards.
    out[dstLast] = static_cast<unsigned char>(out[dstLast] & 0xF0);
    for (int j = 0; j <= dstLast; ++j)
        if (out[j] != 0)
            return false;
    return true;
}

} // namespace

// Re-expresses src, of ps digits and ss decimals, as pd digits and sd decimals by aligning the
// decimal points, so digits below 10^-sd and above 10^(pd-sd-1) are dropped, not rounded. An even
// shift moves whole bytes through redigitBytes, an odd one moves digit by digit. With signedFlag
// the source sign is kept, a negative zero becoming positive; without it the sign nibble is the
// unsigned F. allZero, when given, reports whether every kept digit is zero.
void redigit(const unsigned char* src, int ps, int ss, int pd, int sd, int signedFlag, int* allZero, unsigned char* out)
{
    const int srcNibbles = nibbles(ps);
    const int dstNibbles = nibbles(pd);
    if ((ss - sd) % 2 == 0) {
        const bool zero = redigitBytes(src, ps, ss, pd, sd, out);
        int sign = 0;
        if (signedFlag) {
            sign = packedSign(src, ps);
            if (sign < 0 && zero)
                sign = 1;
        }
        packedSetSign(out, pd, sign);
        if (allZero != nullptr)
            *allZero = zero ? 1 : 0;
        return;
    }
    bool zero = true;
    // Target digit r from the right has the power 10^(r-1-sd); the source
    // digit of that power is ss - sd + r from the right, when it exists.
    for (int r = 1; r <= pd; ++r) {
        // Example: ss = 2 and sd = 1 give from = r + 1, so the result's tenths digit, r = 1, comes
        // from the source's second digit from the right, its own tenths.
        int from = ss - sd + r;
        int digit = 0;
        if (from >= 1 && from <= ps) {
            digit = nibble(src, srcNibbles - from + 1);
            if (digit != 0)
                zero = false;
        }
        setNibble(out, dstNibbles - r + 1, digit);
    }
    if (dstNibbles > pd)
        setNibble(out, 1, 0);
    int sign = 0;
    if (signedFlag) {
        sign = packedSign(src, ps);
        if (sign < 0 && zero)
            sign = 1;
    }
    // The sign nibble is cleared before packedSetSign writes the new sign into it.
    out[pd / 2] = static_cast<unsigned char>(out[pd / 2] & 0xF0);
    packedSetSign(out, pd, sign);
    if (allZero != nullptr)
        *allZero = zero ? 1 : 0;
}

// Moves src's digits n places toward the right into dst, dropping the n lowest, or -n places left
// for a negative n; digits that do not fit in dst are lost. With roundFlag and n above 0, a
// highest dropped digit of 5 or more adds one: 12355 shifted by 2 gives 124, 12345 gives 123. The
// source's sign nibble is copied unchanged.
void shift(const unsigned char* src, int ps, unsigned char* dst, int pd, int n, bool roundFlag)
{
    const int length = byteLength(pd);
    const int dstNibbles = nibbles(pd);
    const int srcNibbles = nibbles(ps);
    const int sign = signNibble(src, ps);
    // When no source digit can reach dst the result is a positive zero, sign C, whatever the
    // source's sign. With rounding a shift by exactly ps still has a result, since the top source
    // digit is then the one rounded on: a single digit 7 shifted by 1 gives 1.
    const bool nothingLeft = n >= 0 ? (roundFlag ? n > ps : n >= ps) : pd <= -n;
    if (nothingLeft) {
        std::memset(dst, 0, static_cast<size_t>(length));
        dst[length - 1] = 0x0C;
        return;
    }
    // Digit r from the right of dst is digit r+n from the right of src.
    int digits[PackedDecimalMaxDigits + 1];
    for (int r = 1; r <= dstNibbles; ++r)
        digits[r - 1] = digitFromRight(src, srcNibbles, r + n);
    if (roundFlag && n > 0 && digitFromRight(src, srcNibbles, n) >= 5) {
        int carry = 1;
        for (int r = 1; r <= dstNibbles && carry; ++r) {
            int value = digits[r - 1] + carry;
            digits[r - 1] = value % 10;
            carry = value / 10;
        }
        // A carry out of the top is lost.
    }
    std::memset(dst, 0, static_cast<size_t>(length));
    for (int r = 1; r <= dstNibbles; ++r)
        setNibble(dst, dstNibbles - r + 1, digits[r - 1]);
    if (dstNibbles > pd)
        setNibble(dst, 1, 0);
    setSignNibble(dst, pd, sign);
}

namespace {

bool isBlank(unsigned char c)
{
    // ASCII blanks and the EBCDIC space are skipped alike before a number.
    return c == ' ' || c == '\t' || c == ebcdicSpace;
}
// The digit value of an ASCII or EBCDIC digit, or -1.
int digitValue(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= ebcdicZero && c <= ebcdicZero + 9)
        return c - ebcdicZero;
    return -1;
}

} // namespace

// Reads blanks, an optional ASCII or EBCDIC sign, integer digits and an optional point with
// decimals, with no exponent; reading stops at the first other character, which is not checked, so
// "12abc" reads as 12. It fails only when there is no digit on either side of the point. A zero
// result gets a positive sign even after a minus.
bool scan(const char* text, int p, int s, unsigned char* out)
{
    if (text == nullptr || !validShape(p, s))
        return false;
    const unsigned char* t = reinterpret_cast<const unsigned char*>(text);
    while (isBlank(*t))
        ++t;
    bool minus = false;
    if (*t == '-' || *t == ebcdicMinus) {
        minus = true;
        ++t;
    } else if (*t == '+' || *t == ebcdicPlus) {
        ++t;
    }
    const unsigned char* integer = t;
    while (digitValue(*t) >= 0)
        ++t;
    const int integerDigits = static_cast<int>(t - integer);
    const unsigned char* fraction = t;
    int fractionDigits = 0;
    if (*t == '.' || *t == ebcdicPoint) {
        fraction = ++t;
        while (digitValue(*t) >= 0)
            ++t;
        fractionDigits = static_cast<int>(t - fraction);
    }
    if (integerDigits == 0 && fractionDigits == 0)
        return false;

    // The last p - s integer digits and the first s decimals are kept.
    const int length = byteLength(p);
    const int total = nibbles(p);
    std::memset(out, 0, static_cast<size_t>(length));
    bool zero = true;
    for (int r = 1; r <= p; ++r) {
        // Example: "-1234.5678" with p = 5 and s = 2 keeps the integer digits of powers 2 to 0,
        // 234, and the decimals 56, giving -234.56.
        int power = r - 1 - s; // the digit's power of ten
        int digit = 0;
        if (power >= 0) {
            if (power < integerDigits)
                digit = digitValue(integer[integerDigits - 1 - power]);
        } else if (-power <= fractionDigits) {
            digit = digitValue(fraction[-power - 1]);
        }
        if (digit != 0)
            zero = false;
        setNibble(out, total - r + 1, digit);
    }
    packedSetSign(out, p, minus && !zero ? -1 : 1);
    return true;
}

// Writes EBCDIC text: a minus when the value is negative and minusFlag is set, the integer digits
// with leading zeros dropped down to one, the point, the decimals, then textEnd and a NUL. A sign
// nibble that is no sign fails. With s = 0 a single zero follows the point, so 123 becomes
// "123.0"; with s = p and an odd p nothing precedes the point, so 0.123 becomes ".123", while an
// even p prints its pad nibble as the one leading digit.
bool format(const unsigned char* bytes, int p, int s, bool minusFlag, char* out)
{
    if (bytes == nullptr || p < 1 || p > PackedDecimalMaxDigits || s < 0 || s > 31 || s > p)
        return false;
    const int sign = packedSign(bytes, p);
    if (sign == 0)
        return false;
    unsigned char* o = reinterpret_cast<unsigned char*>(out);
    int at = 0;
    if (sign < 0 && minusFlag)
        o[at++] = ebcdicMinus;
    const int total = nibbles(p);
    const int firstDigit = at;
    for (int k = 1; k <= total - s; ++k)
        o[at++] = static_cast<unsigned char>(ebcdicZero + nibble(bytes, k));
    // Leading zeros go, down to one before the point.
    int keep = firstDigit;
    while (keep < at - 1 && o[keep] == ebcdicZero)
        ++keep;
    if (keep > firstDigit) {
        std::memmove(o + firstDigit, o + keep, static_cast<size_t>(at - keep));
        at -= keep - firstDigit;
    }
    o[at++] = ebcdicPoint;
    if (s == 0)
        o[at++] = ebcdicZero;
    for (int k = total - s + 1; k <= total; ++k)
        o[at++] = static_cast<unsigned char>(ebcdicZero + nibble(bytes, k));
    o[at++] = textEnd;
    o[at] = 0;
    return true;
}

// Formats x in the C locale with s decimals and reads the text back through scan, so integer
// digits beyond p - s are dropped from the top as scan does; a text of 512 characters or more
// fails.
bool fromLongDouble(long double x, int p, int s, unsigned char* out)
{
    if (!validShape(p, s) || !std::isfinite(x))
        return false;
    char text[512];
    int length = clocale_numbers::formatFixed(text, sizeof text, s, x);
    if (length < 0 || length >= static_cast<int>(sizeof text))
        return false;
    return scan(text, p, s, out);
}

// Formats through format with the given minusFlag, maps its EBCDIC minus, point and digits to
// ASCII up to textEnd, and parses that in the C locale; a text that parses to nothing fails.
bool toLongDouble(const unsigned char* bytes, int p, int s, bool minusFlag, long double* out)
{
    char ebcdic[160];
    if (out == nullptr || !format(bytes, p, s, minusFlag, ebcdic))
        return false;
    char text[160];
    int at = 0;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(ebcdic); *c != 0 && *c != textEnd; ++c) {
        if (*c == ebcdicMinus)
            text[at++] = '-';
        else if (*c == ebcdicPoint)
            text[at++] = '.';
        else
            text[at++] = static_cast<char>('0' + (*c - ebcdicZero));
    }
    text[at] = 0;
    char* end = nullptr;
    long double value = clocale_numbers::toLongDouble(text, &end);
    if (end == text)
        return false;
    *out = value;
    return true;
}

} // namespace packed

using namespace packed;

namespace {

// The digit count of an unsigned 64-bit value (0 has one digit).
int decimalMagnitude(unsigned long long value)
{
    // 0 and 9 give 1, 10 gives 2, the largest 64-bit value gives 20.
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

// Writes the magnitude's digits from the last digit nibble toward the front, units first; digits
// that do not fit are dropped. A sign of 0 gives the unsigned F nibble.
void writeInteger(unsigned long long magnitude, int sign, int p, unsigned char* out)
{
    std::memset(out, 0, static_cast<size_t>(byteLength(p)));
    for (int k = nibbles(p); k >= 1; --k) {
        setNibble(out, k, static_cast<int>(magnitude % 10));
        magnitude /= 10;
    }
    packedSetSign(out, p, sign);
}

} // namespace

extern "C" {

// ------------------------------------------------------------ signs and comparison

int packedSign(const unsigned char* bytes, int p)
{
    // A, C, E and F read as positive, B and D as negative; a digit value in the sign nibble gives
    // 0, which format rejects.
    switch (signNibble(bytes, p)) {
    case 0x0A:
    case 0x0C:
    case 0x0E:
    case 0x0F: return 1;
    case 0x0B:
    case 0x0D: return -1;
    default: return 0;
    }
}

void packedSetSign(unsigned char* bytes, int p, int s)
{
    // Any positive s gives C, 0 gives the unsigned F and any negative s gives D.
    setSignNibble(bytes, p, s >= 1 ? 0x0C : s == 0 ? 0x0F : 0x0D);
}

// Compares magnitudes digit by digit after aligning the decimal points, so 1.50 with two decimals
// and 1.5 with one compare equal; invalid operands give 0.
int packedAbsCmp(const unsigned char* a, int pa, int sa, const unsigned char* b, int pb, int sb)
{
    if (!validOperand(a, pa, sa) || !validOperand(b, pb, sb))
        return 0;
    const int na = nibbles(pa);
    const int nb = nibbles(pb);
    const int top = std::max(na - sa, nb - sb); // integer positions
    const int bottom = std::max(sa, sb);        // fraction positions
    // Walk the powers of ten from the highest down.
    for (int power = top - 1; power >= -bottom; --power) {
        // A digit of power 10^power sits power + sa + 1 places from the right: with sa = 2 the
        // units digit is third from the right.
        int da = digitFromRight(a, na, power + sa + 1);
        int db = digitFromRight(b, nb, power + sb + 1);
        if (da != db)
            return da > db ? 1 : -1;
    }
    return 0;
}

// The compare has no error channel: an operand that cannot be read (no
// bytes, a precision outside 1-72, a scale outside 0-72, as a corrupt type
// record may give) compares equal, 0, and nothing outside the operands'
// p/2+1 bytes is read.
int dtComparePackedDecimal(const unsigned char* a, int pa, int sa, int signedA, const unsigned char* b, int pb, int sb,
                           int signedB)
{
    if (!validOperand(a, pa, sa) || !validOperand(b, pb, sb))
        return 0;
    // An unsigned operand counts as positive. Differing signs decide at once, returning the first
    // operand's sign.
    const int signA = signedA ? packedSign(a, pa) : 1;
    const int signB = signedB ? packedSign(b, pb) : 1;
    if (signA != signB)
        return signA;
    // When both are negative the magnitude order is reversed.
    return signA * packedAbsCmp(a, pa, sa, b, pb, sb);
}

void dtNegatePackedDecimal(unsigned char* bytes, int p)
{
    // C becomes D and D becomes C; an unsigned F reads as positive and so becomes D, and a sign
    // nibble that is no sign reads as 0 and becomes F.
    packedSetSign(bytes, p, -packedSign(bytes, p));
}

// ------------------------------------------------------------ re-digit, scale, compress

unsigned char* dtConvertPackedDecimal(const unsigned char* src, int ps, int ss, int pd, int sd, int signedFlag,
                                      int* allZero)
{
    // One area per thread: the returned pointer stays valid only until the next call of this
    // routine on that thread. It is filled first so bytes past pd's length hold the filler.
    static thread_local unsigned char area[areaBytes];
    if (src == nullptr || !validShape(ps, ss) || !validShape(pd, sd))
        return nullptr;
    std::memset(area, areaFiller, sizeof area);
    redigit(src, ps, ss, pd, sd, signedFlag, allZero, area);
    return area;
}

namespace {

// The p digits of src (pad excluded) with zeros in front (lead) and behind
// (trail), or with digits dropped at the front (dropFront) and back
// (dropBack), into area as a number of the resulting precision.
unsigned char* redigits(unsigned char* area, const unsigned char* src, int p, int signedFlag, int lead, int trail,
                        int dropFront, int dropBack)
{
    // Example with src 12345 and p = 5: trail 2 gives 1234500, lead 2 gives 0012345, dropBack 2
    // gives 123 and dropFront 2 gives 345; a resulting precision outside the valid range gives
    // null.
    const int result = p + lead + trail - dropFront - dropBack;
    if (src == nullptr || !validPrecision(p) || !validPrecision(result))
        return nullptr;
    std::memset(area, areaFiller, static_cast<size_t>(areaBytes));
    const int srcNibbles = nibbles(p);
    const int dstNibbles = nibbles(result);
    // Digit r from the right of the result is digit r - trail + dropBack of src.
    for (int r = 1; r <= result; ++r) {
        int from = r - trail + dropBack;
        int digit = from >= 1 && from <= p - dropFront ? nibble(src, srcNibbles - from + 1) : 0;
        setNibble(area, dstNibbles - r + 1, digit);
    }
    if (dstNibbles > result)
        setNibble(area, 1, 0);
    // Unsigned results get F; signed ones keep the source's sign nibble as it stands, without
    // checking it.
    setSignNibble(area, result, signedFlag ? signNibble(src, p) : 0x0F);
    return area;
}

} // namespace

unsigned char* dtScalePackedDecimal1(const unsigned char* src, int p, int signedFlag, int n)
{
    static thread_local unsigned char area[areaBytes];
    if (n < -PackedDecimalMaxDigits || n > PackedDecimalMaxDigits)
        return nullptr;
    // Scaling by n appends n zero digits, multiplying the digits by 10^n; a negative n prefixes -n
    // zeros, keeping the value and widening the precision.
    return n >= 0 ? redigits(area, src, p, signedFlag, 0, n, 0, 0) : redigits(area, src, p, signedFlag, -n, 0, 0, 0);
}

unsigned char* dtCompressPackedDecimal1(const unsigned char* src, int p, int signedFlag, int n)
{
    static thread_local unsigned char area[areaBytes];
    if (n < -PackedDecimalMaxDigits || n > PackedDecimalMaxDigits)
        return nullptr;
    // Compressing by n drops the n low digits, truncating toward zero; a negative n drops -n high
    // digits instead.
    return n >= 0 ? redigits(area, src, p, signedFlag, 0, 0, 0, n) : redigits(area, src, p, signedFlag, 0, 0, -n, 0);
}

// ------------------------------------------------------------ integers

unsigned char* dtConvertFixedPointBinary2PackedDecimal(long long value, int p, int /*s*/, int signedFlag)
{
    static thread_local unsigned char area[areaBytes];
    if (!validPrecision(p))
        return nullptr;
    // Without signedFlag the value's bit pattern is read as unsigned, so -1 gives
    // 18446744073709551615 before truncation to p digits, with sign F; 0 minus the magnitude gives
    // the true magnitude even for the smallest long long.
    unsigned long long magnitude = static_cast<unsigned long long>(value);
    int sign = 0;
    if (signedFlag) {
        sign = value < 0 ? -1 : 1;
        if (value < 0)
            magnitude = 0ULL - magnitude;
    }
    writeInteger(magnitude, sign, p, area);
    return area;
}

long long dtConvertPackedDecimal2FixedPointBinary(const unsigned char* bytes, int p, int /*s*/, uint32_t* negative)
{
    unsigned long long value = 0;
    // Every nibble, pad included, is read as a digit into 64 bits, where more digits than that
    // holds wrap. The scale is ignored, so 123.45 stored with two decimals reads as 12345.
    for (int k = 1; k <= nibbles(p); ++k)
        value = value * 10 + static_cast<unsigned>(nibble(bytes, k));
    const bool minus = packedSign(bytes, p) < 0;
    if (negative != nullptr)
        *negative = minus ? 1 : 0;
    return static_cast<long long>(minus ? 0ULL - value : value);
}

long long dtConvertPackedDecimal2FixedPointBinary2(const unsigned char* bytes, int p, int s, int signedResult,
                                                   int signedSource, int /*unused*/, int targetScale)
{
    // The result is the value times 10^-t, truncated toward zero: for 12345.67 (p = 7, s = 2), t =
    // 0 keeps the 5 leading digits, 12345; t = 1 keeps 4, 1234; t = -1 keeps 6, 123456; t = -3
    // keeps all 7 and multiplies by 10, giving 12345670.
    const int t = targetScale;
    int used;
    int multiplier = 0;
    if (t == 0) {
        used = p - s;
    } else if (t > 0) {
        used = p - s - t;
    } else if (s <= -t) {
        used = p;
        multiplier = -t - s;
    } else {
        used = p - (s + t);
    }
    // For an even p the pad nibble comes first and is read too, so one more nibble is taken.
    if (p % 2 == 0)
        ++used;
    // A t wider than the digits takes no nibble, giving 0; at most every nibble is taken.
    used = std::clamp(used, 0, nibbles(p));
    unsigned long long value = 0;
    for (int k = 1; k <= used; ++k)
        value = value * 10 + static_cast<unsigned>(nibble(bytes, k));
    // The remaining power of ten is applied in steps of at most 17 from packedPowersOfTen; a
    // product too large for 64 bits wraps.
    for (; multiplier > 0; multiplier -= 17) {
        int step = multiplier > 17 ? 17 : multiplier;
        value *= packedPowersOfTen[step];
    }
    // The result is negated only when both result and source are signed and the source is
    // negative.
    if (signedResult && signedSource && packedSign(bytes, p) < 0)
        value = 0ULL - value;
    return static_cast<long long>(value);
}

// The precision is exactly the magnitude's digit count and the scale 0: -120 gives three digits
// with sign D.
unsigned char* dtConvertLonglong2PackedDecimal(long long x, uint32_t* p, uint32_t* s)
{
    static thread_local unsigned char area[areaBytes];
    unsigned long long magnitude = static_cast<unsigned long long>(x);
    if (x < 0)
        magnitude = 0ULL - magnitude;
    const int digits = decimalMagnitude(magnitude);
    writeInteger(magnitude, x < 0 ? -1 : 1, digits, area);
    if (p != nullptr)
        *p = static_cast<uint32_t>(digits);
    if (s != nullptr)
        *s = 0;
    return area;
}

unsigned char* dtConvertUnLonglong2PackedDecimal(unsigned long long x, uint32_t* p, uint32_t* s)
{
    static thread_local unsigned char area[areaBytes];
    const int digits = decimalMagnitude(x);
    // Unsigned values get the F sign nibble.
    writeInteger(x, 0, digits, area);
    if (p != nullptr)
        *p = static_cast<uint32_t>(digits);
    if (s != nullptr)
        *s = 0;
    return area;
}

// ------------------------------------------------------------ texts

char* dtFormatPackedDecimal(const unsigned char* bytes, int p, int s, int minusFlag)
{
    // The returned text lives in one cleared area per thread, overwritten by the next call on that
    // thread; failure gives null.
    static thread_local char area[147];
    std::memset(area, 0, sizeof area);
    return format(bytes, p, s, minusFlag != 0, area) ? area : nullptr;
}

// Reads an optional leading minus and then digits, in ASCII when asciiFlag is set and in EBCDIC
// otherwise, stopping at the first other character; no blanks or plus are skipped, so " 12" reads
// as 0. A null text gives 0, and more digits than 64 bits hold wrap.
long long dtConvertPDstring2LongLong(const char* text, int asciiFlag)
{
    if (text == nullptr)
        return 0;
    const unsigned char* t = reinterpret_cast<const unsigned char*>(text);
    const unsigned char minus = asciiFlag ? '-' : ebcdicMinus;
    const unsigned char zero = asciiFlag ? '0' : ebcdicZero;
    bool negative = false;
    if (*t == minus) {
        negative = true;
        ++t;
    }
    unsigned long long value = 0;
    for (; *t >= zero && *t <= zero + 9; ++t)
        value = value * 10 + static_cast<unsigned>(*t - zero);
    return static_cast<long long>(negative ? 0ULL - value : value);
}

int scanPackedDecimal(const char* text, int p, int s, unsigned char* out)
{
    // Decimals above 31 are refused here before scan applies its own shape checks.
    if (out == nullptr || s > 31)
        return 0;
    return scan(text, p, s, out) ? 1 : 0;
}

unsigned char* dtConvertPDstring2PackedDecimal(const char* text, int p, int s)
{
    // The area is cleared on every call, so after a failure no earlier result remains in it.
    static thread_local unsigned char area[40];
    std::memset(area, 0, sizeof area);
    if (s > 31)
        return nullptr;
    return scan(text, p, s, area) ? area : nullptr;
}

unsigned char* dtConvertLongDouble2PackedDecimal(long double x, int p, int s)
{
    static thread_local unsigned char area[40];
    std::memset(area, 0, sizeof area);
    if (s > 31)
        return nullptr;
    return fromLongDouble(x, p, s, area) ? area : nullptr;
}

int makeMeLongDouble(const unsigned char* bytes, int p, int s, long double* out)
{
    // The sign is always carried into the value, minusFlag being true.
    return toLongDouble(bytes, p, s, true, out) ? 1 : 0;
}

unsigned char* dtGetPackedDecimalWithPropertries(const char* text, unsigned char* out, uint32_t* digits,
                                                 uint32_t* scale)
{
    // Wide enough for every COBOL literal: as many digits as the 31 bytes of
    // the output hold.
    constexpr int literalDigits = 61;
    if (text == nullptr || out == nullptr)
        return nullptr;
    decContext context;
    decimalContext(context, DEC_INIT_DECIMAL128);
    // The literal may have up to 61 significant digits; traps are off so conditions are only
    // recorded in status, which is checked after each step.
    context.digits = literalDigits;
    context.traps = 0;
    WideNumber<literalDigits + DECDPUN> number;
    decNumber* n = &number.number;
    decNumberFromString(n, text, &context);
    // Any error, rounding or inexact conversion, and any infinity or NaN, rejects the text, so no
    // literal is silently shortened.
    if ((context.status & (DEC_Errors | DEC_Inexact | DEC_Rounded)) != 0 || (n->bits & DECSPECIAL))
        return nullptr;
    if (n->exponent > 0) {
        // A multiplier written as an exponent: the digits are spelt out.
        decNumber zero;
        decNumberZero(&zero);
        // Rescaling to exponent 0 against a zero operand writes the digits out: "12E3" becomes
        // 12000, five digits with scale 0.
        decNumberRescale(n, n, &zero, &context);
        if ((context.status & (DEC_Errors | DEC_Inexact | DEC_Rounded)) != 0 || (n->bits & DECSPECIAL))
            return nullptr;
    }
    int32_t packedScale = 0;
    // The byte count digits/2 + 1 holds the digits and the sign: 5 digits take 3 bytes, and 4
    // digits also take 3 with a pad nibble. The library reports the scale as minus the exponent,
    // so "1.25" gives scale 2.
    if (decPackedFromNumber(out, n->digits / 2 + 1, &packedScale, n) == nullptr)
        return nullptr;
    if (digits != nullptr)
        *digits = static_cast<uint32_t>(n->digits);
    if (scale != nullptr)
        *scale = static_cast<uint32_t>(packedScale);
    return out;
}

} // extern "C"
