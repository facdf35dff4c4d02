/*
 * Turns a failure of an expression build into a ParseError made with new, which holds its own
 * copies of the text and of the optional second text. ofCurrentException rethrows the exception
 * being handled and sorts it by its type. For the front end's coded exceptions it maps the code
 * through ofParseExceptionCode or ofExceptionCode, and a code past the end of either table becomes
 * t_unspecified.
 */
#include "compiler/ParseError.h"

#include <cstring>

#include "frontend/EE_Exception.h"
#include "frontend/EE_Expression.h"
#include "frontend/EE_ParenthesesExpression.h"
#include "frontend/EE_ParseException.h"
#include "frontend/EE_TraceBackInformation.h"
#include "services/InvalidOp.h"

namespace {

// Copies the text, with its terminating null, into a new[] buffer that the owner frees with
// delete[]. The text must not be null.
char* copyOf(const char* text)
{
    const std::size_t n = std::strlen(text);
    char* copy = new char[n + 1];
    std::memcpy(copy, text, n + 1);
    return copy;
}

} // namespace

ParseError::ParseError(ErrorType kind, const char* text, const char* second)
    : kind_(kind), text_(copyOf(text != nullptr ? text : "")), second_(nullptr)
{
    if (second != nullptr) {
        try {
            second_ = copyOf(second);
        } catch (...) {
            // A throw while copying the second text leaves the object unconstructed, so its
            // destructor never runs. The first copy is therefore freed here before the exception
            // goes on.
            delete[] text_;
            throw;
        }
    }
}

ParseError::~ParseError()
{
    delete[] text_;
    delete[] second_;
}

ParseError::ErrorType ParseError::ofParseExceptionCode(unsigned code)
{
    static const ErrorType kinds[] = {
        t_notPointer, t_notClassScope,        t_unspecified,     t_noSymbol,          t_badLiteral,
        t_errorAt,    t_ambigSymbol,          t_notReady,        t_notAllocated,      t_tooDeep,
        t_hexDigits,  t_unsupportedStatement, t_notInQualifier,  t_literalOutOfRange, t_ambiguousBase,
        t_notABase,   t_floatWithoutPoint,    t_grammarNotReady, t_memberNeedsObject};
    // Nineteen codes are mapped: code 3 gives t_noSymbol, and code 19 or above gives
    // t_unspecified.
    return code < sizeof kinds / sizeof kinds[0] ? kinds[code] : t_unspecified;
}

ParseError::ErrorType ParseError::ofExceptionCode(unsigned code)
{
    static const ErrorType kinds[] = {
        t_unexpectedType, t_unexpectedOperator, t_unexpectedOperation, t_unsupportedOperator,   t_invalidOperand,
        t_noType,         t_noSymbol,           t_badRefMod,           t_badNumberOfSubscripts, t_noSubscriptAllowed};
    // Ten codes are mapped: code 6 gives t_noSymbol, and code 10 or above gives t_unspecified.
    return code < sizeof kinds / sizeof kinds[0] ? kinds[code] : t_unspecified;
}

ParseError* ParseError::ofCurrentException()
{
    try {
        // Rethrows the exception being handled so the handlers below can sort it. Called outside a
        // handler, this ends the program through std::terminate.
        throw;
    } catch (const char* message) {
        return new ParseError(t_unspecified, message);
    } catch (const EE_ParseException& e) {
        return new ParseError(ofParseExceptionCode(e.code), e.position, e.second);
    } catch (const EE_Exception& e) {
        const ErrorType kind = ofExceptionCode(e.code);
        EE_Expression* node = e.node;
        // Steps into nested parentheses, so ((x)) is reported by the text of x.
        while (node != nullptr && node->kind == EE_Expression::ParenthesesNode)
            node = node->asParenthesesExpression()->inner;
        if (node == nullptr || kind == t_badRefMod)
            return new ParseError(kind, "");
        return new ParseError(kind, node->typedText().data());
    } catch (const InvalidOp& e) {
        if (e.isUnresolvableType())
            return new ParseError(t_unresolvableType, reinterpret_cast<const char*>(e.text().asUTF8().data()));
        return new ParseError(t_unspecified, "Undefined");
    } catch (const EE_TraceBackInformation&) {
        return new ParseError(t_unspecified, "Traceback");
    } catch (...) {
        return new ParseError(t_unspecified, "Undefined");
    }
}
