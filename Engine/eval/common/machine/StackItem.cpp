/*
 * Implements the shared part of every stack item. Each constructor starts the item with hasValue,
 * isAllocated and isAssociated set. The destructor detaches the item from its result tree root,
 * and the file scope and the tree root are each found once, when first asked for. loadBuffer is
 * the service the loads call; it hands the actual reading to ReadDebuggeeData. ReadDebuggeeData
 * gives the item its location only once every requested byte has arrived. convertType replaces the
 * item with a new one of another type.
 */
#include "machine/StackItem.h"

#include <memory>

#include "machine/RuntimeStack.h"
#include "services/EvaluationEnvironment.h"
#include "services/ExpressionRepresentation.h"
#include "services/InvalidOp.h"
#include "tree/RootTreeNode.h"

namespace {

// hasValue, isAllocated and isAssociated.
constexpr std::uint8_t freshFirstFlags = 0xE0;

} // namespace

StackItem::StackItem(EvaluationEnvironment& environment, const TypeItem& type, const ScopeItem* scope)
    : type_(type), environment_(environment), scope_(scope), flags1_(freshFirstFlags)
{}

StackItem::StackItem(EvaluationEnvironment& environment, unsigned int builtinIndex, const ScopeItem* scope)
    : type_(builtinIndex), environment_(environment), scope_(scope), flags1_(freshFirstFlags)
{}

StackItem::StackItem(EvaluationEnvironment& environment, AssignedType type)
    : type_(type.type, TypeItem::AsAssigned{}), environment_(environment), scope_(nullptr), flags1_(freshFirstFlags)
{}

StackItem::StackItem(const StackItem& other)
    : type_(other.type_),
      environment_(other.environment_),
      scope_(other.scope_),
      flags1_(other.flags1_),
      flags2_(other.flags2_)
{
    // A copy begins without the register marks; a caller that wants them passes them on with
    // takeRegisterMarks.
    setFromRegisterVariable(false);
    setFromRegister(false);
}

StackItem::~StackItem()
{
    if (treeRoot_ != nullptr) {
        // A root the host still holds must not keep pointing at this item.
        treeRoot_->forgetResult(this);
        // This drops the single reference that getTreeRoot added when it made the root.
        treeRoot_->removeReference();
    }
    location_.clear();
}

const ScopeItem* StackItem::scope() const
{
    // scope_ is mutable, so this const getter can cache the file scope on the first call and skip
    // the lookup afterwards.
    if (scope_ == nullptr)
        scope_ = fileScope();
    return scope_;
}

void StackItem::takeRegisterMarks(const StackItem& other)
{
    if (other.fromRegisterVariable())
        setFromRegisterVariable(true);
    if (other.fromRegister())
        setFromRegister(true);
}

RootTreeNode* StackItem::getTreeRoot()
{
    if (treeRoot_ == nullptr) {
        // An expression's text is read where it is kept; another
        // environment makes its text.
        ByteString made;
        const ExpressionRepresentation* rep = environment_.asExprRepresentation();
        // made is declared outside the conditional so that the reference text still points at live
        // bytes when the environment has no representation.
        const ByteString& text = rep != nullptr ? rep->text() : (made = environment_.expression(this));
        auto* root = new RootTreeNode(type_, environment_, reinterpret_cast<const char*>(text.data()));
        root->addReference();
        treeRoot_ = root;
    }
    return treeRoot_;
}

void StackItem::loadBuffer(const DebuggeeLocation& where, void* buffer)
{
    if (where.kind() == DebuggeeLocation::none) {
        setHasValue(false);
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    }
    const std::uint64_t n = size();
    if (n != 0) {
        if (buffer == nullptr) {
            setHasValue(false);
            throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
        }
        try {
            ReadDebuggeeData(buffer, n, where);
        } catch (...) {
            setHasValue(false);
            throw;
        }
        setHasValue(true);
        return;
    }
    // A zero-size value reads nothing, yet it counts as having a value, held in the evaluator
    // rather than at a debuggee place.
    if (where.kind() == DebuggeeLocation::registerLocation)
        setFromRegister(true);
    location_.clear();
    setInDebuggerAddressSpace();
    setHasValue(true);
}

void StackItem::ReadDebuggeeData(void* buffer, std::uint64_t count, const DebuggeeLocation& where)
{
    if (where.kind() == DebuggeeLocation::none)
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    if (where.kind() == DebuggeeLocation::registerLocation)
        setFromRegister(true);
    // The location is cleared before reading, so a read that fails leaves the item with no
    // location.
    location_.clear();
    clearInDebuggerAddressSpace();

    // The location reads at most 2^32 - 1 bytes at a time; a longer value is
    // read piece by piece from a moving copy of the place.
    constexpr std::uint64_t piece = 0x40000000u;
    std::uint64_t got = 0;
    try {
        auto* bytes = static_cast<unsigned char*>(buffer);
        if (count <= piece) {
            // One piece: read from the place itself, no moving copy needed.
            got = where.read(bytes, static_cast<unsigned>(count));
        } else {
            DebuggeeLocation at(where);
            while (got < count) {
                const unsigned ask = static_cast<unsigned>(count - got < piece ? count - got : piece);
                const unsigned read = at.read(bytes + got, ask);
                got += read;
                // A short read ends the loop; got stays below count, and the check below then
                // raises RTRC_ReadMemoryFailed.
                if (read < ask)
                    break;
                if (got < count)
                    at.increment(static_cast<long long>(read));
            }
        }
    } catch (const InvalidOp&) {
        throw;
    } catch (...) {
        // Any other failure of the host counts as nothing read.
        got = 0;
    }
    if (got < count)
        throw InvalidOp(InvalidOp::RTRC_ReadMemoryFailed, __PRETTY_FUNCTION__, __LINE__);
    // The location is recorded only after a complete read.
    location_ = where;
}

StackItem* StackItem::convertType(const TypeItem& target, const LCC_Eval_Context_Info* context)
{
    std::unique_ptr<StackItem> converted(RuntimeStack::makeStackItem(target, context));
    // If genConvert throws, the unique_ptr frees the new item and this item survives unchanged.
    converted->genConvert(*this);
    // The delete happens only after a successful conversion, so the caller must drop every pointer
    // to this item.
    delete this;
    return converted.release();
}
