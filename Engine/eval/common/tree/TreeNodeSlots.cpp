#include "tree/TreeNode.h"

#include <utility>

#include "tree/FormatTreeNode.h"
#include "tree/MemberPlan.h"
#include "tree/SqlHostVariable.h"
#include "tree/UpdateTreeNode.h"
#include "types/PrimitiveType.h"

// Children found by a key (an array element by its index, a member of a
// class, structure or group by its number) and let go once nobody holds
// them: the host keeps a result while its user scrolls through a large
// array, and the tree holds about the nodes on the screen, not every node
// ever shown.
//
// A slot holds a child's node or, once the child was let go, an odd entry:
//   bit 0      1
//   bits 1-8   the representation the host last asked for the child
//   bits 9-16  the representation it was shown in
//   bit 17     its children had been counted (a query for one counts again)
//   bits 18-   its place in the record of children (from 1; 0: none)
// The record of children holds, for an element let go, its index shifted
// left by one, plus 1.

namespace {

using Entry = std::uintptr_t;

constexpr Entry representationMask = 0xFF;
constexpr unsigned representationShift = 1;
constexpr unsigned shownShift = 9;
constexpr Entry countedBit = Entry{1} << 17;
constexpr unsigned placeShift = 18;

bool fitsEntry(DBG_REPS rep)
{
    return rep >= 0 && static_cast<Entry>(rep) <= representationMask;
}

// A child is always a formatting node (the list holds UpdateTreeNodes).
const FormatTreeNode& formattingChild(const TreeNode& child)
{
    return static_cast<const FormatTreeNode&>(child);
}

// Whether a node of the type has no children: a scalar of the language (a
// built-in number or character, a COBOL number or text). How such a node
// was shown names no child, so it need not be kept for one.
bool scalarType(const TypeItem& type)
{
    if (type.hasFlag(TypeFlags::array) || type.hasFlag(TypeFlags::pointer) || type.hasFlag(TypeFlags::reference) ||
        type.hasFlag(TypeFlags::descriptorObject))
        return false;
    if (type.typeIndex().module() == 0)
        return !PrimitiveType::isPointerForm(type.typeIndex().index());
    const _TYPE_ENTRY* e = type.typeEntry();
    if (e == nullptr || SqlTypeEntry::isSqlEntry(e))
        return false;
    switch (e->leaf) {
    case TE_PACKED_DECIMAL:
    case TE_ZONED_DECIMAL:
    case TE_FIXED_POINT_BINARY:
    case TE_CHARSTRING: return true;
    default: return false;
    }
}

// The representation a let-go node's place keeps as the one it was shown
// in: none for a scalar (see scalarType).
DBG_REPS keptShownIn(const FormatTreeNode& node)
{
    if (node.shownIn() == 0 || (scalarType(node.dataType()) && scalarType(node.formatType())))
        return 0;
    return node.shownIn();
}

// The nodes given back last that a tree keeps before it lets them go: a
// view shown again (a small array, the visible part of a large one) finds
// its nodes as they were.
constexpr std::size_t keptGivenBack = 256;

} // namespace

TreeNode::ChildEntry TreeNode::slotEntry(unsigned long long key) const
{
    if (key >= 1 && key <= elementSlots_.size())
        if (const ChildEntry entry = elementSlots_[static_cast<std::size_t>(key - 1)])
            return entry;
    if (distantElements_.empty())
        return 0;
    const ChildEntry* found = distantElements_.find(key);
    return found != nullptr ? *found : 0;
}

void TreeNode::setSlotEntry(unsigned long long key, ChildEntry entry) const
{
    TreeNode* self = const_cast<TreeNode*>(this);
    if (!distantElements_.empty()) {
        if (ChildEntry* found = self->distantElements_.find(key)) {
            *found = entry;
            return;
        }
    }
    // A key near those made so far takes a slot (the slots grow as a
    // vector grows, so a run of n children costs n); one far beyond them,
    // such as the last of a million elements, goes to the map.
    const std::size_t slots = elementSlots_.size();
    if (key <= slots) {
        self->elementSlots_[static_cast<std::size_t>(key - 1)] = entry;
    } else if (key - slots <= slots + 1024) {
        self->elementSlots_.resize(static_cast<std::size_t>(key), 0);
        self->elementSlots_.back() = entry;
    } else {
        self->distantElements_.assign(key, entry);
    }
}

void TreeNode::addSlotChild(Reference<UpdateTreeNode>& child, unsigned long long key, bool element) const
{
    TreeNode* self = const_cast<TreeNode*>(this);
    TreeNode& node = *child.get();
    const ChildEntry former = slotEntry(key);
    std::size_t place = 0;
    if (isLetGo(former)) {
        // Made again, it is what it was: shown in the same representations,
        // its children counted when they were.
        const auto rep = static_cast<DBG_REPS>((former >> representationShift) & representationMask);
        const auto shown = static_cast<DBG_REPS>((former >> shownShift) & representationMask);
        if (rep != 0 || shown != 0) {
            --self->keptRepresentations_;
            formattingChild(node).restoreRepresentations(rep, shown);
        }
        if ((former & countedBit) != 0)
            node.flags2_ |= flag2CountAgain;
        place = static_cast<std::size_t>(former >> placeShift);
    }
    self->linkChild(node);
    const auto entry = reinterpret_cast<ChildEntry>(child.get());
    if (element) {
        if (place != 0 && place <= children_.size()) {
            self->children_[place - 1] = entry;
        } else {
            self->children_.push_back(entry);
            place = children_.size();
        }
        node.childPlace_ = place;
        node.elementIndex_ = key;
        if (namesHashed_)
            childrenByName_->emplace(std::string(reinterpret_cast<const char*>(node.name_.data()), node.name_.length()),
                                     child.get());
    }
    node.slotKey_ = key;
    setSlotEntry(key, entry);
}

void TreeNode::setMemberPlan(std::unique_ptr<MemberPlan> plan) const
{
    const_cast<TreeNode*>(this)->memberPlan_ = std::move(plan);
}

void TreeNode::addMember(Reference<UpdateTreeNode>& child, unsigned long long k) const
{
    if (child && k >= 1)
        addSlotChild(child, k, false);
}

UpdateTreeNode* TreeNode::plannedMember(unsigned long long k) const
{
    const auto* formatting = dynamic_cast<const FormatTreeNode*>(this);
    return formatting != nullptr ? formatting->makePlannedMember(k) : nullptr;
}

unsigned TreeNode::listReferences(const TreeNode& child) const
{
    return static_cast<const TreeNode*>(lastChild_.get()) == &child ? 2u : 1u;
}

bool TreeNode::recordsElements() const
{
    for (const ChildEntry entry : children_) {
        const TreeNode* c = liveChild(entry);
        if (c == nullptr || c->slotKey_ != 0 || c->elementIndex_ != 0)
            return true;
    }
    return false;
}

bool TreeNode::subtreeUnheld() const
{
    if (keptRepresentations_ != 0 || recordsElements())
        return false;
    for (const TreeNode* c = firstChild_.get(); c != nullptr; c = c->nextSibling_.get()) {
        if (c->referenceCount() != listReferences(*c))
            return false;
        // What the host showed it in goes with it: kept only for the node
        // the host gave back.
        const FormatTreeNode& formatting = formattingChild(*c);
        if (formatting.representation() != 0 || keptShownIn(formatting) != 0)
            return false;
        if (!c->subtreeUnheld())
            return false;
    }
    return true;
}

bool TreeNode::mayLetGo(unsigned extra) const
{
    if (parent_ == nullptr || slotKey_ == 0 || detached_)
        return false;
    if (referenceCount() != parent_->listReferences(*this) + extra)
        return false;
    const FormatTreeNode& formatting = formattingChild(*this);
    if (!fitsEntry(formatting.representation()) || !fitsEntry(formatting.shownIn()))
        return false;
    // Only a key the parent makes again in the same way: an element of the
    // parent's program array, a member of its plan.
    const TreeNode* found = liveChild(parent_->slotEntry(slotKey_));
    if (found != this)
        return false;
    return subtreeUnheld();
}

void TreeNode::letGoChild(TreeNode& child)
{
    const DBG_REPS rep = formattingChild(child).representation();
    const DBG_REPS shown = keptShownIn(formattingChild(child));
    ChildEntry entry = 1 | (static_cast<Entry>(rep) << representationShift) | (static_cast<Entry>(shown) << shownShift);
    if (rep != 0 || shown != 0)
        ++keptRepresentations_;
    if (child.hasChildren() || (child.flags2_ & flag2CountAgain) != 0)
        entry |= countedBit;
    const unsigned long long key = child.slotKey_;
    if (child.childPlace_ != 0 && child.childPlace_ <= children_.size()) {
        entry |= static_cast<Entry>(child.childPlace_) << placeShift;
        children_[child.childPlace_ - 1] = (static_cast<Entry>(key) << 1) | 1;
    }
    setSlotEntry(key, entry);
    if (namesHashed_) {
        const std::string name(reinterpret_cast<const char*>(child.name_.data()), child.name_.length());
        const auto found = childrenByName_->find(name);
        if (found != childrenByName_->end() && found->second == static_cast<UpdateTreeNode*>(&child))
            childrenByName_->erase(found);
    }
    child.slotKey_ = 0;
    child.childPlace_ = 0;
    unlinkChild(child);
}

void TreeNode::giveBack(UpdateTreeNode* node)
{
    if (node == nullptr)
        return;
    Reference<UpdateTreeNode> held(node);
    node->removeReference();
    if (!node->mayLetGo(1))
        return;
    // The tree keeps the node among those given back last; the oldest of
    // them goes once there are more.
    TreeNode* root = node;
    while (root->parent_ != nullptr)
        root = root->parent_;
    if (!root->givenBack_)
        root->givenBack_ = std::make_unique<GivenBack>();
    GivenBack& kept = *root->givenBack_;
    if (kept.nodes.size() < keptGivenBack) {
        kept.nodes.push_back(std::move(held));
        return;
    }
    Reference<UpdateTreeNode> oldest = std::exchange(kept.nodes[kept.next], std::move(held));
    kept.next = (kept.next + 1) % keptGivenBack;
    letGo(std::move(oldest));
}

void TreeNode::letGo(Reference<UpdateTreeNode> node)
{
    // Held here while its parent lets it go, then destroyed with this
    // reference; each ancestor only this node kept goes too. A node the
    // host holds again, or whose tree was taken apart, just loses this
    // reference.
    TreeNode* n = node.get();
    unsigned extra = 1;
    while (n->mayLetGo(extra)) {
        TreeNode* parent = n->parent_;
        parent->letGoChild(*n);
        n = parent;
        extra = 0;
    }
}

void TreeNode::countAgain() const
{
    if ((flags2_ & flag2CountAgain) == 0 || hasChildren())
        return;
    flags2_ &= static_cast<std::uint8_t>(~flag2CountAgain);
    if (const auto* formatting = dynamic_cast<const FormatTreeNode*>(this)) {
        unsigned count = 0;
        formatting->QueryStructInfo(count);
    }
}
