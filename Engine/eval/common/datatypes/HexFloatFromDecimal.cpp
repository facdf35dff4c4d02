#include "datatypes/HexFloatFromDecimal.h"

#include <algorithm>
#include <cstring>
#include <cstddef>
#include <vector>

namespace {

// An unsigned integer of any length in 32-bit limbs, least significant
// first, with no leading zero limb.
using Limbs = std::vector<std::uint32_t>;

void trim(Limbs& n)
{
    while (!n.empty() && n.back() == 0)
        n.pop_back();
}

void multiplyAdd(Limbs& n, std::uint32_t factor, std::uint32_t addend)
{
    std::uint64_t carry = addend;
    for (std::uint32_t& limb : n) {
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0)
        n.push_back(static_cast<std::uint32_t>(carry));
    trim(n);
}

Limbs shiftedLeft(const Limbs& n, std::size_t bits)
{
    if (n.empty())
        return n;
    const std::size_t limbs = bits / 32;
    const unsigned int rest = static_cast<unsigned int>(bits % 32);
    Limbs out(limbs, 0);
    std::uint32_t carry = 0;
    for (const std::uint32_t limb : n) {
        out.push_back(rest == 0 ? limb : (limb << rest) | carry);
        carry = rest == 0 ? 0 : limb >> (32 - rest);
    }
    if (carry != 0)
        out.push_back(carry);
    return out;
}

std::size_t bitLength(const Limbs& n)
{
    if (n.empty())
        return 0;
    std::size_t bits = (n.size() - 1) * 32;
    for (std::uint32_t top = n.back(); top != 0; top >>= 1)
        ++bits;
    return bits;
}

int compare(const Limbs& a, const Limbs& b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = a.size(); i > 0; --i)
        if (a[i - 1] != b[i - 1])
            return a[i - 1] < b[i - 1] ? -1 : 1;
    return 0;
}

// a -= b, for a at least b.
void subtract(Limbs& a, const Limbs& b)
{
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::int64_t d = std::int64_t{a[i]} - borrow - (i < b.size() ? std::int64_t{b[i]} : 0);
        borrow = d < 0 ? 1 : 0;
        if (d < 0)
            d += std::int64_t{1} << 32;
        a[i] = static_cast<std::uint32_t>(d);
    }
    trim(a);
}

Limbs powerOfTen(int n)
{
    Limbs p{1};
    for (int i = 0; i < n; ++i)
        multiplyAdd(p, 10, 0);
    return p;
}

} // namespace

HexFloatFromDecimal::Outcome HexFloatFromDecimal::encode(const unsigned char* digits, int count, int decimals,
                                                         bool negative, unsigned int size, std::uint64_t& word)
{
    unsigned char image[8] = {};
    const Outcome outcome = encode(digits, count, decimals, negative, size, image);
    if (outcome == Stored) {
        word = 0;
        for (unsigned int i = 0; i < size; ++i)
            word = (word << 8) | image[i];
    }
    return outcome;
}

HexFloatFromDecimal::Outcome HexFloatFromDecimal::encode(const unsigned char* digits, int count, int decimals,
                                                         bool negative, unsigned int size, unsigned char* image)
{
    // The fraction's bits: 6, 14 or 28 hexadecimal digits (the 16-byte
    // form's two halves hold 14 each).
    const unsigned int fractionBits = size == 4 ? 24 : size == 8 ? 56 : 112;
    const unsigned char signBit = negative ? 0x80 : 0;

    // Leading zeros add nothing; a value that is zero is a zero of its sign.
    while (count > 0 && digits[0] == 0) {
        ++digits;
        --count;
    }
    if (count == 0) {
        std::memset(image, 0, size);
        image[0] = signBit;
        if (size == 16)
            image[8] = signBit;
        return Stored;
    }
    // The value lies in [10^(magnitude - 1), 10^magnitude): far outside the
    // format's range (about 5.4E-79 to 7.2E+75) it is decided without the
    // powers of ten.
    const long magnitude = static_cast<long>(count) - decimals;
    if (magnitude > 80)
        return Overflow;
    if (magnitude < -80)
        return Underflow;

    // The value is numerator / denominator, both integers.
    Limbs numerator;
    for (int i = 0; i < count; ++i)
        multiplyAdd(numerator, 10, digits[i]);
    Limbs denominator = powerOfTen(std::max(decimals, 0));
    if (decimals < 0)
        for (int i = 0; i < -decimals; ++i)
            multiplyAdd(numerator, 10, 0);

    // The binary exponent e with 2^(e-1) <= value < 2^e.
    long e = static_cast<long>(bitLength(numerator)) - static_cast<long>(bitLength(denominator));
    const bool atLeast = e >= 0 ? compare(numerator, shiftedLeft(denominator, static_cast<std::size_t>(e))) >= 0
                                : compare(shiftedLeft(numerator, static_cast<std::size_t>(-e)), denominator) >= 0;
    if (atLeast)
        ++e;
    // The exponent of 16 that puts the value in [1/16, 1) of it.
    long k = e >= 0 ? (e + 3) / 4 : -((-e) / 4);

    // fraction = floor(value * 2^(fractionBits - 4k)), below 2^fractionBits.
    const long shift = static_cast<long>(fractionBits) - 4 * k;
    Limbs remainder = shift >= 0 ? shiftedLeft(numerator, static_cast<std::size_t>(shift)) : numerator;
    const Limbs divisor = shift >= 0 ? denominator : shiftedLeft(denominator, static_cast<std::size_t>(-shift));
    Limbs fraction(fractionBits / 32 + 1, 0);
    for (unsigned int bit = fractionBits; bit > 0; --bit) {
        const Limbs part = shiftedLeft(divisor, bit - 1);
        if (compare(remainder, part) >= 0) {
            subtract(remainder, part);
            fraction[(bit - 1) / 32] |= std::uint32_t{1} << ((bit - 1) % 32);
        }
    }

    // Nearest, a tie to the even fraction.
    const int half = compare(shiftedLeft(remainder, 1), divisor);
    if (half > 0 || (half == 0 && (fraction[0] & 1) != 0))
        multiplyAdd(fraction, 1, 1);
    if (bitLength(fraction) > fractionBits) {
        // Carried into a new leading digit: 16^-1 of the next exponent.
        fraction.assign(fractionBits / 32 + 1, 0);
        fraction[(fractionBits - 4) / 32] = std::uint32_t{1} << ((fractionBits - 4) % 32);
        ++k;
    }

    const long characteristic = k + 64;
    if (characteristic > 127)
        return Overflow;
    if (characteristic < 0)
        return Underflow;
    fraction.resize(fractionBits / 32 + 1, 0);
    // The fraction's bytes, most significant first, after the sign and
    // characteristic; the 16-byte form's low half repeats the sign, its
    // characteristic 14 below the high half's.
    const unsigned int fractionBytes = fractionBits / 8;
    unsigned char* out = image;
    *out++ = static_cast<unsigned char>(signBit | characteristic);
    for (unsigned int i = fractionBytes; i > 0; --i) {
        if (size == 16 && i == fractionBytes / 2)
            *out++ = static_cast<unsigned char>(signBit | ((characteristic - 14) & 0x7F));
        *out++ = static_cast<unsigned char>(fraction[(i - 1) / 4] >> (((i - 1) % 4) * 8));
    }
    return Stored;
}

HexFloatFromDecimal::Outcome HexFloatFromDecimal::resize(const unsigned char* image, unsigned int from,
                                                         unsigned int size, unsigned char* out)
{
    // The fraction's bytes, most significant first: 3, 7 or 14 (the
    // 16-byte form's two halves of 7).
    auto fractionBytes = [](unsigned int bytes) { return bytes == 4 ? 3u : bytes == 8 ? 7u : 14u; };
    const unsigned int have = fractionBytes(from);
    const unsigned int keep = fractionBytes(size);
    unsigned char fraction[14] = {};
    for (unsigned int i = 0; i < have; ++i)
        fraction[i] = image[i < 7 ? i + 1 : i + 2];
    const unsigned char signBit = image[0] & 0x80;
    long characteristic = image[0] & 0x7F;

    if (keep < have) {
        // Nearest: the first byte dropped against half, the rest as sticky.
        bool rest = false;
        for (unsigned int i = keep + 1; i < have; ++i)
            rest = rest || fraction[i] != 0;
        const unsigned char first = fraction[keep];
        const bool up = first > 0x80 || (first == 0x80 && (rest || (fraction[keep - 1] & 1) != 0));
        for (unsigned int i = keep; i < have; ++i)
            fraction[i] = 0;
        if (up) {
            unsigned int i = keep;
            while (i > 0 && ++fraction[i - 1] == 0)
                --i;
            if (i == 0) {
                // Carried into a new leading digit: 16^-1 of the next exponent.
                fraction[0] = 0x10;
                if (++characteristic > 127)
                    return Overflow;
            }
        }
    }
    bool zero = true;
    for (unsigned int i = 0; i < keep; ++i)
        zero = zero && fraction[i] == 0;
    unsigned char* p = out;
    *p++ = static_cast<unsigned char>(signBit | (zero ? 0 : characteristic));
    for (unsigned int i = 0; i < keep; ++i) {
        if (i == 7)
            *p++ = static_cast<unsigned char>(signBit | (zero ? 0 : (characteristic - 14) & 0x7F));
        *p++ = fraction[i];
    }
    return Stored;
}

bool HexFloatFromDecimal::read(const char* text, std::size_t length, Numeral& numeral)
{
    numeral = Numeral{};
    std::size_t k = 0;
    if (k < length && (text[k] == '+' || text[k] == '-'))
        numeral.negative = text[k++] == '-';
    bool point = false;
    bool anyDigit = false;
    long places = 0;
    for (; k < length; ++k) {
        const char c = text[k];
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            // Leading zeros are dropped, their places counted.
            if (!numeral.digits.empty() || c != '0')
                numeral.digits.push_back(static_cast<unsigned char>(c - '0'));
            if (point)
                ++places;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return false;
    long exponent = 0;
    if (k < length) {
        if (std::strchr("eEdDqQ", text[k]) == nullptr || text[k] == '\0')
            return false;
        ++k;
        bool negativeExponent = false;
        if (k < length && (text[k] == '+' || text[k] == '-'))
            negativeExponent = text[k++] == '-';
        const std::size_t first = k;
        for (; k < length && text[k] >= '0' && text[k] <= '9'; ++k)
            // Far beyond any range the value stays beyond it.
            exponent = std::min(exponent * 10 + (text[k] - '0'), 100000000L);
        if (k == first || k != length)
            return false;
        if (negativeExponent)
            exponent = -exponent;
    }
    // Zeros ending the digits move into the count of places.
    while (!numeral.digits.empty() && numeral.digits.back() == 0) {
        numeral.digits.pop_back();
        --places;
    }
    numeral.decimals = static_cast<int>(places - exponent);
    return true;
}
