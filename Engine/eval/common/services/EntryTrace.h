#ifndef NORVEXA_SERVICES_ENTRYTRACE_H
#define NORVEXA_SERVICES_ENTRYTRACE_H

#include "services/SVC.h"

// Brackets an operation in the trace: building one raises the trace indent
// and writes "ENTER <signature>: <message>"; leaving the scope (normally or
// by an exception) writes "EXIT" at the same indent and lowers it again.
// The guard does both; callers must not undent or write EXIT themselves.
// While tracing is off nothing is written and the indent stays as it is.
//
//     EntryTrace trace(__PRETTY_FUNCTION__, "(%d)", __LINE__);
class EntryTrace {
public:
    EntryTrace(const char* function, const char* format, ...) __attribute__((format(NORVEXA_PRINTF_FORMAT, 3, 4)));
    // The same as EntryTrace(function, "(%d)", line), without the cost of a
    // variadic call while tracing is off.
    EntryTrace(const char* function, unsigned line) : function_(function), open_(SVC::tracing())
    {
        if (open_)
            enter(line);
    }
    ~EntryTrace()
    {
        if (open_)
            leave();
    }
    EntryTrace(const EntryTrace&) = delete;
    EntryTrace& operator=(const EntryTrace&) = delete;

private:
    void enter(unsigned line);
    void leave() noexcept;

    const char* function_;
    // Whether tracing was on when the scope began: only then was the ENTER
    // line written and the indent raised, and only then do EXIT and the
    // undent follow. While tracing is off the bracket costs a test.
    bool open_;
};

#endif
