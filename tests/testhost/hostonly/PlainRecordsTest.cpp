// Plain records: a program read with ProgramFile::Options::plainRecords gets
// the records a host that fills only the host format's own fields builds.
// Every record is the one the same program gets without the option, byte
// for byte, except the fields this system adds, which are zero: the bool
// mark of a bool bit field, a dynamic table's OCCURS DEPENDING ON record,
// a group's largest length and its flag, and COBOL level numbers.

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostRecordAccess.h"
#include "testhost/ProgramFile.h"
#include "testhost/TestHost.h"

namespace {

struct Read {
    std::unique_ptr<TestHost> host = std::make_unique<TestHost>(false);
    ProgramFile program;
};

Read readProgram(const std::string& text, bool plain)
{
    Read r;
    ProgramFile::Options options;
    options.plainRecords = plain;
    r.program = ProgramFile::read(text, *r.host, options);
    return r;
}

// The record as a plain host makes it: the added fields cleared.
_TYPE_ENTRY plainOf(_TYPE_ENTRY e)
{
    switch (e.leaf) {
    case TE_INTEGER: e.integer.flags &= ~UBYTE4(TNinteger_Bool); break;
    case TE_ARRAY:
        std::memset(e.array.dependingOn.reserved, 0, sizeof e.array.dependingOn.reserved);
        e.array.flags &= ~UBYTE4(TNarray_HoldsDependingOn);
        break;
    case TE_CLASS:
    case TE_GROUP:
        e.klass.maximumSize = 0;
        e.klass.flags &= ~UBYTE4(TNclass_HoldsDependingOnItem);
        break;
    case TE_MEMBER: e.member.levelNumber = 0; break;
    default: break;
    }
    return e;
}

const char* const programs[] = {
    "language cobol\n"
    "01 G.\n"
    " 05 CNT PIC 9 COMP VALUE 2.\n"
    " 05 HD PIC X.\n"
    " 05 DT PIC XX OCCURS 1 TO 5 DEPENDING ON CNT.\n"
    "77 N PIC 99 VALUE 5.\n",
    "language c\nstruct f { _Bool b : 1; unsigned u : 3; int i; } v = {1, 5, 7};\nint a[3];\n",
    "language c++\nstruct f { bool b : 1; int i; } v;\n",
};

// The store's records of a program, as copies.
std::vector<_TYPE_ENTRY> recordsOf(const TestHost& host)
{
    std::vector<_TYPE_ENTRY> records;
    for (UBYTE4 i = 1;; ++i) {
        const _TYPE_ENTRY* e = const_cast<TestHost&>(host).records().type(TYPE_INDEX{HostRecordStore::kModule, i});
        if (e == nullptr)
            return records;
        records.push_back(*e);
    }
}

// Made plain, every record of a program is what it was, byte for byte,
// except the added fields, now zero; the symbols lose their levels.
TEST(PlainRecords, ClearTheAddedFieldsAndNothingElse)
{
    for (const char* text : programs) {
        SCOPED_TRACE(text);
        Read r = readProgram(text, false);
        const std::vector<_TYPE_ENTRY> full = recordsOf(*r.host);
        r.host->records().plainRecords(HostRecordStore::Mark{});
        const std::vector<_TYPE_ENTRY> plain = recordsOf(*r.host);
        ASSERT_EQ(full.size(), plain.size());
        unsigned changed = 0;
        for (size_t i = 0; i < full.size(); ++i) {
            const _TYPE_ENTRY expected = plainOf(full[i]);
            changed += std::memcmp(&expected, &full[i], sizeof expected) != 0 ? 1 : 0;
            EXPECT_EQ(std::memcmp(&expected, &plain[i], sizeof expected), 0)
                << "record " << i + 1 << ", leaf " << full[i].leaf;
        }
        EXPECT_GT(changed, 0u) << "the program has no record with a field to clear";
        for (const ProgramFile::Variable& v : r.program.variables())
            EXPECT_EQ(symbolEntryLevel(*v.symbol), 0u) << v.name;
    }
}

// The option builds the program so, storage unchanged; without it the
// added fields are there.
TEST(PlainRecords, TheOptionBuildsThemSo)
{
    for (const char* text : programs) {
        SCOPED_TRACE(text);
        const Read full = readProgram(text, false);
        const Read plain = readProgram(text, true);
        const std::vector<_TYPE_ENTRY> records = recordsOf(*plain.host);
        EXPECT_EQ(records.size(), recordsOf(*full.host).size());
        for (size_t i = 0; i < records.size(); ++i) {
            const _TYPE_ENTRY expected = plainOf(records[i]);
            EXPECT_EQ(std::memcmp(&expected, &records[i], sizeof expected), 0) << "record " << i + 1;
        }
        ASSERT_EQ(full.program.variables().size(), plain.program.variables().size());
        for (const ProgramFile::Variable& v : plain.program.variables()) {
            EXPECT_EQ(symbolEntryLevel(*v.symbol), 0u) << v.name;
            EXPECT_EQ(plain.host->memory().bytes(v.address, static_cast<std::uint32_t>(v.size)),
                      full.host->memory().bytes(full.program.find(v.name)->address, static_cast<std::uint32_t>(v.size)))
                << v.name;
        }
    }
    const Read full = readProgram(programs[0], false);
    EXPECT_EQ(symbolEntryLevel(*full.program.find("G")->symbol), 1u);
    EXPECT_EQ(symbolEntryLevel(*full.program.find("CNT")->symbol), 5u);
    EXPECT_NE(arrayDependingOn(full.host->records().type(full.program.find("DT")->type)->array), nullptr);
}

// A program's default follows the process's switch, which a test program
// sets to run its tables over plain records.
TEST(PlainRecords, OptionsTakeTheProcessDefault)
{
    const bool was = ProgramFile::plainRecordsByDefault();
    ProgramFile::setPlainRecordsByDefault(true);
    EXPECT_TRUE(ProgramFile::Options{}.plainRecords);
    ProgramFile::setPlainRecordsByDefault(false);
    EXPECT_FALSE(ProgramFile::Options{}.plainRecords);
    ProgramFile::setPlainRecordsByDefault(was);
}

} // namespace
