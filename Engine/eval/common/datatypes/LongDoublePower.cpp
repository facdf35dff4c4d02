#include "datatypes/LongDoublePower.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "datatypes/DecNumberBinding.h"
#include "datatypes/PackedDecimal.h"
#include "datatypes/PackedDecimalDigits.h"

using namespace packed;

namespace {

// Working digits: log2 of a result is at most about 16,500, and its
// fraction must be right to far more than the 64 bits kept.
constexpr int workDigits = 60;
using Work = WideNumber<workDigits + 6>;
// The exponent range of the library's logarithm and exponential.
constexpr int mathExponent = 999999;
// The long double format: 64 significant bits, the largest binary exponent
// of a normal value and the exponent of the smallest subnormal's unit.
constexpr int mantissaBits = 64;
constexpr int largestExponent = 16383;
constexpr int subnormalUnit = -16445;
// ln 2 to 80 digits.
const char* const lnTwo = "0.69314718055994530941723212145817656807550013436025525412068000949339362196969472";

decContext workContext()
{
    decContext c = context(workDigits);
    c.emax = mathExponent;
    c.emin = -mathExponent;
    return c;
}

bool isOddInteger(long double y)
{
    return std::trunc(y) == y && std::fabs(std::fmod(y, 2.0L)) == 1.0L;
}

// n times ten to the power -scale.
void fromUnsigned(std::uint64_t n, decNumber* out, int32_t scale = 0)
{
    // Through a packed image of 21 digits and a plus sign.
    unsigned char bytes[11] = {};
    for (int k = 21; k >= 1; --k, n /= 10)
        setNibble(bytes, k, static_cast<int>(n % 10));
    setSignNibble(bytes, 21, 0x0C);
    decPackedToNumber(bytes, sizeof bytes, &scale, out);
}

void fromInt(int n, decNumber* out)
{
    fromUnsigned(n < 0 ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(n)) : static_cast<std::uint64_t>(n),
                 out);
    if (n < 0)
        out->bits |= DECNEG;
}

bool isZero(const decNumber& n)
{
    return n.digits == 1 && n.lsu[0] == 0 && (n.bits & DECSPECIAL) == 0;
}

// Whether a is less than b.
bool less(const decNumber& a, const decNumber& b, decContext& c)
{
    Work r;
    decNumberCompare(&r.number, &a, &b, &c);
    return (r.number.bits & DECNEG) != 0;
}

// A whole decNumber of at most 20 digits as an unsigned 64-bit value.
std::uint64_t toUnsigned(const decNumber& n)
{
    unsigned char bytes[libraryBytes] = {};
    int32_t scale = 0;
    decPackedFromNumber(bytes, libraryBytes, &scale, &n);
    std::uint64_t value = 0;
    for (int k = 1; k < 2 * libraryBytes; ++k)
        value = value * 10 + static_cast<std::uint64_t>(nibble(bytes, k));
    for (; scale < 0; ++scale)
        value *= 10;
    return value;
}

// A whole decNumber of at most 5 digits as an int.
int toInt(const decNumber& n)
{
    const auto magnitude = static_cast<int>(toUnsigned(n));
    return (n.bits & DECNEG) != 0 ? -magnitude : magnitude;
}

// ax^y for ax above zero and y other than zero, both decimal numbers of at
// most the working digits: t = y * ln ax / ln 2 is log2 of the power, and
// the result's significand is 2^(t - shift) rounded to a whole number,
// where shift puts it at 64 bits (fewer for a subnormal result). ln ax is
// taken from ax itself, so that a base near 1 keeps the digits of its
// logarithm.
long double magnitudePower(const decNumber& ax, const decNumber& y)
{
    decContext c = workContext();
    Work ln2, t, scaled, exponent, work;
    decNumberFromString(&ln2.number, lnTwo, &c);
    decNumberLn(&t.number, &ax, &c);
    decNumberDivide(&t.number, &t.number, &ln2.number, &c);
    // t = y * log2 ax.
    decNumberMultiply(&t.number, &t.number, &y, &c);
    if ((c.status & DEC_Errors) != 0 || (t.number.bits & DECSPECIAL) != 0)
        return std::numeric_limits<long double>::quiet_NaN();

    // The binary exponent of the result's leading bit, floor(t), decides
    // the shift; far beyond the format's range the result is an infinity or
    // zero.
    decContext f = workContext();
    f.round = DEC_ROUND_FLOOR;
    decNumberToIntegralValue(&work.number, &t.number, &f);
    fromInt(largestExponent + 1, &exponent.number);
    if (!less(work.number, exponent.number, c))
        return std::numeric_limits<long double>::infinity();
    fromInt(subnormalUnit - 2, &exponent.number);
    if (less(work.number, exponent.number, c))
        return 0.0L;
    const int leading = toInt(work.number);
    int shift = leading - (mantissaBits - 1);
    if (shift < subnormalUnit)
        shift = subnormalUnit;

    // 2^(t - shift), below 2^64, rounded to the nearest whole number; a
    // value within 10^-30 of a half is an exact tie (a power the format
    // holds to one bit more), taken to the even neighbour.
    fromInt(shift, &work.number);
    decNumberSubtract(&t.number, &t.number, &work.number, &c);
    decNumberMultiply(&t.number, &t.number, &ln2.number, &c);
    decNumberExp(&t.number, &t.number, &c);
    decNumberToIntegralValue(&work.number, &t.number, &f);
    std::uint64_t significand = std::uint64_t{1} << (mantissaBits - 1);
    decNumberFromString(&exponent.number, "18446744073709551616", &c);
    if (less(work.number, exponent.number, c)) {
        significand = toUnsigned(work.number);
        decNumberSubtract(&scaled.number, &t.number, &work.number, &c);
        decNumberFromString(&exponent.number, "0.5", &c);
        decNumberSubtract(&scaled.number, &scaled.number, &exponent.number, &c);
        const bool above = (scaled.number.bits & DECNEG) == 0;
        decNumberAbs(&scaled.number, &scaled.number, &c);
        decNumberFromString(&exponent.number, "1E-30", &c);
        const bool tie = less(scaled.number, exponent.number, c);
        // Rounding up to 2^64 carries into the next binade.
        if ((tie ? (significand & 1) != 0 : above) && ++significand == 0) {
            significand = std::uint64_t{1} << (mantissaBits - 1);
            ++shift;
        }
    } else
        ++shift;
    if ((c.status & DEC_Errors) != 0)
        return std::numeric_limits<long double>::quiet_NaN();
    if (shift > largestExponent + 1 - mantissaBits)
        return std::numeric_limits<long double>::infinity();
    return std::ldexp(static_cast<long double>(significand), shift);
}

} // namespace

void longDoubleAsDecimal(long double x, decNumber* out, decContext& c)
{
    int e = 0;
    const long double fraction = std::frexp(std::fabs(x), &e);
    std::uint64_t m = static_cast<std::uint64_t>(std::ldexp(fraction, mantissaBits));
    e -= mantissaBits;
    // A value of few significant bits (an integer, a short binary fraction
    // such as 1.5) is m' times 2^e' with m' odd: exactly m' << e', or
    // m' * 5^-e' ten-thousandths and the like, where those fit 64 bits. The
    // same value as the power below gives, without its cost.
    if (m != 0) {
        const int zeros = __builtin_ctzll(m);
        std::uint64_t odd = m >> zeros;
        const int shift = e + zeros;
        bool exact = false;
        int32_t scale = 0;
        if (shift >= 0) {
            if (shift < 64 && (odd >> (63 - shift)) == 0) {
                odd <<= shift;
                exact = true;
            }
        } else if (shift >= -27) {
            exact = true;
            for (int k = 0; k < -shift && exact; ++k) {
                if (odd > UINT64_MAX / 5)
                    exact = false;
                else
                    odd *= 5;
            }
            scale = -shift;
        }
        if (exact) {
            fromUnsigned(odd, out, scale);
            if (std::signbit(x))
                decNumberMinus(out, out, &c);
            return;
        }
    }
    Work two, exponent, work;
    fromInt(2, &two.number);
    fromInt(e, &exponent.number);
    decNumberPower(out, &two.number, &exponent.number, &c);
    fromUnsigned(m, &work.number);
    decNumberMultiply(out, out, &work.number, &c);
    if (std::signbit(x))
        decNumberMinus(out, out, &c);
}

long double longDoublePower(long double base, long double exponent)
{
    const long double one = 1.0L;
    const long double inf = std::numeric_limits<long double>::infinity();
    if (exponent == 0 || base == one)
        return one;
    if (std::isnan(base) || std::isnan(exponent))
        return base + exponent;
    const bool oddExponent = std::isfinite(exponent) && isOddInteger(exponent);
    if (base == 0) {
        const long double magnitude = exponent < 0 ? inf : 0.0L;
        return oddExponent ? std::copysign(magnitude, base) : magnitude;
    }
    if (std::isinf(exponent)) {
        if (base == -one)
            return one;
        return (std::fabs(base) < one) == (exponent < 0) ? inf : 0.0L;
    }
    if (std::isinf(base)) {
        const long double magnitude = exponent < 0 ? 0.0L : inf;
        return base < 0 && oddExponent ? -magnitude : magnitude;
    }
    if (base < 0 && std::trunc(exponent) != exponent)
        return -std::numeric_limits<long double>::quiet_NaN();
    decContext c = workContext();
    Work x, y;
    longDoubleAsDecimal(std::fabs(base), &x.number, c);
    longDoubleAsDecimal(exponent, &y.number, c);
    if ((c.status & DEC_Errors) != 0)
        return std::numeric_limits<long double>::quiet_NaN();
    const long double magnitude = magnitudePower(x.number, y.number);
    return base < 0 && oddExponent ? -magnitude : magnitude;
}

std::optional<long double> decimalPower(const PackedDecimal& base, const PackedDecimal& exponent)
{
    const PackedDecimal::Effective a = base.effective();
    const PackedDecimal::Effective b = exponent.effective();
    Work x, y;
    const int32_t baseScale = a.decimals;
    const int32_t exponentScale = b.decimals;
    if (decPackedToNumber(a.bytes.data(), byteLength(a.precision), &baseScale, &x.number) == nullptr ||
        decPackedToNumber(b.bytes.data(), byteLength(b.precision), &exponentScale, &y.number) == nullptr ||
        isZero(x.number) || isZero(y.number))
        return std::nullopt;
    y.number.bits = negativeOperand(b.bytes.data(), b.precision, b.isSigned) ? DECNEG : 0;
    if (!negativeOperand(a.bytes.data(), a.precision, a.isSigned))
        return magnitudePower(x.number, y.number);
    // A negative base has a power only to a whole exponent, of the sign of
    // its parity.
    Work whole;
    decNumberCopy(&whole.number, &y.number);
    decNumberTrim(&whole.number);
    if (whole.number.exponent < 0)
        return std::nullopt;
    x.number.bits = 0;
    const long double magnitude = magnitudePower(x.number, y.number);
    return whole.number.exponent == 0 && (whole.number.lsu[0] & 1) != 0 ? -magnitude : magnitude;
}
