// The storage images of program-file variables from their initialisers:
// big-endian, characters in the program's code page.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <stdexcept>

#include "Engine/eval/common/services/CLocaleNumbers.h"
#include "testhost/CDeclarationParts.h"
#include "testhost/CDeclarationReader.h"
#include "testhost/DebuggeeLayout.h"
#include "testhost/DecimalImages.h"
#include "testhost/FloatImages.h"

namespace {

// Whether the integer of that sign and magnitude fits in bits (1 to 64)
// bits. Negative values of an unsigned type wrap as C converts them.
bool fitsInteger(bool negative, std::uint64_t magnitude, unsigned bits, bool isSigned)
{
    const std::uint64_t half = std::uint64_t{1} << (bits - 1); // 2^(bits - 1)
    if (negative)
        return magnitude <= half;
    return magnitude <= (isSigned ? half - 1 : half - 1 + half);
}

bool isAggregate(const CDeclarationReader::Type& type)
{
    return type.kind == CDeclarationReader::Type::Array || type.kind == CDeclarationReader::Type::Struct;
}

bool isText(const CDeclarationReader::Type& type)
{
    return type.kind == CDeclarationReader::Type::Array && type.target->kind == CDeclarationReader::Type::Character &&
           type.fortranBounds.empty();
}

bool sameType(const CDeclarationReader::Type& a, const CDeclarationReader::Type& b)
{
    if (a.kind != b.kind)
        return false;
    if (a.kind == CDeclarationReader::Type::Pointer)
        return sameType(*a.target, *b.target);
    if (a.kind == CDeclarationReader::Type::Array)
        return a.count == b.count && sameType(*a.target, *b.target);
    return a.index.module == b.index.module && a.index.index == b.index.index;
}

// Counts an object's parts of class `base` (the object itself one, when it
// is of that class), up to 2, and gives the offset of the first, `at` the
// object's own.
void baseParts(const CDeclarationReader::Type& object, const CDeclarationReader::Type& base, std::uint64_t at,
               unsigned& parts, std::uint64_t& offset)
{
    if (sameType(object, base)) {
        if (parts++ == 0)
            offset = at;
        return;
    }
    for (const CDeclarationReader::Type::Member& member : object.members)
        if (member.isBase && parts < 2)
            baseParts(*member.type, base, at + member.offset, parts, offset);
}

} // namespace

std::vector<std::uint8_t> CDeclarationReader::image(const Type& type, const Init* init, int line)
{
    std::vector<std::uint8_t> bytes(type.size, type.blankPadded ? layout_.blank() : 0);
    if (init == nullptr)
        return bytes;
    switch (type.kind) {
    case Type::Array:
    case Type::Struct: {
        if (init->kind == Init::String && isText(type)) {
            std::vector<std::uint8_t> text = ebcdic(init->text, init->line);
            if (text.size() > type.count)
                fail(init->line, "the string is longer than the array");
            std::copy(text.begin(), text.end(), bytes.begin());
            return bytes;
        }
        const char* what = type.kind == Type::Array ? "an array" : type.keyword == "union" ? "a union" : "a struct";
        if (init->kind != Init::List)
            fail(init->line, std::string(what) + " is initialised by a list");
        size_t next = 0;
        listImage(type, init->items, next, bytes.data(), line);
        if (next < init->items.size())
            fail(init->items[next]->line, type.kind == Type::Array
                                              ? "more values than the array has elements"
                                              : "more values than the " + type.keyword + " has members");
        return bytes;
    }
    case Type::Pointer: return pointerImage(type, *init, line);
    default: return scalarImage(type, *init, line);
    }
}

// Fills the aggregate at out from items[next...], as many as it takes: an
// inner aggregate takes a list of its own, or, its braces left out, the
// values that follow.
void CDeclarationReader::listImage(const Type& type, const std::vector<std::unique_ptr<Init>>& items, size_t& next,
                                   std::uint8_t* out, int line)
{
    auto fill = [&](const Type& part, std::uint8_t* at) {
        const Init& item = *items[next];
        if (isAggregate(part) && item.kind != Init::List && !(item.kind == Init::String && isText(part))) {
            listImage(part, items, next, at, line);
            return;
        }
        const std::vector<std::uint8_t> e = image(part, &item, line);
        std::copy(e.begin(), e.end(), at);
        ++next;
    };
    if (type.kind == Type::Array) {
        for (std::uint64_t i = 0; i < type.count && next < items.size(); ++i)
            fill(*type.target, out + i * type.target->size);
        return;
    }
    for (const Type::Member& m : type.members) {
        if (next >= items.size())
            return;
        if (m.width != 0) {
            bitFieldImage(*m.type, m.width, m.position, *items[next], out);
            ++next;
        } else {
            fill(*m.type, out + m.offset);
        }
        // A union is initialised through its first member.
        if (type.keyword == "union")
            return;
    }
}

void CDeclarationReader::bitFieldImage(const Type& field, unsigned width, std::uint64_t position, const Init& init,
                                       std::uint8_t* bytes)
{
    // The value as an integer of the field's declared type, then cut to
    // its width, which it must fit.
    const std::vector<std::uint8_t> whole = scalarImage(field, init, init.line);
    std::uint64_t value = 0;
    for (std::uint8_t b : whole)
        value = (value << 8) | b;
    const std::uint64_t wholeBits = 8 * whole.size();
    std::int64_t asSigned = static_cast<std::int64_t>(value << (64 - wholeBits)) >> (64 - wholeBits);
    // The value read as the field's declared type reads it, or, for an
    // unsigned field, as written when it is written negative.
    const bool negative = (field.isSigned || init.text.rfind('-', 0) == 0) && asSigned < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(asSigned) : value;
    const bool fits = width >= 1 && width <= 64 && fitsInteger(negative, magnitude, width, field.isSigned);
    if (!fits)
        fail(init.line, init.text + " does not fit in " + std::to_string(width) + " bits");
    for (unsigned k = 0; k < width; ++k) {
        const std::uint64_t p = position + k;
        if ((value >> (width - 1 - k)) & 1)
            bytes[p / 8] = static_cast<std::uint8_t>(bytes[p / 8] | (0x80u >> (p % 8)));
    }
}

std::vector<std::uint8_t> CDeclarationReader::scalarImage(const Type& type, const Init& init, int)
{
    const int line = init.line;
    // An integer is held exactly, as its sign and magnitude; a floating
    // constant as the value read at its type's precision.
    bool negative = false;
    std::uint64_t magnitude = 0;
    long double value = 0;
    bool isFloat = false;
    bool longLiteral = false; // a floating constant with suffix L
    std::string floatText;    // a floating constant without its suffix
    switch (init.kind) {
    case Init::Bool: magnitude = init.text == "true" ? 1 : 0; break;
    case Init::Char:
    case Init::String: {
        if (init.rawByte) {
            magnitude = static_cast<unsigned char>(init.text[0]);
        } else {
            const std::vector<std::uint8_t> code = ebcdic(init.text, line);
            if (code.size() != 1)
                fail(line, "'" + init.text + "' is not one byte in the program's code page");
            magnitude = code[0];
        }
        break;
    }
    case Init::Number: {
        std::string text = init.text;
        const bool hex = text.find("0x") != std::string::npos || text.find("0X") != std::string::npos;
        // Fortran: a real constant is a default (4-byte) real unless its
        // exponent is written with D, which makes it double precision, or
        // with Q, which makes it a 16-byte real.
        bool fortranDefaultReal = false;
        bool fortranQuad = false;
        if (isFortran() && !hex) {
            const size_t d = text.find_first_of("dDqQ");
            if (d != std::string::npos) {
                fortranQuad = text[d] == 'q' || text[d] == 'Q';
                text[d] = 'e';
            } else {
                fortranDefaultReal = text.find_first_of(".eE") != std::string::npos;
            }
        }
        isFloat = !hex && text.find_first_of(".eE") != std::string::npos;
        char* end = nullptr;
        errno = 0;
        if (isFloat) {
            // Read at the precision of the constant's type (float with f,
            // long double with L, else double), as a compiler reads it: a
            // value rounded once, not first to the machine's long double.
            // The point is the decimal separator whatever the locale.
            floatText = text.substr(0, text.find_first_of("fFlL"));
            const std::string suffix = text.substr(floatText.size());
            const bool isFloatConstant = suffix == "f" || suffix == "F" || fortranDefaultReal;
            longLiteral = suffix == "l" || suffix == "L" || fortranQuad;
            if (isFloatConstant)
                value = clocale_numbers::toFloat(floatText.c_str(), &end);
            else if (longLiteral && suffix.size() <= 1)
                value = clocale_numbers::toLongDouble(floatText.c_str(), &end);
            else if (suffix.empty())
                value = clocale_numbers::toDouble(floatText.c_str(), &end);
            else
                fail(line, "bad number " + text);
            // A value too small for the type rounds as it does in C; one
            // too large is refused. A long double of binary128 is read
            // below, at its own range.
            if (errno == ERANGE &&
                (!std::isinf(value) || (longLiteral && type.kind == Type::Floating && type.size == 16)))
                errno = 0;
            // A constant beyond its own type's range (C reads 1e400 as a
            // double, an infinity, whatever receives it) is refused as such.
            // Where the floating types are hexadecimal a constant of any
            // suffix has that format's range, which its image holds it to.
            const bool hexadecimalConstant = hexFloating_ && !isFortran() && type.kind == Type::Floating &&
                                             type.index.index >= 196 && type.index.index <= 198;
            if (hexadecimalConstant)
                errno = 0;
            if (errno == ERANGE && *end == '\0') {
                const char* constantType = isFloatConstant ? (isFortran() ? "default real" : "float")
                                           : longLiteral   ? (isFortran() ? "real(kind=16)" : "long double")
                                           : isFortran()   ? "double precision"
                                                           : "double";
                fail(line, init.text + " is a " + std::string(constantType) + " constant outside the range of " +
                               constantType +
                               (isFortran() || longLiteral ? "" : " (with the suffix L it is a long double)"));
            }
        } else {
            negative = text[0] == '-';
            const char* digits = text.c_str() + (negative ? 1 : 0);
            // strtoull would take a sign of its own (-1 as 2^64 - 1).
            if (*digits == '-' || *digits == '+')
                fail(line, "bad number " + text);
            magnitude = std::strtoull(digits, &end, 0);
            while (*end == 'u' || *end == 'U' || *end == 'l' || *end == 'L')
                ++end;
        }
        if (*end != '\0' || errno == ERANGE)
            fail(line, "bad number " + text);
        break;
    }
    default: fail(line, "a number expected for a value of this type");
    }
    if (!isFloat) {
        // An integer into a floating type is rounded once, to that type,
        // as C converts it.
        if (type.kind == Type::Floating && type.size == 4) {
            const float f = static_cast<float>(magnitude);
            value = negative ? -f : f;
        } else if (type.kind == Type::Floating && type.size == 8) {
            const double d = static_cast<double>(magnitude);
            value = negative ? -d : d;
        } else {
            value = negative ? -static_cast<long double>(magnitude) : static_cast<long double>(magnitude);
        }
    }
    switch (type.kind) {
    case Type::Floating:
        if (type.index.index >= 196 && type.index.index <= 198) {
            // Hexadecimal floating point, as the library stores it: a
            // constant is a value of its own type (f a float, L a long
            // double, else a double) rounded from its digits, then widened
            // or rounded to the variable's nearest value; an integer is
            // rounded from its exact value. A zero keeps its sign; a value
            // below the smallest magnitude is zero.
            try {
                const unsigned size = static_cast<unsigned>(type.size);
                std::vector<std::uint8_t> bytes;
                if (isFloat) {
                    const std::string suffix = init.text.substr(init.text.find_first_of("fFlL") == std::string::npos
                                                                    ? init.text.size()
                                                                    : init.text.find_first_of("fFlL"));
                    const unsigned own = longLiteral ? 16 : suffix.empty() ? 8 : 4;
                    bytes = floatimage::hexadecimalResized(floatimage::hexadecimalFromDecimal(floatText, own), size);
                } else {
                    bytes = floatimage::hexadecimalFromDecimal((negative ? "-" : "") + std::to_string(magnitude), size);
                }
                // A negative zero written as one (-0.0), not a value that
                // read as zero in a binary format.
                const std::size_t exponent = floatText.find_first_of("eE");
                const bool zeroDigits = floatText.find_first_of("123456789") >= exponent;
                if (isFloat && zeroDigits && value == 0 && std::signbit(value) &&
                    std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; })) {
                    bytes[0] = 0x80;
                    if (size == 16)
                        bytes[8] = 0x80;
                }
                return bytes;
            } catch (const std::invalid_argument& x) {
                fail(line, init.text + " is " + x.what());
            }
        }
        if (type.size == 16) {
            // A floating constant without L is a float or double, converted
            // to long double as C converts it; one with L is read at the full
            // precision of binary128.
            try {
                if (longLiteral)
                    return floatimage::ieee128FromDecimal(floatText);
                // An integer is exact in binary128 up to 2^113, whatever
                // the machine's long double holds.
                if (!isFloat)
                    return floatimage::ieee128FromDecimal((negative ? "-" : "") + std::to_string(magnitude));
                return floatimage::ieee128(value);
            } catch (const std::invalid_argument& x) {
                fail(line, init.text + " is " + x.what());
            }
        }
        if (type.size == 12) {
            // The 12-byte slot: the value in the evaluator's 80-bit extended
            // form, in this machine's byte order, then two zero pad bytes.
            const long double extended = value;
            std::vector<std::uint8_t> bytes(12, 0);
            std::memcpy(bytes.data(), &extended, 10);
            return bytes;
        }
        return floatimage::ieee(static_cast<double>(value), static_cast<unsigned>(type.size));
    case Type::Boolean: {
        if (isFloat || magnitude > 1 || (negative && magnitude != 0))
            fail(line, "a bool is true, false, 0 or 1");
        std::vector<std::uint8_t> bytes(type.size, 0);
        bytes.back() = static_cast<std::uint8_t>(magnitude);
        return bytes;
    }
    default: {
        if (isFloat)
            fail(line, init.text + " is not an integer");
        if (type.size < 1 || type.size > 8 ||
            !fitsInteger(negative, magnitude, static_cast<unsigned>(8 * type.size), type.isSigned))
            fail(line, init.text + " does not fit in " + std::to_string(type.size) + " bytes");
        // Two's complement: the low bytes of the magnitude or its negation.
        const std::uint64_t v = negative ? 0 - magnitude : magnitude;
        return decimalimage::binary(static_cast<std::int64_t>(v), static_cast<unsigned>(type.size));
    }
    }
}

std::vector<std::uint8_t> CDeclarationReader::pointerImage(const Type& type, const Init& init, int)
{
    const int line = init.line;
    if (init.kind == Init::Null || (init.kind == Init::Number && init.text == "0"))
        return std::vector<std::uint8_t>(type.size, 0);
    if (init.kind != Init::AddressOf)
        fail(line, "a pointer is initialised by &variable, &array[index], an array or 0");
    std::uint64_t local = 0;
    if (const Type* element = isUpc() ? upcLocalAddress(init, local) : nullptr) {
        if (!sameType(*element, *type.target))
            fail(line, "the pointer's type does not match that of " + init.text);
        return decimalimage::binary(static_cast<std::int64_t>(local), static_cast<unsigned>(type.size));
    }
    const Declared* found = lookUp(init.text);
    if (found == nullptr)
        fail(line, "unknown variable " + init.text);
    const Declared& target = *found;
    std::uint64_t address = addressOf(target, init.text, line);
    const Type* pointee = target.type.get();
    if (init.indexed) {
        if (pointee->kind != Type::Array)
            fail(line, init.text + " is not an array");
        if (init.index < 0 || init.index > static_cast<long long>(pointee->count))
            fail(line, "index " + std::to_string(init.index) + " is outside " + init.text);
        address += static_cast<std::uint64_t>(init.index) * pointee->target->size;
        pointee = pointee->target.get();
    }
    if (type.target->kind != Type::Void && !sameType(*pointee, *type.target)) {
        // In C++ a pointer to a base class takes the address of an object
        // of a derived class as the compiler converts it: the address of
        // the object's part of that class (a member function's this on an
        // object of a derived class: frame B::h: this = &d).
        unsigned parts = 0;
        std::uint64_t offset = 0;
        if (isCpp() && pointee->kind == Type::Struct && type.target->kind == Type::Struct)
            baseParts(*pointee, *type.target, 0, parts, offset);
        if (parts > 1)
            fail(line, type.target->tag + " is an ambiguous base of " + pointee->tag + ": " + init.text +
                           " holds more than one part of that class");
        if (parts == 0)
            fail(line, "the pointer's type does not match that of " + init.text);
        address += offset;
    }
    return decimalimage::binary(static_cast<std::int64_t>(address), static_cast<unsigned>(type.size));
}
