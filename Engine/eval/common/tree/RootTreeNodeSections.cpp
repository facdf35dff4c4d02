/*
 * Formats a result root and serves the element roots of an array section. FormatValue shows a
 * message text, a read failure or an evaluation error ahead of the value, and loads the result's
 * bytes before handing off to FormatTreeNode. QueryArrayInfo reports a section's element count.
 * QueryArrayElementInfo finds or makes the child root of one element, gives it the parameters with
 * the section's subscript entry set, and adds it under this root before evaluateNow replays the
 * byte code. A failed replay leaves a message id that FormatValue then shows.
 */
#include <cstdio>
#include <string>

#include <plomkit/EncodedString.h>

#include "HostStatusCodes.h"
#include "frontend/EE_Language.h"
#include "machine/RuntimeStack.h"
#include "machine/StackItem.h"
#include "machine/StackItemArraySection.h"
#include "services/CurrentEnvironmentScope.h"
#include "services/EvaluationEnvironment.h"
#include "services/ExpressionRepresentation.h"
#include "services/InvalidOp.h"
#include "services/Message.h"
#include "services/SVC.h"
#include "tree/RootTreeNode.h"

#include <plomkit/ThreadOwned.h>

// A root's formatting, and the element roots of an array section, each of
// which runs the expression again with its own subscript parameters.

namespace {

// The catalogue messages shown in place of a value.
enum : int {
    messageUnreadable = 47,
    messageSubscriptOutOfRange = 48,
    messageEvaluationFailed = 49,
};

// The function name under which QueryArrayInfo traces.
const char arrayInfoName[] = "virtual UBYTE2 RootTreeNode::QueryArrayInfo(UBYTE4&, BYTE4&) const";

// The UTF-8 text of a message, kept per thread until the next message of
// the same slot.
const char* messageText(ByteString& slot, int id)
{
    // The text is kept in the caller's slot so the returned pointer stays valid after this
    // returns; the next message put in the same slot replaces it.
    slot = Message(id).textInUnicode().asUTF8();
    return reinterpret_cast<const char*>(slot.data());
}

// The element count of a section result; negative counts (bounds against
// the stride) hold no element.
std::uint64_t sectionCount(const StackItem& result)
{
    // For example, an element count of -2 gives 0, so the section shows no elements.
    if (auto* section = dynamic_cast<const StackItemArraySection*>(&result)) {
        const std::int64_t n = section->elementCount();
        return n > 0 ? static_cast<std::uint64_t>(n) : 0;
    }
    return result.size();
}

} // namespace

std::uint16_t RootTreeNode::FormatValue(DBG_REPS rep, StackItem& item, const char*& text, unsigned int maxLength) const
{
    // A failure left by evaluateNow is shown before anything else, even before a read failure.
    if (messageId_ != 0) {
        ByteString& shown = threadOwned<ByteString>([] {});
        text = messageText(shown, messageId_);
        return 0;
    }
    ByteString& unreadable = threadOwned<ByteString>([] {});
    if (readFailed_) {
        text = messageText(unreadable, messageUnreadable);
        return 0;
    }
    if (const char* error = item.evaluationError()) {
        text = error;
        return 0;
    }
    RootTreeNode* self = const_cast<RootTreeNode*>(this);
    StackItem* shown = &item;
    // For a section the item only describes the expression; the values come from the result this
    // root evaluated, so there must be one.
    if (item.type().hasFlag(TypeFlags::arraySection)) {
        if (result_ == nullptr)
            throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
        shown = result_;
        self->loadExpressionResult(*shown);
    } else if (item.environment().language() != EE_LanguageSQL) {
        self->loadExpressionResult(item);
    }
    // Loading can itself fail to read the bytes, so the flag is checked again.
    if (readFailed_) {
        text = messageText(unreadable, messageUnreadable);
        return 0;
    }
    return FormatTreeNode::FormatValue(rep, *shown, text, maxLength);
}

StackItem* RootTreeNode::evaluateNow()
{
    // Only an element root, which has a parent, is evaluated here; the top root's result comes
    // from the host.
    if (parent() == nullptr)
        return nullptr;
    // A failure shown before is forgotten: the element is evaluated afresh.
    messageId_ = 0;
    // A missing representation throws inside the try, so it ends as the evaluation-failed message.
    ExpressionRepresentation* rep = environment_ != nullptr ? environment_->asExprRepresentation() : nullptr;
    try {
        if (rep == nullptr)
            throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
        CurrentEnvironmentScope current(*rep);
        // The second argument is 1 when the element's subscript entry is not the first parameter,
        // else 0.
        rep->setParameters(parameters_, isSectionElement_ ? 1 : 0);
        RuntimeStack& stack = rep->runtimeStack();
        // The stack is emptied first so the replay's result is the only item on it; no item or
        // more than one is an error.
        stack.popAll();
        replay(rep->exprInfo());
        if (stack.count() == 0)
            throw InvalidOp(InvalidOp::RTRC_Empty_Stack, __PRETTY_FUNCTION__, __LINE__);
        // The old buffer and the loaded flag go so that the next FormatValue loads the new
        // result's bytes.
        freeBuffer();
        setStoredBufferSize(0);
        clearFlags(flagLoaded);
        result_ = nullptr;
        // The previous owned result is deleted only after a successful replay; result_ is cleared
        // first so it never points at a deleted item.
        delete owned_;
        owned_ = stack.pop();
        result_ = owned_;
        if (stack.count() != 0)
            throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
        setDataType(result_->type());
        setFormatType(result_->formatType());
        return result_;
    } catch (const InvalidOp& error) {
        // The stack is emptied so no partial result is left for the next evaluation; the returned
        // result may be the previous one, or null.
        if (rep != nullptr)
            rep->runtimeStack().popAll();
        messageId_ =
            error.code() == InvalidOp::RTRC_SubscriptOutOfBounds ? messageSubscriptOutOfRange : messageEvaluationFailed;
        return result_;
    }
}

std::uint16_t RootTreeNode::QueryArrayInfo(unsigned int& count, int& flag) const
{
    if (!typeIsArraySection()) {
        SVC::fTrace(arrayInfoName, __LINE__, "!array.isArraySection():Ne=%d,Bx=%d", static_cast<int>(count), flag);
        return TreeNode::QueryArrayInfo(count, flag);
    }
    flag = 0;
    if (result_ != nullptr && result_->isZero() == 0) {
        const std::uint64_t n = sectionCount(*result_);
        // A count past 32 bits is reported as 0xFFFFFFFF.
        count = n > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<unsigned>(n);
        SVC::fTrace(arrayInfoName, __LINE__, "Ne=%d,Bx=%d", static_cast<int>(count), flag);
        SVC::fTrace(arrayInfoName, __LINE__, "NumElements=%d", static_cast<int>(count));
        return 0;
    }
    // No result, or a zero one, is reported as one element with a failure status.
    count = 1;
    return statusFailure;
}

std::uint16_t RootTreeNode::QueryArrayElementInfo(unsigned long long index, UpdateTreeNode*& node) const
{
    if (!typeIsArraySection())
        return TreeNode::QueryArrayElementInfo(index, node);
    if (isDetached() || result_ == nullptr || result_->isZero() != 0)
        return statusFailure;
    const std::uint64_t count = sectionCount(*result_);
    // index is 1-based, from 1 to count.
    if (index < 1 || index > count)
        return statusFailure;
    const auto* section = dynamic_cast<const StackItemArraySection*>(result_);

    char suffix[48];
    // COBOL names the element by its 1-based index, other languages by the 0-based one: for name a
    // and index 3, (a)(3) or (a)[2].
    const bool cobol = environment_ != nullptr && environment_->language() == EvaluationEnvironment::languageCOBOL;
    if (cobol)
        std::snprintf(suffix, sizeof suffix, ")(%d)", static_cast<int>(index));
    else
        std::snprintf(suffix, sizeof suffix, ")[%d]", static_cast<int>(index - 1));
    const std::string name = std::string(1, '(')
                                 .append(reinterpret_cast<const char*>(this->name().data()), this->name().length())
                                 .append(suffix);
    // An element asked for again reuses its root and keeps its result.
    if (UpdateTreeNode* made = childNamed(name)) {
        node = made;
        return 0;
    }

    Reference<UpdateTreeNode> made(new RootTreeNode(dataType(), *internalRep(), name.c_str()));
    auto* element = static_cast<RootTreeNode*>(made.get());
    element->parameters_ = parameters_;
    // The section's subscript parameter: its entry takes the element's
    // index, the entry before it -1. A position outside the parameters
    // cannot be evaluated.
    const std::uint64_t p = section != nullptr ? section->fourthOperand() : parameters_.count();
    const bool usable = p < parameters_.count();
    if (usable) {
        element->parameters_[static_cast<unsigned>(p)] = static_cast<int>(index - 1);
        if (p > 0)
            element->parameters_[static_cast<unsigned>(p - 1)] = -1;
    }
    element->isSectionElement_ = p > 0;
    // Added before evaluating, because evaluateNow needs a parent.
    const_cast<RootTreeNode*>(this)->addChild(made);
    if (usable)
        element->evaluateNow();
    else
        element->messageId_ = messageEvaluationFailed;
    node = element;
    return 0;
}
