/*
 * Exercises the simulated host from its memory up to its service slots. A sparse byte memory has
 * per-byte read and write permissions, a small DWARF expression evaluator reads from that memory,
 * and code page names and conversions are checked. The SVC calls answer from the host's type and
 * symbol records, its contexts, registers, call stack and settings. Plain TEST cases drive
 * MemoryImage, dwarf::evaluate and the codepage functions directly. TEST_F cases fill the
 * fixture's host through records(), addContext, addRegister and similar setters, then read the
 * values back through SVC or the host's slot table. The later cases check the per-slot call log
 * and the programmed failures and throws.
 */
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostRecordAccess.h"
#include "services/InvalidOp.h"
#include "services/SVC.h"
#include "testhost/CodePageConverter.h"
#include "testhost/DwarfExpression.h"
#include "testhost/MemoryImage.h"
#include "testhost/TestHostFixture.h"

namespace {

// ---------------------------------------------------------------------------
// Memory image

TEST(MemoryImage, ReadsStopAtUnmappedOrUnreadableBytesAndWritesAtUnwritableOnes)
{
    // After these calls 0x100..0x105 are mapped and 0x102 is mapped but unreadable; marking
    // 0x200..0x201 unwritable does not map them, as isMapped shows below.
    MemoryImage m;
    m.storeBigEndian(0x100, 0x01020304, 4);
    m.store(0x104, {5, 6});
    m.markUnreadable(0x102, 1);
    m.markUnwritable(0x200, 2);

    unsigned char buffer[8] = {};
    // A read returns how many bytes it copied from the start address, stopping at the first byte
    // that is unmapped or unreadable.
    EXPECT_EQ(m.read(0x100, 2, buffer), 2u);
    EXPECT_EQ(buffer[0], 0x01);
    EXPECT_EQ(buffer[1], 0x02);
    EXPECT_EQ(m.read(0x100, 6, buffer), 2u); // unreadable byte at 0x102
    EXPECT_EQ(m.read(0x103, 4, buffer), 3u); // nothing mapped at 0x106
    EXPECT_EQ(m.read(0x300, 1, buffer), 0u);

    const unsigned char data[4] = {9, 9, 9, 9};
    // Writes stop only at an unwritable byte: 0x1FE and 0x1FF were never stored to, yet the write
    // fills and maps them, so the count is 2.
    EXPECT_EQ(m.write(0x1FE, 4, data), 2u); // stops at 0x200
    EXPECT_TRUE(m.isMapped(0x1FF));
    EXPECT_FALSE(m.isMapped(0x200));
    EXPECT_EQ(m.bigEndian(0x100, 4), 0x01020304u); // inspection ignores read permission
    // bigEndian of an unmapped byte gives 0 rather than failing.
    EXPECT_EQ(m.bigEndian(0xFFFFFFFFFFFFFFFFull, 1), 0u);
    m.store(0xFFFFFFFFFFFFFFFFull, {0xAB, 0xCD}); // wraps to address 0
    // The second stored byte, 0xCD, lands at address 0 after the wrap.
    EXPECT_EQ(m.bigEndian(0, 1), 0xCDu);
}

// Stores that overlap, fill gaps between and run on from what is mapped
// read back as one memory: the blocks they are kept in do not show.
TEST(MemoryImage, OverlappingAndAdjacentStoresReadAsOne)
{
    // The fills cover 0x1000..0x1007 and 0x1010..0x1017, the twelve-byte store 0x1006..0x1011, and
    // the last store 0x1018, so one run of 25 mapped bytes starts at 0x1000.
    MemoryImage m;
    m.fill(0x1000, 8, 0x11);
    m.fill(0x1010, 8, 0x22);
    m.store(0x1006, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}); // over both and the gap
    m.store(0x1018, {0x33});                                  // runs on from the second
    std::vector<std::uint8_t> all(26);
    // The 26th element keeps its initial 0 because the read stops at the unmapped 0x1019.
    ASSERT_EQ(m.read(0x1000, 26, all.data()), 25u); // 0x1019 is not mapped
    EXPECT_EQ(all, (std::vector<std::uint8_t>{0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 1,    2,    3,    4,    5,    6, 7, 8,
                                              9,    10,   11,   12,   0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x33, 0}));
    // bytes() does not stop at unmapped memory: 0x0FFE and 0x0FFF come back as 0 beside the two
    // filled bytes.
    EXPECT_EQ(m.bytes(0x0FFE, 4), (std::vector<std::uint8_t>{0, 0, 0x11, 0x11}));
    // A large store is read back whole.
    std::vector<std::uint8_t> large(1u << 20);
    // Byte i holds i*7 truncated to 8 bits, so each position can be checked on its own.
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<std::uint8_t>(i * 7);
    m.store(0x200000, large);
    std::vector<std::uint8_t> back(large.size());
    EXPECT_EQ(m.read(0x200000, static_cast<std::uint32_t>(back.size()), back.data()), back.size());
    EXPECT_EQ(back, large);
    unsigned char nine = 9;
    // A one-byte write inside the large store changes only that byte; its neighbour keeps its
    // pattern value.
    EXPECT_EQ(m.write(0x200000 + 12345, 1, &nine), 1u);
    EXPECT_EQ(m.bigEndian(0x200000 + 12345, 1), 9u);
    EXPECT_EQ(m.bigEndian(0x200000 + 12346, 1), static_cast<std::uint8_t>(12346 * 7));
}

// TEST_F cases get the fixture's host, and the SVC calls below answer from it, so what is put into
// host.records(), host.memory() and the setters is what they read back.
class SimulatedHost : public TestHostFixture {};

TEST_F(SimulatedHost, MemorySlotsAnswerPartialReadsAndWrites)
{
    host.memory().store(0x10, {1, 2, 3});
    host.memory().markUnwritable(0x22, 1);
    unsigned char buffer[4] = {};
    UBYTE4 count = 0;
    DBG2_SERVICE_FUNCTIONS& t = host.table();
    // The first EE_ADDR field is the address width: 64 and 32 are accepted, while 17 gives 1.
    EXPECT_EQ(t.Expr2ReadMemory(nullptr, EE_ADDR{64, 0x10, 0}, 3, buffer, &count), 0);
    EXPECT_EQ(count, 3u);
    // Reading four bytes copies the three mapped ones, sets count to 3 and returns 6.
    EXPECT_EQ(t.Expr2ReadMemory(nullptr, EE_ADDR{64, 0x10, 0}, 4, buffer, &count), 6);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(t.Expr2ReadMemory(nullptr, EE_ADDR{17, 0x10, 0}, 1, buffer, &count), 1); // bad width
    EXPECT_EQ(t.Expr2WriteMemory(nullptr, EE_ADDR{32, 0x20, 0}, 4, buffer, &count), 0);
    EXPECT_EQ(count, 2u); // a short write is reported by its count
    // A write that stores some bytes returns 0 with a short count; a write that starts on the
    // unwritable 0x22 stores nothing and returns 6 with count 0.
    EXPECT_EQ(t.Expr2WriteMemory(nullptr, EE_ADDR{32, 0x22, 0}, 4, buffer, &count), 6);
    EXPECT_EQ(count, 0u);
}

// ---------------------------------------------------------------------------
// DWARF subset

TEST(DwarfSubset, Operations)
{
    // Memory is big-endian: the eight bytes at 0x1000 hold 0x2000, the two at 0x2000 hold 0xFFFE,
    // and the four at 0x3000 hold 0x4000, which the deref rows read.
    MemoryImage m;
    m.storeBigEndian(0x1000, 0x0000000000002000ull, 8);
    m.storeBigEndian(0x2000, 0xFFFE, 2);
    m.storeBigEndian(0x3000, 0x00004000, 4);
    dwarf::Inputs in;
    in.memory = &m;
    // fbreg(-16) gives 0x8000 - 16 = 0x7FF0, and push_object_address plus 0x24 gives 0x9024.
    in.frameBase = 0x8000;
    in.objectAddress = 0x9000;
    using dwarf::Builder;
    // Each row pairs an expression with the value left on top of the stack. Negative constants are
    // compared as 64-bit two's complement. over turns 3,1 into 3,1,3, and two plus ops give 7. lt
    // compares signed, so -1 < 0 gives 1. deref_size 2 zero-extends 0xFFFE.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::uint64_t value;
    } rows[] = {
        {"addr", Builder().addr(0x123456789A).bytes(), 0x123456789Aull},
        {"const1u", Builder().const1u(200).bytes(), 200},
        {"const2s", Builder().const2s(-2).bytes(), std::uint64_t(-2)},
        {"const4s", Builder().const4s(-70000).bytes(), std::uint64_t(-70000)},
        {"const8u", Builder().const8u(0x8000000000000001ull).bytes(), 0x8000000000000001ull},
        {"constu", Builder().constU(300).bytes(), 300},
        {"consts", Builder().constS(-129).bytes(), std::uint64_t(-129)},
        {"lit", Builder().lit(0).lit(31).plus().bytes(), 31},
        {"fbreg", Builder().fbreg(-16).bytes(), 0x7FF0},
        {"object", Builder().pushObjectAddress().plusUconst(0x24).bytes(), 0x9024},
        {"deref", Builder().addr(0x1000).deref().bytes(), 0x2000},
        {"deref chain", Builder().addr(0x1000).deref().derefSize(2).bytes(), 0xFFFE},
        {"deref_size 4", Builder().constU(0x3000).derefSize(4).lit(4).plus().bytes(), 0x4004},
        {"mul", Builder().lit(6).lit(7).op(dwarf::DW_OP_mul).bytes(), 42},
        {"and", Builder().const1u(0xF7).const1u(0x0F).op(dwarf::DW_OP_and).bytes(), 7},
        {"or", Builder().lit(4).lit(1).op(dwarf::DW_OP_or).bytes(), 5},
        {"dup", Builder().lit(3).op(dwarf::DW_OP_dup).plus().bytes(), 6},
        {"over", Builder().lit(3).lit(1).op(dwarf::DW_OP_over).plus().plus().bytes(), 7},
        {"lt signed", Builder().constS(-1).lit(0).op(dwarf::DW_OP_lt).bytes(), 1},
        {"gt", Builder().lit(2).lit(5).op(dwarf::DW_OP_gt).bytes(), 0},
        // bra jumps over the lit 9 when the value it takes is not zero;
        // skip jumps always.
        {"bra taken", Builder().lit(1).lit(1).jump(dwarf::DW_OP_bra, 1).lit(9).bytes(), 1},
        {"bra not taken", Builder().lit(1).lit(0).jump(dwarf::DW_OP_bra, 1).lit(9).bytes(), 9},
        {"skip", Builder().lit(2).jump(dwarf::DW_OP_skip, 1).lit(9).bytes(), 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // evaluate runs the whole byte string against in; ok false carries an error text that the
        // ASSERT prints.
        dwarf::Result r = dwarf::evaluate(row.bytes.data(), std::uint32_t(row.bytes.size()), in);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.value, row.value);
    }

    // With a four-byte address size, addr takes a four-byte operand, so the expression is five
    // bytes.
    in.addressSize = 4;
    std::vector<std::uint8_t> addr4 = Builder().addr(0x1234, 4).bytes();
    EXPECT_EQ(dwarf::evaluate(addr4.data(), 5, in).value, 0x1234u);

    // bare has no frame base and no object address, so fbreg and push_object_address fail against
    // it; 0x5000 is unmapped in m.
    dwarf::Inputs bare;
    bare.memory = &m;
    // The failures are a binary op with one value on the stack, a refused opcode, a const4u with
    // two of its four operand bytes, jumps landing past the end or before the start, bra on an
    // empty stack, and no bytes at all.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } failures[] = {
        {"underflow", Builder().lit(1).plus().bytes()},
        {"unsupported", Builder().op(0x96).bytes()},
        {"no frame base", Builder().fbreg(8).bytes()},
        {"no object", Builder().pushObjectAddress().bytes()},
        {"unreadable", Builder().addr(0x5000).deref().bytes()},
        {"truncated", {dwarf::DW_OP_const4u, 0, 1}},
        {"jump outside", Builder().lit(1).jump(dwarf::DW_OP_skip, 5).bytes()},
        {"jump before", Builder().lit(1).jump(dwarf::DW_OP_skip, -5).bytes()},
        {"bra without a value", Builder().jump(dwarf::DW_OP_bra, 0).bytes()},
        {"empty", {}},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.what);
        EXPECT_FALSE(dwarf::evaluate(f.bytes.data(), std::uint32_t(f.bytes.size()), bare).ok);
    }
}

// ---------------------------------------------------------------------------
// Code pages

TEST(CodePages, NamesAndConversions)
{
    // A null page name means page 1047, an unknown name gives an empty string, and convert also
    // accepts the page number without its prefix.
    EXPECT_EQ(codepage::iconvName("QUV-1047"), "CP1047");
    EXPECT_EQ(codepage::iconvName("QUV-0037"), "CP037");
    EXPECT_EQ(codepage::iconvName(nullptr), "CP1047");
    EXPECT_EQ(codepage::iconvName("nonsense"), "");
    EXPECT_EQ(codepage::iconvName("QUV-1200"), "UTF-16BE");
#if !defined(_WIN32)
    // A page iconv knows by another alias alone.
    EXPECT_EQ(codepage::iconvName("277"), "EBCDIC-CP-DK");
    EXPECT_EQ(codepage::iconvName("QUV-0278"), "CP278");
#endif

    unsigned char ebcdic[8] = {};
    // The second argument picks the direction: 0 converts UTF-8 into the page, 2 the page into
    // UTF-8, 1 into UTF-16 and 3 into wchar_t; the result is the size the whole output needs.
    ASSERT_EQ(codepage::convert("QUV-1047", 0, "AB", 2, ebcdic, sizeof ebcdic), 2);
    EXPECT_EQ(ebcdic[0], 0xC1);
    EXPECT_EQ(ebcdic[1], 0xC2);
    char utf8[8] = {};
    ASSERT_EQ(codepage::convert("1047", 2, ebcdic, 2, utf8, sizeof utf8), 2);
    EXPECT_STREQ(utf8, "AB");

    std::uint16_t utf16[4] = {};
    // Into UTF-16, room and result are in bytes, so two characters give 4.
    ASSERT_EQ(codepage::convert("1047", 1, ebcdic, 2, utf16, sizeof utf16), 4);
    EXPECT_EQ(utf16[0], u'A');
    EXPECT_EQ(utf16[1], u'B');

    wchar_t wide[4] = {L'x', L'x', L'x', L'x'};
    // Into wchar_t, room and result count wchar_t units and include a terminator, so AB gives 3
    // and wide ends in a null.
    ASSERT_EQ(codepage::convert("1047", 3, ebcdic, 2, wide, 4), 3); // a terminator counted
    EXPECT_EQ(std::wcscmp(wide, L"AB"), 0);

    // Less room than needed: only the room is written, the whole need is answered.
    unsigned char small[1] = {0};
    EXPECT_EQ(codepage::convert("1047", 0, "ABC", 3, small, 1), 3);
    EXPECT_EQ(small[0], 0xC1);

    // Page 1200: big-endian UTF-16, a surrogate pair as one character.
    const unsigned char pair[4] = {0xD8, 0x3D, 0xDE, 0x00};
    // Four source bytes, one surrogate pair, become a single four-byte UTF-8 character.
    ASSERT_EQ(codepage::convert("QUV-1200", 2, pair, 4, utf8, sizeof utf8), 4);
    EXPECT_EQ(std::string(utf8, 4), "\xF0\x9F\x98\x80");

    // An unknown page and an unknown direction both give -1.
    EXPECT_EQ(codepage::convert("QUV-99999", 0, "A", 1, small, 1), -1);
    EXPECT_EQ(codepage::convert("1047", 7, "A", 1, small, 1), -1);
}

TEST(CodePages, DbcsPagesShiftOutAndIn)
{
#if defined(_WIN32)
    GTEST_SKIP() << "the Windows test host converts no DBCS page";
#endif
    // "A" then a Japanese character: mixed EBCDIC with SO ... SI around it.
    const char* text = "A\xE6\x97\xA5";
    unsigned char mixed[16] = {};
    // The five bytes are 0xC1 for A, 0x0E, two bytes for the double-byte character, then 0x0F;
    // converting back gives the four UTF-8 bytes.
    std::int32_t n = codepage::convert("QUV-0939", 0, text, 4, mixed, sizeof mixed);
    ASSERT_EQ(n, 5);
    EXPECT_EQ(mixed[0], 0xC1);
    EXPECT_EQ(mixed[1], 0x0E);
    EXPECT_EQ(mixed[4], 0x0F);
    char back[16] = {};
    ASSERT_EQ(codepage::convert("QUV-0939", 2, mixed, 5, back, sizeof back), 4);
    EXPECT_STREQ(back, text);
}

// ---------------------------------------------------------------------------
// Records, contexts and the service slots

TEST_F(SimulatedHost, ClassRecordsReadThroughTheAccessors)
{
    HostRecordStore& r = host.records();
    TYPE_INDEX intType = r.integerType(32, false);
    TYPE_INDEX base = r.classType({.name = "Base", .byteSize = 4, .members = {{.name = "b", .type = intType}}});
    std::vector<UBYTE1> loc = dwarf::Builder().pushObjectAddress().plusUconst(8).bytes();
    // Derived has one base and three data members, so memberCount is 4 and its field list holds
    // the base entry first, then x, s and d in declaration order.
    TYPE_INDEX klass =
        r.classType({.name = "Derived",
                     .name2 = "ns::Derived",
                     .byteSize = 16,
                     .bases = {{.type = base, .offset = 0}},
                     .members = {{.name = "x", .type = intType, .offset = 4},
                                 {.name = "s", .type = intType, .isStatic = true, .storageName = "Derived::s"},
                                 {.name = "d", .type = intType, .location = loc}}});

    const _TYPE_ENTRY* e = SVC::ExprGetTypeEntry(nullptr, klass);
    ASSERT_EQ(typeEntryLeaf(*e), TE_CLASS);
    EXPECT_STREQ(typeEntryName(*e), "Derived");
    EXPECT_STREQ(classEntrySecondName(*e), "ns::Derived");
    EXPECT_EQ(classByteSize(e->klass), 16u);
    EXPECT_EQ(e->klass.memberCount, 4);
    EXPECT_EQ(SVC::Expr2GetTypeByName(nullptr, "Derived", 0), e);

    const _TYPE_ENTRY* list = SVC::ExprGetTypeEntry(nullptr, e->klass.fieldList);
    ASSERT_EQ(list->list.kind, UBYTE4(TE_LIST_TYPES));
    std::vector<const _TYPE_ENTRY*> fields;
    for (const TNtypeListNode* n = list->list.first.types; n != nullptr; n = n->next)
        fields.push_back(SVC::ExprGetTypeEntry(nullptr, n->type));
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[0]->leaf, TE_BASECLASS);
    EXPECT_EQ(baseOffset(fields[0]->baseclass), 0u);
    EXPECT_EQ(memberOffset(fields[1]->member), 4u);
    EXPECT_STREQ(memberStorageName(fields[2]->member), "Derived::s");
    EXPECT_TRUE(memberIsStatic(fields[2]->member));
    // d is placed by its location expression, so its stored offset is 0 and its bytes come back
    // through memberLocationExpression.
    DwarfLocation where = memberLocationExpression(fields[3]->member);
    ASSERT_EQ(where.length, loc.size());
    EXPECT_EQ(std::memcmp(where.bytes, loc.data(), loc.size()), 0);
    EXPECT_EQ(memberOffset(fields[3]->member), 0u);

    TYPE_INDEX color = r.enumType("color", intType, {{"red", 0}, {"blue", 7}});
    const _TYPE_ENTRY* en = SVC::ExprGetTypeEntry(nullptr, color);
    EXPECT_TRUE(typeIndexEqual(typeEntryInnerType(*en), intType));
    const _TYPE_ENTRY* enumerators = SVC::ExprGetTypeEntry(nullptr, en->enumeration.enumeratorList);
    const TNenumeratorNode* blue = enumerators->list.first.enumerators->next;
    EXPECT_STREQ(blue->name, "blue");
    EXPECT_EQ(enumeratorValue(*blue), 7u);

    // Five digits and a sign take six half-bytes, that is three bytes; a scale of -2 reads back as
    // 2 decimal places.
    TYPE_INDEX packed = r.packedDecimalType(5, -2, true);
    const _TYPE_ENTRY* p = SVC::ExprGetTypeEntry(nullptr, packed);
    EXPECT_EQ(p->packed.byteLength, 3);
    EXPECT_EQ(p->packed.decimalPlaces, 2);
}

TEST(HostRecordAccess, SymbolEntryFieldsByStorageCode)
{
    HostRecordStore r;
    TYPE_INDEX t{HostRecordStore::kModule, 1};
    // 0x100000010 does not fit in 32 bits; the accessors join its high and low words back into one
    // 64-bit offset.
    _SYMBOL_ENTRY& st = r.staticVariable("s", t, 4, 0x100000010ull);
    EXPECT_EQ(symbolEntrySection(st), 4u);
    EXPECT_EQ(symbolEntryOffset(st), 0x100000010ull);
    EXPECT_TRUE(typeIndexEqual(symbolEntryType(st), t));
    EXPECT_STREQ(symbolEntryDisplayName(st), "s");

    _SYMBOL_ENTRY& fn = r.function("f", t, 2, 0x40);
    EXPECT_EQ(symbolEntryOffset(fn), 0x40u);
    EXPECT_STREQ(symbolEntryFunctionName(fn), "f");

    _SYMBOL_ENTRY& a = r.automaticVariable("a", t, -8);
    EXPECT_EQ(automaticFrameOffset(a), -8);
    a.automatic.frameOffsetHigh = 0; // the sign of the low word still spreads
    EXPECT_EQ(automaticFrameOffset(a), -8);
    EXPECT_TRUE(typeIndexEqual(symbolEntryType(a), t));

    std::vector<UBYTE1> loc = dwarf::Builder().fbreg(24).bytes();
    _SYMBOL_ENTRY& d = r.dwarfVariable("d", t, loc);
    EXPECT_EQ(symbolEntryLocation(d).length, loc.size());
    EXPECT_EQ(symbolEntryLocation(st).bytes, nullptr);

    _SYMBOL_ENTRY& tls = r.newSymbol(SE_THREAD_STATIC, "tls");
    tls.threadstatic.offsetLow = 8;
    tls.threadstatic.offsetHigh = 1;
    tls.threadstatic.type = t;
    EXPECT_EQ(symbolEntryOffset(tls), 0x100000008ull);
    // A storage code with no case in the accessors gives the empty type index.
    EXPECT_TRUE(typeIndexEqual(symbolEntryType(r.newSymbol(5, "odd")), emptyTypeIndex()));

    _SYMBOL_ENTRY& reg = r.registerVariable("rv", t, "GPR3");
    EXPECT_STREQ(symbolEntryRegisterName(reg), "GPR3");
    // Symbols that are not register variables give a null register name, as non-DWARF symbols give
    // a null location.
    EXPECT_EQ(symbolEntryRegisterName(st), nullptr);

    // The offset is read as signed 32-bit unless isUnsigned is set: 0xFFFFFFFC gives -4, then
    // 4294967292.
    TNnameListNode negative{nullptr, 0xFFFFFFFCu, 0, nullptr};
    EXPECT_EQ(nameListOffset(negative), -4);
    negative.isUnsigned = 1;
    EXPECT_EQ(nameListOffset(negative), 0xFFFFFFFCll);
}

TEST_F(SimulatedHost, SymbolSearchLooksOutwardAndFortranIgnoresCase)
{
    // fn's enclosing context is file, so a search from fn tries fn and then file; a search from
    // file never looks into fn.
    LCC_Eval_Context_Info& file = host.addContext("file", CS2_FILE);
    LCC_Eval_Context_Info& fn = host.addContext("fn", CS2_FUNCTION, &file);
    TYPE_INDEX t = host.records().integerType(32, false);
    _SYMBOL_ENTRY& global = host.declare(file, host.records().staticVariable("Counter", t, 1, 0));
    _SYMBOL_ENTRY& local = host.declare(fn, host.records().automaticVariable("i", t, 8));
    UBYTE1 counter[] = "counter";
    UBYTE1 exact[] = "Counter";
    UBYTE1 i[] = "i";
    EXPECT_EQ(SVC::ExprSearchForSymbolEntry(&fn, i, 1, 0), &local);
    EXPECT_EQ(SVC::ExprSearchForSymbolEntry(&fn, exact, 1, 0), &global);
    // The third argument is case sensitivity: with 1 the lower-case name misses Counter, with 0 it
    // finds it.
    EXPECT_EQ(SVC::ExprSearchForSymbolEntry(&fn, counter, 1, 0), nullptr);
    EXPECT_EQ(SVC::ExprSearchForSymbolEntry(&fn, counter, 0, 0), &global);
    EXPECT_EQ(SVC::ExprSearchForSymbolEntry(&file, i, 1, 0), nullptr);

    // Each search is logged with its arguments as text; calls[3] is the fourth search, the
    // case-insensitive one.
    std::vector<TestHost::Call> calls = host.callsTo(HS_ExprSearchForSymbolEntry);
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[3].arguments, "ctx=fn name=counter caseSensitive=0 symbolsToSearch=0x0");

    SYMBOL_ENTRY* all[4] = {};
    // ExprGetSymbolEntries lists only fn's own symbols, not those of file, so it returns 1.
    EXPECT_EQ(SVC::ExprGetSymbolEntries(&fn, all, 4), 1u);
    EXPECT_EQ(all[0], &local);
}

TEST_F(SimulatedHost, ProgrammedAnswersOnceNTimesAndAlways)
{
    // Section 1 exists, so Expr2MapSection succeeds unless programmed otherwise; code() turns an
    // InvalidOp into its code and success into 0.
    host.addSection(1, 0x100);
    LCC_Eval_Context_Info& c = host.addContext("c", CS2_FILE);
    auto code = [&] {
        try {
            SVC::Expr2MapSection(&c, 1);
        } catch (const InvalidOp& e) {
            return int(e.code());
        }
        return 0;
    };
    // With no count only the next call fails, a count of 2 fails two calls, and Always fails until
    // clearProgram.
    host.failSlot(HS_Expr2MapSection, 2);
    EXPECT_EQ(code(), InvalidOp::RTRC_BadContext);
    EXPECT_EQ(code(), 0);
    host.failSlot(HS_Expr2MapSection, -1, 2);
    EXPECT_EQ(code(), InvalidOp::RTRC_IntfRoutineFailed);
    EXPECT_EQ(code(), InvalidOp::RTRC_IntfRoutineFailed);
    EXPECT_EQ(code(), 0);
    host.failSlot(HS_Expr2MapSection, 21, TestHost::Always);
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(code(), InvalidOp::RTRC_CallFunctionTimeout);
    host.clearProgram();
    EXPECT_EQ(code(), 0);
    // throwFromSlot makes the next call throw SimulatedHostError, which code() does not catch; the
    // call after answers normally.
    host.throwFromSlot(HS_Expr2MapSection, 1);
    EXPECT_THROW(code(), SimulatedHostError);
    EXPECT_EQ(code(), 0);
    // Every call is counted, whether it failed, threw or succeeded: 2 + 3 + 4 + 1 + 2 = 12.
    EXPECT_EQ(host.callCount(HS_Expr2MapSection), 12u);
    EXPECT_EQ(host.callsTo(HS_Expr2MapSection).front().arguments, "ctx=c section=1");
}

TEST_F(SimulatedHost, RegistersCallStackAndSettings)
{
    LCC_Eval_Context_Info& c = host.addContext("c", CS2_FUNCTION);
    host.addRegister({"GPR1", 11, 1, 32, {0x04, 0x03, 0x02, 0x01}});
    UBYTE1 name[] = "gpr1";
    // Lookup by name ignores case, so gpr1 finds id 11; an unknown name throws InvalidOp.
    UBYTEP id = SVC::ExprQueryRegisterId(&c, name);
    EXPECT_EQ(id, 11u);
    UBYTE2 type = 0, bits = 0;
    SVC::ExprQueryRegisterInfo(&c, id, &type, &bits);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(bits, 32);
    const UBYTE1 value[4] = {0xAA, 0xBB, 0xCC, 0xDD};
    SVC::ExprSetRegisterValue(&c, id, value);
    UBYTE1 back[4] = {};
    // The set value is read back in place of the register's initial bytes.
    EXPECT_EQ(SVC::ExprGetRegisterValue(&c, id, back), 0);
    EXPECT_EQ(std::memcmp(back, value, 4), 0);
    UBYTE1 unknown[] = "NOPE";
    EXPECT_THROW(SVC::ExprQueryRegisterId(&c, unknown), InvalidOp);

    // One frame at base 0x7FF0 for c; index 1 is past it and throws.
    host.addFrame(&c, 0x7FF0);
    EXPECT_EQ(SVC::ExprGetNumCallStackItems(&c), 1);
    CALLSTACK_ITEM2 item{};
    SVC::Expr2GetCallStackEntry(&c, 0, &item);
    EXPECT_EQ(callStackContext(item), &c);
    EXPECT_EQ(callStackBase(item).addrLow, 0x7FF0u);
    EXPECT_THROW(SVC::Expr2GetCallStackEntry(&c, 1, &item), InvalidOp);

    host.setCompilationSetting(3, 1);
    COMPILATION_SETTING_VALUE v{};
    EXPECT_TRUE(SVC::ExprGetCompilationSettingValue(&c, 3, &v));
    EXPECT_EQ(v.value, 1);
    // Setting 4 was never given a value, so the query returns false.
    EXPECT_FALSE(SVC::ExprGetCompilationSettingValue(&c, 4, &v));
    host.setPlaybackMode(true);
    EXPECT_TRUE(SVC::ExprGetPlaybackMode());
}

} // namespace
