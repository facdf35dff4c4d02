#ifndef NORVEXA_MACHINE_FLOATDECIMALVALUE_H
#define NORVEXA_MACHINE_FLOATDECIMALVALUE_H

#include <memory>

#include "datatypes/HexFloatFromDecimal.h"
#include "datatypes/PackedDecimal.h"
#include "datatypes/PackedDecimalDigits.h"

class StackItem;

// The decimal value of a COBOL floating result made from decimal values
// alone: a floating literal (the decimal written), a decimal item taken
// into floating arithmetic, a power with a fractional exponent, and
// arithmetic over these. A COBOL program computes such a value in decimal,
// so that 0.7E0 * 3 is 2.1 and 1.69 ** 0.5 is 1.3 exactly; the floating
// item beside it (a host long double) misses most short decimals by a unit
// of its last bit, and cut toward zero it would lose a unit of the
// receiver's last place. This value is what a decimal receiver takes (cut
// as a MOVE cuts) and what a decimal side of a comparison meets. A value
// read from a COMP-1 or COMP-2 item, and arithmetic with one, has none.
//
// Sums, differences and products are exact up to 80 digits; a quotient is
// truncated at 80 digits; a power is the decimal power routine's, exact
// where the power is a short decimal.
class FloatDecimalValue {
public:
    using Held = std::unique_ptr<const FloatDecimalValue>;

    // The decimal a floating literal was written as.
    static Held ofNumeral(const HexFloatFromDecimal::Numeral& numeral);
    // The decimal value an operand brings into floating arithmetic: a
    // packed, zoned, national, binary or integer item's own value, a
    // floating item's decimal value; with heldValues, a floating item
    // without one (a COMP-1 or COMP-2 value) gives the exact value it holds,
    // as a COBOL program computes with it. None for any other item.
    static Held of(const StackItem& item, bool heldValues = false);
    // The decimal value a floating item converted from item keeps: a
    // floating item's decimal value as kept (none made now), a decimal
    // item's value, and none for an integer (of up to 19 digits), which the
    // long double holds exactly and makes a decimal value of when asked.
    // integer: set where none is kept for an integer.
    static Held ofConverted(const StackItem& item, bool& integer);
    // Whether item is a floating item whose long double holds an exact
    // result with no decimal value made yet.
    static bool holdsExactResult(const StackItem& item);
    // The exact value a long double holds; none for an infinity or NaN.
    static Held ofHeld(long double value);
    // A decimal number's value.
    static Held ofPacked(const PackedDecimal& value);
    // base ** exponent of two decimal values, estimate the floating power
    // (its magnitude picks the decimals kept); none where the routine has no
    // power (a zero or negative base with a negative or fractional exponent,
    // a power beyond 31 integer digits).
    static Held power(const PackedDecimal& base, const PackedDecimal& exponent, long double estimate);

    enum Operation {
        Add,
        Subtract,
        Multiply,
        Divide
    };
    // left operation right, each with its held value (see of); none when
    // either has no decimal value, or the operation fails (a zero divisor).
    static Held combine(const StackItem& left, const StackItem& right, Operation operation);
    // Whether left operation right is exact in the long double, both held
    // exactly by their long doubles (no decimal value of their own, or a
    // small integer one): the long double result is then the exact value.
    static bool exactAsHeld(long double left, const FloatDecimalValue* leftDecimal, long double right,
                            const FloatDecimalValue* rightDecimal, Operation operation);

    Held negated() const;
    Held copy() const;
    // Below zero, zero or above zero as this value is below, equal to or
    // above other.
    int compare(const FloatDecimalValue& other) const;
    // The value in total digits (at most 63) with the most decimals that
    // keep every integer digit, truncated (integer digits beyond total are
    // dropped from the top, as a MOVE drops them): in 63, what a receiver of
    // up to 31 digits cuts from; in 31, an operand of the power routine.
    PackedDecimal packed(int total = 63) const;
    // The count of the value's integer digits (0 below 1).
    int integerDigits() const;
    // Whether the value is an integer of at most 19 digits, which a long
    // double holds exactly.
    bool isSmallInteger() const;

private:
    // An integer item's value; none for any other item.
    static Held ofInteger(const StackItem& item);
    static constexpr int digits = 80;
    packed::WideNumber<digits> value_;
};

#endif // NORVEXA_MACHINE_FLOATDECIMALVALUE_H
