// End-to-end texts of byte buffers: no character without a printable form
// reaches the host raw. C, C++ and Fortran show such a byte as \xNN (its
// stored code) and a backslash as \\, so that the text reads back to the
// bytes up to the first NUL; COBOL shows it as ".". Character arrays inside
// an aggregate are quoted, and so is an empty text; a char * to storage that
// cannot be read shows its address and the storage message.

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "RoadSuite.h"
#include "testhost/CodePageConverter.h"

namespace {

using L = RoadLanguage;
using Bytes = std::vector<UBYTE1>;

constexpr UBYTE8 allAt = 0x100, paAt = 0x200, bytesAt = 0x210, nameAt = 0x218, recAt = 0x220, quotedAt = 0x230,
                 namesAt = 0x240, holderAt = 0x250;

const struct {
    const char* name;
    UBYTE1 byte;
} changedBytes[] = {{"lf", 0x25}, {"tab", 0x05}, {"esc", 0x27}, {"ff", 0xFF}, {"bs", 0xE0}, {"qt", 0x7F}};
constexpr UBYTE8 changedAt = 0x300;

// Every byte 1 to 255 and a NUL: unsigned char all[256] (a CHARACTER(255)
// and its NUL in Fortran, PIC X(256) in COBOL) at 0x100; char *pa = all at
// 0x200; unsigned char bytes[4] = {1, 200, 0, 65} at 0x210; char name[8] =
// "norvexa" at 0x218; struct rec { char label[6]; int n; } r = {"a, b", 5}
// at 0x220; the same struct holding "a\"\\b" and 1 at 0x230; char
// names[2][4] = {"ab", "c,d"} at 0x240; struct holder { char *s; char *none; }
// h = {name, 0} at 0x250; from 0x300 char lf[8], tab[8] ... each "norvexa"
// with the byte of changedBytes in place of its r.
void program(RoadProgram& p)
{
    HostRecordStore& records = p.records();
    const TYPE_INDEX ch{0, 132};
    const TYPE_INDEX i32{0, 130};
    const unsigned pointer = p.bits / 8;
    p.variable("all", records.arrayType(ch, 256), allAt);
    p.variable("chars", records.arrayType(ch, 255), allAt);
    p.variable("pa", records.pointerType(ch, pointer), paAt);
    p.variable("bytes", records.arrayType(ch, 4), bytesAt);
    p.variable("name", records.arrayType(ch, 8), nameAt);
    HostRecordStore::StructSpec rec;
    rec.byteSize = 12;
    rec.members = {{"label", records.arrayType(ch, 6)}, {"n", i32}};
    rec.offsets = {0, 8};
    const TYPE_INDEX recType = records.structType(rec);
    p.variable("r", recType, recAt);
    p.variable("rq", recType, quotedAt);
    p.variable("names", records.arrayType(records.arrayType(ch, 4), 8), namesAt);
    HostRecordStore::StructSpec holder;
    holder.byteSize = 2 * pointer;
    holder.members = {{"s", records.pointerType(ch, pointer)}, {"none", records.pointerType(ch, pointer)}};
    holder.offsets = {0, static_cast<int>(pointer)};
    p.variable("h", records.structType(holder), holderAt);

    Bytes all;
    for (unsigned b = 1; b < 256; ++b)
        all.push_back(static_cast<UBYTE1>(b));
    all.push_back(0);
    p.poke(allAt, all);
    auto address = [&](UBYTE8 offset, UBYTE8 at) {
        Bytes bytes;
        for (unsigned i = pointer; i-- > 0;)
            bytes.push_back(static_cast<UBYTE1>((RoadProgram::data + at) >> (8 * i)));
        p.poke(offset, bytes);
    };
    address(paAt, allAt);
    p.poke(bytesAt, {1, 200, 0, 65});
    p.poke(nameAt, {0x95, 0x96, 0x99, 0xA5, 0x85, 0xA7, 0x81, 0});
    p.poke(recAt, {0x81, 0x6B, 0x40, 0x82, 0, 0, 0, 0, 0, 0, 0, 5});
    p.poke(quotedAt, {0x81, 0x7F, 0xE0, 0x82, 0, 0, 0, 0, 0, 0, 0, 1});
    p.poke(namesAt, {0x81, 0x82, 0, 0, 0x83, 0x6B, 0x84, 0});
    address(holderAt, nameAt);
    p.poke(holderAt + pointer, Bytes(pointer, 0));
    // "norvexa" with its third byte replaced, one array for each byte.
    for (std::size_t i = 0; i < std::size(changedBytes); ++i) {
        const UBYTE8 at = changedAt + 8 * i;
        p.variable(changedBytes[i].name, records.arrayType(ch, 8), at);
        p.poke(at, {0x95, 0x96, changedBytes[i].byte, 0xA5, 0x85, 0xA7, 0x81, 0});
    }
}

// Bytes 1 to 255 as a COBOL PIC X(255).
void cobolProgram(RoadProgram& p)
{
    p.variable("BUF", p.records().charstringType(255), allAt, 1);
    Bytes all;
    for (unsigned b = 1; b < 256; ++b)
        all.push_back(static_cast<UBYTE1>(b));
    all.push_back(0);
    p.poke(allAt, all);
}

// The code point of the UTF-8 character at text[at] and its length.
std::size_t decodeUtf8(const std::string& text, std::size_t at, std::uint32_t& codePoint)
{
    const unsigned char first = static_cast<unsigned char>(text[at]);
    const std::size_t length = first < 0x80 ? 1 : first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
    codePoint = length == 1 ? first : first & (0x7Fu >> length);
    for (std::size_t i = 1; i < length && at + i < text.size(); ++i)
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3Fu);
    return length;
}

bool controlCode(std::uint32_t codePoint)
{
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

// The bytes a C text stands for in page 1047: \\ a backslash, \xNN the
// byte NN (a literal broken after it, " ", goes on), any other character
// converted back to the page.
Bytes unescaped(const std::string& text)
{
    Bytes out;
    bool escaped = false;
    for (std::size_t at = 0; at < text.size();) {
        if (escaped && text.compare(at, 3, "\" \"") == 0) {
            escaped = false;
            at += 3;
            continue;
        }
        escaped = text[at] == '\\' && at + 3 < text.size() && text[at + 1] == 'x';
        if (text[at] == '\\' && at + 1 < text.size() && text[at + 1] == '\\') {
            out.push_back(0xE0);
            at += 2;
            continue;
        }
        if (text[at] == '\\' && at + 3 < text.size() && text[at + 1] == 'x') {
            out.push_back(static_cast<UBYTE1>(std::stoul(text.substr(at + 2, 2), nullptr, 16)));
            at += 4;
            continue;
        }
        std::uint32_t codePoint = 0;
        const std::size_t length = decodeUtf8(text, at, codePoint);
        unsigned char page[4] = {};
        const std::int32_t n =
            codepage::convert("1047", 0, text.data() + at, static_cast<std::uint16_t>(length), page, sizeof page);
        EXPECT_EQ(n, 1) << "no byte of page 1047 for U+" << std::hex << codePoint;
        out.push_back(n == 1 ? page[0] : 0);
        at += length;
    }
    return out;
}

std::string valueText(RoadRun& r)
{
    UpdateTreeNode* root = r.root();
    EXPECT_NE(root, nullptr);
    std::string text;
    if (root != nullptr) {
        EXPECT_LT(r.format(root, 0, text), 10000);
    }
    return text;
}

// The text holds no control character and reads back to bytes 1 to 255.
const RoadOracle readsBackToEveryByte = [](RoadRun& r) {
    const std::string text = valueText(r);
    for (std::size_t at = 0; at < text.size();) {
        std::uint32_t codePoint = 0;
        at += decodeUtf8(text, at, codePoint);
        EXPECT_FALSE(controlCode(codePoint)) << "U+" << std::hex << codePoint << " shown raw in " << text;
    }
    Bytes expected;
    for (unsigned b = 1; b < 256; ++b)
        expected.push_back(static_cast<UBYTE1>(b));
    EXPECT_EQ(unescaped(text), expected) << text;
};

// COBOL: one character for each byte, "." where a byte has no printable
// form, the byte itself (converted) everywhere else.
const RoadOracle dotsForCobol = [](RoadRun& r) {
    const std::string text = valueText(r);
    std::size_t at = 0;
    for (unsigned b = 1; b < 256; ++b) {
        ASSERT_LT(at, text.size()) << "the text ends before byte " << b;
        std::uint32_t codePoint = 0;
        const std::size_t length = decodeUtf8(text, at, codePoint);
        EXPECT_FALSE(controlCode(codePoint)) << "byte " << b << " shown raw";
        const unsigned char stored = static_cast<unsigned char>(b);
        char utf8[8] = {};
        codepage::convert("1047", 2, &stored, 1, utf8, sizeof utf8);
        std::uint32_t own = 0;
        decodeUtf8(utf8, 0, own);
        if (controlCode(own)) {
            EXPECT_EQ(codePoint, std::uint32_t('.')) << "byte " << b;
        } else {
            EXPECT_EQ(text.substr(at, length), std::string(utf8)) << "byte " << b;
        }
        at += length;
    }
};

RoadOracle shows(const std::string& expected)
{
    return [=](RoadRun& r) { EXPECT_EQ(valueText(r), expected) << r.program.bits; };
}

// A char * to storage that cannot be read: the address, then the storage
// message naming it.
const RoadOracle unreadableAt16 = [](RoadRun& r) {
    const std::string address = r.program.bits == 64 ? "0x0000000000000010" : "0x00000010";
    EXPECT_EQ(valueText(r), address + " <" + catalogueText(34, address.c_str()) + ">");
};

const RoadCase everyByte[] = {
    {"a character array", L::c, program, "all", 0, -1, nullptr, 0, "all", readsBackToEveryByte},
    {"a pointer to it", L::c, program, "pa", 0, -1, nullptr, 0, "pa", readsBackToEveryByte},
    {"in C++", L::cpp, program, "all", 0, -1, nullptr, 0, "all", readsBackToEveryByte},
    {"a Fortran CHARACTER", L::fortran, program, "chars", 0, -1, nullptr, 0, "chars", readsBackToEveryByte},
    {"a COBOL alphanumeric item", L::cobol, cobolProgram, "BUF", 0, -1, nullptr, 0, "BUF", dotsForCobol},
};

const RoadCase texts[] = {
    {"stops at the first NUL", L::c, program, "bytes", 0, -1, nullptr, 0, "bytes", shows("\\x01H")},
    {"a line feed of the page", L::c, program, "lf", 0, -1, nullptr, 0, "lf", shows("no\\x25vexa")},
    {"a tab", L::c, program, "tab", 0, -1, nullptr, 0, "tab", shows("no\\x05vexa")},
    {"an escape", L::c, program, "esc", 0, -1, nullptr, 0, "esc", shows("no\\x27vexa")},
    {"the last byte", L::c, program, "ff", 0, -1, nullptr, 0, "ff", shows("no\\xffvexa")},
    {"a backslash", L::c, program, "bs", 0, -1, nullptr, 0, "bs", shows("no\\\\vexa")},
    {"a quote needs no escape alone", L::c, program, "qt", 0, -1, nullptr, 0, "qt", shows("no\"vexa")},
    {"a character array in a structure is quoted", L::c, program, "r", 0, -1, nullptr, 0, "r",
     shows("{ \"a, b\", 5 }")},
    {"quotes and backslashes in it are escaped", L::cpp, program, "rq", 0, -1, nullptr, 0, "rq",
     shows("{ \"a\\\"\\\\b\", 1 }")},
    {"the member alone is not quoted", L::c, program, "r.label", 0, -1, nullptr, 0, "r.label", shows("a, b")},
    {"rows of an array of texts", L::c, program, "names", 0, -1, nullptr, 0, "names", shows("{ \"ab\", \"c,d\" }")},
    {"pointers in a structure: a text quoted, a null one not", L::c, program, "h", 0, -1, nullptr, 0, "h",
     shows("{ \"norvexa\", NULL }")},
    {"a char * to storage that cannot be read", L::c, program, "(char *)16", 0, -1, nullptr, 0, nullptr,
     unreadableAt16},
    {"in C++", L::cpp, program, "reinterpret_cast<char *>(16)", 0, -1, nullptr, 0, nullptr, unreadableAt16},
    {"an empty text is quoted", L::cpp, program, "reinterpret_cast<char *>(&r.n)", 0, -1, nullptr, 0, nullptr,
     shows("\"\"")},
    {"a single character keeps its form", L::c, program, "bytes[0]", 0, -1, nullptr, 0, "bytes[0]", shows("'\\x01'")},
};

} // namespace

TEST_P(RoadSuite, TextOfEveryByteReadsBackAndHoldsNoControlCharacter)
{
    runAll(everyByte);
}

TEST_P(RoadSuite, TextsEscapeBytesWithoutPrintableFormAndQuoteWithinAggregates)
{
    // A host that shows structures and arrays offers their address forms.
    prepareHost = [](TestHost& h) {
        DBG_VERSION_RECORD version{};
        version.addressForms = 1;
        h.setVersion(version);
    };
    runAll(texts);
    prepareHost = nullptr;
}
