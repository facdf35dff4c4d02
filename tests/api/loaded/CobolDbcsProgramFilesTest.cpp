// DBCS data as program files declare it, in each mixed code page the
// simulated host converts (930, 939, 1390, 1399), in programs of 32- and
// 64-bit addresses: PIC G and DISPLAY-1 items, DBCS-edited and
// national-edited pictures and G'..' values reach the library as records
// of their kinds; DBCS literals typed with or without their shift codes hold
// the page's DBCS characters alone (the code page's own conversion is the
// oracle); SPACE fills a DBCS item with DBCS spaces. Then REDEFINES: a
// redefining item shares the storage of the item it redefines.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CobolRecordTable.h"
#include "HostRecordAccess.h"
#include "testhost/CodePageConverter.h"

namespace {

using cobolrecord::hex;

const char* const mixedPages[] = {"930", "939", "1390", "1399"};

// Whether the simulated host converts the page: the Windows host converts
// no DBCS page (it has no iconv), so there the DBCS cases are skipped.
bool hostConverts(const char* page)
{
    char out[8];
    return codepage::convert(page, 0, "A", 1, out, sizeof out) > 0;
}

const char program[] = "language cobol\n"
                       "       01 REC.\n"
                       "          05 G1 PIC G(3) VALUE G'ＡＢＣ'.\n"
                       "          05 G2 PIC G(2) USAGE DISPLAY-1 VALUE SPACES.\n"
                       "          05 GN PIC N(2) DISPLAY-1 VALUE G'ＸＹ'.\n"
                       "          05 GE PIC GBG.\n"
                       "          05 NE PIC NBN VALUE N'a b'.\n"
                       "          05 NN PIC N(3) VALUE N'xyz'.\n"
                       "       01 GRP.\n"
                       "          05 GA PIC XX VALUE 'AB'.\n"
                       "          05 GB PIC XX VALUE '12'.\n"
                       "          05 GR REDEFINES GB PIC 99.\n"
                       "          05 GS REDEFINES GB.\n"
                       "             10 GS1 PIC X.\n"
                       "             10 GS2 PIC X.\n"
                       "          05 GC PIC X VALUE 'C'.\n"
                       "       01 OTHER REDEFINES GRP PIC X(5).\n";

class CobolDbcsProgramFiles : public ::testing::TestWithParam<unsigned> {
protected:
    void load(const char* page, const std::string& text = program)
    {
        host = std::make_unique<TestHost>(false);
        ASSERT_EQ(evaluator.initialize(*host), 1);
        initialized = true;
        ProgramFile::Options options;
        options.bits = GetParam();
        options.codePage = page;
        files = ProgramFile::read(text, *host, options);
    }
    void TearDown() override
    {
        if (initialized)
            evaluator.terminate();
    }

    // The page's DBCS characters of UTF-8 text, without the shift codes.
    static std::string dbcs(const char* page, const std::string& utf8)
    {
        char out[64];
        const std::int32_t n =
            codepage::convert(page, 0, utf8.data(), static_cast<std::uint16_t>(utf8.size()), out, sizeof out);
        EXPECT_GT(n, 2);
        std::vector<std::uint8_t> bytes;
        for (std::int32_t i = 0; i < n; ++i)
            if (out[i] != 0x0E && out[i] != 0x0F)
                bytes.push_back(static_cast<std::uint8_t>(out[i]));
        return hex(bytes);
    }

    std::string bytesOf(const char* name) const
    {
        const ProgramFile::Variable* v = files.find(name);
        EXPECT_NE(v, nullptr) << name;
        return v == nullptr ? std::string()
                            : hex(host->memory().bytes(v->address, static_cast<std::uint32_t>(v->size)));
    }

    const _TYPE_ENTRY& record(const char* name) const
    {
        static const _TYPE_ENTRY none{};
        const ProgramFile::Variable* v = files.find(name);
        const _TYPE_ENTRY* e = v == nullptr ? nullptr : host->records().type(v->type);
        EXPECT_NE(e, nullptr) << name;
        return e != nullptr ? *e : none;
    }

    // Validates and evaluates text (a condition tested too): the statuses
    // and the test's answer.
    struct Outcome {
        UBYTE2 validated = 0xFFFF;
        UBYTE2 evaluated = 0xFFFF;
        UBYTE2 tested = 0xFFFF;
    };
    Outcome run(const std::string& text)
    {
        Outcome o;
        std::string buffer = text;
        ExpressionRepresentation* rep = nullptr;
        EXPECT_EQ(dbg.build(reinterpret_cast<unsigned char*>(buffer.data()), files.context(),
                            cobolrecord::cobolLanguage, 0, &rep),
                  0);
        StackItem* typeResult = nullptr;
        StackItem* result = nullptr;
        UBYTE1* name = nullptr;
        o.validated = dbg.validate(rep, files.context(), &typeResult);
        if (o.validated < 10000) {
            o.evaluated = dbg.evaluate(rep, files.context(), &result, &name);
            if (dbg.test != nullptr)
                o.tested = dbg.test(rep, files.context());
        }
        if (dbg.freeResult != nullptr && result != nullptr)
            dbg.freeResult(result);
        if (dbg.freeTypeResult != nullptr && typeResult != nullptr)
            dbg.freeTypeResult(typeResult);
        dbg.freeRep(rep);
        return o;
    }

    std::unique_ptr<TestHost> host;
    LoadedEvaluator evaluator{NORVEXA_LIBRARY_FILE};
    RoadEntries dbg{evaluator};
    ProgramFile files;
    bool initialized = false;
};

TEST_P(CobolDbcsProgramFiles, DbcsItemsLiteralsAndEditedPicturesInEachMixedPage)
{
    if (!hostConverts(mixedPages[0]))
        GTEST_SKIP() << "the simulated host converts no DBCS page here";
    for (const char* page : mixedPages) {
        SCOPED_TRACE(std::string("code page ") + page);
        load(page);
        EXPECT_EQ(record("G1").leaf, UBYTE4(TE_DBCS_STRING));
        EXPECT_EQ(record("G1").dbcsString.length, 6u);
        EXPECT_EQ(record("GN").leaf, UBYTE4(TE_DBCS_STRING));
        EXPECT_EQ(record("GE").leaf, UBYTE4(TE_DBCS_EDITED));
        EXPECT_EQ(record("GE").dbcsEdited.length, 6u);
        EXPECT_EQ(record("NE").leaf, UBYTE4(TE_NATIONAL_EDITED));
        EXPECT_EQ(record("NE").nationalEdited.length, 6u);
        const std::string abc = dbcs(page, "ＡＢＣ");
        const std::string ab = dbcs(page, "ＡＢ");
        EXPECT_EQ(bytesOf("G1"), abc);
        EXPECT_EQ(bytesOf("G2"), "40404040");
        EXPECT_EQ(bytesOf("GN"), dbcs(page, "ＸＹ"));
        EXPECT_EQ(bytesOf("NE"), "006100200062");
        const std::string so(1, '\x0E');
        const std::string si(1, '\x0F');
        const struct {
            std::string text;
            const char* item;
            std::string bytes;
        } stores[] = {
            {"MOVE G'ＡＢ' TO G2", "G2", ab},
            {"MOVE G'" + so + "ＡＢ" + si + "' TO G2", "G2", ab},
            {"MOVE G'Ａ' TO G2", "G2", dbcs(page, "Ａ") + "4040"},
            {"MOVE G'ＡＢ' TO GE", "GE", dbcs(page, "Ａ") + "4040" + dbcs(page, "Ｂ")},
            {"MOVE G'ＢＢ' TO G1(2:1)", "G1", dbcs(page, "ＡＢＣ")},
            {"MOVE G'ＣＣ' TO G1(1:2)", "G1", dbcs(page, "ＣＣＣ")},
            {"MOVE SPACES TO G1", "G1", "404040404040"},
            {"MOVE G1 TO G2", "G2", ab},
            {"MOVE G1 TO NN", "NN", "FF21FF22FF23"},
            {"MOVE G'ＡＢ' TO NN", "NN", "FF21FF220020"},
        };
        for (const auto& c : stores) {
            SCOPED_TRACE(c.text);
            load(page);
            const Outcome o = run(c.text);
            EXPECT_EQ(o.validated, cobolrecord::storesAValue);
            EXPECT_EQ(o.evaluated, 0);
            EXPECT_EQ(bytesOf(c.item), c.bytes);
        }
        load(page);
        const struct {
            std::string text;
            bool answer;
        } conditions[] = {
            {"G1 = G'ＡＢＣ'", true},
            {"G1 = G'" + so + "ＡＢＣ" + si + "'", true},
            {"G1 = G'ＡＢ'", false},
            {"G1(2:1) = G'Ｂ'", true},
            {"G1(1:2) = G'ＡＢ'", true},
            {"G2 = SPACES", true},
            {"G1 = G2", false},
            {"GN = G'ＸＹ'", true},
            // DBCS items in order of their stored bytes, the shorter padded
            // with DBCS spaces.
            {"G1 > G2", true},
            {"G1 < G2", false},
            {"G1 >= G'ＡＢＣ'", true},
            {"G1 <= G'ＡＢ'", false},
            {"G2 < G'Ａ'", true},
            {"G1(1:2) >= G'ＡＢ'", true},
        };
        for (const auto& c : conditions) {
            SCOPED_TRACE(c.text);
            const Outcome o = run(c.text);
            EXPECT_EQ(o.validated, 0);
            EXPECT_EQ(o.evaluated, 0);
            if (dbg.test != nullptr) {
                EXPECT_EQ(o.tested, c.answer ? 0 : 10000);
            }
        }
        // Single-byte characters are no DBCS literal.
        for (const char* text : {"MOVE G'AB' TO G2", "MOVE G'Aｘ' TO G2"})
            EXPECT_EQ(run(text).validated, 11000) << text;
    }
}

TEST_P(CobolDbcsProgramFiles, RedefiningItemsShareTheirStorage)
{
    load("1047", std::string(program).substr(0, std::string(program).find("       01 REC.")) +
                     std::string(program).substr(std::string(program).find("       01 GRP.")));
    const ProgramFile::Variable* grp = files.find("GRP");
    ASSERT_NE(grp, nullptr);
    EXPECT_EQ(grp->size, 5u);
    EXPECT_EQ(files.find("GR")->address, files.find("GB")->address);
    EXPECT_EQ(files.find("GS2")->address, files.find("GB")->address + 1);
    EXPECT_EQ(files.find("GC")->address, files.find("GB")->address + 2);
    EXPECT_EQ(files.find("OTHER")->address, grp->address);
    EXPECT_EQ(bytesOf("GRP"), "C1C2F1F2C3");
    const Outcome o = run("MOVE 34 TO GR");
    EXPECT_EQ(o.evaluated, 0);
    EXPECT_EQ(bytesOf("GB"), "F3F4");
    EXPECT_EQ(bytesOf("OTHER"), "C1C2F3F4C3");
    EXPECT_EQ(run("MOVE 'xyz' TO OTHER").evaluated, 0);
    EXPECT_EQ(bytesOf("GA"), "A7A8");
    EXPECT_EQ(bytesOf("GS1"), "A9");
}

// What a program file refuses, naming the line.
TEST_P(CobolDbcsProgramFiles, ProgramFilesRefuseWhatTheyCannotLayOut)
{
    const struct {
        const char* page;
        const char* text;
        const char* words;
    } cases[] = {
        {"1047", "01 G1 PIC G(2) VALUE G'ＡＢ'.", "has no form in code page 1047"},
        {"939", "01 G1 PIC G(2) VALUE 'AB'.", "takes G'..'"},
        {"939", "01 G1 PIC G(2) USAGE NATIONAL.", "is DBCS (DISPLAY-1)"},
        {"939", "01 G1 PIC GXG.", "bad PIC"},
        {"939", "01 X PIC N(2) USAGE DISPLAY-1 VALUE N'AB'.", "a national literal for the DBCS item X"},
        {"939", "01 X PIC G(2) VALUE 'AB'.", "an alphanumeric literal for the DBCS item X"},
        {"939", "01 X PIC N(2) VALUE G'ＡＢ'.", "a DBCS literal for the item X, which is not DBCS"},
        {"939", "01 R.\n 05 A PIC X.\n 05 B REDEFINES A PIC XX.", "more than the 1 it redefines"},
        {"939", "01 R.\n 05 A PIC X.\n 05 B REDEFINES A PIC X VALUE 'Q'.", "VALUE within a redefining item"},
        {"939", "01 R.\n 05 A PIC X.\n 05 C PIC X.\n 05 B REDEFINES A PIC X.", "just before"},
        {"939", "01 R.\n 05 A PIC X.\n 05 B REDEFINES Z PIC X.", "just before"},
    };
    unsigned skipped = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (!hostConverts(c.page)) {
            ++skipped;
            continue;
        }
        host = std::make_unique<TestHost>(false);
        ProgramFile::Options options;
        options.bits = GetParam();
        options.codePage = c.page;
        try {
            ProgramFile::read(std::string("language cobol\n") + c.text + "\n", *host, options);
            ADD_FAILURE() << "taken";
        } catch (const ProgramFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
        }
    }
    if (skipped != 0)
        std::printf("left out, page not converted by the simulated host: %u of the program files\n", skipped);
}

#if !defined(_WIN32)
// Moves into national items of JUSTIFIED RIGHT and into DBCS items, in each
// mixed page: a DBCS sender, a DBCS literal, mixed text and a part of a DBCS
// item give the characters they hold, placed on the right (never the blanks
// the conversion once padded them with); a group gives its bytes on the
// right, single-byte spaces before them, as into an alphanumeric item of
// the clause; a part of a justified table element is no justified item, nor
// is a part of a plain item met in the same statement; HIGH-VALUE and
// LOW-VALUE fill a DBCS item with their bytes. Each store is checked over
// the whole record: the receiver holds the model's bytes and nothing else
// changed. The expected characters come from the code page's own
// conversion of their UTF-8 text.
const char justifiedProgram[] = "language cobol\n"
                                "       01 REC.\n"
                                "          05 S-G2 PIC G(2) VALUE G'ＡＢ'.\n"
                                "          05 S-MX PIC X(4).\n"
                                "          05 R-NJ4 PIC N(4) JUSTIFIED RIGHT.\n"
                                "          05 R-NJ2 PIC N(2) JUST RIGHT.\n"
                                "          05 R-N4 PIC N(4).\n"
                                "          05 R-G3 PIC G(3).\n"
                                "          05 R-XJ8 PIC X(8) JUSTIFIED RIGHT.\n"
                                "          05 S-GRP.\n"
                                "             10 S-GA PIC XX VALUE 'PQ'.\n"
                                "             10 S-GB PIC 99 VALUE 7.\n"
                                "          05 TN PIC N(3) JUST RIGHT OCCURS 2 VALUE N'abc'.\n"
                                "          05 TX PIC X(3) JUST RIGHT OCCURS 2 VALUE 'ABC'.\n"
                                "          05 PN PIC N(3) VALUE N'pqr'.\n";

TEST_P(CobolDbcsProgramFiles, JustifiedNationalAndDbcsReceiversTakeWhatTheSenderHolds)
{
    const std::string blank = "0020";
    for (const char* page : mixedPages) {
        SCOPED_TRACE(std::string("code page ") + page);
        const std::string a = dbcs(page, "Ａ");
        const std::string mixed = "0E" + a + "0F";
        struct Store {
            std::string text;
            const char* item;
            std::string bytes;
        };
        const Store stores[] = {
            {"MOVE S-G2 TO R-NJ4", "R-NJ4", blank + blank + "FF21FF22"},
            {"MOVE G'ＡＢＣ' TO R-NJ4", "R-NJ4", blank + "FF21FF22FF23"},
            {"MOVE G'ＡＢＣ' TO R-NJ2", "R-NJ2", "FF22FF23"},
            {"MOVE S-G2 TO R-NJ2", "R-NJ2", "FF21FF22"},
            {"MOVE S-G2(2:1) TO R-NJ4", "R-NJ4", blank + blank + blank + "FF22"},
            {"MOVE S-MX TO R-NJ4", "R-NJ4", blank + blank + blank + "FF21"},
            {"MOVE S-MX TO R-NJ2", "R-NJ2", blank + "FF21"},
            {"MOVE X'" + mixed + "' TO R-NJ4", "R-NJ4", blank + blank + blank + "FF21"},
            {"MOVE S-G2 TO R-N4", "R-N4", "FF21FF22" + blank + blank},
            {"MOVE S-MX TO R-N4", "R-N4", "FF21" + blank + blank + blank},
            {"MOVE S-GRP TO R-NJ4", "R-NJ4", "40404040D7D8F0F7"},
            {"MOVE S-GRP TO R-XJ8", "R-XJ8", "40404040D7D8F0F7"},
            {"MOVE S-GRP TO R-N4", "R-N4", "D7D8F0F740404040"},
            {"MOVE N'Y' TO TN(1)(2:1)", "TN", "006100590063006100620063"},
            {"MOVE N'YZ' TO TN(2)(2:)", "TN",
             "0061006200630061005900"
             "5A"},
            {"MOVE N'Y' TO TN(2)", "TN", "006100620063" + blank + blank + "0059"},
            {"MOVE TN(1)(3:1) TO PN(2:1)", "PN", "007000630072"},
            {"MOVE TN(1)(3:1) TO TN(2)(1:1)", "TN", "006100620063006300620063"},
            {"MOVE 'Y' TO TX(1)(2:1)", "TX", "C1E8C3C1C2C3"},
            {"MOVE HIGH-VALUE TO R-G3", "R-G3", "FFFFFFFFFFFF"},
            {"MOVE HIGH-VALUES TO R-G3(2:1)", "R-G3", "4040FFFF4040"},
            {"MOVE LOW-VALUE TO R-G3", "R-G3", "000000000000"},
            {"MOVE LOW-VALUES TO R-G3", "R-G3", "000000000000"},
            {"MOVE SPACES TO R-G3", "R-G3", "404040404040"},
            {"MOVE HIGH-VALUE TO R-NJ2", "R-NJ2", "FFFFFFFF"},
        };
        for (const Store& c : stores) {
            SCOPED_TRACE(c.text);
            load(page, justifiedProgram);
            EXPECT_EQ(run("MOVE X'" + mixed + "' TO S-MX").evaluated, 0);
            const ProgramFile::Variable* rec = files.find("REC");
            const ProgramFile::Variable* item = files.find(c.item);
            ASSERT_NE(rec, nullptr);
            ASSERT_NE(item, nullptr);
            std::string expected = bytesOf("REC");
            ASSERT_EQ(c.bytes.size(), 2 * item->size);
            expected.replace(2 * (item->address - rec->address), c.bytes.size(), c.bytes);
            const Outcome o = run(c.text);
            EXPECT_EQ(o.validated, cobolrecord::storesAValue);
            EXPECT_EQ(o.evaluated, 0);
            EXPECT_EQ(bytesOf("REC"), expected);
        }
        // ZERO and QUOTE have no DBCS form.
        load(page, justifiedProgram);
        for (const char* text : {"MOVE ZERO TO R-G3", "MOVE QUOTES TO R-G3"})
            EXPECT_GE(run(text).validated, 10000) << text;
    }
}
#endif

INSTANTIATE_TEST_SUITE_P(AddressSizes, CobolDbcsProgramFiles, ::testing::Values(32u, 64u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "bits" + std::to_string(info.param);
                         });

} // namespace
