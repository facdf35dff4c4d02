// End-to-end C cases that once answered other than a C compiler: the type
// of an integer literal by its value, base and suffix (and one that fits no
// type refused), double and float literals and conversions rounded to their
// formats, compound assignments in the usual arithmetic conversions, bool
// receivers holding 0 or 1, operands a compound assignment or a store
// cannot take refused at validation, aggregates where a scalar is needed,
// and sizeof of promoted operands, truth values and literals.

#include <string>
#include <vector>

#include "RoadSuite.h"

namespace {

using L = RoadLanguage;
using Bytes = std::vector<UBYTE1>;
constexpr int skip = RoadCase::noEvaluation;
constexpr int store = 1003;

// int a = 3 at 0x20; double x = 0.1 at 0x28; float y = 0.1f at 0x30;
// unsigned char uc = 200 at 0x34; unsigned short us = 65535 at 0x36;
// bool flag = 1 at 0x38, off = 0 at 0x39; short s = -2 at 0x3A;
// unsigned int u0 = 0 at 0x3C; unsigned short us0 = 0 at 0x40;
// double d = 2.5 at 0x48; float f = 1.5f at 0x50; long big = 7 at 0x58;
// struct point { int x; char c; } pt = {4, 'b'} at 0x60; int arr[3] =
// {1, 2, 3} at 0x70; int *p = &arr[1] at 0x80, *q = &arr[0] at 0x88;
// struct point *pp = &pt at 0x90; int r at 0x98; long double ld = 2.5 at
// 0xA0 (the 12-byte slot with 4-byte addresses, 16 bytes with 8-byte ones);
// enum colour { red, green = 5, blue } col = blue at 0xB0.
// struct wide { unsigned long long x : 40; long long y : 20; unsigned z : 4;
// long long w : 63; } bf = {0x123456789A, -5, 9, -2} at 0xC0; struct {
// unsigned a : 30; } bt = {5} at 0xD0. int &ra = a at 0xE0.
void program(RoadProgram& p)
{
    HostRecordStore& records = p.records();
    const TYPE_INDEX i32{0, 130};
    const TYPE_INDEX ch{0, 132};
    p.variable("a", i32, 0x20);
    p.variable("x", TYPE_INDEX{0, 137}, 0x28);
    p.variable("y", TYPE_INDEX{0, 136}, 0x30);
    p.variable("uc", ch, 0x34);
    p.variable("us", TYPE_INDEX{0, 133}, 0x36);
    p.variable("flag", TYPE_INDEX{0, 144}, 0x38);
    p.variable("off", TYPE_INDEX{0, 144}, 0x39);
    p.variable("s", TYPE_INDEX{0, 129}, 0x3A);
    p.variable("u0", TYPE_INDEX{0, 134}, 0x3C);
    p.variable("us0", TYPE_INDEX{0, 133}, 0x40);
    p.variable("d", TYPE_INDEX{0, 137}, 0x48);
    p.variable("f", TYPE_INDEX{0, 136}, 0x50);
    p.variable("big", TYPE_INDEX{0, static_cast<UBYTE2>(p.bits == 64 ? 155 : 130)}, 0x58);
    HostRecordStore::StructSpec point;
    point.byteSize = 8;
    point.members = {{"x", i32}, {"c", ch}};
    point.offsets = {0, 4};
    const TYPE_INDEX pointType = records.structType(point);
    p.variable("pt", pointType, 0x60);
    p.declare(records.typeName("point", pointType));
    p.variable("arr", records.arrayType(i32, 12), 0x70);
    p.variable("p", records.pointerType(i32, p.bits / 8), 0x80);
    p.variable("q", records.pointerType(i32, p.bits / 8), 0x88);
    p.variable("pp", records.pointerType(pointType, p.bits / 8), 0x90);
    p.variable("r", i32, 0x98);
    p.variable("ld", TYPE_INDEX{0, static_cast<UBYTE2>(p.bits == 64 ? 138 : 139)}, 0xA0);
    const TYPE_INDEX colour = records.enumType("colour", i32, {{"red", 0}, {"green", 5}, {"blue", 6}});
    p.variable("col", colour, 0xB0);
    p.declare(records.typeName("colour", colour));
    HostRecordStore::StructSpec wide;
    wide.byteSize = 16;
    wide.members = {{"x", records.integerType(40, true, 0)},
                    {"y", records.integerType(20, false, 40)},
                    {"z", records.integerType(4, true, 28)},
                    {"w", records.integerType(63, false, 0)}};
    wide.offsets = {0, 0, 4, 8};
    p.variable("bf", records.structType(wide), 0xC0);
    HostRecordStore::StructSpec thirty;
    thirty.byteSize = 4;
    thirty.members = {{"a", records.integerType(30, true, 0)}};
    thirty.offsets = {0};
    p.variable("bt", records.structType(thirty), 0xD0);
    p.variable("ra", records.referenceType(i32), 0xE0);
    p.poke(0xC0, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xFF, 0xFF, 0xB9, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFC});
    p.poke(0xD0, {0, 0, 0, 0x14});
    p.poke(0x20, {0, 0, 0, 3});
    p.poke(0x28, {0x3F, 0xB9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A});
    p.poke(0x30, {0x3D, 0xCC, 0xCC, 0xCD, 200, 0, 0xFF, 0xFF, 1, 0, 0xFF, 0xFE});
    p.poke(0x3C, {0, 0, 0, 0, 0, 0});
    p.poke(0x48, {0x40, 0x04, 0, 0, 0, 0, 0, 0});
    p.poke(0x50, {0x3F, 0xC0, 0, 0});
    p.poke(0x58, p.bits == 64 ? Bytes{0, 0, 0, 0, 0, 0, 0, 7} : Bytes{0, 0, 0, 7});
    p.poke(0x60, {0, 0, 0, 4, 0x82, 0, 0, 0});
    p.poke(0x70, {0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3});
    p.poke(0xA0, p.bits == 64 ? Bytes{0x40, 0, 0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}
                              : Bytes{0, 0, 0, 0, 0, 0, 0, 0xA0, 0, 0x40, 0, 0});
    auto address = [&](UBYTE8 offset, UBYTE8 at) {
        Bytes bytes;
        for (unsigned i = p.bits / 8; i-- > 0;)
            bytes.push_back(static_cast<UBYTE1>((RoadProgram::data + at) >> (8 * i)));
        p.poke(offset, bytes);
    };
    p.poke(0xB0, {0, 0, 0, 6});
    address(0x80, 0x74);
    address(0x88, 0x70);
    address(0x90, 0x60);
    address(0xE0, 0x20);
}

const RoadOracle holds = [](RoadRun& r) { r.expectCondition(0); };

// Refused at validation with the catalogue's message (its insert, the
// refused operand's text, is not compared).
RoadOracle refusedWith(int message)
{
    return [=](RoadRun& r) {
        if (r.reaches(r.dbg.errorText, "DbgExtendedErrorInfo")) {
            const std::string text = catalogueText(message);
            const std::string head = text.substr(0, text.find(' ') + 1);
            EXPECT_NE(r.errorText().find(head), std::string::npos) << r.errorText();
        }
    };
}
const RoadOracle fails = [](RoadRun& r) { r.expectCondition(10000); };

RoadOracle leaves(UBYTE8 offset, Bytes bytes)
{
    return [=](RoadRun& r) { EXPECT_EQ(r.program.peek(offset, static_cast<unsigned>(bytes.size())), bytes); };
}

// The pointer p after the store: the address of arr's element n.
RoadOracle pointsTo(unsigned n)
{
    return [=](RoadRun& r) {
        Bytes bytes;
        for (unsigned i = r.program.bits / 8; i-- > 0;)
            bytes.push_back(static_cast<UBYTE1>((RoadProgram::data + 0x70 + 4 * n) >> (8 * i)));
        EXPECT_EQ(r.program.peek(0x80, r.program.bits / 8), bytes);
    };
}

// A result's text by the program's address size.
RoadOracle showsByBits(const char* text64, const char* text32)
{
    return [=](RoadRun& r) {
        UpdateTreeNode* root = r.root();
        ASSERT_NE(root, nullptr);
        std::string value;
        EXPECT_EQ(r.format(root, 0, value), 0);
        EXPECT_EQ(value, r.program.bits == 64 ? text64 : text32);
    };
}

// The bytes of ld by the program's address size.
RoadOracle ldHolds(Bytes bytes64, Bytes bytes32)
{
    return [=](RoadRun& r) {
        const Bytes& bytes = r.program.bits == 64 ? bytes64 : bytes32;
        EXPECT_EQ(r.program.peek(0xA0, static_cast<unsigned>(bytes.size())), bytes);
    };
}

const RoadCase literalCases[] = {
    {"an int literal is 4 bytes", L::c, program, "sizeof(1) == 4", 0, -1, nullptr, skip, nullptr, holds},
    {"a long literal is as wide as an address", L::c, program, "sizeof(1L) == sizeof(big)", 0, -1, nullptr, skip,
     nullptr, holds},
    {"a hexadecimal literal of 32 bits is unsigned int", L::c, program, "sizeof(0xFFFFFFFF) == 4 && 0xFFFFFFFF > 0", 0,
     -1, nullptr, skip, nullptr, holds},
    {"unsigned int against a negative int literal", L::c, program, "(u0 ^ us0) <= -237", 0, -1, nullptr, skip, nullptr,
     holds},
    {"the remainder of a negated literal by unsigned int", L::c, program, "(-(73 | 169)) % (u0 + 5) == 3", 0, -1,
     nullptr, skip, nullptr, holds},
    {"the complement of a truth value is an int", L::c, program, "~(a == 54) == -1", 0, -1, nullptr, skip, nullptr,
     holds},
    {"a literal beyond every type", L::c, program, "a == 18446744073709551619", 11000, 9, "18446744073709551619", skip,
     nullptr, nullptr},
};

const RoadCase floatingCases[] = {
    {"a double against a double literal", L::c, program, "x == 0.1", 0, -1, nullptr, skip, nullptr, holds},
    {"a float against a float literal", L::c, program, "y == 0.1f", 0, -1, nullptr, skip, nullptr, holds},
    {"a float against a double literal", L::c, program, "y == 0.1", 0, -1, nullptr, skip, nullptr, fails},
    {"a double cast to float", L::c, program, "y == (float)x", 0, -1, nullptr, skip, nullptr, holds},
    {"a literal cast to double", L::c, program, "x == (double)0.1", 0, -1, nullptr, skip, nullptr, holds},
    {"a double less a double literal", L::c, program, "x - 0.1 == 0", 0, -1, nullptr, skip, nullptr, holds},
    {"a double literal is 8 bytes", L::c, program, "sizeof(2.0) == 8 && sizeof(2.0f) == 4", 0, -1, nullptr, skip,
     nullptr, holds},
    {"a float quotient stored into a double", L::c, program, "x = (float)1/3", store, -1, nullptr, 0, nullptr,
     leaves(0x28, {0x3F, 0xD5, 0x55, 0x55, 0x60, 0, 0, 0})},
    // Read once, correctly rounded to the literal's own format (gcc's
    // answers); rounded to long double first, each would round twice.
    {"a double literal just above a halfway point", L::c, program, "d = 9007199254740993.0000000001", store, -1,
     nullptr, 0, nullptr, leaves(0x48, {0x43, 0x40, 0, 0, 0, 0, 0, 1})},
    {"a double literal at the halfway point", L::c, program, "d = 9007199254740993.0", store, -1, nullptr, 0, nullptr,
     leaves(0x48, {0x43, 0x40, 0, 0, 0, 0, 0, 0})},
    {"a float literal just above a halfway point", L::c, program, "f = 16777217.000001f", store, -1, nullptr, 0,
     nullptr, leaves(0x50, {0x4B, 0x80, 0, 1})},
    {"a float literal's subnormal", L::c, program, "f = 1e-40f", store, -1, nullptr, 0, nullptr,
     leaves(0x50, {0x00, 0x01, 0x16, 0xC2})},
    {"a float literal rounding to float's largest", L::c, program, "f = 3.4028235e38f", store, -1, nullptr, 0, nullptr,
     leaves(0x50, {0x7F, 0x7F, 0xFF, 0xFF})},
};

// long double is the program's: 16 bytes with 8-byte addresses, 12 with
// 4-byte addresses (gcc -m32); literals, arithmetic and stores alike.
const RoadCase longDoubleCases[] = {
    {"the size of a long double", L::c, program, "sizeof(ld)", 0, -1, nullptr, 0, nullptr, showsByBits("16", "12")},
    {"the size of a long double literal", L::c, program, "sizeof(1.0L)", 0, -1, nullptr, 0, nullptr,
     showsByBits("16", "12")},
    {"long double arithmetic keeps the program's long double", L::c, program,
     "sizeof(ld * 2) == sizeof(ld) && sizeof(1.0L / 3) == sizeof(ld) && sizeof(ld + 1.0f) == sizeof(ld)", 0, -1,
     nullptr, skip, nullptr, holds},
    {"a complex long double is two long doubles", L::c, program,
     "sizeof(long double _Complex) == 2 * sizeof(ld) && sizeof((long double _Complex)1) == 2 * sizeof(ld)", 0, -1,
     nullptr, skip, nullptr, holds},
    {"a long double product", L::c, program, "ld * 2", 0, -1, nullptr, 0, nullptr,
     showsByBits("+.50000000000000000000E+01", "+.50000000000000000000E+01")},
    {"a long double quotient of literals", L::c, program, "1.0L / 3 == (long double)1 / 3", 0, -1, nullptr, 0, nullptr,
     holds},
    {"a long double compared with a double", L::c, program, "ld == 2.5 && ld * 2 == 5.0L", 0, -1, nullptr, 0, nullptr,
     holds},
    {"a long double quotient stored", L::c, program, "ld = 1.0L / 3", store, -1, nullptr, 0, nullptr,
     ldHolds({0x3F, 0xFD, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x56, 0, 0, 0, 0, 0, 0},
             {0xAB, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xFD, 0x3F, 0, 0})},
    {"an int stored into a long double", L::c, program, "ld = a", store, -1, nullptr, 0, nullptr,
     ldHolds({0x40, 0x00, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0x40, 0, 0})},
    {"a long double compound assignment", L::c, program, "ld *= 2", store, -1, nullptr, 0, nullptr,
     ldHolds({0x40, 0x01, 0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0xA0, 0x01, 0x40, 0, 0})},
    {"a long double into an int", L::c, program, "a = ld * 3", store, -1, nullptr, 0, nullptr,
     leaves(0x20, {0, 0, 0, 7})},
};

// "enum tag" names a type wherever "struct tag" does; a tag of another
// kind is no such tag, as gcc has it.
const RoadCase enumTagCases[] = {
    {"a cast to an enumeration", L::c, program, "(enum colour)5", 0, -1, nullptr, 0, nullptr,
     showsByBits("5 /* green */", "5 /* green */")},
    {"the size of an enumeration", L::c, program, "sizeof(enum colour) == 4 && sizeof(enum colour *) == sizeof(p)", 0,
     -1, nullptr, skip, nullptr, holds},
    {"an enumeration's value compared", L::c, program, "(enum colour)6 == col && (enum colour)5 != col", 0, -1, nullptr,
     skip, nullptr, holds},
    {"a cast value stored", L::c, program, "col = (enum colour)0", store, -1, nullptr, 0, nullptr,
     leaves(0xB0, {0, 0, 0, 0})},
    {"through a pointer to an enumeration", L::c, program, "*(enum colour *)&col == 6", 0, -1, nullptr, skip, nullptr,
     holds},
    {"in C++", L::cpp, program, "sizeof(enum colour) == 4", 0, -1, nullptr, skip, nullptr, holds},
    {"a structure named enum", L::c, program, "sizeof(enum point)", 11002, 3, "point", skip, nullptr, nullptr},
    {"an enumeration named struct", L::c, program, "sizeof(struct colour)", 11002, 3, "colour", skip, nullptr, nullptr},
    {"an enumeration named union", L::c, program, "(union colour)1", 11002, 3, "colour", skip, nullptr, nullptr},
    {"an enumeration not known", L::c, program, "(enum nosuch)1", 11002, 3, "nosuch", skip, nullptr, nullptr},
    {"a structure still named struct", L::c, program, "sizeof(struct point) == 8", 0, -1, nullptr, skip, nullptr,
     holds},
};

const RoadCase compoundCases[] = {
    {"int *= double", L::c, program, "a *= 1.5", store, -1, nullptr, 0, nullptr, leaves(0x20, {0, 0, 0, 4})},
    {"int -= double", L::c, program, "a -= 0.5", store, -1, nullptr, 0, nullptr, leaves(0x20, {0, 0, 0, 2})},
    {"int /= double", L::c, program, "a /= 0.5", store, -1, nullptr, 0, nullptr, leaves(0x20, {0, 0, 0, 6})},
    {"unsigned char /= int", L::c, program, "uc /= 300", store, -1, nullptr, 0, nullptr, leaves(0x34, {0})},
    {"unsigned short %= int", L::c, program, "us %= 65537", store, -1, nullptr, 0, nullptr, leaves(0x36, {0xFF, 0xFF})},
    {"int /= a wider literal", L::c, program, "a /= 4294967296", store, -1, nullptr, 0, nullptr,
     leaves(0x20, {0, 0, 0, 0})},
    {"short += double", L::c, program, "s += 1.5", store, -1, nullptr, 0, nullptr, leaves(0x3A, {0, 0})},
};

const RoadCase boolCases[] = {
    {"bool++", L::c, program, "flag++", store, -1, nullptr, 0, nullptr, leaves(0x38, {1})},
    {"++bool", L::c, program, "++flag", store, -1, nullptr, 0, nullptr, leaves(0x38, {1})},
    {"bool += 1", L::c, program, "flag += 1", store, -1, nullptr, 0, nullptr, leaves(0x38, {1})},
    {"bool <<= 1", L::c, program, "flag <<= 1", store, -1, nullptr, 0, nullptr, leaves(0x38, {1})},
    {"bool-- from 0", L::c, program, "off--", store, -1, nullptr, 0, nullptr, leaves(0x39, {1})},
    {"bool -= 2", L::c, program, "flag -= 2", store, -1, nullptr, 0, nullptr, leaves(0x38, {1})},
    {"bool ^= 3", L::c, program, "flag ^= 3", store, -1, nullptr, 0, nullptr, leaves(0x38, {1})},
    {"bool ^= 1", L::c, program, "flag ^= 1", store, -1, nullptr, 0, nullptr, leaves(0x38, {0})},
};

const RoadCase operandCases[] = {
    {"a pointer steps by an integer", L::c, program, "p += 1", store, -1, nullptr, 0, nullptr, pointsTo(2)},
    {"a pointer steps back", L::c, program, "p -= 1", store, -1, nullptr, 0, nullptr, pointsTo(0)},
    {"a pointer steps by no floating value", L::c, program, "p += 1.5", 11000, -1, nullptr, skip, nullptr,
     refusedWith(12)},
    {"the remainder of a double", L::c, program, "d %= 2", 11000, -1, nullptr, skip, nullptr, refusedWith(15)},
    {"a double shifted", L::c, program, "d <<= 1", 11000, -1, nullptr, skip, nullptr, refusedWith(15)},
    {"a float or-ed", L::c, program, "f |= 1", 11000, -1, nullptr, skip, nullptr, refusedWith(15)},
    {"a pointer plus a pointer", L::c, program, "p += q", 11000, -1, nullptr, skip, nullptr, refusedWith(12)},
    {"a pointer less a pointer stored into a pointer", L::c, program, "p -= q", 11000, -1, nullptr, skip, nullptr,
     refusedWith(12)},
    {"a pointer multiplied", L::c, program, "p *= 2", 11000, -1, nullptr, skip, nullptr, refusedWith(14)},
    {"a floating value into a pointer", L::c, program, "p = 1.5", 11000, -1, nullptr, skip, nullptr, refusedWith(12)},
};

const RoadCase aggregateCases[] = {
    {"a cast to a structure", L::c, program, "big = (struct point)pt", 11000, -1, nullptr, skip, nullptr,
     refusedWith(12)},
    {"a cast to an array", L::c, program, "r = (int[3])arr", 11000, -1, nullptr, skip, nullptr, refusedWith(12)},
    {"a structure into a long", L::c, program, "big = *pp", 11000, -1, nullptr, skip, nullptr, refusedWith(12)},
    {"a structure into a structure", L::c, program, "pt = *pp", store, -1, nullptr, 0, nullptr, nullptr},
};

const RoadCase sizeofCases[] = {
    {"a negated char is an int", L::c, program, "sizeof(-uc) == 4 && sizeof(+uc) == 4 && sizeof(-s) == 4", 0, -1,
     nullptr, skip, nullptr, holds},
    {"the char itself keeps its size", L::c, program, "sizeof(uc) == 1 && sizeof(s) == 2", 0, -1, nullptr, skip,
     nullptr, holds},
    {"a truth value is an int in C", L::c, program, "sizeof(a < 4) == 4 && sizeof(!a) == 4", 0, -1, nullptr, skip,
     nullptr, holds},
    {"a truth value is a bool in C++", L::cpp, program, "sizeof(a < 4) == 1 && sizeof(!a) == 1", 0, -1, nullptr, skip,
     nullptr, holds},
    {"a character literal is an int in C", L::c, program, "sizeof('a') == 4", 0, -1, nullptr, skip, nullptr, holds},
    {"a character literal is a char in C++", L::cpp, program, "sizeof('a') == 1", 0, -1, nullptr, skip, nullptr, holds},
    {"a string literal is its array", L::c, program, "sizeof(\"abc\") == 4", 0, -1, nullptr, skip, nullptr, holds},
    {"what a pointer to an array points to is the array", L::c, program,
     "sizeof(*&arr) == 12 && sizeof(*&arr) / sizeof(*arr) == 3 && sizeof(*&pt) == sizeof(pt) && sizeof(*p) == 4", 0, -1,
     nullptr, skip, nullptr, holds},
    {"the same in C++", L::cpp, program, "sizeof(*&arr) == 12", 0, -1, nullptr, skip, nullptr, holds},
    {"literals side by side are one array", L::c, program, "sizeof(\"ab\" \"c\") == 4 && sizeof(\"\") == 1", 0, -1,
     nullptr, skip, nullptr, holds},
    {"a wide literal is its array of wchar_t", L::c, program,
     "sizeof(L\"ab\") == 3 * sizeof(L'a') && sizeof(L\"a\" L\"bc\") == 4 * sizeof(L'a')", 0, -1, nullptr, skip, nullptr,
     holds},
};

// A cast to a reference is the object referred to, as g++ has it: read,
// stored into, measured and addressed as that object, its bytes taken as
// the reference's type; only an object that has an address can be cast so.
const RoadCase referenceCastCases[] = {
    {"a cast to a reference shown as a result", L::cpp, program, "(int&)a", 0, -1, nullptr, 0, nullptr,
     showsByBits("3", "3")},
    {"a named cast to a reference shown as a result", L::cpp, program, "static_cast<int&>(a)", 0, -1, nullptr, 0,
     nullptr, showsByBits("3", "3")},
    {"a cast to a reference is the object as an operand", L::cpp, program,
     "(int&)a + 1 == 4 && sizeof((int&)a) == 4 && &(int&)a == &a && ((point&)pt).x == 4 && "
     "reinterpret_cast<int&>(arr[1]) == 2",
     0, -1, nullptr, skip, nullptr, holds},
    {"a store through a cast to a reference", L::cpp, program, "(int&)a = 5", store, -1, nullptr, 0, nullptr,
     leaves(0x20, {0, 0, 0, 5})},
    {"a compound assignment through a named cast", L::cpp, program, "static_cast<int&>(a) += 2", store, -1, nullptr, 0,
     nullptr, leaves(0x20, {0, 0, 0, 5})},
    {"an increment through a cast to a reference", L::cpp, program, "((int&)a)++", store, -1, nullptr, 0, nullptr,
     leaves(0x20, {0, 0, 0, 4})},
    {"a narrower reference stores its own bytes", L::cpp, program, "(unsigned char&)a = 1", store, -1, nullptr, 0,
     nullptr, leaves(0x20, {1, 0, 0, 3})},
    {"a reference is measured as what it refers to", L::cpp, program,
     "sizeof(int&) == 4 && sizeof(point&) == 8 && sizeof(ra) == 4 && sizeof((char&)ra) == 1", 0, -1, nullptr, skip,
     nullptr, holds},
    {"a reference variable cast to a reference", L::cpp, program, "(unsigned char&)ra = 2", store, -1, nullptr, 0,
     nullptr, leaves(0x20, {2, 0, 0, 3})},
    {"a literal has no address to refer to", L::cpp, program, "(int&)5", 11000, -1, nullptr, skip, nullptr,
     refusedWith(15)},
    {"nor has a sum", L::cpp, program, "static_cast<int&>(a + 1)", 11000, -1, nullptr, skip, nullptr, refusedWith(15)},
};

// Bit fields of any width up to their type's, in a unit of 4 bytes or, when
// their bits reach past the fourth, of 8: their values take part in
// arithmetic as the integers they promote to (int when narrower than int,
// else their declared type), and a store changes their own bits alone.
// Neither sizeof nor & takes a field itself.
const Bytes wideRest = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFC};
const RoadCase bitFieldCases[] = {
    {"a 40-bit field", L::c, program, "bf.x == 0x123456789A && bf.x + 1 == 0x123456789B && bf.x >> 32 == 0x12", 0, -1,
     nullptr, skip, nullptr, holds},
    {"a 40-bit field promotes to its declared type", L::c, program, "sizeof(bf.x + 0) == 8 && sizeof(bf.z + 0) == 4", 0,
     -1, nullptr, skip, nullptr, holds},
    {"signed fields in an 8-byte unit", L::c, program, "bf.y == -5 && bf.y + 1 == -4 && -bf.y == 5 && bf.w == -2", 0,
     -1, nullptr, skip, nullptr, holds},
    {"fields of both units together", L::c, program, "bf.z + bf.x == 0x12345678A3 && ~bf.z == -10", 0, -1, nullptr,
     skip, nullptr, holds},
    {"a field whose bits fill four bytes", L::c, program, "bt.a + 1 == 6 && bt.a * 2 == 10", 0, -1, nullptr, skip,
     nullptr, holds},
    {"a 40-bit field stored", L::c, program, "bf.x = 0xFEDCBA9876", store, -1, nullptr, 0, nullptr,
     [](RoadRun& r) {
         EXPECT_EQ(r.program.peek(0xC0, 8), (Bytes{0xFE, 0xDC, 0xBA, 0x98, 0x76, 0xFF, 0xFF, 0xB9}));
         EXPECT_EQ(r.program.peek(0xC8, 8), wideRest);
     }},
    {"a value wider than the field keeps its low bits", L::c, program, "bf.x = 0x1FFFFFFFFFF", store, -1, nullptr, 0,
     nullptr, leaves(0xC0, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xB9})},
    {"a 40-bit field incremented", L::c, program, "bf.x += 1", store, -1, nullptr, 0, nullptr,
     leaves(0xC0, {0x12, 0x34, 0x56, 0x78, 0x9B, 0xFF, 0xFF, 0xB9})},
    {"a 40-bit field post-incremented", L::c, program, "bf.x++", store, -1, nullptr, 0, nullptr,
     leaves(0xC0, {0x12, 0x34, 0x56, 0x78, 0x9B, 0xFF, 0xFF, 0xB9})},
    // A field whose unit is as wide as an integer type the expression uses
    // elsewhere is still a field.
    {"a 4-bit field beside an unsigned int", L::c, program, "bf.z - 10 < 0 && bf.z - 10u > 0", 0, -1, nullptr, skip,
     nullptr, holds},
    // Stores whose value validation types as the field's built-in integer.
    {"a signed field in an 8-byte unit stored", L::c, program, "bf.y = -3", store, -1, nullptr, 0, nullptr,
     leaves(0xC0, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xFF, 0xFF, 0xD9})},
    {"a 63-bit field stored", L::c, program, "bf.w = 0x3FFFFFFFFFFFFFFF", store, -1, nullptr, 0, nullptr,
     leaves(0xC8, {0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE})},
    {"a field whose bits fill four bytes stored", L::c, program, "bt.a = 7", store, -1, nullptr, 0, nullptr,
     leaves(0xD0, {0, 0, 0, 0x1C})},
    // A field has no size in bytes and no address of its own (gcc and g++
    // refuse both); the structure holding it has, and its value a size.
    {"the size of a field", L::c, program, "sizeof(bf.z)", 11000, 10, "bf.z", skip, nullptr, nullptr},
    {"the size of a 40-bit field", L::c, program, "sizeof bf.x", 11000, 10, "bf.x", skip, nullptr, nullptr},
    {"the size of a field in C++", L::cpp, program, "sizeof((bt.a))", 11000, 10, "bt.a", skip, nullptr, nullptr},
    {"the size of a field in a sum", L::c, program, "1 + sizeof(bf.z)", 11000, 10, "bf.z", skip, nullptr, nullptr},
    {"the address of a field", L::c, program, "&bf.y", 11000, 10, "bf.y", skip, nullptr, nullptr},
    {"the address of a field in C++", L::cpp, program, "&bt.a", 11000, 10, "bt.a", skip, nullptr, nullptr},
    {"a reference to a field", L::cpp, program, "(long long&)bf.w", 11000, 10, "bf.w", skip, nullptr, nullptr},
    {"the structure and a field's value are measured", L::c, program,
     "sizeof(bf) == 16 && sizeof(bt) == 4 && sizeof(bf.z + 1) == 4 && sizeof(-bt.a) == 4 && (char *)&bt - (char *)&bf "
     "== 16",
     0, -1, nullptr, skip, nullptr, holds},
};

} // namespace

TEST_P(RoadSuite, CBitFieldsOfAnyWidthAreIntegers)
{
    runAll(bitFieldCases);
}
TEST_P(RoadSuite, CppCastsToReferencesAreTheObject)
{
    runAll(referenceCastCases);
}
TEST_P(RoadSuite, CIntegerLiteralsTakeTheirTypes)
{
    runAll(literalCases);
}
TEST_P(RoadSuite, CFloatingLiteralsAndConversionsRoundToTheirFormat)
{
    runAll(floatingCases);
}
TEST_P(RoadSuite, CLongDoubleIsTheProgramsLongDouble)
{
    runAll(longDoubleCases);
}
TEST_P(RoadSuite, CEnumTagsNameTypes)
{
    runAll(enumTagCases);
}
TEST_P(RoadSuite, CCompoundAssignmentsConvertAsTheBinaryOperator)
{
    runAll(compoundCases);
}
TEST_P(RoadSuite, CBoolReceiversHoldZeroOrOne)
{
    runAll(boolCases);
}
TEST_P(RoadSuite, CCompoundAssignmentOperandsCheckedAtValidation)
{
    runAll(operandCases);
}
TEST_P(RoadSuite, CAggregatesWhereAScalarIsNeededRefused)
{
    runAll(aggregateCases);
}
TEST_P(RoadSuite, CSizeofMeasuresThePromotedOperand)
{
    runAll(sizeofCases);
}
