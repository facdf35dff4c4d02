/*
 * Helpers shared by the packed-decimal tests. tableLines reads a data table from the folder named
 * by NORVEXA_TEST_DATA, or from a relative default, and keeps only its non-comment lines. bytesOf
 * and hexOf convert between hex text and raw bytes. packedHex shows the p/2+1 bytes that a value
 * of precision p occupies.
 */
#ifndef NORVEXA_TESTS_DATATYPES_PACKEDDECIMALTESTSUPPORT_H
#define NORVEXA_TESTS_DATATYPES_PACKEDDECIMALTESTSUPPORT_H

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

// The lines of a frozen table in tests/datatypes/data (or NORVEXA_TEST_DATA),
// without comments and empty lines.
inline std::vector<std::string> tableLines(const char* name)
{
    const char* folder = std::getenv("NORVEXA_TEST_DATA");
    // With the variable unset, the path is relative, so it resolves against the working directory;
    // a file that cannot be opened gives an empty vector, not an error.
    std::string path = std::string(folder != nullptr ? folder : "tests/datatypes/data") + "/" + name;
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
    return lines;
}

// Packed bytes written as hex text ("123C") and back.
inline std::vector<unsigned char> bytesOf(const std::string& hex)
{
    // An odd length is rejected up front, so every loop step below reads a full two-character
    // pair.
    if (hex.size() % 2 != 0)
        throw std::invalid_argument("odd hex text " + hex);
    std::vector<unsigned char> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

inline std::string hexOf(const unsigned char* bytes, size_t length)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    if (bytes == nullptr)
        return "null";
    for (size_t i = 0; i < length; ++i) {
        // The high nibble is written first, so byte 0x3C becomes "3C".
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

inline std::string hexOf(const char* bytes, size_t length)
{
    return hexOf(reinterpret_cast<const unsigned char*>(bytes), length);
}

// The packed bytes of precision p.
inline std::string packedHex(const unsigned char* bytes, int p)
{
    // A null pointer shows as "null". Otherwise precision 5 gives 5/2+1 = 3 bytes, for example
    // "12345C": five digits plus the sign nibble.
    return hexOf(bytes, bytes == nullptr ? 0 : static_cast<size_t>(p / 2 + 1));
}

#endif
