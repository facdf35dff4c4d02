/*
 * Hands conversions between a host long double and 4-, 8- or 16-byte stored floats to the
 * per-format classes, choosing hexadecimal or IEEE by the hex flag and the class by size.
 */
#include "datatypes/ZfloatingPoint.h"

#include "datatypes/ZhexFP128.h"
#include "datatypes/ZhexFP32.h"
#include "datatypes/ZhexFP64.h"
#include "datatypes/ZieeeFP128.h"
#include "datatypes/ZieeeFP32.h"
#include "datatypes/ZieeeFP64.h"
#include "services/InvalidOp.h"

bool ZfloatingPoint::ldToZfp(void* target, unsigned int size, bool hex, ldouble_t value)
{
    // Size is checked before the null target, so an unknown size returns false even for a null
    // pointer.
    if (size != 4 && size != 8 && size != 16)
        return false;
    if (target == nullptr)
        throw InvalidOp(InvalidOp::RTRC_Other,
                        "static bool ZfloatingPoint::ldToZfp(void*, unsigned int, bool, ldouble_t)", __LINE__);

    if (!hex) {
        switch (size) {
        case 4: return ZieeeFP32::ldToZfp(target, value);
        case 8: return ZieeeFP64::ldToZfp(target, value);
        // Only size 16 reaches the default branch, because the check above has already rejected
        // every other size.
        default: return ZieeeFP128::ldToZfp(target, value);
        }
    }
    if (size == 16)
        return ZhexFP128::ldToZfp(target, value);

    // Cut from the long double itself: rounded to a double first, a value
    // just below a hexadecimal digit could carry into it.
    return size == 4 ? ZhexFP32::ldToZfp(target, value) : ZhexFP64::ldToZfp(target, value);
}

ldouble_t ZfloatingPoint::ldFromZfp(void const* source, unsigned int size, bool hex)
{
    static char const function[] = "static ldouble_t ZfloatingPoint::ldFromZfp(const void*, unsigned int, bool)";
    // Unlike ldToZfp, which returns false for an unknown size, reading throws, since there is no
    // value to give back.
    if (size != 4 && size != 8 && size != 16)
        throw InvalidOp(InvalidOp::RTRC_NotSupported, function, __LINE__);
    if (source == nullptr)
        throw InvalidOp(InvalidOp::RTRC_Other, function, __LINE__);

    if (hex) {
        switch (size) {
        case 4: return ZhexFP32(source).value();
        case 8: return ZhexFP64(source).value();
        default: return ZhexFP128(source).value();
        }
    }
    switch (size) {
    case 4: return ZieeeFP32(source).value();
    case 8: return ZieeeFP64(source).value();
    default: return ZieeeFP128(source).value();
    }
}
