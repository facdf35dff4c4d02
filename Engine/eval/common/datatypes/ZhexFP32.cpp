/*
 * Loads and stores 4-byte hexadecimal floats through the shared floatbytes helpers with a 24-bit
 * fraction, and hands the encoder's exactness flag back to the caller.
 */
#include "datatypes/ZhexFP32.h"

#include "datatypes/FloatBytes.h"

ZhexFP32::ZhexFP32(void const* bigEndianBytes)
    : stored(static_cast<std::uint32_t>(floatbytes::loadBigEndian(bigEndianBytes, 4)))
{}

bool ZhexFP32::ldToZfp(void* target, long double value)
{
    std::uint64_t word = 0;
    bool const exact = floatbytes::encodeHexFloat(value, 24, word);
    floatbytes::storeBigEndian(target, 4, word);
    return exact;
}

long double ZhexFP32::value() const
{
    return floatbytes::decodeHexFloat(stored, 24);
}
