/*
 * Implements a zoned decimal data item: one byte per digit, with the digit in the low nibble and a
 * zone in the high nibble. The sign sits in the zone of the first or last digit (kinds 2 and 3) or
 * in a separate byte before or after the digits (kinds 4 and 5). Constructors build the bytes and
 * the TNzoned_decimal record from a type, a literal, text, integers, a long double, or a packed,
 * national or binary item. effective() turns P positions into real digits, and arithmetic and most
 * conversions start from that form. Arithmetic re-signs both operands to kind 3, calls a dt*
 * routine and wraps its digits in resultRecord's shape, which then replaces the target's declared
 * shape; failures are passed to refuse with an InvalidOp code.
 */
#include "datatypes/ZonedDecimal.h"
#include "datatypes/PowersOfTen.h"

#include "datatypes/DataItemSupport.h"
#include "datatypes/DecimalFloat.h"
#include "datatypes/DecimalDigitArith.h"
#include "datatypes/DecimalOperands.h"
#include "datatypes/FixedPointBinary.h"
#include "datatypes/NationalDecimal.h"
#include "datatypes/NationalDecimalRoutines.h"
#include "datatypes/PackedDecimal.h"
#include "datatypes/PackedDecimalRoutines.h"
#include "datatypes/ZonedDecimalRoutines.h"
#include "services/CLocaleNumbers.h"
#include "services/SVC.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

using Bytes = ZonedDecimal::Bytes;
using dataitem::refuse;

namespace {

// The width limitDigits narrows an operand to; quotient and power precisions use the same 31 as a
// literal.
constexpr int kOperandDigits = 31;

// Kinds 4 and 5 keep the sign in a byte of its own; every other kind has exactly one byte per
// digit.
bool separateSign(int kind)
{
    return kind == 4 || kind == 5;
}
// Storage length of p digits: for example, p = 5 gives 6 bytes for kind 5 and 5 bytes for kind 3.
unsigned zonedBytes(int p, int kind)
{
    return static_cast<unsigned>(p + (separateSign(kind) ? 1 : 0));
}

// The integer digits of a zoned value that are used: leading zeros left
// out.
int usedIntegerDigits(const ZonedDecimal::Effective& e)
{
    // A leading separate sign (kind 4) takes byte 0, so the digits start at byte 1.
    const unsigned first = e.kind == 4 ? 1 : 0;
    int leading = 0;
    // Only integer positions are scanned, and the scan stops at the end of the buffer. For
    // example, precision 7, decimals 2 and digits 0012345 give 2 leading zeros and a result of 3.
    for (int k = 0; k < e.precision - e.decimals && first + static_cast<unsigned>(k) < e.bytes.length(); ++k) {
        if ((e.bytes[first + static_cast<unsigned>(k)] & 0x0F) != 0)
            break;
        ++leading;
    }
    // The max keeps a record with more decimals than digits at zero.
    return std::max(e.precision - e.decimals - leading, 0);
}

// As for packed values: an operand is taken to 31 digits at scale m only
// when the digits dropped are zeros; otherwise it keeps them all.
void limitDigits(ZonedDecimal::Effective& e, int m)
{
    // Returns without change in three cases: when the scale alone exceeds 31, when the integer
    // positions already fit in 31 - m, or when the used integer digits would not fit. For example,
    // precision 40, decimals 2 and m = 2 with 5 used integer digits becomes 31 digits at scale 2.
    if (m > kOperandDigits || e.precision - e.decimals <= kOperandDigits - m ||
        usedIntegerDigits(e) > kOperandDigits - m)
        return;
    const unsigned char* r =
        dtConvertZonedDecimal(e.bytes.data(), e.precision, e.decimals, e.kind, kOperandDigits, m, e.kind);
    // A failed narrowing leaves the operand whole rather than refusing it.
    if (r == nullptr)
        return;
    // The length includes a separate sign byte when the kind has one.
    e.bytes = Bytes(r, zonedBytes(kOperandDigits, e.kind));
    e.precision = kOperandDigits;
    e.decimals = m;
}

// The arithmetic routines read every sign from the zone of the last digit
// byte: an operand of any other sign kind is re-signed to kind 3 first.
void toTrailingSign(ZonedDecimal::Effective& e)
{
    if (e.kind == 3)
        return;
    // The conversion keeps precision and decimals but moves the sign into the last digit's zone,
    // so a separate sign byte disappears and the length becomes precision.
    const unsigned char* r =
        dtConvertZonedDecimal(e.bytes.data(), e.precision, e.decimals, e.kind, e.precision, e.decimals, 3);
    if (r == nullptr)
        refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    e.bytes = Bytes(r, static_cast<unsigned>(e.precision));
    e.kind = 3;
}

// A value whose digits are all zero counts as positive: a COBOL comparison
// is numeric, so a negative zero (as arithmetic may leave or a program may
// store) equals zero. It compares as unsigned zero digits.
void zeroAsPositive(ZonedDecimal::Effective& e)
{
    const unsigned first = e.kind == 4 ? 1 : 0;
    const unsigned n = static_cast<unsigned>(e.precision);
    // A buffer shorter than its digits is left as it is.
    if (e.bytes.length() < first + n)
        return;
    for (unsigned i = 0; i < n; ++i)
        if ((e.bytes[first + i] & 0x0F) != 0)
            return;
    // n bytes of 0xF0 with kind 0: any separate sign byte is dropped along with the sign.
    e.bytes = Bytes(nullptr, 0, n, 0xF0);
    e.kind = 0;
}

int integerDigits(const ZonedDecimal::Effective& e)
{
    // Integer positions of the effective shape, or zero when the decimals exceed the digits.
    return std::max(e.precision - e.decimals, 0);
}

using ZonedRoutine = unsigned char* (*)(const unsigned char*, int, int, const unsigned char*, int, int, int, int);

// The result of an arithmetic routine on a and b (trailing signs) of pr
// digits, sr of them decimal places; a failing routine is refused with code
// in the name of the calling operator.
ZonedDecimal routineResult(ZonedRoutine routine, const ZonedDecimal::Effective& a, const ZonedDecimal::Effective& b,
                           int pr, int sr, InvalidOp::InvalidOperation code, const char* function, unsigned line)
{
    // The routine takes each operand's bytes, digits and decimals, then the result's digits and
    // decimals; a null return means failure.
    const unsigned char* r =
        routine(a.bytes.data(), a.precision, a.decimals, b.bytes.data(), b.precision, b.decimals, pr, sr);
    // The caller picks the code: division passes RTRC_DivideByZero, and power passes the reason it
    // worked out beforehand.
    if (r == nullptr)
        refuse(code, function, line);
    // The digits are copied into the result's own bytes under a signed record with trailing
    // embedded sign.
    return ZonedDecimal(ZonedDecimal::resultRecord(pr, sr), Bytes(r, static_cast<unsigned>(pr)));
}

// The sum or difference (by routine) of x and y: both taken to the larger
// number of decimal places, the result one integer digit longer than the
// longer operand's.
ZonedDecimal sumOrDifference(ZonedRoutine routine, const ZonedDecimal& x, const ZonedDecimal& y, const char* function,
                             unsigned line)
{
    ZonedDecimal::Effective a = x.effective();
    ZonedDecimal::Effective b = y.effective();
    // Both operands are narrowed before re-signing, because limitDigits converts in the operand's
    // own kind.
    const int m = std::max(a.decimals, b.decimals);
    limitDigits(a, m);
    limitDigits(b, m);
    toTrailingSign(a);
    toTrailingSign(b);
    const int sr = m;
    // The integer digits are counted after narrowing. For example, 123.45 (3 integer digits) and
    // 9999 (4) give m = 2 and pr = 4 + 1 + 2 = 7, enough for the carry in 9999 + 123.45 =
    // 10122.45.
    const int pr = std::max(integerDigits(a), integerDigits(b)) + 1 + sr;
    return routineResult(routine, a, b, pr, sr, InvalidOp::RTRC_Other, function, line);
}

// The effective digits and decimals of a record, without its bytes.
void effectiveShape(const TNzoned_decimal& r, int& p, int& s)
{
    // This must give the same shapes as effective(). With 99PP (precision 2, scale 2), p = 4. With
    // SPP99 (precision 2, scale -4), p = s = 4. Any other record keeps its stored precision and
    // decimals.
    const int t = r.scale;
    if (t > 0) {
        p = r.precision + t;
        s = r.decimalPlaces;
    } else if (-t > r.precision) {
        p = -t;
        s = -t;
    } else {
        p = r.precision;
        s = r.decimalPlaces;
    }
}

bool isPScaled(const TNzoned_decimal& r)
{
    // True exactly when effectiveShape widens the record: P positions to the right of the digits,
    // or to the left of them.
    return r.scale > 0 || -r.scale > r.precision;
}

// The p digits of r again, a negative zero made positive: a MOVE that cuts
// every digit away at a P position leaves +0 (-7 into S9PP, -0.5 into SPP99).
const unsigned char* positiveZero(const unsigned char* r, int p, int kind)
{
    // A null from the compress step passes through so the caller refuses it. The same-shape
    // conversion is applied only to normalize the sign.
    return r == nullptr ? nullptr : dtConvertZonedDecimal(r, p, 0, kind, p, 0, kind);
}

// The value of digit bytes as a long double: the fallback when the value
// has no text form. The low nibble of every digit byte counts.
long double digitsValue(const ZonedDecimal::Effective& e)
{
    // Digits start after a leading separate sign, as in usedIntegerDigits.
    const int first = e.kind == 4 ? 1 : 0;
    long double v = 0;
    for (int i = 0; i < e.precision; ++i)
        v = v * 10 + (e.bytes[static_cast<unsigned>(first + i)] & 0x0F);
    // For example, digits 123 with 2 decimals give 123 / 100 = 1.23.
    v /= powerOfTen(e.decimals);
    std::uint32_t sign = 0;
    // Only the sign of what the binary conversion writes to sign is used; the magnitude comes from
    // the digit loop above.
    dtConvertZonedDecimal2FixedPointBinary(e.bytes.data(), e.precision, 0, e.isSigned, e.kind, &sign, 0);
    return e.isSigned && static_cast<std::int32_t>(sign) < 0 ? -v : v;
}

} // namespace

// The shape of every arithmetic result and of most conversions: signed, trailing embedded sign,
// and one byte per digit. Its scale is -s, which isPScaled reads as unscaled as long as s is at
// most p.
TNzoned_decimal ZonedDecimal::resultRecord(int p, int s)
{
    TNzoned_decimal r{};
    r.leaf = TE_ZONED_DECIMAL;
    r.precision = static_cast<UBYTE1>(p);
    r.decimalPlaces = static_cast<UBYTE1>(s);
    r.signKind = TN_SignTrailingEmbedded;
    r.flags = TN_DecimalSigned;
    r.byteLength = static_cast<UBYTE1>(p);
    r.scale = static_cast<signed char>(-s);
    r.picture = nullptr;
    return r;
}

// The record comes from the type, checked against TE_ZONED_DECIMAL. The buffer is byteLength bytes
// long, and the text constructor fills it in.
ZonedDecimal::ZonedDecimal(const TypeItem& type)
    : record_(dataitem::recordOf<TNzoned_decimal>(type, TE_ZONED_DECIMAL, __PRETTY_FUNCTION__, __LINE__))
{
    bytes_.makeBuffer(record_.byteLength);
}

ZonedDecimal::ZonedDecimal(const TNzoned_decimal& record, const Bytes& bytes) : bytes_(bytes), record_(record) {}

ZonedDecimal::ZonedDecimal(const void* bytes, const TNzoned_decimal& record)
    : bytes_(static_cast<const unsigned char*>(bytes), record.byteLength), record_(record)
{}

// The literal is parsed into packed form, which reports its digit count and scale.
ZonedDecimal::ZonedDecimal(const char* literal)
{
    unsigned char out[PackedDecimalMaxBytes] = {};
    std::uint32_t digits = 0;
    std::uint32_t scale = 0;
    if (literal == nullptr || dtGetZonedDecimalWithPropertries(literal, out, &digits, &scale) == nullptr)
        refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    int p = static_cast<int>(digits);
    const int s = static_cast<int>(scale);
    const unsigned char* packed = out;
    if (s > p) {
        // A fraction with leading zeros (0.05): the zeros become digits.
        packed = dtScalePackedDecimal1(out, p, 1, p - s);
        if (packed == nullptr)
            refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
        p = s;
    }
    // Converted as signed, to match the signed record that resultRecord builds.
    const unsigned char* r = dtConvertPackedDecimal2ZonedDecimal(packed, p, 0, 1);
    if (r == nullptr)
        refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    record_ = resultRecord(p, s);
    bytes_ = Bytes(r, static_cast<unsigned>(p));
}

ZonedDecimal::ZonedDecimal(const char* text, const TypeItem& type) : ZonedDecimal(type)
{
    // Digits are placed from the left, and any character that is not a digit is skipped. For
    // example, "12.5" in a 4-digit item gives F1 F2 F5 F0.
    const int p = record_.precision;
    const int kind = signKind();
    const unsigned length = bytes_.length();
    const unsigned first = kind == 4 ? 1 : 0;
    unsigned char* out = bytes_.data();
    // Only digit positions are reset to 0xF0; a separate sign byte is set below, or only when the
    // item is signed.
    for (unsigned i = first; i < length && i < first + static_cast<unsigned>(p); ++i)
        out[i] = 0xF0;
    unsigned position = first;
    // Text digits past p are dropped, and writes also stop at the end of the buffer when
    // byteLength is short.
    for (const char* c = text; c != nullptr && *c != '\0' && position < first + static_cast<unsigned>(p); ++c) {
        if (*c < '0' || *c > '9')
            continue;
        if (position >= length)
            break;
        out[position++] = static_cast<unsigned char>(0xF0 | (*c - '0'));
    }
    if (!isSigned() || p == 0)
        return;
    // Only a leading '-' makes the value negative; a later minus is skipped like any other
    // non-digit.
    const bool negative = text != nullptr && text[0] == '-';
    const unsigned last = first + static_cast<unsigned>(p) - 1;
    // Kinds 2 and 3 put zone C or D on the first or last digit. Kinds 4 and 5 write a separate
    // 0x4E or 0x60 byte before or after the digits. Other kinds get no sign.
    switch (kind) {
    case 2:
        if (first < length)
            out[first] = static_cast<unsigned char>((negative ? 0xD0 : 0xC0) | (out[first] & 0x0F));
        break;
    case 3:
        if (last < length)
            out[last] = static_cast<unsigned char>((negative ? 0xD0 : 0xC0) | (out[last] & 0x0F));
        break;
    case 4:
        if (length > 0)
            out[0] = negative ? 0x60 : 0x4E;
        break;
    case 5:
        if (last + 1 < length)
            out[last + 1] = negative ? 0x60 : 0x4E;
        break;
    default: break;
    }
}

ZonedDecimal::ZonedDecimal(long long value)
{
    std::uint32_t p = 0;
    std::uint32_t s = 0;
    // The routine reports the digit count in p. Its scale output is not used, because an integer
    // has no decimals.
    const unsigned char* r = dtConvertLonglong2ZonedDecimal(value, &p, &s);
    record_ = resultRecord(static_cast<int>(p), 0);
    bytes_ = Bytes(r, p);
}

ZonedDecimal::ZonedDecimal(unsigned long long value)
{
    std::uint32_t p = 0;
    std::uint32_t s = 0;
    const unsigned char* r = dtConvertUnLonglong2ZonedDecimal(value, &p, &s);
    record_ = resultRecord(static_cast<int>(p), 0);
    bytes_ = Bytes(r, p);
}

ZonedDecimal::ZonedDecimal(const ByteString& characters)
{
    std::uint32_t p = 0;
    std::uint32_t s = 0;
    const unsigned char* r = dtConvertCharstring2ZonedDecimal(characters.data(), &p, &s);
    // Text with no digits is refused, just like a failed parse.
    if (r == nullptr || p == 0)
        refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    record_ = resultRecord(static_cast<int>(p), static_cast<int>(s));
    bytes_ = Bytes(r, p);
}

ZonedDecimal::ZonedDecimal(const TNzoned_decimal& record, long double value) : record_(record)
{
    int pe = 0;
    int se = 0;
    // The text is made at the effective width, so P positions take part as real digits before
    // being dropped below.
    effectiveShape(record_, pe, se);
    const int kind = signKind();
    // The decimals past the record's are cut off, as into a binary item.
    const std::string text = norvexa::decimal::truncatedFixedPointText(value, pe, se);
    const unsigned char* r = text.empty() ? nullptr : dtConvertZDstring2ZonedDecimal(text.c_str(), pe, se);
    if (r == nullptr)
        refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    // The string conversion yields a trailing sign (kind 3), which is then moved to the record's
    // own kind.
    r = dtConvertZonedDecimal(r, pe, se, 3, pe, se, kind);
    if (r == nullptr)
        refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    if (isPScaled(record_)) {
        // P positions are dropped again, as a MOVE does.
        const int t = record_.scale;
        // A positive count drops that many positions on the right (99PP: 2), and a negative count
        // drops them on the left (SPP99: 2 - 4 = -2). For example, 1234 into 99PP keeps 12.
        r = positiveZero(dtCompressZonedDecimal1(r, pe, kind, t > 0 ? t : record_.precision + t), record_.precision,
                         kind);
        if (r == nullptr)
            refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    }
    // Held at the record's byteLength, whatever length the conversion produced.
    bytes_ = Bytes(r, zonedBytes(record_.precision, kind), record_.byteLength, 0);
}

ZonedDecimal::ZonedDecimal(const PackedDecimal& source)
{
    const TNpacked_decimal& pr = source.record();
    const int p = pr.precision;
    // A packed value of p digits with its sign nibble takes p / 2 + 1 bytes (3 for p = 5); a
    // shorter buffer is padded before it is read.
    auto in = source.bytes().atLeast(static_cast<unsigned>(p / 2 + 1));
    // Decimals 0: the digits are copied as they stand, and the decimal places and scale come from
    // the packed record, so its P scaling carries over.
    const unsigned char* r = dtConvertPackedDecimal2ZonedDecimal(in.data(), p, 0, source.isSigned());
    if (r == nullptr)
        refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    record_ = resultRecord(p, pr.decimalPlaces);
    record_.scale = pr.scale;
    bytes_ = Bytes(r, static_cast<unsigned>(p));
}

ZonedDecimal::ZonedDecimal(const NationalDecimal& source)
{
    const TNnational_decimal& n = source.record();
    const int p = n.precision;
    // At least 2p + 2 bytes, two per digit plus two more, so a short buffer is padded before it is
    // read.
    ByteString in = dataitem::atLeast(source.bytes(), static_cast<unsigned>(2 * p + 2));
    // A record with P positions left of its digits has more decimal places
    // than digits: its digits are copied as they stand.
    const int d = n.decimalPlaces > p ? 0 : n.decimalPlaces;
    const unsigned char* r =
        dtConvertNationalDecimal2ZonedDecimal(in.data(), p, d, source.isSigned(), source.routineSignKind());
    if (r == nullptr)
        refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    record_ = resultRecord(p, n.decimalPlaces);
    record_.scale = n.scale;
    bytes_ = Bytes(r, static_cast<unsigned>(p));
}

// The digit count comes from the binary item's byte length and signedness.
ZonedDecimal::ZonedDecimal(const FixedPointBinary& source)
    : ZonedDecimal(source, dataitem::decimalDigitsForBinaryLength(source.record().byteLength, source.isSigned()))
{}

ZonedDecimal::ZonedDecimal(const FixedPointBinary& source, int digits)
{
    // A negative binary scale becomes that many decimal places; the scale itself is kept, so P
    // scaling follows effective().
    const int scale = source.scale();
    const int decimals = scale < 0 ? -scale : 0;
    record_ = resultRecord(digits, 0);
    record_.decimalPlaces = static_cast<UBYTE1>(decimals);
    record_.scale = static_cast<signed char>(scale);
    if (digits <= 0) {
        // No digits: a plain zero of one digit.
        record_ = resultRecord(1, 0);
        record_.scale = static_cast<signed char>(scale);
        record_.decimalPlaces = static_cast<UBYTE1>(decimals);
        // 0xC0 is a positive zero digit in trailing embedded form, matching resultRecord's sign
        // kind.
        bytes_ = Bytes(reinterpret_cast<const unsigned char*>("\xC0"), 1);
        return;
    }
    // Zero decimals and kind 3: the binary value's digits as they stand, at the requested width.
    const unsigned char* r = dtConvertFixedPointBinary2ZonedDecimal(source.value(), digits, 0, source.isSigned(), 3);
    if (r == nullptr)
        refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    bytes_ = Bytes(r, static_cast<unsigned>(digits));
}

ZonedDecimal::Effective ZonedDecimal::effective() const
{
    const int p = record_.precision;
    const int t = record_.scale;
    const int kind = signKind();
    const int sgn = isSigned() ? 1 : 0;
    // A short buffer is padded so that the scaling routines can read all p digits and any sign
    // byte.
    Bytes in = bytes_.atLeast(zonedBytes(p, kind));
    if (t > 0) {
        // P positions to the right of the digits become zeros. For example, 99PP holding 12
        // becomes 1200, with 4 digits.
        const unsigned char* r = dtScaleZonedDecimal1(in.data(), p, kind, t);
        if (r == nullptr)
            refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
        return {Bytes(r, zonedBytes(p + t, kind)), p + t, record_.decimalPlaces, kind, sgn};
    }
    if (-t > p) {
        // P positions to the left become leading zeros. For example, SPP99 holding 12 becomes 0012
        // with 4 digits and 4 decimals, that is .0012.
        const unsigned char* r = dtScaleZonedDecimal1(in.data(), p, kind, p + t);
        if (r == nullptr)
            refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
        return {Bytes(r, zonedBytes(-t, kind)), -t, -t, kind, sgn};
    }
    return {in, p, record_.decimalPlaces, kind, sgn};
}

bool ZonedDecimal::isValidZoned(bool zoneF, bool skipDigits, DataError* error) const
{
    const int kind = signKind();
    // Kinds above 5 are invalid outright, and no error code is written.
    if (kind > 5)
        return false;
    const unsigned n = bytes_.length();
    DataError result = DataErrorNone;
    int signIndex = -1;
    if (n > 0) {
        // Kinds 0 and 1 have no sign position, so every byte is checked as a digit.
        if (kind == 2 || kind == 4)
            signIndex = 0;
        else if (kind == 3 || kind == 5)
            signIndex = static_cast<int>(n) - 1;
    }
    const bool separate = separateSign(kind);
    if (!skipDigits) {
        for (unsigned i = 0; i < n; ++i) {
            if (static_cast<int>(i) == signIndex)
                continue;
            const unsigned char b = bytes_[i];
            // A low nibble above 9 is a bad digit. With zoneF, any zone other than F is also bad.
            if ((b & 0x0F) > 9 || (zoneF && (b >> 4) != 0x0F)) {
                result = DataErrorBadDigit;
                break;
            }
        }
    }
    if (result == DataErrorNone && signIndex >= 0) {
        const unsigned char b = bytes_[static_cast<unsigned>(signIndex)];
        // A separate sign byte must be exactly 0x4E or 0x60. An embedded sign needs a zone above
        // 9, and its digit nibble is checked unless skipDigits is set.
        if (separate) {
            if (b != 0x4E && b != 0x60)
                result = DataErrorBadSign;
        } else if ((b >> 4) <= 9) {
            result = DataErrorBadSign;
        } else if (!skipDigits && (b & 0x0F) > 9) {
            result = DataErrorBadDigit;
        }
    }
    if (error != nullptr)
        *error = result;
    return result == DataErrorNone;
}

int ZonedDecimal::compare(const ZonedDecimal& other) const
{
    // The shared operand preparation is given this file's narrowing and negative-zero steps.
    // Callers use only the sign of the result: zero means equal, and negative means this is
    // smaller.
    const auto [a, b] = norvexa::decimal::comparableOperands(*this, other, limitDigits, zeroAsPositive);
    return dtCompareZonedDecimal(a.bytes.data(), a.precision, a.decimals, a.kind, b.bytes.data(), b.precision,
                                 b.decimals, b.kind, 0);
}

ZonedDecimal::operator long long() const
{
    Effective e = effective();
    const char* text = dtFormatZonedDecimal(e.bytes.data(), e.precision, e.decimals, e.kind);
    // With no text, empty text, or a first byte at or above 0x80, the bytes are converted to
    // binary directly instead of parsing text.
    if (text == nullptr || text[0] == '\0' || static_cast<unsigned char>(text[0]) >= 0x80)
        return dtConvertZonedDecimal2FixedPointBinary2(e.bytes.data(), e.precision, e.decimals, 1, e.kind, e.isSigned,
                                                       0, 0);
    return dtConvertZDstring2LongLong(text, 1);
}

ZonedDecimal::operator unsigned long long() const
{
    return static_cast<unsigned long long>(FixedPointBinary(*this));
}

ZonedDecimal::operator long double() const
{
    Effective e = effective();
    const char* text = dtFormatZonedDecimal(e.bytes.data(), e.precision, e.decimals, e.kind);
    if (text != nullptr) {
        // The text has the point whatever the host's locale.
        char* end = nullptr;
        // The parse counts only if it consumed at least one character; otherwise the digit bytes
        // are summed directly.
        const long double value = clocale_numbers::toLongDouble(text, &end);
        if (end != text)
            return value;
    }
    return digitsValue(e);
}

ZonedDecimal::operator DecimalFloat() const
{
    // This conversion is always refused.
    refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
}

ByteString& ZonedDecimal::format(ByteString& out) const
{
    // The stored precision and decimals are used, not the effective shape, so P positions are not
    // expanded. A null text appends nothing.
    Bytes in = bytes_.atLeast(zonedBytes(record_.precision, signKind()));
    const char* text = dtFormatZonedDecimal(in.data(), record_.precision, record_.decimalPlaces, signKind());
    if (text != nullptr)
        out += ByteString(reinterpret_cast<const unsigned char*>(text), static_cast<unsigned>(std::strlen(text)));
    return out;
}

ByteString ZonedDecimal::toCharstring() const
{
    // Only records with no decimal places convert; any other is refused as incompatible.
    if (record_.decimalPlaces != 0)
        refuse(InvalidOp::RTRC_IncompatTypes, __PRETTY_FUNCTION__, __LINE__);
    Effective e = effective();
    // A copy describing the effective form, so that validation checks the expanded digits under a
    // matching record.
    ZonedDecimal widened(record_, e.bytes);
    widened.record_.precision = static_cast<UBYTE1>(e.precision);
    widened.record_.decimalPlaces = static_cast<UBYTE1>(e.decimals);
    widened.record_.scale = static_cast<signed char>(-e.decimals);
    widened.record_.byteLength = static_cast<UBYTE1>(e.bytes.length());
    const unsigned p = static_cast<unsigned>(e.precision);
    if (!widened.isValidZoned(true, false, nullptr)) {
        // Bad data: the digit bytes as they are, the sign position made a
        // plain digit zone.
        const unsigned first = e.kind == 4 ? 1 : 0;
        // The p digit bytes start after any leading separate sign, and an embedded sign's zone is
        // forced to F.
        ByteString digits(e.bytes, first, p, 0xF0);
        if (p > 0) {
            if (e.kind == 2)
                digits[0] = static_cast<unsigned char>(digits[0] | 0xF0);
            else if (e.kind == 3)
                digits[p - 1] = static_cast<unsigned char>(digits[p - 1] | 0xF0);
        }
        return digits;
    }
    const char* text = dtFormatZonedDecimal(e.bytes.data(), e.precision, e.decimals, e.kind);
    if (text == nullptr)
        refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    const unsigned textLength = static_cast<unsigned>(std::strlen(text));
    std::vector<unsigned char> ebcdic(textLength + 1u, 0);
    // A buffer of textLength + 1 bytes is tried first. A larger answer is taken as the size
    // needed, and the conversion is repeated at that size.
    BYTE4 answer = SVC::ExprEbcdicConvert(text, static_cast<UBYTE2>(textLength), ebcdic.data(),
                                          static_cast<UBYTE2>(ebcdic.size()), nullptr, Conv_ToCodePage);
    if (answer > static_cast<BYTE4>(ebcdic.size())) {
        ebcdic.assign(static_cast<std::size_t>(answer), 0);
        answer = SVC::ExprEbcdicConvert(text, static_cast<UBYTE2>(textLength), ebcdic.data(),
                                        static_cast<UBYTE2>(ebcdic.size()), nullptr, Conv_ToCodePage);
    }
    if (answer < 0)
        refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    std::size_t used = std::min(static_cast<std::size_t>(answer), ebcdic.size());
    // The integer digits: everything before the point, without a minus.
    std::size_t end = 0;
    while (end < used && ebcdic[end] != 0x4B && ebcdic[end] != 0)
        ++end;
    // A leading 0x60 is skipped, so only the integer digits are counted.
    std::size_t begin = (end > 0 && ebcdic[0] == 0x60) ? 1 : 0;
    const std::size_t count = end - begin;
    ByteString result;
    unsigned char* out = result.makeBuffer(p);
    for (unsigned i = 0; i < p; ++i)
        out[i] = 0xF0;
    // The digits are right-aligned in p F0 bytes and copied backwards from the point, so only the
    // low-order p digits are kept. For example, p = 5 and "-123" give F0 F0 F1 F2 F3.
    for (std::size_t i = 0; i < count && i < p; ++i)
        out[p - 1 - i] = ebcdic[end - 1 - i];
    return result;
}

bool ZonedDecimal::operator!() const
{
    // A negative zero counts as zero too, because compare makes all-zero digits positive.
    return compare(ZonedDecimal(0LL)) == 0;
}

ZonedDecimal ZonedDecimal::operator-() const
{
    ZonedDecimal copy(*this);
    const int kind = signKind();
    // Kinds 0 and 1, or any unsigned record, have nowhere to hold a minus, so the value is rebuilt
    // as signed with a trailing embedded sign.
    if (kind == 0 || kind == 1 || !isSigned()) {
        // An unsigned value gets an embedded trailing sign first, so the
        // negation can be held.
        // (A record with P positions left of its digits counts more decimal
        // places than digits: the digits are re-signed as they stand.)
        const int p = record_.precision;
        const int d = record_.decimalPlaces > p ? 0 : record_.decimalPlaces;
        // For example, a record with precision 2 and 4 decimal places gets d = 0, so the digits
        // are re-signed as they stand.
        Effective e{bytes_.atLeast(zonedBytes(p, kind)), p, d, kind, 0};
        if (kind != 3)
            toTrailingSign(e);
        // The original decimal places and scale are kept, so P scaling survives the negation.
        TNzoned_decimal r = resultRecord(p, record_.decimalPlaces);
        r.scale = record_.scale;
        copy = ZonedDecimal(r, e.bytes);
    }
    copy.bytes_ = copy.bytes_.atLeast(zonedBytes(copy.record_.precision, copy.signKind()));
    // The sign is flipped in place, in whatever position this kind keeps it; the buffer was padded
    // first so it is there.
    dtNegateZonedDecimal(copy.bytes_.data(), copy.record_.precision, copy.signKind());
    return copy;
}

ZonedDecimal ZonedDecimal::operator+(const ZonedDecimal& other) const
{
    // The result takes the compound operator's result shape, not this item's declared one.
    ZonedDecimal r(*this);
    return r += other;
}

ZonedDecimal ZonedDecimal::operator-(const ZonedDecimal& other) const
{
    ZonedDecimal r(*this);
    return r -= other;
}

ZonedDecimal ZonedDecimal::operator*(const ZonedDecimal& other) const
{
    ZonedDecimal r(*this);
    return r *= other;
}

ZonedDecimal ZonedDecimal::operator/(const ZonedDecimal& other) const
{
    ZonedDecimal r(*this);
    return r /= other;
}

ZonedDecimal& ZonedDecimal::operator+=(const ZonedDecimal& other)
{
    // *this takes the result's record, so its precision grows by one integer digit rather than
    // keeping the declared shape.
    return *this = sumOrDifference(dtAddZonedDecimal, *this, other, __PRETTY_FUNCTION__, __LINE__);
}

ZonedDecimal& ZonedDecimal::operator-=(const ZonedDecimal& other)
{
    return *this = sumOrDifference(dtSubtractZonedDecimal, *this, other, __PRETTY_FUNCTION__, __LINE__);
}

ZonedDecimal& ZonedDecimal::operator*=(const ZonedDecimal& other)
{
    Effective a = effective();
    Effective b = other.effective();
    toTrailingSign(a);
    toTrailingSign(b);
    const int sr = a.decimals + b.decimals;
    // No narrowing is done. For example, 3.25 × 12.5 gives sr = 3 and pr = 3 + 1 + 2 = 6, holding
    // 40.625 as 040625.
    const int pr = sr + integerDigits(a) + integerDigits(b);
    return *this = routineResult(dtMultiplyZonedDecimal, a, b, pr, sr, InvalidOp::RTRC_Other, __PRETTY_FUNCTION__,
                                 __LINE__);
}

ZonedDecimal& ZonedDecimal::operator/=(const ZonedDecimal& other)
{
    Effective a = effective();
    Effective b = other.effective();
    toTrailingSign(a);
    toTrailingSign(b);
    // Dividing by a value with d decimals can multiply by up to 10^d. For example, 123.45 / 0.05
    // gives whole = 2 + 3 = 5, and the quotient 2469 fits.
    const int whole = b.decimals + integerDigits(a);
    if (whole > 31) {
        // The quotient's integer digits, all of them: more than 31 is a size
        // error, as a product's are, never a number cut at the top.
        const ZonedDecimal w = routineResult(dtDivideZonedDecimal, a, b, whole, 0, InvalidOp::RTRC_DivideByZero,
                                             __PRETTY_FUNCTION__, __LINE__);
        int leading = 0;
        while (leading < whole && (w.bytes()[static_cast<unsigned>(leading)] & 0x0F) == 0)
            ++leading;
        if (whole - leading > 31)
            refuse(InvalidOp::RTRC_SizeError, __PRETTY_FUNCTION__, __LINE__);
    }
    const int q = std::min(whole, 31);
    // Up to 31 integer digits plus 31 decimals, so the routine may get a precision of 62.
    const int pr = q + 31;
    const int sr = 31;
    return *this = routineResult(dtDivideZonedDecimal, a, b, pr, sr, InvalidOp::RTRC_DivideByZero, __PRETTY_FUNCTION__,
                                 __LINE__);
}

ZonedDecimal& ZonedDecimal::power(const ZonedDecimal& exponent, unsigned int places)
{
    Effective a = effective();
    Effective b = exponent.effective();
    toTrailingSign(a);
    toTrailingSign(b);
    const int pr = 31;
    const int sr = static_cast<int>(std::min(places, 31u));
    // No power: a zero base with a negative exponent divides by zero; zero
    // to the power zero, and a negative base with a fraction for exponent,
    // have no value; any other base's power is too large.
    const int sign = compare(ZonedDecimal(0LL));
    InvalidOp::InvalidOperation why = InvalidOp::RTRC_SizeError;
    // The reason is picked before the call and used only if the routine fails. For example, base 0
    // with exponent -2 gives DivideByZero, -8 with 0.5 gives NoPower, and 10 with 40 gives
    // SizeError.
    if (sign == 0 && exponent.compare(ZonedDecimal(0LL)) < 0)
        why = InvalidOp::RTRC_DivideByZero;
    else if (sign == 0 || (sign < 0 && b.decimals > 0))
        why = InvalidOp::RTRC_NoPower;
    return *this = routineResult(dtPowerZonedDecimal, a, b, pr, sr, why, __PRETTY_FUNCTION__, __LINE__);
}

ZonedDecimal& ZonedDecimal::convert(const ZonedDecimal& source)
{
    const TNzoned_decimal& s = source.record_;
    const int kind = signKind();
    const unsigned length = record_.byteLength;
    // When neither record is P-scaled and the digits, decimals and sign kind match, the bytes are
    // copied without conversion.
    if (!isPScaled(record_) && !isPScaled(s) && s.precision == record_.precision &&
        s.decimalPlaces == record_.decimalPlaces && s.signKind == record_.signKind) {
        Bytes in = source.bytes_.atLeast(zonedBytes(s.precision, kind));
        // Decimals 0: the digits are copied as they stand, since both records share the same
        // shape.
        const unsigned char* r = dtCopyZonedDecimal(in.data(), record_.precision, 0, kind);
        if (r == nullptr)
            refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
        bytes_ = Bytes(r, zonedBytes(record_.precision, kind), length, 0);
        return *this;
    }
    Effective src = source.effective();
    int pe = 0;
    int se = 0;
    effectiveShape(record_, pe, se);
    // The source's expanded digits are converted to the target's effective shape in the target's
    // sign kind. P positions are dropped afterwards, as in the long double constructor.
    const unsigned char* r =
        dtConvertZonedDecimal(src.bytes.data(), src.precision, src.decimals, src.kind, pe, se, kind);
    if (r == nullptr)
        refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    if (isPScaled(record_)) {
        const int t = record_.scale;
        r = positiveZero(dtCompressZonedDecimal1(r, pe, kind, t > 0 ? t : record_.precision + t), record_.precision,
                         kind);
        if (r == nullptr)
            refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    }
    // Held at the target's byteLength, so the target keeps its declared record.
    bytes_ = Bytes(r, zonedBytes(record_.precision, kind), length, 0);
    return *this;
}
