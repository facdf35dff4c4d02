#include "machine/FloatDecimalValue.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <typeinfo>

#include "datatypes/DecNumberBinding.h"
#include "datatypes/LongDoublePower.h"
#include "datatypes/PackedDecimalRoutines.h"
#include "machine/StackItemDecimalNumber.h"
#include "machine/StackItemFixedPointBinary.h"
#include "machine/StackItemFloat.h"
#include "machine/StackItemIntegral.h"

using namespace packed;

namespace {

// The digits of a value handed to a receiver, and of a power's result:
// every digit of a 31-digit receiver of a value up to 32 integer digits.
constexpr int resultDigits = 63;

// Whether an item is of exactly this class. Every stack item is made in
// this library, whose type records are one each: compared by address, with
// no look at their names.
template <class T>
bool isExactly(const StackItem& item)
{
    return &typeid(item) == &typeid(T);
}

// The decimal value of a floating item; null for none.
const FloatDecimalValue* floatDecimal(const StackItem& item)
{
    // The float items are these classes alone: compared by type, not cast.
    if (isExactly<StackItemLD>(item))
        return static_cast<const StackItemLD&>(item).decimalValue();
    if (isExactly<StackItemD>(item))
        return static_cast<const StackItemD&>(item).decimalValue();
    if (isExactly<StackItemF>(item))
        return static_cast<const StackItemF&>(item).decimalValue();
    return nullptr;
}

bool isFloatItem(const StackItem& item)
{
    return isExactly<StackItemD>(item) || isExactly<StackItemLD>(item) || isExactly<StackItemF>(item);
}

bool isDecimalItem(const StackItem& item)
{
    return dynamic_cast<const StackItemDecimalNumber<PackedDecimal>*>(&item) != nullptr ||
           dynamic_cast<const StackItemDecimalNumber<ZonedDecimal>*>(&item) != nullptr ||
           dynamic_cast<const StackItemDecimalNumber<NationalDecimal>*>(&item) != nullptr ||
           dynamic_cast<const StackItemFixedPointBinary*>(&item) != nullptr;
}

template <class... T>
bool isIntegerItem(const StackItem& item)
{
    return ((dynamic_cast<const StackItemIntegral<T>*>(&item) != nullptr) || ...);
}

bool isIntegerItem(const StackItem& item)
{
    return isIntegerItem<signed char, short, int, long long, unsigned char, unsigned short, unsigned int,
                         unsigned long long>(item);
}

} // namespace

FloatDecimalValue::Held FloatDecimalValue::ofHeld(long double value)
{
    if (!std::isfinite(value))
        return nullptr;
    auto made = std::make_unique<FloatDecimalValue>();
    decContext c = context(digits);
    longDoubleAsDecimal(value, &made->value_.number, c);
    return failed(c, &made->value_.number) ? nullptr : std::move(made);
}

namespace {

// The count of significant bits of a finite long double (0 for zero).
int significantBits(long double x)
{
    int e = 0;
    const std::uint64_t m = static_cast<std::uint64_t>(std::ldexp(std::frexp(std::fabs(x), &e), 64));
    return m == 0 ? 0 : 64 - __builtin_ctzll(m);
}

// Whether a operation b is exact in the long double.
bool exactInLongDouble(long double a, long double b, FloatDecimalValue::Operation operation)
{
    switch (operation) {
    case FloatDecimalValue::Add:
    case FloatDecimalValue::Subtract: {
        // The error of a rounded sum, exactly (two-sum).
        const long double c = operation == FloatDecimalValue::Add ? b : -b;
        const long double sum = a + c;
        const long double part = sum - a;
        return std::isfinite(sum) && (a - (sum - part)) + (c - part) == 0;
    }
    case FloatDecimalValue::Multiply: {
        const long double product = a * b;
        if (!std::isfinite(product))
            return false;
        // Significands that fit 64 bits together multiply exactly (a normal
        // product); else the rounding error says.
        if (significantBits(a) + significantBits(b) <= 64 && std::fabs(product) >= LDBL_MIN)
            return true;
        return std::fmal(a, b, -product) == 0;
    }
    case FloatDecimalValue::Divide: {
        if (b == 0)
            return false;
        const long double quotient = a / b;
        return std::isfinite(quotient) && std::fmal(quotient, b, -a) == 0;
    }
    }
    return false;
}

} // namespace

bool FloatDecimalValue::exactAsHeld(long double left, const FloatDecimalValue* leftDecimal, long double right,
                                    const FloatDecimalValue* rightDecimal, Operation operation)
{
    return (leftDecimal == nullptr || leftDecimal->isSmallInteger()) &&
           (rightDecimal == nullptr || rightDecimal->isSmallInteger()) && exactInLongDouble(left, right, operation);
}

bool FloatDecimalValue::isSmallInteger() const
{
    return value_.number.exponent >= 0 && value_.number.digits + value_.number.exponent <= 19;
}

FloatDecimalValue::Held FloatDecimalValue::ofNumeral(const HexFloatFromDecimal::Numeral& numeral)
{
    if (numeral.digits.empty())
        return nullptr;
    std::string text = numeral.negative ? "-" : "";
    for (const unsigned char d : numeral.digits) {
        if (d > 9)
            return nullptr;
        text += static_cast<char>('0' + d);
    }
    text += "E" + std::to_string(-numeral.decimals);
    auto made = std::make_unique<FloatDecimalValue>();
    decContext c = context(digits);
    if (failed(c, decNumberFromString(&made->value_.number, text.c_str(), &c)))
        return nullptr;
    return made;
}

FloatDecimalValue::Held FloatDecimalValue::of(const StackItem& item, bool heldValues)
{
    if (isFloatItem(item)) {
        if (const FloatDecimalValue* decimal = floatDecimal(item))
            return decimal->copy();
        return heldValues ? ofHeld(static_cast<long double>(item.asLongDouble())) : nullptr;
    }
    // Decimal items first: COBOL's literals are such items.
    if (isDecimalItem(item)) {
        // Data that holds no number has no decimal value: the floating one
        // answers for it as before.
        try {
            return ofPacked(item.asPackedDecimal(TNpacked_decimal{}));
        } catch (...) {
            return nullptr;
        }
    }
    return ofInteger(item);
}

bool FloatDecimalValue::holdsExactResult(const StackItem& item)
{
    if (isExactly<StackItemLD>(item))
        return static_cast<const StackItemLD&>(item).holdsExactResult();
    if (isExactly<StackItemD>(item))
        return static_cast<const StackItemD&>(item).holdsExactResult();
    if (isExactly<StackItemF>(item))
        return static_cast<const StackItemF&>(item).holdsExactResult();
    return false;
}

FloatDecimalValue::Held FloatDecimalValue::ofConverted(const StackItem& item, bool& integer)
{
    integer = false;
    // A floating item's decimal value as kept: one made only when asked for
    // stays so (the converting item says whether it still holds it exactly).
    const FloatDecimalValue* kept = nullptr;
    if (isExactly<StackItemLD>(item))
        kept = static_cast<const StackItemLD&>(item).keptDecimalValue();
    else if (isExactly<StackItemD>(item))
        kept = static_cast<const StackItemD&>(item).keptDecimalValue();
    else if (isExactly<StackItemF>(item))
        kept = static_cast<const StackItemF&>(item).keptDecimalValue();
    else if (!isDecimalItem(item)) {
        // An integer item, which the long double holds exactly.
        integer = isIntegerItem(item);
        return nullptr;
    }
    if (kept != nullptr)
        return kept->copy();
    if (isFloatItem(item))
        return nullptr;
    {
        try {
            const PackedDecimal value = item.asPackedDecimal(TNpacked_decimal{});
            // An integer of up to 19 digits is what the long double holds.
            const PackedDecimal::Effective e = value.effective();
            if (e.decimals <= 0 && e.precision - e.decimals <= 19) {
                integer = true;
                return nullptr;
            }
            return ofPacked(value);
        } catch (...) {
            return nullptr;
        }
    }
}

FloatDecimalValue::Held FloatDecimalValue::ofInteger(const StackItem& item)
{
    if (isIntegerItem(item)) {
        const bool isUnsigned = isIntegerItem<unsigned char, unsigned short, unsigned int, unsigned long long>(item);
        return ofPacked(isUnsigned ? PackedDecimal(static_cast<unsigned long long>(item.asUnsigned()))
                                   : PackedDecimal(static_cast<long long>(item.asSigned())));
    }
    return nullptr;
}

FloatDecimalValue::Held FloatDecimalValue::ofPacked(const PackedDecimal& value)
{
    const PackedDecimal::Effective e = value.effective();
    const int32_t scale = e.decimals;
    auto made = std::make_unique<FloatDecimalValue>();
    decNumber* n = &made->value_.number;
    if (decPackedToNumber(e.bytes.data(), byteLength(e.precision), &scale, n) == nullptr)
        return nullptr;
    n->bits = negativeOperand(e.bytes.data(), e.precision, e.isSigned) ? DECNEG : 0;
    return made;
}

FloatDecimalValue::Held FloatDecimalValue::power(const PackedDecimal& base, const PackedDecimal& exponent,
                                                 long double estimate)
{
    if (!std::isfinite(estimate))
        return nullptr;
    // Decimals for every integer digit of the estimate to fit in 31; one
    // fewer where the estimate's magnitude was a digit short.
    const long double magnitude = std::fabs(estimate);
    const int integers = magnitude >= 1 ? static_cast<int>(std::floor(std::log10(magnitude))) + 1 : 0;
    const PackedDecimal::Effective a = base.effective();
    const PackedDecimal::Effective b = exponent.effective();
    for (int decimals = resultDigits - integers; decimals >= resultDigits - integers - 1; --decimals) {
        if (decimals < 0 || decimals > resultDigits)
            continue;
        const unsigned char* r =
            dtPowerPackedDecimal(a.bytes.data(), a.precision, a.decimals, a.isSigned, b.bytes.data(), b.precision,
                                 b.decimals, b.isSigned, resultDigits, decimals);
        if (r != nullptr)
            return ofPacked(PackedDecimal(PackedDecimal::resultRecord(resultDigits, decimals),
                                          PackedDecimal::Bytes(r, static_cast<unsigned>(byteLength(resultDigits)))));
    }
    return nullptr;
}

FloatDecimalValue::Held FloatDecimalValue::combine(const StackItem& leftItem, const StackItem& right,
                                                   Operation operation)
{
    const Held left = of(leftItem, true);
    const Held other = left != nullptr ? of(right, true) : nullptr;
    if (other == nullptr)
        return nullptr;
    auto made = std::make_unique<FloatDecimalValue>();
    decContext c = context(digits);
    decNumber* r = &made->value_.number;
    const decNumber* a = &left->value_.number;
    const decNumber* b = &other->value_.number;
    decNumber* done = nullptr;
    switch (operation) {
    case Add: done = decNumberAdd(r, a, b, &c); break;
    case Subtract: done = decNumberSubtract(r, a, b, &c); break;
    case Multiply: done = decNumberMultiply(r, a, b, &c); break;
    case Divide:
        // A quotient's digits beyond the kept ones are dropped, as COBOL
        // drops them: no rounding carries into a digit a receiver keeps.
        c.round = DEC_ROUND_DOWN;
        done = decNumberDivide(r, a, b, &c);
        break;
    }
    if (failed(c, done))
        return nullptr;
    return made;
}

FloatDecimalValue::Held FloatDecimalValue::negated() const
{
    auto made = std::make_unique<FloatDecimalValue>();
    decNumberCopy(&made->value_.number, &value_.number);
    made->value_.number.bits ^= DECNEG;
    return made;
}

FloatDecimalValue::Held FloatDecimalValue::copy() const
{
    auto made = std::make_unique<FloatDecimalValue>();
    decNumberCopy(&made->value_.number, &value_.number);
    return made;
}

int FloatDecimalValue::compare(const FloatDecimalValue& other) const
{
    WideNumber<digits> r;
    decContext c = context(digits);
    decNumberCompare(&r.number, &value_.number, &other.value_.number, &c);
    if ((r.number.bits & DECNEG) != 0)
        return -1;
    return r.number.digits == 1 && r.number.lsu[0] == 0 ? 0 : 1;
}

int FloatDecimalValue::integerDigits() const
{
    return std::max(0, static_cast<int>(value_.number.digits) + static_cast<int>(value_.number.exponent));
}

PackedDecimal FloatDecimalValue::packed(int total) const
{
    // Integer digits of the value (none below 1), then as many decimals as
    // the digits leave, no more than it has (trailing zeros left out).
    WideNumber<digits> trimmed;
    decNumberCopy(&trimmed.number, &value_.number);
    decNumberTrim(&trimmed.number);
    const decNumber& n = trimmed.number;
    const int integers = std::max(0, static_cast<int>(n.digits) + static_cast<int>(n.exponent));
    const int decimals = std::clamp(std::min(total - integers, -static_cast<int>(n.exponent)), 0, total);
    unsigned char out[resultDigits / 2 + 1] = {};
    if (!fromLibrary(&n, total, -decimals, out))
        std::fill(std::begin(out), std::end(out), 0);
    // A value truncated to zero is a positive zero.
    bool zero = true;
    for (int k = 1; k <= total && zero; ++k)
        zero = nibble(out, k) == 0;
    setSignNibble(out, total, zero || (n.bits & DECNEG) == 0 ? 0x0C : 0x0D);
    return PackedDecimal(PackedDecimal::resultRecord(total, decimals),
                         PackedDecimal::Bytes(out, static_cast<unsigned>(byteLength(total))));
}
