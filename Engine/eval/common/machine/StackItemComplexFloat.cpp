/*
 * Implements complex floating-point values for the evaluation stack as a template over the storage
 * type. Each item keeps its two parts as FloatNumber values, plus a raw byte buffer that
 * resultBuffer refills from them. The builtin index given to the constructor fixes the encoding:
 * indices 203 to 205 select hexadecimal parts, secondComplexLongDouble selects the Extended12 slot
 * layout, and the rest are IEEE. load reads both halves from the debuggee and decodes them. Each
 * arithmetic step works on the FloatNumber parts, rounds them to the kind's precision with
 * roundToKind, and clears the item's location.
 */
#include "machine/StackItemComplexFloat.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "types/Extended12.h"
#include "services/EvaluationEnvironment.h"
#include "types/PrimitiveType.h"
#include "services/InvalidOp.h"

namespace {

// The builtin index whose parts use Extended12's slot layout instead of half of sizeof(T).
constexpr unsigned int secondComplexLongDouble = 143;

} // namespace

template <class T>
StackItemComplexFloat<T>::StackItemComplexFloat(EvaluationEnvironment& environment, const FloatNumber& real,
                                                const FloatNumber& imaginary, unsigned int builtinIndex)
    : StackItem(environment, builtinIndex),
      raw_{},
      realValue_(real),
      imaginaryValue_(imaginary),
      hexFormat_(builtinIndex >= 203 && builtinIndex <= 205),
      extended12_(builtinIndex == secondComplexLongDouble)
{
    // Rounding comes before resultBuffer, so raw_ starts out encoded from the rounded parts.
    roundToKind();
    resultBuffer();
    setHasValue(true);
}

template <class T>
StackItemComplexFloat<T>::StackItemComplexFloat(const StackItemComplexFloat& other)
    : StackItem(other),
      raw_(other.raw_),
      realValue_(other.realValue_),
      imaginaryValue_(other.imaginaryValue_),
      hexFormat_(other.hexFormat_),
      extended12_(other.extended12_)
{}

template <class T>
StackItemComplexFloat<T>::~StackItemComplexFloat() = default;

template <class T>
StackItem* StackItemComplexFloat<T>::clone() const
{
    return new StackItemComplexFloat(*this);
}

template <class T>
unsigned int StackItemComplexFloat<T>::partSize() const
{
    // Each part otherwise takes half of T, e.g. 8 bytes when T is 16 bytes; Extended12 parts use
    // slotSize whatever T is.
    return extended12_ ? Extended12::slotSize : static_cast<unsigned int>(sizeof(T) / 2);
}

template <class T>
std::uint64_t StackItemComplexFloat<T>::size() const
{
    return 2 * partSize();
}

template <class T>
FloatNumber StackItemComplexFloat<T>::decodePart(const unsigned char* bytes) const
{
    if (extended12_)
        return FloatNumber(Extended12::decode(bytes));
    // Hex-format parts are decoded as hexadecimal floating point and others as IEEE, from
    // partSize() bytes each.
    return FloatNumber(bytes, static_cast<int>(partSize()), hexFormat_ ? FloatNumber::Hexadecimal : FloatNumber::IEEE);
}

template <class T>
void StackItemComplexFloat<T>::encodePart(const FloatNumber& part, unsigned char* bytes) const
{
    if (extended12_)
        Extended12::encode(bytes, static_cast<long double>(part));
    else
        part.format(hexFormat_ ? FloatNumber::Hexadecimal : FloatNumber::IEEE, bytes, partSize(), false);
}

template <class T>
FloatNumber StackItemComplexFloat<T>::roundedPart(const FloatNumber& part) const
{
    // An Invalid value passes through unrounded.
    if (part.getFormat() == FloatNumber::Invalid)
        return part;
    const long double v = static_cast<long double>(part);
    if (hexFormat_) {
        // Through the part's own bytes; a value the format cannot hold (an
        // infinity, beyond its range) stays as it is and is refused when
        // stored.
        unsigned char bytes[16] = {};
        try {
            // A format failure, whether a false return or an InvalidOp, leaves the part unrounded.
            if (!std::isfinite(v) || !part.format(FloatNumber::Hexadecimal, bytes, partSize(), false))
                return part;
        } catch (const InvalidOp&) {
            return part;
        }
        // Decoding the encoded bytes yields the value exactly as the hex format stores it;
        // markQUVhex restores the hexadecimal marker when the part carried it.
        FloatNumber out(static_cast<long double>(decodePart(bytes)));
        if (part.getFormat() == FloatNumber::Hexadecimal)
            out.markQUVhex();
        return out;
    }
    // IEEE parts round by casting through float or double, e.g. 0.1L becomes the float nearest 0.1
    // for a 4-byte part.
    if (partSize() == 4)
        return FloatNumber(static_cast<long double>(static_cast<float>(v)));
    return FloatNumber(static_cast<long double>(static_cast<double>(v)));
}

template <class T>
void StackItemComplexFloat<T>::roundToKind()
{
    // The long double kinds are computed in the host's long double itself.
    if (extended12_ || partSize() > 8)
        return;
    realValue_ = roundedPart(realValue_);
    imaginaryValue_ = roundedPart(imaginaryValue_);
}

template <class T>
void StackItemComplexFloat<T>::load(const DebuggeeLocation& where)
{
    // The imaginary half is read from where plus partSize bytes into the second half of raw_, e.g.
    // bytes 4 to 7 for 4-byte parts.
    const unsigned int h = partSize();
    // Only debuggee memory and the debugger's buffer are accepted; the item is marked valueless
    // before the throw.
    if (where.kind() != DebuggeeLocation::debuggeeMemory && where.kind() != DebuggeeLocation::debuggerBuffer) {
        setHasValue(false);
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    }
    setHasValue(true);
    DebuggeeLocation imaginaryAt(where);
    imaginaryAt.increment(h);
    ReadDebuggeeData(raw_.bytes + h, h, imaginaryAt);
    ReadDebuggeeData(raw_.bytes, h, where);
    realValue_ = decodePart(raw_.bytes);
    imaginaryValue_ = decodePart(raw_.bytes + h);
    location_ = where;
}

template <class T>
void* StackItemComplexFloat<T>::resultBuffer() const
{
    // Each call re-encodes both parts, so the returned bytes reflect the current values even on a
    // const item.
    encodePart(realValue_, raw_.bytes);
    encodePart(imaginaryValue_, raw_.bytes + partSize());
    return raw_.bytes;
}

template <class T>
void StackItemComplexFloat<T>::genAdd(const StackItem& right)
{
    // The parts are added pairwise and then rounded to this item's kind.
    const FloatNumber c = right.realPart();
    const FloatNumber d = right.imaginaryPart();
    realValue_ += c;
    imaginaryValue_ += d;
    roundToKind();
    clearLocation();
}

template <class T>
void StackItemComplexFloat<T>::genSubtract(const StackItem& right)
{
    const FloatNumber c = right.realPart();
    const FloatNumber d = right.imaginaryPart();
    realValue_ -= c;
    imaginaryValue_ -= d;
    roundToKind();
    clearLocation();
}

template <class T>
void StackItemComplexFloat<T>::genMult(const StackItem& right)
{
    const FloatNumber& a = realValue_;
    const FloatNumber& b = imaginaryValue_;
    const FloatNumber c = right.realPart();
    const FloatNumber d = right.imaginaryPart();
    // Both results are computed before either field is assigned, because a and b refer to those
    // fields, e.g. (1+2i)(3+4i) gives real 3−8 = −5 and imaginary 4+6 = 10.
    const FloatNumber real = a * c - b * d;
    const FloatNumber imaginary = a * d + b * c;
    realValue_ = real;
    imaginaryValue_ = imaginary;
    roundToKind();
    clearLocation();
}

template <class T>
void StackItemComplexFloat<T>::genDivide(const StackItem& right)
{
    // (a + bi) / (c + di) = ((ac + bd) + (bc - ad)i) / (c² + d²), with the
    // dividend and the divisor first scaled by powers of two to magnitudes
    // near 1 (exactly) and the quotient scaled back: c² + d² alone would
    // leave the range long before the quotient does. Only a divisor whose
    // parts are both zero divides by zero.
    const FloatNumber c = right.realPart();
    const FloatNumber d = right.imaginaryPart();
    // Only a divisor with both parts zero raises RTRC_DivideByZero; a zero real part alone still
    // divides.
    if (c == FloatNumber::zero() && d == FloatNumber::zero())
        throw InvalidOp(InvalidOp::RTRC_DivideByZero, __PRETTY_FUNCTION__, __LINE__);
    // The dividend's hexadecimal marker is noted now, because the results are rebuilt below as
    // plain FloatNumbers.
    const bool hex = realValue_.getFormat() == FloatNumber::Hexadecimal;
    const long double a = static_cast<long double>(realValue_);
    const long double b = static_cast<long double>(imaginaryValue_);
    const long double cl = static_cast<long double>(c);
    const long double dl = static_cast<long double>(d);
    long double real = 0;
    long double imaginary = 0;
    if (std::isfinite(a) && std::isfinite(b) && std::isfinite(cl) && std::isfinite(dl)) {
        // k and j are the binary exponents of the larger part of the divisor and of the dividend;
        // a zero dividend keeps j at 0, since ilogb of zero is no usable exponent.
        const int k = std::ilogb(std::max(std::fabs(cl), std::fabs(dl)));
        const int j = a == 0 && b == 0 ? 0 : std::ilogb(std::max(std::fabs(a), std::fabs(b)));
        const long double cs = std::scalbn(cl, -k);
        const long double ds = std::scalbn(dl, -k);
        const long double as = std::scalbn(a, -j);
        const long double bs = std::scalbn(b, -j);
        // e.g. (1+1i)/(2+0i): k = 1 and j = 0, so cs = 1, ds = 0, as = bs = 1 and the denominator
        // is 1; scale is −1, so the real and imaginary parts are both scalbn(1, −1) = 0.5.
        const long double denominator = cs * cs + ds * ds;
        const long double scale = static_cast<long double>(j) - static_cast<long double>(k);
        // The shift is clamped to half the int range before conversion, so scalbn always receives
        // a valid int.
        const int by = scale > INT_MAX / 2 ? INT_MAX / 2 : scale < INT_MIN / 2 ? INT_MIN / 2 : static_cast<int>(scale);
        real = std::scalbn((as * cs + bs * ds) / denominator, by);
        imaginary = std::scalbn((bs * cs - as * ds) / denominator, by);
    } else if (std::isfinite(a) && std::isfinite(b) && std::isinf(cl) != std::isinf(dl) && !std::isnan(cl) &&
               !std::isnan(dl)) {
        // A finite dividend over a divisor with one infinite part and one
        // finite is a zero, as the compilers' scaled division gives it (the
        // plain formula gives NaN), its signs those of the formula with the
        // infinite part taken as 1 and the finite one as 0. Both parts
        // infinite stay NaN, as there.
        const long double cz = std::copysign(std::isinf(cl) ? 1.0L : 0.0L, cl);
        // e.g. (1+1i)/(inf+2i): cz = 1 and dz = 0, so real = 0·(1+0) = +0 and imaginary = 0·(1−0)
        // = +0.
        const long double dz = std::copysign(std::isinf(dl) ? 1.0L : 0.0L, dl);
        real = 0.0L * (a * cz + b * dz);
        imaginary = 0.0L * (b * cz - a * dz);
    } else {
        // The remaining cases (an infinite or NaN dividend, or a NaN or doubly infinite divisor)
        // use the plain formula and keep its infinities or NaNs.
        const long double denominator = cl * cl + dl * dl;
        real = (a * cl + b * dl) / denominator;
        imaginary = (b * cl - a * dl) / denominator;
    }
    if (environment_.language() == EvaluationEnvironment::languageFortran && std::isfinite(cl) && std::isfinite(dl)) {
        // A zero part takes the sign the compiled Fortran division gives it:
        // Smith's quotient, a REAL divisor taken as (r, +0).
        const bool byImaginary = std::fabs(cl) < std::fabs(dl);
        // The ratio uses the larger divisor part as its denominator, e.g. the divisor 1+2i gives
        // ratio 0.5 and divisor 0.5+2 = 2.5.
        const long double ratio = byImaginary ? cl / dl : dl / cl;
        const long double divisor = byImaginary ? cl * ratio + dl : dl * ratio + cl;
        const long double smithReal = (byImaginary ? a * ratio + b : b * ratio + a) / divisor;
        const long double smithImaginary = (byImaginary ? b * ratio - a : b - a * ratio) / divisor;
        // A result is replaced only when it and its Smith counterpart are both zero, so only the
        // sign of a zero can change.
        if (real == 0 && smithReal == 0)
            real = smithReal;
        if (imaginary == 0 && smithImaginary == 0)
            imaginary = smithImaginary;
    }
    realValue_ = FloatNumber(real);
    imaginaryValue_ = FloatNumber(imaginary);
    // The dividend's hexadecimal marker is put back before rounding, so roundedPart keeps it.
    if (hex) {
        realValue_.markQUVhex();
        imaginaryValue_.markQUVhex();
    }
    clearLocation();
    roundToKind();
}

template <class T>
void StackItemComplexFloat<T>::genNegate()
{
    const FloatNumber real = -realValue_;
    const FloatNumber imaginary = -imaginaryValue_;
    realValue_ = real;
    imaginaryValue_ = imaginary;
    roundToKind();
    clearLocation();
}

template <class T>
void StackItemComplexFloat<T>::genConvert(const StackItem& source)
{
    const FloatNumber real = source.realPart();
    const FloatNumber imaginary = source.imaginaryPart();
    realValue_ = real;
    imaginaryValue_ = imaginary;
    roundToKind();
    clearLocation();
}

template <class T>
int StackItemComplexFloat<T>::genEQ(const StackItem& right)
{
    // Equality needs both parts equal; the imaginary parts are compared only when the real parts
    // match.
    if (realValue_ != right.realPart())
        return 0;
    return imaginaryValue_ == right.imaginaryPart() ? 1 : 0;
}

template <class T>
int StackItemComplexFloat<T>::genNE(const StackItem& right)
{
    // Unequal real parts settle the answer at once; otherwise the imaginary parts decide.
    if (realValue_ != right.realPart())
        return 1;
    return imaginaryValue_ != right.imaginaryPart() ? 1 : 0;
}

template <class T>
int StackItemComplexFloat<T>::isZero() const
{
    return realValue_ == FloatNumber::zero() && imaginaryValue_ == FloatNumber::zero() ? 1 : 0;
}

template <class T>
FloatNumber StackItemComplexFloat<T>::realPart() const
{
    return realValue_;
}

template <class T>
FloatNumber StackItemComplexFloat<T>::imaginaryPart() const
{
    return imaginaryValue_;
}

// The members are defined in this file, so these three instantiations are the only T values the
// template can be used with.
template class StackItemComplexFloat<ComplexF>;
template class StackItemComplexFloat<ComplexD>;
template class StackItemComplexFloat<ComplexLD>;

// Any format other than IEEE selects index 203, which sets hexFormat_; IEEE selects 140.
StackItemComplexF::StackItemComplexF(EvaluationEnvironment& environment, const FloatNumber& real,
                                     const FloatNumber& imaginary, FloatNumber::Format format)
    : StackItemComplexFloat(environment, real, imaginary, format != FloatNumber::IEEE ? 203 : 140)
{}
StackItemComplexF::StackItemComplexF(const StackItemComplexF& other) : StackItemComplexFloat(other) {}
StackItemComplexF::~StackItemComplexF() = default;

StackItemComplexD::StackItemComplexD(EvaluationEnvironment& environment, const FloatNumber& real,
                                     const FloatNumber& imaginary, FloatNumber::Format format)
    : StackItemComplexFloat(environment, real, imaginary, format != FloatNumber::IEEE ? 204 : 141)
{}
StackItemComplexD::StackItemComplexD(const StackItemComplexD& other) : StackItemComplexFloat(other) {}
StackItemComplexD::~StackItemComplexD() = default;

// For IEEE the index comes from complexLongDoubleFor, chosen by address size and by whether the
// language is Fortran; when that index equals secondComplexLongDouble the parts use Extended12.
StackItemComplexLD::StackItemComplexLD(EvaluationEnvironment& environment, const FloatNumber& real,
                                       const FloatNumber& imaginary, FloatNumber::Format format)
    : StackItemComplexFloat(
          environment, real, imaginary,
          format != FloatNumber::IEEE
              ? 205
              : PrimitiveType::complexLongDoubleFor(environment.addressSize(),
                                                    environment.language() == EvaluationEnvironment::languageFortran))
{}
// The caller's builtin index alone chooses the encoding here, and the format argument goes unused.
StackItemComplexLD::StackItemComplexLD(EvaluationEnvironment& environment, const FloatNumber& real,
                                       const FloatNumber& imaginary, unsigned int builtinIndex, FloatNumber::Format)
    : StackItemComplexFloat(environment, real, imaginary, builtinIndex)
{}
StackItemComplexLD::StackItemComplexLD(const StackItemComplexLD& other) : StackItemComplexFloat(other) {}
StackItemComplexLD::~StackItemComplexLD() = default;
