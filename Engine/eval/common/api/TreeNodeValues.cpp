// Formatting a node's value and changing it from the user's text.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "api/EntryFrame.h"
#include "api/LiveRepresentations.h"
#include "api/SimpleName.h"
#include "api/TreeNodeEntryPoints.h"
#include "frontend/EE_Language.h"
#include "machine/StackItem.h"
#include "services/DescriptorValueMemo.h"
#include "services/EvaluationEnvironment.h"
#include "services/ExpressionRepresentation.h"
#include "services/InvalidOp.h"
#include "services/Message.h"
#include "services/SVC.h"
#include "tree/DebugType.h"
#include "tree/RootTreeNode.h"
#include "types/ComputedSize.h"
#include "types/TypeItem.h"

#include <plomkit/ThreadOwned.h>

namespace {

constexpr int messageNoValue = 50;
constexpr int messageInvalidReference = 47;
constexpr int messageSubscriptOutOfBounds = 48;
constexpr int messageTypeNotUsable = 12;
// The value cannot be shown in the representation asked for; the store the
// expression made, if any, was made all the same.
constexpr int messageRepresentationRefused = 126;
constexpr int messageRepresentationRefusedStored = 127;
// A value the host's long double would hold only rounded.
constexpr int messageInexactValue = 128;
constexpr int messageInexactValueStored = 129;
// Any other failure to show the value of an expression that stored it.
constexpr int messageNotShownStored = 130;
// An update without a value.
constexpr int messageNoValueGiven = 88;
// A group whose OCCURS DEPENDING ON count lies outside its table's bounds:
// named with the count and bounds where the host's records give them, else
// by its own name.
constexpr int messageDependingOnCount = 131;
constexpr int messageDependingOnObject = 31;
// Text of a code page the host does not convert.
constexpr int messageCodePageNotConverted = 296;

const char formatSignature[] = "UBYTE2 DbgFormatTreeValue2a(UpdateTreeNode*, UBYTE2, StackItem*, UBYTE1**, UBYTE4)";

// The text of a fixed message for the host: one copy per thread, so that
// threads reading in their own locales do not share it.
UBYTE1* fixedMessage(int id)
{
    auto& texts = threadOwned<std::array<ByteString, 3>>([] {});
    ByteString& text = texts[id == messageNoValue ? 0 : id == messageInvalidReference ? 1 : 2];
    if (text.empty())
        text = Message(id).textInUnicode().asUTF8();
    return text.data();
}

// The value of a COBOL condition followed by its conditional variable's
// name and value: "TRUE (X = 5)". Null when the value is not a condition's.
const char* withConditionalVariable(UpdateTreeNode& node, const StackItem& value, const char* text)
{
    if (!value.type().isCobolBool())
        return nullptr;
    EvaluationEnvironment& environment = *EvaluationEnvironment::currentRep();
    StackItem* variable = environment.conditionalVarItem();
    if (variable == nullptr)
        return nullptr;
    const TypeItem& type = variable->type();
    const _TYPE_ENTRY* entry = type.typeEntry();
    const DBG_REPS rep = entry != nullptr && entry->leaf == TE_CLASS
                             ? 6
                             : DBG_REPS(DebugType::instance().resultTypes(type, 0)->representations16()[0]);
    UpdateTreeNode* root = buildRootNode(*variable);
    // The root goes back whatever the formatting does.
    struct Release {
        UpdateTreeNode* node;
        ~Release()
        {
            try {
                node->removeReference();
            } catch (...) {
            }
        }
    } release{root};
    const char* variableText = nullptr;
    root->FormatValue(rep, *variable, variableText, 64);
    std::string joined = text != nullptr ? text : "";
    joined += " (";
    joined.append(reinterpret_cast<const char*>(environment.conditionalVarName().data()),
                  environment.conditionalVarName().length());
    joined += " = ";
    joined += variableText != nullptr ? variableText : "";
    joined += ")";
    return node.setFormattedValue(
        ByteString(reinterpret_cast<const UBYTE1*>(joined.data()), static_cast<unsigned>(joined.size())));
}

// Why a value was not shown, for the error text.
struct Refusal {
    bool inexact = false;
    bool representation = false;
    std::vector<DBG_REPS> offered;
    // A group's OCCURS DEPENDING ON count outside its bounds: the message
    // and its insert.
    int dependingOn = 0;
    std::string dependingOnText;
    // A service slot the host left null: the message naming it.
    std::optional<Message> missingService;
    // Text of a code page the host does not convert: the page.
    std::string codePage;
};

// The error text of a value not shown: what was refused, and that the
// expression's store was made when it was.
Message refusalMessage(const Refusal& refusal, DBG_REPS rep, const ByteString& expression, bool stored)
{
    const char* name = reinterpret_cast<const char*>(expression.data());
    if (refusal.missingService)
        return *refusal.missingService;
    if (refusal.inexact)
        return Message(stored ? messageInexactValueStored : messageInexactValue, name, nullptr);
    if (refusal.dependingOn != 0 && !stored)
        return Message(refusal.dependingOn, refusal.dependingOnText.c_str(), nullptr);
    if (!refusal.codePage.empty() && !stored)
        return Message(messageCodePageNotConverted, name, refusal.codePage.c_str(), nullptr);
    if (refusal.representation) {
        std::string offered;
        for (DBG_REPS r : refusal.offered)
            offered += (offered.empty() ? "" : ", ") + DebugType::representationText(r);
        const std::string asked = DebugType::representationText(rep);
        return Message(stored ? messageRepresentationRefusedStored : messageRepresentationRefused, name, asked.c_str(),
                       offered.c_str(), nullptr);
    }
    return Message(stored ? messageNotShownStored : messageTypeNotUsable, name, nullptr);
}

UBYTE2 formatWithItem(EntryFrame& frame, UpdateTreeNode& node, UBYTE2 rep, StackItem& item, UBYTE1*& out,
                      UBYTE4 maxLength, Refusal& refusal)
{
    try {
        frame.makeCurrent(item.environment());
        // The bounds of an array and of its elements are asked once.
        DescriptorValueMemo::Scope descriptors(item.environment().descriptorMemo());
        StackItem* value = &item;
        if (item.type().hasFlag(TypeFlags::arraySection)) {
            value = node.evaluateNow();
            if (value == nullptr)
                throw InvalidOp(InvalidOp::RTRC_SubscriptOutOfBounds, formatSignature, __LINE__);
        }
        // A table of OCCURS DEPENDING ON whose count lies outside its
        // bounds (a move may have set it so), or a group that holds one, has
        // no value to show: the root of such a result and such a node below
        // another alike.
        const TypeItem& shownType = node.parent() == nullptr ? value->type() : node.typeOfDataItem();
        if (computedsize::isUnknown(shownType)) {
            // Named as the result (a locals view's variable) or the member.
            std::string named;
            if (node.parent() != nullptr) {
                named =
                    withoutLevel(node.memberName() != nullptr ? reinterpret_cast<const char*>(node.memberName()) : "");
            } else if (value->name() != nullptr && value->name()[0] != '\0') {
                named = value->name();
            } else {
                const ByteString root = node.rootNode()->name();
                named.assign(reinterpret_cast<const char*>(root.data()), root.length());
            }
            try {
                computedsize::refuseUnknown(shownType, named.c_str(), formatSignature, __LINE__);
            } catch (const InvalidOp& error) {
                refusal.dependingOn = error.statusCode() == InvalidOp::RTRC_BadDependingOnCount
                                          ? messageDependingOnCount
                                          : messageDependingOnObject;
                const ByteString named = error.text().asUTF8();
                refusal.dependingOnText = reinterpret_cast<const char*>(named.data());
            }
            return statusFailure;
        }
        const char* text = nullptr;
        const UBYTE2 status = node.FormatValue(rep, *value, text, maxLength);
        if (const char* joined = withConditionalVariable(node, *value, text))
            text = joined;
        out = reinterpret_cast<UBYTE1*>(const_cast<char*>(text));
        return status;
    } catch (const InvalidOp& error) {
        if (error.isMissingService()) {
            refusal.missingService = Message::ofMissingService(error);
            return statusFailure;
        }
        switch (error.statusCode()) {
        case InvalidOp::RTRC_IncompleteSymbol: return statusIncompleteSymbol;
        case InvalidOp::RTRC_CodePageNotConverted: {
            const ByteString page = error.text().asUTF8();
            refusal.codePage = reinterpret_cast<const char*>(page.data());
            return statusFailure;
        }
        case InvalidOp::RTRC_InvalidReference: out = fixedMessage(messageInvalidReference); return statusSuccess;
        case InvalidOp::RTRC_SubscriptOutOfBounds:
            out = fixedMessage(messageSubscriptOutOfBounds);
            return statusSuccess;
        case InvalidOp::RTRC_InvalidFormat:
        case InvalidOp::RTRC_NotSupported:
            refusal.inexact = error.isInexactValue();
            if (!refusal.inexact)
                refusal.representation = node.refusedRepresentation(rep, maxLength, refusal.offered);
            return statusFailure;
        default: return statusFailure;
        }
    }
}

} // namespace

UBYTE2 DbgFormatTreeValue2a(UpdateTreeNode* node, UBYTE2 rep, StackItem* item, UBYTE1** out, UBYTE4 maxLength)
{
    return EntryFrame::run(formatSignature, __LINE__, UBYTE2(statusFailure), [&](EntryFrame& frame) -> UBYTE2 {
        if (!LiveRepresentations::isLiveNode(node))
            return statusFailure;
        UBYTE2 status = statusFailure;
        UBYTE1* text = nullptr;
        Refusal refusal;
        if (item == nullptr) {
            // Nothing to show: the tree is loaded afresh next time.
            status = frame.guard([&]() -> UBYTE2 {
                node->rootNode()->invalidate();
                if (out == nullptr)
                    return statusFailure;
                text = fixedMessage(messageNoValue);
                return statusAggregateValue;
            });
        } else if (out != nullptr && rep < 24 && LiveRepresentations::isLiveResult(item)) {
            status = frame.guard([&] { return formatWithItem(frame, *node, rep, *item, text, maxLength, refusal); });
        }
        if (out != nullptr && (status == statusSuccess || status == statusAggregateValue))
            *out = text;
        const bool shown = status == statusSuccess || status == statusAggregateValue;
        if (status >= statusFailure) {
            // The error text says that the value cannot be shown so (in that
            // representation), not what an earlier step left there, and
            // that a store the expression made was made.
            frame.guard([&]() -> UBYTE2 {
                if (EvaluationEnvironment* environment = node->internalRep()) {
                    // The expression, or in a locals view the variable.
                    const ByteString name = environment->expression(item);
                    const auto* expression = dynamic_cast<const ExpressionRepresentation*>(environment);
                    const bool stored = expression != nullptr && expression->storeMade() && node->parent() == nullptr;
                    environment->message() = refusalMessage(refusal, rep, name, stored);
                }
                return statusSuccess;
            });
        }
        SVC::fTrace(formatSignature, __LINE__, "rc = %d; Tree value = \"%s\"", status,
                    shown && text != nullptr ? reinterpret_cast<const char*>(text) : "??");
        return status;
    });
}

UBYTE2 DbgUpdateTreeValue(const LCC_Eval_Context_Info* context, StackItem* item, UpdateTreeNode* node, UBYTE2 rep,
                          UBYTE1* text)
{
    static const char signature[] =
        "UBYTE2 DbgUpdateTreeValue(const LCC_Eval_Context_Info*, StackItem*, UpdateTreeNode*, UBYTE2, UBYTE1*)";
    return EntryFrame::run(signature, __LINE__, UBYTE2(statusFailure), [&](EntryFrame& frame) -> UBYTE2 {
        if ((debuggerEnvironment() & debuggerEnvironmentBrowseMode) != 0)
            return statusNotInBrowseMode;
        if (context == nullptr || !LiveRepresentations::isLiveResult(item) || !LiveRepresentations::isLiveNode(node) ||
            text == nullptr)
            return statusFailure;
        EvaluationEnvironment* environment = nullptr;
        try {
            environment = node->internalRep();
            if (environment == nullptr)
                return statusFailure;
            frame.makeCurrent(*environment);
            if (text[0] == 0 && EvaluationEnvironment::currentRep()->language() != EE_LanguageSQL) {
                environment->message() = Message(messageNoValueGiven, nullptr);
                return statusFailure;
            }
            const UBYTE2 status = node->update(context, rep, text, *item);
            if (status != statusSuccess)
                SVC::fTrace(signature, __LINE__, "Failed; rc = %d", status);
            else
                SVC::fTrace(signature, __LINE__, "Successful");
            return status;
        } catch (const InvalidOp& error) {
            if (error.code() == InvalidOp::RTRC_BadContext) {
                SVC::fTrace(signature, __LINE__, "Bad Context");
                return statusUpdateNeedsAutomatic;
            }
            if (error.isMissingService() && environment != nullptr)
                environment->message() = Message::ofMissingService(error);
            SVC::fTrace(signature, __LINE__, "Invalid op code %d", static_cast<int>(error.code()));
            return statusFailure;
        } catch (...) {
            SVC::fTrace(signature, __LINE__, "Exception caught");
            return statusFailure;
        }
    });
}
