/*
 * Holds a national decimal value, one two-byte unit per digit with an optional sign unit, and
 * builds it from literals, digit text, integers, long doubles and packed, zoned or binary items
 * through the dt conversion routines. Comparison, negation, arithmetic and power go through
 * ZonedDecimal and build a new national value from the zoned result. convert moves a value into
 * this item's own record, using the national routine directly when neither record is widened and
 * going through zoned otherwise. Records made by standardRecord are signed with a trailing
 * separate sign and are 2p+2 bytes long.
 */
#include "datatypes/NationalDecimal.h"

#include "datatypes/DataItemSupport.h"
#include "datatypes/DecimalDigitArith.h"
#include "datatypes/DecimalFloat.h"
#include "datatypes/FixedPointBinary.h"
#include "datatypes/NationalDecimalRoutines.h"
#include "datatypes/PackedDecimal.h"
#include "datatypes/ZonedDecimal.h"
#include "datatypes/ZonedDecimalRoutines.h"

using dataitem::atLeast;
using dataitem::copyOf;
using dataitem::refuse;

namespace {

bool hasSignUnit(const TNnational_decimal& r)
{
    // Kinds 4 and 5 are the ones with a separate sign unit: 4 places it before the digits (unit 0)
    // and 5 after them (unit p), as the text constructor and the validator place it; an unsigned
    // record has none, whatever its kind.
    return (r.flags & TN_DecimalSigned) != 0 && (r.signKind == 4 || r.signKind == 5);
}

// Bytes a record's digits and sign unit take.
unsigned nationalBytes(int p, bool signUnit)
{
    // For example 3 digits with a sign unit take 8 bytes, and without one take 6.
    return static_cast<unsigned>(2 * p + (signUnit ? 2 : 0));
}

// The decimals the digit routines are given for a record: a record with P
// positions left of its digits (VPP9) counts more decimal places than it
// has digits; its digits are copied as they stand, the P positions being
// kept by the record's scale.
int routineDecimals(int precision, int decimalPlaces)
{
    // For VPP99 (2 digits, 4 decimal places) the routines get 0 decimals; for 999V99 (5 digits, 2
    // places) they get 2.
    return decimalPlaces > precision ? 0 : decimalPlaces;
}

// The digits of a zoned copy with a negative zero made positive: a national
// negative zero equals zero.
ZonedDecimal withoutNegativeZero(const ZonedDecimal& z)
{
    ZonedDecimal::Effective e = z.effective();
    // The digits are re-edited at their own precision and decimals, and the p bytes of the result
    // become a fresh zoned value with resultRecord's layout.
    const unsigned char* r =
        dtConvertZonedDecimal(e.bytes.data(), e.precision, e.decimals, e.kind, e.precision, e.decimals, 3);
    if (r == nullptr)
        refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    return ZonedDecimal(ZonedDecimal::resultRecord(e.precision, e.decimals),
                        copyOf(r, static_cast<unsigned>(e.precision)));
}

} // namespace

TNnational_decimal NationalDecimal::standardRecord(int p, int s, int scale)
{
    TNnational_decimal r{};
    r.leaf = TE_NATIONAL_DECIMAL;
    r.precision = static_cast<UBYTE1>(p);
    r.decimalPlaces = static_cast<UBYTE1>(s);
    r.signKind = TN_SignTrailingSeparate;
    r.flags = TN_DecimalSigned;
    // The two bytes past the digits hold the trailing sign unit: p = 5 gives 12 bytes.
    r.byteLength = static_cast<UBYTE1>(2 * p + 2);
    r.scale = static_cast<signed char>(scale);
    r.picture = nullptr;
    return r;
}

bool NationalDecimal::isWidened() const
{
    // A scale above zero marks P positions right of the digits (99PPP), and a negative scale whose
    // size exceeds the precision marks P positions left of them: precision 2 with scale -4 is
    // widened, precision 3 with scale -2 is not.
    return record_.scale > 0 || -record_.scale > record_.precision;
}

NationalDecimal::NationalDecimal(const TypeItem& type)
    : record_(dataitem::recordOf<TNnational_decimal>(type, TE_NATIONAL_DECIMAL, __PRETTY_FUNCTION__, __LINE__))
{
    // The buffer is sized to the record's byte length so the text constructor can write units into
    // it by position.
    bytes_.makeBuffer(record_.byteLength);
}

NationalDecimal::NationalDecimal(const TNnational_decimal& record, const ByteString& bytes)
    : bytes_(bytes), record_(record)
{}

NationalDecimal::NationalDecimal(const ByteString& bytes, const TNnational_decimal& record)
    : bytes_(bytes), record_(record)
{}

NationalDecimal::NationalDecimal(const void* bytes, const TNnational_decimal& record)
    : bytes_(static_cast<const unsigned char*>(bytes), record.byteLength), record_(record)
{}

NationalDecimal::NationalDecimal(const char* literal)
{
    unsigned char area[65] = {};
    std::uint32_t p = 0;
    std::uint32_t d = 0;
    // A null literal, a literal the parser rejects, and a literal of no digits are all refused.
    if (literal == nullptr || dtGetNationalDecimalWithPropertries(literal, area, &p, &d, 0) == nullptr || p == 0)
        refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    // The area holds the literal as 61 packed digits.
    constexpr int kAreaDigits = 61;
    // The packed area is widened to national at its full 61 digits and then narrowed to the
    // literal's own p digits and d decimals, with a trailing separate sign on both sides.
    const unsigned char* wide = dtConvertPackedDecimal2NationalDecimal(area, kAreaDigits, static_cast<int>(d), 1);
    if (wide == nullptr)
        refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    const unsigned char* r = dtConvertNationalDecimal(wide, kAreaDigits, static_cast<int>(d), 5, static_cast<int>(p),
                                                      static_cast<int>(d), 5);
    if (r == nullptr)
        refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    // The scale -d records the literal's decimal places the same way the other constructors take
    // them from their source records.
    record_ = standardRecord(static_cast<int>(p), static_cast<int>(d), -static_cast<int>(d));
    bytes_ = copyOf(r, nationalBytes(static_cast<int>(p), true));
}

NationalDecimal::NationalDecimal(const char* text, const TypeItem& type) : NationalDecimal(type)
{
    const int p = record_.precision;
    const unsigned length = bytes_.length();
    unsigned char* out = bytes_.data();
    const bool leading = record_.signKind == 4 && isSigned();
    // With a leading sign unit the digits start at unit 1; each digit is written as a zero high
    // byte and the ASCII digit.
    unsigned unit = leading ? 1 : 0;
    const unsigned end = unit + static_cast<unsigned>(p);
    // Non-digits are skipped, and writing stops after p digits or at the end of the buffer; a text
    // of fewer digits leaves the later units as they were, so "-12" into a 3-digit leading-signed
    // item fills units 1 and 2 only.
    for (const char* c = text; c != nullptr && *c != '\0' && unit < end; ++c) {
        if (*c < '0' || *c > '9')
            continue;
        if (2 * unit + 1 >= length)
            break;
        out[2 * unit] = 0x00;
        out[2 * unit + 1] = static_cast<unsigned char>(*c);
        ++unit;
    }
    if (!hasSignUnit(record_))
        return;
    // The sign unit sits at unit 0 for kind 4 and at unit p for kind 5; only a '-' as the first
    // character of the text makes it negative.
    const unsigned signUnit = record_.signKind == 4 ? 0 : static_cast<unsigned>(p);
    if (2 * signUnit + 1 < length) {
        out[2 * signUnit] = 0x00;
        out[2 * signUnit + 1] = (text != nullptr && text[0] == '-') ? '-' : '+';
    }
}

NationalDecimal::NationalDecimal(long long value)
{
    std::uint32_t p = 0;
    std::uint32_t d = 0;
    // The routine reports the digits it produced in p, and the record is made for those digits
    // with no decimals.
    const unsigned char* r = dtConvertLonglong2NationalDecimal(value, &p, &d);
    record_ = standardRecord(static_cast<int>(p), 0, 0);
    bytes_ = copyOf(r, nationalBytes(static_cast<int>(p), true));
}

NationalDecimal::NationalDecimal(unsigned long long value)
{
    std::uint32_t p = 0;
    std::uint32_t d = 0;
    const unsigned char* r = dtConvertUnLonglong2NationalDecimal(value, &p, &d);
    record_ = standardRecord(static_cast<int>(p), 0, 0);
    bytes_ = copyOf(r, nationalBytes(static_cast<int>(p), true));
}

NationalDecimal::NationalDecimal(const TNnational_decimal& record, long double value) : record_(record)
{
    int p = record_.precision;
    int d = record_.decimalPlaces;
    const int scale = record_.scale;
    const bool widened = isWidened();
    if (widened) {
        // A widened record is converted as plain digits: 99PPP (p = 2, scale 3) becomes 5 digits
        // with its decimals kept, and VPP99 (p = 2, scale -4) becomes 4 digits with 4 decimals.
        p = scale > 0 ? p + scale : -scale;
        d = scale > 0 ? d : -scale;
    }
    // The decimals past the record's are cut off, as into a binary item.
    const std::string text = norvexa::decimal::truncatedFixedPointText(value, p, d);
    // The string routine's result has its sign trailing and separate, which the next step takes as
    // source kind 5; an empty text is refused.
    const unsigned char* r = text.empty() ? nullptr : dtConvertNDstring2NationalDecimal(text.c_str(), p, d, 0, 0);
    if (r == nullptr)
        refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    if (isSigned() && record_.signKind != 5) {
        r = dtConvertNationalDecimal(r, p, d, 5, p, d, static_cast<int>(record_.signKind));
        if (r == nullptr)
            refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    }
    // After widening, the record describes the plain digits just produced, with scale 0 and the
    // byte length those digits and the record's sign need.
    if (widened) {
        record_.precision = static_cast<UBYTE1>(p);
        record_.scale = 0;
        record_.byteLength = static_cast<UBYTE1>(nationalBytes(p, isSigned()));
    }
    // The full 2p+2 bytes are copied, sign unit included, and bytes_ is built from them at the
    // record's byte length.
    bytes_ = ByteString(copyOf(r, nationalBytes(p, true)), 0, record_.byteLength, 0);
}

NationalDecimal::NationalDecimal(const ByteString& characters) : NationalDecimal(ZonedDecimal(characters)) {}

NationalDecimal::NationalDecimal(const PackedDecimal& source)
{
    const TNpacked_decimal& pr = source.record();
    const int p = pr.precision;
    // The packed field is padded to the p/2+1 bytes of p digits and a sign nibble before the
    // routine reads it; the new record keeps the source's decimals and scale.
    ByteString in = atLeast(source.bytes(), static_cast<unsigned>(p / 2 + 1));
    const unsigned char* r =
        dtConvertPackedDecimal2NationalDecimal(in.data(), p, routineDecimals(p, pr.decimalPlaces), source.isSigned());
    if (r == nullptr)
        refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    record_ = standardRecord(p, pr.decimalPlaces, pr.scale);
    bytes_ = copyOf(r, nationalBytes(p, true));
}

NationalDecimal::NationalDecimal(const ZonedDecimal& source)
{
    const TNzoned_decimal& z = source.record();
    const int p = z.precision;
    ByteString in = atLeast(source.bytes(), static_cast<unsigned>(p + 1));
    // The zoned source is padded to p+1 bytes so that a separate sign byte can be read; the result
    // comes with a trailing separate sign.
    const unsigned char* r = dtConvertZonedDecimal2NationalDecimal(in.data(), p, routineDecimals(p, z.decimalPlaces), 1,
                                                                   5, source.isSigned(), source.signKind());
    if (r == nullptr)
        refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    record_ = standardRecord(p, z.decimalPlaces, z.scale);
    bytes_ = copyOf(r, nationalBytes(p, true));
}

NationalDecimal::NationalDecimal(const FixedPointBinary& source)
{
    int p = source.precision();
    // A binary item without a precision gets the digits its byte length can hold, and at least one
    // digit.
    if (p == 0)
        p = dataitem::decimalDigitsForBinaryLength(source.record().byteLength, source.isSigned());
    if (p == 0)
        p = 1;
    const int scale = source.scale();
    // A negative binary scale gives decimal places: scale -2 gives 2; a positive scale gives none
    // and stays in the record.
    const int d = scale < 0 ? -scale : 0;
    const unsigned char* r = dtConvertFixedPointBinary2NationalDecimal(source.value(), p, d, source.isSigned(), 5);
    if (r == nullptr)
        refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    record_ = standardRecord(p, d, scale);
    bytes_ = copyOf(r, nationalBytes(p, true));
}

bool NationalDecimal::isValidNationalDecimal(bool strict, bool skipDigits, DataError* error) const
{
    const int p = record_.precision;
    unsigned first = 0;
    const unsigned length = bytes_.length();
    auto unit = [&](unsigned i, unsigned char& high, unsigned char& low) {
        // Units beyond the buffer read as zero: they pass the non-strict digit test and fail the
        // strict one.
        high = 2 * i < length ? bytes_[2 * i] : 0;
        low = 2 * i + 1 < length ? bytes_[2 * i + 1] : 0;
    };
    if (isSigned()) {
        const int kind = signKind();
        if (kind == 4 || kind == 5) {
            unsigned char high = 0;
            unsigned char low = 0;
            unit(kind == 4 ? 0 : static_cast<unsigned>(p), high, low);
            if (high != 0x00 || (low != '+' && low != '-')) {
                if (error != nullptr)
                    *error = DataErrorBadSign;
                return false;
            }
            first = kind == 4 ? 1 : 0;
        } else if (kind != 0 && kind != 1) {
            return false;
        }
    }
    if (!skipDigits) {
        for (unsigned i = first; i < first + static_cast<unsigned>(p); ++i) {
            unsigned char high = 0;
            unsigned char low = 0;
            unit(i, high, low);
            // The digit test only looks at the low nibble, which must be 0 to 9; strict mode also
            // requires a zero high byte and an ASCII digit (0x30 to 0x39) in the low byte.
            const bool bad = (low & 0x0F) > 9 || (strict && (high != 0x00 || (low >> 4) != 3));
            if (bad) {
                if (error != nullptr)
                    *error = DataErrorBadDigit;
                return false;
            }
        }
    }
    if (error != nullptr)
        *error = DataErrorNone;
    return true;
}

int NationalDecimal::compare(const NationalDecimal& other) const
{
    // Both sides are compared as zoned values with a negative zero made positive, so a negative
    // zero compares equal to zero.
    ZonedDecimal a = withoutNegativeZero(ZonedDecimal(*this));
    ZonedDecimal b = withoutNegativeZero(ZonedDecimal(other));
    return a.compare(b);
}

NationalDecimal::operator long long() const
{
    // A record that is not widened is formatted as text and parsed directly; a widened one, or one
    // the formatter does not handle, goes through zoned.
    if (!isWidened()) {
        ByteString in = atLeast(bytes_, nationalBytes(record_.precision, true));
        const unsigned char* text =
            dtFormatNationalDecimal(in.data(), record_.precision, record_.decimalPlaces, routineSignKind());
        if (text != nullptr)
            return dtConvertNDstring2LongLong(reinterpret_cast<const char*>(text), 0);
    }
    return static_cast<long long>(ZonedDecimal(*this));
}

NationalDecimal::operator unsigned long long() const
{
    return static_cast<unsigned long long>(FixedPointBinary(*this));
}

NationalDecimal::operator long double() const
{
    return static_cast<long double>(ZonedDecimal(*this));
}

NationalDecimal::operator DecimalFloat() const
{
    refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
}

ByteString& NationalDecimal::format(ByteString&) const
{
    refuse(InvalidOp::RTRC_NotSupported, __PRETTY_FUNCTION__, __LINE__);
}

bool NationalDecimal::operator!() const
{
    // Because compare normalizes a negative zero, a negative zero is also reported as zero here.
    return compare(NationalDecimal(0LL)) == 0;
}

NationalDecimal NationalDecimal::operator-() const
{
    return NationalDecimal(-ZonedDecimal(*this));
}

NationalDecimal NationalDecimal::operator+(const NationalDecimal& other) const
{
    // The operand is copied and the compound operator does the work, so the result carries the
    // record the zoned arithmetic produces.
    NationalDecimal r(*this);
    return r += other;
}

NationalDecimal NationalDecimal::operator-(const NationalDecimal& other) const
{
    NationalDecimal r(*this);
    return r -= other;
}

NationalDecimal NationalDecimal::operator*(const NationalDecimal& other) const
{
    NationalDecimal r(*this);
    return r *= other;
}

NationalDecimal NationalDecimal::operator/(const NationalDecimal& other) const
{
    NationalDecimal r(*this);
    return r /= other;
}

NationalDecimal& NationalDecimal::operator+=(const NationalDecimal& other)
{
    ZonedDecimal a(*this);
    a += ZonedDecimal(other);
    // The result replaces *this with the record built from the zoned result (standard, 2p+2
    // bytes), not the record this item had before.
    return *this = NationalDecimal(a);
}

NationalDecimal& NationalDecimal::operator-=(const NationalDecimal& other)
{
    ZonedDecimal a(*this);
    a -= ZonedDecimal(other);
    return *this = NationalDecimal(a);
}

NationalDecimal& NationalDecimal::operator*=(const NationalDecimal& other)
{
    ZonedDecimal a(*this);
    a *= ZonedDecimal(other);
    return *this = NationalDecimal(a);
}

NationalDecimal& NationalDecimal::operator/=(const NationalDecimal& other)
{
    ZonedDecimal a(*this);
    a /= ZonedDecimal(other);
    return *this = NationalDecimal(a);
}

NationalDecimal& NationalDecimal::power(const NationalDecimal& exponent, unsigned int places)
{
    ZonedDecimal a(*this);
    // The result of power also replaces this item's record, as the compound operators do.
    a.power(ZonedDecimal(exponent), places);
    return *this = NationalDecimal(a);
}

NationalDecimal& NationalDecimal::convert(const NationalDecimal& source)
{
    const int p = record_.precision;
    const int d = routineDecimals(p, record_.decimalPlaces);
    const int k = routineSignKind();
    const unsigned char* r = nullptr;
    // Two records that are not widened convert digit for digit in one routine call; otherwise the
    // value is moved into a zoned copy of this item and re-edited from that copy's trailing sign
    // into this record's sign kind.
    if (!isWidened() && !source.isWidened()) {
        const TNnational_decimal& s = source.record_;
        ByteString in = atLeast(source.bytes_, nationalBytes(s.precision, true));
        r = dtConvertNationalDecimal(in.data(), s.precision, s.decimalPlaces, source.routineSignKind(), p, d, k);
    } else {
        ZonedDecimal target(*this);
        target.convert(ZonedDecimal(source));
        NationalDecimal moved(target);
        r = dtConvertNationalDecimal(moved.bytes_.data(), moved.record_.precision,
                                     routineDecimals(moved.record_.precision, moved.record_.decimalPlaces), 5, p, d, k);
    }
    if (r == nullptr)
        refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    // Unlike assignment through the operators, this item's record is kept, and the bytes are cut
    // back to its byte length.
    bytes_ = ByteString(copyOf(r, nationalBytes(p, true)), 0, record_.byteLength, 0);
    return *this;
}
