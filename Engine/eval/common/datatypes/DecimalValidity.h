#ifndef NORVEXA_DATATYPES_DECIMALVALIDITY_H
#define NORVEXA_DATATYPES_DECIMALVALIDITY_H

// What is wrong with the bytes of a packed, zoned or national decimal value:
// the one check that arithmetic, comparisons and moves ask before they read a
// value, and that the display asks before it shows one as a number.

#include "datatypes/DataError.h"
#include "datatypes/NationalDecimal.h"
#include "datatypes/PackedDecimal.h"
#include "datatypes/ZonedDecimal.h"

namespace norvexa::decimal {

inline DataError dataErrorOf(const PackedDecimal& value)
{
    DataError error = DataErrorNone;
    value.isValidPacked(&error);
    return error;
}

inline DataError dataErrorOf(const ZonedDecimal& value)
{
    DataError error = DataErrorNone;
    value.isValidZoned(false, false, &error);
    return error;
}

inline DataError dataErrorOf(const NationalDecimal& value)
{
    DataError error = DataErrorNone;
    value.isValidNationalDecimal(false, false, &error);
    return error;
}

} // namespace norvexa::decimal

#endif
