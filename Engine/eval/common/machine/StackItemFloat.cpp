#include "machine/StackItemFloat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "HostRecordAccess.h"
#include "datatypes/DecimalFloat.h"
#include "types/Extended12.h"
#include "types/PrimitiveType.h"
#include "datatypes/ExternalFloat.h"
#include "datatypes/FixedPointBinary.h"
#include "datatypes/FloatBytes.h"
#include "datatypes/HexFloatFromDecimal.h"
#include "datatypes/LongDoublePower.h"
#include "datatypes/NationalDecimal.h"
#include "datatypes/NationalExternalFloat.h"
#include "datatypes/NationalNumericEdited.h"
#include "datatypes/NumericEdited.h"
#include "datatypes/PackedDecimal.h"
#include "datatypes/PackedDecimalRoutines.h"
#include "datatypes/ZonedDecimal.h"
#include "machine/FloatIntoInteger.h"
#include "machine/StackItemDecimalNumber.h"
#include "machine/StackItemFixedPointBinary.h"
#include "machine/StackItemIntegral.h"
#include "services/EvaluationEnvironment.h"
#include "services/InvalidOp.h"
#include "services/SVC.h"

namespace {

constexpr unsigned int secondLongDouble = 139;

bool isHexIndex(unsigned int index)
{
    return index >= 196 && index <= 198;
}

// COBOL stores a binary value into 4 or 8 bytes of hexadecimal floating
// point through a double (C cuts the long double itself): the value rounded
// to double, its format word kept.
FloatNumber throughDouble(const FloatNumber& number)
{
    if (number.getFormat() == FloatNumber::Invalid)
        return number;
    FloatNumber rounded(static_cast<long double>(static_cast<double>(static_cast<long double>(number))));
    if (number.getFormat() == FloatNumber::Hexadecimal)
        rounded.markQUVhex();
    return rounded;
}

// The value at the precision of an 8-byte hexadecimal float, as COBOL
// compares it.
FloatNumber roundedToHexDouble(const FloatNumber& number)
{
    unsigned char bytes[8] = {};
    throughDouble(number).format(FloatNumber::Hexadecimal, bytes, sizeof bytes, false);
    return FloatNumber(bytes, sizeof bytes, FloatNumber::Hexadecimal);
}

// The value at the precision of an n-byte hexadecimal float (4 or 8), as
// COBOL compares it.
FloatNumber roundedToHex(const FloatNumber& number, int n)
{
    unsigned char bytes[8] = {};
    throughDouble(number).format(FloatNumber::Hexadecimal, bytes, n, false);
    return FloatNumber(bytes, n, FloatNumber::Hexadecimal);
}

// Whether a value fits a size-byte hexadecimal float: 0 it does (zero
// included), 1 its magnitude lies beyond the largest (an infinity or NaN
// too: the format has none), -1 it is too small for the smallest.
int hexRangeOf(const FloatNumber& number, unsigned size)
{
    const long double v = static_cast<long double>(number);
    if (v == 0)
        return 0;
    // Well inside the range of every size (16**-65 up to nearly 16**63):
    // held without trying.
    const long double magnitude = fabsl(v);
    if (magnitude >= 0x1p-256L && magnitude <= 0x1p248L)
        return 0;
    unsigned char scratch[16] = {};
    bool held = false;
    try {
        held = number.format(FloatNumber::Hexadecimal, scratch, size, false);
    } catch (const InvalidOp& e) {
        if (e.code() != InvalidOp::RTRC_NotSupported)
            throw;
    }
    if (held)
        return 0;
    return std::isfinite(v) && fabsl(v) < 1 ? -1 : 1;
}

// The decimal numeral a floating literal was read from; null for any other
// value.
const HexFloatFromDecimal::Numeral* numeralOf(const StackItem& source)
{
    // The float items are these classes alone: compared by type, not cast.
    const std::type_info& kind = typeid(source);
    if (kind == typeid(StackItemLD))
        return static_cast<const StackItemLD&>(source).numeral();
    if (kind == typeid(StackItemD))
        return static_cast<const StackItemD&>(source).numeral();
    if (kind == typeid(StackItemF))
        return static_cast<const StackItemF&>(source).numeral();
    return nullptr;
}

// The width a literal's numeral is rounded to first (see keepNumeral).
unsigned numeralWidthOf(const StackItem& source)
{
    const std::type_info& kind = typeid(source);
    if (kind == typeid(StackItemLD))
        return static_cast<const StackItemLD&>(source).numeralWidth();
    if (kind == typeid(StackItemD))
        return static_cast<const StackItemD&>(source).numeralWidth();
    if (kind == typeid(StackItemF))
        return static_cast<const StackItemF&>(source).numeralWidth();
    return 16;
}

// Whether an item is one of the float items (compared by type, not cast).
bool isFloatItem(const StackItem& item)
{
    const std::type_info& kind = typeid(item);
    return kind == typeid(StackItemD) || kind == typeid(StackItemLD) || kind == typeid(StackItemF);
}

// The digits of a binary integer item (a C integer of any width, signed
// or not): its exact value, not one cut through a binary floating value.
std::optional<HexFloatFromDecimal::Numeral> integerNumeral(const StackItem& source)
{
    bool isSigned = false;
    if (dynamic_cast<const StackItemIntegral<signed char>*>(&source) != nullptr ||
        dynamic_cast<const StackItemIntegral<short>*>(&source) != nullptr ||
        dynamic_cast<const StackItemIntegral<int>*>(&source) != nullptr ||
        dynamic_cast<const StackItemIntegral<long long>*>(&source) != nullptr)
        isSigned = true;
    else if (dynamic_cast<const StackItemIntegral<unsigned char>*>(&source) == nullptr &&
             dynamic_cast<const StackItemIntegral<unsigned short>*>(&source) == nullptr &&
             dynamic_cast<const StackItemIntegral<unsigned int>*>(&source) == nullptr &&
             dynamic_cast<const StackItemIntegral<unsigned long long>*>(&source) == nullptr)
        return std::nullopt;
    HexFloatFromDecimal::Numeral numeral;
    const std::int64_t asSigned = source.asSigned();
    numeral.negative = isSigned && asSigned < 0;
    // The magnitude as unsigned: the most negative value too.
    std::uint64_t magnitude = numeral.negative ? 0 - static_cast<std::uint64_t>(asSigned) : source.asUnsigned();
    for (; magnitude != 0; magnitude /= 10)
        numeral.digits.insert(numeral.digits.begin(), static_cast<unsigned char>(magnitude % 10));
    return numeral;
}

// A decimal number (a COBOL literal, a floating literal written in decimal,
// a packed, zoned, national or binary item, a C integer, a decimal result) converted
// straight from its digits to a size-byte hexadecimal float, correctly
// rounded: no double between them drops the low digits of an 8- or
// 16-byte fraction. image receives the size big-endian bytes. Empty for any
// other source.
std::optional<HexFloatFromDecimal::Outcome> hexFromDecimal(const StackItem& source, unsigned size, unsigned char* image)
{
    if (const HexFloatFromDecimal::Numeral* numeral = numeralOf(source)) {
        // A constant of a narrower or wider type than the receiver: its own
        // type's value, then converted.
        const unsigned width = numeralWidthOf(source);
        if (width == size)
            return numeral->encode(size, image);
        unsigned char own[16];
        const HexFloatFromDecimal::Outcome outcome = numeral->encode(width, own);
        if (outcome != HexFloatFromDecimal::Stored)
            return outcome;
        return HexFloatFromDecimal::resize(own, width, size, image);
    }
    if (isFloatItem(source))
        return std::nullopt;
    if (std::optional<HexFloatFromDecimal::Numeral> integer = integerNumeral(source))
        return integer->encode(size, image);
    if (dynamic_cast<const StackItemDecimalNumber<PackedDecimal>*>(&source) == nullptr &&
        dynamic_cast<const StackItemDecimalNumber<ZonedDecimal>*>(&source) == nullptr &&
        dynamic_cast<const StackItemDecimalNumber<NationalDecimal>*>(&source) == nullptr &&
        dynamic_cast<const StackItemFixedPointBinary*>(&source) == nullptr)
        return std::nullopt;
    // These sources give their own value as packed, whatever the record.
    const PackedDecimal packed = source.asPackedDecimal(TNpacked_decimal{});
    const PackedDecimal::Effective e = packed.effective();
    // The digit nibbles, the pad nibble of an even precision left out.
    std::vector<unsigned char> digits;
    const int first = (e.precision | 1) - e.precision + 1;
    for (int k = first; k <= (e.precision | 1); ++k) {
        const unsigned char byte = e.bytes[static_cast<unsigned>((k - 1) / 2)];
        const unsigned char digit = (k & 1) != 0 ? byte >> 4 : byte & 0x0F;
        if (digit > 9)
            return std::nullopt;
        digits.push_back(digit);
    }
    const bool negative = e.isSigned && packedSign(e.bytes.data(), e.precision) < 0;
    return HexFloatFromDecimal::encode(digits.data(), static_cast<int>(digits.size()), e.decimals, negative, size,
                                       image);
}

// The right operand at the precision of an 8-byte hexadecimal float: a
// decimal one rounded from its digits, any other through its value.
FloatNumber rightRoundedToHexDouble(const StackItem& right, const FloatNumber& other)
{
    unsigned char bytes[8];
    if (hexFromDecimal(right, 8, bytes) == HexFloatFromDecimal::Stored)
        return FloatNumber(bytes, sizeof bytes, FloatNumber::Hexadecimal);
    return roundedToHexDouble(other);
}

} // namespace

template <class T>
const T& StackItemFloat<T>::zero()
{
    static const T* const shared = new T{};
    return *shared;
}

template <class T>
StackItemFloat<T>::StackItemFloat(EvaluationEnvironment& environment, const T& raw, unsigned int builtinIndex,
                                  FloatNumber::Format)
    : StackItem(environment, builtinIndex), raw_(raw), extended12_(builtinIndex == secondLongDouble)
{
    hexFormat_ = !extended12_ && isHexIndex(builtinIndex);
    try {
        if (extended12_)
            value_ = FloatNumber(Extended12::decode(raw_.bytes));
        else
            value_ = FloatNumber(raw_.bytes, static_cast<int>(sizeof(T)),
                                 hexFormat_ ? FloatNumber::Hexadecimal : FloatNumber::IEEE);
    } catch (const InvalidOp& e) {
        // Bytes the host cannot hold as they are: no value to compute with,
        // but still the bytes to show.
        if (e.code() != InvalidOp::RTRC_NotSupported)
            throw;
        value_.invalidate();
    }
    keepStoredImage();
    setHasValue(true);
}

template <class T>
StackItemFloat<T>::StackItemFloat(EvaluationEnvironment& environment, const TypeItem& type, unsigned int builtinIndex)
    : StackItem(environment, type), raw_{}, extended12_(builtinIndex == secondLongDouble)
{
    hexFormat_ = !extended12_ && isHexIndex(builtinIndex);
    // Zero bytes are +0 in both formats: the value starts as +0, its format
    // word that of the storage (nothing to decode); the 12-byte slot's zero
    // is decoded as the slot always is.
    if (extended12_)
        value_ = FloatNumber(Extended12::decode(raw_.bytes));
    else if (hexFormat_)
        value_.markQUVhex();
    keepStoredImage();
    setHasValue(true);
}

template <class T>
StackItemFloat<T>::StackItemFloat(EvaluationEnvironment& environment, const FloatNumber& number,
                                  unsigned int builtinIndex)
    : StackItem(environment, builtinIndex),
      raw_{},
      value_(number),
      hexFormat_(number.getFormat() == FloatNumber::Hexadecimal),
      extended12_(builtinIndex == secondLongDouble)
{
    if (number.getFormat() != FloatNumber::Invalid)
        roundToFormat();
    holdInHexRange();
    try {
        resultBuffer();
    } catch (const InvalidOp& e) {
        // A value the storage format cannot hold (a host subnormal, a
        // hexadecimal infinity) is still a value to compute with: the bytes
        // are refused when asked for. An unusable number makes no item.
        if (e.code() != InvalidOp::RTRC_NotSupported)
            throw;
    }
}

template <class T>
StackItemFloat<T>::StackItemFloat(const StackItemFloat& other)
    : StackItem(other),
      raw_(other.raw_),
      value_(other.value_),
      storedFormat_(other.storedFormat_),
      hexFormat_(other.hexFormat_),
      extended12_(other.extended12_),
      storedImage_(other.storedImage_),
      numeralWidth_(other.numeralWidth_)
{
    std::memcpy(storedBits_, other.storedBits_, sizeof storedBits_);
    if (other.numeral_ != nullptr)
        numeral_ = std::make_unique<const HexFloatFromDecimal::Numeral>(*other.numeral_);
    if (other.decimal_ != nullptr)
        decimal_ = other.decimal_->copy();
    exactHeld_ = other.exactHeld_;
}

template <class T>
void StackItemFloat<T>::keepNumeral(const HexFloatFromDecimal::Numeral& numeral, unsigned width)
{
    numeral_ = std::make_unique<const HexFloatFromDecimal::Numeral>(numeral);
    numeralWidth_ = width;
    decimal_ = keepsDecimal() ? FloatDecimalValue::ofNumeral(numeral) : nullptr;
    exactHeld_ = false;
}

template <class T>
bool StackItemFloat<T>::keepsDecimal() const
{
    return environment_.language() == EvaluationEnvironment::languageCOBOL;
}

template <class T>
FloatDecimalValue::Held StackItemFloat<T>::decimalOperation(const StackItem& right,
                                                            FloatDecimalValue::Operation operation, bool& exact) const
{
    exact = false;
    if (!keepsDecimal())
        return nullptr;
    // An operand of this item's own type is asked without the general look:
    // values the long doubles hold exactly, met exactly, need no decimal
    // value made now.
    if (&typeid(right) == &typeid(*this)) {
        const StackItemFloat& other = static_cast<const StackItemFloat&>(right);
        if (FloatDecimalValue::exactAsHeld(static_cast<long double>(value_), decimal_.get(),
                                           static_cast<long double>(other.value_), other.decimal_.get(), operation)) {
            exact = true;
            return nullptr;
        }
    }
    return FloatDecimalValue::combine(*this, right, operation);
}

template <class T>
void StackItemFloat<T>::refuseHexOverflow(long double value, const char* function, unsigned line) const
{
    // COBOL names its usage; the other languages the type's own name.
    std::string name;
    if (environment_.language() == EvaluationEnvironment::languageCOBOL) {
        name = sizeof(T) == 4 ? "COMP-1" : sizeof(T) == 8 ? "COMP-2" : "extended precision";
    } else {
        try {
            const char* own = type().demangledTypeName();
            name = own != nullptr ? own : "";
        } catch (...) {
            name.clear();
        }
        name.erase(name.find_last_not_of(' ') + 1);
    }
    if (name.empty() || name.find("??") != std::string::npos)
        name = sizeof(T) == 4 ? "float" : sizeof(T) == 8 ? "double" : "long double";
    // A 16-byte value is shown with a double's digits, as a literal is read.
    const unsigned precision = sizeof(T) <= 8 ? sizeof(T) : 8;
    const std::string text = floatintointeger::shown(value, precision) + "\t" + name;
    throw InvalidOp(InvalidOp::RTRC_HexFloatOverflow, function, line, text.c_str());
}

template <class T>
StackItemFloat<T>::~StackItemFloat() = default;

template <class T>
bool StackItemFloat<T>::computesInFormat() const
{
    return sizeof(T) < 16 && !extended12_ && environment_.language() != EvaluationEnvironment::languageCOBOL;
}

template <class T>
void StackItemFloat<T>::roundToFormat()
{
    if (!computesInFormat() || value_.getFormat() == FloatNumber::Invalid)
        return;
    const FloatNumber::Format format = value_.getFormat();
    const long double v = static_cast<long double>(value_);
    if (hexFormat_) {
        // The hexadecimal format holds no infinity or NaN: those stay as they
        // are (the stored bytes refuse them).
        unsigned char scratch[sizeof(T)] = {};
        try {
            if (!std::isfinite(v) || !value_.format(FloatNumber::Hexadecimal, scratch, sizeof(T), false))
                return;
        } catch (const InvalidOp&) {
            return;
        }
        value_ = FloatNumber(
            static_cast<long double>(FloatNumber(scratch, static_cast<int>(sizeof(T)), FloatNumber::Hexadecimal)));
    } else if constexpr (sizeof(T) == 4)
        value_ = FloatNumber(static_cast<long double>(static_cast<float>(v)));
    else
        value_ = FloatNumber(static_cast<long double>(static_cast<double>(v)));
    if (format == FloatNumber::Hexadecimal)
        value_.markQUVhex();
}

template <class T>
void StackItemFloat<T>::holdInHexRange()
{
    if (!hexFormat_ || extended12_ || value_.getFormat() == FloatNumber::Invalid)
        return;
    const int range = hexRangeOf(value_, sizeof(T));
    // Outside COBOL a NaN (a power of a negative base) stays a value to
    // compute with; no store takes it.
    if (range > 0 && std::isnan(static_cast<long double>(value_)) &&
        environment_.language() != EvaluationEnvironment::languageCOBOL)
        return;
    if (range > 0)
        refuseHexOverflow(static_cast<long double>(value_), __PRETTY_FUNCTION__, __LINE__);
    if (range < 0) {
        const bool hex = value_.getFormat() == FloatNumber::Hexadecimal;
        value_ = FloatNumber(0.0L);
        if (hex)
            value_.markQUVhex();
    }
}

template <class T>
void StackItemFloat<T>::positiveCobolZero()
{
    if (environment_.language() != EvaluationEnvironment::languageCOBOL || value_.getFormat() == FloatNumber::Invalid)
        return;
    const long double v = static_cast<long double>(value_);
    if (v != 0.0L || !std::signbit(v))
        return;
    const bool hex = value_.getFormat() == FloatNumber::Hexadecimal;
    value_ = FloatNumber(0.0L);
    if (hex)
        value_.markQUVhex();
}

template <class T>
template <class Operation>
void StackItemFloat<T>::inFormat(const FloatNumber& left, const FloatNumber& right, Operation operation)
{
    if (!computesInFormat() || value_.getFormat() == FloatNumber::Invalid)
        return;
    if (hexFormat_ || sizeof(T) != 8) {
        // A float result computed at long double precision rounds to float
        // exactly as the operation in float would.
        roundToFormat();
        return;
    }
    // A double operation in double: long double and then double would round
    // twice. An operand that is no double (a long double met without the
    // usual conversions) leaves the long double result rounded once.
    const long double l = static_cast<long double>(left);
    const long double r = static_cast<long double>(right);
    if (static_cast<long double>(static_cast<double>(l)) != l ||
        static_cast<long double>(static_cast<double>(r)) != r) {
        roundToFormat();
        return;
    }
    const FloatNumber::Format format = value_.getFormat();
    value_ = FloatNumber(static_cast<long double>(operation(static_cast<double>(static_cast<long double>(left)),
                                                            static_cast<double>(static_cast<long double>(right)))));
    if (format == FloatNumber::Hexadecimal)
        value_.markQUVhex();
}

template <class T>
StackItem* StackItemFloat<T>::clone() const
{
    return new StackItemFloat(*this);
}

template <class T>
std::uint64_t StackItemFloat<T>::size() const
{
    return extended12_ ? Extended12::slotSize : sizeof(T);
}

template <class T>
void StackItemFloat<T>::load(const DebuggeeLocation& where)
{
    setHasValue(where.kind() != DebuggeeLocation::none);
    const unsigned int n = static_cast<unsigned int>(size());
    ReadDebuggeeData(raw_.bytes, n, where);
    storedImage_ = false;
    numeral_.reset();
    decimal_.reset();
    exactHeld_ = false;
    try {
        if (extended12_)
            value_ = FloatNumber(Extended12::decode(raw_.bytes));
        else
            value_ =
                FloatNumber(raw_.bytes, static_cast<int>(n), hexFormat_ ? FloatNumber::Hexadecimal : FloatNumber::IEEE);
    } catch (const InvalidOp& e) {
        if (e.code() != InvalidOp::RTRC_NotSupported)
            throw;
        value_.invalidate();
    }
    keepStoredImage();
    location_ = where;
}

// The bits of a usable value as a long double holds them (a NaN is not
// equal to itself, so values are told apart by their bits).
template <class T>
void StackItemFloat<T>::valueBits(unsigned char (&bits)[10]) const
{
    std::memset(bits, 0, sizeof bits);
    if (value_.getFormat() == FloatNumber::Invalid)
        return;
    const long double number = static_cast<long double>(value_);
    std::memcpy(bits, &number, std::min(sizeof bits, sizeof number));
}

template <class T>
void StackItemFloat<T>::keepStoredImage()
{
    // The 12-byte slot is the evaluator's own extended value: its bytes are
    // always made from the value (the pad bytes zero).
    storedFormat_ = value_.getFormat();
    valueBits(storedBits_);
    storedImage_ = !extended12_;
}

template <class T>
bool StackItemFloat<T>::holdsStoredImage() const
{
    // The bytes as read stand for the value as long as nothing changed it.
    if (!storedImage_ || value_.getFormat() != storedFormat_)
        return false;
    unsigned char now[10];
    valueBits(now);
    return std::memcmp(now, storedBits_, sizeof now) == 0;
}

template <class T>
void* StackItemFloat<T>::resultBuffer() const
{
    // The bytes of a COBOL hexadecimal value beyond the format's range would
    // be its largest magnitude: no such bytes are handed out or stored.
    // A value as it was read, or rounded straight from decimal digits, is
    // its stored bytes, whatever they hold that a long double does not (the
    // low bits of a 16-byte value, a signalling NaN, an unnormalised
    // hexadecimal fraction, a value outside the host's range); a computed one
    // is encoded in the item's format.
    if (holdsStoredImage())
        return raw_.bytes;
    if (hexFormat_ && !extended12_ && value_.getFormat() != FloatNumber::Invalid && hexRangeOf(value_, sizeof(T)) > 0) {
        // Hexadecimal floating point has no NaN: it has no bytes.
        if (std::isnan(static_cast<long double>(value_)))
            throw InvalidOp(InvalidOp::RTRC_NotSupported, __PRETTY_FUNCTION__, __LINE__);
        refuseHexOverflow(static_cast<long double>(value_), __PRETTY_FUNCTION__, __LINE__);
    }
    if (extended12_)
        Extended12::encode(raw_.bytes, static_cast<long double>(value_));
    else
        (hexFormat_ && sizeof(T) <= 8 && environment_.language() == EvaluationEnvironment::languageCOBOL
             ? throughDouble(value_)
             : value_)
            .format(hexFormat_ ? FloatNumber::Hexadecimal : FloatNumber::IEEE, raw_.bytes,
                    static_cast<unsigned int>(sizeof(T)), false);
    return raw_.bytes;
}

template <class T>
void StackItemFloat<T>::genAdd(const StackItem& right)
{
    bool exactHeld = false;
    FloatDecimalValue::Held exact = decimalOperation(right, FloatDecimalValue::Add, exactHeld);
    const FloatNumber other = right.asLongDouble();
    const FloatNumber left = value_;
    value_ += other;
    inFormat(left, other, [](auto a, auto b) { return a + b; });
    numeral_.reset();
    decimal_ = std::move(exact);
    exactHeld_ = exactHeld;
    holdInHexRange();
    positiveCobolZero();
    storedImage_ = false;
    clearLocation();
}

template <class T>
void StackItemFloat<T>::genSubtract(const StackItem& right)
{
    bool exactHeld = false;
    FloatDecimalValue::Held exact = decimalOperation(right, FloatDecimalValue::Subtract, exactHeld);
    const FloatNumber other = right.asLongDouble();
    const FloatNumber left = value_;
    value_ -= other;
    inFormat(left, other, [](auto a, auto b) { return a - b; });
    numeral_.reset();
    decimal_ = std::move(exact);
    exactHeld_ = exactHeld;
    holdInHexRange();
    positiveCobolZero();
    storedImage_ = false;
    clearLocation();
}

template <class T>
void StackItemFloat<T>::genMult(const StackItem& right)
{
    bool exactHeld = false;
    FloatDecimalValue::Held exact = decimalOperation(right, FloatDecimalValue::Multiply, exactHeld);
    const FloatNumber other = right.asLongDouble();
    const FloatNumber left = value_;
    value_ *= other;
    inFormat(left, other, [](auto a, auto b) { return a * b; });
    numeral_.reset();
    decimal_ = std::move(exact);
    exactHeld_ = exactHeld;
    holdInHexRange();
    positiveCobolZero();
    storedImage_ = false;
    clearLocation();
}

template <class T>
void StackItemFloat<T>::genDivide(const StackItem& right)
{
    if (right.isZero())
        throw InvalidOp(InvalidOp::RTRC_DivideByZero, __PRETTY_FUNCTION__, __LINE__);
    bool exactHeld = false;
    FloatDecimalValue::Held exact = decimalOperation(right, FloatDecimalValue::Divide, exactHeld);
    const FloatNumber other = right.asLongDouble();
    const FloatNumber left = value_;
    value_ /= other;
    inFormat(left, other, [](auto a, auto b) { return a / b; });
    numeral_.reset();
    decimal_ = std::move(exact);
    exactHeld_ = exactHeld;
    holdInHexRange();
    positiveCobolZero();
    storedImage_ = false;
    clearLocation();
}

template <class T>
void StackItemFloat<T>::genPow(const StackItem& right, unsigned int)
{
    const long double base = static_cast<long double>(value_);
    const long double exponent = static_cast<long double>(right.asLongDouble());
    // In COBOL a negative number to a power with a fraction has no value
    // (a size error), as the decimal operands' power says; zero to a
    // negative power divides by zero, whatever the exponent's decimals.
    const bool cobol = environment_.language() == EvaluationEnvironment::languageCOBOL;
    if (cobol && base < 0 && std::isfinite(exponent) && std::trunc(exponent) != exponent)
        throw InvalidOp(InvalidOp::RTRC_NoPower, __PRETTY_FUNCTION__, __LINE__);
    if (cobol && base == 0 && exponent < 0)
        throw InvalidOp(InvalidOp::RTRC_DivideByZero, __PRETTY_FUNCTION__, __LINE__);
    // Decimal operands have the decimal power routine's power.
    const FloatDecimalValue::Held baseDecimal = keepsDecimal() ? FloatDecimalValue::of(*this, true) : nullptr;
    const FloatDecimalValue::Held exponentDecimal =
        baseDecimal != nullptr ? FloatDecimalValue::of(right, true) : nullptr;
    // A negative base's power is a double's, of the operands as doubles.
    const long double result =
        base >= 0 ? longDoublePower(base, exponent)
                  : static_cast<long double>(
                        static_cast<double>(longDoublePower(static_cast<double>(base), static_cast<double>(exponent))));
    takePower(result);
    // The power routine takes operands of up to 31 digits.
    exactHeld_ = false;
    if (exponentDecimal != nullptr && baseDecimal->integerDigits() <= 31 && exponentDecimal->integerDigits() <= 31)
        decimal_ = FloatDecimalValue::power(baseDecimal->packed(31), exponentDecimal->packed(31), result);
}

template <class T>
void StackItemFloat<T>::takePower(long double power)
{
    value_ = FloatNumber(power);
    numeral_.reset();
    decimal_.reset();
    exactHeld_ = false;
    roundToFormat();
    holdInHexRange();
    positiveCobolZero();
    storedImage_ = false;
    clearLocation();
}

template <class T>
void StackItemFloat<T>::genPowOfDecimals(const StackItem& base, const StackItem& exponent)
{
    const TNpacked_decimal any{};
    const PackedDecimal x = base.asPackedDecimal(any);
    const PackedDecimal y = exponent.asPackedDecimal(any);
    const std::optional<long double> power = decimalPower(x, y);
    if (!power) {
        genPow(exponent, 0);
        return;
    }
    takePower(*power);
    exactHeld_ = false;
    if (keepsDecimal())
        decimal_ = FloatDecimalValue::power(x, y, *power);
}

template <class T>
void StackItemFloat<T>::genNegate()
{
    // A hexadecimal image held as it is (a constant rounded from its digits,
    // a value read) is negated exactly by its sign bits: every digit of a
    // 16-byte one stays.
    const bool heldImage = hexFormat_ && !extended12_ && !keepsDecimal() && holdsStoredImage();
    value_ = -value_;
    FloatDecimalValue::Held negatedDecimal = decimal_ != nullptr ? decimal_->negated() : nullptr;
    if (numeral_ != nullptr) {
        HexFloatFromDecimal::Numeral negated = *numeral_;
        negated.negative = !negated.negative;
        keepNumeral(negated, numeralWidth_);
    }
    decimal_ = std::move(negatedDecimal);
    positiveCobolZero();
    storedImage_ = false;
    clearLocation();
    if (!hexFormat_ || extended12_ || keepsDecimal())
        return;
    // A constant below the smallest magnitude is zero whatever its sign
    // (-1e-80 as 1e-80): its own conversion made it so.
    if (static_cast<long double>(value_) == 0 && numeral_ != nullptr &&
        std::any_of(numeral_->digits.begin(), numeral_->digits.end(), [](unsigned char d) { return d != 0; })) {
        value_ = FloatNumber(0.0L);
        value_.markQUVhex();
        return;
    }
    if (!heldImage)
        return;
    raw_.bytes[0] ^= 0x80;
    if constexpr (sizeof(T) == 16)
        raw_.bytes[8] ^= 0x80;
    keepStoredImage();
}

template <class T>
void StackItemFloat<T>::genConvert(const StackItem& source)
{
    try {
        value_ = source.asLongDouble();
        roundToFormat();
    } catch (const InvalidOp& e) {
        // Text or data that holds no number says so.
        if (e.code() == InvalidOp::RTRC_NonNumericCharsInString || e.code() == InvalidOp::RTRC_BadDataInNumeric ||
            e.code() == InvalidOp::RTRC_BadSignInNumeric || e.code() == InvalidOp::RTRC_TextNotNumber)
            throw;
        throw InvalidOp(InvalidOp::RTRC_IncompatTypes, __PRETTY_FUNCTION__, __LINE__);
    } catch (...) {
        throw InvalidOp(InvalidOp::RTRC_IncompatTypes, __PRETTY_FUNCTION__, __LINE__);
    }
    // A literal converted to another floating type is still the numeral
    // it was written as.
    const HexFloatFromDecimal::Numeral* numeral = numeralOf(source);
    if (numeral != nullptr)
        keepNumeral(*numeral, environment_.language() == EvaluationEnvironment::languageCOBOL
                                  ? 16
                                  : std::min(numeralWidthOf(source), static_cast<unsigned>(sizeof(T))));
    else
        numeral_.reset();
    bool integer = false;
    decimal_ = keepsDecimal() ? FloatDecimalValue::ofConverted(source, integer) : nullptr;
    exactHeld_ = false;
    // A float item gives decimal digits only as the numeral it was read from.
    const bool floatSource = isFloatItem(source);
    // A 16-byte item rounds a literal's digits alone: a decimal item's value,
    // as an operand of floating arithmetic, is held as the host's long double
    // holds it.
    // A value held exactly stays so where this item holds it unchanged: an
    // exact result, or an integer (whose decimal value is made when asked).
    const bool heldExactly =
        keepsDecimal() && decimal_ == nullptr && (floatSource ? FloatDecimalValue::holdsExactResult(source) : integer);
    if ((numeral != nullptr || (!floatSource && sizeof(T) <= 8)) && exactFromDecimal(source)) {
        exactHeld_ = heldExactly && static_cast<long double>(value_) == static_cast<long double>(source.asLongDouble());
        clearLocation();
        return;
    }
    holdInHexRange();
    if (!floatSource)
        positiveCobolZero();
    exactHeld_ = heldExactly && static_cast<long double>(value_) == static_cast<long double>(source.asLongDouble());
    storedImage_ = false;
    clearLocation();
}

template <class T>
bool StackItemFloat<T>::exactFromDecimal(const StackItem& source)
{
    if (!hexFormat_ || extended12_ || value_.getFormat() == FloatNumber::Invalid ||
        static_cast<long double>(value_) == 0)
        return false;
    unsigned char image[sizeof(T)];
    const auto outcome = hexFromDecimal(source, sizeof(T), image);
    if (!outcome.has_value())
        return false;
    if (*outcome == HexFloatFromDecimal::Overflow)
        refuseHexOverflow(static_cast<long double>(value_), __PRETTY_FUNCTION__, __LINE__);
    if (*outcome == HexFloatFromDecimal::Underflow) {
        // Below the smallest magnitude: a positive zero, as holdInHexRange
        // makes it.
        const bool hex = value_.getFormat() == FloatNumber::Hexadecimal;
        value_ = FloatNumber(0.0L);
        if (hex)
            value_.markQUVhex();
        storedImage_ = false;
        return true;
    }
    // The rounded value, and its bytes as the image the item stores (a
    // 16-byte one holds more digits than the value computed with).
    std::memcpy(raw_.bytes, image, sizeof(T));
    const bool hex = value_.getFormat() == FloatNumber::Hexadecimal;
    value_ = FloatNumber(
        static_cast<long double>(FloatNumber(raw_.bytes, static_cast<int>(sizeof(T)), FloatNumber::Hexadecimal)));
    if (hex)
        value_.markQUVhex();
    keepStoredImage();
    return true;
}

template <class T>
void StackItemFloat<T>::genTruncateFP(unsigned int n)
{
    if (!hexFormat_ || (n != 4 && n != 8 && n != 16))
        throw InvalidOp(InvalidOp::RTRC_IncompatTypes, __PRETTY_FUNCTION__, __LINE__);
    // A value rounded into this format already holds its precision.
    if (n == sizeof(T) && holdsStoredImage())
        return;
    // A literal's digits are rounded to the nearest value of that size;
    // rounded to the item's own size, the bytes are its image.
    unsigned char rounded[16];
    if (numeral_ != nullptr && numeral_->encode(n, rounded) == HexFloatFromDecimal::Stored) {
        const bool hex = value_.getFormat() == FloatNumber::Hexadecimal;
        value_ =
            FloatNumber(static_cast<long double>(FloatNumber(rounded, static_cast<int>(n), FloatNumber::Hexadecimal)));
        if (hex)
            value_.markQUVhex();
        if (n == sizeof(T)) {
            std::memcpy(raw_.bytes, rounded, n);
            keepStoredImage();
        } else {
            storedImage_ = false;
        }
        return;
    }
    unsigned char scratch[16] = {};
    (n <= 8 ? throughDouble(value_) : value_).format(FloatNumber::Hexadecimal, scratch, n, false);
    value_ = FloatNumber(scratch, static_cast<int>(n), FloatNumber::Hexadecimal);
    numeral_.reset();
    storedImage_ = false;
}

template <class T>
template <class Relation>
int StackItemFloat<T>::compare(const StackItem& right, Relation relation) const
{
    // Decimal values on both sides meet exactly.
    if (const FloatDecimalValue* mine = decimalNow()) {
        if (const FloatDecimalValue::Held other = FloatDecimalValue::of(right)) {
            const FloatNumber order(static_cast<long double>(mine->compare(*other)));
            return relation(order, FloatNumber(0.0L)) ? 1 : 0;
        }
    }
    const FloatNumber other = right.asLongDouble();
    if (environment_.language() == EvaluationEnvironment::languageCOBOL) {
        // Two values of one 4- or 8-byte hexadecimal format (a floating item
        // and a decimal number converted to it) meet at that format's
        // precision: the number as a move into the item stores it, so that
        // after MOVE AMT TO RATE, RATE = AMT holds.
        const auto* same = dynamic_cast<const StackItemFloat<T>*>(&right);
        if (hexFormat_ && sizeof(T) <= 8 && same != nullptr && same->hexFormat_)
            return relation(roundedToHex(value_, sizeof(T)), roundedToHex(other, sizeof(T))) ? 1 : 0;
        // A literal or result meets a hexadecimal variable at the variable's
        // 8-byte precision.
        if (!loadedFromVariable() && right.isQuvHexFloat())
            return relation(roundedToHexDouble(value_), other) ? 1 : 0;
        if (!right.loadedFromVariable() && hexFormat_)
            return relation(value_, rightRoundedToHexDouble(right, other)) ? 1 : 0;
    }
    return relation(value_, other) ? 1 : 0;
}

template <class T>
int StackItemFloat<T>::genEQ(const StackItem& right)
{
    return compare(right, [](const FloatNumber& a, const FloatNumber& b) { return a == b; });
}

template <class T>
int StackItemFloat<T>::genNE(const StackItem& right)
{
    return compare(right, [](const FloatNumber& a, const FloatNumber& b) { return a != b; });
}

template <class T>
int StackItemFloat<T>::genLT(const StackItem& right)
{
    return compare(right, [](const FloatNumber& a, const FloatNumber& b) { return a < b; });
}

template <class T>
int StackItemFloat<T>::genLE(const StackItem& right)
{
    return compare(right, [](const FloatNumber& a, const FloatNumber& b) { return a <= b; });
}

template <class T>
int StackItemFloat<T>::genGT(const StackItem& right)
{
    return compare(right, [](const FloatNumber& a, const FloatNumber& b) { return a > b; });
}

template <class T>
int StackItemFloat<T>::genGE(const StackItem& right)
{
    return compare(right, [](const FloatNumber& a, const FloatNumber& b) { return a >= b; });
}

template <class T>
int StackItemFloat<T>::isZero() const
{
    return value_ == FloatNumber::zero() ? 1 : 0;
}

template <class T>
std::uint64_t StackItemFloat<T>::asUnsigned() const
{
    return static_cast<unsigned long long>(value_);
}

template <class T>
std::int64_t StackItemFloat<T>::asSigned() const
{
    return static_cast<long long>(value_);
}

template <class T>
bool StackItemFloat<T>::isQuvHexFloat() const
{
    return hexFormat_;
}

template <class T>
FloatNumber StackItemFloat<T>::asLongDouble() const
{
    return value_;
}

template <class T>
FloatNumber StackItemFloat<T>::realPart() const
{
    return value_;
}

template <class T>
FloatNumber StackItemFloat<T>::imaginaryPart() const
{
    return FloatNumber(FloatNumber::zero());
}

template <class T>
DecimalFloat StackItemFloat<T>::asDecimalFloat() const
{
    return DecimalFloat(static_cast<long double>(value_), DecimalFloat::Size128);
}

template <class T>
PackedDecimal StackItemFloat<T>::asPackedDecimal(const TNpacked_decimal& record) const
{
    if (decimalNow() != nullptr)
        return decimalOperand();
    return PackedDecimal(record, static_cast<long double>(value_));
}

template <class T>
ZonedDecimal StackItemFloat<T>::asZonedDecimal(const TNzoned_decimal& record) const
{
    if (decimalNow() != nullptr)
        return ZonedDecimal(decimalOperand());
    return ZonedDecimal(record, static_cast<long double>(value_));
}

template <class T>
NationalDecimal StackItemFloat<T>::asNationalDecimal(const TNnational_decimal& record) const
{
    if (decimalNow() != nullptr)
        return NationalDecimal(decimalOperand());
    return NationalDecimal(record, static_cast<long double>(value_));
}

template <class T>
FixedPointBinary StackItemFloat<T>::asFixedPointBinary(const TNfixed_point_binary& record) const
{
    if (decimalNow() != nullptr)
        return FixedPointBinary(decimalOperand(), record);
    // Cut as a MOVE cuts: 12.5 gives 12 at scale 0.
    return FixedPointBinary(record, static_cast<long double>(value_), 0);
}

template <class T>
ExternalFloat StackItemFloat<T>::asExternalFloat(const TNexternal_float& record) const
{
    if (decimalNow() != nullptr)
        return ExternalFloat(decimalOperand(), record);
    // A floating-point item (COMP-1, COMP-2, a value read from storage or
    // computed in hexadecimal) gives its value cut to the picture; a binary
    // float or double literal the digits that spell it, not the tail of its
    // binary expansion.
    const long double number = static_cast<long double>(value_);
    if (std::is_same<T, debuggeeLongDouble_t>::value)
        return ExternalFloat(record, number);
    if (hexFormat_ || storedImage_)
        return ExternalFloat::ofHeldValue(record, number);
    return ExternalFloat::ofBinaryFloat(record, number, std::is_same<T, debuggeeFloat_t>::value);
}

template <class T>
NationalExternalFloat StackItemFloat<T>::asNationalExternalFloat(const TNnational_external_float& record) const
{
    TNexternal_float twin{};
    twin.leaf = TE_EXTERNAL_FLOAT;
    twin.length = record.length / 2;
    twin.picture = record.picture;
    return NationalExternalFloat(asExternalFloat(twin), record);
}

template <class T>
NumericEdited StackItemFloat<T>::asNumericEdited(const TNnumeric_edited& record) const
{
    if (decimalNow() != nullptr)
        return NumericEdited(decimalOperand(), record);
    return NumericEdited(record, static_cast<long double>(value_));
}

template <class T>
NationalNumericEdited StackItemFloat<T>::asNationalNumericEdited(const TNnational_numeric_edited& record) const
{
    if (decimalNow() != nullptr)
        return NationalNumericEdited(decimalOperand(), record);
    // Edited with the numeric-edited twin of half the bytes, then widened.
    const long double number = static_cast<long double>(value_);
    const TNnumeric_edited narrow = NationalNumericEdited(record, number).narrowRecord();
    return NumericEdited(narrow, number).convertToNationalNumericEdited();
}

template <class T>
void StackItemFloat<T>::hexEncoding(unsigned char (&bytes)[16]) const
{
    FloatNumber scratch(value_);
    scratch.markQUVhex();
    scratch.format(FloatNumber::Hexadecimal, bytes, sizeof bytes, false);
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "buffer=%08x",
                static_cast<unsigned>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | unsigned(bytes[3]) << 24));
}

template <class T>
ByteString StackItemFloat<T>::asCharstring(const TNcharstring& record) const
{
    unsigned char encoded[16];
    hexEncoding(encoded);
    return ByteString(ByteString(encoded, sizeof encoded), 0, ::stringLength(record), 0x40);
}

template <class T>
ByteString StackItemFloat<T>::asAlphaNumericGroup(const TNclass&) const
{
    unsigned char encoded[16];
    hexEncoding(encoded);
    return ByteString(encoded, static_cast<unsigned>(size()));
}

template class StackItemFloat<debuggeeFloat_t>;
template class StackItemFloat<debuggeeDouble_t>;
template class StackItemFloat<debuggeeLongDouble_t>;

StackItemF::StackItemF(EvaluationEnvironment& environment, const debuggeeFloat_t& raw, FloatNumber::Format format)
    : StackItemFloat(environment, raw, format != FloatNumber::IEEE ? 196 : 136, format)
{}
StackItemF::StackItemF(EvaluationEnvironment& environment, const FloatNumber& number)
    : StackItemFloat(environment, number, 136)
{}
StackItemF::StackItemF(EvaluationEnvironment& environment, const TypeItem& type, FloatNumber::Format format)
    : StackItemFloat(environment, type, format != FloatNumber::IEEE ? 196 : 136)
{}
StackItemF::StackItemF(const StackItemF& other) : StackItemFloat(other) {}
StackItemF::~StackItemF() = default;
StackItem* StackItemF::clone() const
{
    return new StackItemF(*this);
}

StackItemD::StackItemD(EvaluationEnvironment& environment, const debuggeeDouble_t& raw, FloatNumber::Format format)
    : StackItemFloat(environment, raw, format != FloatNumber::IEEE ? 197 : 137, format)
{}
StackItemD::StackItemD(EvaluationEnvironment& environment, const FloatNumber& number)
    : StackItemFloat(environment, number, 137)
{}
StackItemD::StackItemD(EvaluationEnvironment& environment, const TypeItem& type, FloatNumber::Format format)
    : StackItemFloat(environment, type, format != FloatNumber::IEEE ? 197 : 137)
{}
StackItemD::StackItemD(const StackItemD& other) : StackItemFloat(other) {}
StackItemD::~StackItemD() = default;
StackItem* StackItemD::clone() const
{
    return new StackItemD(*this);
}

StackItemLD::StackItemLD(EvaluationEnvironment& environment, const debuggeeLongDouble_t& raw,
                         FloatNumber::Format format)
    : StackItemFloat(environment, raw, format != FloatNumber::IEEE ? 198 : 138, format)
{}
StackItemLD::StackItemLD(EvaluationEnvironment& environment, const debuggeeLongDouble_t& raw, unsigned int builtinIndex,
                         FloatNumber::Format format)
    : StackItemFloat(environment, raw, builtinIndex, format)
{}
StackItemLD::StackItemLD(EvaluationEnvironment& environment, const FloatNumber& number)
    : StackItemFloat(
          environment, number,
          number.getFormat() == FloatNumber::Hexadecimal
              ? 138
              : PrimitiveType::longDoubleFor(environment.addressSize(),
                                             environment.language() == EvaluationEnvironment::languageFortran))
{}
StackItemLD::StackItemLD(EvaluationEnvironment& environment, const TypeItem& type, FloatNumber::Format format)
    : StackItemFloat(environment, type, format != FloatNumber::IEEE ? 198 : 138)
{}
StackItemLD::StackItemLD(const StackItemLD& other) : StackItemFloat(other) {}
StackItemLD::~StackItemLD() = default;
StackItem* StackItemLD::clone() const
{
    return new StackItemLD(*this);
}
