/*
 * Formats binary, hexadecimal-floating, 12-byte extended, complex and decimal floating values from
 * their stored bytes. The real formatters accept representation 1, the stored bytes in
 * hexadecimal, and representation 8, scientific text through formatFloatAsFloat; any other goes to
 * refuse and raises RTRC_InvalidFormat. The complex formatters offer representation 8 only and
 * join their two halves with pair. Stored bytes become a long double through
 * ZfloatingPoint::ldFromZfp, or through Extended12::decode for the 12-byte form, and a decimal
 * float writes its own text.
 */
#include "tree/FormatPrimitive.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "datatypes/ZfloatingPoint.h"
#include "services/CLocaleNumbers.h"
#include "services/EvaluationEnvironment.h"
#include "services/InvalidOp.h"
#include "types/Extended12.h"

namespace {

// Points offset bytes into a value; the complex formatters use it to reach the imaginary half.
const unsigned char* at(const void* bytes, unsigned offset)
{
    return static_cast<const unsigned char*>(bytes) + offset;
}

// The value of size stored bytes (binary or hexadecimal floating point) in
// representation 8: "%.*LE" with the digits after the point the format's
// precision asks for (7, 16 or 19), rewritten as sign, point, digits and
// exponent (+.15000000E+01 for 1.5).
ByteString binary(const void* bytes, unsigned size, bool hex, int digits)
{
    // hex tells ldFromZfp to read the bytes as hexadecimal floating point rather than binary.
    return FormatPrimitive::formatFloatAsFloat(digits, ZfloatingPoint::ldFromZfp(bytes, size, hex));
}

// A 12-byte long double: 19 digits after the point.
ByteString extended(long double value)
{
    return FormatPrimitive::formatFloatAsFloat(19, value);
}

ByteString pair(const ByteString& real, const ByteString& imaginary, bool fortranForm)
{
    // Fortran writes "( re , im )" and every other form is "re + im * __I".
    if (fortranForm)
        return FormatPrimitive::text("( ") + real + FormatPrimitive::text(" , ") + imaginary +
               FormatPrimitive::text(" )");
    return real + FormatPrimitive::text(" + ") + imaginary + FormatPrimitive::text(" * __I");
}

// Hexadecimal text of a 16-byte value: two groups of 8 bytes.
ByteString hex16(const void* bytes)
{
    // The 16 bytes are shown as two 8-byte groups with one space between them.
    return FormatPrimitive::formatFloatAsHex(8, bytes) + FormatPrimitive::text(" ") +
           FormatPrimitive::formatFloatAsHex(8, at(bytes, 8));
}

// refuse never returns, so the formatters need no return statement after calling it.
[[noreturn]] void refuse(const char* function, unsigned line)
{
    throw InvalidOp(InvalidOp::RTRC_InvalidFormat, function, line);
}

} // namespace

ByteString FormatPrimitive::formatF(const void* bytes, DBG_REPS rep)
{
    // Representation 1 shows the 4 stored bytes in hexadecimal, and representation 8 shows 7
    // digits after the point.
    if (rep == 1)
        return formatFloatAsHex(4, bytes);
    if (rep == 8)
        return binary(bytes, 4, false, 7);
    refuse("static ByteString FormatPrimitive::formatF(const float&, DBG_REPS)", 615);
}

ByteString FormatPrimitive::formatD(const void* bytes, DBG_REPS rep)
{
    if (rep == 1)
        return formatFloatAsHex(8, bytes);
    if (rep == 8)
        return binary(bytes, 8, false, 16);
    refuse("static ByteString FormatPrimitive::formatD(const double&, DBG_REPS)", 492);
}

ByteString FormatPrimitive::formatLD(const void* bytes, DBG_REPS rep)
{
    // The 16 bytes are shown in two groups through hex16, not in one run.
    if (rep == 1)
        return hex16(bytes);
    if (rep == 8)
        return binary(bytes, 16, false, 19);
    refuse("static ByteString FormatPrimitive::formatLD(const long double&, DBG_REPS)", 854);
}

ByteString FormatPrimitive::formatLD12(const void* bytes, DBG_REPS rep)
{
    // The hexadecimal form covers Extended12::slotSize bytes, and the decimal form decodes the
    // slot to a long double first.
    if (rep == 1)
        return formatFloatAsHex(Extended12::slotSize, bytes);
    if (rep == 8)
        return extended(Extended12::decode(bytes));
    refuse("static ByteString FormatPrimitive::formatLD12(const LongDouble12&, DBG_REPS)", 874);
}

ByteString FormatPrimitive::formatFhexQUV(const void* bytes, DBG_REPS rep)
{
    if (rep == 1)
        return formatFloatAsHex(4, bytes);
    // The same shape as formatF, but with the bytes converted as hexadecimal floating point.
    if (rep == 8)
        return binary(bytes, 4, true, 7);
    refuse("static ByteString FormatPrimitive::formatFhexQUV(const float&, DBG_REPS)", 739);
}

ByteString FormatPrimitive::formatDhexQUV(const void* bytes, DBG_REPS rep)
{
    if (rep == 1)
        return formatFloatAsHex(8, bytes);
    if (rep == 8)
        return binary(bytes, 8, true, 16);
    refuse("static ByteString FormatPrimitive::formatDhexQUV(const double&, DBG_REPS)", 579);
}

ByteString FormatPrimitive::formatLDhexQUV(const void* bytes, DBG_REPS rep)
{
    if (rep == 1)
        return hex16(bytes);
    if (rep == 8)
        return binary(bytes, 16, true, 19);
    refuse("static ByteString FormatPrimitive::formatLDhexQUV(const long double&, DBG_REPS)", 915);
}

ByteString FormatPrimitive::formatComplexF(const void* bytes, DBG_REPS rep)
{
    // A complex value has no hexadecimal form; only representation 8 is accepted.
    if (rep != 8)
        refuse("static ByteString FormatPrimitive::formatComplexF(const ComplexF&, DBG_REPS)", 287);
    // The imaginary half starts 4 bytes in, and the Fortran form is used while Fortran is the
    // current language.
    return pair(binary(bytes, 4, false, 7), binary(at(bytes, 4), 4, false, 7), isFortranLanguage());
}

ByteString FormatPrimitive::formatComplexD(const void* bytes, DBG_REPS rep)
{
    if (rep != 8)
        refuse("static ByteString FormatPrimitive::formatComplexD(const ComplexD&, DBG_REPS)", 265);
    return pair(binary(bytes, 8, false, 16), binary(at(bytes, 8), 8, false, 16), isFortranLanguage());
}

ByteString FormatPrimitive::formatComplexLD(const void* bytes, DBG_REPS rep, unsigned int tindex)
{
    if (rep != 8)
        refuse("static ByteString FormatPrimitive::formatComplexLD(const ComplexLD&, DBG_REPS)", 309);
    // 143 holds two Extended12 slots, the second at slotSize. Any other tindex is read as two
    // 16-byte binary halves.
    if (tindex == 143)
        return pair(extended(Extended12::decode(bytes)), extended(Extended12::decode(at(bytes, Extended12::slotSize))),
                    isFortranLanguage());
    return pair(binary(bytes, 16, false, 19), binary(at(bytes, 16), 16, false, 19), isFortranLanguage());
}

ByteString FormatPrimitive::formatComplexFhexQUV(const void* bytes, DBG_REPS rep)
{
    if (rep != 8)
        refuse("static ByteString FormatPrimitive::formatComplexFhexQUV(const ComplexF&, DBG_REPS)", 380);
    // The hexadecimal complex forms always use the C form, whatever the language.
    return pair(binary(bytes, 4, true, 7), binary(at(bytes, 4), 4, true, 7), false);
}

ByteString FormatPrimitive::formatComplexDhexQUV(const void* bytes, DBG_REPS rep)
{
    if (rep != 8)
        refuse("static ByteString FormatPrimitive::formatComplexDhexQUV(const ComplexD&, DBG_REPS)", 331);
    return pair(binary(bytes, 8, true, 16), binary(at(bytes, 8), 8, true, 16), false);
}

ByteString FormatPrimitive::formatComplexLDhexQUV(const void* bytes, DBG_REPS rep)
{
    if (rep != 8)
        refuse("static ByteString FormatPrimitive::formatComplexLDhexQUV(const ComplexLD&, DBG_REPS)", 426);
    return pair(binary(bytes, 16, true, 19), binary(at(bytes, 16), 16, true, 19), false);
}

ByteString FormatPrimitive::formatDecimalFloat(const DecimalFloat& value, DBG_REPS rep, DecimalFloat::Size)
{
    // Only representation 8 is accepted for a decimal float.
    if (rep != 8)
        refuse("static ByteString FormatPrimitive::formatDecimalFloat(const DecimalFloat&, DBG_REPS, "
               "DecimalFloat::Size)",
               588);
    ByteString text;
    // The DecimalFloat writes its own text into text.
    value.format(text);
    return text;
}
