/*
 * Runs one worker's rounds against the loaded library. The constructor reads a C and a COBOL
 * program into the host's memory. round() calls cRound() and cobolRound(), which drive
 * expression(), update(), bytes() and locals() and join their one-line texts into a record. Each
 * helper ends with the library's free calls for what it built. main compares each round's record
 * with one made afterwards on a single thread.
 */
#include "SoakWorker.h"

#include <cstdio>

#include "testhost/TestHost.h"

namespace {

// The locale argument given to errorText when asking for a failure's text.
const UBYTE1* const locale = reinterpret_cast<const UBYTE1*>("en_US");
// The language code given for SQL host variables such as AMOUNT instead of the program's own; with
// it, expression() and update() also format the result.
constexpr UBYTE4 sqlLanguage = ProgramFile::sqlLanguageCode;

// Worked example: t = pp->x * 2 + arr[i] gives 4 * 2 + arr[1] = 8 + 20 = 28, and once a is set to
// 17, t = a * 2 gives 34.
const char* const cProgram = R"(language c
int a = 3;
int b = 4;
int i = 1;
int t = 0;
int arr[5] = {10, 20, 30, 40, 50};
struct point { int x; char c; } pt = {4, 'b'};
struct point *pp = &pt;
)";

const char* const cobolProgram = R"(language cobol
       01 GRP.
          05 FLD       PIC S9(3)V99 VALUE 12.5.
          05 CNT       PIC 9(4) COMP VALUE 7.
       77 PRICE        PIC S9(5)V99 COMP-3 VALUE 19.99.
       77 QTY          PIC S9(3) COMP-3 VALUE 3.
       77 TAX          PIC S9(3)V99 COMP-3 VALUE 1.25.
       77 TOTAL        PIC S9(7)V99 COMP-3 VALUE 0.
       77 A            PIC 9(3) VALUE 6.
       77 X            PIC S9(5) COMP-3 VALUE 0.
       SQL AMOUNT TYPE 484 LENGTH 5 2 VALUE X'12345D'
)";

// bits and section are handed to ProgramFile::read unchanged; distinct sections keep each
// program's variables apart in host memory.
ProgramFile readProgram(const char* text, TestHost& host, unsigned bits, unsigned section)
{
    ProgramFile::Options options;
    options.bits = bits;
    options.section = section;
    return ProgramFile::read(text, host, options);
}

// Writes <null> for a null pointer so the record stays printable and comparable.
std::string text(const UBYTE1* t)
{
    return t != nullptr ? reinterpret_cast<const char*>(t) : "<null>";
}

} // namespace

SoakWorker::SoakWorker(TestHost& host, const SoakEntries& dbg, unsigned n, unsigned bits)
    : host_(host),
      dbg_(dbg),
      bits_(bits),
      c_(readProgram(cProgram, host, bits, 2 * n + 1)),
      cobol_(readProgram(cobolProgram, host, bits, 2 * n + 2))
{}

// Dereferences find()'s answer without a check, relying on cProgram declaring a.
TYPE_INDEX SoakWorker::intType() const
{
    return c_.find("a")->type;
}

// The first part is computed into a local in a statement of its own, because C++ leaves the
// evaluation order of the operands of + unspecified. Either way the record puts C's text before
// COBOL's, so rounds done in either order compare equal. For example, cobolFirst true runs
// cobolRound() and then cRound(), and answers cRound's text followed by cobolRound's.
std::string SoakWorker::round(bool cobolFirst)
{
    std::string record;
    if (cobolFirst) {
        std::string cobol = cobolRound();
        record = cRound() + cobol;
    } else {
        std::string c = cRound();
        record = c + cobolRound();
    }
    // The host logs every call: keep its log short.
    host_.clearCalls();
    return record;
}

// a is written to 17 and back to 3, and t is set by an expression before each bytes() read: first
// 28, then 34 before the first dump. So the C bytes come out the same in every round.
std::string SoakWorker::cRound()
{
    const UBYTE4 language = static_cast<UBYTE4>(c_.languageCode());
    std::string r;
    r += expression(c_, "a + b", language);
    r += expression(c_, "t = pp->x * 2 + arr[i]", language);
    r += expression(c_, "nosuch + 1", language);
    r += expression(c_, "a / (b - 4)", language);
    r += update(c_, "a", language, "17");
    r += expression(c_, "t = a * 2", language);
    r += bytes(c_);
    r += update(c_, "a", language, "3");
    r += locals(c_);
    return r + bytes(c_);
}

// A is updated to 9 and back to 6, and TOTAL and X are set to 0 again after their COMPUTEs. This
// returns them to their VALUE clauses before locals() and the last bytes() read.
std::string SoakWorker::cobolRound()
{
    const UBYTE4 language = static_cast<UBYTE4>(cobol_.languageCode());
    std::string r;
    r += expression(cobol_, "COMPUTE TOTAL = PRICE * QTY + TAX", language);
    r += expression(cobol_, "FLD OF GRP * 3 + 1", language);
    r += expression(cobol_, "COMPUTE X = A * 2 + 1", language);
    r += expression(cobol_, "NOSUCH + 1", language);
    r += expression(cobol_, "TOTAL / (QTY - 3)", language);
    // Built in the SQL language, so expression() formats AMOUNT's result even though its
    // evaluation succeeds.
    r += expression(cobol_, "AMOUNT", sqlLanguage);
    r += update(cobol_, "AMOUNT", sqlLanguage, "42.10");
    r += update(cobol_, "A", language, "9");
    r += bytes(cobol_);
    r += update(cobol_, "AMOUNT", sqlLanguage, "-123.45");
    r += update(cobol_, "A", language, "6");
    r += expression(cobol_, "COMPUTE TOTAL = 0", language);
    r += expression(cobol_, "COMPUTE X = 0", language);
    r += locals(cobol_);
    return r + bytes(cobol_);
}

// Stops after build when it fails or yields no representation. A validation status of 10000 or
// more counts as failure and skips evaluation, and any nonzero evaluation status fails too.
std::string SoakWorker::expression(const ProgramFile& program, const std::string& expressionText, UBYTE4 language)
{
    std::string r = expressionText + ":";
    // The library's build takes a mutable buffer, so a copy of the text is passed.
    std::string buffer = expressionText;
    ExpressionRepresentation* rep = nullptr;
    const UBYTE2 built =
        dbg_.build(reinterpret_cast<unsigned char*>(buffer.data()), program.context(), language, 0, &rep);
    r += " build " + std::to_string(built);
    if (built != 0 || rep == nullptr)
        return r + "\n";
    StackItem* typeResult = nullptr;
    StackItem* result = nullptr;
    const UBYTE2 validated = dbg_.validate(rep, program.context(), &typeResult);
    r += " validate " + std::to_string(validated);
    bool failed = validated >= 10000;
    if (!failed) {
        UBYTE1* name = nullptr;
        const UBYTE2 evaluated = dbg_.evaluate(rep, program.context(), &result, &name);
        r += " evaluate " + std::to_string(evaluated) + " name \"" + text(name) + "\"";
        failed = evaluated != 0;
    }
    if (failed)
        r += " error \"" + text(dbg_.errorText(rep, locale)) + "\"";
    // Formats a result only on failure or in the SQL language, passing the same 2 and 4096 that
    // update() passes.
    if (result != nullptr && (failed || language == sqlLanguage)) {
        UpdateTreeNode* root = nullptr;
        const UBYTE2 rooted = dbg_.rootNode(result, &root);
        r += " root " + std::to_string(rooted);
        if (root != nullptr) {
            UBYTE1* formatted = nullptr;
            const UBYTE2 status = dbg_.format(root, 2, result, &formatted, 4096);
            r += " format " + std::to_string(status) + " \"" + text(formatted) + "\"";
            dbg_.freeNode(root);
        }
    }
    // Frees in the reverse order of building: the result, then the type result, then the
    // representation.
    dbg_.freeResult(result);
    dbg_.freeTypeResult(typeResult);
    dbg_.freeRep(rep);
    return r + "\n";
}

std::string SoakWorker::update(const ProgramFile& program, const std::string& name, UBYTE4 language,
                               const std::string& value)
{
    std::string r = name + " <- " + value + ":";
    std::string buffer = name;
    ExpressionRepresentation* rep = nullptr;
    StackItem* typeResult = nullptr;
    StackItem* result = nullptr;
    UBYTE1* resultName = nullptr;
    UpdateTreeNode* root = nullptr;
    // Each step runs only when the one before succeeded, using the same success tests as
    // expression(); any failure or a null root records no node.
    if (dbg_.build(reinterpret_cast<unsigned char*>(buffer.data()), program.context(), language, 0, &rep) != 0 ||
        dbg_.validate(rep, program.context(), &typeResult) >= 10000 ||
        dbg_.evaluate(rep, program.context(), &result, &resultName) != 0 || dbg_.rootNode(result, &root) != 0 ||
        root == nullptr) {
        r += " no node";
    } else {
        // A mutable copy, since update takes UBYTE1*; the record keeps update's status.
        std::string input = value;
        r += " update " +
             std::to_string(dbg_.update(program.context(), result, root, 2, reinterpret_cast<UBYTE1*>(input.data())));
        // For SQL the stored value is formatted back, so the record shows how the text was
        // converted.
        if (language == sqlLanguage) {
            UBYTE1* formatted = nullptr;
            const UBYTE2 status = dbg_.format(root, 2, result, &formatted, 4096);
            r += " format " + std::to_string(status) + " \"" + text(formatted) + "\"";
        }
    }
    // Each pointer is checked because the chain may stop before root or rep is set.
    if (root != nullptr)
        dbg_.freeNode(root);
    dbg_.freeResult(result);
    dbg_.freeTypeResult(typeResult);
    if (rep != nullptr)
        dbg_.freeRep(rep);
    return r + "\n";
}

std::string SoakWorker::bytes(const ProgramFile& program)
{
    std::string r;
    // Each byte becomes two uppercase hex digits: 10 becomes 0A.
    auto hex = [&r](const std::vector<UBYTE1>& bytes) {
        for (UBYTE1 b : bytes) {
            char two[3];
            std::snprintf(two, sizeof two, "%02X", b);
            r += two;
        }
    };
    // Only top-level variables are dumped, each as name=hex followed by a space.
    for (const ProgramFile::Variable& v : program.variables())
        if (v.topLevel) {
            r += v.name + "=";
            hex(host_.memoryBytes(v.address, v.size));
            r += " ";
        }
    // Dumps each SQL host variable at its address for as many bytes as v.bytes holds, with no
    // separator after it.
    for (const ProgramFile::SqlVariable& v : program.sqlVariables()) {
        r += v.name + "=";
        hex(host_.memoryBytes(v.address, static_cast<UBYTE4>(v.bytes.size())));
    }
    return r + "\n";
}

std::string SoakWorker::locals(const ProgramFile& program)
{
    // When any locals entry or freeNode is null, returns an empty string, so the record simply
    // lacks a locals line.
    if (dbg_.buildLocals == nullptr || dbg_.refreshLocalsFrame == nullptr || dbg_.localVariable == nullptr ||
        dbg_.localValue == nullptr || dbg_.freeLocals == nullptr || dbg_.freeNode == nullptr)
        return "";
    LocalsRepresentation* view = nullptr;
    // Flag 1: the walk goes on into the file scope, where the variables are.
    const UBYTE4 count = dbg_.buildLocals(program.context(), program.languageCode(), &view, 1);
    std::string r = "locals: " + std::to_string(count);
    // A null view records only the count, with nothing to free.
    if (view == nullptr)
        return r + " no view\n";
    dbg_.refreshLocalsFrame(view, program.context(), 0);
    for (UBYTE4 i = 0; i < count; ++i) {
        const UBYTE1* name = nullptr;
        StackItem* value = nullptr;
        // An index with no variable or no value is recorded as none, and the walk goes on to the
        // next.
        if (dbg_.localVariable(view, i, &name, &value) == 0 || value == nullptr) {
            r += " [" + std::to_string(i) + "] none";
            continue;
        }
        StackItem* again = nullptr;
        // A second read through localValue; when again differs from value as a pointer, the record
        // notes another value.
        const UBYTE2 changed = dbg_.localValue(view, i, &again);
        r += " " + text(name) + " " + std::to_string(changed) + (again == value ? "" : " another value");
        UpdateTreeNode* root = nullptr;
        const UBYTE2 rooted = dbg_.rootNode(value, &root);
        // Without a root node there is nothing to format, so only the status is kept and the rest
        // of this entry is skipped.
        if (rooted != 0 || root == nullptr) {
            r += " root " + std::to_string(rooted);
            continue;
        }
        UBYTE1* formatted = nullptr;
        const UBYTE2 status = dbg_.format(root, 0, value, &formatted, 4096);
        r += " " + std::to_string(status) + " \"" + text(formatted) + "\"";
        UBYTE4 members = 0;
        BYTE4 first = 0;
        // An array's elements, a structure's members: numbered from 1.
        if (dbg_.arrayInfo(value, root, &members, &first) == 0) {
            // k runs from 1 through members inclusive; an element whose node cannot be built is
            // left out of the record.
            for (UBYTE8 k = 1; k <= members; ++k) {
                UpdateTreeNode* element = nullptr;
                if (dbg_.arrayElement(value, root, k, &element) != 0 || element == nullptr)
                    continue;
                // The element's format status is not recorded; formatted is reused for its text.
                dbg_.format(element, 0, value, &formatted, 4096);
                r += " [" + std::to_string(k) + "]=\"" + text(formatted) + "\"";
                dbg_.freeNode(element);
            }
        } else if (dbg_.structInfo(value, root, &members) == 0) {
            // Reached only when the variable is not an array; each member is shown as its name and
            // formatted text.
            for (UBYTE8 m = 1; m <= members; ++m) {
                UpdateTreeNode* member = nullptr;
                UBYTE1* memberName = nullptr;
                if (dbg_.structElement(value, root, m, &member, &memberName) != 0 || member == nullptr)
                    continue;
                dbg_.format(member, 0, value, &formatted, 4096);
                r += " " + text(memberName) + "=\"" + text(formatted) + "\"";
                dbg_.freeNode(member);
            }
        }
        dbg_.freeNode(root);
    }
    // The view is freed after every entry's element, member and root nodes have been freed inside
    // the loop.
    dbg_.freeLocals(view);
    return r + "\n";
}
