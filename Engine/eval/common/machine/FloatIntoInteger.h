#ifndef NORVEXA_MACHINE_FLOATINTOINTEGER_H
#define NORVEXA_MACHINE_FLOATINTOINTEGER_H

#include <string>

class StackItem;
class TypeItem;

// The conversion of a floating value (binary, hexadecimal or decimal
// floating point, or a complex value's real part) to an integer type of C,
// C++, UPC or Fortran: the value cut toward zero must lie within the
// type's range. C leaves any other value undefined and Fortran leaves it
// to the processor; the evaluator refuses it (RTRC_FloatOutOfRange, its text
// naming the value and the type) rather than store a wrapped or saturated
// number. A bool or LOGICAL receiver is no integer here (any value but zero
// is true), and COBOL keeps its own rules for moves into binary items.
namespace floatintointeger {

// Whether the item holds a floating value of its own.
bool isFloating(const StackItem& item);

// Refuses source when it is floating and its value cut toward zero lies
// outside the range of an integer of so many bits (1 to 64) and that
// signedness; target names the type. Anything else passes.
void check(const StackItem& source, const TypeItem& target, unsigned bits, bool isSigned);

// A floating value as few digits show it that read back as the same number
// of a precision of size bytes (4 float, 8 double, else long double): 1000,
// 1.5, 8E+75 ("NaN", "Infinity" and "-Infinity" as words).
std::string shown(long double value, unsigned size);

} // namespace floatintointeger

#endif
