// SVC: the host's return codes turned into InvalidOp exceptions.

#include "services/SVC.h"

#include <cstdarg>
#include <cstdio>

#include "services/InvalidOp.h"
#include "services/SVCState.h"

// Zero returns without throwing, and any other code is mapped to an InvalidOp code and thrown. For
// example, 16 and 17 both give RTRC_CallFunctionInvalid, and an unlisted code such as 5 gives
// RTRC_IntfRoutineFailed.
void SVC::throwError(int rc)
{
    if (rc == 0)
        return;
    InvalidOp::InvalidOperation code;
    switch (rc) {
    case 2: code = InvalidOp::RTRC_BadContext; break;
    case 16:
    case 17: code = InvalidOp::RTRC_CallFunctionInvalid; break;
    case 18: code = InvalidOp::RTRC_CallBadParm; break;
    case 20: code = InvalidOp::RTRC_CallFunctionTrap; break;
    case 21: code = InvalidOp::RTRC_CallFunctionTimeout; break;
    case 22:
    case 23: code = InvalidOp::RTRC_CallCatastrophe; break;
    case 25: code = InvalidOp::RTRC_CallFunctionUserAbort; break;
    case 26: code = InvalidOp::RTRC_SubscriptOutOfBounds; break;
    default: code = InvalidOp::RTRC_IntfRoutineFailed; break;
    }
    throw InvalidOp(code, "static void SVC::throwError(int)", __LINE__);
}

// When tracing, this writes "rc = <rc>" under the caller's function and line before the
// one-argument overload throws.
void SVC::throwError(int rc, const char* function, unsigned line)
{
    if (rc == 0)
        return;
    if (SVCState::tracing())
        fTrace(function, line, "rc = %d", rc);
    throwError(rc);
}

namespace {

// Argument 0 in the format attribute tells the compiler that the arguments come as a va_list, so
// format itself is still checked.
void traceCode(int rc, const char* function, unsigned line, const char* format, va_list args)
    __attribute__((format(NORVEXA_PRINTF_FORMAT, 4, 0)));

// The message goes after "rc = <rc>; "; fTrace cuts the whole line at the
// buffer's end.
void traceCode(int rc, const char* function, unsigned line, const char* format, va_list args)
{
    char message[SVCState::traceBufferSize];
    int n = std::vsnprintf(message, sizeof message, format, args);
    // A negative result is an encoding error, and the buffer's contents are then not to be relied
    // on, so it is emptied.
    if (n < 0)
        message[0] = '\0';
    SVC::fTrace(function, line, "rc = %d; %s", rc, message);
}

} // namespace

// The message is formatted only while tracing is on; the throw happens either way for a nonzero
// rc.
void SVC::throwErrorLine(int rc, const char* function, unsigned line, const char* format, ...)
{
    if (rc == 0)
        return;
    if (SVCState::tracing()) {
        va_list args;
        va_start(args, format);
        traceCode(rc, function, line, format, args);
        va_end(args);
    }
    throwError(rc);
}

#if !defined(__GNUC__) || defined(__clang__)
// This has the same body as throwErrorLine and is built only under the condition above.
void SVC::throwError(int rc, const char* function, unsigned line, const char* format, ...)
{
    if (rc == 0)
        return;
    if (SVCState::tracing()) {
        va_list args;
        va_start(args, format);
        traceCode(rc, function, line, format, args);
        va_end(args);
    }
    throwError(rc);
}
#endif
