/*
 * Computes the address that a class object's data members are read through, and caches it. A
 * base-class value points at its derived value: pushThis recurses down that chain to the root,
 * loads the `this` symbol there, then converts the address to each base in turn. Each level caches
 * its result. value() reads a member at its offset from that address, or reads a static member
 * directly. reset() drops the cache.
 */
#include "api/ClassThisValue.h"

#include <memory>
#include <string>

#include "machine/RuntimeStack.h"
#include "machine/StackItem.h"
#include "services/SVC.h"
#include "types/CreatedTypeItem.h"
#include "types/SymbolItem.h"
#include "types/TypeItem.h"

namespace {

// Yields empty text where there is no type or it formats to null, so traces never get a null
// string.
const char* typeText(const TypeItem* type)
{
    const char* text = type != nullptr ? type->format() : nullptr;
    return text != nullptr ? text : "";
}

} // namespace

ClassThisValue::ClassThisValue(SymbolItem& thisSymbol)
    : classType_(CreatedTypeItem::findDereferencedType(thisSymbol.dataType())), thisSymbol_(&thisSymbol)
{
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Building %s %s", typeText(classType_), thisSymbol.name());
}

ClassThisValue::ClassThisValue(ClassThisValue& derived, const TypeItem& base) : classType_(&base), derived_(&derived)
{
    // The trace text of a type lives only until the next one is made.
    const std::string baseText = typeText(classType_);
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Converting to class %s from class %s", baseText.c_str(),
                typeText(derived.classType_));
}

ClassThisValue::~ClassThisValue()
{
    delete cached_;
}

void ClassThisValue::reset()
{
    delete cached_;
    cached_ = nullptr;
}

void ClassThisValue::pushThis(RuntimeStack& stack, int frame)
{
    // The cache ignores `frame`: a caller using another frame must call reset() first.
    if (cached_ != nullptr) {
        stack.push(cached_->clone());
        return;
    }
    if (derived_ != nullptr) {
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Converting to base class (%s)", typeText(classType_));
        derived_->pushThis(stack, frame);
        stack.genLoadBaseAddress(*classType_, *derived_->classType_);
    } else {
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Computing this pointer for derived class (%s)",
                    typeText(classType_));
        stack.genLoad(*thisSymbol_, frame);
    }
    // Duplicating and then popping leaves one copy on the caller's stack and gives the other to
    // this object as its cache.
    stack.genDupValue();
    cached_ = stack.pop();
}

StackItem* ClassThisValue::value(SymbolItem& member, int frame)
{
    // The private stack deletes whatever a failed load leaves on it.
    std::unique_ptr<RuntimeStack> stack(RuntimeStack::allocate());
    // A static member is no part of the object: it lies in its own storage.
    if ((member.memberLayout().flags & SymbolItem::MemberLayout::staticMember) != 0) {
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Loading static class data member %s", member.name());
        stack->genLoad(member, frame);
        return stack->pop();
    }
    pushThis(*stack, frame);
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Loading class data member %s", member.name());
    // The cached `this` address on top of the stack is replaced by the member loaded at its offset
    // from it.
    stack->genLoadIndirect(member.getMemberOffset(), member.dataType());
    return stack->pop();
}
