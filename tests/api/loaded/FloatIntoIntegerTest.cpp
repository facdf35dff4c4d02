// A floating value converted to an integer type of C, C++ or Fortran (an
// assignment, the conversion it inserts, a compound assignment, a cast; a
// bit field by its width and sign) is refused when its value cut toward
// zero lies outside the type's range, NaN and the infinities included: the
// error text names the value's type and range, and nothing is written. A
// value inside the range is cut toward zero and stored. The cases are
// generated here for every integer kind of the program at 32- and 64-bit
// addresses: each bound, one unit beyond it (one unit of the source's
// precision where the integer is wider than it), a fraction inside each
// bound, NaN and both infinities; in a 64-bit program a long double also
// gives the 64-bit kinds' bounds exactly.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LoadedSession.h"
#include "RoadSuite.h"
#include "StatementTable.h"

namespace {

using loadedsession::textOf;

// An integer receiver: its name in the program, the type a cast names, its
// width in bits and sign.
struct Kind {
    std::string name;
    std::string cast; // "": no cast (a bit field, or Fortran)
    unsigned bits;
    bool isSigned;
};

// One source value: its exact value (long double), whether a double holds
// it exactly, and the value cut toward zero when it fits.
struct Value {
    long double value;
    bool fits;
    long double stored;
};

// The source values for a kind: the bounds, one unit beyond each, a
// fraction inside each, NaN and the infinities. Wider kinds than a double
// holds step by the double's unit; quad gives the exact neighbours.
std::vector<Value> valuesFor(const Kind& k, bool quad)
{
    const long double high = std::ldexp(1.0L, static_cast<int>(k.isSigned ? k.bits - 1 : k.bits)); // one past
    const long double low = k.isSigned ? -high : 0.0L;
    std::vector<Value> v;
    const long double inf = std::numeric_limits<long double>::infinity();
    if (k.bits <= 52 || quad) {
        v.push_back({low, true, low});
        v.push_back({high - 1, true, high - 1});
        v.push_back({low - 1, false, 0});
        v.push_back({high, false, 0});
        if (k.bits <= 52) {
            v.push_back({low - 0.5L, true, low});
            v.push_back({high - 0.5L, true, high - 1});
        }
    } else {
        const double below = std::nextafter(static_cast<double>(high), 0.0);
        v.push_back({below, true, below});
        v.push_back({high, false, 0});
        if (k.isSigned) {
            v.push_back({low, true, low});
            v.push_back({std::nextafter(static_cast<double>(low), -HUGE_VAL), false, 0});
        } else {
            v.push_back({-0.75L, true, 0});
            v.push_back({-1, false, 0});
        }
    }
    v.push_back({std::numeric_limits<long double>::quiet_NaN(), false, 0});
    v.push_back({inf, false, 0});
    v.push_back({-inf, false, 0});
    return v;
}

// The big-endian bytes of a double, and of a 16-byte IEEE value from the
// host's long double (whose significand of 64 bits every value here fits).
std::vector<std::uint8_t> doubleBytes(double d)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    std::vector<std::uint8_t> out;
    for (int i = 7; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    return out;
}

std::vector<std::uint8_t> quadBytes(long double v)
{
    std::vector<std::uint8_t> out(16, 0);
    const bool negative = std::signbit(v);
    std::uint32_t exponent = 0;
    std::uint64_t fraction = 0; // the 63 bits after the leading one
    if (std::isnan(v)) {
        exponent = 0x7FFF;
        fraction = std::uint64_t{1} << 62;
    } else if (std::isinf(v)) {
        exponent = 0x7FFF;
    } else if (v != 0) {
        int e = 0;
        const long double m = std::frexp(std::fabs(v), &e);
        const auto significand = static_cast<std::uint64_t>(std::ldexp(m, 64));
        exponent = static_cast<std::uint32_t>(e - 1 + 16383);
        fraction = significand & ~(std::uint64_t{1} << 63);
    }
    const std::uint32_t top = (negative ? 0x8000u : 0u) | exponent;
    out[0] = static_cast<std::uint8_t>(top >> 8);
    out[1] = static_cast<std::uint8_t>(top);
    // The 112 fraction bits start at byte 2: the 63 bits, then zeros.
    for (int bit = 0; bit < 63; ++bit)
        if ((fraction >> (62 - bit)) & 1)
            out[2 + bit / 8] |= static_cast<std::uint8_t>(0x80 >> (bit % 8));
    return out;
}

std::string initialiser(const std::vector<std::uint8_t>& bytes)
{
    std::string text = "{{";
    for (std::size_t i = 0; i < bytes.size(); ++i)
        text += (i == 0 ? "0x" : ", 0x") + statementtable::hex({bytes[i]});
    return text + "}}";
}

std::string decimal(long double v)
{
    if (v < 0)
        return "-" + std::to_string(static_cast<unsigned long long>(-v));
    return std::to_string(static_cast<unsigned long long>(v));
}

std::string range(const Kind& k)
{
    const long double high = std::ldexp(1.0L, static_cast<int>(k.isSigned ? k.bits - 1 : k.bits));
    return "(" + decimal(k.isSigned ? -high : 0.0L) + " to " +
           (k.bits == 64 && !k.isSigned ? std::string("18446744073709551615") : decimal(high - 1)) + ")";
}

class FloatIntoInteger : public loadedsession::LoadedSession, public ::testing::WithParamInterface<unsigned> {
protected:
    void load(const std::string& text)
    {
        ProgramFile::Options options;
        options.bits = GetParam();
        loadProgram(text, options);
        const ProgramFile::Variable& first = program.variables().front();
        std::uint64_t end = first.address;
        for (const ProgramFile::Variable& v : program.variables())
            end = std::max(end, v.address + v.size);
        from = first.address;
        initial = host->memory().bytes(from, static_cast<std::uint32_t>(end - from));
    }

    std::vector<std::uint8_t> storage() const
    {
        return host->memory().bytes(from, static_cast<std::uint32_t>(initial.size()));
    }

    // Builds, validates and evaluates text; the evaluation's status (the
    // validation's when it fails).
    UBYTE2 run(const std::string& text)
    {
        freeExpression();
        std::string buffer = text;
        EXPECT_EQ(dbg.build(reinterpret_cast<unsigned char*>(buffer.data()), program.context(),
                            static_cast<UBYTE4>(program.languageCode()), 0, &rep),
                  0)
            << text;
        const UBYTE2 validated = dbg.validate(rep, program.context(), &typeResult);
        if (validated >= 10000)
            return validated;
        return dbg.evaluate(rep, program.context(), &result, &name);
    }

    std::string errorText() const
    {
        return dbg.errorText != nullptr ? textOf(dbg.errorText(rep, reinterpret_cast<const UBYTE1*>("en_US"))) : "";
    }

    // The value text of a successful evaluation.
    std::string valueOf(const std::string& text)
    {
        if (run(text) != 0)
            return "status: " + errorText();
        UpdateTreeNode* node = root();
        UBYTE1* shown = nullptr;
        EXPECT_EQ(dbg.format(node, 0, result, &shown, 4096), 0) << text;
        return textOf(shown);
    }

    // Runs every value through form (text given the source's name) into the
    // kind: a refusal writes nothing and names the range; a value that fits
    // is read back from reader (the stored integer widened) as its value cut
    // toward zero.
    void sweep(const Kind& k, const std::vector<Value>& values, const std::string& sourcePrefix,
               const std::string& form, const std::string& reader)
    {
        auto withSource = [](std::string text, const std::string& source) {
            for (std::size_t at; (at = text.find("SRC")) != std::string::npos;)
                text.replace(at, 3, source);
            return text;
        };
        for (std::size_t n = 0; n < values.size(); ++n) {
            const Value& v = values[n];
            const std::string source = sourcePrefix + std::to_string(n);
            const std::string text = withSource(form, source);
            SCOPED_TRACE(text + " with " + std::to_string(static_cast<double>(v.value)));
            host->memory().store(from, initial);
            host->clearCalls();
            const UBYTE2 status = run(text);
            ++checked;
            if (!v.fits) {
                EXPECT_EQ(status, 10000);
                const std::string said = errorText();
                if (dbg.errorText != nullptr) {
                    EXPECT_NE(said.find(catalogueText(148, text.c_str()).substr(0, 40)), std::string::npos) << said;
                    EXPECT_NE(said.find(range(k) + "."), std::string::npos) << said;
                }
                EXPECT_EQ(host->callCount(HS_Expr2WriteMemory), 0u);
                EXPECT_EQ(statementtable::hex(storage()), statementtable::hex(initial));
                continue;
            }
            EXPECT_EQ(status, 0) << errorText();
            EXPECT_EQ(valueOf(withSource(reader, source)), decimal(v.stored));
        }
    }

    std::uint64_t from = 0;
    std::vector<std::uint8_t> initial;
    // The conversions the sweeps ran.
    unsigned checked = 0;
};

// The C and C++ kinds of a program of so many bits ("long" follows them).
std::vector<Kind> cKinds(unsigned bits)
{
    const unsigned longBits = bits == 64 ? 64 : 32;
    return {{"rsc", "signed char", 8, true},
            {"ruc", "unsigned char", 8, false},
            {"rc", "char", 8, false},
            {"rs", "short", 16, true},
            {"rus", "unsigned short", 16, false},
            {"ri", "int", 32, true},
            {"rui", "unsigned int", 32, false},
            {"rl", "long", longBits, true},
            {"rul", "unsigned long", longBits, false},
            {"rll", "long long", 64, true},
            {"rull", "unsigned long long", 64, false}};
}

// Bit fields of struct bits b, after a 3-bit field so that none starts its
// unit: signed and unsigned, 1 bit to 63.
std::vector<Kind> bitFields()
{
    std::vector<Kind> kinds;
    for (const unsigned width : {1u, 2u, 5u, 8u, 13u, 16u, 31u}) {
        kinds.push_back({"b.s" + std::to_string(width), "", width, true});
        kinds.push_back({"b.u" + std::to_string(width), "", width, false});
    }
    for (const unsigned width : {33u, 63u}) {
        kinds.push_back({"b.ls" + std::to_string(width), "", width, true});
        kinds.push_back({"b.lu" + std::to_string(width), "", width, false});
    }
    return kinds;
}

std::string cProgram(const char* language, const std::vector<Kind>& kinds,
                     const std::vector<std::vector<Value>>& values, bool quad)
{
    std::string text = std::string("language ") + language + "\n";
    text += "union d8 { unsigned char b[8]; double v; };\n";
    text += "union q16 { unsigned char b[16]; long double v; };\n";
    for (const Kind& k : cKinds(64))
        text += k.cast + " " + k.name + " = 0;\n";
    text += "struct bits { unsigned pad : 3;";
    for (const Kind& k : bitFields()) {
        const std::string member = k.name.substr(2);
        const bool wide = k.bits > 32;
        text += std::string(" ") +
                (wide ? (k.isSigned ? "long long" : "unsigned long long") : (k.isSigned ? "int" : "unsigned")) + " " +
                member + " : " + std::to_string(k.bits) + ";";
    }
    text += " } b;\n";
    for (std::size_t i = 0; i < kinds.size(); ++i)
        for (std::size_t n = 0; n < values[i].size(); ++n) {
            const long double v = values[i][n].value;
            if (quad)
                text += "union q16 q" + std::to_string(i) + "_" + std::to_string(n) + " = " +
                        initialiser(quadBytes(v)) + ";\n";
            else
                text += "union d8 d" + std::to_string(i) + "_" + std::to_string(n) + " = " +
                        initialiser(doubleBytes(static_cast<double>(v))) + ";\n";
        }
    return text;
}

// Every C kind and bit field, assigned, compound-assigned and cast, in C
// and C++.
TEST_P(FloatIntoInteger, CFamilyKindsAndBitFieldsRefuseWhatDoesNotFitAndWriteNothing)
{
    std::vector<Kind> kinds = cKinds(GetParam());
    for (const Kind& k : bitFields())
        kinds.push_back(k);
    for (const bool quad : {false, true}) {
        // The 16-byte long double is the 64-bit program's.
        if (quad && GetParam() != 64)
            continue;
        std::vector<Kind> used;
        std::vector<std::vector<Value>> values;
        for (const Kind& k : kinds) {
            if (quad && k.bits != 64)
                continue;
            used.push_back(k);
            values.push_back(valuesFor(k, quad));
        }
        for (const char* language : {"c", "c++"}) {
            SCOPED_TRACE(std::string(language) + (quad ? " long double" : " double"));
            load(cProgram(language, used, values, quad));
            for (std::size_t i = 0; i < used.size(); ++i) {
                const Kind& k = used[i];
                const std::string prefix = (quad ? "q" : "d") + std::to_string(i) + "_";
                const std::string widened = k.isSigned ? "(long long)" : "(unsigned long long)";
                sweep(k, values[i], prefix, k.name + " = SRC.v", widened + k.name);
                sweep(k, values[i], prefix, k.name + " += SRC.v", widened + k.name);
                if (!k.cast.empty())
                    sweep(k, values[i], prefix, "(" + k.cast + ")SRC.v", widened + "(" + k.cast + ")SRC.v");
            }
        }
    }
    EXPECT_EQ(checked, GetParam() == 64 ? 1346u : 1202u);
}

// Every Fortran INTEGER kind from a REAL(8); NaN and the infinities are
// computed (the program file has no constant for them).
TEST_P(FloatIntoInteger, FortranIntegerKindsRefuseWhatDoesNotFitAndWriteNothing)
{
    std::string text = "language fortran\nreal(8) :: big = 1.7d308\n";
    std::vector<Kind> kinds;
    std::vector<std::vector<Value>> values;
    for (const unsigned bytes : {1u, 2u, 4u, 8u}) {
        const Kind k{"t" + std::to_string(bytes), "", 8 * bytes, true};
        kinds.push_back(k);
        text += "integer(kind=" + std::to_string(bytes) + ") :: " + k.name + " = 0\n";
        std::vector<Value> finite;
        for (const Value& v : valuesFor(k, false))
            if (std::isfinite(v.value))
                finite.push_back(v);
        values.push_back(finite);
    }
    for (std::size_t i = 0; i < kinds.size(); ++i)
        for (std::size_t n = 0; n < values[i].size(); ++n) {
            char number[64];
            std::snprintf(number, sizeof number, "%.17e", static_cast<double>(values[i][n].value));
            std::string literal = number;
            literal.replace(literal.find('e'), 1, "d");
            text += "real(8) :: s" + std::to_string(i) + "_" + std::to_string(n) + " = " + literal + "\n";
        }
    load(text);
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const Kind& k = kinds[i];
        sweep(k, values[i], "s" + std::to_string(i) + "_", k.name + " = SRC", k.name);
        for (const char* computed : {"big * big", "-(big * big)", "big * big - big * big"}) {
            SCOPED_TRACE(computed);
            host->memory().store(from, initial);
            host->clearCalls();
            EXPECT_EQ(run(k.name + " = " + computed), 10000);
            if (dbg.errorText != nullptr) {
                EXPECT_NE(errorText().find("into INTEGER(" + std::to_string(k.bits / 8) + ") " + range(k)),
                          std::string::npos)
                    << errorText();
            }
            EXPECT_EQ(host->callCount(HS_Expr2WriteMemory), 0u);
            EXPECT_EQ(statementtable::hex(storage()), statementtable::hex(initial));
        }
    }
    EXPECT_EQ(checked, 22u);
    // A LOGICAL is no integer here, and C's _Bool takes any value but zero
    // as true.
    load("language c\nbool flag = false;\ndouble big = 1e30;\n");
    EXPECT_EQ(valueOf("(_Bool)1e30"), "TRUE");
    EXPECT_EQ(run("flag = big"), 0);
    EXPECT_EQ(valueOf("flag"), "TRUE");
}

// UPC converts as C does; shared data is named by its type, the range after
// it.
TEST_P(FloatIntoInteger, UpcSharedReceiversRefuseWhatDoesNotFitAndWriteNothing)
{
    load("language upc\nthreads 2;\nmythread 1;\nshared [4] int a[8] = {0, 1, 2, 3, 4, 5, 6, 7};\n"
         "shared int b[4] = {1, 2, 3, 4};\nint n = 3;\n");
    for (const auto& [text, type] : {std::pair<const char*, const char*>{"a[5] = 3e9", "int shared [4]"},
                                     {"a[5] += 1e10", "int shared [4]"},
                                     {"b[1] = -2147483649.0", "int shared"},
                                     {"n = THREADS * 1e10", "int"}}) {
        SCOPED_TRACE(text);
        host->memory().store(from, initial);
        EXPECT_EQ(run(text), 10000);
        if (dbg.errorText != nullptr) {
            EXPECT_NE(errorText().find(std::string(" into ") + type + " (-2147483648 to 2147483647)."),
                      std::string::npos)
                << errorText();
        }
        EXPECT_EQ(statementtable::hex(storage()), statementtable::hex(initial));
    }
    host->memory().store(from, initial);
    EXPECT_EQ(valueOf("a[5] = 2147483647.5"), "2147483647");
}

INSTANTIATE_TEST_SUITE_P(AddressSizes, FloatIntoInteger, ::testing::Values(32u, 64u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "bits" + std::to_string(info.param);
                         });

} // namespace
