/*
 * Zoned decimal bytes are read, rewritten and computed on through C-callable routines, each built
 * on the sign helpers below, which find and place the sign by sign kind: kind 2 in the zone of the
 * first digit, 3 in the zone of the last digit, 4 in a separate byte in front, 5 in a separate
 * byte after the digits, and any other kind with no sign. Add and subtract work digit by digit on
 * embedded trailing operands; multiply, divide and power go through packed numbers and back. Each
 * routine that returns bytes returns its own thread_local area, which its next call on the same
 * thread overwrites.
 */
#include "datatypes/ZonedDecimalRoutines.h"

#include "datatypes/DecimalDigitArith.h"
#include "datatypes/DecimalThroughPacked.h"
#include "datatypes/PackedDecimalRoutines.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

using norvexa::decimal::DigitBuffer;
using norvexa::decimal::kPackedArea;
using norvexa::decimal::PackedOp;

namespace {

using uc = unsigned char;

// 72 digits, a separate sign byte and a terminating NUL fit with room left.
constexpr std::size_t kArea = 80;
constexpr std::size_t kFormatArea = 147;

constexpr uc kPlus = 0x4E;
constexpr uc kMinus = 0x60;
constexpr uc kPoint = 0x4B;

// Accepts 1 to kZonedMaxDigits digits, of which 0 to n are decimals; most routines return nullptr
// or 0 when this fails.
bool countsOk(int n, int s)
{
    return n >= 1 && n <= kZonedMaxDigits && s >= 0 && s <= n;
}

// Only a separate leading sign (kind 4) puts a byte in front of the digits.
int digitOffset(int kind)
{
    return kind == 4 ? 1 : 0;
}

// The separate sign kinds (4 and 5) take one byte beyond the n digits.
int storageLength(int n, int kind)
{
    return (kind == 4 || kind == 5) ? n + 1 : n;
}

// Zones A, C, E and F read as plus, B and D as minus, and 0 to 9 as unreadable (0).
int zoneSign(uc byte)
{
    switch (byte >> 4) {
    case 0xA:
    case 0xC:
    case 0xE:
    case 0xF: return 1;
    case 0xB:
    case 0xD: return -1;
    default: return 0;
    }
}

// The embedded trailing reading: the zone of the last digit byte.
int zonedSign(uc const* bytes, int n)
{
    return zoneSign(bytes[n - 1]);
}

// Unsigned kinds read 0. A separate sign byte reads minus only when it equals kMinus, so any other
// byte there reads as plus.
int zonedSepSign(uc const* bytes, int n, int kind)
{
    switch (kind) {
    case 2: return zoneSign(bytes[0]);
    case 3: return zoneSign(bytes[n - 1]);
    case 4: return bytes[0] == kMinus ? -1 : 1;
    case 5: return bytes[n] == kMinus ? -1 : 1;
    default: return 0;
    }
}

// National operands: the sign unit's second byte; n is the byte count of the
// digits (two per character).
int natSepSign(uc const* bytes, int n, int kind)
{
    switch (kind) {
    // For kinds 4 and 5 a sign unit other than the one tested reads as plus; every other kind
    // reads 0.
    case 4: return bytes[1] == 0x2D ? -1 : 1;
    case 5: return bytes[n + 1] == 0x2D ? -1 : 1;
    default: return 0;
    }
}

void setZone(uc& byte, uc zone)
{
    byte = static_cast<uc>((byte & 0x0F) | zone);
}

// A sign of 0 is written as plus on kinds 2 to 5, while unsigned kinds get an F zone on the last
// digit.
void zonedSetSepSign(uc* bytes, int n, int sign, int kind)
{
    switch (kind) {
    case 4: bytes[0] = sign < 0 ? kMinus : kPlus; break;
    case 5: bytes[n] = sign < 0 ? kMinus : kPlus; break;
    case 2: setZone(bytes[0], sign < 0 ? 0xD0 : 0xC0); break;
    case 3: setZone(bytes[n - 1], sign < 0 ? 0xD0 : 0xC0); break;
    default: setZone(bytes[n - 1], 0xF0); break;
    }
}

// Unlike zonedSetSepSign, a sign of 0 gives an F (unsigned) zone rather than plus.
void zonedSetTrailingSign(uc* bytes, int n, int sign)
{
    setZone(bytes[n - 1], sign < 0 ? 0xD0 : sign > 0 ? 0xC0 : 0xF0);
}

// A signed item counts as negative only when its sign reads negative; an
// item whose kind has no sign position, or whose sign is unreadable, is not.
int signOfSigned(int read, bool signedFlag)
{
    if (!signedFlag)
        return 0;
    return read == -1 ? -1 : 1;
}

// Takes the low nibble of each of the n digit bytes, skipping kind 4's leading sign byte.
void zonedDigits(uc const* bytes, int n, int kind, std::uint8_t* out)
{
    uc const* d = bytes + digitOffset(kind);
    for (int i = 0; i < n; ++i)
        out[i] = d[i] & 0x0F;
}

int packedSignNibble(uc const* packed, int p)
{
    // The sign nibble is the low nibble of byte p/2: for p=3 (nibbles d1 d2 d3 s) that is byte 1,
    // and for p=4 (pad d1 d2 d3 d4 s) it is byte 2.
    switch (packed[p / 2] & 0x0F) {
    case 0xA:
    case 0xC:
    case 0xE:
    case 0xF: return 1;
    case 0xB:
    case 0xD: return -1;
    default: return 0;
    }
}

// Digit i (0 = most significant) of a packed number of p digits; an even p
// has a pad nibble in front.
int packedDigit(uc const* packed, int p, int i)
{
    // For p=4, digit 0 is nibble 2, the low half of byte 0, and digit 3 is nibble 5, the high half
    // of byte 2.
    int k = i + 1 + (p % 2 == 0 ? 1 : 0); // nibble position from 1
    uc byte = packed[(k - 1) / 2];
    return (k & 1) ? byte >> 4 : byte & 0x0F;
}

// Writes p digits and the sign nibble (C for +1, F for 0, D for -1).
void writePacked(uc* out, int p, std::uint8_t const* digits, int sign)
{
    // Clearing the p/2+1 bytes first leaves the pad nibble of an even p at zero.
    std::memset(out, 0, static_cast<std::size_t>(p / 2 + 1));
    for (int i = 0; i < p; ++i) {
        int k = i + 1 + (p % 2 == 0 ? 1 : 0);
        uc& byte = out[(k - 1) / 2];
        byte = static_cast<uc>((k & 1) ? (byte & 0x0F) | (digits[i] << 4) : (byte & 0xF0) | (digits[i] & 0x0F));
    }
    uc& last = out[p / 2];
    last = static_cast<uc>((last & 0xF0) | (sign > 0 ? 0x0C : sign < 0 ? 0x0D : 0x0F));
}

} // namespace

extern "C" {

int dtCompareZonedDecimal(uc const* a, int pa, int sa, int kindA, uc const* b, int pb, int sb, int kindB,
                          int nationalFlag)
{
    // Invalid counts compare as equal.
    if (!countsOk(pa, sa) || !countsOk(pb, sb))
        return 0;
    int signA, signB, width;
    if (nationalFlag) {
        width = 2;
        // National digits take two bytes each, so the byte count given is twice the digit count.
        signA = natSepSign(a, 2 * pa, kindA);
        signB = natSepSign(b, 2 * pb, kindB);
    } else {
        width = 1;
        signA = zonedSepSign(a, pa, kindA);
        signB = zonedSepSign(b, pb, kindB);
    }
    // A missing or unreadable sign counts as plus.
    if (signA == 0)
        signA = 1;
    if (signB == 0)
        signB = 1;
    // Operands of different sign order by sign alone: the result is +1 when a is the positive one
    // and -1 when it is the negative one.
    if (signA != signB)
        return signA;
    DigitBuffer da{}, db{};
    // The digit is the low nibble of the last byte of each unit, past kind 4's leading sign unit.
    uc const* ra = a + (kindA == 4 ? width : 0);
    uc const* rb = b + (kindB == 4 ? width : 0);
    for (int i = 0; i < pa; ++i)
        da[i] = ra[width * i + width - 1] & 0x0F;
    for (int i = 0; i < pb; ++i)
        db[i] = rb[width * i + width - 1] & 0x0F;
    return signA * norvexa::decimal::absCompare(da.data(), pa, sa, db.data(), pb, sb);
}

uc* dtConvertZonedDecimal(uc const* src, int ps, int ss, int kindS, int pd, int sd, int kindD)
{
    // A MOVE between pictures: digits line up on the decimal point, extra digits on either side
    // are dropped and missing ones become 0.
    thread_local uc area[kArea];
    if (!countsOk(ps, ss) || !countsOk(pd, sd))
        return nullptr;
    std::memset(area, 0xEE, sizeof area);
    DigitBuffer digits{};
    zonedDigits(src, ps, kindS, digits.data());
    uc* d = area + digitOffset(kindD);
    bool allZero = true;
    for (int j = 0; j < pd; ++j) {
        // With ps=5, ss=2 (123.45) into pd=6, sd=2, the shift is (6-2)-(5-2)=1, so j=0 reads i=-1
        // and gets a 0, giving 0123.45. Into pd=4, sd=1 the shift is 0, giving 123.4.
        int i = j - ((pd - sd) - (ps - ss));
        int digit = 0;
        if (i >= 0 && i < ps) {
            digit = digits[i];
            if (digit != 0)
                allZero = false;
        }
        d[j] = static_cast<uc>(0xF0 | digit);
    }
    int sign = zonedSepSign(src, ps, kindS);
    // A result whose kept digits are all zero is written as plus even when the source read minus.
    if (allZero && sign == -1)
        sign = 1;
    zonedSetSepSign(area, pd, sign, kindD);
    return area;
}

// Only the separate leading sign byte is copied along with the digits. The sign is then rewritten
// from the value it read, so kind 5 gets a new sign byte, a zone of A comes out as C, and an
// unsigned kind gets an F zone on its last digit.
uc* dtCopyZonedDecimal(uc const* src, int n, int, int kind)
{
    thread_local uc area[kArea];
    if (!countsOk(n, 0))
        return nullptr;
    std::memset(area, 0xEE, sizeof area);
    std::memcpy(area, src, static_cast<std::size_t>(kind == 4 ? n + 1 : n));
    zonedSetSepSign(area, n, zonedSepSign(src, n, kind), kind);
    return area;
}

void dtNegateZonedDecimal(uc* bytes, int n, int kind)
{
    if (!bytes || n < 1)
        return;
    // An unsigned-kind item is negated as embedded trailing, so it gains a sign zone.
    if (kind == 1)
        kind = 3;
    // An unreadable sign reads 0 and negates to 0, which is written as plus.
    zonedSetSepSign(bytes, n, -zonedSepSign(bytes, n, kind), kind);
}

// Multiplies by ten to the power k (k>0) by appending k zeros, or widens the value by prepending
// -k zeros. For example, F1 F2 C3 (kind 3) with k=2 becomes F1 F2 F3 F0 C0, which is +12300.
uc* dtScaleZonedDecimal1(uc const* src, int n, int kind, int k)
{
    thread_local uc area[kArea];
    int m = k < 0 ? -k : k;
    // The widened item must still fit in kZonedMaxDigits.
    if (!countsOk(n, 0) || n + m > kZonedMaxDigits)
        return nullptr;
    std::memset(area, 0xEE, sizeof area);
    int off = digitOffset(kind);
    int sign = zonedSepSign(src, n, kind);
    if (k >= 0) {
        std::memcpy(area, src, static_cast<std::size_t>(off + n));
        if (k == 0) {
            if (kind == 5)
                area[n] = src[n];
            return area;
        }
        // The old last digit is no longer last, so its sign zone is cleared before the sign is set
        // at the new end.
        if (kind == 1 || kind == 3)
            setZone(area[n - 1], 0xF0);
        std::memset(area + off + n, 0xF0, static_cast<std::size_t>(m));
    } else {
        if (kind == 4)
            area[0] = src[0];
        std::memset(area + off, 0xF0, static_cast<std::size_t>(m));
        std::memcpy(area + off + m, src + off, static_cast<std::size_t>(n));
        // With leading zeros in front, the old first digit loses its kind 2 sign zone.
        if (kind == 2)
            setZone(area[off + m], 0xF0);
    }
    zonedSetSepSign(area, n + m, sign, kind);
    return area;
}

// Drops m digits: the leftmost when k<0 and the rightmost when k>0. For example, 12345 with k=2
// gives 123 and with k=-2 gives 345; at least one digit must remain.
uc* dtCompressZonedDecimal1(uc const* src, int n, int kind, int k)
{
    thread_local uc area[kArea];
    int m = k < 0 ? -k : k;
    if (!countsOk(n, 0) || m >= n)
        return nullptr;
    std::memset(area, 0xEE, sizeof area);
    if (k == 0) {
        std::memcpy(area, src, static_cast<std::size_t>(storageLength(n, kind)));
        return area;
    }
    int off = digitOffset(kind);
    if (kind == 4)
        area[0] = src[0];
    std::memcpy(area + off, src + off + (k < 0 ? m : 0), static_cast<std::size_t>(n - m));
    // The sign is read at the source's positions and written at the shortened item's.
    zonedSetSepSign(area, n - m, zonedSepSign(src, n, kind), kind);
    return area;
}

// Only the n low-order decimal digits are kept: 12345 with n=3 gives 345.
uc* dtConvertFixedPointBinary2ZonedDecimal(std::uint64_t value, int n, int, int signedFlag, int kind)
{
    thread_local uc area[kArea];
    if (!countsOk(n, 0))
        return nullptr;
    std::memset(area, 0, sizeof area);
    int sign = 0;
    std::uint64_t magnitude = value;
    // A signed value below zero is made positive in unsigned arithmetic, so the most negative
    // value is handled too. An unsigned source keeps sign 0.
    if (signedFlag) {
        if (static_cast<std::int64_t>(value) < 0) {
            magnitude = 0 - value;
            sign = -1;
        } else {
            sign = 1;
        }
    }
    uc* d = area + digitOffset(kind);
    for (int i = n - 1; i >= 0; --i) {
        d[i] = static_cast<uc>(0xF0 + magnitude % 10);
        magnitude /= 10;
    }
    zonedSetSepSign(area, n, sign, kind);
    return area;
}

std::int64_t dtConvertZonedDecimal2FixedPointBinary(uc const* bytes, int n, int, int signedFlag, int kind,
                                                    std::uint32_t* sign, int negateFlag)
{
    if (n < 1) {
        if (sign)
            *sign = 0;
        return 0;
    }
    // The raw sign that was read, not the one applied, is reported through sign.
    int read = zonedSepSign(bytes, n, kind);
    int s = signOfSigned(read, signedFlag != 0);
    uc const* d = bytes + digitOffset(kind);
    std::uint64_t v = 0;
    // Digits beyond what 64 bits hold wrap around silently.
    for (int i = 0; i < n; ++i)
        v = v * 10 + (d[i] & 0x0F);
    if (negateFlag && s == -1)
        v = 0 - v;
    if (sign)
        *sign = static_cast<std::uint32_t>(read);
    return static_cast<std::int64_t>(v);
}

// Returns the integer part of the value times ten to the power -targetScale. With n=4, s=1, t=-3
// all four digits are read and then multiplied by 100. With n=5, s=2, t=1 only the first two
// digits are read.
std::int64_t dtConvertZonedDecimal2FixedPointBinary2(uc const* bytes, int n, int s, int signedResult, int kind,
                                                     int signedSource, int, int targetScale)
{
    if (n < 1)
        return 0;
    int t = targetScale;
    int used;
    int exponent = 0;
    if (t == 0) {
        used = n - s;
    } else if (t > 0) {
        used = n - s - t;
    } else if (s <= -t) {
        used = n;
        exponent = -t - s;
    } else {
        // Here s > -t: the integer digits plus -t decimals are read. For n=5, s=3, t=-1 that is 3
        // digits.
        used = n - (s + t);
    }
    if (used > n)
        used = n;
    uc const* d = bytes + digitOffset(kind);
    std::uint64_t v = 0;
    bool overflow = false;
    // When used is zero or negative nothing is read and the result is 0.
    for (int i = 0; i < used; ++i) {
        if (i > 0 && v >= 0x199999999999999AULL)
            overflow = true;
        v = v * 10 + (d[i] & 0x0F);
    }
    for (int i = 0; i < exponent; ++i)
        v *= 10;
    if (!signedResult)
        return static_cast<std::int64_t>(v);
    // A negative source stays negative for the separate sign kinds, and for the embedded kinds
    // only when no overflow was recorded.
    if (signedSource && zonedSepSign(bytes, n, kind) == -1 && (kind == 4 || kind == 5 || !overflow))
        v = 0 - v;
    return static_cast<std::int64_t>(v);
}

uc* dtConvertLonglong2ZonedDecimal(long long x, std::uint32_t* digits, std::uint32_t* decimals)
{
    thread_local uc area[kArea];
    // Taking the magnitude in unsigned arithmetic copes with the most negative long long.
    std::uint64_t magnitude = x < 0 ? 0 - static_cast<std::uint64_t>(x) : static_cast<std::uint64_t>(x);
    int n = norvexa::decimal::decimalMagnitude(magnitude);
    std::memset(area, 0, sizeof area);
    for (int i = n - 1; i >= 0; --i) {
        area[i] = static_cast<uc>(0xF0 + magnitude % 10);
        magnitude /= 10;
    }
    // The result is always embedded trailing (kind 3) with 0 decimals; digits gets its length.
    zonedSetSepSign(area, n, x < 0 ? -1 : 1, 3);
    if (digits)
        *digits = static_cast<std::uint32_t>(n);
    if (decimals)
        *decimals = 0;
    return area;
}

uc* dtConvertUnLonglong2ZonedDecimal(unsigned long long x, std::uint32_t* digits, std::uint32_t* decimals)
{
    thread_local uc area[kArea];
    int n = norvexa::decimal::decimalMagnitude(x);
    std::memset(area, 0, sizeof area);
    for (int i = n - 1; i >= 0; --i) {
        area[i] = static_cast<uc>(0xF0 + x % 10);
        x /= 10;
    }
    // Even an unsigned source is written with a plus zone, since zonedSetSepSign writes sign 0 as
    // plus.
    zonedSetSepSign(area, n, 0, 3);
    if (digits)
        *digits = static_cast<std::uint32_t>(n);
    if (decimals)
        *decimals = 0;
    return area;
}

// Text may begin with kPlus or kMinus; a second kPoint, or any byte outside F0 to F9, makes the
// text not a number. Reading stops silently after kZonedMaxDigits digits.
uc* dtConvertCharstring2ZonedDecimal(uc const* text, std::uint32_t* digits, std::uint32_t* decimals)
{
    thread_local uc area[kArea];
    std::memset(area, 0, sizeof area);
    int sign = 0;
    int n = 0, s = 0;
    bool point = false, bad = (text == nullptr);
    if (!bad) {
        uc const* t = text;
        if (*t == kPlus) {
            sign = 1;
            ++t;
        } else if (*t == kMinus) {
            sign = -1;
            ++t;
        }
        for (; *t && n < kZonedMaxDigits; ++t) {
            if (*t == kPoint && !point) {
                point = true;
                continue;
            }
            if (*t < 0xF0 || *t > 0xF9) {
                bad = true;
                break;
            }
            area[n++] = *t;
            if (point)
                ++s;
        }
    }
    if (bad || n == 0) {
        // Not a number: the single digit 0, unsigned.
        std::memset(area, 0, sizeof area);
        area[0] = 0xF0;
        n = 1;
        s = 0;
        sign = 0;
    }
    // Text without a sign character gets an F zone rather than plus.
    zonedSetTrailingSign(area, n, sign);
    if (digits)
        *digits = static_cast<std::uint32_t>(n);
    if (decimals)
        *decimals = static_cast<std::uint32_t>(s);
    return area;
}

uc* dtConvertPackedDecimal2ZonedDecimal(uc const* packed, int p, int, int signedFlag)
{
    thread_local uc area[kArea];
    if (!countsOk(p, 0))
        return nullptr;
    std::memset(area, 0, sizeof area);
    // The zoned result always has the p digits in kind 3 layout, with no sign byte.
    for (int i = 0; i < p; ++i)
        area[i] = static_cast<uc>(0xF0 | packedDigit(packed, p, i));
    // An unsigned source, or a packed number without a sign nibble and not marked signed, gets an
    // F zone. A signed one is minus only when its nibble reads minus.
    zonedSetTrailingSign(area, p, signOfSigned(packedSignNibble(packed, p), signedFlag != 0));
    return area;
}

uc* dtConvertZonedDecimal2PackedDecimal(uc const* zoned, int p, int, int signedFlag, int kind)
{
    thread_local uc area[kPackedArea];
    if (!countsOk(p, 0))
        return nullptr;
    std::memset(area, 0, sizeof area);
    DigitBuffer digits{};
    zonedDigits(zoned, p, kind, digits.data());
    // As in the reverse routine, an unsigned item gets an F nibble and a signed one gets D or C.
    writePacked(area, p, digits.data(), signOfSigned(zonedSepSign(zoned, p, kind), signedFlag != 0));
    return area;
}

namespace {

uc* zonedAddSub(bool subtract, uc const* a, int pa, int sa, uc const* b, int pb, int sb, int pr, int sr, uc* area)
{
    if (!countsOk(pa, sa) || !countsOk(pb, sb) || !countsOk(pr, sr))
        return nullptr;
    DigitBuffer da{}, db{}, result{};
    // The operands must already be embedded trailing: digits start at byte 0 and the sign is the
    // zone of the last digit.
    for (int i = 0; i < pa; ++i)
        da[i] = a[i] & 0x0F;
    for (int i = 0; i < pb; ++i)
        db[i] = b[i] & 0x0F;
    int n = 0, s = 0;
    int sign = norvexa::decimal::signedAddSub(subtract, zonedSign(a, pa), zonedSign(b, pb), da.data(), pa, sa,
                                              db.data(), pb, sb, result.data(), &n, &s);
    std::memset(area, 0, kArea);
    // The result of n digits and s decimals is laid into the pr, sr picture one digit at a time.
    for (int j = 0; j < pr; ++j)
        area[j] = static_cast<uc>(0xF0 | norvexa::decimal::alignedDigit(result.data(), n, s, pr, sr, j));
    zonedSetTrailingSign(area, pr, sign);
    return area;
}

// Multiply, divide and power go through the packed routines: both operands
// (embedded trailing signs) become signed packed numbers, and the packed
// result of pr digits comes back as pr zoned digits.
uc* zonedThroughPacked(PackedOp op, uc const* a, int pa, int sa, uc const* b, int pb, int sb, int pr, int sr, uc* area)
{
    // The packed results, as the zoned ones, hold up to 72 digits.
    if (!countsOk(pa, sa) || !countsOk(pb, sb) || !countsOk(pr, sr))
        return nullptr;
    // Each operand is read as signed kind 3 and turned into a packed number of the same digits.
    auto toPacked = [](uc const* x, int p, int s) { return dtConvertZonedDecimal2PackedDecimal(x, p, s, 1, 3); };
    auto fromPacked = [&](uc const* packed) {
        uc const* z = dtConvertPackedDecimal2ZonedDecimal(packed, pr, sr, 1);
        std::memset(area, 0, kArea);
        // The zoned bytes live in the packed-to-zoned routine's own area, so they are copied into
        // this operation's area before it is returned.
        std::memcpy(area, z, static_cast<std::size_t>(pr));
        return area;
    };
    return norvexa::decimal::throughPacked(op, a, pa, sa, b, pb, sb, pr, sr, toPacked, fromPacked);
}

} // namespace

uc* dtAddZonedDecimal(uc const* a, int pa, int sa, uc const* b, int pb, int sb, int pr, int sr)
{
    thread_local uc area[kArea];
    return zonedAddSub(false, a, pa, sa, b, pb, sb, pr, sr, area);
}

uc* dtSubtractZonedDecimal(uc const* a, int pa, int sa, uc const* b, int pb, int sb, int pr, int sr)
{
    thread_local uc area[kArea];
    return zonedAddSub(true, a, pa, sa, b, pb, sb, pr, sr, area);
}

uc* dtMultiplyZonedDecimal(uc const* a, int pa, int sa, uc const* b, int pb, int sb, int pr, int sr)
{
    thread_local uc area[kArea];
    return zonedThroughPacked(PackedOp::Multiply, a, pa, sa, b, pb, sb, pr, sr, area);
}

uc* dtDivideZonedDecimal(uc const* a, int pa, int sa, uc const* b, int pb, int sb, int pr, int sr)
{
    thread_local uc area[kArea];
    return zonedThroughPacked(PackedOp::Divide, a, pa, sa, b, pb, sb, pr, sr, area);
}

uc* dtPowerZonedDecimal(uc const* a, int pa, int sa, uc const* b, int pb, int sb, int pr, int sr)
{
    thread_local uc area[kArea];
    return zonedThroughPacked(PackedOp::Power, a, pa, sa, b, pb, sb, pr, sr, area);
}

char* dtFormatZonedDecimal(uc const* bytes, int p, int s, int kind)
{
    thread_local char area[kFormatArea];
    // At most 31 decimals can be formatted.
    if (p < s || p < 1 || p > kZonedMaxDigits || s < 0 || s > 31)
        return nullptr;
    uc work[kArea];
    uc const* z = bytes;
    // The separate and leading sign kinds are first moved to embedded trailing, so the sign is
    // always read from the last byte.
    if (kind == 2 || kind == 4 || kind == 5) {
        std::memcpy(work, dtConvertZonedDecimal(bytes, p, s, kind, p, s, 3), static_cast<std::size_t>(p));
        z = work;
    }
    std::memset(area, 0, sizeof area);
    int zone = z[p - 1] >> 4;
    if (zone <= 9) {
        // No sign zone: the item's bytes are handed back as they are.
        std::memcpy(area, z, static_cast<std::size_t>(p));
        return area;
    }
    char* t = area;
    // Only zones B and D give a minus sign; an F zone formats as unsigned.
    if (zone == 0xB || zone == 0xD)
        *t++ = '-';
    char* digitsStart = t;
    for (int i = 0; i < p - s; ++i)
        *t++ = static_cast<char>('0' + (z[i] & 0x0F));
    *t++ = '.';
    // A value without decimals still gets one: 12 formats as "12.0D".
    if (s == 0) {
        *t++ = '0';
    } else {
        for (int i = p - s; i < p; ++i)
            *t++ = static_cast<char>('0' + (z[i] & 0x0F));
    }
    *t++ = 'D';
    *t = '\0';
    char* q = digitsStart;
    // Leading zeros are stripped up to the one before the point: "01.5D" becomes "1.5D", while
    // "00.0D" becomes "0.0D".
    while (q[0] == '0' && q[1] != '.')
        ++q;
    if (q != digitsStart)
        std::memmove(digitsStart, q, std::strlen(q) + 1);
    return area;
}

long long dtConvertZDstring2LongLong(char const* text, int asciiFlag)
{
    return norvexa::decimal::textToLongLong(text, asciiFlag != 0);
}

uc* dtConvertZDstring2ZonedDecimal(char const* text, int p, int s)
{
    thread_local uc area[kArea];
    if (!text || !countsOk(p, s) || s > 31)
        return nullptr;
    // The text is first parsed as a packed number of p digits and s decimals, then turned into
    // signed zoned digits.
    uc const* packed = dtConvertPDstring2PackedDecimal(text, p, s);
    if (!packed)
        return nullptr;
    uc copy[kPackedArea];
    // Only the p/2+1 bytes of the packed number are copied out.
    std::memcpy(copy, packed, static_cast<std::size_t>(p / 2 + 1));
    std::memset(area, 0, sizeof area);
    std::memcpy(area, dtConvertPackedDecimal2ZonedDecimal(copy, p, s, 1), static_cast<std::size_t>(p));
    return area;
}

uc* dtConvertLongDouble2ZonedDecimal(long double x, int p, int s)
{
    if (!countsOk(p, s) || s > 31)
        return nullptr;
    // An empty text means the value could not be written in p digits and s decimals, and gives
    // nullptr.
    std::string text = norvexa::decimal::fixedPointText(x, p, s);
    if (text.empty())
        return nullptr;
    return dtConvertZDstring2ZonedDecimal(text.c_str(), p, s);
}

uc* dtGetZonedDecimalWithPropertries(char const* text, uc* out, std::uint32_t* digits, std::uint32_t* scale)
{
    // This is the packed routine itself: its output and properties are those of a packed number.
    return dtGetPackedDecimalWithPropertries(text, out, digits, scale);
}

} // extern "C"
