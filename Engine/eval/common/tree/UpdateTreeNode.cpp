/*
 * Turns text typed for a tree node into a write of that node's storage. update() clears the home
 * environment's message, calls updateValue, and on a failure status or an exception records a
 * reason through explainFailure; on success it shows the stored value. updateValue refuses nodes
 * without writable storage, sends SQL, Fortran character and floating hexadecimal input to their
 * own paths, rewrites true/false and COBOL condition names into expression text, and passes the
 * result to evaluateAndWrite. That builds a nested expression through the installed
 * UpdateExpressionRoad, checks and evaluates it in evaluate(), and writes the value, while
 * NestedExpression frees what was obtained and makes the home environment current again on every
 * exit.
 */
#include "tree/UpdateTreeNode.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

#include "HostStatusCodes.h"
#include "frontend/EE_Language.h"
#include "machine/StackItem.h"
#include "services/DebuggeeAddress.h"
#include "services/DebuggeeLocation.h"
#include "services/EvaluationEnvironment.h"
#include "services/ExpressionRepresentation.h"
#include "services/InvalidOp.h"
#include "services/Message.h"
#include "services/SVC.h"
#include "tree/UpdateFailureMessages.h"
#include "tree/UpdateExpressionRoad.h"

namespace {

// Sets the environment's update flag for the life of an update and puts
// the earlier value back.
class UpdateFlagScope {
public:
    // The value read before setting is what the destructor puts back, so an update nested in
    // another leaves the outer one's flag set when it ends.
    explicit UpdateFlagScope(EvaluationEnvironment& environment)
        : environment_(environment), earlier_(environment.isUpdate())
    {
        environment_.setUpdate(true);
    }
    ~UpdateFlagScope() { environment_.setUpdate(earlier_); }
    UpdateFlagScope(const UpdateFlagScope&) = delete;
    UpdateFlagScope& operator=(const UpdateFlagScope&) = delete;

private:
    EvaluationEnvironment& environment_;
    bool earlier_;
};

// The nested expression of one update: the representation built from the
// text and the value it evaluated to. Whatever was obtained is released when
// the update ends, failed or not, and the node's environment is made current
// again after every nested call.
class NestedExpression {
public:
    NestedExpression(EvaluationEnvironment& home, const LCC_Eval_Context_Info* context)
        : home_(home), context_(context), road_(UpdateExpressionRoad::current())
    {}
    ~NestedExpression()
    {
        // Destructors are implicitly noexcept, so an exception escaping a free call would
        // terminate; it is swallowed here. The validation result is detached from the
        // representation before both are freed separately.
        try {
            road_.freeResult(value_);
            if (representation_ != nullptr) {
                StackItem* typeResult = representation_->validationResult();
                representation_->saveValidationResult(nullptr);
                road_.freeTypeResult(typeResult);
                road_.freeRepresentation(representation_);
            }
        } catch (...) {
        }
        // Runs even when build was never reached, so home is current again whichever way the
        // update left.
        home_.makeCurrent(nullptr);
    }
    NestedExpression(const NestedExpression&) = delete;
    NestedExpression& operator=(const NestedExpression&) = delete;

    // The error the expression of the text failed with becomes the home
    // environment's: it says what in the text is wrong.
    void passErrorHome()
    {
        // Only a message with a nonzero id is copied, so an empty one never overwrites a reason
        // home already holds.
        if (representation_ != nullptr && representation_->message().id() != 0)
            home_.message() = representation_->message();
    }

    // Builds the representation of the text and makes it ready for the
    // context; alternateCharset is its alternate-character-set flag.
    ExpressionRepresentation& build(const ByteString& text, std::uint8_t alternateCharset)
    {
        // Building and initializing can each change the current environment; home is made current
        // after both so later calls run in the node's environment. A nonzero status or a null
        // representation throws RTRC_Other, which evaluateAndWrite turns into statusFailure.
        const std::uint16_t status = road_.build(text.data(), context_, home_.language(), representation_);
        home_.makeCurrent(nullptr);
        if (status != 0 || representation_ == nullptr)
            throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
        representation_->initializeAndMakeCurrent(context_);
        representation_->setAlternateCharset(alternateCharset);
        home_.makeCurrent(nullptr);
        return *representation_;
    }
    // The destructor frees this value through the road, so it is released even if writeValue
    // throws.
    void keepValue(StackItem* value) { value_ = value; }

private:
    EvaluationEnvironment& home_;
    const LCC_Eval_Context_Info* context_;
    UpdateExpressionRoad& road_;
    ExpressionRepresentation* representation_ = nullptr;
    StackItem* value_ = nullptr;
};

// Only a space counts; cleanString has already turned carriage returns, line feeds and tabs into
// spaces, so trimming covers those too.
bool isBlank(unsigned char c)
{
    return c == ' ';
}

// A default-constructed type index; evaluateAndWrite refuses a value or node carrying one with
// statusUpdateBadValue.
bool nullTypeIndex(const TypeItem& type)
{
    return type.typeIndex() == EvaluatorTypeIndex();
}

} // namespace

UpdateTreeNode::UpdateTreeNode(const TypeItem& type, const TypeItem& formatType, const char* name)
    : FormatTreeNode(type, formatType, name)
{}

UpdateTreeNode::UpdateTreeNode(const TypeItem& type, const char* name, std::int64_t offset)
    : FormatTreeNode(type, name, offset)
{}

UpdateTreeNode::UpdateTreeNode(const TypeItem& type, ByteString&& name, std::int64_t offset)
    : FormatTreeNode(type, std::move(name), offset)
{}

UpdateTreeNode::~UpdateTreeNode() = default;

StackItem* UpdateTreeNode::evaluateNow()
{
    return nullptr;
}

bool UpdateTreeNode::isConditionName() const
{
    // Only under COBOL, and only for data type index 144; updateValue accepts nothing but TRUE for
    // such a node.
    return environmentLanguage() == EvaluationEnvironment::languageCOBOL && dataType().typeIndex() == 144u;
}

ByteString UpdateTreeNode::cleanString(const unsigned char* text)
{
    // A null text cleans to an empty string.
    std::string s = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    for (char& c : s)
        if (c == '\r' || c == '\n' || c == '\t')
            c = ' ';
    for (;;) {
        const std::size_t line = s.find("//");
        const std::size_t block = s.find("/*");
        if (line == std::string::npos && block == std::string::npos)
            break;
        if (line != std::string::npos && (block == std::string::npos || line < block)) {
            s.erase(line);
            break;
        }
        const std::size_t end = s.find("*/", block + 2);
        // An unterminated block comment is kept; only a line comment found after it is cut.
        if (end == std::string::npos) {
            if (line != std::string::npos)
                s.erase(line);
            break;
        }
        s.erase(block, end + 2 - block);
    }
    // Trimming at the end first means a string of nothing but spaces ends with first equal to last
    // and an empty result.
    std::size_t last = s.size();
    while (last > 0 && isBlank(static_cast<unsigned char>(s[last - 1])))
        --last;
    std::size_t first = 0;
    while (first < last && isBlank(static_cast<unsigned char>(s[first])))
        ++first;
    return ByteString(reinterpret_cast<const unsigned char*>(s.data() + first), static_cast<unsigned>(last - first));
}

std::uint16_t UpdateTreeNode::update(const LCC_Eval_Context_Info* context, int rep, unsigned char* text,
                                     StackItem& item)
{
    setInternalRepresentation();
    EvaluationEnvironment& home = *EvaluationEnvironment::currentRep();
    // SQL skips the message reset and the failure explanation below; updateValue sends it on to
    // updateSqlValue.
    if (home.language() == EE_LanguageSQL)
        return updateValue(context, rep, text, item);
    // The message is the reason of this update's refusal, never an earlier
    // one.
    home.message() = Message();
    // Cleaned once before the attempt so the reason reports the text as typed, free of comments
    // and surrounding spaces.
    const ByteString shown = cleanString(text);
    std::uint16_t status = statusFailure;
    try {
        status = updateValue(context, rep, text, item);
    } catch (const InvalidOp& error) {
        // The reason is recorded and the exception still propagates; a bad context is reported as
        // needing an automatic variable.
        explainFailure(home, error.code() == InvalidOp::RTRC_BadContext ? statusUpdateNeedsAutomatic : statusFailure,
                       shown);
        throw;
    } catch (...) {
        explainFailure(home, statusFailure, shown);
        throw;
    }
    if (status == 0)
        showStoredValue(item);
    else
        explainFailure(home, status, shown);
    return status;
}

std::uint16_t UpdateTreeNode::updateValue(const LCC_Eval_Context_Info* context, int rep, unsigned char* text,
                                          StackItem& item)
{
    setInternalRepresentation();
    EvaluationEnvironment& home = *EvaluationEnvironment::currentRep();
    // Set before the SQL branch too, so every path runs with the update flag set and it is
    // restored on return.
    UpdateFlagScope updating(home);
    if (home.language() == EE_LanguageSQL)
        return updateSqlValue(context, text, item);

    const TypeItem& type = dataType();
    const ByteString identifier = debugNodeIdentifier();
    const bool conditionName = isConditionName();
    const DebuggeeLocation where = debuggeeAddress();
    bool pointerAsString = false;
    // Without a location, only a condition name or a pointer or array given in one of the two
    // representations accepted here goes on; pointerAsString then makes evaluateAndWrite skip the
    // receiver type and refuse values outside the debugger's address space.
    if (where.kind() == DebuggeeLocation::none) {
        if (!conditionName) {
            if (!type.hasFlag(TypeFlags::pointer) && !type.hasFlag(TypeFlags::array))
                return statusUpdateNotUpdatable;
            if (rep != 6 && rep != 23) {
                SVC::fTrace(__PRETTY_FUNCTION__, __LINE__,
                            "Attempt to update const pointer node %s with non-string representation",
                            identifier.data());
                return statusUpdateNotUpdatable;
            }
            pointerAsString = true;
        }
    } else if (where.kind() == DebuggeeLocation::debuggerBuffer) {
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Attempt to update node %s in debugger space", identifier.data());
        return statusUpdateNotUpdatable;
    }
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Updating node %s with value %s, using representation %d",
                identifier.data(), text != nullptr ? reinterpret_cast<const char*>(text) : "", rep);

    ByteString cleaned = cleanString(text);
    // Representations 5 and 6 force the alternate character set flag to 1; every other one takes
    // the environment's setting.
    const std::uint8_t alternate = (rep == 5 || rep == 6) ? 1 : home.alternateCharset();
    const std::string subject = "node " + std::string(reinterpret_cast<const char*>(identifier.data()));
    if (home.language() == EvaluationEnvironment::languageFortran) {
        if (isFortranCharacter())
            return updateFortranCharacterString(context, cleaned, alternate, subject);
    }
    // Hexadecimal input for a floating type goes to its own conversion, given the cleaned bytes
    // rather than an expression.
    if (type.hasFlag(TypeFlags::floating) && rep == 1)
        return updateFloatingPointHex(context, cleaned.data(), item);
    // Only the exact lowercase words match, as ByteString equality compares bytes. Example: under
    // C, "false" becomes "0"; for a Fortran LOGICAL it becomes "1 == 0".
    if (home.language() != EvaluationEnvironment::languageCOBOL && rep == 17) {
        static const ByteString trueWord(reinterpret_cast<const unsigned char*>("true"), 4);
        static const ByteString falseWord(reinterpret_cast<const unsigned char*>("false"), 5);
        // A Fortran LOGICAL takes no number: a relation gives it its truth.
        const bool logical =
            home.language() == EvaluationEnvironment::languageFortran && type.hasFlag(TypeFlags::boolean);
        const char* const truth = logical ? "1 == 1" : "1";
        const char* const falsehood = logical ? "1 == 0" : "0";
        if (cleaned == trueWord)
            cleaned =
                ByteString(reinterpret_cast<const unsigned char*>(truth), static_cast<unsigned>(std::strlen(truth)));
        else if (cleaned == falseWord)
            cleaned = ByteString(reinterpret_cast<const unsigned char*>(falsehood),
                                 static_cast<unsigned>(std::strlen(falsehood)));
    }
    if (conditionName) {
        // Only "TRUE" in any case is accepted; the node's expression then becomes "SET <name> TO
        // TRUE", whose evaluation itself does the write, so evaluateAndWrite returns 0 without
        // writing anything.
        if (cleaned.length() != 4 || strncasecmp(reinterpret_cast<const char*>(cleaned.data()), "TRUE", 4) != 0) {
            home.message() = Message(messageConditionNameTakesTrue, nameInTexts().c_str(), nullptr);
            return statusUpdateBadValue;
        }
        const ByteString name = item.environment().expression(&item);
        const std::string statement =
            "SET " + std::string(reinterpret_cast<const char*>(name.data()), name.length()) + " TO TRUE";
        cleaned = ByteString(reinterpret_cast<const unsigned char*>(statement.data()),
                             static_cast<unsigned>(statement.size()));
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Updating condition name with expression %s", cleaned.data());
    }

    // Failure reasons were already placed in home's message by the callees; the trace only records
    // the status.
    const std::uint16_t status = evaluateAndWrite(context, cleaned, alternate, subject, conditionName, pointerAsString);
    if (status != 0)
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Attempt to update node %s failed rc = %d (See preceeding errors)",
                    identifier.data(), status);
    return status;
}

StackItem* UpdateTreeNode::evaluate(ExpressionRepresentation* representation)
{
    EvaluationEnvironment* home = EvaluationEnvironment::currentOrNull();
    UpdateExpressionRoad& road = UpdateExpressionRoad::current();
    const ByteString text = representation->expression(nullptr);
    const char* shown = reinterpret_cast<const char*>(text.data());
    const auto backHome = [home] {
        if (home != nullptr)
            home->makeCurrent(nullptr);
    };
    const bool conditionName = isConditionName();

    // Codes 1000, 1001 and 1003 mean a side effect, allowed only for a condition name, whose SET
    // statement needs one; 0 and 1002 pass, and any other code fails. Home is made current after
    // each road call because the road may switch environments.
    const std::uint16_t validation = road.validate(*representation, representation->context());
    backHome();
    if (validation == 1000 || validation == 1001 || validation == 1003) {
        if (!conditionName) {
            SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Validation of \"%s\" succeeded, but has a side effect", shown);
            throw InvalidOp(InvalidOp::RTRC_UpdateSideEffect, __PRETTY_FUNCTION__, __LINE__);
        }
    } else if (validation != 0 && validation != 1002) {
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Validation of \"%s\" failed", shown);
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    }

    StackItem* result = nullptr;
    const std::uint16_t status = road.evaluate(*representation, representation->context(), result);
    backHome();
    // On success the caller owns the result; evaluateAndWrite hands it to NestedExpression for
    // release.
    if (status == 0 && result != nullptr) {
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Evaluation of \"%s\" succeeded", shown);
        return result;
    }
    // A partial result is freed before throwing; a bad context becomes RTRC_BadContext so the
    // caller can report that an automatic variable is needed.
    road.freeResult(result);
    if (status == statusBadContext) {
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Update of with \"%s\" failed - bad context", shown);
        throw InvalidOp(InvalidOp::RTRC_BadContext, __PRETTY_FUNCTION__, __LINE__);
    }
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Evaluation of \"%s\" failed", shown);
    throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
}

std::uint16_t UpdateTreeNode::updateSharedVariableElement(const LCC_Eval_Context_Info* context,
                                                          unsigned long long element, DebuggeeAddress& address,
                                                          unsigned)
{
    // The node is first pointed at the given address; its member name is then evaluated as the
    // value, and the unnamed last parameter is ignored. Example: element 7 is reported as "element
    // 7".
    setLocation(DebuggeeLocation(address));
    setInternalRepresentation();
    EvaluationEnvironment& home = *EvaluationEnvironment::currentRep();
    UpdateFlagScope updating(home);
    const ByteString cleaned = cleanString(memberName());
    const std::uint16_t status =
        evaluateAndWrite(context, cleaned, home.alternateCharset(), "element " + std::to_string(element), false, false);
    return status;
}

std::uint16_t UpdateTreeNode::evaluateAndWrite(const LCC_Eval_Context_Info* context, const ByteString& text,
                                               std::uint8_t alternateCharset, const std::string& subject,
                                               bool conditionName, bool stringOnly)
{
    EvaluationEnvironment& home = *EvaluationEnvironment::currentRep();
    const char* what = subject.c_str();
    // Declared outside the try so the catch blocks can still read the representation's message
    // before the destructor frees it.
    NestedExpression nested(home, context);
    try {
        ExpressionRepresentation& representation = nested.build(text, alternateCharset);
        // The value is converted, or refused, as an assignment to the node
        // (a MOVE in COBOL) would convert or refuse it.
        if (const TypeItem* receiver = conditionName || stringOnly ? nullptr : storedInType())
            representation.setStoredIn(receiver, receiverName());
        StackItem* value = evaluate(&representation);
        nested.keepValue(value);
        if (conditionName)
            return 0;
        // A pointer written as a string takes only a value living in the debugger's address space.
        if (stringOnly && !value->inDebuggerAddressSpace()) {
            SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Attempt to update const pointer %s with non-string value",
                        what);
            return statusUpdateNotUpdatable;
        }
        if (nullTypeIndex(value->type()) || nullTypeIndex(dataType())) {
            SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Attempt to update %s fails with evaluation error", what);
            return statusUpdateBadValue;
        }
        return writeValue(*value, &representation);
    } catch (const InvalidOp& e) {
        nested.passErrorHome();
        // Refused while written (a bit field's range): the reason names the
        // text and the value.
        if (e.code() == InvalidOp::RTRC_FloatOutOfRange && home.message().id() == 0) {
            const std::string typed(reinterpret_cast<const char*>(text.data()), text.length());
            const ByteString reason = e.text().asUTF8();
            home.message() =
                Message(messageFloatOutOfRange, typed.c_str(), reinterpret_cast<const char*>(reason.data()), nullptr);
        }
        // Each of these two codes gets its own status; every other exception, including one not of
        // type InvalidOp, ends as statusFailure.
        if (e.code() == InvalidOp::RTRC_BadContext) {
            SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Attempt to update static %s with auto variable", what);
            return statusUpdateNeedsAutomatic;
        }
        if (e.code() == InvalidOp::RTRC_UpdateSideEffect) {
            SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Attempt to update static %s with side effect", what);
            return statusUpdateHasSideEffect;
        }
        return statusFailure;
    } catch (...) {
        nested.passErrorHome();
        return statusFailure;
    }
}
