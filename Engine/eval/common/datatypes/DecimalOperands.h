#ifndef NORVEXA_DATATYPES_DECIMALOPERANDS_H
#define NORVEXA_DATATYPES_DECIMALOPERANDS_H

// The operands of a comparison of two decimal values of one class (packed,
// zoned): each value's Effective form (bytes, precision, decimals and its
// sign), as the class's routines compare them.

#include <algorithm>
#include <utility>

namespace norvexa::decimal {

// x and y ready to compare: both limited to the digits the larger number of
// decimal places leaves room for (limit(e, places)), and a value whose
// digits are all zero made positive (zero(e)), so that a negative zero
// equals zero.
template <class Value, class Limit, class Zero>
auto comparableOperands(const Value& x, const Value& y, Limit limit, Zero zero)
{
    auto a = x.effective();
    auto b = y.effective();
    const int m = std::max(a.decimals, b.decimals);
    limit(a, m);
    limit(b, m);
    zero(a);
    zero(b);
    return std::pair{a, b};
}

} // namespace norvexa::decimal

#endif
