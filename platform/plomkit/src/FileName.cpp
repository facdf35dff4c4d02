/*
 * Wraps a wide-character name; path() returns its UTF-8 bytes as std::string.
 */
#include <plomkit/FileName.h>

FileName::FileName(const wchar_t* name) : name_(name) {}

std::string FileName::path() const
{
    ByteString bytes = name_.asUTF8();
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.length());
}
