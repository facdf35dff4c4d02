// The handlers of the operators and of the instructions without operand.

#include "compiler/OpcodeHandlerSupport.h"
#include "compiler/OpcodeHandlers.h"
#include "machine/RuntimeStack.h"
#include "services/SVC.h"

using opcodehandlers::currentStack;
using opcodehandlers::stackShort;

// An instruction without operand: trace "Entry", then the value stack's
// operation of the same name.
#define NORVEXA_PLAIN_HANDLER(name)                                                                                    \
    void name()                                                                                                        \
    {                                                                                                                  \
        static const char signature[] = "void " #name "()";                                                            \
        NORVEXA_HANDLER_TRACE(signature, "Entry");                                                                     \
        currentStack(signature, __LINE__).name();                                                                      \
    }

// Each line below defines a parameterless handler that traces "Entry" and then calls the
// RuntimeStack operation with the handler's own name. The macro's name argument has to match both
// spellings, or the code will not compile.
NORVEXA_PLAIN_HANDLER(genPointerAdd)
NORVEXA_PLAIN_HANDLER(genAdd)
NORVEXA_PLAIN_HANDLER(genPointerSubtract)
NORVEXA_PLAIN_HANDLER(genSubtract)
NORVEXA_PLAIN_HANDLER(genMult)
NORVEXA_PLAIN_HANDLER(genDivide)
NORVEXA_PLAIN_HANDLER(genModulus)
NORVEXA_PLAIN_HANDLER(genConcatenate)
NORVEXA_PLAIN_HANDLER(genBitAnd)
NORVEXA_PLAIN_HANDLER(genBitOr)
NORVEXA_PLAIN_HANDLER(genBitXor)
NORVEXA_PLAIN_HANDLER(genNegate)
NORVEXA_PLAIN_HANDLER(genComplement)
NORVEXA_PLAIN_HANDLER(genNot)
NORVEXA_PLAIN_HANDLER(genRealPart)
NORVEXA_PLAIN_HANDLER(genImaginaryPart)
NORVEXA_PLAIN_HANDLER(genLoadNULL)
NORVEXA_PLAIN_HANDLER(genLoadThis)
NORVEXA_PLAIN_HANDLER(genLogicalShiftLeft)
NORVEXA_PLAIN_HANDLER(genLogicalShiftRight)
NORVEXA_PLAIN_HANDLER(genArithmeticShiftRight)
NORVEXA_PLAIN_HANDLER(genEQ)
NORVEXA_PLAIN_HANDLER(genNE)
NORVEXA_PLAIN_HANDLER(genLT)
NORVEXA_PLAIN_HANDLER(genLE)
NORVEXA_PLAIN_HANDLER(genGT)
NORVEXA_PLAIN_HANDLER(genGE)
NORVEXA_PLAIN_HANDLER(genStore)
NORVEXA_PLAIN_HANDLER(genDupValue)
NORVEXA_PLAIN_HANDLER(genPop)
NORVEXA_PLAIN_HANDLER(genDiscardValue)
NORVEXA_PLAIN_HANDLER(genLengthOfValue)
NORVEXA_PLAIN_HANDLER(genArraySection)
NORVEXA_PLAIN_HANDLER(genSubstring)
NORVEXA_PLAIN_HANDLER(pushArraySection)
NORVEXA_PLAIN_HANDLER(genVectorSubscript)

#undef NORVEXA_PLAIN_HANDLER

void genPow(unsigned int exponent)
{
    // Static, so the trace and currentStack receive the same lasting string, with __LINE__
    // pinpointing the call site.
    static const char signature[] = "void genPow(unsigned int)";
    NORVEXA_HANDLER_TRACE(signature, "Entry");
    // The stack is fetched once, before choosing a branch, so both branches act on the same stack.
    RuntimeStack& stack = currentStack(signature, __LINE__);
    // powOfExactDecimals is bit 31. For example, 0x80000000 selects genPowOfDecimals and discards
    // every other bit, while 2 goes to genPow(2) as two decimal places.
    if ((exponent & powOfExactDecimals) != 0)
        stack.genPowOfDecimals();
    else
        stack.genPow(exponent);
}

void genLoadI(long long size)
{
    static const char signature[] = "void genLoadI(long long)";
    NORVEXA_HANDLER_TRACE(signature, "len = %lld", size);
    // size is narrowed by stackShort before genLoadI receives it, and stackShort is given the
    // signature and line like currentStack is.
    currentStack(signature, __LINE__).genLoadI(stackShort(size, signature, __LINE__));
}

void genIndex(long long elementSize)
{
    static const char signature[] = "void genIndex(long long)";
    NORVEXA_HANDLER_TRACE(signature, "Offset = %lld", elementSize);
    // Unlike genLoadI, the element size is forwarded at its full long long width, with no
    // narrowing.
    currentStack(signature, __LINE__).genIndex(elementSize);
}

void genCall(unsigned int function, bool builtin)
{
    static const char signature[] = "void genCall(unsigned int, bool)";
    // For a non-built-in call the flag prints as an empty string, so only the tag appears in the
    // trace.
    NORVEXA_HANDLER_TRACE(signature, "Tag = %u, %s", function, builtin ? "builtin" : "");
    currentStack(signature, __LINE__).genCall(function, builtin);
}

void genCOBOLCall(const ArgMode* modes, unsigned int byteCount)
{
    static const char signature[] = "void genCOBOLCall(ArgMode*, unsigned int)";
    NORVEXA_HANDLER_TRACE(signature, "Entry");
    // modes is cast to non-const only because the stack's genCOBOLCall takes a plain pointer.
    // byteCount is the number of mode bytes the operand carried.
    currentStack(signature, __LINE__).genCOBOLCall(const_cast<ArgMode*>(modes), byteCount);
}
