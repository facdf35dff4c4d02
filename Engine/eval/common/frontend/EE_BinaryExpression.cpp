/*
 * Gives each binary operator kind a short text and builds expression signatures from it: at detail
 * 0 the operator text alone, otherwise the operands' signatures joined by the operator, with a
 * subscript in brackets and a COBOL operation shown only by its left operand.
 */
#include "frontend/EE_BinaryExpression.h"

#include "frontend/EE_Exception.h"
#include "frontend/EE_Language.h"

// One text per operator kind, reference modification and SET included.
const char* const EE_BinaryExpression::info_[LastKind + 1] = {
    "||", "&&",         "!^^", "^^", "|",  "^",  "&",  "==", "/=",  ">=",  "<=", ">",      "<",
    "<<", ">>",         "+",   "-",  "*",  "/",  "%",  "**", "->*", ".*",  "()", "refmod", "refmod length",
    "//", "binary def", "=",   "*=", "/=", "%=", "+=", "-=", ">>=", "<<=", "&=", "^=",     "|=",
    "=>", ",",          "SET"};

const char* EE_BinaryExpression::binaryExpressionSignature(Kind kind)
{
    // The cast to unsigned lets one comparison catch every kind past LastKind, so a kind of 42
    // raises InternalFailure instead of reading past the end of info_.
    if (static_cast<unsigned>(kind) > LastKind)
        throw EE_Exception(EE_Exception::InternalFailure);
    return info_[kind];
}

EE_String EE_BinaryExpression::signature(int detail) const
{
    if (detail == 0)
        return EE_String(binaryExpressionSignature(kind));
    // In COBOL an operation is shown by its left operand.
    if (EE_isCobolLanguage())
        return signatureOf(left, detail);
    EE_String text(signatureOf(left, detail));
    // For a subscript the text is the left signature, then the right one inside brackets; any
    // other operator sits between its operands with no spaces added.
    if (kind == Subscript)
        text << "[" << signatureOf(right, detail) << "]";
    else
        text << binaryExpressionSignature(kind) << signatureOf(right, detail);
    return text;
}

EE_BinaryExpression* EE_BinaryExpression::asBinaryExpression()
{
    return this;
}

const EE_BinaryExpression* EE_BinaryExpression::asBinaryExpression() const
{
    return this;
}
