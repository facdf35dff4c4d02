/*
 * Renders unary-operator nodes as text. A fixed table maps each operator kind to a short name,
 * reached through a range-checked lookup; signature either returns that name alone or builds the
 * operator around its operand's own signature, using the COBOL spelling where that language is
 * active.
 */
#include "frontend/EE_UnaryExpression.h"

#include "frontend/EE_Exception.h"
#include "frontend/EE_Language.h"

// Indexed by Kind, so the order of the entries must follow the enum's values from 0 to LastKind.
const char* const EE_UnaryExpression::info_[LastKind + 1] = {"~",       "!",      "unary -", "unary +", "&",
                                                             "unary *", "sizeof", "typeid",  "creal",   "cimag",
                                                             "pre ++",  "post++", "pre --",  "post --", "unary def"};

const char* EE_UnaryExpression::unaryExpressionSignature(Kind kind)
{
    if (static_cast<unsigned>(kind) > LastKind)
        throw EE_Exception(EE_Exception::InternalFailure);
    return info_[kind];
}

EE_String EE_UnaryExpression::signature(int detail) const
{
    // Detail 0 gives only the table name, e.g. PostIncrement gives "post++"; otherwise the
    // operand's text is built first, so an operand x gives "x++".
    if (detail == 0)
        return EE_String(unaryExpressionSignature(kind));
    EE_String operandText(signatureOf(operand, detail));
    EE_String text;
    switch (kind) {
    case Negate: text << "-" << operandText; break;
    case UnaryPlus: text << "+" << operandText; break;
    case AddressOf: text << (EE_isCobolLanguage() ? "ADDRESS OF " : "&") << operandText; break;
    // The operand is always parenthesised, so p gives "*(p)".
    case Indirection: text << "*(" << operandText << ")"; break;
    case SizeofOperand: text << "sizeof(" << operandText << ")"; break;
    case TypeidOperand: text << "typeid(" << operandText << ")"; break;
    case RealPart: text << "creal(" << operandText << ")"; break;
    case ImaginaryPart: text << "cimag(" << operandText << ")"; break;
    case PreIncrement: text << "++" << operandText; break;
    case PostIncrement: text << operandText << "++"; break;
    case PreDecrement: text << "--" << operandText; break;
    case PostDecrement: text << operandText << "--"; break;
    default:
        // ~, ! and user-defined operators: the short text, then the operand.
        text << unaryExpressionSignature(kind) << operandText;
        break;
    }
    return text;
}

EE_UnaryExpression* EE_UnaryExpression::asUnaryExpression()
{
    return this;
}

const EE_UnaryExpression* EE_UnaryExpression::asUnaryExpression() const
{
    return this;
}
