#ifndef NORVEXA_MACHINE_EXTERNALFLOATORDER_H
#define NORVEXA_MACHINE_EXTERNALFLOATORDER_H

class ExternalFloat;
class StackItem;

namespace externalfloatorder {

// -1, 0 or 1: the number left holds against the number right holds, exactly
// (sign first, then the normalised magnitude of mantissa digits and
// exponent; -0 equals +0). A value that is no valid external float on either
// side is ordered by its characters.
int compare(const ExternalFloat& left, const ExternalFloat& right);

// -1, 0 or 1: the number left holds against any number right holds, which
// is first written as an external float of 18 mantissa digits (a decimal
// keeps its digits, a float or double the digits that spell it), so that
// no digit of either side is cut: 12.25 is below 12.259.
int compareNumber(const ExternalFloat& left, const StackItem& right);

} // namespace externalfloatorder

#endif
