// Groups that hold a table of OCCURS DEPENDING ON, through the entry points
// in programs of 32- and 64-bit addresses. Each row of the frozen table
// (data/cobol_odo.txt, made by gen/gen_cobol_odo.py from GnuCOBOL) moves
// into, out of, measures or compares such a group, and every byte of every
// record at its largest length is compared with the compiler's: a group that
// holds the table's count too is moved into at its largest length (before,
// the move wrote the length the count gave and the table kept its old
// bytes), any other at the length its count gives; over plain records every
// move into such a group is refused with nothing written. Then counts
// outside their table's bounds, refused naming the count, its value and the
// bounds, and records of a host that tells neither.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testhost/LoadedEvaluator.h"
#include "testhost/ProgramFile.h"
#include "testhost/RoadEntries.h"
#include "testhost/TestHost.h"
#include "CobolRecordTable.h"

namespace {

using cobolrecord::hex;
using cobolrecord::storesAValue;

class CobolOdoMoves : public cobolrecord::RecordTable {
protected:
    CobolOdoMoves() : RecordTable("cobol_odo.txt", 30) {}

    const ProgramFile::Variable& variable(const char* name) const
    {
        const ProgramFile::Variable* v = program.find(name);
        EXPECT_NE(v, nullptr) << name;
        static const ProgramFile::Variable none{};
        return v != nullptr ? *v : none;
    }
    // Stores zoned digits into a count item.
    void setCount(const char* name, const std::string& digits)
    {
        std::vector<std::uint8_t> zoned;
        for (char c : digits)
            zoned.push_back(static_cast<std::uint8_t>(0xF0 | (c - '0')));
        host->memory().store(variable(name).address, zoned);
    }
    // Evaluates an expression, then formats its result's root: the statuses and
    // the error text of the format.
    struct Shown {
        UBYTE2 validated = 0xFFFF;
        UBYTE2 evaluated = 0xFFFF;
        UBYTE2 formatted = 0xFFFF;
        std::string error;
    };
    Shown storeAndShow(const std::string& text)
    {
        Shown s;
        std::string buffer = text;
        ExpressionRepresentation* rep = nullptr;
        EXPECT_EQ(dbg.build(reinterpret_cast<unsigned char*>(buffer.data()), program.context(),
                            cobolrecord::cobolLanguage, 0, &rep),
                  0);
        if (rep == nullptr)
            return s;
        StackItem* typeResult = nullptr;
        StackItem* result = nullptr;
        UBYTE1* name = nullptr;
        std::vector<UpdateTreeNode*> nodes;
        s.validated = dbg.validate(rep, program.context(), &typeResult);
        if (s.validated < 10000)
            s.evaluated = dbg.evaluate(rep, program.context(), &result, &name);
        UpdateTreeNode* root = nullptr;
        if (s.evaluated == 0 && dbg.rootNode(result, &root) == 0 && root != nullptr) {
            nodes.push_back(root);
            UBYTE1* shown = nullptr;
            s.formatted = dbg.format(root, 0, result, &shown, 4096);
        }
        if (dbg.errorText != nullptr) {
            const UBYTE1* error = dbg.errorText(rep, cobolrecord::locale);
            s.error = error != nullptr ? reinterpret_cast<const char*>(error) : "";
        }
        dbg.release(nodes, result, typeResult, rep);
        return s;
    }
    // The answers hold every record at its largest length, in this order.
    void SetUp() override
    {
        RecordTable::SetUp();
        if (HasFatalFailure())
            return;
        answerAreas.clear();
        for (const char* name : {"REC", "G", "R2", "XG", "W", "Y"})
            answerAreas.push_back(Area{variable(name).address - from, variable(name).size});
    }
};

TEST_P(CobolOdoMoves, GroupsAnswerAsGnuCobol)
{
    checkRows();
}

// A count outside its table's bounds (above the most, below the least, in a
// group that holds it or not): whatever needs the length the count gives
// (LENGTH OF, a group sent, compared, or moved into when the count lies
// outside it, a figurative constant compared or filled) is refused naming
// the table, the count, its value and the bounds, and writes nothing.
TEST_P(CobolOdoMoves, CountsOutsideTheirBoundsAreRefusedNamingTheCount)
{
    const struct {
        const char* count;
        const char* digits;
        std::vector<std::string> texts;
        const char* names;
    } cases[] = {
        {"CNT",
         "9",
         {"LENGTH OF G", "DT", "MOVE G TO TX", "MOVE G TO XG", "G = TX", "TX = G", "G = SPACES",
          "COMPUTE NV = LENGTH OF G", "DT(1)", "MOVE 'x' TO DT(2)", "G(1:3)", "MOVE 'abc' TO G(2:3)",
          "MOVE TX TO G(1:)", "MOVE 7 TO G(2:1)", "MOVE 'y' TO DT(1)(1:1)"},
         "DT (CNT holds 9; occurrences 1 to 5)"},
        {"CNT", "0", {"LENGTH OF G", "MOVE G TO R2", "G = ZEROS"}, "DT (CNT holds 0; occurrences 1 to 5)"},
        {"RC",
         "05",
         {"LENGTH OF R2", "LENGTH OF S", "MOVE 'A' TO S", "MOVE SPACES TO S", "MOVE R2 TO TX", "S = SPACES",
          "MOVE S TO G", "MOVE 'A' TO S(1:1)", "MOVE SPACES TO R2(2:)"},
         "SDT (RC holds 5; occurrences 1 to 4)"},
        {"CNTX",
         "7",
         {"MOVE SPACES TO XG", "MOVE 'A' TO XG", "XG = 'X'", "MOVE XG TO G"},
         "XDT (CNTX holds 7; occurrences 1 to 6)"},
        {"WC", "9", {"MOVE WG TO TX", "LENGTH OF W", "WG = SPACES"}, "WDT (WC holds 9; occurrences 1 to 4)"},
    };
    for (const auto& c : cases)
        for (const std::string& text : c.texts) {
            SCOPED_TRACE(std::string(c.count) + " " + c.digits + ": " + text);
            restore();
            setCount(c.count, c.digits);
            // A relation is tested too.
            const bool condition = text.find(" = ") != std::string::npos && text.rfind("COMPUTE ", 0) != 0;
            // Records without the count's bounds (plain records) cannot name
            // them: the refusal names the table's object only.
            expectRefusedUnchanged(text, 10000,
                                   ProgramFile::plainRecordsByDefault()
                                       ? std::string("The OCCURS DEPENDING ON object of ")
                                       : std::string("The OCCURS DEPENDING ON count of ") + c.names +
                                             " is outside the table's bounds.",
                                   condition);
        }
}

// A group named alone while its count lies outside its table's bounds has
// no value to show: the error text names the count, its value and the
// bounds where the records give them, else the group (it said the group's
// type could not be used here).
TEST_P(CobolOdoMoves, AGroupShownWithItsCountOutsideItsBoundsNamesTheCount)
{
    const struct {
        const char* count;
        const char* digits;
        const char* group;
        const char* names;
    } cases[] = {
        {"CNT", "9", "G", "DT (CNT holds 9; occurrences 1 to 5)"},
        {"CNT", "0", "G", "DT (CNT holds 0; occurrences 1 to 5)"},
        {"RC", "05", "R2", "SDT (RC holds 5; occurrences 1 to 4)"},
        {"WC", "9", "W", "WDT (WC holds 9; occurrences 1 to 4)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.group) + " with " + c.count + " " + c.digits);
        restore();
        setCount(c.count, c.digits);
        const std::vector<std::uint8_t> before = storage();
        const Shown s = storeAndShow(c.group);
        EXPECT_LT(s.validated, 10000) << s.error;
        EXPECT_EQ(s.evaluated == 0 ? s.formatted : s.evaluated, 10000) << s.error;
        const std::string words =
            ProgramFile::plainRecordsByDefault()
                ? std::string("The OCCURS DEPENDING ON object of ")
                : std::string("The OCCURS DEPENDING ON count of ") + c.names + " is outside the table's bounds.";
        EXPECT_TRUE(dbg.errorText == nullptr || s.error.find(words) != std::string::npos) << s.error;
        EXPECT_TRUE(storage() == before);
    }
}

// The words of a move refused because the records do not tell the length
// it writes.
const std::string untold = " is not moved into: the host's records do not tell whether the group holds the "
                           "OCCURS DEPENDING ON count of its table, or do not give its largest length";

// A host whose records tell neither the table's bounds and count nor that
// the group holds its count: the records cannot tell whether the move sets
// the count, so a move into the group is refused with nothing written
// (before, it wrote the length the count gave and dropped the rest with
// status 0), and a count outside the bounds is refused naming the group.
TEST_P(CobolOdoMoves, RecordsWithoutTheCountRefuseAMoveIntoTheGroup)
{
    host->records().type(variable("DT").type)->array.dependingOn.record = nullptr;
    _TYPE_ENTRY* group = host->records().type(variable("G").type);
    ASSERT_NE(group, nullptr);
    group->klass.flags &= ~static_cast<UBYTE4>(TNclass_HoldsDependingOnItem);
    group->klass.maximumSize = 0;

    restore();
    expectRefusedUnchanged("MOVE 'xyz' TO G", 10000, "G" + untold, false);
    expectRefusedUnchanged("MOVE TX TO G", 10000, "G" + untold, false);
    // Still read and compared at the length its count gives.
    const Outcome compared = run("G = '2HABAB'", true);
    EXPECT_EQ(compared.evaluated, 0) << compared.error;
    EXPECT_TRUE(dbg.test == nullptr || compared.tested == 0);

    restore();
    setCount("CNT", "9");
    expectRefusedUnchanged("MOVE G TO TX", 10000,
                           "The OCCURS DEPENDING ON object of G holds a value outside its range.", false);
    expectRefusedUnchanged("MOVE 'xyz' TO G", 10000,
                           "The OCCURS DEPENDING ON object of G holds a value outside its range.", false);
}

// Records filled as a host that knows nothing of the depending-on fields
// fills them: the flags that announce them clear, and the bytes where they
// would be left holding whatever the host had there (here a pattern that
// would be a wild pointer and a huge largest length, were it read).
class CobolOdoBareRecords : public CobolOdoMoves {
protected:
    void SetUp() override
    {
        CobolOdoMoves::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* table : {"DT", "SDT", "XDT", "WDT", "YDT"}) {
            TNarray& array = host->records().type(variable(table).type)->array;
            array.flags &= ~static_cast<UBYTE4>(TNarray_HoldsDependingOn);
            std::memset(array.dependingOn.reserved, 0xA5, sizeof array.dependingOn.reserved);
        }
        for (const char* group : {"G", "R2", "S", "XG", "W", "WG", "Y", "YB"}) {
            TNclass& klass = host->records().type(variable(group).type)->klass;
            klass.flags &= ~static_cast<UBYTE4>(TNclass_HoldsDependingOnItem);
            klass.maximumSize = 0xA5A5A5A5;
        }
    }
};

// Whether or not the group holds its count (G, R2, W, WG, Y do; S, XG, YB
// do not), the records cannot tell it: a move into the group, from text, an
// item, a group or a figurative constant, by its name or qualified, is
// refused naming the group, and nothing is written. Its members are still
// moved into.
TEST_P(CobolOdoBareRecords, AMoveIntoAGroupThatHoldsATableIsRefused)
{
    const struct {
        const char* group;
        std::vector<std::string> texts;
    } cases[] = {
        {"G", {"MOVE 'xyz' TO G", "MOVE TX TO G", "MOVE SPACES TO G", "MOVE XG TO G", "MOVE G TO G"}},
        {"R2", {"MOVE 'abcdefghijklmnop' TO R2", "MOVE LOW-VALUES TO R2"}},
        {"S", {"MOVE 'abc' TO S", "MOVE 'abc' TO S OF R2", "MOVE ZEROS TO S"}},
        {"XG", {"MOVE G TO XG", "MOVE NV TO XG"}},
        {"W", {"MOVE 'abcdefgh' TO W"}},
        {"WG", {"MOVE 'xyz' TO WG", "MOVE '9abc' TO WG OF W", "MOVE TX TO WG"}},
        {"Y", {"MOVE 'abcdef' TO Y"}},
        {"YB", {"MOVE 'abcdef' TO YB", "MOVE HIGH-VALUES TO YB"}},
    };
    for (const auto& c : cases)
        for (const std::string& text : c.texts) {
            SCOPED_TRACE(text);
            restore();
            expectRefusedUnchanged(text, 10000, c.group + untold, false);
        }
    restore();
    for (const Stored& c : {Stored{"MOVE 'x' TO HD", "G", "F2A7C1C2C1C2C1C2C1C2C1C2"},
                            Stored{"MOVE 'pq' TO WDT(2)", "W", "E6F2A697A6A6"}})
        checkStored(c);
}

// A move into a group that holds its own count writes its largest length;
// where the count it sets lies outside the table's bounds, the move was
// made and says so, and only its value cannot be shown. Over plain records
// it is refused with nothing written.
TEST_P(CobolOdoMoves, AMoveThatSetsACountOutsideItsBoundsSaysItWasMade)
{
    const struct {
        const char* text;
        const char* wg; // WG's bytes at its largest length afterwards
    } cases[] = {
        {"MOVE 'xyz' TO WG", "A7A8A94040"},
        {"MOVE SPACES TO WG", "4040404040"},
        {"MOVE '9abc' TO WG", "F981828340"},
        {"MOVE TX TO WG", "C1C2C3C4C5"},
    };
    const std::uint64_t wg = variable("WG").address;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        restore();
        if (ProgramFile::plainRecordsByDefault()) {
            expectRefusedUnchanged(c.text, 10000, "WG" + untold, false);
            continue;
        }
        const std::vector<std::uint8_t> before = storage();
        const Shown s = storeAndShow(c.text);
        EXPECT_EQ(s.validated, storesAValue) << s.error;
        EXPECT_EQ(s.evaluated, 0) << s.error;
        EXPECT_EQ(hex(host->memory().bytes(wg, 5)), c.wg);
        std::vector<std::uint8_t> after = storage();
        const std::size_t at = static_cast<std::size_t>(wg - from);
        std::copy(before.begin() + at, before.begin() + at + 5, after.begin() + at);
        EXPECT_TRUE(after == before) << "a byte outside WG changed";
        if (std::string(c.text) == "MOVE TX TO WG") {
            EXPECT_EQ(s.formatted, 1012) << s.error; // a count inside the bounds shows
        } else {
            EXPECT_EQ(s.formatted, 10000);
            const std::string words =
                std::string("The expression ") + c.text + " made its store, but its value cannot be shown.";
            EXPECT_TRUE(dbg.errorText == nullptr || s.error.find(words) != std::string::npos) << s.error;
        }
    }
}

// A count outside its table's bounds before the move is refused before
// anything is written, naming the group whose count it is: the bytes where
// the host tells nothing are never read.
TEST_P(CobolOdoBareRecords, ACountOutsideItsBoundsIsRefusedBeforeAnythingIsWritten)
{
    const struct {
        const char* count;
        const char* digits;
        std::vector<std::string> texts;
        const char* group;
    } cases[] = {
        {"WC", "9", {"MOVE 'xyz' TO WG", "MOVE SPACES TO WG", "MOVE TX TO WG", "MOVE WG TO TX", "LENGTH OF WG"}, "WG"},
        {"CNT", "9", {"MOVE 'xyz' TO G", "MOVE SPACES TO G", "MOVE G TO TX", "LENGTH OF G"}, "G"},
        {"RC", "05", {"MOVE 'A' TO S", "MOVE S TO TX"}, "S"},
    };
    for (const auto& c : cases)
        for (const std::string& text : c.texts) {
            SCOPED_TRACE(std::string(c.count) + " " + c.digits + ": " + text);
            restore();
            setCount(c.count, c.digits);
            expectRefusedUnchanged(text, 10000,
                                   std::string("The OCCURS DEPENDING ON object of ") + c.group +
                                       " holds a value outside its range.",
                                   false);
        }
}

// The largest length a group that holds its count is moved into is the
// host's, never more than its table's bounds and element size give; where
// the table gives no bounds the length is not known and the move is
// refused with nothing written.
TEST_P(CobolOdoMoves, AGroupIsNeverMovedIntoPastItsTablesBounds)
{
    const std::uint64_t g = variable("G").address;
    const std::size_t largest = 12; // CNT, HD and five DT
    const struct {
        UBYTE4 maximumSize;
        bool bounds;       // the table's record is announced
        const char* bytes; // G at its largest length, then the 4 untouched bytes after it
    } cases[] = {
        {12, true, "A7A8A940404040404040404000000000"},
        {0xFFFFFFF0u, true, "A7A8A940404040404040404000000000"},
        {100, true, "A7A8A940404040404040404000000000"},
        // Without bounds: refused.
        {100, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.maximumSize) + (c.bounds ? " with bounds" : " without bounds"));
        TNclass& group = host->records().type(variable("G").type)->klass;
        group.maximumSize = c.maximumSize;
        TNarray& table = host->records().type(variable("DT").type)->array;
        if (c.bounds)
            table.flags |= TNarray_HoldsDependingOn;
        else
            table.flags &= ~static_cast<UBYTE4>(TNarray_HoldsDependingOn);
        restore();
        // Plain records carry no bounds to announce: every row is refused.
        if (c.bytes == nullptr || ProgramFile::plainRecordsByDefault()) {
            expectRefusedUnchanged("MOVE 'xyz' TO G", 10000, "G" + untold, false);
            continue;
        }
        const Outcome o = run("MOVE 'xyz' TO G");
        EXPECT_EQ(o.validated, storesAValue) << o.error;
        EXPECT_EQ(o.evaluated, 0) << o.error;
        EXPECT_EQ(hex(host->memory().bytes(g, largest + 4)), c.bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(AddressSizes, CobolOdoBareRecords, ::testing::Values(32u, 64u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "bits" + std::to_string(info.param);
                         });

INSTANTIATE_TEST_SUITE_P(AddressSizes, CobolOdoMoves, ::testing::Values(32u, 64u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "bits" + std::to_string(info.param);
                         });

} // namespace
