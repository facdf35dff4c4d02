// The records the simulated host gives COBOL tables of OCCURS DEPENDING ON:
// each table's record tells its bounds, its count's item and how to read the
// count; each group that holds the count as well as the table (at any level)
// is marked so, with its largest length, and a group whose count lies
// outside it is not.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "HostRecordAccess.h"
#include "testhost/ProgramFile.h"
#include "testhost/TestHost.h"

namespace {

const char entries[] = "language cobol\n"
                       "01 G.\n"
                       " 05 CNT PIC 9 COMP VALUE 2.\n"
                       " 05 HD PIC X.\n"
                       " 05 DT PIC XX OCCURS 1 TO 5 DEPENDING ON CNT.\n"
                       "01 R2.\n"
                       " 05 RC PIC 99 VALUE 2.\n"
                       " 05 S.\n"
                       "  10 SHD PIC X.\n"
                       "  10 SDT OCCURS 0 TO 4 DEPENDING ON RC.\n"
                       "   15 SDA PIC XX.\n"
                       "01 XG.\n"
                       " 05 XDT PIC X OCCURS 2 TO 6 DEPENDING ON RC.\n";

TEST(CobolOdoRecords, TablesTellTheirCountAndGroupsThatHoldItTheirLargestLength)
{
    TestHost host(false);
    const ProgramFile program = ProgramFile::read(entries, host, {});
    auto entry = [&](const char* name) -> const _TYPE_ENTRY& {
        const ProgramFile::Variable* v = program.find(name);
        EXPECT_NE(v, nullptr) << name;
        const _TYPE_ENTRY* e = v == nullptr ? nullptr : host.records().type(v->type);
        EXPECT_NE(e, nullptr) << name;
        static const _TYPE_ENTRY none{};
        return e != nullptr ? *e : none;
    };
    const struct {
        const char* table;
        UBYTE4 minimum, maximum;
        const char* count;
    } tables[] = {{"DT", 1, 5, "CNT"}, {"SDT", 0, 4, "RC"}, {"XDT", 2, 6, "RC"}};
    for (const auto& t : tables) {
        SCOPED_TRACE(t.table);
        const TNdependingOn* r = arrayDependingOn(entry(t.table).array);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->minimumCount, t.minimum);
        EXPECT_EQ(r->maximumCount, t.maximum);
        EXPECT_STREQ(r->countName, t.count);
        EXPECT_NE(r->countExpression, nullptr);
        EXPECT_GT(r->countExpressionLength, 0u);
    }
    const struct {
        const char* group;
        UBYTE4 largest; // 0: not marked
    } groups[] = {{"G", 13}, {"R2", 11}, {"S", 0}, {"XG", 0}};
    for (const auto& g : groups) {
        SCOPED_TRACE(g.group);
        const TNclass& klass = entry(g.group).klass;
        EXPECT_TRUE(classSizeIsDynamic(klass));
        EXPECT_EQ(classMaximumSize(klass), g.largest);
        EXPECT_EQ((klass.flags & TNclass_HoldsDependingOnItem) != 0, g.largest != 0);
    }
}

} // namespace
