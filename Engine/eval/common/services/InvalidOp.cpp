/*
 * Gives each InvalidOp error code a printable name and builds InvalidOp exceptions, each of which
 * writes a trace line while it is being constructed, when tracing is on. The name table is scanned
 * until its null-name row; a code with no row prints as "Unknown". Three factory functions each
 * make an error with a fixed code and set one flag that marks its kind: an unresolvable type
 * (RTRC_Other, the name as text), a missing service (RTRC_IntfRoutineFailed, the service's name as
 * text) or an inexact value (RTRC_NotSupported).
 */
#include "services/InvalidOp.h"

#include <string>

#include "services/SVC.h"

// The closing {0, nullptr} row ends the table: a new code's row must come before it, or codeName
// answers "Unknown" for that code.
const InvalidOp::NameEntry InvalidOp::nameTable[] = {
    {RTRC_NotSupported, "RTRC_NotSupported"},
    {RTRC_IncompatTypes, "RTRC_IncompatTypes"},
    {RTRC_DivideByZero, "RTRC_DivideByZero"},
    {RTRC_InvalidSymbol, "RTRC_InvalidSymbol"},
    {RTRC_ReadMemoryFailed, "RTRC_ReadMemoryFailed"},
    {RTRC_WriteMemoryFailed, "RTRC_WriteMemoryFailed"},
    {RTRC_IntfRoutineFailed, "RTRC_IntfRoutineFailed"},
    {RTRC_NotAllocated, "RTRC_NotAllocated"},
    {RTRC_InvalidValue, "RTRC_InvalidValue"},
    {RTRC_SubscriptOutOfBounds, "RTRC_SubscriptOutOfBounds"},
    {RTRC_NotAssociated, "RTRC_NotAssociated"},
    {RTRC_Register_Empty, "RTRC_Register_Empty"},
    {RTRC_Empty_Stack, "RTRC_Empty_Stack"},
    {RTRC_ParserError, "RTRC_ParserError"},
    {RTRC_StackPush, "RTRC_StackPush"},
    {RTRC_Other, "RTRC_Other"},
    {RTRC_AssertFail, "RTRC_AssertFail"},
    {RTRC_InvalidFormat, "RTRC_InvalidFormat"},
    {RTRC_InvalidString, "RTRC_InvalidString"},
    {RTRC_IncompleteSymbol, "RTRC_IncompleteSymbol"},
    {RTRC_InvalidReference, "RTRC_InvalidReference"},
    {RTRC_ForceRebuildExpr, "RTRC_ForceRebuildExpr"},
    {RTRC_BadContext, "RTRC_BadContext"},
    {RTRC_UpdateSideEffect, "RTRC_UpdateSideEffect"},
    {RTRC_NotInBrowseMode, "RTRC_NotInBrowseMode"},
    {RTRC_WriteInPlayback, "RTRC_WriteInPlayback"},
    {RTRC_AccessOptVar, "RTRC_AccessOptVar"},
    {RTRC_CallFunctionInvalid, "RTRC_CallFunctionInvalid"},
    {RTRC_CallFunctionTrap, "RTRC_CallFunctionTrap"},
    {RTRC_CallFunctionTimeout, "RTRC_CallFunctionTimeout"},
    {RTRC_CallFunctionUserAbort, "RTRC_CallFunctionUserAbort"},
    {RTRC_CallCatastrophe, "RTRC_CallCatastrophe"},
    {RTRC_CallBadParm, "RTRC_CallBadParm"},
    {RTRC_NonLocalUPCAddress, "RTRC_NonLocalUPCAddress"},
    {RTRC_NoUPCAddress, "RTRC_NoUPCAddress"},
    {RTRC_BadUPCPointer, "RTRC_BadUPCPointer"},
    {RTRC_NoReadUPCShared, "RTRC_NoReadUPCShared"},
    {RTRC_NoWriteUPCShared, "RTRC_NoWriteUPCShared"},
    {RTRC_FortranPointerNotAssociated, "RTRC_FortranPointerNotAssociated"},
    {RTRC_FortranPointerNotAllocated, "RTRC_FortranPointerNotAllocated"},
    {RTRC_BadRefMod, "RTRC_BadRefMod"},
    {RTRC_BadODOObjectValue, "RTRC_BadODOObjectValue"},
    {RTRC_NonNumericCharsInString, "RTRC_NonNumericCharsInString"},
    {RTRC_BadSignInNumeric, "RTRC_BadSignInNumeric"},
    {RTRC_BadDataInNumeric, "RTRC_BadDataInNumeric"},
    {RTRC_FIXME, "RTRC_FIXME"},
    {RTRC_SizeError, "RTRC_SizeError"},
    {RTRC_HexFloatOverflow, "RTRC_HexFloatOverflow"},
    {RTRC_NoPower, "RTRC_NoPower"},
    {RTRC_BadDependingOnCount, "RTRC_BadDependingOnCount"},
    {RTRC_TextNotNumber, "RTRC_TextNotNumber"},
    {RTRC_FloatOutOfRange, "RTRC_FloatOutOfRange"},
    {RTRC_ExponentTooLarge, "RTRC_ExponentTooLarge"},
    {RTRC_ValueDiscarded, "RTRC_ValueDiscarded"},
    {RTRC_UntoldGroupLength, "RTRC_UntoldGroupLength"},
    {RTRC_CodePageNotConverted, "RTRC_CodePageNotConverted"},
    {0, nullptr},
};

const char* InvalidOp::codeName(int code)
{
    // The scan stops at the first matching row, so if a code appeared twice, only its earlier name
    // would ever be shown.
    for (const NameEntry* row = nameTable; row->name != nullptr; ++row)
        if (row->code == code)
            return row->name;
    return "Unknown";
}

// The trace is written here, at construction, so every InvalidOp made leaves a trace line, even
// one that a caller later catches and ignores.
InvalidOp::InvalidOp(InvalidOperation code, const char* function, unsigned line)
    : function_(function), line_(line), code_(code)
{
    trace();
}

// The text is kept as UTF-8 and is shown after the location in the trace line.
InvalidOp::InvalidOp(InvalidOperation code, const char* function, unsigned line, const char* text)
    : text_(text, Encoding_UTF8), function_(function), line_(line), code_(code)
{
    trace();
}

// The flag is set only after the constructor has already traced, so the trace line shows
// RTRC_Other and the name but not the flag.
InvalidOp InvalidOp::unresolvableType(const char* function, unsigned line, const char* name)
{
    InvalidOp error(RTRC_Other, function, line, name);
    error.unresolvableType_ = true;
    return error;
}

// SVC::serviceName(slot) supplies the error's text, so the trace and the message name the service
// that was looked for.
InvalidOp InvalidOp::missingService(const char* function, unsigned line, unsigned slot)
{
    InvalidOp error(RTRC_IntfRoutineFailed, function, line, SVC::serviceName(slot));
    error.missingService_ = true;
    return error;
}

InvalidOp InvalidOp::inexactValue(const char* function, unsigned line)
{
    InvalidOp error(RTRC_NotSupported, function, line);
    error.inexactValue_ = true;
    return error;
}

void InvalidOp::trace() const
{
    // The flag is read through its pointer on every call, so tracing follows its current setting.
    if (!*SVC::traceEnabled())
        return;
    // The converted bytes stay in this local ByteString, which keeps the pointer passed to pTrace
    // valid until the call returns.
    ByteString text = text_.asUTF8();
    const char* textBytes = reinterpret_cast<const char*>(text.data());
    // With no function given, the trace line leaves out the location and shows only the code and
    // the text.
    if (function_ == nullptr)
        SVC::pTrace("InvalidOp %s(%d)  %s", codeName(code_), static_cast<int>(code_), textBytes);
    else
        SVC::pTrace("InvalidOp %s(%d) at %s(%u)  %s", codeName(code_), static_cast<int>(code_), function_, line_,
                    textBytes);
}
