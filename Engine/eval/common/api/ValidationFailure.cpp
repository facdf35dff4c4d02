// How a validation that failed answers, by what it threw.

#include <cstring>
#include <memory>

#include "HostStatusCodes.h"
#include "api/StatusMappings.h"
#include "compiler/ParseError.h"
#include "services/ExpressionRepresentation.h"
#include "services/InvalidOp.h"
#include "services/Message.h"
#include "services/SVC.h"

namespace {

// Traces written here carry the validation's function name (validationTraceFunction) and
// validationTraceLine, not this function's, so they read as the validation's own.
constexpr const char* signature = validationTraceFunction;

} // namespace

// Must be called from inside a catch handler: the bare throw rethrows the exception in flight, and
// with none in flight std::terminate is called. The message goes into rep.message(); the status is
// the return value.
UBYTE2 validationFailureStatus(ExpressionRepresentation& rep)
{
    Message& message = rep.message();
    try {
        throw;
    } catch (const Message& caught) {
        message = caught;
        return statusFailure;
    } catch (const InvalidOp& error) {
        // Not-in-browse-mode answers its own status and leaves the message untouched.
        if (error.code() == InvalidOp::RTRC_NotInBrowseMode)
            return statusNotInBrowseMode;
        if (error.isUnresolvableType()) {
            message = unresolvableTypeMessage(rep, error);
            return statusUnknownName;
        }
        if (error.isMissingService()) {
            message = Message::ofMissingService(error);
            return statusFailure;
        }
        // Any other InvalidOp gets generic message 21. Only RTRC_NotSupported maps to
        // statusNotSupported; every other code maps to statusFailure.
        message = Message(21);
        return error.code() == InvalidOp::RTRC_NotSupported ? statusNotSupported : statusFailure;
    } catch (ParseError* error) {
        // A ParseError is thrown by pointer, so this handler takes ownership; the unique_ptr
        // deletes it on every return below.
        std::unique_ptr<ParseError> owned(error);
        const BuildFailure& row = buildFailure(owned->kind());
        const bool cobol = rep.language() == EvaluationEnvironment::languageCOBOL;
        const char* text = owned->text();
        // With row.quoted set, the parser text is wrapped in double quotes after row.trace.
        SVC::fTrace(signature, validationTraceLine, row.quoted ? "%s\"%s\"" : "%s%s", row.trace, text);
        int number = cobol ? row.cobolMessage : row.message;
        // An error-at with empty text has nothing to show, so it switches to message 2.
        if (owned->kind() == ParseError::t_errorAt && text[0] == '\0')
            number = 2;
        // For COBOL, a non-zero compilation setting 4 switches a missing symbol to message 5. The
        // message type is set to 'S' whether or not the setting is read.
        if (owned->kind() == ParseError::t_noSymbol && cobol) {
            COMPILATION_SETTING_VALUE setting{};
            if (SVC::ExprGetCompilationSettingValue(rep.context(), 4, &setting) && setting.value != 0)
                number = 5;
            Message::MessageServer::instance()->setType('S');
        }
        // A failure the analysis could not name ("Undefined", "Traceback")
        // is no text for a user: it reads as an expression that could not
        // be evaluated.
        const bool unnamed = owned->kind() == ParseError::t_unspecified &&
                             (std::strcmp(text, "Undefined") == 0 || std::strcmp(text, "Traceback") == 0);
        // The unnamed case overrides the chosen number. Otherwise the second text is passed only
        // when the error has one.
        if (unnamed)
            message = Message(21);
        else if (owned->second() != nullptr)
            message = Message(number, text, owned->second(), nullptr);
        else
            message = Message(number, text, nullptr);
        // The status comes from the row, whichever message was chosen.
        return row.status;
    } catch (const char* text) {
        // A null C-string is traced as empty.
        SVC::fTrace(signature, validationTraceLine, "Parser error: %s", text != nullptr ? text : "");
        message = Message(21);
        return statusBuildFailed;
    } catch (...) {
        SVC::fTrace(signature, validationTraceLine, "Unspecified parser error");
        message = foreignExceptionMessage();
        return statusFailure;
    }
}
