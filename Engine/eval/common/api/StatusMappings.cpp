/*
 * Turns the failures of expression building and of evaluation into the answers handed back to the
 * host. Two constant tables hold one row per failure: buildFailures is indexed by a parser error
 * kind, and evaluationFailures by an InvalidOp code. buildFailure and evaluationFailure only pick
 * a row, folding indexes outside a table onto a fallback row, and return a reference to it. The
 * tables are never written, so a reference stays valid for the life of the program, and callers
 * read the row's fields themselves.
 */
#include "api/StatusMappings.h"

#include <iterator>

#include "HostStatusCodes.h"
#include "compiler/ParseError.h"

namespace {

// A row's position is the parser error kind it answers, so the rows must stay in the order of
// ParseError's kinds. Inserting a row anywhere but the end moves every later kind onto the wrong
// text and status. Each text names its kind and ends in a space. Only the first row has its flag
// set, and the status column is always either statusUnknownName or statusBuildFailed.
const BuildFailure buildFailures[] = {
    {"ParseError::t_errorAt ", true, 1, 1, statusBuildFailed},
    {"ParseError::t_noSymbol ", false, 3, 4, statusUnknownName},
    {"ParseError::t_noType ", false, 6, 6, statusUnknownName},
    {"ParseError::t_notPointer ", false, 7, 7, statusBuildFailed},
    {"ParseError::t_notClassScope ", false, 7, 7, statusBuildFailed},
    {"ParseError::t_badLiteral ", false, 9, 9, statusBuildFailed},
    {"ParseError::t_invalidOperand ", false, 10, 11, statusBuildFailed},
    {"ParseError::t_unexpectedType ", false, 12, 13, statusBuildFailed},
    {"ParseError::t_unexpectedOperator ", false, 14, 14, statusBuildFailed},
    {"ParseError::t_unexpectedOperation ", false, 15, 16, statusBuildFailed},
    {"ParseError::t_unsupportedOperator ", false, 17, 17, statusBuildFailed},
    {"ParseError::t_badRefMod ", false, 32, 32, statusBuildFailed},
    {"ParseError::t_badNumberOfSubscripts ", false, 35, 35, statusBuildFailed},
    {"ParseError::t_noSubscriptAllowed ", false, 36, 36, statusBuildFailed},
    {"ParseError::t_ambigSymbol ", false, 44, 44, statusUnknownName},
    {"ParseError::t_notReady ", false, 42, 42, statusUnknownName},
    {"ParseError::t_notAllocated ", false, 34, 34, statusUnknownName},
    {"Unspecified parser error - ", false, 0, 0, statusBuildFailed},
    {"ParseError::t_tooDeep ", false, 60, 60, statusBuildFailed},
    {"ParseError::t_unresolvableType ", false, 62, 62, statusUnknownName},
    {"ParseError::t_noStorage ", false, 80, 80, statusBuildFailed},
    {"ParseError::t_notStorable ", false, 81, 81, statusBuildFailed},
    {"ParseError::t_formNotStored ", false, 89, 89, statusBuildFailed},
    {"ParseError::t_tooFewSubscripts ", false, 121, 121, statusBuildFailed},
    {"ParseError::t_conditionAsNumber ", false, 122, 122, statusBuildFailed},
    {"ParseError::t_hexDigits ", false, 120, 120, statusBuildFailed},
    {"ParseError::t_unsupportedStatement ", false, 123, 123, statusBuildFailed},
    {"ParseError::t_notInQualifier ", false, 124, 124, statusUnknownName},
    {"ParseError::t_notRefModifiable ", false, 125, 125, statusBuildFailed},
    {"ParseError::t_literalTooLong ", false, 135, 135, statusBuildFailed},
    {"ParseError::t_emptyTerminatedLiteral ", false, 136, 136, statusBuildFailed},
    {"ParseError::t_notInCodePage ", false, 181, 181, statusBuildFailed},
    {"ParseError::t_literalOutOfRange ", false, 149, 149, statusBuildFailed},
    {"ParseError::t_notEnumerator ", false, 205, 205, statusBuildFailed},
    {"ParseError::t_literalAddress ", false, 280, 280, statusBuildFailed},
    {"ParseError::t_ambiguousBase ", false, 218, 218, statusUnknownName},
    {"ParseError::t_differentSharedPointees ", false, 219, 219, statusBuildFailed},
    {"ParseError::t_notABase ", false, 220, 220, statusUnknownName},
    {"ParseError::t_relativeIndexing ", false, 282, 282, statusBuildFailed},
    {"ParseError::t_floatWithoutPoint ", false, 283, 283, statusUnknownName},
    {"ParseError::t_grammarNotReady ", false, 284, 284, statusUnknownName},
    {"ParseError::t_unrelatedClassPointers ", false, 285, 285, statusBuildFailed},
    {"ParseError::t_differentClasses ", false, 286, 286, statusBuildFailed},
    {"ParseError::t_memberNeedsObject ", false, 287, 287, statusBuildFailed},
};

using F = EvaluationFailure;
// Row n is InvalidOp code n; row 0 also answers codes above the table.
const EvaluationFailure evaluationFailures[] = {
    /*  0 (none)                          */ {statusFailure, 0, F::noInsert, false, false},
    /*  1 RTRC_NotSupported               */ {statusNotSupported, 0, F::noInsert, false, false},
    /*  2 RTRC_IncompatTypes              */ {statusFailure, 0, F::noInsert, false, false},
    /*  3 RTRC_DivideByZero               */ {statusDivideByZero, 29, F::noInsert, false, false},
    /*  4 RTRC_InvalidSymbol              */ {statusFailure, 0, F::noInsert, false, false},
    /*  5 RTRC_ReadMemoryFailed           */ {statusMemoryAccessFailed, 34, F::insertOrExpression, false, false},
    /*  6 RTRC_WriteMemoryFailed          */ {statusMemoryAccessFailed, 34, F::insertOrExpression, false, false},
    /*  7 RTRC_IntfRoutineFailed          */ {statusFailure, 0, F::noInsert, false, false},
    /*  8 RTRC_NotAllocated               */ {statusNotAllocated, 0, F::noInsert, true, false},
    /*  9 RTRC_InvalidValue               */ {statusFailure, 0, F::noInsert, false, false},
    /* 10 RTRC_SubscriptOutOfBounds       */ {statusSubscriptOutOfBounds, 30, F::insertOrExpression, false, false},
    /* 11 RTRC_NotAssociated              */ {statusNotAssociated, 0, F::noInsert, false, false},
    /* 12 RTRC_Register_Empty             */ {statusFailure, 0, F::noInsert, false, false},
    /* 13 RTRC_Empty_Stack                */ {statusFailure, 0, F::noInsert, false, false},
    /* 14 RTRC_ParserError                */ {statusFailure, 0, F::noInsert, false, false},
    /* 15 RTRC_StackPush                  */ {statusFailure, 0, F::noInsert, false, false},
    /* 16 RTRC_Other                      */ {statusFailure, 0, F::noInsert, false, false},
    /* 17 RTRC_AssertFail                 */ {statusFailure, 0, F::noInsert, false, false},
    /* 18 RTRC_InvalidFormat              */ {statusFailure, 0, F::noInsert, false, false},
    /* 19 RTRC_InvalidString              */ {statusFailure, 0, F::noInsert, false, false},
    /* 20 RTRC_IncompleteSymbol           */ {statusIncompleteSymbol, 0, F::noInsert, false, false},
    /* 21 RTRC_InvalidReference           */ {statusFailure, 0, F::noInsert, false, false},
    /* 22 RTRC_ForceRebuildExpr           */ {statusValidateAgain, 0, F::noInsert, false, false},
    /* 23 RTRC_BadContext                 */ {statusBadContext, 0, F::noInsert, false, false},
    /* 24 RTRC_UpdateSideEffect           */ {statusFailure, 0, F::noInsert, false, false},
    /* 25 RTRC_NotInBrowseMode            */ {statusNotInBrowseMode, 0, F::noInsert, false, false},
    /* 26 RTRC_WriteInPlayback            */ {statusFailure, 40, F::noInsert, false, false},
    /* 27 RTRC_AccessOptVar               */ {statusFailure, 43, F::errorText, false, false},
    /* 28 RTRC_CallFunctionInvalid        */ {statusFailure, 33, F::errorText, false, false},
    /* 29 RTRC_CallFunctionTrap           */ {statusCallTrapped, 0, F::noInsert, false, false},
    /* 30 RTRC_CallFunctionTimeout        */ {statusCallTimedOut, 0, F::noInsert, false, false},
    /* 31 RTRC_CallFunctionUserAbort      */ {statusCallAborted, 0, F::noInsert, false, false},
    /* 32 RTRC_CallCatastrophe            */ {statusCallFailedBadly, 0, F::noInsert, false, false},
    /* 33 RTRC_CallBadParm                */ {statusFailure, 0, F::noInsert, false, false},
    /* 34 RTRC_NonLocalUPCAddress         */ {statusFailure, 52, F::errorText, false, true},
    /* 35 RTRC_NoUPCAddress               */ {statusFailure, 0, F::noInsert, false, false},
    /* 36 RTRC_BadUPCPointer              */ {statusFailure, 51, F::noInsert, false, true},
    /* 37 RTRC_NoReadUPCShared            */ {statusFailure, 0, F::noInsert, false, false},
    /* 38 RTRC_NoWriteUPCShared           */ {statusFailure, 0, F::noInsert, false, false},
    /* 39 RTRC_FortranPointerNotAssociated*/ {statusNotAssociated, 0, F::noInsert, false, false},
    /* 40 RTRC_FortranPointerNotAllocated */ {statusNotAllocated, 0, F::noInsert, true, false},
    /* 41 RTRC_BadRefMod                  */ {statusFailure, 32, F::noInsert, false, false},
    /* 42 RTRC_BadODOObjectValue          */ {statusFailure, 31, F::insertOrExpression, false, false},
    /* 43 RTRC_NonNumericCharsInString    */ {statusFailure, 37, F::noInsert, false, false},
    /* 44 RTRC_BadSignInNumeric           */ {statusFailure, 38, F::insertOrExpression, false, false},
    /* 45 RTRC_BadDataInNumeric           */ {statusFailure, 39, F::insertOrExpression, false, false},
    /* 46 RTRC_FIXME                      */ {statusFailure, 0, F::noInsert, false, false},
    /* 47 RTRC_SizeError                  */ {statusFailure, 96, F::noInsert, false, false},
    /* 48 RTRC_HexFloatOverflow           */ {statusFailure, 230, F::textPair, false, false},
    /* 49 RTRC_NoPower                    */ {statusFailure, 97, F::noInsert, false, false},
    /* 50 RTRC_BadDependingOnCount        */ {statusFailure, 131, F::insertOrExpression, false, false},
    /* 51 RTRC_TextNotNumber              */ {statusFailure, 137, F::insertOrExpression, false, false},
    /* 52 RTRC_FloatOutOfRange            */ {statusFailure, 148, F::expressionAndText, false, false},
    /* 53 RTRC_ExponentTooLarge           */ {statusFailure, 180, F::insertOrExpression, false, false},
    /* 54 RTRC_ValueDiscarded             */ {statusNotSupported, 204, F::insertOrExpression, false, false},
    /* 55 RTRC_UntoldGroupLength          */ {statusFailure, 281, F::insertOrExpression, false, false},
};
// This pins the table to InvalidOp codes 0 to 55. A row added or dropped fails the build here
// instead of shifting every later code onto the wrong status. A new code needs its row appended at
// the index equal to its value, with this count raised to match.
static_assert(std::size(evaluationFailures) == 56);

} // namespace

// The answer is a reference into the static table, so callers may keep it without copying.
const BuildFailure& buildFailure(unsigned kind)
{
    // Kinds the table does not know answer as the unspecified failure.
    const unsigned unspecified = ParseError::t_unspecified;
    // Any kind at or past the table's 44 rows, such as kind 44 just past the last row, reads the
    // row at ParseError::t_unspecified instead of running off the end. Kinds inside the table are
    // used as they are.
    return buildFailures[kind < std::size(buildFailures) ? kind : unspecified];
}

// The code is signed so that negative values can be caught. Both negative codes and codes from 56
// up answer row 0, a plain statusFailure with no insert, so an unexpected code is still reported
// as a failure.
const EvaluationFailure& evaluationFailure(int code)
{
    // Codes -1 and 56 both fall here to row 0; code 55 is the last row read directly.
    if (code < 0 || code >= static_cast<int>(std::size(evaluationFailures)))
        return evaluationFailures[0];
    // Within range, the row index is the code itself: code 3 gives statusDivideByZero, and code 8
    // is one of only two rows whose fourth field is true.
    return evaluationFailures[code];
}
