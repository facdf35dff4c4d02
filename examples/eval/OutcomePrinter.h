#ifndef NORVEXA_EXAMPLES_EVAL_OUTCOMEPRINTER_H
#define NORVEXA_EXAMPLES_EVAL_OUTCOMEPRINTER_H

#include <ostream>

#include "ExpressionRun.h"

namespace evalhost {

// Writes an expression's outcome for a reader (a block of labelled lines)
// or for scripts (one tab-separated line: expression, build, validate and
// evaluate statuses, test answer, result name, changed bytes as
// VAR=BEFORE>AFTER separated by commas, the value, the error text; "-" for
// what did not happen).
class OutcomePrinter {
public:
    OutcomePrinter(std::ostream& out, bool tsv) : out_(out), tsv_(tsv) {}

    void print(const ExpressionOutcome& outcome);
    // A frame's locals view: a heading and a line per variable, or in the
    // tab-separated form a line per variable (frame, name, value, "-") or
    // one that says what failed (frame, "-", "-", the failure).
    void print(const LocalsOutcome& locals);

private:
    void printText(const ExpressionOutcome& outcome);
    void printTsv(const ExpressionOutcome& outcome);

    std::ostream& out_;
    bool tsv_;
};

} // namespace evalhost

#endif
