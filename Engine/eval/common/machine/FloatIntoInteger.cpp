#include "machine/FloatIntoInteger.h"

#include <cmath>
#include <string>

#include "datatypes/FloatNumber.h"
#include "machine/StackItem.h"
#include "services/CLocaleNumbers.h"
#include "services/EvaluationEnvironment.h"
#include "services/InvalidOp.h"
#include "types/TypeItem.h"

std::string floatintointeger::shown(long double value, unsigned size)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    char text[64];
    for (int precision = 1; precision <= 21; ++precision) {
        clocale_numbers::formatGeneral(text, sizeof text, precision, value);
        bool same;
        if (size == 4)
            same = clocale_numbers::toFloat(text, nullptr) == static_cast<float>(value);
        else if (size == 8)
            same = clocale_numbers::toDouble(text, nullptr) == static_cast<double>(value);
        else
            same = clocale_numbers::toLongDouble(text, nullptr) == value;
        if (same) {
            // A whole number of up to 21 digits is shown whole (200, not
            // 2e+02).
            const int digits = static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
            if (digits > precision && digits <= 21)
                clocale_numbers::formatGeneral(text, sizeof text, digits, value);
            break;
        }
    }
    return text;
}

namespace {

std::string bound(long double value)
{
    char text[32];
    clocale_numbers::formatFixed(text, sizeof text, 0, value);
    return text;
}

} // namespace

namespace floatintointeger {

bool isFloating(const StackItem& item)
{
    return item.floatingPrecision() != 0;
}

void check(const StackItem& source, const TypeItem& target, unsigned bits, bool isSigned)
{
    const unsigned precision = source.floatingPrecision();
    if (bits < 1 || bits > 64 || precision == 0 || target.hasFlag(TypeFlags::boolean))
        return;
    const EvaluationEnvironment* environment = EvaluationEnvironment::currentRep();
    if (environment == nullptr || environment->language() == EvaluationEnvironment::languageCOBOL)
        return;
    const long double value = static_cast<long double>(source.realPart());
    // The bounds are powers of two, exact in every floating format: the
    // value cut toward zero lies in [low, high).
    const long double high = std::ldexp(1.0L, static_cast<int>(isSigned ? bits - 1 : bits));
    const long double low = isSigned ? -high : 0.0L;
    const long double cut = std::trunc(value);
    if (cut >= low && cut < high)
        return;
    // A Fortran integer is named by its kind; a C-family type by its name.
    std::string name;
    if (environment->language() == EvaluationEnvironment::languageFortran) {
        name = "INTEGER(" + std::to_string(bits / 8) + ")";
    } else {
        const char* own = target.demangledTypeName();
        name = own != nullptr ? own : "";
        // A UPC shared type's name ends in a blank ("int shared [4] ").
        name.erase(name.find_last_not_of(' ') + 1);
        if (name.empty())
            name = "the integer type";
    }
    const std::string text =
        shown(value, precision) + " into " + name + " (" + bound(low) + " to " + bound(high - 1.0L) + ")";
    throw InvalidOp(InvalidOp::RTRC_FloatOutOfRange, __PRETTY_FUNCTION__, __LINE__, text.c_str());
}

} // namespace floatintointeger
