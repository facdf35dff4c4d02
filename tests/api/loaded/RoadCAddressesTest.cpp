// End-to-end C cases against gcc's answers (RoadCAddressGcc.inc, made by
// gen/gen_c_addresses.py): elements of arrays that are structure or union
// members addressed, compared and subtracted; a row of an array of arrays
// stepped as the pointer to its first element; an enumeration incremented
// and decremented. Each expression's value is its result's text; each
// statement also leaves what gcc left in its receiver.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "RoadSuite.h"

namespace {

using L = RoadLanguage;
using Bytes = std::vector<UBYTE1>;

struct GccRow {
    const char* text;
    bool pointer;
    long long value64, value32;
    const char* probe;
    long long probe64, probe32;
};

const GccRow gccRows[] = {
#include "RoadCAddressGcc.inc"
};

constexpr UBYTE8 oAt = 0x20, poAt = 0x40, unAt = 0x50, m2At = 0x60, qAt = 0x80, colAt = 0x90;

Bytes bigEndian(unsigned long long value, unsigned bytes)
{
    Bytes out;
    for (unsigned i = bytes; i-- > 0;)
        out.push_back(static_cast<UBYTE1>(value >> (8 * i)));
    return out;
}

// struct obj { int tag0; int vals[4]; char tag[6]; } o = {1, {10, 20, 30,
// 40}, "abcde"} at 0x20; struct obj *po = &o at 0x40; union word {
// unsigned int i; unsigned char b[4]; } un = {0xC1C2C3C4} at 0x50; int
// m2[2][3] = {{1, 2, 3}, {4, 5, 6}} at 0x60; int *q = &m2[0][0] at 0x80;
// enum colour { red, green = 5, blue } col = blue at 0x90.
void program(RoadProgram& p)
{
    HostRecordStore& records = p.records();
    const TYPE_INDEX i32{0, 130};
    const TYPE_INDEX ch{0, 132};
    HostRecordStore::StructSpec obj;
    obj.byteSize = 28;
    obj.members = {{"tag0", i32}, {"vals", records.arrayType(i32, 16)}, {"tag", records.arrayType(ch, 6)}};
    obj.offsets = {0, 4, 20};
    const TYPE_INDEX objType = records.structType(obj);
    p.declare(records.typeName("obj", objType));
    p.variable("o", objType, oAt);
    p.variable("po", records.pointerType(objType, p.bits / 8), poAt);
    HostRecordStore::StructSpec word;
    word.byteSize = 4;
    word.members = {{"i", TYPE_INDEX{0, 134}}, {"b", records.arrayType(ch, 4)}};
    word.offsets = {0, 0};
    p.variable("un", records.structType(word), unAt);
    p.variable("m2", records.arrayType(records.arrayType(i32, 12), 24), m2At);
    p.variable("q", records.pointerType(i32, p.bits / 8), qAt);
    const TYPE_INDEX colour = records.enumType("colour", i32, {{"red", 0}, {"green", 5}, {"blue", 6}});
    p.declare(records.typeName("colour", colour));
    p.variable("col", colour, colAt);
    p.poke(oAt, {0, 0, 0, 1, 0, 0, 0, 10, 0, 0, 0, 20, 0, 0, 0, 30, 0, 0, 0, 40, 0x81, 0x82, 0x83, 0x84, 0x85, 0});
    p.poke(poAt, bigEndian(RoadProgram::data + oAt, p.bits / 8));
    p.poke(unAt, {0xC1, 0xC2, 0xC3, 0xC4});
    p.poke(m2At, {0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0, 6});
    p.poke(qAt, bigEndian(RoadProgram::data + m2At, p.bits / 8));
    p.poke(colAt, {0, 0, 0, 6});
}

// The integer a result's text begins with (a truth value's TRUE or FALSE
// is 1 or 0; an enumerator's name after the number is left out).
long long shownNumber(RoadRun& r)
{
    UpdateTreeNode* root = r.root();
    EXPECT_NE(root, nullptr);
    if (root == nullptr)
        return -99999;
    std::string value;
    EXPECT_EQ(r.format(root, 0, value), 0);
    if (value == "TRUE")
        return 1;
    if (value == "FALSE")
        return 0;
    std::size_t used = 0;
    try {
        return std::stoll(value, &used);
    } catch (const std::exception&) {
        ADD_FAILURE() << "not a number: " << value;
        return -99999;
    }
}

// Where a probe's receiver is and what it holds after gcc's statement.
Bytes probeImage(const GccRow& row, unsigned bits, UBYTE8& at)
{
    const long long answer = bits == 64 ? row.probe64 : row.probe32;
    const std::string probe = row.probe;
    if (probe == "q - m2" || probe == "q - o") {
        at = qAt;
        const UBYTE8 base = RoadProgram::data + (probe == "q - m2" ? m2At : oAt);
        return bigEndian(base + static_cast<UBYTE8>(answer), bits / 8);
    }
    const struct {
        const char* name;
        UBYTE8 at;
    } receivers[] = {{"col", colAt},
                     {"m2[1][2]", m2At + 20},
                     {"m2[1][0]", m2At + 12},
                     {"o.vals[2]", oAt + 12},
                     {"o.vals[1]", oAt + 8}};
    for (const auto& receiver : receivers) {
        if (probe == receiver.name) {
            at = receiver.at;
            return bigEndian(static_cast<unsigned long long>(answer), 4);
        }
    }
    ADD_FAILURE() << "no receiver for the probe " << probe;
    return {};
}

// The address text of data + offset at the program's address size.
RoadOracle showsAddress(UBYTE8 offset)
{
    return [=](RoadRun& r) {
        UpdateTreeNode* root = r.root();
        ASSERT_NE(root, nullptr);
        std::string value;
        EXPECT_EQ(r.format(root, 0, value), 0);
        char expected[32];
        std::snprintf(expected, sizeof expected, "0x%0*llX", static_cast<int>(r.program.bits / 4),
                      static_cast<unsigned long long>(RoadProgram::data + offset));
        EXPECT_EQ(value, expected);
    };
}

// Results that are addresses themselves, and the forms C++ refuses.
const RoadCase addressCases[] = {
    {"an element of a member array", L::c, program, "&o.vals[1]", 0, -1, nullptr, 0, nullptr, showsAddress(oAt + 8)},
    {"through a pointer to the structure", L::c, program, "&po->vals[2]", 0, -1, nullptr, 0, nullptr,
     showsAddress(oAt + 12)},
    {"in C++", L::cpp, program, "&o.vals[3]", 0, -1, nullptr, 0, nullptr, showsAddress(oAt + 16)},
    {"a row plus an integer", L::c, program, "m2[1] + 2", 0, -1, nullptr, 0, nullptr, showsAddress(m2At + 20)},
    {"a row less an integer", L::cpp, program, "m2[1] - 1", 0, -1, nullptr, 0, nullptr, showsAddress(m2At + 8)},
    {"C++ has no increment of an enumeration", L::cpp, program, "col++", 11000, 12, "col", RoadCase::noEvaluation,
     nullptr, nullptr},
    {"nor a decrement", L::cpp, program, "--col", 11000, 12, "col", RoadCase::noEvaluation, nullptr, nullptr},
    // C++'s truth literals alone are values of their own type (they were
    // held back as of another type than validated).
    // An enumerator qualified by its enumeration: refused naming the form.
    {"an enumerator named through its enumeration", L::cpp, program, "colour::blue", 11002, 3, "colour::blue",
     RoadCase::noEvaluation, nullptr, nullptr},
    {"true alone", L::cpp, program, "true", 0, -1, nullptr, 0, "true",
     [](RoadRun& r) { EXPECT_EQ(shownNumber(r), 1); }},
    {"false alone", L::cpp, program, "false", 0, -1, nullptr, 0, "false",
     [](RoadRun& r) { EXPECT_EQ(shownNumber(r), 0); }},
    {"true in an expression", L::cpp, program, "true + 1", 0, -1, nullptr, 0, nullptr,
     [](RoadRun& r) { EXPECT_EQ(shownNumber(r), 2); }},
};

} // namespace

TEST_P(RoadSuite, CAddressesAndStepsAnswerWhatGccAnswers)
{
    const unsigned bits = GetParam();
    for (const GccRow& row : gccRows) {
        const long long value = bits == 64 ? row.value64 : row.value32;
        if (row.probe == nullptr) {
            run({row.text, L::c, program, row.text, 0, -1, nullptr, 0, nullptr,
                 [&](RoadRun& r) { EXPECT_EQ(shownNumber(r), value) << row.text; }});
            continue;
        }
        run({row.text, L::c, program, row.text, 1003, -1, nullptr, 0, nullptr, [&](RoadRun& r) {
                 if (!row.pointer) {
                     EXPECT_EQ(shownNumber(r), value) << row.text;
                 }
                 UBYTE8 at = 0;
                 const Bytes expected = probeImage(row, r.program.bits, at);
                 EXPECT_EQ(r.program.peek(at, static_cast<unsigned>(expected.size())), expected) << row.text;
             }});
    }
}

TEST_P(RoadSuite, CAddressesOfElementsAreTypedPointers)
{
    runAll(addressCases);
}
