// COBOL program files: the named items under a FILLER group are members of
// the nearest named group (they were left out of every member list, so no
// expression could reach them); a floating-point VALUE of COMP-1 and COMP-2
// items; OCCURS counts of tables of more than 99,999 occurrences, and a
// count too large for any table named as such.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostRecordAccess.h"
#include "testhost/ProgramFile.h"
#include "testhost/TestHost.h"

namespace {

// Each test reads COBOL entries into a fresh TestHost through ProgramFile, then checks the memory
// and type records built; bytes and members use the host and program that the latest read leaves.
class CobolFillerAndLimits : public ::testing::Test {
protected:
    const ProgramFile& read(const std::string& entries)
    {
        // A new host per read drops the memory and records of any earlier read.
        host = std::make_unique<TestHost>(false);
        program = ProgramFile::read("language cobol\n" + entries, *host, {});
        return program;
    }
    std::string bytes(const std::string& name)
    {
        const ProgramFile::Variable* v = program.find(name);
        // A missing name gives a marker string instead of failing, so the mismatch shows in the
        // expectation.
        if (v == nullptr)
            return "<no " + name + ">";
        std::string s;
        char two[3];
        // Each byte of the item becomes two upper-case hex digits, in address order.
        for (std::uint8_t b : host->memory().bytes(v->address, static_cast<std::uint32_t>(v->size))) {
            std::snprintf(two, sizeof two, "%02X", b);
            s += two;
        }
        return s;
    }
    // The names and offsets of a group's members, "NAME@offset" each.
    std::vector<std::string> members(const std::string& group)
    {
        std::vector<std::string> out;
        const ProgramFile::Variable* v = program.find(group);
        if (v == nullptr)
            return out;
        const _TYPE_ENTRY* g = host->records().type(v->type);
        // A missing group, type or field list gives an empty list.
        const _TYPE_ENTRY* list = g == nullptr ? nullptr : host->records().type(g->klass.fieldList);
        if (list == nullptr)
            return out;
        for (const TNtypeListNode* n = list->list.first.types; n != nullptr; n = n->next) {
            const _TYPE_ENTRY* m = host->records().type(n->type);
            if (m != nullptr)
                out.push_back(std::string(m->member.name) + "@" + std::to_string(memberOffset(m->member)));
        }
        return out;
    }
    // "line: message" of the error reading the entries gives (the language
    // line is line 1), "" when none.
    static std::string error(const std::string& entries)
    {
        // A host of its own leaves the fixture's host and program untouched; only ProgramFileError
        // is caught.
        TestHost h(false);
        try {
            ProgramFile::read("language cobol\n" + entries, h, {});
        } catch (const ProgramFileError& e) {
            return std::to_string(e.line()) + ": " + e.what();
        }
        return "";
    }

    std::unique_ptr<TestHost> host;
    ProgramFile program;
};

TEST_F(CobolFillerAndLimits, ItemsUnderAFillerGroupAreMembersOfTheNamedGroupAbove)
{
    read("       01 REC.\n"
         "          05 HEAD PIC X VALUE 'H'.\n"
         "          05 FILLER.\n"
         "             10 INNER-F PIC X(2) VALUE 'AB'.\n"
         "             10 FILLER PIC X VALUE '-'.\n"
         "             10 FILLER.\n"
         "                15 DEEP PIC 9 VALUE 7.\n"
         "             10 SUBG.\n"
         "                15 SUBG-A PIC X VALUE 'S'.\n"
         "          05 TAIL PIC X VALUE 'T'.\n");
    // REC is seven bytes: H at 0, AB at 1, the filler '-' at 3, 7 at 4, S at 5 and T at 6. The
    // FILLER groups add no members, so INNER-F and DEEP join REC and SUBG stays one member.
    EXPECT_EQ(bytes("REC"), "C8C1C260F7E2E3");
    EXPECT_EQ(members("REC"), (std::vector<std::string>{"HEAD@0", "INNER-F@1", "DEEP@4", "SUBG@5", "TAIL@6"}));
    EXPECT_EQ(bytes("INNER-F"), "C1C2");
    EXPECT_EQ(bytes("DEEP"), "F7");
    EXPECT_EQ(bytes("SUBG-A"), "E2");
    ASSERT_NE(program.find("INNER-F"), nullptr);
    EXPECT_EQ(program.find("INNER-F")->address, program.find("REC")->address + 1);
    // A FILLER table's items would have no subscript to reach them by.
    EXPECT_EQ(error("       01 REC.\n"
                    "          05 FILLER OCCURS 3.\n"
                    "             10 CELL PIC 9.\n"),
              "4: CELL lies within the FILLER table on line 3: name the table");
}

TEST_F(CobolFillerAndLimits, FloatingPointItemsTakeAFloatingPointValue)
{
    read("       01 F2 COMP-2 VALUE 1.0E17.\n"
         "       01 F1 COMP-1 VALUE -2.5E-1.\n"
         "       01 F3 COMP-2 VALUE +1.5E+2.\n");
    EXPECT_EQ(bytes("F2"), "4F16345785D8A000"); // 10**17 = 0x16345785D8A0000
    // Each expected image fits one layout: a sign bit and a power of 16 offset by 64 in the first
    // byte, then a hex fraction. 0xC0 with 0x40/0x100 gives -0.25, and 0x42 with 0x96/0x100 gives
    // 256 × 0.5859375 = 150.
    EXPECT_EQ(bytes("F1"), "C0400000");
    EXPECT_EQ(bytes("F3"), "4296000000000000");
    // A literal with an exponent is refused for a PIC 9 item, and an exponent with no digits is
    // not read as a value.
    EXPECT_EQ(error("       01 N PIC 9(3) VALUE 1.0E2.\n"),
              "2: VALUE 1.0E2 is a floating-point literal: the fixed-point item N takes a fixed-point VALUE");
    EXPECT_EQ(error("       01 F COMP-2 VALUE 1.0E.\n"), "2: a value expected before \"1.0E\"");
}

TEST_F(CobolFillerAndLimits, OccursCountsUpToTheProgramSizeAndNoFurther)
{
    // B takes 1048577 one-byte occurrences, one past 1048576. The ODO table is sized by its upper
    // bound, 2000000, not by the value 5 of CNT.
    read("       01 BIG.\n"
         "          05 B PIC X OCCURS 1048577 VALUE 'Z'.\n"
         "       01 CNT PIC 9(7) VALUE 5.\n"
         "       01 ODO.\n"
         "          05 T PIC X OCCURS 1 TO 2000000 DEPENDING ON CNT.\n");
    ASSERT_NE(program.find("BIG"), nullptr);
    EXPECT_EQ(program.find("BIG")->size, 1048577u);
    // With two hex digits per byte, this skips the first 1048576 bytes and checks that the last
    // occurrence also holds the VALUE.
    EXPECT_EQ(bytes("BIG").substr(2 * 1048576), "E9");
    ASSERT_NE(program.find("ODO"), nullptr);
    EXPECT_EQ(program.find("ODO")->size, 2000000u);
    // 268435456 is 2^28; the same limit applies to a fixed count and to the upper bound of a
    // DEPENDING ON range.
    EXPECT_EQ(error("       01 R.\n          05 T PIC X OCCURS 999999999.\n"),
              "3: OCCURS 999999999 is too large: a table holds at most 268435456 occurrences");
    EXPECT_EQ(error("       01 R.\n          05 T PIC X OCCURS 1 TO 12345678901 DEPENDING ON C.\n"),
              "3: OCCURS 12345678901 is too large: a table holds at most 268435456 occurrences");
    // 100000000 occurrences pass the count limit, but at four bytes each the item is too long.
    EXPECT_EQ(error("       01 R.\n          05 T PIC X(4) OCCURS 100000000.\n"), "3: T with its OCCURS is too long");
}

} // namespace
