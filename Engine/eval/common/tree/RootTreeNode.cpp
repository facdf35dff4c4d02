/*
 * Represents the result of a whole expression. It takes the StackItem the evaluator produced and
 * points its location at the data, following references and Fortran descriptors. It may also read
 * a referenced value into its own buffer. loadExpressionResult does the loading, and loadResult
 * calls it only while the node is not loaded. updateResult goes through loadResult and, for
 * Fortran, throws RTRC_ForceRebuildExpr when association, allocation, string length, type
 * structure or a pointer array's type name differ from what it saw before. The buffer is either
 * the node's own or borrowed from result_ on demand.
 */
#include "tree/RootTreeNode.h"

#include <cstdio>
#include <limits>

#include "machine/StackItem.h"
#include "services/EvaluationEnvironment.h"
#include "services/ExpressionRepresentation.h"
#include "services/InvalidOp.h"
#include "services/SVC.h"
#include "tree/NodeTypes.h"

namespace {

constexpr const char loadName[] = "void RootTreeNode::loadExpressionResult(const StackItem&)";

} // namespace

RootTreeNode::RootTreeNode(const TypeItem& type, EvaluationEnvironment& environment, const char* name)
    : UpdateTreeNode(type, nameText(name), 0), environment_(&environment)
{
    // Most expressions have no parameters: their empty list is not copied.
    if (ExpressionRepresentation* rep = environment.asExprRepresentation();
        rep != nullptr && rep->parameters().count() != 0)
        parameters_ = rep->parameters();
    setRank(type.rankOf());
}

RootTreeNode::~RootTreeNode()
{
    // An element root owns the results it evaluated; the top root's result
    // is the host's.
    freeBuffer();
    result_ = nullptr;
    delete owned_;
    keepName(takeName());
}

bool RootTreeNode::isFortran() const
{
    return environment_ != nullptr && environment_->language() == EvaluationEnvironment::languageFortran;
}

bool RootTreeNode::typeIsArraySection() const
{
    return dataType().hasFlag(TypeFlags::arraySection);
}

// Bit 0 holds the latest state and bit 1 marks a change not yet reported. Example: state 1
// followed by on=false gives 2, and a later on=false keeps 2 until changed clears bit 1.
void RootTreeNode::recordState(std::uint8_t& state, bool on)
{
    if (((state & 1) != 0) != on)
        state = static_cast<std::uint8_t>((on ? 1 : 0) | 2);
}

// Reacts only to the item this node holds. A borrowed buffer points into that item, so it is
// released, while a buffer the node owns is kept.
void RootTreeNode::forgetResult(const StackItem* item)
{
    if (item == nullptr || item != result_)
        return;
    result_ = nullptr;
    if (bufferIsBorrowed())
        freeBuffer();
    setStoredBufferSize(0);
    clearFlags(flagLoaded);
}

// ---- slots ------------------------------------------------------------------

void RootTreeNode::invalidate()
{
    // Only a root without a parent drops result_; an element root keeps it.
    clearFlags(flagLoaded);
    if (parent() == nullptr)
        result_ = nullptr;
    freeBuffer();
    setStoredBufferSize(0);
    TreeNode::invalidate();
}

void RootTreeNode::setInternalRepresentation() const
{
    if (environment_ != nullptr)
        environment_->makeCurrent(nullptr);
}

bool RootTreeNode::useAddress() const
{
    return result_ != nullptr && result_->isString();
}

// Uses the node's own buffer first. Otherwise it lends result_'s result buffer, recorded as
// borrowed for result_'s size, so forgetResult can drop it later. Returns null when neither
// exists.
unsigned char* RootTreeNode::evaluationBuffer() const
{
    if (ownBuffer() != nullptr)
        return const_cast<unsigned char*>(ownBuffer());
    if (result_ == nullptr)
        return nullptr;
    auto* start = static_cast<unsigned char*>(result_->resultBuffer());
    if (start != nullptr)
        borrowBuffer(start, start + result_->size());
    return start;
}

std::uint64_t RootTreeNode::evaluationBufferSize() const
{
    // A stored size of 0 is taken as unknown and is fetched from result_ again on each call until
    // it is nonzero.
    if (storedBufferSize() == 0 && result_ != nullptr)
        setStoredBufferSize(result_->size());
    return storedBufferSize();
}

std::uint64_t RootTreeNode::dataLength() const
{
    return result_ != nullptr && result_->inDebuggerAddressSpace() ? result_->stringLength() : 0;
}

// Fortran only. A pointer to character held in the debugger's space gets "(len=N)" appended to its
// type name, where N is result_'s size; a size of 12 gives "(len=12)".
void RootTreeNode::addLengthAttribute() const
{
    if (!isFortran() || result_ == nullptr || !result_->inDebuggerAddressSpace())
        return;
    const TypeItem& type = dataType();
    if (!type.hasFlag(TypeFlags::pointer) || !type.pointee().hasFlag(TypeFlags::character))
        return;
    char text[40];
    std::snprintf(text, sizeof text, "(len=%ld)", static_cast<long>(result_->size()));
    appendTypeName(text);
}

// oldLength is the lengthAttribute_ recorded at load. Any difference from the current string
// length makes updateResult force a rebuild.
bool RootTreeNode::updateLengthAttribute(unsigned oldLength) const
{
    if (result_ == nullptr || !result_->inDebuggerAddressSpace())
        return false;
    const TypeItem& type = dataType();
    if (!type.hasFlag(TypeFlags::pointer) || !type.pointee().hasFlag(TypeFlags::character))
        return false;
    return result_->stringLength() != oldLength;
}

std::uint32_t RootTreeNode::QueryArrayType() const
{
    // Array sections and element roots report 0x4001. Only a top root that is not a section asks
    // the base class.
    if (typeIsArraySection() || parent() != nullptr)
        return 0x4001;
    return TreeNode::QueryArrayType();
}

// ---- loading ----------------------------------------------------------------

void RootTreeNode::loadResult(const StackItem& item)
{
    // The item's environment is always taken, even when no load happens.
    if (!isLoaded())
        loadExpressionResult(item);
    environment_ = &item.environment();
}

void RootTreeNode::loadExpressionResult(const StackItem& item)
{
    // Clears flagLoaded and drops any earlier buffer before anything else is taken from the item.
    invalidate();
    readFailed_ = false;
    environment_ = &item.environment();

    // The type must be nonempty both before and after the item's type is taken. An item without a
    // value is refused.
    if (isEmptyNodeType(dataType()) || !item.hasValue())
        throw InvalidOp(InvalidOp::RTRC_Other, loadName, __LINE__);
    setDataType(item.type());
    if (isEmptyNodeType(dataType()))
        throw InvalidOp(InvalidOp::RTRC_Other, loadName, __LINE__);

    recordState(associated_, item.isAssociated());
    recordState(allocated_, item.isAllocated());
    result_ = const_cast<StackItem*>(&item);
    if (item.inDebuggerAddressSpace())
        setFlags(flagMayNotLoad);
    else
        clearFlags(flagMayNotLoad);
    clearFlags(flagFromParent | flagRegister);
    if (item.fromRegisterVariable())
        setFlags(flagFromParent);
    if (item.fromRegister())
        setFlags(flagRegister);
    // For items outside the debugger's space the all-ones value is stored. updateLengthAttribute
    // returns false for such items without comparing it.
    lengthAttribute_ = item.inDebuggerAddressSpace() ? static_cast<std::uint32_t>(item.stringLength()) : 0xFFFFFFFFu;
    if (SVC::tracing())
        SVC::fTrace(loadName, __LINE__, "Location is %s", item.location().format());

    const TypeItem& type = dataType();
    const bool descriptor = type.hasFlag(TypeFlags::fortranDescriptor);
    if (descriptor && type.hasFlag(TypeFlags::array)) {
        setLocation(DebuggeeLocation(type.getDataAddress(item.location())));
    } else if ((type.hasFlag(TypeFlags::reference) || (descriptor && type.hasFlag(TypeFlags::pointer))) &&
               !type.hasFlag(TypeFlags::addressOfReference)) {
        const DebuggeeLocation target(type.getDataAddress(item.location()));
        if (SVC::tracing())
            SVC::fTrace(loadName, __LINE__, "Address of reference = %s", target.format());
        setLocation(target);
        freeBuffer();
        // A non-array target is read into the node's own buffer now. A size beyond unsigned, a
        // throwing read or a short read all leave no buffer, flagLoaded set and readFailed_ true,
        // and the function returns without loading children.
        if (!formatType().hasFlag(TypeFlags::array)) {
            bool read = false;
            try {
                const std::uint64_t size = formatType().typeSize();
                if (size > std::numeric_limits<unsigned>::max())
                    throw InvalidOp(InvalidOp::RTRC_ReadMemoryFailed, loadName, __LINE__);
                ensureBuffer(size);
                // A zero-size type counts as read.
                read = size == 0 ||
                       target.read(const_cast<unsigned char*>(ownBuffer()), static_cast<unsigned>(size)) == size;
            } catch (...) {
                read = false;
            }
            if (!read) {
                freeBuffer();
                setFlags(flagLoaded);
                readFailed_ = true;
                return;
            }
        }
    } else {
        setLocation(item.location());
    }

    // A COBOL variable lives at an address: one without is a variable whose
    // storage is gone. A file description has none, and a value the evaluator
    // made itself (a literal, a sum, a comparison, an array section, a
    // variable's value converted to another type, which no longer carries
    // the variable's name) is no variable.
    if (environment_->language() == EvaluationEnvironment::languageCOBOL && item.loadedFromVariable() &&
        item.name() != nullptr && location().kind() == DebuggeeLocation::none &&
        !type.hasFlag(TypeFlags::fileDescriptor) && !item.inDebuggerAddressSpace())
        throw InvalidOp(InvalidOp::RTRC_ReadMemoryFailed, loadName, __LINE__);

    if (SVC::tracing())
        SVC::fTrace(loadName, __LINE__, "Address set to %s", location().format());
    setFlags(flagLoaded);
    // Children are loaded only when the item was associated (bit 0) and the type is not an array
    // section.
    if ((associated_ & 1) != 0 && !typeIsArraySection())
        loadChildren();
}

void RootTreeNode::updateResult(const StackItem* item)
{
    if (item == nullptr)
        return;
    // A root loaded just now took the item's type already; assigning it
    // again would only copy the same type over itself.
    const bool freshlyLoaded = !isLoaded();
    loadResult(*item);
    setFormatType(item->formatType());
    if (!freshlyLoaded)
        setDataType(item->type());
    if (!isFortran())
        return;
    // The first Fortran update only records association and allocation; later updates compare
    // against these values.
    if (!statesRecorded_) {
        statesRecorded_ = true;
        recordedAssociated_ = item->isAssociated();
        recordedAllocated_ = item->isAllocated();
        return;
    }
    const char* function = "virtual void RootTreeNode::updateResult(const StackItem*)";
    if (dataType().hasTypeStructureChanged())
        throw InvalidOp(InvalidOp::RTRC_ForceRebuildExpr, function, __LINE__);
    // Array sections skip this check. The recorded states are updated before the throw, so the
    // rebuilt expression compares against the new ones.
    if (!typeIsArraySection()) {
        const bool associated = item->isAssociated();
        const bool allocated = item->isAllocated();
        const bool differs = associated != recordedAssociated_ || allocated != recordedAllocated_;
        recordedAssociated_ = associated;
        recordedAllocated_ = allocated;
        if (differs)
            throw InvalidOp(InvalidOp::RTRC_ForceRebuildExpr, function, __LINE__);
    }
    if (updateLengthAttribute(lengthAttribute_))
        throw InvalidOp(InvalidOp::RTRC_ForceRebuildExpr, function, __LINE__);
    const TypeItem& type = dataType();
    // A Fortran pointer shown as an array compares the name demangledTypeNameReset returns with
    // the name at the node's rank. A null name counts as empty on either side.
    if (type.hasFlag(TypeFlags::fortranDescriptor) && type.hasFlag(TypeFlags::pointer) &&
        formatType().hasFlag(TypeFlags::array)) {
        TypeItem& shown = const_cast<TypeItem&>(formatType());
        const char* keptText = shown.demangledTypeNameReset();
        const std::string kept = keptText != nullptr ? keptText : "";
        const char* now = shown.demangledTypeName(rank());
        if (kept != (now != nullptr ? now : ""))
            throw InvalidOp(InvalidOp::RTRC_ForceRebuildExpr, function, __LINE__);
    }
}

// A pending association change (bit 1) is reported once and then cleared. Otherwise, for Fortran
// arrays, the first call only records the type name and answers false.
bool RootTreeNode::changed(bool associated) const
{
    recordState(associated_, associated);
    if ((associated_ & 2) != 0) {
        // Reported once: the next question is about changes after this one.
        associated_ &= 1;
        return true;
    }
    if (isFortran() && dataType().hasFlag(TypeFlags::array)) {
        // The array's type as the debuggee holds it now (its bounds are read
        // afresh) against the one the last question saw: a tree built for
        // other bounds or another shape is built again, once.
        const char* now = dataType().demangledTypeName(rank(), true);
        std::string shown = now != nullptr ? now : "";
        const bool differs = arrayTypeKept_ && shown != arrayTypeName_;
        arrayTypeName_ = std::move(shown);
        arrayTypeKept_ = true;
        return differs;
    }
    return false;
}
