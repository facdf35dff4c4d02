#ifndef NORVEXA_EXAMPLES_EVAL_EVALOPTIONS_H
#define NORVEXA_EXAMPLES_EVAL_EVALOPTIONS_H

#include <string>
#include <vector>

namespace evalhost {

// The command line of norvexa-eval:
//     norvexa-eval [--program FILE|c|cobol] [--bits 32|64] [--code-page N] [--rep N] [--depth N]
//                  [--plain-records] [--tsv] [--frame N] [--locals[=N]]
//                  EXPRESSION...
struct EvalOptions {
    std::string program = "c"; // a file, or the name of a shipped sample
    unsigned bits = 64;
    std::string codePage{};
    unsigned representation = 0; // 0: each value's default
    unsigned depth = 2;          // levels of members and elements shown below an aggregate
    bool plainRecords = false;   // records with the host format's fields alone
    bool tsv = false;
    bool help = false;
    int localsFrame = -1; // the frame whose locals view is shown (-1: none)
    unsigned frame = 0;   // the frame whose context expressions are evaluated in
    std::vector<std::string> expressions{};

    // Reads the arguments after the program name; a text saying what is
    // wrong, or "" when they are good.
    std::string parse(const std::vector<std::string>& arguments);

    static const char* usage();
};

} // namespace evalhost

#endif
