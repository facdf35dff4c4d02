/*
 * Checks the operands handed to the evaluator's interface and refuses bad ones. Each validate
 * function either returns quietly or calls refuse. refuse first traces the failure under the
 * caller's name and line, then throws InvalidOp RTRC_Other carrying the guard's own signature and
 * a fixed number. refuseNull is the shared form for operands that must not be null.
 */
#include "compiler/InterfaceGuards.h"

#include "services/InvalidOp.h"
#include "services/SVC.h"
#include "types/TypeItem.h"

namespace {

[[noreturn]] void refuse(const char* what, const char* caller, unsigned int line, const char* signature,
                         unsigned int guardLine)
{
    // The trace names the caller's place and the exception names the guard's, so the trace comes
    // first, before the throw leaves this frame.
    traceInterfaceError(what, caller, line);
    throw InvalidOp(InvalidOp::RTRC_Other, signature, guardLine);
}

void refuseNull(const void* p, const char* what, const char* caller, unsigned int line, const char* signature,
                unsigned int guardLine)
{
    if (p == nullptr)
        refuse(what, caller, line, signature, guardLine);
}

} // namespace

void traceInterfaceError(const char* what, const char* caller, unsigned int line)
{
    // The text is only formatted when tracing is on.
    if (*SVC::traceEnabled())
        // The text is fixed: hosts' trace readers may match it.
        SVC::fTrace(caller, line, "cxxeval interface error - %s", what);
}

void validateType(const TypeItem* type, const char* caller, unsigned int line)
{
    static const char signature[] = "void validateType(const TypeItem*, const char*, unsigned int)";
    if (type == nullptr)
        refuse("null type", caller, line, signature, 1910);
    const EvaluatorTypeIndex& index = type->typeIndex();
    // A non-null type still fails when its index has both module and index zero.
    if (index.module() == 0 && index.index() == 0)
        refuse("invalid type", caller, line, signature, 1915);
}

void validateTag(unsigned int tag, const char* caller, unsigned int line)
{
    // 0xFFFFFFFF is -1 seen as an unsigned tag, and it is refused.
    if (tag == 0xFFFFFFFFu)
        refuse("jump tag may not be -1", caller, line, "void validateTag(unsigned int, const char*, unsigned int)",
               1900);
}

void validateSymbol(const SymbolItem* symbol, const char* caller, unsigned int line)
{
    refuseNull(symbol, "null symbol", caller, line, "void validateSymbol(const SymbolItem*, const char*, unsigned int)",
               1890);
}

void validateString(const char* text, const char* caller, unsigned int line)
{
    refuseNull(text, "null string", caller, line, "void validateString(const Char*, const char*, unsigned int)", 1869);
}

void validateStringName(const char* text, const char* caller, unsigned int line)
{
    // The null check runs before text[0] is read. A null string fails as "null string", never as
    // "empty string".
    validateString(text, caller, line);
    if (text[0] == '\0')
        refuse("empty string", caller, line, "void validateStringName(const Char*, const char*, unsigned int)", 1880);
}

void validateScope(const ScopeItem* scope, const char* caller, unsigned int line)
{
    refuseNull(scope, "null scope", caller, line, "void validateScope(const ScopeItem*, const char*, unsigned int)",
               1859);
}

void validatePointer(const void* pointer, const char* caller, unsigned int line)
{
    refuseNull(pointer, "null pointer", caller, line, "void validatePointer(const void*, const char*, unsigned int)",
               1849);
}
