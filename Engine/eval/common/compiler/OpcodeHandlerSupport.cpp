/*
 * Shared helpers for opcode handlers: finding the current expression representation and its value
 * stack, text for traces, and narrowing sizes to 16 bits.
 */
#include "compiler/OpcodeHandlerSupport.h"

#include <climits>

#include "services/EvaluationEnvironment.h"
#include "services/ExpressionRepresentation.h"
#include "services/InvalidOp.h"
#include "types/SymbolItem.h"
#include "types/TypeItem.h"

namespace opcodehandlers {

ExpressionRepresentation& currentRepresentation(const char* signature, unsigned line)
{
    ExpressionRepresentation* representation = EvaluationEnvironment::currentRep()->asExprRepresentation();
    // A current representation of another kind gives null here and is refused as an assertion
    // failure.
    if (representation == nullptr)
        throw InvalidOp(InvalidOp::RTRC_AssertFail, signature, line);
    return *representation;
}

RuntimeStack& currentStack(const char* signature, unsigned line)
{
    return currentRepresentation(signature, line).runtimeStack();
}

const char* typeText(const TypeItem* type)
{
    if (type == nullptr)
        return "";
    // format() may give null; "" keeps the trace from printing a null pointer.
    const char* text = type->format();
    return text != nullptr ? text : "";
}

const char* symbolText(const SymbolItem* symbol)
{
    return symbol != nullptr ? symbol->name() : "";
}

short stackShort(long long size, const char* signature, unsigned line)
{
    // A size such as 40000 exceeds SHRT_MAX (32767) and is refused rather than wrapped to a
    // negative short.
    if (size < SHRT_MIN || size > SHRT_MAX)
        throw InvalidOp(InvalidOp::RTRC_NotSupported, signature, line);
    return static_cast<short>(size);
}

} // namespace opcodehandlers
