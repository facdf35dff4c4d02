// End-to-end cases of SQL host variables: typed from the host's symbol
// entry without a build, formatted by their SQL type, an unknown one, and
// names of the program that are no host variables.

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "RoadSuite.h"
#include "testhost/CodePageConverter.h"

namespace {

// :AMOUNT, a DECIMAL(5, 2) (SQL type 484) holding -123.45 as packed digits.
void sqlProgram(RoadProgram& p)
{
    HostRecordStore::SqlVariable v;
    v.sqlType = 484;
    v.length = 5 << 8 | 2;
    v.address = RoadProgram::data + 0x200;
    v.addressWidth = p.bits;
    p.declare(p.records().sqlHostVariable(":AMOUNT", v));
    p.poke(0x200, {0x12, 0x34, 0x5D});
}

void decimalShown(RoadRun& r)
{
    UpdateTreeNode* root = r.root();
    ASSERT_NE(root, nullptr);
    std::string text;
    EXPECT_EQ(r.format(root, 2, text), 0);
    EXPECT_EQ(text, "-123.45");
    UBYTE2 count = 0;
    UBYTE2* reps = nullptr;
    UBYTE2* results = nullptr;
    UBYTE2 defaultRep = 0;
    UBYTE1* typeName = nullptr;
    UBYTE2 dataType = 0;
    UBYTE2 length = 0;
    ASSERT_EQ(r.dbg.resultsRepsAndDataType(r.result, root, &count, &reps, &results, &defaultRep, &typeName, &dataType,
                                           &length),
              0);
    EXPECT_EQ(dataType, 9);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(std::vector<UBYTE2>(reps, reps + count), (std::vector<UBYTE2>{2, 1}));
}

// Beside :AMOUNT, names of every other kind: a C int and a structure in
// section 1, an automatic int, a COBOL group with a member (a qualified-name
// entry). The bytes of each entry past its own record hold a pattern, as the
// bytes after a shorter record would: a host variable's fields read from
// them would make a type of 0xA5A5A5A5 with as many elements.
void otherNames(RoadProgram& p)
{
    sqlProgram(p);
    auto poisonPast = [](_SYMBOL_ENTRY& e, std::size_t recordSize) {
        unsigned char* bytes = reinterpret_cast<unsigned char*>(&e);
        if (recordSize < sizeof e)
            std::memset(bytes + recordSize, 0xA5, sizeof e - recordSize);
    };
    HostRecordStore& records = p.records();
    const TYPE_INDEX integer = records.integerType(32, false);
    poisonPast(p.variable("n", integer, 0x10), sizeof(SEstatic));
    poisonPast(p.automatic("k", integer, 8), sizeof(SEautomatic));
    HostRecordStore::StructSpec pair;
    pair.byteSize = 8;
    pair.members = {{"x", integer}, {"y", integer}};
    pair.offsets = {0, 4};
    poisonPast(p.variable("pt", records.structType(pair), 0x20), sizeof(SEstatic));
    const TYPE_INDEX text = records.charstringType(4);
    HostRecordStore::StructSpec group;
    group.byteSize = 4;
    group.members = {{"FLD", text}};
    group.offsets = {0};
    _SYMBOL_ENTRY& grp = p.variable("GRP", records.structType(group), 0x40, 1);
    poisonPast(grp, sizeof(SEstatic));
    poisonPast(p.member("FLD", grp, 5), sizeof(SEqualified));
}

// :TEXT, a CHAR(3) holding 4A 5A 5F in a code page: [ ] ^ in page 500. A
// host that does not convert the page (the Windows simulated host converts
// no page 500; no host here a page 9999) has the value refused, saying so,
// never shown as bytes with success.
template <UBYTE2 ccsid>
void textProgram(RoadProgram& p)
{
    HostRecordStore::SqlVariable v;
    v.sqlType = 452;
    v.length = 3;
    v.ccsid = ccsid;
    v.address = RoadProgram::data + 0x200;
    v.addressWidth = p.bits;
    p.declare(p.records().sqlHostVariable(":TEXT", v));
    p.poke(0x200, {0x4A, 0x5A, 0x5F});
}

template <UBYTE2 ccsid>
void textShownOrRefused(RoadRun& r)
{
    UpdateTreeNode* root = r.root();
    ASSERT_NE(root, nullptr);
    char page[8];
    const std::string number = std::to_string(ccsid);
    const bool converts = codepage::convert(number.c_str(), 2, "\x40", 1, page, sizeof page) > 0;
    std::string text;
    const UBYTE2 status = r.format(root, 22, text);
    if (converts) {
        EXPECT_EQ(status, 0);
        EXPECT_EQ(text, "[]^");
        return;
    }
    EXPECT_NE(status, 0) << text;
    if (r.reaches(r.dbg.errorText, "DbgExtendedErrorInfo")) {
        const std::string message = "ZEMT0296E The value of :TEXT cannot be shown: the host does not convert text of "
                                    "code page QUV-" +
                                    number + ".";
        EXPECT_NE(r.errorText().find(message), std::string::npos) << r.errorText();
    }
}

const RoadCase sqlCases[] = {
    {"a text in code page 500", RoadLanguage::sql, textProgram<500>, ":TEXT", 0, -1, nullptr, 0, ":TEXT",
     textShownOrRefused<500>},
    {"a text in a code page no host converts", RoadLanguage::sql, textProgram<9999>, ":TEXT", 0, -1, nullptr, 0,
     ":TEXT", textShownOrRefused<9999>},
    {"a decimal host variable", RoadLanguage::sql, sqlProgram, ":AMOUNT", 0, -1, nullptr, 0, ":AMOUNT", decimalShown},
    {"a decimal host variable, representation released first", RoadLanguage::sql, sqlProgram, ":AMOUNT", 0, -1, nullptr,
     0, ":AMOUNT", decimalShown, RoadCleanup::representationFirst},
    {"an unknown host variable", RoadLanguage::sql, sqlProgram, ":NOSUCH", 10000, -1, nullptr, RoadCase::noEvaluation,
     nullptr, nullptr},
    // Names of the program that are no host variables are refused before any
    // field of a host variable is read from their entries.
    {"a C int", RoadLanguage::sql, otherNames, "n", 10000, 254, "n", RoadCase::noEvaluation, nullptr, nullptr},
    {"an automatic int", RoadLanguage::sql, otherNames, "k", 10000, 254, "k", RoadCase::noEvaluation, nullptr, nullptr},
    {"a structure", RoadLanguage::sql, otherNames, "pt", 10000, 254, "pt", RoadCase::noEvaluation, nullptr, nullptr},
    {"a COBOL group", RoadLanguage::sql, otherNames, "GRP", 10000, 254, "GRP", RoadCase::noEvaluation, nullptr,
     nullptr},
    {"a COBOL group's member", RoadLanguage::sql, otherNames, "FLD", 10000, 254, "FLD", RoadCase::noEvaluation, nullptr,
     nullptr},
    {"a host variable beside them", RoadLanguage::sql, otherNames, ":AMOUNT", 0, -1, nullptr, 0, ":AMOUNT",
     decimalShown},
};

TEST_P(RoadSuite, Sql)
{
    runAll(sqlCases);
}

} // namespace
