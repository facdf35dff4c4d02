#ifndef NORVEXA_DATATYPES_DECIMALTHROUGHPACKED_H
#define NORVEXA_DATATYPES_DECIMALTHROUGHPACKED_H

// Multiply, divide and power of zoned and national decimal numbers go
// through the packed routines: both operands become signed packed numbers,
// the packed routine runs on them, and its packed result of pr digits comes
// back in the caller's form.

#include "datatypes/PackedDecimalRoutines.h"

#include <cstddef>
#include <cstring>

namespace norvexa::decimal {

enum class PackedOp {
    Multiply,
    Divide,
    Power
};

// A packed number of up to 72 digits and its sign fits with room left.
inline constexpr std::size_t kPackedArea = 40;

// op on a (pa digits, da decimals) and b (pb, db) for a result of pr digits
// and dr decimals. toPacked(x, p, d) gives the signed packed form of an
// operand; fromPacked(packed) turns the packed result into the caller's form
// and gives it. Null where the packed routine refuses. The caller checks the
// counts first.
template <class ToPacked, class FromPacked>
unsigned char* throughPacked(PackedOp op, unsigned char const* a, int pa, int da, unsigned char const* b, int pb,
                             int db, int pr, int dr, ToPacked toPacked, FromPacked fromPacked)
{
    unsigned char pa_bytes[kPackedArea], pb_bytes[kPackedArea];
    std::memcpy(pa_bytes, toPacked(a, pa, da), sizeof pa_bytes);
    std::memcpy(pb_bytes, toPacked(b, pb, db), sizeof pb_bytes);
    unsigned char const* r = nullptr;
    switch (op) {
    case PackedOp::Multiply: r = dtMultiplyPackedDecimal(pa_bytes, pa, da, 1, pb_bytes, pb, db, 1, pr); break;
    case PackedOp::Divide: r = dtDividePackedDecimal(pa_bytes, pa, da, 1, pb_bytes, pb, db, 1, pr, dr); break;
    case PackedOp::Power: r = dtPowerPackedDecimal(pa_bytes, pa, da, 1, pb_bytes, pb, db, 1, pr, dr); break;
    }
    if (!r)
        return nullptr;
    unsigned char packed[kPackedArea];
    std::memcpy(packed, r, static_cast<std::size_t>(pr / 2 + 1));
    return fromPacked(packed);
}

} // namespace norvexa::decimal

#endif
