// UPC program files: shared arrays laid out block-cyclically over the
// threads, the stopped thread's part of each in memory; shared qualifier
// records with the block factor; pointers to shared data as 16-byte images
// (address in the owner's part, thread, phase); private pointers to the
// stopped thread's elements only; bad lines reported with their numbers.

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "HostRecordAccess.h"
#include "testhost/ProgramFile.h"
#include "testhost/TestHost.h"

namespace {

std::string hex(const std::vector<std::uint8_t>& bytes)
{
    std::string s;
    char two[3];
    for (std::uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02X", b);
        s += two;
    }
    return s;
}

std::string word(std::uint64_t v)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08llX", static_cast<unsigned long long>(v));
    return text;
}

// Three threads, the program stopped on thread 1. a: blocks of 2, block k on
// thread k % 3; thread 1 owns blocks 1 and 4 (a[2], a[3], a[8], a[9]) and
// has room for 3 blocks. b: cyclic, thread 1 owns b[1] and b[4]. c: all on
// thread 0.
const char* const program = "language upc\n"
                            "threads 3;\n"
                            "mythread 1;\n"
                            "shared [2] int a[14] = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, "
                            "113};\n"
                            "shared int b[7] = {10, 11, 12, 13, 14, 15, 16};\n"
                            "shared [] int c[3] = {7, 8, 9};\n"
                            "shared int total = 5;\n"
                            "shared [2] int *pa = &a[9];\n"
                            "shared int *pb = b;\n"
                            "int *mine = &a[8];\n";

class UpcProgramFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = std::make_unique<TestHost>(false);
        file = ProgramFile::read(program, *host, {});
    }
    std::string bytes(const std::string& name)
    {
        const ProgramFile::Variable* v = file.find(name);
        return v == nullptr ? "<no " + name + ">" : hex(host->memory().bytes(v->address, v->size));
    }
    std::uint64_t address(const std::string& name)
    {
        const ProgramFile::Variable* v = file.find(name);
        return v == nullptr ? 0 : v->address;
    }
    const _TYPE_ENTRY* typeOf(const std::string& name)
    {
        const ProgramFile::Variable* v = file.find(name);
        return v == nullptr ? nullptr : host->records().type(v->type);
    }
    std::unique_ptr<TestHost> host;
    ProgramFile file;
};

TEST_F(UpcProgramFileTest, EachSharedVariableHoldsTheStoppedThreadsPartInBlockOrder)
{
    EXPECT_EQ(file.languageCode(), 15);
    EXPECT_EQ(bytes("THREADS"), "00000003");
    EXPECT_EQ(bytes("MYTHREAD"), "00000001");
    EXPECT_EQ(bytes("a"), word(102) + word(103) + word(108) + word(109) + word(0) + word(0));
    EXPECT_EQ(bytes("b"), word(11) + word(14) + word(0));
    // Nothing of c nor of the scalar lives on thread 1: its part holds zeros.
    EXPECT_EQ(bytes("c"), word(0) + word(0) + word(0));
    EXPECT_EQ(bytes("total"), word(0));
}

TEST_F(UpcProgramFileTest, SharedVariablesAreTheirTypesUnderASharedQualifier)
{
    const struct {
        const char* name;
        UBYTE8 factor;
        UBYTE4 qualifiedLeaf; // 0: a primitive
    } rows[] = {{"a", 2, TE_ARRAY}, {"b", 1, TE_ARRAY}, {"c", 0, TE_ARRAY}, {"total", 1, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const _TYPE_ENTRY* t = typeOf(r.name);
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->leaf, TE_UPC_SHARED);
        EXPECT_EQ(t->upcshared.blockFactorSource, 0);
        EXPECT_EQ(upcConstantBlockFactor(t->upcshared), r.factor);
        const _TYPE_ENTRY* q = host->records().type(t->upcshared.qualifiedType);
        EXPECT_EQ(q == nullptr ? 0u : q->leaf, r.qualifiedLeaf);
    }
}

TEST_F(UpcProgramFileTest, PointersToSharedDataAreImagesOfAddressThreadAndPhase)
{
    // a[9]: block 4 on thread 1, phase 1, the fourth element of its part.
    const std::string pa = bytes("pa");
    EXPECT_EQ(pa, word(0) + word(address("a") + 3 * 4) + word(1) + word(1));
    // b[0]: thread 0, phase 0, the first element of thread 0's part.
    EXPECT_EQ(bytes("pb"), word(0) + word(address("b")) + word(0) + word(0));
    const _TYPE_ENTRY* p = typeOf("pa");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->leaf, TE_POINTER);
    EXPECT_EQ(UBYTE4{p->pointer.flags}, UBYTE4{TNpointer_ToShared});
    const _TYPE_ENTRY* target = host->records().type(p->pointer.target);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->leaf, TE_UPC_SHARED);
    EXPECT_EQ(upcConstantBlockFactor(target->upcshared), 2u);
    // A private pointer holds the element's address in the stopped thread's
    // part: a[8] is its third element.
    EXPECT_EQ(bytes("mine"), word(0) + word(address("a") + 2 * 4));
}

TEST(UpcProgramFileErrors, BadLinesAreReportedWithTheirNumbers)
{
    const struct {
        const char* text; // after the language line (line 2 on)
        int line;
        const char* says;
    } rows[] = {
        {"threads 2;\nmythread 2;\n", 3, "mythread 2 is not below threads 2"},
        {"shared int x;\nthreads 4;\n", 3, "threads comes before the first shared declaration"},
        {"threads 0;\n", 2, "threads is 1 to 1024"},
        {"threads 2;\nthreads 3;\n", 3, "threads given twice"},
        {"shared [0] int x[4];\n", 2, "bad block factor"},
        // A private pointer reaches the stopped thread's elements only.
        {"threads 2;\nmythread 1;\nshared [4] int a[16];\nint *p = &a[3];\n", 5,
         "a[3] lives on thread 0: a private pointer reaches the data of thread 1 only"},
        {"shared int a[4];\nint *p = &a[4];\n", 3, "index 4 is outside a"},
        {"shared int a[4];\nshared int *p = &a[5];\n", 3, "index 5 is outside a"},
        {"int n;\nshared int *p = &n;\n", 3, "n is no shared variable"},
        {"shared int a[4];\nshared char *p = &a[1];\n", 3, "the pointer's type does not match that of a"},
        {"shared int a[4];\nshared int a;\n", 3, "a declared twice"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        TestHost host(false);
        try {
            ProgramFile::read(std::string("language upc\n") + r.text, host, {});
            ADD_FAILURE() << "read without error";
        } catch (const ProgramFileError& e) {
            EXPECT_EQ(e.line(), r.line);
            EXPECT_EQ(std::string(e.what()), r.says);
        }
    }
}

} // namespace
