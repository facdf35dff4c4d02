#ifndef NORVEXA_EXAMPLES_EVAL_EXPRESSIONRUN_H
#define NORVEXA_EXAMPLES_EVAL_EXPRESSIONRUN_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "EntryPoints.h"

class ProgramFile;
class TestHost;

namespace evalhost {

// What one expression came to: the status of each step the library could
// run (none when it was not run), the missing entry point that stopped it,
// and what the host saw.
struct ExpressionOutcome {
    std::string expression;
    // root: DbgBuildRootNodeInfo of the result, kept only when it failed.
    std::optional<unsigned> build, validate, test, evaluate, root, format;
    std::string missing; // the entry point not in this build, if one stopped the road
    std::optional<std::string> resultName;
    std::optional<std::string> errorText; // the extended error text after a failure
    std::optional<std::string> formatted; // the formatted result in the representation asked for
    // The members or elements of an aggregate value, depth first: each with
    // its level below the value (1 for its own members), its name and its
    // value; a line "... N more" after the elements of an array not shown.
    struct Member {
        unsigned level;
        std::string name, value;
    };
    std::vector<Member> members;
    struct Change {
        std::string variable;
        std::vector<std::uint8_t> before, after;
    };
    std::vector<Change> changes;
};

// The locals view of a frame as the library lists it: each variable's name
// and formatted value (with the members or elements of an aggregate), or
// what stopped the view.
struct LocalsOutcome {
    unsigned frame = 0;
    std::string where{}; // the frame's context: its function or block
    std::string error{}; // the view could not be made: why
    struct Local {
        // error: the text of a value that could not be shown.
        std::string name, value, error;
        std::vector<ExpressionOutcome::Member> members;
    };
    std::vector<Local> locals;
};

// Runs expressions through the loaded library against the program's
// debuggee: build, validate, test the condition when validation gave 0 (not for an SQL host variable),
// evaluate, fetch the error text after a failure, format where the road
// formats, and release everything handed out.
class ExpressionRun {
public:
    // rep: the representation of the value (0 its default); depth: the
    // levels of members shown below an aggregate.
    ExpressionRun(const EntryPoints& entries, const ProgramFile& program, TestHost& host, unsigned rep = 0,
                  unsigned depth = 2);

    // Expressions are evaluated in the context of frame N of the stopped
    // call stack (0, the innermost, when not set); false when the stack
    // has no frame N.
    bool selectFrame(unsigned frame);

    ExpressionOutcome run(const std::string& expression);
    // The locals view of frame N of the stopped call stack (0 the
    // innermost), through the library's locals entry points.
    LocalsOutcome locals(unsigned frame);

private:
    std::vector<std::vector<std::uint8_t>> snapshot() const;
    // Adds the members or elements of an aggregate node, down to the depth.
    void addMembers(ResultItem* result, TreeNode* node, unsigned level,
                    std::vector<ExpressionOutcome::Member>& out) const;
    // A member's text in its default representation (the status's meaning
    // when it has none).
    std::string valueOf(ResultItem* result, TreeNode* node, bool& aggregate) const;
    // The lower bound of the dimension a Fortran array's node walks.
    long long fortranLowerBound(ResultItem* result, TreeNode* node) const;

    const EntryPoints& entries_;
    const ProgramFile& program_;
    TestHost& host_;
    unsigned rep_;
    unsigned depth_;
    // The context expressions are evaluated in: the program's own (where
    // it stopped) or the selected frame's.
    const LCC_Eval_Context_Info* context_;
};

} // namespace evalhost

#endif
