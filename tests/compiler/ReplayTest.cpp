// Replay of a stream through the opcode handlers: the loop, its dispatch,
// the handlers' guards and traces.

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CompilerFixture.h"
#include "api/LocalsRepresentation.h"
#include "compiler/EE_InstructionStream.h"
#include "compiler/EE_OperandLayout.h"
#include "compiler/OpcodeHandlers.h"
#include "machine/RuntimeStack.h"
#include "machine/StackItem.h"
#include "types/PrimitiveType.h"
#include "types/ScopeItem.h"
#include "types/SymbolItem.h"
#include "types/TypeItem.h"

namespace {

using Bytes = EE_InstructionStream::Buffer::Bytes;

// Builds one-instruction streams, replays them through the handlers and inspects the handlers'
// traces and refusals through the host.
class Replay : public CompilerTest {
protected:
    // A symbol held by a new scope of the given kind (both owned by the
    // environment).
    const SymbolItem* symbolInScope(std::uint32_t kind)
    {
        // The kind is cast straight to ScopeType, so tests can also pass kinds the handlers
        // refuse.
        ScopeItem* scope = new ScopeItem(context, ScopeItem::ScopeType(kind));
        SymbolItem* symbol = new SymbolItem("member", *scope);
        // Adding the symbol to its scope ties it to the scope whose kind the member-load test
        // varies.
        scope->addSymbol(*symbol);
        return symbol;
    }

    // Replays a stream of one instruction and the end opcode.
    std::optional<RaisedInvalidOp> replayOne(const std::function<void(EE_InstructionStream&)>& write)
    {
        EE_InstructionStream stream;
        write(stream);
        // The end opcode is appended after the writer's single instruction, so every replayed
        // stream is terminated.
        stream.genEnd();
        // Gives the invalid operation the replay raised, or nothing when it ran to the end.
        return raisedInvalidOp([&] { stream.execute(); });
    }

    // Whether a trace line comes from the handler (its name, then its line)
    // and carries the text.
    bool tracedUnder(const std::string& handler, const std::string& text) const
    {
        // A line matches when it holds the handler name followed by "(" and also "): " followed by
        // the text, the form the handlers' traces take.
        for (const std::string& line : host.texts())
            if (line.find(handler + "(") != std::string::npos && line.find("): " + text) != std::string::npos)
                return true;
        return false;
    }

    // The type operand given to every writer that needs one.
    TypeItem intType{130};
};

TEST_F(Replay, EndOpcodeFirstReplaysNothing)
{
    EE_InstructionStream stream;
    stream.genEnd();
    // Executing the same stream twice replays nothing either time, and nothing is traced.
    stream.execute();
    stream.execute();
    EXPECT_TRUE(host.texts().empty());
}

TEST_F(Replay, StreamWithoutCodeOrWithAnUnknownOpcodeIsRefused)
{
    RawStream none;
    // A stream with no block at all is refused with code 2.
    EXPECT_EQ(eeExceptionCode([&] { none.execute(); }), 2);

    RawStream emptyBlock;
    // A single freshly allocated block, with first and last both pointing at it, holds no opcode
    // and is refused too.
    emptyBlock.raw().first = emptyBlock.raw().last = Bytes::allocate();
    EXPECT_EQ(eeExceptionCode([&] { emptyBlock.execute(); }), 2);

    // For each value, the add opcode of a built stream is overwritten and the replay must be
    // refused; the value is streamed on failure.
    for (unsigned char opcode : {76, 255}) {
        RawStream unknown;
        unknown.genAdd();
        unknown.genEnd();
        // The first byte of the first block is the opcode of the add instruction written just
        // above.
        unknown.raw().first->bytes()[0] = opcode;
        EXPECT_EQ(eeExceptionCode([&] { unknown.execute(); }), 2) << int(opcode);
    }
    // None of the refused streams left a trace line.
    EXPECT_TRUE(host.texts().empty());
}

TEST_F(Replay, EveryOpcodeReachesItsOwnHandler)
{
    // The member sits in a class scope so the member-load writers take the path that reaches the
    // value stack.
    const SymbolItem* member = symbolInScope(ScopeItem::classScope);
    // "12" has two characters, matching the length 2 passed to the writers that take a length.
    const char text[] = "12";
    const std::vector<std::function<void(EE_InstructionStream&)>> writers = {
        [](auto& s) { s.genPointerAdd(); },
        [](auto& s) { s.genAdd(); },
        [](auto& s) { s.genPointerSubtract(); },
        [](auto& s) { s.genSubtract(); },
        [](auto& s) { s.genMult(); },
        [](auto& s) { s.genDivide(); },
        [](auto& s) { s.genModulus(); },
        [](auto& s) { s.genConcatenate(); },
        [](auto& s) { s.genBitAnd(); },
        [](auto& s) { s.genBitOr(); },
        [](auto& s) { s.genBitXor(); },
        [](auto& s) { s.genNegate(); },
        [](auto& s) { s.genComplement(); },
        [](auto& s) { s.genNot(); },
        [](auto& s) { s.genRealPart(); },
        [](auto& s) { s.genImaginaryPart(); },
        [](auto& s) { s.genLoadNULL(); },
        [](auto& s) { s.genLoadThis(); },
        [](auto& s) { s.genLogicalShiftLeft(); },
        [](auto& s) { s.genLogicalShiftRight(); },
        [](auto& s) { s.genArithmeticShiftRight(); },
        [](auto& s) { s.genEQ(); },
        [](auto& s) { s.genNE(); },
        [](auto& s) { s.genLT(); },
        [](auto& s) { s.genLE(); },
        [](auto& s) { s.genGT(); },
        [](auto& s) { s.genGE(); },
        [](auto& s) { s.genStore(); },
        [](auto& s) { s.genDupValue(); },
        [](auto& s) { s.genPop(); },
        [](auto& s) { s.genArraySection(); },
        [](auto& s) { s.genSubstring(); },
        [](auto& s) { s.formatAppendIntegral(); },
        [](auto& s) { s.pushArraySection(); },
        [](auto& s) { s.genVectorSubscript(); },
        [](auto& s) { s.genPow(3); },
        [](auto& s) { s.genLoadI(8); },
        [](auto& s) { s.genIndex(4); },
        [](auto& s) { s.genLabel(1); },
        [](auto& s) { s.genTrueJump(1); },
        [](auto& s) { s.genFalseJump(1); },
        [](auto& s) { s.genJump(1); },
        [&](auto& s) { s.genTruncateFP(&intType); },
        [&](auto& s) { s.genConvert(&intType); },
        [&](auto& s) { s.genConvertString(&intType); },
        [&](auto& s) { s.genLoad(member); },
        [&](auto& s) { s.genLoadAddress(member); },
        [&](auto& s) { s.genLoadMemberSym(member); },
        [&](auto& s) { s.genLoadMemberOffset(member); },
        [&](auto& s) { s.genStoreMember(member); },
        [](auto& s) { s.genLoadIndex(0); },
        [](auto& s) { s.genLoadParam(0); },
        [&](auto& s) { s.genRefMod(&intType); },
        [&](auto& s) { s.genRefModLength(&intType); },
        [&](auto& s) { s.genLoadIntegralValue(text); },
        [&](auto& s) { s.genLoadRealValue(text); },
        [&](auto& s) { s.genLoadDecimalRealValue(text); },
        [&](auto& s) { s.genLoadPackedDecimalValue(text); },
        [&](auto& s) { s.genLoadZonedDecimalValue(text); },
        [&](auto& s) { s.genLoadNationalDecimalValue(text); },
        [&](auto& s) { s.formatAppendString(text); },
        [&](auto& s) { s.genLoadValue(text, 2, &intType); },
        [&](auto& s) { s.genLoadFigConstant(text, 2, &intType); },
        [](auto& s) { s.genCall(1, false); },
        [&](auto& s) { s.genLoadIndirect(0, &intType); },
        [&](auto& s) { s.genLoadBaseAddress(&intType, &intType); },
        [&](auto& s) { s.genRankIndex(1, &intType); },
        [&](auto& s) { s.genLoadIndirectRank(1, &intType); },
        [&](auto& s) { s.genConvertRefMod(false, &intType); },
        [&](auto& s) { s.genString(text, 2); },
        [&](auto& s) { s.genWideString(text, 2); },
        [&](auto& s) { s.genLoadChar(text, 2); },
        [&](auto& s) { s.genLoadWChar(text, 2); },
        [&](auto& s) { s.genCOBOLCall(reinterpret_cast<const ArgMode*>("\0\0\0\1"), 4); },
        [&](auto& s) { s.genLoadIntegralConstant(1, &intType, 0, 4); },
        [&](auto& s) { s.genCheckSubscript(text, 2, &intType); },
        [&](auto& s) { s.genRetypeAddress(&intType); },
        [&](auto& s) { s.genConvertResult(&intType); },
        [&](auto& s) { s.genLoadLength(text, 2, &intType); },
        [](auto& s) { s.genDiscardValue(); },
        [](auto& s) { s.genLengthOfValue(); },
    };
    // One writer per opcode, in opcode order, because opcode n is written by writers[n - 1].
    ASSERT_EQ(writers.size(), operandlayout::lastOpcode);
    // Without an expression representation every handler, having checked its
    // operands, refuses under its own name when it looks for the value stack.
    LocalsRepresentation locals(EvaluationEnvironment::languageCPP, context, 0);
    locals.makeCurrent(context);
    // Opcodes run from 1 to lastOpcode inclusive; 0 is not written by any writer.
    for (unsigned opcode = 1; opcode <= operandlayout::lastOpcode; ++opcode) {
        const std::string name = operandlayout::layout(opcode)->name;
        SCOPED_TRACE(name);
        const std::optional<RaisedInvalidOp> raised = replayOne(writers[opcode - 1]);
        ASSERT_TRUE(raised.has_value());
        EXPECT_EQ(raised->code, InvalidOp::RTRC_AssertFail);
        // The raised function text is a signature such as "void genAdd()". Cutting at the first
        // '(' and keeping what follows the last space leaves "genAdd", the layout's name.
        const std::string function = raised->function.substr(0, raised->function.find('('));
        EXPECT_EQ(function.substr(function.rfind(' ') + 1), name);
    }
    // The environment's own representation is made current again so later tests get their value
    // stack back.
    env.makeCurrent(context);
}

TEST_F(Replay, HandlersReceiveTheOperandsWhole)
{
    struct Case {
        std::function<void(EE_InstructionStream&)> write;
        const char* handler;
        const char* trace;
    };
    const Case cases[] = {
        // Element sizes, indices and offsets keep their 64 bits.
        {[](auto& s) { s.genIndex(0x100000004ll); }, "genIndex", "Offset = 4294967300"},
        {[](auto& s) { s.genLoadIndex(1ull << 32); }, "genLoadIndex", "Index = 4294967296"},
        {[](auto& s) { s.genLoadParam(5); }, "genLoadParam", "Index = 5"},
        {[](auto& s) { s.genRankIndex(-3, nullptr); }, "genRankIndex", "d = -3"},
        {[](auto& s) { s.genLoadI(-5); }, "genLoadI", "len = -5"},
        {[](auto& s) { s.genCall(7, true); }, "genCall", "Tag = 7, builtin"},
        {[](auto& s) { s.genCall(8, false); }, "genCall", "Tag = 8, "},
        {[](auto& s) { s.genString("abc", 3); }, "genString", "value = \"abc\", len = 3"},
        {[](auto& s) { s.genLoadIntegralValue("42"); }, "genLoadIntegralValue", "Value = 42"},
        {[](auto& s) { s.genLoadPackedDecimalValue(""); }, "genLoadPackedDecimalValue", "String = \"\""},
        {[](auto& s) { s.genLoadIntegralConstant(ULLONG_MAX, nullptr, 1, 8); }, "genLoadIntegralConstant",
         "Value = -1; sign = 1, length = 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        // Lines are cleared per case so that a match cannot come from an earlier case's trace.
        host.clearLines();
        // Whether the replay is refused does not matter here; only the handler's trace, written
        // before any refusal, is checked.
        replayOne(c.write);
        EXPECT_TRUE(tracedUnder(c.handler, c.trace));
    }
}

TEST_F(Replay, TwoTypesInOneTraceLineKeepTheirOwnTexts)
{
    TypeItem shortType{129};
    // Both formatted texts are taken first and must differ, so the trace check can tell whether
    // each place in the line got its own type's text.
    const std::string base = shortType.format();
    const std::string derived = intType.format();
    ASSERT_NE(base, derived);
    replayOne([&](auto& s) { s.genLoadBaseAddress(&shortType, &intType); });
    // The second operand, intType, is traced as the base converted from, and the first, shortType,
    // as the base converted to.
    EXPECT_TRUE(tracedUnder("genLoadBaseAddress", "Converting from base " + derived + " to base " + base));
}

// Each guard's refusal: its trace under the handler, its code, its own
// signature and line.
TEST_F(Replay, GuardsRefuseWithTheirTextSignatureAndLine)
{
    // A default-constructed TypeItem gives the "invalid type" refusal, apart from the "null type"
    // of a null pointer.
    TypeItem noType;
    const SymbolItem* none = nullptr;
    struct Case {
        std::function<void(EE_InstructionStream&)> write;
        const char* handler;
        const char* message;
        const char* signature;
        unsigned line;
    };
    const char* tagGuard = "void validateTag(unsigned int, const char*, unsigned int)";
    const char* typeGuard = "void validateType(const TypeItem*, const char*, unsigned int)";
    const char* symbolGuard = "void validateSymbol(const SymbolItem*, const char*, unsigned int)";
    const char* nameGuard = "void validateStringName(const Char*, const char*, unsigned int)";
    const std::vector<Case> cases = {
        {[](auto& s) { s.genLabel(0xFFFFFFFFu); }, "genLabel", "jump tag may not be -1", tagGuard, 1900},
        {[](auto& s) { s.genTrueJump(0xFFFFFFFFu); }, "genTrueJump", "jump tag may not be -1", tagGuard, 1900},
        {[](auto& s) { s.genFalseJump(0xFFFFFFFFu); }, "genFalseJump", "jump tag may not be -1", tagGuard, 1900},
        {[](auto& s) { s.genJump(0xFFFFFFFFu); }, "genJump", "jump tag may not be -1", tagGuard, 1900},
        {[](auto& s) { s.genConvert(nullptr); }, "genConvert", "null type", typeGuard, 1910},
        {[&](auto& s) { s.genConvert(&noType); }, "genConvert", "invalid type", typeGuard, 1915},
        {[&](auto& s) { s.genTruncateFP(&noType); }, "genTruncateFP", "invalid type", typeGuard, 1915},
        {[](auto& s) { s.genConvertString(nullptr); }, "genConvertString", "null type", typeGuard, 1910},
        {[](auto& s) { s.genRefMod(nullptr); }, "genRefMod", "null type", typeGuard, 1910},
        {[](auto& s) { s.genRefModLength(nullptr); }, "genRefModLength", "null type", typeGuard, 1910},
        {[](auto& s) { s.genLoadIndirect(8, nullptr); }, "genLoadIndirect", "null type", typeGuard, 1910},
        {[](auto& s) { s.genLoadIndirectRank(1, nullptr); }, "genLoadIndirectRank", "null type", typeGuard, 1910},
        {[](auto& s) { s.genConvertRefMod(true, nullptr); }, "genConvertRefMod", "null type", typeGuard, 1910},
        {[&](auto& s) { s.genLoadBaseAddress(&intType, nullptr); }, "genLoadBaseAddress", "null type", typeGuard, 1910},
        {[&](auto& s) { s.genLoadValue("1", 1, &noType); }, "genLoadValue", "invalid type", typeGuard, 1915},
        {[&](auto& s) { s.genLoadFigConstant("1", 1, nullptr); }, "genLoadFigConstant", "null type", typeGuard, 1910},
        {[&](auto& s) { s.genLoad(none); }, "genLoad", "null symbol", symbolGuard, 1890},
        {[&](auto& s) { s.genLoadAddress(none); }, "genLoadAddress", "null symbol", symbolGuard, 1890},
        {[&](auto& s) { s.genLoadMemberSym(none); }, "genLoadMemberSym", "null symbol", symbolGuard, 1890},
        {[&](auto& s) { s.genLoadMemberOffset(none); }, "genLoadMemberOffset", "null symbol", symbolGuard, 1890},
        {[&](auto& s) { s.genStoreMember(none); }, "genStoreMember", "null symbol", symbolGuard, 1890},
        {[](auto& s) { s.genLoadIntegralValue(""); }, "genLoadIntegralValue", "empty string", nameGuard, 1880},
        {[](auto& s) { s.genLoadRealValue(""); }, "genLoadRealValue", "empty string", nameGuard, 1880},
        {[](auto& s) { s.genLoadDecimalRealValue(""); }, "genLoadDecimalRealValue", "empty string", nameGuard, 1880},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.handler) + ": " + c.message);
        host.clearLines();
        const std::optional<RaisedInvalidOp> raised = replayOne(c.write);
        // Checks the refusal's code together with the guard's own signature and the line it
        // reports, not the handler's.
        expectInvalidOp(raised, InvalidOp::RTRC_Other, c.signature, c.line);
        // The guard's message is traced under the handler that called it, after the common
        // interface-error prefix.
        EXPECT_TRUE(tracedUnder(c.handler, std::string("cxxeval interface error - ") + c.message));
    }
}

TEST_F(Replay, NullTextsAndPointersAreRefusedWhenHandlersAreCalledDirectly)
{
    struct Case {
        std::function<void()> call;
        const char* signature;
        unsigned line;
    };
    const char* stringGuard = "void validateString(const Char*, const char*, unsigned int)";
    const char* pointerGuard = "void validatePointer(const void*, const char*, unsigned int)";
    // Handlers are called directly, bypassing the stream. The wide-character ones check their null
    // pointer with validatePointer, and the narrow ones with validateString.
    const Case cases[] = {
        {[] { genLoadPackedDecimalValue(nullptr); }, stringGuard, 1869},
        {[] { genLoadIntegralValue(nullptr); }, stringGuard, 1869},
        {[] { genString(nullptr, 0); }, stringGuard, 1869},
        {[] { genLoadChar(nullptr, 1); }, stringGuard, 1869},
        {[] { genLoadValue(nullptr, nullptr); }, stringGuard, 1869},
        {[] { genWideString(nullptr, 2); }, pointerGuard, 1849},
        {[] { genLoadWChar(nullptr, 2); }, pointerGuard, 1849},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signature);
        const std::optional<RaisedInvalidOp> raised = raisedInvalidOp(c.call);
        expectInvalidOp(raised, InvalidOp::RTRC_Other, c.signature, c.line);
    }
}

TEST_F(Replay, MemberLoadDependsOnTheKindOfTheSymbolsScope)
{
    // The signature a refusal carries when the handler itself rejects the scope's kind.
    const char* signature = "void genLoadMemberSym(const SymbolItem*)";
    // Class and structure scopes go on to the value stack's member load,
    // condition-variable scopes to its condition-name test; the refusal on the
    // empty stack shows which one was reached.
    const struct {
        std::uint32_t kind;
        const char* operation;
    } reached[] = {
        {4u, "void RuntimeStack::genLoadMemberSym(const SymbolItem&)"},
        {8u, "void RuntimeStack::genLoadMemberSym(const SymbolItem&)"},
        {16u, "void RuntimeStack::genLoadCondvarSym(const SymbolItem&)"},
    };
    // On the empty value stack the stack operation raises in its turn, so the function in the
    // raised record shows which one the handler dispatched to.
    for (const auto& c : reached) {
        SCOPED_TRACE(c.kind);
        host.clearLines();
        const std::optional<RaisedInvalidOp> raised =
            replayOne([&](auto& s) { s.genLoadMemberSym(symbolInScope(c.kind)); });
        ASSERT_TRUE(raised.has_value());
        EXPECT_EQ(raised->function, c.operation);
        // The handler traces before dispatching, whatever the kind.
        EXPECT_TRUE(tracedUnder("genLoadMemberSym", "Loading symbol member"));
    }
    // Kinds that reach neither stack operation are refused by the handler itself, with an "invalid
    // symbol" trace.
    for (std::uint32_t kind : {1u, 256u, 768u}) {
        SCOPED_TRACE(kind);
        host.clearLines();
        const std::optional<RaisedInvalidOp> raised =
            replayOne([&](auto& s) { s.genLoadMemberSym(symbolInScope(kind)); });
        // No line is given here, so only the code and the signature are checked.
        expectInvalidOp(raised, InvalidOp::RTRC_Other, signature);
        EXPECT_TRUE(tracedUnder("genLoadMemberSym", "cxxeval interface error - invalid symbol"));
    }
}

TEST_F(Replay, CharacterConstantsOfNoCharacterAreRefusedNotMeasured)
{
    const char* charSignature = "void genLoadChar(const Char*, unsigned int)";
    // From the byte code an empty constant has no terminator to stop at.
    std::optional<RaisedInvalidOp> raised = replayOne([](auto& s) { s.genLoadChar("", 0); });
    expectInvalidOp(raised, InvalidOp::RTRC_InvalidString, charSignature);
    EXPECT_TRUE(tracedUnder("genLoadChar", "String = \"\", length = 0"));

    // Three bytes with no terminator: measuring them by a terminator search would read past the
    // array, so the direct call must refuse without doing so.
    const char unterminated[3] = {'a', 'b', 'c'};
    raised = raisedInvalidOp([&] { genLoadChar(unterminated, 0); });
    ASSERT_TRUE(raised.has_value());
    EXPECT_EQ(raised->code, InvalidOp::RTRC_InvalidString);

    // The wide-character handler refuses the same empty constant.
    raised = replayOne([](auto& s) { s.genLoadWChar("", 0); });
    expectInvalidOp(raised, InvalidOp::RTRC_InvalidString, "void genLoadWChar(const Char*, unsigned int)");
}

TEST_F(Replay, OneByteCharacterIsItsOwnUnsignedByte)
{
    // 0x5C is '*' in EBCDIC; a lone byte is never taken for an escape.
    for (const char* byte : {"\x5C", "a", "\xFF"}) {
        host.clearLines();
        // Each byte starts from an empty stack with cleared lines, so the count and the trace come
        // from this replay only.
        env.runtimeStack().popAll();
        // A one-byte constant does not raise; it is loaded through genLoadIntegralConstant, whose
        // trace is checked below.
        EXPECT_FALSE(replayOne([&](auto& s) { s.genLoadChar(byte, 1); }).has_value());
        ASSERT_EQ(env.runtimeStack().count(), 1u);
        // The item is compared with the byte as unsigned char, so "\xFF" must give 255, not -1,
        // and the trace shows sign 0 and length 1.
        EXPECT_EQ(env.runtimeStack().top()->asUnsigned(), static_cast<unsigned char>(byte[0]));
        const std::string expected =
            "Value = " + std::to_string(static_cast<unsigned char>(byte[0])) + "; sign = 0, length = 1";
        EXPECT_TRUE(tracedUnder("genLoadIntegralConstant", expected)) << expected;
    }
    // Leaves the shared stack empty for later tests.
    env.runtimeStack().popAll();
}

TEST_F(Replay, RealConstantTraceShowsTheLongDoubleValue)
{
    // Whatever the call raises is ignored; only its trace of 2.5L, printed with six decimals, and
    // the size 16 is checked.
    raisedInvalidOp([] { genLoadRealConstant(2.5L, 16); });
    EXPECT_TRUE(tracedUnder("genLoadRealConstant", "value = 2.500000, size = 16"));
}

// A literal converted to a type is converted once per built byte code:
// every replay gives back the bytes a fresh conversion gives, a literal
// changed before its conversion is converted anew, and a conversion that
// fails is kept nowhere and fails on every replay.
TEST_F(Replay, LiteralIsConvertedOnceAndEveryReplayGivesTheSameBytes)
{
    struct Case {
        bool real;
        const char* text;
        bool negated;
        unsigned target;
    };
    // Some literals do not fit their target, such as 300 in a signed char or 4294967301 (2^32 + 5)
    // in an unsigned int. Those cases only require that every run gives the first conversion's
    // bytes.
    const Case cases[] = {
        {false, "2", false, PrimitiveType::double8},
        {false, "300", false, PrimitiveType::signedChar},
        {true, "0.1", false, PrimitiveType::float4},
        {true, "2.75", false, PrimitiveType::longLong},
        {false, "4294967301", false, PrimitiveType::unsignedInt},
        {false, "7", true, PrimitiveType::double8},
    };
    RuntimeStack& stack = env.runtimeStack();
    // Copies the top item's result buffer at its size, so runs can be compared byte for byte.
    auto topBytes = [&] {
        const StackItem& top = *stack.top();
        return std::string(static_cast<const char*>(top.resultBuffer()), static_cast<std::size_t>(top.size()));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        stack.popAll();
        // Forgetting the kept conversions gives each case a stream with none recorded yet.
        stack.forgetConvertedConstants();
        const TypeItem target(c.target);
        EE_InstructionStream stream;
        if (c.real)
            stream.genLoadRealValue(c.text);
        else
            stream.genLoadIntegralValue(c.text);
        if (c.negated)
            stream.genNegate();
        stream.genConvert(&target);
        stream.genEnd();
        const std::uint64_t replaysBefore = stack.constantReplays();
        std::string first;
        // Of the four runs, the first converts and the other three replay the kept conversion.
        for (int run = 0; run < 4; ++run) {
            stack.popAll();
            ASSERT_FALSE(raisedInvalidOp([&] { stream.execute(); }).has_value());
            ASSERT_EQ(stack.count(), 1u);
            EXPECT_TRUE(stack.top()->type().typeIndex() == target.typeIndex());
            if (run == 0)
                first = topBytes();
            else
                EXPECT_EQ(topBytes(), first) << "run " << run;
        }
        // One conversion was kept for the stream, and exactly three replays were counted.
        EXPECT_EQ(stack.convertedConstants(), 1u);
        EXPECT_EQ(stack.constantReplays() - replaysBefore, 3u);
        stack.forgetConvertedConstants();
        stack.popAll();
        // After the kept conversion is forgotten, a fresh conversion must give the same bytes
        // again.
        stream.execute();
        EXPECT_EQ(topBytes(), first) << "a fresh conversion";
    }

    // An integer has no item of an ellipsis: refused on every run.
    stack.popAll();
    stack.forgetConvertedConstants();
    EE_InstructionStream refused;
    refused.genLoadIntegralValue("2");
    const TypeItem ellipsis(PrimitiveType::ellipsis);
    refused.genConvert(&ellipsis);
    refused.genEnd();
    std::optional<RaisedInvalidOp> firstRaised;
    for (int run = 0; run < 3; ++run) {
        stack.popAll();
        const std::optional<RaisedInvalidOp> raised = raisedInvalidOp([&] { refused.execute(); });
        ASSERT_TRUE(raised.has_value()) << "run " << run;
        // Every run must raise, and with the code of the first run, so the failure is not turned
        // into a kept result.
        if (run == 0)
            firstRaised = raised;
        else
            EXPECT_EQ(raised->code, firstRaised->code);
    }
    // The failed conversion left nothing kept.
    EXPECT_EQ(stack.convertedConstants(), 0u);
    stack.popAll();
    stack.forgetConvertedConstants();
}

// Integer literals each converted at once, over several of the stream's
// blocks (so that a literal's conversion may start the next block) and more
// of them than a stack keeps conversions of: every replay gives each
// conversion its own literal's value, in its own type.
TEST_F(Replay, ManyConvertedLiteralsAcrossBlocksKeepTheirValues)
{
    RuntimeStack& stack = env.runtimeStack();
    stack.popAll();
    stack.forgetConvertedConstants();
    const TypeItem wide(PrimitiveType::longLong);
    const TypeItem narrow(PrimitiveType::unsignedInt);
    // Three hundred literals, multiples of 7919 alternating between longLong and unsignedInt; the
    // largest, 299 × 7919 = 2367781, fits both types.
    constexpr unsigned count = 300;
    EE_InstructionStream stream;
    for (unsigned i = 0; i < count; ++i) {
        stream.genLoadIntegralValue(std::to_string(i * 7919u).c_str());
        stream.genConvert(i % 2 == 0 ? &wide : &narrow);
    }
    stream.genEnd();
    // The stream must span more than one block for this test to cover conversions across a block
    // boundary.
    ASSERT_NE(stream.blocks().first->next, nullptr);
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        stack.popAll();
        ASSERT_FALSE(raisedInvalidOp([&] { stream.execute(); }).has_value());
        ASSERT_EQ(stack.count(), count);
        const StackItem* item = stack.top();
        // The top item is the last literal, so walking next() from the top visits i from 299 down
        // to 0.
        for (unsigned i = count; i-- > 0; item = item->next()) {
            ASSERT_NE(item, nullptr);
            EXPECT_TRUE(item->type().typeIndex() == (i % 2 == 0 ? wide : narrow).typeIndex()) << i;
            EXPECT_EQ(item->asUnsigned(), i * 7919u) << i;
        }
    }
    // Replays of kept conversions must have happened, even with more literals than the stack keeps
    // conversions of.
    EXPECT_GT(stack.constantReplays(), 0u);
    stack.popAll();
    stack.forgetConvertedConstants();
}

TEST_F(Replay, HandlersNeedAnExpressionRepresentation)
{
    LocalsRepresentation locals(EvaluationEnvironment::languageCPP, context, 0);
    // With a locals representation current, genAdd fails its assertion under its own signature.
    locals.makeCurrent(context);
    std::optional<RaisedInvalidOp> raised = replayOne([](auto& s) { s.genAdd(); });
    expectInvalidOp(raised, InvalidOp::RTRC_AssertFail, "void genAdd()");

    // ValueOnStackIsZero, called directly, also needs the expression representation and fails its
    // assertion without it.
    raised = raisedInvalidOp([] { ValueOnStackIsZero(); });
    ASSERT_TRUE(raised.has_value());
    EXPECT_EQ(raised->code, InvalidOp::RTRC_AssertFail);
    // The environment's representation is made current again for the tests that follow.
    env.makeCurrent(context);
}

} // namespace
