// What follows an update of a node: the stored value shown after a write, the
// reason given after a refusal.

#include <memory>
#include <string>

#include "HostStatusCodes.h"
#include "machine/StackItem.h"
#include "services/DebuggeeLocation.h"
#include "services/EvaluationEnvironment.h"
#include "services/Message.h"
#include "tree/RootTreeNode.h"
#include "tree/UpdateFailureMessages.h"
#include "tree/UpdateTreeNode.h"

std::string UpdateTreeNode::nameInTexts() const
{
    const unsigned char* name = memberName();
    if (name != nullptr && name[0] != 0)
        return reinterpret_cast<const char*>(name);
    return reinterpret_cast<const char*>(debugNodeIdentifier().data());
}

std::string UpdateTreeNode::typeNameInTexts() const
{
    const char* name = nullptr;
    try {
        name = dataType().demangledTypeName();
    } catch (...) {
        name = nullptr;
    }
    const std::string text = name != nullptr ? name : "";
    return text.find("??") == std::string::npos ? text : std::string();
}

void UpdateTreeNode::showStoredValue(StackItem& item)
{
    // The item holds the value read when it was evaluated: it reads it
    // again where it lives. A copy reads first, so that a read that fails
    // leaves the item as it was.
    const DebuggeeLocation where = item.location();
    const bool stored =
        where.kind() == DebuggeeLocation::debuggeeMemory || where.kind() == DebuggeeLocation::registerLocation;
    if (stored && item.hasValue() && !item.inDebuggerAddressSpace()) {
        try {
            std::unique_ptr<StackItem> trial(item.clone());
            trial->load(where);
            item.load(where);
        } catch (...) {
        }
    }
    // The tree loads the item again, and its members from it when they are
    // next shown. An element of an array section (a root below a root)
    // evaluates itself again when next shown.
    auto* top = dynamic_cast<RootTreeNode*>(rootNode());
    if (top == nullptr)
        return;
    const bool presentsItem = top->parent() == nullptr && top->result() == &item;
    top->invalidate();
    if (!presentsItem)
        return;
    try {
        top->loadResult(item);
    } catch (...) {
    }
}

void UpdateTreeNode::explainFailure(EvaluationEnvironment& home, std::uint16_t status, const ByteString& text)
{
    if (home.message().id() != 0)
        return;
    const std::string node = nameInTexts();
    const std::string value(reinterpret_cast<const char*>(text.data()), text.length());
    switch (status) {
    case statusNotSupported: {
        // The type is named as a type query names it, where it has a name.
        const std::string type = typeNameInTexts();
        home.message() = type.empty() ? Message(messageTypeNotChangeable, node.c_str(), nullptr)
                                      : Message(messageNamedTypeNotChangeable, node.c_str(), type.c_str(), nullptr);
        break;
    }
    case statusUpdateBadValue:
        home.message() = Message(messageValueNotStorable, value.c_str(), node.c_str(), nullptr);
        break;
    case statusUpdateNotUpdatable: home.message() = Message(messageNotChangeable, node.c_str(), nullptr); break;
    case statusUpdateNeedsAutomatic:
        home.message() = Message(messageValueOutOfContext, value.c_str(), node.c_str(), nullptr);
        break;
    case statusUpdateHasSideEffect: home.message() = Message(messageValueHasSideEffect, value.c_str(), nullptr); break;
    default:
        // A failure that gave no reason of its own: the value typed is what
        // could not be stored.
        home.message() = value.empty() ? Message(messageNotChanged, node.c_str(), nullptr)
                                       : Message(messageValueNotStorable, value.c_str(), node.c_str(), nullptr);
        break;
    }
}
