/*
 * Drives the loaded evaluator for one expression at a time, or for the locals view of a stack
 * frame. It turns the library's handles and status codes into ExpressionOutcome and LocalsOutcome
 * records for printing. run builds the expression's representation, validates, tests and evaluates
 * it. It compares each top-level and SQL variable's bytes taken before and after these calls to
 * report stores. It then formats the result's root node and, when formatting returns 1012, walks
 * members and elements through addMembers down to the depth limit. Calling selectFrame before run
 * moves evaluation out of the innermost frame into the frame it names.
 */
#include "ExpressionRun.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "HostRecordAccess.h"
#include "testhost/DwarfExpression.h"
#include "testhost/ProgramFile.h"
#include "testhost/TestHost.h"

namespace evalhost {

namespace {

// The locals view's flag that adds the data members of a member function's
// object (DbgBuildLocalVariables).
constexpr unsigned memberFlag = 0x04;

// The locale the example asks the error texts in.
const UBYTE1* const errorLocale = reinterpret_cast<const UBYTE1*>("en_US");

// Lengths must match first; the caseless comparison goes through toupper on unsigned char values,
// so bytes above 127 never reach toupper as negative numbers.
bool sameName(const std::string& a, const std::string& b, bool caseless)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (caseless ? std::toupper(x) != std::toupper(y) : x != y)
            return false;
    }
    return true;
}

// Strips blanks and tabs at both ends: "  hv1 " gives "hv1", and an all-blank text gives ""
// because no non-blank character is found.
std::string trimmed(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t");
    const size_t e = s.find_last_not_of(" \t");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// A text holding NUL characters comes prefixed by the marker
// "EEStringContainsNullChars", the count n of NULs in 8 hexadecimal digits
// and n offsets of 8 digits each; a "." stands in the text at each offset.
// A host that would restore the NULs reads the offsets; this one shows each
// NUL as the "." and drops the marker, wherever a member's text carries it
// (an aggregate's summary holds its members' texts).
std::string shownText(const char* text)
{
    static const std::string marker = "EEStringContainsNullChars";
    std::string s = text;
    // Each pass erases one marker with its count and offsets, leaving the "." placeholders in the
    // text. The search resumes at the same position, because the text after the erased part has
    // moved down. For example, a marker with count "00000002" removes 25 + 8 + 16 = 49 characters.
    for (size_t at = s.find(marker); at != std::string::npos; at = s.find(marker, at)) {
        const size_t digits = at + marker.size();
        // A marker too near the end to hold its eight count digits stops the stripping, leaving it
        // and any later marker in the text.
        if (digits + 8 > s.size())
            break;
        const unsigned long count = std::strtoul(s.substr(digits, 8).c_str(), nullptr, 16);
        // A count claiming more offsets than the rest of the text can hold also stops the
        // stripping, so the erase never runs past the end of the text.
        if (count > (s.size() - digits - 8) / 8)
            break;
        const size_t end = digits + 8 + 8 * static_cast<size_t>(count);
        s.erase(at, end - at);
    }
    return s;
}

// A changed variable's name; a function's variable says where it lies:
// "r (frame 1)", "calls (fact)".
std::string changedName(const ProgramFile::Variable& v)
{
    if (v.frame >= 0)
        return v.name + " (frame " + std::to_string(v.frame) + ")";
    return v.scope.empty() ? v.name : v.name + " (" + v.scope + ")";
}

} // namespace

// context_ starts as the program's own context, where the innermost frame stopped, until
// selectFrame replaces it.
ExpressionRun::ExpressionRun(const EntryPoints& entries, const ProgramFile& program, TestHost& host, unsigned rep,
                             unsigned depth)
    : entries_(entries), program_(program), host_(host), rep_(rep), depth_(depth), context_(program.context())
{}

// Formats with representation 0, each value's default, rather than rep_, with a 65535 limit on the
// text. aggregate reports whether status 1012 came back, which callers take as a node with members
// to walk. Any other status, or a null text, becomes "(status N)".
std::string ExpressionRun::valueOf(ResultItem* result, TreeNode* node, bool& aggregate) const
{
    UBYTE1* text = nullptr;
    const UBYTE2 status = entries_.format(node, 0, result, &text, 65535);
    aggregate = status == 1012;
    if ((status == 0 || status == 1012) && text != nullptr)
        return shownText(reinterpret_cast<const char*>(text));
    return "(status " + std::to_string(status) + ")";
}

long long ExpressionRun::fortranLowerBound(ResultItem* result, TreeNode* node) const
{
    const EntryPoints& e = entries_;
    // The host's own record of the array's type: the node's type is the
    // record of the dimension it walks (an array's last dimension, the one
    // before it for an element of that), whose lower bound is a DWARF
    // expression over the array's descriptor.
    EE_ADDR address{};
    TYPE_INDEX type{};
    // A 0 status from the address query gives the node's address and type index; the host's record
    // of that type then supplies the bound, with no text parsing.
    if (e.nodeAddress != nullptr && e.nodeAddress(context_, result, node, &address, &type) == 0) {
        const _TYPE_ENTRY* entry = host_.records().type(type);
        if (entry != nullptr && entry->leaf == TE_F90_DESC_ARRAY && entry->f90descarray.lowerBound != nullptr) {
            const DwarfLocation block = dwarfBlockLocation(entry->f90descarray.lowerBound);
            dwarf::Inputs in;
            in.memory = &host_.memory();
            in.addressSize = address.width == 32 ? 4 : 8;
            // Rebuilds the address from its two 32-bit halves; a 32-bit width gives the DWARF
            // evaluation 4-byte addresses, any other width 8-byte ones.
            in.objectAddress = static_cast<std::uint64_t>(address.addrHigh) << 32 | address.addrLow;
            const dwarf::Result bound = dwarf::evaluate(block.bytes, block.length, in);
            if (bound.ok)
                return static_cast<long long>(bound.value);
        }
    }
    // A library without the address query: the lower bound its type name
    // shows for that dimension, the last one written ("int(0:1,5:7)").
    long long lower = 1;
    UBYTE2 repCount = 0, defaultRep = 0;
    UBYTE2* reps = nullptr;
    UBYTE2* kinds = nullptr;
    UBYTE1* typeName = nullptr;
    // Reads the bound from the type name's last dimension. With "int(0:1,5:7)", the last ":" is
    // the one in "5:7", and the nearest "(" or "," before it is the comma. strtoll therefore reads
    // 5. A name with no ":" leaves the bound at 1.
    if (e.resultType != nullptr && e.resultType(result, node, &repCount, &reps, &kinds, &defaultRep, &typeName) == 0 &&
        typeName != nullptr) {
        const std::string name = reinterpret_cast<const char*>(typeName);
        const size_t colon = name.rfind(':');
        const size_t open = colon == std::string::npos ? std::string::npos : name.find_last_of("(,", colon);
        if (open != std::string::npos)
            lower = std::strtoll(name.c_str() + open + 1, nullptr, 10);
    }
    return lower;
}

void ExpressionRun::addMembers(ResultItem* result, TreeNode* node, unsigned level,
                               std::vector<ExpressionOutcome::Member>& out) const
{
    const EntryPoints& e = entries_;
    // Recursion stops once level passes depth_: with depth 2, members at levels 1 and 2 are listed
    // and a level-2 aggregate is not opened further; depth 0 lists nothing.
    if (level > depth_ || e.format == nullptr || e.freeNode == nullptr)
        return;
    // The number of elements shown of an array.
    constexpr UBYTE4 shownElements = 100;
    UBYTE4 count = 0;
    BYTE4 first = 0;
    // A node that answers the array query is listed as elements only and is never also queried as
    // a structure.
    if (e.arrayInfo != nullptr && e.arrayElement != nullptr && e.arrayInfo(result, node, &count, &first) == 0) {
        const bool cobol = program_.languageCode() == 6;
        const bool fortran = program_.languageCode() == 11;
        const long long lower = fortran ? fortranLowerBound(result, node) : 1;
        // At most 100 elements are shown: a 250-element array lists 100 and then a line "... 150
        // more".
        const UBYTE4 shown = count < shownElements ? count : shownElements;
        for (UBYTE4 i = 1; i <= shown; ++i) {
            TreeNode* element = nullptr;
            // The library numbers elements from 1 in every language; a failed query ends the walk
            // at that element.
            if (e.arrayElement(result, node, i, &element) != 0 || element == nullptr)
                break;
            // The subscript as the language writes it: C from 0, COBOL from 1,
            // Fortran from the dimension's lower bound.
            const long long subscript = (fortran ? lower : cobol ? 1 : 0) + static_cast<long long>(i) - 1;
            bool aggregate = false;
            out.push_back({level, cobol ? "(" + std::to_string(subscript) + ")" : "[" + std::to_string(subscript) + "]",
                           valueOf(result, element, aggregate)});
            if (aggregate)
                addMembers(result, element, level + 1, out);
            // Each element node is freed only after its own members, which are read through it,
            // have been walked.
            e.freeNode(element);
        }
        if (count > shown)
            out.push_back({level, "", "... " + std::to_string(count - shown) + " more"});
        return;
    }
    // A node that answers neither the array query nor the structure query adds no lines.
    if (e.structInfo == nullptr || e.structElement == nullptr || e.structInfo(result, node, &count) != 0)
        return;
    for (UBYTE4 i = 1; i <= count; ++i) {
        TreeNode* member = nullptr;
        UBYTE1* name = nullptr;
        if (e.structElement(result, node, i, &member, &name) != 0 || member == nullptr)
            break;
        bool aggregate = false;
        out.push_back(
            {level, name != nullptr ? reinterpret_cast<const char*>(name) : "", valueOf(result, member, aggregate)});
        if (aggregate)
            addMembers(result, member, level + 1, out);
        e.freeNode(member);
    }
}

// Top-level variables come first, then SQL variables; run pairs the before and after snapshots by
// index in this same order.
std::vector<std::vector<std::uint8_t>> ExpressionRun::snapshot() const
{
    std::vector<std::vector<std::uint8_t>> bytes;
    for (const ProgramFile::Variable& v : program_.variables())
        if (v.topLevel)
            bytes.push_back(host_.memory().bytes(v.address, v.size));
    for (const ProgramFile::SqlVariable& v : program_.sqlVariables())
        bytes.push_back(host_.memory().bytes(v.storage, static_cast<std::uint32_t>(v.bytes.size())));
    return bytes;
}

bool ExpressionRun::selectFrame(unsigned frame)
{
    // The stack is always taken from the program's context, so frame numbers count from the
    // innermost frame however often selectFrame is called.
    const std::vector<CALLSTACK_ITEM2>& stack = host_.callStack(program_.context());
    if (frame >= stack.size())
        return false;
    context_ = stack[frame].context;
    return true;
}

ExpressionOutcome ExpressionRun::run(const std::string& expression)
{
    ExpressionOutcome out;
    out.expression = expression;
    const EntryPoints& e = entries_;
    // Read once, so every library call of this expression uses the frame selectFrame chose.
    const LCC_Eval_Context_Info* context = context_;

    // An expression that names an SQL host variable is one of language 18.
    int language = program_.languageCode();
    // Only a whole expression equal to an SQL variable's name, case ignored, switches the
    // language: " HV1 " matches hv1, but "hv1 + 1" does not.
    for (const ProgramFile::SqlVariable& v : program_.sqlVariables())
        if (sameName(trimmed(expression), v.name, true))
            language = ProgramFile::sqlLanguageCode;

    if (e.build == nullptr) {
        out.missing = "DbgBuildExprIntRep";
        return out;
    }
    // The library takes a NUL-terminated byte text, so the copy adds the terminator the
    // std::string does not expose as data.
    std::vector<unsigned char> text(expression.begin(), expression.end());
    text.push_back(0);
    Representation* rep = nullptr;
    out.build = e.build(text.data(), context, static_cast<UBYTE4>(language), 0, &rep);
    // After a failed build only the build status is recorded, and no further step runs.
    if (*out.build != 0 || rep == nullptr)
        return out;

    ResultItem* typeItem = nullptr;
    ResultItem* result = nullptr;
    TreeNode* node = nullptr;
    bool failed = false;
    // Taken before validation, so the comparison after evaluation shows any bytes the library
    // calls in between stored into the debuggee.
    const std::vector<std::vector<std::uint8_t>> before = snapshot();
    if (e.validate == nullptr) {
        out.missing = "DbgValidateExpr";
    } else {
        out.validate = e.validate(rep, context, &typeItem);
        // Statuses of 10000 and above count as failures; lower nonzero ones still go on to
        // evaluation.
        failed = *out.validate >= 10000;
        // An SQL host variable is typed without byte code: there is no
        // condition to test.
        if (*out.validate == 0 && language != ProgramFile::sqlLanguageCode) {
            if (e.test != nullptr)
                out.test = e.test(rep, context);
            else
                out.missing = "DbgTestExpr";
        }
        if (!failed) {
            if (e.evaluate == nullptr) {
                out.missing = "DbgEvaluateExpr";
            } else {
                UBYTE1* name = nullptr;
                out.evaluate = e.evaluate(rep, context, &result, &name);
                if (name != nullptr)
                    out.resultName = reinterpret_cast<const char*>(name);
                // 1020 is treated like success: the result is kept and formatted, and no
                // expression error text is fetched for it.
                failed = *out.evaluate != 0 && *out.evaluate != 1020;
            }
        }
    }
    const std::vector<std::vector<std::uint8_t>> after = snapshot();
    size_t i = 0;
    for (const ProgramFile::Variable& v : program_.variables())
        if (v.topLevel) {
            if (before[i] != after[i])
                out.changes.push_back({changedName(v), before[i], after[i]});
            ++i;
        }
    for (const ProgramFile::SqlVariable& v : program_.sqlVariables()) {
        if (before[i] != after[i])
            out.changes.push_back({v.name, before[i], after[i]});
        ++i;
    }

    // Error text is asked for only after a failed validation or evaluation, in the fixed locale.
    if (failed && e.errorText != nullptr) {
        const UBYTE1* t = e.errorText(rep, errorLocale);
        if (t != nullptr)
            out.errorText = reinterpret_cast<const char*>(t);
    }

    // Every result is formatted: its value, or the text of an error item.
    if (result != nullptr) {
        if (e.rootNode == nullptr || e.format == nullptr) {
            out.missing = e.rootNode == nullptr ? "DbgBuildRootNodeInfo" : "DbgFormatTreeValue2a";
        } else if (const UBYTE2 rooted = e.rootNode(result, &node); rooted != 0 || node == nullptr) {
            // No node, nothing to format: the failure is shown, not an
            // empty value.
            out.root = rooted != 0 ? rooted : 10000;
        } else {
            UBYTE1* formatted = nullptr;
            out.format = e.format(node, static_cast<UBYTE2>(rep_), result, &formatted, 65535);
            if ((*out.format == 0 || *out.format == 1012) && formatted != nullptr)
                out.formatted = shownText(reinterpret_cast<const char*>(formatted));
            // Members are walked only for an aggregate whose evaluation returned 0 or 1020.
            if (*out.format == 1012 && out.evaluate && (*out.evaluate == 0 || *out.evaluate == 1020))
                addMembers(result, node, 1, out.members);
            // A value that cannot be shown says why, as the node tells it.
            if (*out.format >= 10000 && !out.errorText && e.nodeErrorText != nullptr) {
                const UBYTE1* t = e.nodeErrorText(rep, node, errorLocale);
                if (t != nullptr)
                    out.errorText = reinterpret_cast<const char*>(t);
            }
        }
    }

    // Release runs in reverse order of creation: the node before the result it was built from,
    // then the type item, then the representation, which nodeErrorText above still read.
    if (node != nullptr && e.freeNode != nullptr)
        e.freeNode(node);
    if (result != nullptr && e.freeEvalResult != nullptr)
        e.freeEvalResult(result);
    if (typeItem != nullptr && e.freeTypeResult != nullptr)
        e.freeTypeResult(typeItem);
    if (e.freeRepresentation != nullptr)
        e.freeRepresentation(rep);
    return out;
}

LocalsOutcome ExpressionRun::locals(unsigned frame)
{
    LocalsOutcome out;
    out.frame = frame;
    const EntryPoints& e = entries_;
    if (e.buildLocals == nullptr || e.localVariable == nullptr || e.refreshLocals == nullptr ||
        e.freeLocals == nullptr) {
        out.error = "the locals entry points are not available in this build";
        return out;
    }
    const std::vector<CALLSTACK_ITEM2>& stack = host_.callStack(program_.context());
    if (frame >= stack.size()) {
        out.error = "the stopped program has " + std::to_string(stack.size()) + " frame" +
                    (stack.size() == 1 ? "" : "s") + ": 0 to " + std::to_string(stack.size() - 1);
        return out;
    }
    const LCC_Eval_Context_Info* context = stack[frame].context;
    out.where = context != nullptr ? context->name : "";
    LocalsView* view = nullptr;
    // A member function's view lists its object's data members too.
    unsigned flags = 0;
    // The member flag is set if the frame's context or any context containing it is a member
    // function, so a block inside a member function also gets the object's members.
    for (const LCC_Eval_Context_Info* c = context; c != nullptr; c = c->container)
        if (c->kind == CS2_MEMBER_FUNCTION)
            flags = memberFlag;
    // count is how many variables the loop will ask for; a null view ends the call whatever count
    // says.
    const UBYTE4 count = e.buildLocals(context, program_.languageCode(), &view, flags);
    if (view == nullptr) {
        out.error = "no view was made of this frame";
        return out;
    }
    // The view is refreshed with the frame number before any value is read, so the values come
    // from that frame's activation.
    e.refreshLocals(view, context, static_cast<UBYTE2>(frame));
    for (UBYTE4 i = 0; i < count; ++i) {
        const UBYTE1* name = nullptr;
        ResultItem* value = nullptr;
        // Here a 0 return ends the list early, unlike the other entry points, whose 0 means
        // success.
        if (e.localVariable(view, i, &name, &value) == 0)
            break;
        LocalsOutcome::Local local;
        local.name = name != nullptr ? reinterpret_cast<const char*>(name) : "";
        TreeNode* node = nullptr;
        if (value == nullptr || e.rootNode == nullptr || e.format == nullptr) {
            local.value = "(no value)";
        } else if (const UBYTE2 rooted = e.rootNode(value, &node); rooted != 0 || node == nullptr) {
            local.value = "(status " + std::to_string(rooted != 0 ? rooted : 10000) + ")";
        } else {
            UBYTE1* text = nullptr;
            const UBYTE2 formatted = e.format(node, static_cast<UBYTE2>(rep_), value, &text, 65535);
            if ((formatted == 0 || formatted == 1012) && text != nullptr)
                local.value = shownText(reinterpret_cast<const char*>(text));
            else
                local.value = "(status " + std::to_string(formatted) + ")";
            if (formatted >= 10000 && e.nodeErrorText != nullptr) {
                // A locals view has no expression representation, so null is passed and the node
                // alone supplies the text.
                const UBYTE1* t = e.nodeErrorText(nullptr, node, errorLocale);
                local.error = t != nullptr ? reinterpret_cast<const char*>(t) : "";
            }
            // An aggregate local is opened below its line just as an expression's result is, from
            // level 1.
            if (formatted == 1012)
                addMembers(value, node, 1, local.members);
        }
        if (node != nullptr && e.freeNode != nullptr)
            e.freeNode(node);
        out.locals.push_back(std::move(local));
    }
    // The view is freed only after every variable has been read and formatted through it.
    e.freeLocals(view);
    return out;
}

} // namespace evalhost
