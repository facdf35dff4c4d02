/*
 * Holds wide-character text along with the encoding it came from. Narrow input is decoded when the
 * object is built, and comparison and concatenation look only at the decoded text.
 */
#include <plomkit/EncodedString.h>

#include <cstring>
#include <cwchar>

#include "TextCodec.h"

EncodedString::EncodedString() : encoding_(Encoding_Unicode) {}

EncodedString::EncodedString(const char* text, Encoding encoding)
    : text_(plomkit_detail::decode(text, text ? static_cast<unsigned>(std::strlen(text)) : 0, encoding)),
      encoding_(encoding)
{}

EncodedString::EncodedString(const wchar_t* text)
    : text_(text, text ? static_cast<unsigned>(std::wcslen(text)) : 0), encoding_(Encoding_Unicode)
{}

bool EncodedString::operator==(const EncodedString& other) const
{
    return text_ == other.text_;
}

EncodedString& EncodedString::operator+=(const EncodedString& other)
{
    text_ += other.text_;
    return *this;
}

EncodedString& EncodedString::number(std::uint32_t value)
{
    return number(static_cast<std::uint64_t>(value));
}

EncodedString& EncodedString::number(std::uint64_t value)
{
    // A 64-bit value has at most 20 decimal digits, so 24 slots hold any value.
    wchar_t digits[24];
    int n = 0;
    // Digits are gathered least significant first and written out in reverse, so 407 is gathered
    // as 7, 0, 4 and written as 407.
    do {
        digits[n++] = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
    } while (value != 0);
    wchar_t* out = text_.makeBuffer(static_cast<unsigned>(n));
    for (int i = 0; i < n; ++i)
        out[i] = digits[n - 1 - i];
    return *this;
}

ByteString EncodedString::asUTF8() const
{
    return plomkit_detail::encodeUTF8(text_.data(), text_.length());
}
