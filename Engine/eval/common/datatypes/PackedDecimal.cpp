#include "datatypes/PackedDecimal.h"
#include "datatypes/PowersOfTen.h"

#include "datatypes/DataItemSupport.h"
#include "datatypes/DecimalDigitArith.h"
#include "datatypes/DecimalFloat.h"
#include "datatypes/DecimalOperands.h"
#include "datatypes/FixedPointBinary.h"
#include "datatypes/NationalDecimal.h"
#include "datatypes/NationalDecimalRoutines.h"
#include "datatypes/PackedDecimalDigits.h"
#include "datatypes/PackedDecimalRoutines.h"
#include "datatypes/ZonedDecimal.h"
#include "datatypes/ZonedDecimalRoutines.h"
#include "services/EvaluationEnvironment.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using Bytes = PackedDecimal::Bytes;
using dataitem::refuse;

namespace {

// The bytes of p digits and the sign; no precision is below zero.
unsigned packedBytes(int p)
{
    return static_cast<unsigned>(std::max(p, 0) / 2 + 1);
}

// The largest number of digits an operand keeps for comparing and adding.
constexpr int kOperandDigits = 31;

// The integer digits of p digits and s decimals that are used: leading
// zeros left out.
int usedIntegerDigits(const unsigned char* bytes, int p, int s)
{
    const int nibbles = 2 * static_cast<int>(packedBytes(p)) - 1;
    int leading = 0;
    for (int k = nibbles - p; k < nibbles - s; ++k) {
        const unsigned char byte = bytes[k / 2];
        if (((k % 2 == 0) ? byte >> 4 : byte & 0x0F) != 0)
            break;
        ++leading;
    }
    return std::max(p - s - leading, 0);
}

// An operand whose integer digits exceed what 31 digits at scale m leave
// room for is taken to 31 digits when only zeros are dropped; one whose
// digits do not fit keeps them all (the routines take up to 72 digits), so
// that no digit is lost.
void limitDigits(PackedDecimal::Effective& e, int m)
{
    if (m > kOperandDigits || e.precision - e.decimals <= kOperandDigits - m ||
        usedIntegerDigits(e.bytes.data(), e.precision, e.decimals) > kOperandDigits - m)
        return;
    const unsigned char* r =
        dtConvertPackedDecimal(e.bytes.data(), e.precision, e.decimals, kOperandDigits, m, e.isSigned, nullptr);
    if (r == nullptr)
        return;
    e.bytes = Bytes(r, packedBytes(kOperandDigits));
    e.precision = kOperandDigits;
    e.decimals = m;
}

// A value whose digits are all zero counts as positive: a COBOL comparison
// is numeric, so a negative zero (sign D, as arithmetic may leave or a
// program may store) equals zero. An operand whose flag is clear has its
// sign nibble ignored.
void zeroAsPositive(PackedDecimal::Effective& e)
{
    const unsigned n = packedBytes(e.precision);
    if (!e.isSigned || e.bytes.length() < n || (e.bytes[n - 1] & 0xF0) != 0)
        return;
    for (unsigned i = 0; i + 1 < n; ++i)
        if (e.bytes[i] != 0)
            return;
    e.isSigned = 0;
}

// The integer part of a packed value; the fallback when the value has no
// text form (decimals beyond 31, a digit in the sign nibble).
long long integerPart(const PackedDecimal::Effective& e)
{
    return dtConvertPackedDecimal2FixedPointBinary2(e.bytes.data(), e.precision, e.decimals, 1, e.isSigned, 0, 0);
}

} // namespace

TNpacked_decimal PackedDecimal::resultRecord(int p, int s)
{
    TNpacked_decimal r{};
    r.leaf = TE_PACKED_DECIMAL;
    r.precision = static_cast<UBYTE1>(p);
    r.decimalPlaces = static_cast<UBYTE1>(s);
    r.flags = TN_DecimalSigned;
    r.byteLength = static_cast<UBYTE1>(p / 2 + 1);
    r.scale = static_cast<signed char>(-s);
    r.picture = nullptr;
    return r;
}

PackedDecimal::PackedDecimal(const TypeItem& type)
    : record_(dataitem::recordOf<TNpacked_decimal>(type, TE_PACKED_DECIMAL, __PRETTY_FUNCTION__, __LINE__))
{
    bytes_.makeBuffer(record_.byteLength);
}

PackedDecimal::PackedDecimal(const TNpacked_decimal& record, const Bytes& bytes) : bytes_(bytes), record_(record) {}

PackedDecimal::PackedDecimal(const void* bytes, const TNpacked_decimal& record)
    : bytes_(static_cast<const unsigned char*>(bytes), record.byteLength), record_(record)
{}

PackedDecimal::PackedDecimal(const char* literal)
{
    unsigned char out[PackedDecimalMaxBytes] = {};
    uint32_t digits = 0;
    uint32_t scale = 0;
    if (literal == nullptr || dtGetPackedDecimalWithPropertries(literal, out, &digits, &scale) == nullptr)
        refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    int p = static_cast<int>(digits);
    int s = static_cast<int>(scale);
    const unsigned char* bytes = out;
    if (s > p) {
        // A fraction with leading zeros (0.05): the zeros become digits.
        bytes = dtScalePackedDecimal1(out, p, 1, p - s);
        if (bytes == nullptr)
            refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
        p = s;
    }
    record_ = resultRecord(p, s);
    bytes_ = Bytes(bytes, packedBytes(p));
}

PackedDecimal::PackedDecimal(const char* text, const TypeItem& type) : PackedDecimal(type)
{
    const int p = record_.precision;
    unsigned char* out = bytes_.data();
    const unsigned length = bytes_.length();
    if (length == 0)
        return;
    // Digit nibbles are numbered from 1 at the high nibble of byte 0; an
    // even precision starts at the low nibble.
    int nibble = (p % 2 == 0) ? 2 : 1;
    int placed = 0;
    for (const char* c = text; c != nullptr && *c != '\0' && placed < p; ++c) {
        if (*c < '0' || *c > '9')
            continue;
        const unsigned index = static_cast<unsigned>((nibble - 1) / 2);
        // Never into the sign nibble, never past the bytes.
        if (index >= length || (index == length - 1 && (nibble & 1) == 0))
            break;
        const int digit = *c - '0';
        if (nibble & 1)
            out[index] = static_cast<unsigned char>((out[index] & 0x0F) | (digit << 4));
        else
            out[index] = static_cast<unsigned char>((out[index] & 0xF0) | digit);
        ++nibble;
        ++placed;
    }
    unsigned char sign = 0x0F;
    if (isSigned())
        sign = (text != nullptr && text[0] == '-') ? 0x0D : 0x0C;
    out[length - 1] = static_cast<unsigned char>((out[length - 1] & 0xF0) | sign);
}

PackedDecimal::PackedDecimal(long long value)
{
    uint32_t p = 0;
    uint32_t s = 0;
    const unsigned char* r = dtConvertLonglong2PackedDecimal(value, &p, &s);
    record_ = resultRecord(static_cast<int>(p), 0);
    bytes_ = Bytes(r, packedBytes(static_cast<int>(p)));
}

PackedDecimal::PackedDecimal(unsigned long long value)
{
    uint32_t p = 0;
    uint32_t s = 0;
    const unsigned char* r = dtConvertUnLonglong2PackedDecimal(value, &p, &s);
    record_ = resultRecord(static_cast<int>(p), 0);
    bytes_ = Bytes(r, packedBytes(static_cast<int>(p)));
}

PackedDecimal::PackedDecimal(const TNpacked_decimal& record, long double value) : record_(record)
{
    // The value goes into the effective digits and decimals of the record,
    // the decimals past them cut off; P positions are then dropped again, as
    // a MOVE does.
    PackedDecimal shape(record_, Bytes());
    Effective target = shape.effective();
    const std::string text = norvexa::decimal::truncatedFixedPointText(value, target.precision, target.decimals);
    const unsigned char* r =
        text.empty() ? nullptr : dtConvertPDstring2PackedDecimal(text.c_str(), target.precision, target.decimals);
    if (r == nullptr)
        refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    // Unsigned items hold the magnitude with sign F.
    r = dtConvertPackedDecimal(r, target.precision, target.decimals, target.precision, target.decimals, isSigned(),
                               nullptr);
    const int t = record_.scale;
    const int p = record_.precision;
    if (t > 0 || -t > p) {
        r = dtCompressPackedDecimal1(r, target.precision, isSigned(), t > 0 ? t : p + t);
        // Every digit cut away leaves a positive zero, as the MOVE does.
        if (r != nullptr)
            r = dtConvertPackedDecimal(r, p, 0, p, 0, isSigned(), nullptr);
        if (r == nullptr)
            refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    }
    bytes_ = Bytes(r, packedBytes(p), record_.byteLength, 0);
}

PackedDecimal::PackedDecimal(const ZonedDecimal& source)
{
    const TNzoned_decimal& z = source.record();
    const int p = z.precision;
    const int need = p + ((z.signKind == 4 || z.signKind == 5) ? 1 : 0);
    auto in = source.bytes().atLeast(static_cast<unsigned>(need));
    const unsigned char* r =
        dtConvertZonedDecimal2PackedDecimal(in.data(), p, 0, source.isSigned(), static_cast<int>(z.signKind));
    if (r == nullptr)
        refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    record_ = resultRecord(p, z.decimalPlaces);
    record_.scale = z.scale;
    bytes_ = Bytes(r, packedBytes(p));
}

PackedDecimal::PackedDecimal(const NationalDecimal& source)
{
    const TNnational_decimal& n = source.record();
    const int p = n.precision;
    ByteString in = dataitem::atLeast(source.bytes(), static_cast<unsigned>(2 * p + 2));
    const unsigned char* r = dtConvertNationalDecimal2PackedDecimal(in.data(), p, n.decimalPlaces, source.isSigned(),
                                                                    source.routineSignKind());
    if (r == nullptr)
        refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    record_ = resultRecord(p, n.decimalPlaces);
    record_.scale = n.scale;
    bytes_ = Bytes(r, packedBytes(p));
}

PackedDecimal::PackedDecimal(const FixedPointBinary& source)
{
    const TNfixed_point_binary& b = source.record();
    const int p = dataitem::decimalDigitsForBinaryLength(b.byteLength, source.isSigned());
    const int decimals = b.scale < 0 ? -b.scale : 0;
    record_ = resultRecord(p, 0);
    record_.decimalPlaces = static_cast<UBYTE1>(decimals);
    record_.scale = b.scale;
    if (p == 0) {
        // A binary item of no storage length has no digits: a plain zero.
        bytes_ = Bytes(reinterpret_cast<const unsigned char*>("\x0C"), 1);
        return;
    }
    const unsigned char* r =
        dtConvertFixedPointBinary2PackedDecimal(static_cast<long long>(source.value()), p, decimals, source.isSigned());
    if (r == nullptr)
        refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    bytes_ = Bytes(r, packedBytes(p));
}

PackedDecimal::Effective PackedDecimal::effective() const
{
    const int p = record_.precision;
    const int t = record_.scale;
    const int sgn = isSigned() ? 1 : 0;
    if (t <= 0 && -t <= p) {
        // Every digit is stored: the bytes as they are, completed with zeros.
        Effective e{bytes_, p, record_.decimalPlaces, sgn};
        if (e.bytes.length() < packedBytes(p))
            e.bytes.makeBuffer(packedBytes(p));
        return e;
    }
    Bytes in = bytes_.atLeast(packedBytes(p));
    if (t > 0) {
        const unsigned char* r = dtScalePackedDecimal1(in.data(), p, sgn, t);
        if (r == nullptr)
            refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
        return {Bytes(r, packedBytes(p + t)), p + t, record_.decimalPlaces, sgn};
    }
    // More decimal places than digits: zeros between the point and them.
    const unsigned char* r = dtScalePackedDecimal1(in.data(), p, sgn, p + t);
    if (r == nullptr)
        refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    return {Bytes(r, packedBytes(-t)), -t, -t, sgn};
}

bool PackedDecimal::isValidPacked(DataError* error) const
{
    DataError result = DataErrorNone;
    const unsigned n = bytes_.length();
    if (n == 0) {
        result = DataErrorBadSign;
    } else {
        const unsigned char last = bytes_[n - 1];
        if ((last >> 4) > 9)
            result = DataErrorBadDigit;
        else if ((last & 0x0F) < 0x0A)
            result = DataErrorBadSign;
        else
            for (unsigned i = 0; i + 1 < n; ++i)
                if ((bytes_[i] >> 4) > 9 || (bytes_[i] & 0x0F) > 9) {
                    result = DataErrorBadDigit;
                    break;
                }
        // The nibbles in front of the picture's digits (the pad nibble of an
        // even precision) hold zeros: any other value is no part of the
        // number, and reading it as a leading digit would change the value.
        const unsigned nibbles = 2 * n - 1;
        const unsigned p = record_.precision;
        if (result == DataErrorNone && p != 0 && p < nibbles)
            for (unsigned k = 0; k < nibbles - p; ++k)
                if (((k % 2 == 0 ? bytes_[k / 2] >> 4 : bytes_[k / 2]) & 0x0F) != 0) {
                    result = DataErrorBadDigit;
                    break;
                }
    }
    if (error != nullptr)
        *error = result;
    return result == DataErrorNone;
}

int PackedDecimal::compare(const PackedDecimal& other) const
{
    const auto [a, b] = norvexa::decimal::comparableOperands(*this, other, limitDigits, zeroAsPositive);
    return dtComparePackedDecimal(a.bytes.data(), a.precision, a.decimals, a.isSigned, b.bytes.data(), b.precision,
                                  b.decimals, b.isSigned);
}

PackedDecimal::operator long long() const
{
    Effective e = effective();
    const char* text = dtFormatPackedDecimal(e.bytes.data(), e.precision, e.decimals, e.isSigned);
    if (text == nullptr)
        return integerPart(e);
    return dtConvertPDstring2LongLong(text, 0);
}

PackedDecimal::operator unsigned long long() const
{
    if (isCobolLanguage())
        return static_cast<unsigned long long>(FixedPointBinary(*this));
    return static_cast<unsigned long long>(static_cast<long long>(*this));
}

PackedDecimal::operator long double() const
{
    // The value's text read back: the nearest long double, as for zoned and
    // binary values.
    Effective e = effective();
    long double value = 0;
    if (packed::toLongDouble(e.bytes.data(), e.precision, e.decimals, e.isSigned, &value))
        return value;
    // No text form (decimals beyond 31, a digit in the sign nibble): the
    // digit nibbles, the pad nibble of an even precision left out.
    const int first = (e.precision | 1) - e.precision + 1;
    for (int k = first; k <= (e.precision | 1); ++k) {
        const unsigned char byte = e.bytes[static_cast<unsigned>((k - 1) / 2)];
        value = value * 10 + ((k & 1) != 0 ? byte >> 4 : byte & 0x0F);
    }
    value /= powerOfTen(e.decimals);
    return e.isSigned && packedSign(e.bytes.data(), e.precision) < 0 ? -value : value;
}

PackedDecimal::operator DecimalFloat() const
{
    refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
}

ByteString& PackedDecimal::format(ByteString&) const
{
    refuse(InvalidOp::RTRC_NotSupported, __PRETTY_FUNCTION__, __LINE__);
}

bool PackedDecimal::operator!() const
{
    return compare(PackedDecimal(0LL)) == 0;
}

PackedDecimal PackedDecimal::operator-() const
{
    PackedDecimal copy(*this);
    if (!copy.isSigned())
        copy.record_.flags |= TN_DecimalSigned;
    const int p = copy.record_.precision;
    copy.bytes_ = copy.bytes_.atLeast(packedBytes(p));
    dtNegatePackedDecimal(copy.bytes_.data(), p);
    return copy;
}

PackedDecimal PackedDecimal::operator+(const PackedDecimal& other) const
{
    PackedDecimal r(*this);
    return r += other;
}

PackedDecimal PackedDecimal::operator-(const PackedDecimal& other) const
{
    PackedDecimal r(*this);
    return r -= other;
}

PackedDecimal PackedDecimal::operator*(const PackedDecimal& other) const
{
    PackedDecimal r(*this);
    return r *= other;
}

PackedDecimal PackedDecimal::operator/(const PackedDecimal& other) const
{
    PackedDecimal r(*this);
    return r /= other;
}

namespace {

int integerDigits(const PackedDecimal::Effective& e)
{
    return std::max(e.precision - e.decimals, 0);
}

// An operand's effective digits (see PackedDecimal::effective), read in
// place when the record spells out every digit and the bytes hold them all,
// else from a made copy. Its digits stay valid while the value is unchanged.
class Operand {
public:
    explicit Operand(const PackedDecimal& value)
    {
        const TNpacked_decimal& r = value.record();
        const int p = r.precision;
        const int t = r.scale;
        if (t <= 0 && -t <= p && value.bytes().length() >= packedBytes(p)) {
            digits_ = value.bytes().data();
            precision = p;
            decimals = r.decimalPlaces;
            isSigned = value.isSigned() ? 1 : 0;
            return;
        }
        made_ = value.effective();
        digits_ = made_.bytes.data();
        precision = made_.precision;
        decimals = made_.decimals;
        isSigned = made_.isSigned;
    }
    Operand(const Operand&) = delete;
    Operand& operator=(const Operand&) = delete;

    const unsigned char* digits() const { return digits_; }

    // As limitDigits: an operand whose integer digits exceed what 31 digits
    // at scale m leave room for is taken to 31 digits when only zeros are
    // dropped.
    void limit(int m)
    {
        if (m > kOperandDigits || precision - decimals <= kOperandDigits - m ||
            usedIntegerDigits(digits_, precision, decimals) > kOperandDigits - m)
            return;
        const unsigned char* r =
            dtConvertPackedDecimal(digits_, precision, decimals, kOperandDigits, m, isSigned, nullptr);
        if (r == nullptr)
            return;
        made_.bytes.assign(r, packedBytes(kOperandDigits));
        digits_ = made_.bytes.data();
        precision = kOperandDigits;
        decimals = m;
    }

    int integerDigits() const { return std::max(precision - decimals, 0); }

    int precision = 0;
    int decimals = 0;
    int isSigned = 0;

private:
    const unsigned char* digits_ = nullptr;
    PackedDecimal::Effective made_{};
};

using AddRoutine = unsigned char* (*)(const unsigned char*, int, int, int, const unsigned char*, int, int, int, int,
                                      int);

// The sum or difference (by routine) of x and y: both taken to the larger
// number of decimal places, the result one integer digit longer than the
// longer operand's; a failing routine is refused with RTRC_Other in the name
// of the calling operator. The result's bytes (in the routine's area), with
// its digits and decimals in pr and sr.
const unsigned char* sumOrDifference(AddRoutine routine, const PackedDecimal& x, const PackedDecimal& y, int& pr,
                                     int& sr, const char* function, unsigned line)
{
    Operand a(x);
    Operand b(y);
    const int m = std::max(a.decimals, b.decimals);
    a.limit(m);
    b.limit(m);
    sr = m;
    pr = std::max(a.integerDigits(), b.integerDigits()) + 1 + sr;
    const unsigned char* r = routine(a.digits(), a.precision, a.decimals, a.isSigned, b.digits(), b.precision,
                                     b.decimals, b.isSigned, pr, sr);
    if (r == nullptr)
        refuse(InvalidOp::RTRC_Other, function, line);
    return r;
}

} // namespace

void PackedDecimal::moveSameShape(const unsigned char* digits)
{
    // What re-digiting to the same digits and decimals gives: the digits as
    // they are, the pad nibble of an even precision 0, the sign C or D as
    // the source's reads (a negative zero C, a digit in the sign nibble F),
    // F for an unsigned item.
    const int p = record_.precision;
    const unsigned n = packedBytes(p);
    bytes_.assign(digits, n);
    unsigned char* out = bytes_.data();
    const unsigned sourceSign = out[n - 1] & 0x0Fu;
    if (p % 2 == 0)
        out[0] = static_cast<unsigned char>(out[0] & 0x0F);
    out[n - 1] = static_cast<unsigned char>(out[n - 1] & 0xF0);
    unsigned char sign = 0x0F;
    if (isSigned()) {
        // As packedSign reads it: B and D minus, A, C, E and F plus, a
        // digit neither.
        const bool minus = sourceSign == 0x0Bu || sourceSign == 0x0Du;
        const bool plus = sourceSign >= 0x0Au && !minus;
        sign = plus ? 0x0C : 0x0F;
        if (minus) {
            bool zero = true;
            for (unsigned i = 0; zero && i < n; ++i)
                zero = out[i] == 0;
            sign = zero ? 0x0C : 0x0D;
        }
    }
    out[n - 1] = static_cast<unsigned char>(out[n - 1] | sign);
    // The record's byte length: bytes cut away, or zeros added.
    if (record_.byteLength != n)
        bytes_.makeBuffer(record_.byteLength);
}

bool PackedDecimal::takeRecordUnmoved(const TNpacked_decimal& record)
{
    // The shapes convert's same-shape move takes, and no change of length.
    const int p = record.precision;
    const unsigned n = packedBytes(p);
    const TNpacked_decimal& from = record_;
    if (!(record.scale <= 0 && -record.scale <= p && from.scale <= 0 && -from.scale <= from.precision &&
          from.precision == p && from.decimalPlaces == record.decimalPlaces &&
          packed::validShape(p, record.decimalPlaces) && record.byteLength == n && bytes_.length() == n))
        return false;
    // The bytes as moveSameShape writes them: the pad nibble of an even
    // precision 0; a signed record's sign C, or D on digits not all zero;
    // an unsigned record's F.
    const unsigned char* b = bytes_.data();
    if (p % 2 == 0 && (b[0] & 0xF0u) != 0)
        return false;
    const unsigned sign = b[n - 1] & 0x0Fu;
    if ((record.flags & TN_DecimalSigned) == 0) {
        if (sign != 0x0Fu)
            return false;
    } else if (sign == 0x0Du) {
        bool zero = (b[n - 1] & 0xF0u) == 0;
        for (unsigned i = 0; zero && i + 1 < n; ++i)
            zero = b[i] == 0;
        if (zero)
            return false;
    } else if (sign != 0x0Cu)
        return false;
    record_ = record;
    return true;
}

void PackedDecimal::setResult(const unsigned char* bytes, int p, int s)
{
    bytes_.assign(bytes, packedBytes(p));
    record_ = resultRecord(p, s);
}

PackedDecimal& PackedDecimal::operator+=(const PackedDecimal& other)
{
    int pr = 0;
    int sr = 0;
    const unsigned char* r = sumOrDifference(dtAddPackedDecimal, *this, other, pr, sr, __PRETTY_FUNCTION__, __LINE__);
    setResult(r, pr, sr);
    return *this;
}

PackedDecimal& PackedDecimal::operator-=(const PackedDecimal& other)
{
    int pr = 0;
    int sr = 0;
    const unsigned char* r =
        sumOrDifference(dtSubtractPackedDecimal, *this, other, pr, sr, __PRETTY_FUNCTION__, __LINE__);
    setResult(r, pr, sr);
    return *this;
}

PackedDecimal& PackedDecimal::operator*=(const PackedDecimal& other)
{
    const unsigned char* r = nullptr;
    int pr = 0;
    int sr = 0;
    {
        Operand a(*this);
        Operand b(other);
        sr = a.decimals + b.decimals;
        pr = sr + a.integerDigits() + b.integerDigits();
        r = dtMultiplyPackedDecimal(a.digits(), a.precision, a.decimals, a.isSigned, b.digits(), b.precision,
                                    b.decimals, b.isSigned, pr);
    }
    if (r == nullptr)
        refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    setResult(r, pr, sr);
    return *this;
}

PackedDecimal& PackedDecimal::operator/=(const PackedDecimal& other)
{
    Effective a = effective();
    Effective b = other.effective();
    const int whole = b.decimals + integerDigits(a);
    if (whole > 31) {
        // The quotient's integer digits, all of them: more than 31 is a size
        // error, as a product's are (BIG / 0.5), never a number cut at the top.
        const unsigned char* w = dtDividePackedDecimal(a.bytes.data(), a.precision, a.decimals, a.isSigned,
                                                       b.bytes.data(), b.precision, b.decimals, b.isSigned, whole, 0);
        if (w == nullptr)
            refuse(InvalidOp::RTRC_DivideByZero, __PRETTY_FUNCTION__, __LINE__);
        int leading = 0;
        for (int k = whole % 2 == 0 ? 1 : 0; k < (whole | 1) && ((k % 2 == 0 ? w[k / 2] >> 4 : w[k / 2] & 0x0F) == 0);
             ++k)
            ++leading;
        if (whole - leading > 31)
            refuse(InvalidOp::RTRC_SizeError, __PRETTY_FUNCTION__, __LINE__);
    }
    const int q = std::min(whole, 31);
    const int pr = q + 31;
    const int sr = 31;
    const unsigned char* r = dtDividePackedDecimal(a.bytes.data(), a.precision, a.decimals, a.isSigned, b.bytes.data(),
                                                   b.precision, b.decimals, b.isSigned, pr, sr);
    if (r == nullptr)
        refuse(InvalidOp::RTRC_DivideByZero, __PRETTY_FUNCTION__, __LINE__);
    bytes_ = Bytes(r, packedBytes(pr));
    record_ = resultRecord(pr, sr);
    return *this;
}

PackedDecimal& PackedDecimal::power(const PackedDecimal& exponent, unsigned int places)
{
    Effective a = effective();
    Effective b = exponent.effective();
    const int pr = 31;
    const int sr = static_cast<int>(std::min(places, 31u));
    const unsigned char* r = dtPowerPackedDecimal(a.bytes.data(), a.precision, a.decimals, a.isSigned, b.bytes.data(),
                                                  b.precision, b.decimals, b.isSigned, pr, sr);
    if (r == nullptr) {
        // No power: a zero base with a negative exponent divides by zero;
        // zero to the power zero, and a negative base with a fraction for
        // exponent, have no value; any other base's power is too large.
        const int sign = compare(PackedDecimal(0LL));
        if (sign == 0 && exponent.compare(PackedDecimal(0LL)) < 0)
            refuse(InvalidOp::RTRC_DivideByZero, __PRETTY_FUNCTION__, __LINE__);
        if (sign == 0 || (sign < 0 && b.decimals > 0))
            refuse(InvalidOp::RTRC_NoPower, __PRETTY_FUNCTION__, __LINE__);
        refuse(InvalidOp::RTRC_SizeError, __PRETTY_FUNCTION__, __LINE__);
    }
    bytes_ = Bytes(r, packedBytes(pr));
    record_ = resultRecord(pr, sr);
    return *this;
}

PackedDecimal& PackedDecimal::convert(const PackedDecimal& source)
{
    const int t = record_.scale;
    const int p = record_.precision;
    const TNpacked_decimal& from = source.record();
    if (t <= 0 && -t <= p && from.scale <= 0 && -from.scale <= from.precision && from.precision == p &&
        from.decimalPlaces == record_.decimalPlaces && packed::validShape(p, record_.decimalPlaces) &&
        source.bytes().length() >= packedBytes(p)) {
        moveSameShape(source.bytes().data());
        return *this;
    }
    const Operand src(source);
    // The digits and decimals this record spells out (its own, unless P
    // positions add some).
    int targetPrecision = p;
    int targetDecimals = record_.decimalPlaces;
    if (t > 0 || -t > p) {
        const Effective shape = PackedDecimal(record_, Bytes()).effective();
        targetPrecision = shape.precision;
        targetDecimals = shape.decimals;
    }
    const unsigned char* r = dtConvertPackedDecimal(src.digits(), src.precision, src.decimals, targetPrecision,
                                                    targetDecimals, isSigned(), nullptr);
    if (r == nullptr)
        refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    if (t > 0 || -t > p) {
        r = dtCompressPackedDecimal1(r, targetPrecision, isSigned(), t > 0 ? t : p + t);
        if (r == nullptr)
            refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    }
    const unsigned n = packedBytes(p);
    bytes_.assign(r, n);
    // A MOVE that cuts every digit away at a P position leaves a positive
    // zero (-7.25 into S9(3)PP, -0.5 into SPP99 are +0).
    const unsigned sign = bytes_[n - 1] & 0x0Fu;
    bool zero = (bytes_[n - 1] & 0xF0u) == 0;
    for (unsigned i = 0; zero && i + 1 < n; ++i)
        zero = bytes_[i] == 0;
    if ((t > 0 || -t > p) && isSigned() && zero && (sign == 0x0Bu || sign == 0x0Du))
        bytes_[n - 1] = 0x0C;
    // The record's byte length: bytes cut away, or zeros added.
    bytes_.makeBuffer(record_.byteLength);
    return *this;
}
