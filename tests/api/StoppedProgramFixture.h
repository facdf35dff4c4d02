#ifndef NORVEXA_TESTS_API_STOPPEDPROGRAMFIXTURE_H
#define NORVEXA_TESTS_API_STOPPEDPROGRAMFIXTURE_H

// A simulated program stopped inside functions, reached through the entry
// points as a host reaches it: a compilation unit "unit" with its globals in
// section 1 (at 0x10000), functions, member functions and blocks declared
// inside one another, automatic variables at offsets of their frame, and a
// call stack whose frames the test adds innermost first. Expressions are
// built, validated and evaluated in a context; the value, status and error
// text come back.

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "HostStatusCodes.h"
#include "api/ErrorTextEntryPoints.h"
#include "api/ExpressionEntryPoints.h"
#include "api/PluginEntryPoints.h"
#include "machine/StackItem.h"
#include "testhost/TestHostFixture.h"

class StoppedProgramTest : public TestHostFixture {
protected:
    static constexpr TYPE_INDEX intType{0, 130};
    static constexpr UBYTE8 sectionBase = 0x10000;

    explicit StoppedProgramTest(int language = 2) : TestHostFixture(false), language_(language) {}

    void SetUp() override
    {
        TestHostFixture::SetUp();
        ASSERT_EQ(DbgInitialize(host.activate()), 1);
        unit = &host.addContext("unit", CS2_FILE);
        unit->locationType = 4;
        host.addSection(1, sectionBase);
    }

    void TearDown() override
    {
        DbgTerminateRunTime();
        TestHostFixture::TearDown();
    }

    HostRecordStore& records() { return host.records(); }

    // A function inside container (the unit when null).
    LCC_Eval_Context_Info& function(const std::string& name, LCC_Eval_Context_Info* container = nullptr)
    {
        LCC_Eval_Context_Info& context = host.addContext(name, CS2_FUNCTION, container ? container : unit);
        context.locationType = 4;
        context.blockSymbol = &records().function(name, records().functionType(intType, {}), 1, 0x100);
        return context;
    }

    // A nested block of a function or of another block.
    LCC_Eval_Context_Info& block(LCC_Eval_Context_Info& container)
    {
        LCC_Eval_Context_Info& context = host.addContext("block", CS2_BLOCK, &container);
        context.locationType = 4;
        context.blockSymbol = &records().newSymbol(SE_BLOCK, "");
        return context;
    }

    // A member function of a class, declared in the unit.
    LCC_Eval_Context_Info& memberFunction(const std::string& name, TYPE_INDEX klass)
    {
        LCC_Eval_Context_Info& context = host.addContext(name, CS2_MEMBER_FUNCTION, unit);
        context.locationType = 4;
        context.blockSymbol = &records().memberFunction(name, klass, TYPE_INDEX{0, 151});
        return context;
    }

    // An int of section 1 declared in a context, holding value.
    _SYMBOL_ENTRY& staticInt(LCC_Eval_Context_Info& context, const std::string& name, UBYTE8 offset, std::int64_t value)
    {
        host.memory().storeBigEndian(sectionBase + offset, static_cast<std::uint64_t>(value), 4);
        return host.declare(context, records().staticVariable(name, intType, 1, offset));
    }

    // An automatic int at an offset of its function's frame (stack base
    // frameBase), holding value.
    _SYMBOL_ENTRY& autoInt(LCC_Eval_Context_Info& context, const std::string& name, std::int64_t offset,
                           UBYTE8 frameBase, std::int64_t value)
    {
        host.memory().storeBigEndian(frameBase + static_cast<UBYTE8>(offset), static_cast<std::uint64_t>(value), 4);
        return host.declare(context, records().automaticVariable(name, intType, offset));
    }

    std::int64_t intAt(UBYTE8 address)
    {
        const std::vector<UBYTE1> bytes = host.memoryBytes(address, 4);
        return static_cast<std::int32_t>(std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 |
                                         std::uint32_t(bytes[2]) << 8 | bytes[3]);
    }

    // What a host sees of one expression in a context.
    struct Outcome {
        UBYTE2 validated = 0;
        UBYTE2 evaluated = 0;
        std::int64_t value = 0; // a result that is a number
        std::uint64_t size = 0;
        std::string error; // the error text after the expression's echo
    };

    Outcome run(const LCC_Eval_Context_Info* context, const std::string& text)
    {
        Outcome out;
        ExpressionRepresentation* rep = nullptr;
        std::string chars = text;
        EXPECT_EQ(DbgBuildExprIntRep(reinterpret_cast<unsigned char*>(chars.data()), context,
                                     static_cast<UBYTE4>(language_), 0, &rep),
                  0)
            << text;
        if (rep == nullptr)
            return out;
        StackItem* type = nullptr;
        out.validated = DbgValidateExpr(rep, context, &type);
        if (out.validated < statusFailure) {
            StackItem* result = nullptr;
            UBYTE1* name = nullptr;
            out.evaluated = DbgEvaluateExpr(rep, context, &result, &name);
            if (result != nullptr && out.evaluated < statusFailure) {
                out.size = result->size();
                out.value = result->asSigned();
            }
            DbgFreeEvalResultInfo(result);
        }
        DbgFreeTypeResultInfo(type);
        out.error = errorText(rep);
        DbgFreeExprIntRep(rep);
        return out;
    }

    // The value of text, failing the test when it has none.
    std::int64_t value(const LCC_Eval_Context_Info* context, const std::string& text)
    {
        const Outcome out = run(context, text);
        EXPECT_LT(out.validated, statusFailure) << text << ": " << out.error;
        EXPECT_LT(out.evaluated, statusFailure) << text << ": " << out.error << " (validated " << out.validated << ")";
        return out.value;
    }

    // The error text after the expression's echo ("  >> text\n\n").
    static std::string errorText(ExpressionRepresentation* rep)
    {
        const UBYTE1* shown = DbgExtendedErrorInfo(rep, reinterpret_cast<const UBYTE1*>("en_US"));
        const std::string text = shown != nullptr ? reinterpret_cast<const char*>(shown) : "";
        const std::size_t gap = text.find("\n\n");
        return gap == std::string::npos ? text : text.substr(gap + 2);
    }

    LCC_Eval_Context_Info* unit = nullptr;

private:
    int language_;
};

#endif
