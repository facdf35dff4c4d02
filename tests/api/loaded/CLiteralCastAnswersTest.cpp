// C answers gcc gives at the program's address size, through the entry
// points: (_Bool) of an enumeration variable; -9223372036854775808 (a long
// long) and -9223372036854775809 (beyond every integer, taken exactly) into
// float, double and long long, and compared; and in a 32-bit program 2147483648l (a long
// long) and 0x80000000l (an unsigned long), which a 4-byte long does not
// hold. Each statement's receiver bytes are gcc's (-funsigned-char), and no
// other byte changes.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StatementTable.h"

namespace {

using statementtable::Row;

const char* const program = "language c\n"
                            "enum colour { red, green, blue } e = blue;\n"
                            "enum colour ez = red;\n"
                            "float f = 0;\n"
                            "double d = 0;\n"
                            "long long ll = 0;\n";

class CLiteralCastAnswers : public statementtable::StatementTable {
protected:
    CLiteralCastAnswers() : StatementTable("", 1, "gcc") {}

    void SetUp() override
    {
        host = std::make_unique<TestHost>(false);
        ASSERT_EQ(evaluator.initialize(*host), 1);
        ProgramFile::Options options;
        options.bits = GetParam();
        StatementTable::program = ProgramFile::read(::program, *host, options);
        const ProgramFile::Variable& first = StatementTable::program.variables().front();
        const ProgramFile::Variable& last = StatementTable::program.variables().back();
        from = first.address;
        initial = host->memory().bytes(from, static_cast<std::uint32_t>(last.address + last.size - from));
    }

    static Row statement(const char* text, const char* name, const char* bytes)
    {
        Row r;
        r.kind = 'S';
        r.text = text;
        r.items.emplace_back(name, bytes);
        return r;
    }
};

TEST_P(CLiteralCastAnswers, LiteralsAndEnumerationCastsAnswerAsGcc)
{
    const bool bits32 = GetParam() == 32;
    const std::vector<Row> rows = {
        statement("f = -9223372036854775808", "f", "DF000000"),
        statement("d = -9223372036854775808", "d", "C3E0000000000000"),
        statement("f = -9223372036854775809", "f", "DF000000"),
        statement("d = -9223372036854775809", "d", "C3E0000000000000"),
        statement("ll = -9223372036854775808", "ll", "8000000000000000"),
        statement("ll = 2147483648l", "ll", "0000000080000000"),
        statement("ll = 0x80000000l", "ll", "0000000080000000"),
        // An unsigned long wraps at 32 bits; a long does not.
        statement("ll = 0x80000000l - 0x80000001l", "ll", bits32 ? "00000000FFFFFFFF" : "FFFFFFFFFFFFFFFF"),
        statement("ll = (_Bool)e + (_Bool)ez", "ll", "0000000000000001"),
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        restore();
        checkStatement(r);
    }
    struct Condition {
        const char* text;
        bool truth;
    };
    for (const Condition& c :
         {Condition{"(_Bool)e", true}, Condition{"(_Bool)ez", false}, Condition{"!(_Bool)e", false},
          Condition{"-9223372036854775808 < 0", true}, Condition{"2147483648l > 0", true},
          Condition{"sizeof(2147483648l) == 8", true}, Condition{"sizeof(0x80000000l) == sizeof(long)", true},
          Condition{"0x80000000l - 0x80000001l > 0", bits32},
          // Every digit counts (gcc: an __int128 at 64 bits, an unsigned
          // long long at 32: the same truth either way).
          Condition{"-9223372036854775809 != -9223372036854775808", true},
          Condition{"-9223372036854775809 + 1 == -9223372036854775808", true},
          Condition{"-18446744073709551615 + 18446744073709551614 == -1", true}}) {
        SCOPED_TRACE(c.text);
        restore();
        Row r;
        r.kind = 'C';
        r.text = c.text;
        r.truth = c.truth;
        EXPECT_TRUE(checkCondition(r));
    }
    // Such a literal is no integer the receiver holds: refused, nothing
    // written (gcc wraps it).
    for (const char* text : {"ll = -9223372036854775809", "ll = (long long)-9223372036854775809"}) {
        SCOPED_TRACE(text);
        restore();
        EXPECT_EQ(run(text).second, 10000);
        EXPECT_EQ(storage(), initial);
    }
}

auto bitsName = [](const ::testing::TestParamInfo<unsigned>& info) { return "bits" + std::to_string(info.param); };
INSTANTIATE_TEST_SUITE_P(AddressSizes, CLiteralCastAnswers, ::testing::Values(32u, 64u), bitsName);

} // namespace
