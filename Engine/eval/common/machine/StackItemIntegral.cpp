/*
 * Holds a value of one of the eight C integer types as sizeof(T) big-endian bytes and carries out
 * the evaluator's integer operations on it. An operation combines widened() with the right operand
 * read as a 64-bit number and writes the result back through setResult, which keeps sizeof(T)
 * bytes and drops the item's debuggee location. Division and modulus take their divisor from
 * divisor, which refuses zero, and shifts take their count from shiftCount. Comparisons go through
 * compareWith, signed or unsigned as T is, and the conversions to other kinds read the value
 * through asSigned or asUnsigned.
 */
#include "machine/StackItemIntegral.h"

#include "datatypes/DecimalFloat.h"
#include "datatypes/FixedPointBinary.h"
#include "datatypes/FloatNumber.h"
#include "datatypes/NationalDecimal.h"
#include "datatypes/PackedDecimal.h"
#include "datatypes/ZonedDecimal.h"
#include "machine/FloatIntoInteger.h"
#include "services/ByteOrder.h"
#include "services/DebuggeeAddress.h"
#include "services/EvaluationEnvironment.h"
#include "services/InvalidOp.h"

// The value's 64-bit pattern is written as sizeof(T) big-endian bytes, and the item holds a value
// from the start; the built-in index gives its type.
template <class T>
StackItemIntegral<T>::StackItemIntegral(EvaluationEnvironment& environment, T value, unsigned int builtinIndex)
    : StackItem(environment, builtinIndex)
{
    setHasValue(true);
    byteorder::toBigEndian(bytes_, static_cast<std::uint64_t>(value), sizeof(T));
}

template <class T>
StackItemIntegral<T>::StackItemIntegral(EvaluationEnvironment& environment, T value, const TypeItem& type)
    : StackItem(environment, AssignedType{type})
{
    setHasValue(true);
    byteorder::toBigEndian(bytes_, static_cast<std::uint64_t>(value), sizeof(T));
}

template <class T>
StackItemIntegral<T>::StackItemIntegral(const StackItemIntegral& other) : StackItem(other)
{
    for (unsigned i = 0; i < sizeof(T); ++i)
        bytes_[i] = other.bytes_[i];
}

template <class T>
StackItemIntegral<T>::~StackItemIntegral() = default;

template <class T>
T StackItemIntegral<T>::value() const
{
    // Reads the sizeof(T) bytes back as T, so the bytes FF FF of a short give -1.
    return static_cast<T>(byteorder::fromBigEndian(bytes_, sizeof(T)));
}

template <class T>
void StackItemIntegral<T>::setResult(std::uint64_t result)
{
    // Every arithmetic result comes through here: sizeof(T) bytes of the 64-bit result are kept,
    // and the location is cleared because the value is no longer the one in debuggee storage.
    byteorder::toBigEndian(bytes_, result, sizeof(T));
    clearLocation();
}

template <class T>
std::uint64_t StackItemIntegral<T>::rightNumber(const StackItem& right)
{
    // The right operand as a 64-bit pattern, sign-extended for a signed T, so -1 reaches the
    // operation as all ones.
    if constexpr (isSigned)
        return static_cast<std::uint64_t>(right.asSigned());
    else
        return right.asUnsigned();
}

template <class T>
std::uint64_t StackItemIntegral<T>::divisor(const StackItem& right)
{
    if (right.isZero())
        throw InvalidOp(InvalidOp::RTRC_DivideByZero, __PRETTY_FUNCTION__, __LINE__);
    // A right operand that is not zero may still read as 0 (a fraction).
    const std::uint64_t r = rightNumber(right);
    if (r == 0)
        throw InvalidOp(InvalidOp::RTRC_DivideByZero, __PRETTY_FUNCTION__, __LINE__);
    return r;
}

template <class T>
unsigned StackItemIntegral<T>::shiftCount(const StackItem& right)
{
    // Counts are taken modulo the C width, 64 for an 8-byte T and 32 otherwise. A count of 33
    // shifts an int by 1, and a char or short is shifted within 32 bits before its bytes are kept.
    return static_cast<unsigned>(right.asUnsigned() & (sizeof(T) == 8 ? 63u : 31u));
}

template <class T>
int StackItemIntegral<T>::compareWith(const StackItem& right) const
{
    // A signed T compares both sides as int64, an unsigned one as uint64, so for an unsigned T a
    // right operand of -1 counts as the largest value.
    if constexpr (isSigned) {
        const std::int64_t v = asSigned();
        const std::int64_t r = right.asSigned();
        return v < r ? -1 : v > r ? 1 : 0;
    } else {
        const std::uint64_t v = asUnsigned();
        const std::uint64_t r = right.asUnsigned();
        return v < r ? -1 : v > r ? 1 : 0;
    }
}

template <class T>
std::uint64_t StackItemIntegral<T>::size() const
{
    return sizeof(T);
}

template <class T>
void StackItemIntegral<T>::load(const DebuggeeLocation& where)
{
    setHasValue(false);
    loadBuffer(where, bytes_);
}

template <class T>
void* StackItemIntegral<T>::resultBuffer() const
{
    return const_cast<unsigned char*>(bytes_);
}

template <class T>
void StackItemIntegral<T>::genAdd(const StackItem& right)
{
    // Sums wrap in 64 bits and then in the width of T, so an unsigned char 250 + 10 stores 4.
    setResult(widened() + rightNumber(right));
}

template <class T>
void StackItemIntegral<T>::genSubtract(const StackItem& right)
{
    setResult(widened() - right.asUnsigned());
}

template <class T>
void StackItemIntegral<T>::genMult(const StackItem& right)
{
    setResult(widened() * right.asUnsigned());
}

template <class T>
void StackItemIntegral<T>::genDivide(const StackItem& right)
{
    const std::uint64_t r = divisor(right);
    if constexpr (isSigned) {
        // The minimum divided by -1 wraps to the minimum again.
        const std::int64_t b = static_cast<std::int64_t>(r);
        // For int, -2147483648 / -1 takes 0 - widened(), which in four bytes reads back as
        // -2147483648. Dividing by -1 this way also avoids a signed 64-bit division that would
        // overflow.
        setResult(b == -1 ? std::uint64_t(0) - widened() : static_cast<std::uint64_t>(asSigned() / b));
    } else {
        setResult(widened() / r);
    }
}

template <class T>
void StackItemIntegral<T>::genModulus(const StackItem& right)
{
    const std::uint64_t r = divisor(right);
    if constexpr (isSigned) {
        const std::int64_t b = static_cast<std::int64_t>(r);
        // Any value modulo -1 is 0, so it is set directly, because the minimum % -1 would overflow
        // in signed division.
        setResult(b == -1 ? 0 : static_cast<std::uint64_t>(asSigned() % b));
    } else {
        setResult(widened() % r);
    }
}

template <class T>
void StackItemIntegral<T>::genBitAnd(const StackItem& right)
{
    setResult(widened() & rightNumber(right));
}

template <class T>
void StackItemIntegral<T>::genBitOr(const StackItem& right)
{
    setResult(widened() | rightNumber(right));
}

template <class T>
void StackItemIntegral<T>::genBitXor(const StackItem& right)
{
    setResult(widened() ^ rightNumber(right));
}

template <class T>
void StackItemIntegral<T>::genNegate()
{
    setResult(std::uint64_t(0) - widened());
}

template <class T>
void StackItemIntegral<T>::genComplement()
{
    setResult(~widened());
}

template <class T>
void StackItemIntegral<T>::genNot()
{
    // Logical not gives 1 for a zero value and 0 for any other.
    setResult(value() == 0 ? 1 : 0);
}

template <class T>
void StackItemIntegral<T>::genConvert(const StackItem& source)
{
    // The float-to-integer check runs on the source against this width and signedness before any
    // value is read. A read that throws is reported as incompatible types, except for the two
    // codes kept below.
    floatintointeger::check(source, type(), 8 * sizeof(T), isSigned);
    std::uint64_t number;
    try {
        number = rightNumber(source);
    } catch (const InvalidOp& e) {
        // A pointer to shared data that is not valid, or whose element
        // another thread holds (it has no address in the stopped thread's
        // memory), says so.
        if (e.code() == InvalidOp::RTRC_BadUPCPointer || e.code() == InvalidOp::RTRC_NonLocalUPCAddress)
            throw;
        throw InvalidOp(InvalidOp::RTRC_IncompatTypes, __PRETTY_FUNCTION__, __LINE__);
    } catch (...) {
        throw InvalidOp(InvalidOp::RTRC_IncompatTypes, __PRETTY_FUNCTION__, __LINE__);
    }
    // setResult clears the location, so a converted item no longer refers to where it was loaded
    // from, yet it is marked as holding a value.
    setResult(number);
    setHasValue(true);
}

template <class T>
void StackItemIntegral<T>::genLogicalShiftLeft(const StackItem& right)
{
    const unsigned count = shiftCount(right);
    // An 8-byte T shifts in 64 bits and a narrower one in 32 bits, and setResult then keeps
    // sizeof(T) bytes, so a short 0x4000 << 2 gives 0.
    if constexpr (sizeof(T) == 8)
        setResult(widened() << count);
    else
        setResult(static_cast<std::uint32_t>(widened()) << count);
}

template <class T>
void StackItemIntegral<T>::genLogicalShiftRight(const StackItem& right)
{
    const unsigned count = shiftCount(right);
    // The bits of the value as an unsigned number of the width of T.
    const auto bits = static_cast<std::make_unsigned_t<T>>(value());
    // For example, signed char -16 (F0) >> 2 gives 0x3C, that is 60, with zeros shifted in.
    if constexpr (sizeof(T) == 8)
        setResult(std::uint64_t(bits) >> count);
    else
        setResult(std::uint32_t(bits) >> count);
}

template <class T>
void StackItemIntegral<T>::genArithmeticShiftRight(const StackItem& right)
{
    const unsigned count = shiftCount(right);
    // An unsigned T shifts in zeros, while a signed one copies its sign, a narrower one after
    // widening to int32, so short -8 >> 1 gives -4.
    if constexpr (!isSigned)
        setResult(widened() >> count);
    else if constexpr (sizeof(T) == 8)
        setResult(static_cast<std::uint64_t>(asSigned() >> count));
    else
        setResult(static_cast<std::uint64_t>(static_cast<std::int32_t>(value()) >> count));
}

template <class T>
int StackItemIntegral<T>::genEQ(const StackItem& right)
{
    return compareWith(right) == 0;
}

template <class T>
int StackItemIntegral<T>::genNE(const StackItem& right)
{
    return compareWith(right) != 0;
}

template <class T>
int StackItemIntegral<T>::genLT(const StackItem& right)
{
    return compareWith(right) < 0;
}

template <class T>
int StackItemIntegral<T>::genLE(const StackItem& right)
{
    return compareWith(right) <= 0;
}

template <class T>
int StackItemIntegral<T>::genGT(const StackItem& right)
{
    return compareWith(right) > 0;
}

template <class T>
int StackItemIntegral<T>::genGE(const StackItem& right)
{
    return compareWith(right) >= 0;
}

template <class T>
int StackItemIntegral<T>::isZero() const
{
    return value() == 0;
}

template <class T>
std::uint64_t StackItemIntegral<T>::asUnsigned() const
{
    // Both signednesses go through asSigned. A signed T sign-extends, so int -1 reads as 2^64 - 1,
    // and an unsigned T zero-extends.
    return static_cast<std::uint64_t>(asSigned());
}

template <class T>
std::int64_t StackItemIntegral<T>::asSigned() const
{
    if constexpr (isSigned)
        return static_cast<std::int64_t>(value());
    else
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(value()));
}

template <class T>
FloatNumber StackItemIntegral<T>::asLongDouble() const
{
    if constexpr (isSigned)
        return FloatNumber(static_cast<long long>(asSigned()));
    else
        return FloatNumber(static_cast<unsigned long long>(asUnsigned()));
}

template <class T>
FloatNumber StackItemIntegral<T>::realPart() const
{
    return asLongDouble();
}

template <class T>
FloatNumber StackItemIntegral<T>::imaginaryPart() const
{
    // An integer has no imaginary part, so it is always zero.
    return FloatNumber(FloatNumber::zero());
}

template <class T>
DecimalFloat StackItemIntegral<T>::asDecimalFloat() const
{
    if constexpr (isSigned)
        return DecimalFloat(static_cast<long long>(asSigned()), DecimalFloat::Size128);
    else
        return DecimalFloat(static_cast<unsigned long long>(asUnsigned()), DecimalFloat::Size128);
}

template <class T>
PackedDecimal StackItemIntegral<T>::asPackedDecimal(const TNpacked_decimal&) const
{
    // The decimal kinds do not use the record passed and are built from the integer alone.
    // asFixedPointBinary below also goes through this packed value.
    if constexpr (isSigned)
        return PackedDecimal(static_cast<long long>(asSigned()));
    else
        return PackedDecimal(static_cast<unsigned long long>(asUnsigned()));
}

template <class T>
ZonedDecimal StackItemIntegral<T>::asZonedDecimal(const TNzoned_decimal&) const
{
    if constexpr (isSigned)
        return ZonedDecimal(static_cast<long long>(asSigned()));
    else
        return ZonedDecimal(static_cast<unsigned long long>(asUnsigned()));
}

template <class T>
NationalDecimal StackItemIntegral<T>::asNationalDecimal(const TNnational_decimal&) const
{
    if constexpr (isSigned)
        return NationalDecimal(static_cast<long long>(asSigned()));
    else
        return NationalDecimal(static_cast<unsigned long long>(asUnsigned()));
}

template <class T>
FixedPointBinary StackItemIntegral<T>::asFixedPointBinary(const TNfixed_point_binary&) const
{
    return FixedPointBinary(asPackedDecimal(TNpacked_decimal{}));
}

template <class T>
DebuggeeLocation StackItemIntegral<T>::asLocation() const
{
    // Any address size other than 8 is treated as 4. An item narrower than the address is refused:
    // a short is refused for a 4-byte address, and a short or int for an 8-byte one, while a long
    // long always passes.
    const unsigned addressSize = EvaluationEnvironment::currentRep()->addressSize() == 8 ? 8 : 4;
    if (addressSize > sizeof(T))
        throw InvalidOp(InvalidOp::RTRC_IncompatTypes, __PRETTY_FUNCTION__, __LINE__);
    return DebuggeeLocation(DebuggeeAddress(asUnsigned(), static_cast<int>(addressSize)));
}

template <class T>
bool StackItemIntegral<T>::mayBeAddress() const
{
    // Every integral item may be taken as an address, and asLocation decides whether its width
    // suffices.
    return true;
}

// The eight integer types the template is built for here.
template class StackItemIntegral<signed char>;
template class StackItemIntegral<short>;
template class StackItemIntegral<int>;
template class StackItemIntegral<long long>;
template class StackItemIntegral<unsigned char>;
template class StackItemIntegral<unsigned short>;
template class StackItemIntegral<unsigned int>;
template class StackItemIntegral<unsigned long long>;
