// How an evaluation that failed answers: its status and the item that
// carries the failure to the host.

#include <exception>
#include <string>

#include "HostStatusCodes.h"
#include "api/StatusMappings.h"
#include "machine/StackItemEvalError.h"
#include "machine/StackItemNull.h"
#include "services/ExpressionRepresentation.h"
#include "services/InvalidOp.h"
#include "services/Message.h"

namespace {

constexpr int messageNotEvaluated = 21;
// A value beyond hexadecimal floating point's range, not named.
constexpr int messageHexFloatTooLarge = 99;
// A refusal of data shared between the threads of a parallel program, or of
// a pointer to it: the only refusals of code 1 that carry a text, the name
// of the variable.
constexpr int messageSharedData = 61;
// A type the host's records do not resolve.
constexpr int messageUnresolvableType = 62;
// A Fortran POINTER that is not associated, an ALLOCATABLE (or a POINTER)
// that is not allocated: the host's error text says which.
constexpr int messageNotAssociated = 90;
constexpr int messageNotAllocated = 91;
// Requests the host made without a context or without a place for the
// result; an exception that is not the evaluator's own.
constexpr int messageNoContext = 270;
constexpr int messageNoResultPlace = 271;
constexpr int messageForeignException = 272;

// The message of a failure: the row's, with its insert.
Message failureMessage(ExpressionRepresentation& rep, const EvaluationFailure& row, const InvalidOp& error)
{
    Message message(row.cobolMessage);
    const ByteString errorText = error.text().asUTF8();
    switch (row.insert) {
    case EvaluationFailure::noInsert: break;
    case EvaluationFailure::insertOrExpression: {
        const ByteString insert = errorText.empty() ? rep.text() : errorText;
        message.setInserts(reinterpret_cast<const char*>(insert.data()), nullptr);
        break;
    }
    case EvaluationFailure::errorText:
        message.setInserts(reinterpret_cast<const char*>(errorText.data()), nullptr);
        break;
    case EvaluationFailure::expressionAndText: {
        const ByteString expression = rep.text();
        message.setInserts(reinterpret_cast<const char*>(expression.data()),
                           reinterpret_cast<const char*>(errorText.data()), nullptr);
        break;
    }
    case EvaluationFailure::textPair: {
        const std::string pair(reinterpret_cast<const char*>(errorText.data()), errorText.length());
        const std::size_t tab = pair.find('\t');
        if (tab == std::string::npos)
            return Message(messageHexFloatTooLarge);
        message.setInserts(pair.substr(0, tab).c_str(), pair.substr(tab + 1).c_str(), nullptr);
        break;
    }
    }
    return message;
}

// The item that carries an evaluation failure to the host, or null.
StackItem* failureItem(ExpressionRepresentation& rep, const EvaluationFailure& row, const InvalidOp& error)
{
    if (row.nullItem)
        return new StackItemNull(rep);
    const bool cobol = rep.language() == EvaluationEnvironment::languageCOBOL;
    if (row.cobolMessage == 0 || !(cobol || row.everyLanguage))
        return nullptr;
    return new StackItemEvalError(rep, failureMessage(rep, row, error).textAsByteString());
}

} // namespace

void setEvaluationFailureMessage(ExpressionRepresentation& rep, int code, const InvalidOp& error)
{
    const EvaluationFailure& row = evaluationFailure(code);
    // The host's error text says what failed, in every language: the row's
    // message, else that the expression could not be evaluated.
    rep.message() = row.cobolMessage != 0 ? failureMessage(rep, row, error) : Message(messageNotEvaluated);
    if (error.isUnresolvableType())
        rep.message() = unresolvableTypeMessage(rep, error);
    if (error.isMissingService())
        rep.message() = Message::ofMissingService(error);
    if (code == InvalidOp::RTRC_FortranPointerNotAssociated)
        rep.message() = Message(messageNotAssociated);
    if (code == InvalidOp::RTRC_FortranPointerNotAllocated)
        rep.message() = Message(messageNotAllocated);
    if (code == InvalidOp::RTRC_NotSupported && !error.text().empty()) {
        const ByteString name = error.text().asUTF8();
        rep.message() = Message(messageSharedData);
        rep.message().setInserts(reinterpret_cast<const char*>(name.data()), nullptr);
    }
}

Message unresolvableTypeMessage(ExpressionRepresentation& rep, const InvalidOp& error)
{
    const ByteString named = error.text().asUTF8();
    const ByteString insert = named.empty() ? rep.text() : named;
    Message message(messageUnresolvableType);
    message.setInserts(reinterpret_cast<const char*>(insert.data()), nullptr);
    return message;
}

UBYTE2 evaluationFailureStatus(ExpressionRepresentation& rep, int code, const InvalidOp& error, StackItem*& result)
{
    const EvaluationFailure& row = evaluationFailure(code);
    setEvaluationFailureMessage(rep, code, error);
    result = failureItem(rep, row, error);
    return row.status;
}

Message foreignExceptionMessage()
{
    try {
        throw;
    } catch (const std::exception& error) {
        const char* what = error.what();
        return Message(messageForeignException, what != nullptr && *what != '\0' ? what : "no text", nullptr);
    } catch (...) {
        return Message(messageNotEvaluated);
    }
}

Message noContextMessage()
{
    return Message(messageNoContext);
}

Message noResultPlaceMessage()
{
    return Message(messageNoResultPlace);
}
