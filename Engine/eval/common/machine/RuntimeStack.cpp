/*
 * Manages the core of the stack. push and pop keep the list linked through each item's next_ and
 * onStack_ fields, together with count_, and popAll resets a whole run. genJump and genLabel drive
 * skipping: a jump records its label and stops execution until that label is met. Calls are
 * refused while running, but genCall still notes a user call. A held array section can replace the
 * top item.
 */
#include "machine/RuntimeStack.h"

#include <memory>

#include "machine/StackItem.h"
#include "services/InvalidOp.h"

RuntimeStack* RuntimeStack::allocate()
{
    return new RuntimeStack;
}

RuntimeStack::~RuntimeStack()
{
    popAll();
}

void RuntimeStack::emptyStack(const char* function, unsigned line)
{
    throw InvalidOp(InvalidOp::RTRC_Empty_Stack, function, line);
}

void RuntimeStack::push(StackItem* item)
{
    // The bottom item has no next item: the explicit mark tells that it is
    // on a stack all the same.
    if (item == nullptr || item->onStack_ || item->next_ != nullptr)
        throw InvalidOp(InvalidOp::RTRC_StackPush, __PRETTY_FUNCTION__, __LINE__);
    // Links the new item above the old top before top_ moves, so a 3-item stack becomes 4 with the
    // new item first.
    item->next_ = top_;
    item->onStack_ = true;
    top_ = item;
    ++count_;
}

StackItem* RuntimeStack::pop()
{
    // emptyStack always throws, so nothing below runs on an empty stack.
    if (top_ == nullptr)
        emptyStack(__PRETTY_FUNCTION__, __LINE__);
    StackItem* item = top_;
    top_ = item->next_;
    // Clearing both marks lets the popped item be pushed again; push refuses an item that has
    // either one.
    item->next_ = nullptr;
    item->onStack_ = false;
    --count_;
    return item;
}

void RuntimeStack::popAll()
{
    while (top_ != nullptr)
        delete pop();
    delete heldSection_;
    heldSection_ = nullptr;
    notAllocatedSeen_ = false;
    storeSeen_ = false;
    guardedStoreSeen_ = false;
    optimizedAddressSeen_ = false;
    userCallSeen_ = false;
    skipState_ = running;
}

void RuntimeStack::genPop()
{
    // In a dry run or while skipping, the stack is left untouched.
    if (isRunning())
        delete pop();
}

bool RuntimeStack::ValueOnStackIsZero()
{
    if (!isRunning())
        return false;
    // The unique_ptr deletes the popped item even when isZero throws.
    std::unique_ptr<StackItem> item(pop());
    return item->isZero() != 0;
}

void RuntimeStack::genJump(std::uint32_t label)
{
    if (!isRunning())
        return;
    skipState_ = skipping;
    jumpLabel_ = label;
}

void RuntimeStack::genLabel(std::uint32_t label)
{
    // Only the label that genJump recorded ends skipping. A jump met while skipping sets nothing,
    // because genJump acts only while running.
    if (skipState_ == skipping && label == jumpLabel_)
        skipState_ = running;
}

void RuntimeStack::genDiscardValue()
{
    if (isRunning())
        throw InvalidOp(InvalidOp::RTRC_ValueDiscarded, __PRETTY_FUNCTION__, __LINE__);
}

void RuntimeStack::genLengthOfValue()
{
    if (!isRunning())
        return;
    const std::unique_ptr<StackItem> item(pop());
    // The popped item's size is pushed as an 8-byte unsigned constant, and the item is deleted on
    // return.
    genLoadIntegralConstant(item->size(), 0, 8);
}

void RuntimeStack::genCall(std::uint32_t, bool builtin)
{
    // Set before the running test, so a dry run still records a user call.
    userCallSeen_ = !builtin;
    if (isRunning())
        throw InvalidOp(InvalidOp::RTRC_NotSupported, __PRETTY_FUNCTION__, __LINE__);
}

void RuntimeStack::genCOBOLCall(ArgMode*, unsigned int)
{
    if (isRunning())
        throw InvalidOp(InvalidOp::RTRC_NotSupported, __PRETTY_FUNCTION__, __LINE__);
}

void RuntimeStack::holdSection(StackItem* section)
{
    // Holding the same section again must not delete it.
    if (section == heldSection_)
        return;
    delete heldSection_;
    heldSection_ = section;
}

void RuntimeStack::pushArraySection()
{
    if (!isRunning() || heldSection_ == nullptr)
        return;
    delete pop();
    std::unique_ptr<StackItem> section(heldSection_);
    heldSection_ = nullptr;
    // If push throws, the unique_ptr still deletes the section, and heldSection_ is already null,
    // so it is not deleted twice; ownership is released only after push took it.
    push(section.get());
    section.release();
}
