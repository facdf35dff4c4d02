/*
 * Parses the norvexa-eval command line into the EvalOptions fields and supplies the usage text
 * that goes with --help or with a parse error. parse walks the arguments once. Plain words become
 * expressions and bare flags set booleans. Valued options take their value after "=" or from the
 * next argument, and each value is checked against its range. parse returns the first problem as a
 * message, keeping fields that earlier arguments set, or "" when all arguments are good. A bare
 * --locals is resolved only after the loop, so it follows a --frame given before or after it.
 */
#include "EvalOptions.h"

#include <string>

namespace evalhost {

// Returns one static text; main prints it alone to stdout for --help, and to stderr after the
// message of a parse or code-page error.
const char* EvalOptions::usage()
{
    return "usage: norvexa-eval [--program FILE|c|cobol] [--bits 32|64] [--code-page N] [--rep N] [--depth N]\n"
           "                    [--plain-records] [--tsv] [--frame N] [--locals[=N]] [--] [EXPRESSION...]\n"
           "  --program   the debuggee: a program file, or the sample c (default) or cobol\n"
           "              (a program file's first line names its language: language c, c++,\n"
           "              cobol or fortran, or upc; see examples/c.prog, cpp.prog, fortran.prog,\n"
           "              upc.prog and cobol.prog):\n"
           "              C declares scalars, pointers, n-dimensional arrays, struct, union, enum, bit\n"
           "              fields, typedef and long double; C++ classes with base classes and static\n"
           "              members (static int n; defined as int S::n = 1;) too; Fortran\n"
           "              writes integer(kind=N), real(8), double precision, logical, character(len=N),\n"
           "              complex, derived types (type ... end type), a pointer to a scalar (=> n) and\n"
           "              an allocatable, and arrays with bounds from 1 or its own, arr(0:4), stored\n"
           "              column by column (subscripted in brackets, the last dimension first: m[3][2]\n"
           "              is m(2, 3)); UPC starts with threads N; and mythread T; then declares shared\n"
           "              scalars and arrays with a block factor (shared [4] int a[16], [] all on thread\n"
           "              0, none: 1), pointers to shared data (shared [4] int *p = &a[5]) and private\n"
           "              pointers to the stopped thread's elements; COBOL writes data description\n"
           "              entries (PIC, USAGE, VALUE, OCCURS [DEPENDING ON], SIGN, JUSTIFIED, REDEFINES,\n"
           "              level 88; DBCS items PIC G or DISPLAY-1 with G'..' values in a page such as\n"
           "              939, DBCS-edited PIC GBG, national-edited PIC NBN) and SQL host-variable lines;\n"
           "              C, C++ and Fortran define functions (C++ member functions, Fortran procedures\n"
           "              and their internal procedures) with blocks, statics and automatics, and give\n"
           "              the stopped call stack innermost first, one frame line each:\n"
           "              frame NAME [at BLOCK-LABEL] [: variable = value, ...]; expressions are\n"
           "              evaluated where the innermost frame stopped, or in the frame --frame\n"
           "              names (see examples/frames.prog)\n"
           "  --bits      the program's address size (default 64)\n"
           "  --code-page the program's EBCDIC code page (default 1047); those the tests load: 037, 273,\n"
           "              277, 278, 280, 284, 285, 297, 500, 871, 1047 and 1140 to 1149, and the pages with\n"
           "              DBCS characters 930, 939, 1390 and 1399 (another page that iconv knows as CPnnn\n"
           "              and whose blank is 0x40 is taken too)\n"
           "  --rep       the representation of each value, 0 to 23 (1 hexadecimal, 2 decimal, 3 octal,\n"
           "              4 binary, 8 floating point, 17 boolean, 22 character, ...; default 0: the value's\n"
           "              default)\n"
           "  --depth     the levels of members and elements shown below a structure or array, 0 to 999\n"
           "              (default 2; at most 100 elements of an array)\n"
           "  --plain-records  build the host records with the host format's fields alone, every\n"
           "              reserved field zero: no bool mark on a bool bit field, no OCCURS DEPENDING ON\n"
           "              record on a table, no largest length on the group that holds the count, no\n"
           "              COBOL level numbers, no floating forms in the version record (a MOVE into a\n"
           "              group holding such a table is refused, a count outside its table's bounds is\n"
           "              not named, a store into a bool bit field cuts the value to the field's bit, a\n"
           "              result name has no level, C constants and casts of a floating hexadecimal;\n"
           "              program are IEEE; a 64-bit program's long long is described as long, a\n"
           "              32-bit program's long as int, and named so)\n"
           "  --tsv       one tab-separated line per expression: expression, build, validate and\n"
           "              evaluate statuses, test answer, result name, changed bytes VAR=BEFORE>AFTER,\n"
           "              the value, the error text (or the step that failed: root node, format)\n"
           "  --frame     evaluate in frame N of the stopped call stack (0 the innermost, the\n"
           "              default), as a debugger's \"up N\" does: in the context of that frame's\n"
           "              own activation, a recursion's outer frame included\n"
           "  --locals    show the locals view of the frame --frame selects (--locals=N: of\n"
           "              frame N) before the expressions: each variable of the view with its\n"
           "              value, a member function's object's members among them (in --tsv:\n"
           "              frame, name, value, error)\n"
           "  --          the arguments after it are expressions, even one that begins with -\n";
}

std::string EvalOptions::parse(const std::vector<std::string>& arguments)
{
    // Set by "--"; from then on every argument is an expression, so an expression that starts with
    // "-", such as "-x" or "--n", can still be given.
    bool optionsEnd = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // An empty argument, a word not starting with "-", and a lone "-" are expressions; without
        // "--" an argument such as "-x" goes on to the option checks and ends as an unknown
        // option.
        if (optionsEnd || a.empty() || a[0] != '-' || a == "-") {
            expressions.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnd = true;
            continue;
        }
        if (a == "--tsv") {
            tsv = true;
            continue;
        }
        if (a == "--plain-records") {
            plainRecords = true;
            continue;
        }
        if (a == "--locals") {
            // -2 stands for the frame --frame selects; it is turned into that number after the
            // loop, since --frame may come later on the line, while -1 keeps meaning no locals
            // view.
            localsFrame = -2; // the frame --frame selects
            continue;
        }
        if (a == "--help" || a == "-h") {
            help = true;
            continue;
        }
        // Splits "--name=value": "--bits=32" gives name "--bits" and value "32"; a flag written
        // with a value, such as "--tsv=1", matches none of the names below and is reported as
        // unknown.
        std::string name = a, value;
        const size_t equals = a.find('=');
        if (equals != std::string::npos) {
            name = a.substr(0, equals);
            value = a.substr(equals + 1);
        } else if (a == "--program" || a == "--bits" || a == "--code-page" || a == "--rep" || a == "--depth" ||
                   a == "--frame") {
            // A valued option given as the last argument has nothing to take as its value.
            if (i + 1 >= arguments.size())
                return a + " needs a value";
            // The next argument is consumed whatever it looks like: "--program --tsv" makes
            // "--tsv" the program file and skips it as an option.
            value = arguments[++i];
        }
        if (name == "--program") {
            // Only "--program=" or an empty next argument reach this; an empty file name would
            // leave nothing to read.
            if (value.empty())
                return "--program needs a file";
            program = value;
        } else if (name == "--bits") {
            if (value != "32" && value != "64")
                return "--bits is 32 or 64, not \"" + value + "\"";
            bits = value == "32" ? 32 : 64;
        } else if (name == "--code-page") {
            // At most five digits, so "1047" and "01047" both pass here; whether the host knows
            // the page as an EBCDIC one is checked later in main through isEbcdicPage.
            if (value.empty() || value.size() > 5 || value.find_first_not_of("0123456789") != std::string::npos)
                return "--code-page is a code page number, not \"" + value + "\"";
            codePage = value;
        } else if (name == "--frame") {
            // The five-digit limit keeps std::stoul from throwing or overflowing, and only then is
            // 65534 the cap: "65535" is refused, while "00007" is taken as frame 7.
            if (value.empty() || value.size() > 5 || value.find_first_not_of("0123456789") != std::string::npos ||
                std::stoul(value) > 65534)
                return "--frame takes a frame number from 0 to 65534, not \"" + value + "\"";
            // The value is already at most 65534, so the conversion to unsigned keeps it whole.
            frame = static_cast<unsigned>(std::stoul(value));
        } else if (name == "--locals") {
            if (value.empty() || value.size() > 5 || value.find_first_not_of("0123456789") != std::string::npos ||
                std::stoul(value) > 65534)
                return "--locals=N takes a frame number from 0 to 65534, not \"" + value + "\"";
            // An explicit --locals=N replaces any earlier --locals, and a later bare --locals sets
            // -2 again, so the last one on the line decides.
            localsFrame = static_cast<int>(std::stoul(value));
        } else if (name == "--rep" || name == "--depth") {
            // Each says its whole range, whatever was wrong with the value.
            const bool isRep = name == "--rep";
            const std::string range =
                isRep ? "--rep is a representation from 0 to 23" : "--depth is a number from 0 to 999";
            // Three digits bound --depth to 999 and keep std::stoul from throwing; --rep needs the
            // further check below because 24 to 999 also pass this one.
            if (value.empty() || value.size() > 3 || value.find_first_not_of("0123456789") != std::string::npos)
                return range + ", not \"" + value + "\"";
            (isRep ? representation : depth) = static_cast<unsigned>(std::stoul(value));
            // For example "--rep 30" is stored and then refused; main stops with status 2 on any
            // message, so the stored value is never used.
            if (isRep && representation > 23)
                return range + ", not \"" + value + "\"";
        } else {
            // Names the whole argument, "=value" included, so "--colour=on" is reported as
            // written.
            return "unknown option " + a;
        }
    }
    // A bare --locals shows the frame that --frame chose, 0 when none was given.
    if (localsFrame == -2)
        localsFrame = static_cast<int>(frame);
    // A locals view alone is a complete run, and --help excuses a missing expression; main tests
    // help before this message.
    if (expressions.empty() && !help && localsFrame < 0)
        return "no expression given";
    // An empty text tells main that every argument was good.
    return "";
}

} // namespace evalhost
