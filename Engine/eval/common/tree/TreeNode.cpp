/*
 * A node in a tree of evaluation results: it holds a name, a type and an offset into the buffer of
 * the nearest ancestor that has one. Children are kept twice: in a sibling chain (firstChild_ and
 * nextSibling_ hold references, previousSibling_ and parent_ are plain pointers) and in children_,
 * which is indexed by place and may hold let-go entries, with a by-name map built on first lookup.
 * A child's bytes are its own buffer, a borrowed one, or its ancestor's at the summed offsets.
 * Most virtual defaults pass the question up to the parent.
 */
#include "tree/TreeNode.h"

#include <cstring>

#include "services/EvaluationEnvironment.h"
#include "services/SVC.h"
#include "tree/MemberPlan.h"
#include "tree/UpdateTreeNode.h"
#include "types/SymbolItem.h"

// A null name becomes the empty name; the trailing type argument is ignored, and setDataType
// decides whether the node is a reference.
TreeNode::TreeNode(const TypeItem& type, const char* name, std::int64_t offset, const TypeItem*)
    : name_(reinterpret_cast<const unsigned char*>(name != nullptr ? name : ""),
            static_cast<unsigned>(name != nullptr ? std::strlen(name) : 0)),
      offset_(offset)
{
    if (type.hasFlag(TypeFlags::upcShared))
        flags2_ |= flag2Shared;
    setDataType(type);
}

TreeNode::TreeNode(const TypeItem& type, ByteString&& name, std::int64_t offset)
    : name_(std::move(name)), offset_(offset)
{
    if (type.hasFlag(TypeFlags::upcShared))
        flags2_ |= flag2Shared;
    setDataType(type);
}

// Both types are stored as given, without setDataType, so the reference flag is never set here;
// flags_ is replaced by flagBaseClass alone.
TreeNode::TreeNode(const TypeItem& type, const TypeItem& secondType, const char* name, const TypeItem*)
    : dataType_(type),
      secondType_(secondType),
      name_(reinterpret_cast<const unsigned char*>(name != nullptr ? name : ""),
            static_cast<unsigned>(name != nullptr ? std::strlen(name) : 0))
{
    flags_ = flagBaseClass;
    if (type.hasFlag(TypeFlags::upcShared))
        flags2_ |= flag2Shared;
}

TreeNode::~TreeNode()
{
    // The nodes given back are let go of first: the children then go with
    // the list.
    givenBack_.reset();
    removeChildren();
    // A node is destroyed only once no list holds it: a former parent has
    // already let go of it (removeChildren clears the link), so the parent
    // is left alone.
    parent_ = nullptr;
    // Only a node with a deleter of its own frees its attachment; one inherited from the parent
    // through linkChild is left to its owner.
    if (attachmentDeleter_ != nullptr && attachment_ != nullptr)
        attachmentDeleter_(attachment_);
    delete showSelfSymbol_;
    freeBuffer();
    delete[] spareStart_;
    location_.clear();
}

// Returns true when the type index differs from the previous one. Both the dimension-kept and
// reference flags are cleared on every call. A null type (module 0, index 0) is traced but still
// stored, and module 0 skips the entry lookup, so such a type is never a reference.
bool TreeNode::setDataType(const TypeItem& type)
{
    bool changed = !(dataType_.typeIndex() == type.typeIndex());
    flags2_ &= static_cast<std::uint8_t>(~flag2DimensionKept);
    dataType_ = type;
    flags_ &= static_cast<std::uint8_t>(~flagReference);
    if (type.typeIndex().module() == 0 && type.typeIndex().index() == 0 && SVC::tracing())
        SVC::fTrace(__PRETTY_FUNCTION__, 198, "Null type provided - name = %s", name_.data());
    const _TYPE_ENTRY* e = type.typeIndex().module() == 0 ? nullptr : type.typeEntry();
    if (e != nullptr && e->leaf == TE_REFERENCE) {
        flags_ |= flagReference;
        if (!dataItemType_)
            dataItemType_.emplace();
        TypeItem& referent = *dataItemType_;
        // dataItemType_ keeps the last referent even after a later non-reference type;
        // typeOfDataItem ignores it unless flagReference is set.
        referent = TypeItem(TYPE_INDEX(e->reference.referent));
        if (referent.typeIndex().module() == 0 && referent.typeIndex().index() == 0 && SVC::tracing())
            SVC::fTrace(__PRETTY_FUNCTION__, 207, "Null referenced type provided - name = %s", name_.data());
    }
    return changed;
}

// For a reference this is the referent, or a default TypeItem if none was ever set; otherwise it
// is the node's own type.
const TypeItem& TreeNode::typeOfDataItem() const
{
    if ((flags_ & flagReference) == 0)
        return dataType_;
    if (!dataItemType_)
        dataItemType_.emplace();
    return *dataItemType_;
}

const char* TreeNode::shortTypeName() const
{
    return dataType_.shortTypeName();
}

void TreeNode::adoptSqlEntry(std::unique_ptr<SqlTypeRegistry::Registration> entry)
{
    sqlEntry_ = std::move(entry);
}

// ---- children -------------------------------------------------------------

void TreeNode::addChild(Reference<UpdateTreeNode>& child)
{
    // childPlace_ is 1-based, the size of children_ after the push: the third child gets 3. The
    // name map is updated only once it has been built, and emplace keeps an earlier child when a
    // name repeats.
    if (!child)
        return;
    linkChild(*child.get());
    children_.push_back(reinterpret_cast<ChildEntry>(child.get()));
    static_cast<TreeNode*>(child.get())->childPlace_ = children_.size();
    if (namesHashed_) {
        const ByteString& name = static_cast<TreeNode*>(child.get())->name_;
        childrenByName_->emplace(std::string(reinterpret_cast<const char*>(name.data()), name.length()), child.get());
    }
}

// Appends at the tail. The rank drops by one for the child, so the children of a rank-2 node get
// rank 1, while rank 0 stays as it is. The shared flag and, when the child has none, the
// attachment are passed down.
void TreeNode::linkChild(TreeNode& node)
{
    Reference<UpdateTreeNode> child(static_cast<UpdateTreeNode*>(&node));
    node.previousSibling_ = lastChild_.get();
    if (!lastChild_)
        firstChild_ = child;
    else
        static_cast<TreeNode*>(lastChild_.get())->nextSibling_ = child;
    lastChild_ = child;
    node.parent_ = this;
    node.detached_ = false;
    if (rank_ > 0)
        node.rank_ = rank_ - 1;
    if ((flags2_ & flag2Shared) != 0)
        node.flags2_ |= flag2Shared;
    if (node.attachment_ == nullptr)
        node.attachment_ = attachment_;
}

// Only the sibling chain and lastChild_ are mended here. If the node was last, lastChild_ becomes
// the node before it, or empty when none is left.
void TreeNode::unlinkChild(TreeNode& node)
{
    // The list's reference is held here until the links are mended.
    Reference<UpdateTreeNode> held(static_cast<UpdateTreeNode*>(&node));
    TreeNode* before = node.previousSibling_;
    Reference<UpdateTreeNode> after = std::move(node.nextSibling_);
    if (after)
        static_cast<TreeNode*>(after.get())->previousSibling_ = before;
    else
        lastChild_ = before != nullptr ? Reference<UpdateTreeNode>(static_cast<UpdateTreeNode*>(before))
                                       : Reference<UpdateTreeNode>();
    if (before != nullptr)
        before->nextSibling_ = std::move(after);
    else
        firstChild_ = std::move(after);
    node.previousSibling_ = nullptr;
    node.parent_ = nullptr;
}

void TreeNode::removeChildren()
{
    // A node that never had children (every scalar result) has nothing to
    // take apart.
    if (!firstChild_ && !lastChild_ && children_.empty() && !namesHashed_ && elementSlots_.empty() &&
        distantElements_.empty() && !memberPlan_ && !givenBack_)
        return;
    // The chain is taken over before the links are cleared, so it can still be walked.
    Reference<UpdateTreeNode> child = std::move(firstChild_);
    lastChild_.reset();
    children_.clear();
    // An empty map's clear still wipes its buckets: a node without children
    // (every scalar result) skips it.
    if (childrenByName_ && !childrenByName_->empty())
        childrenByName_->clear();
    namesHashed_ = false;
    elementSlots_.clear();
    if (!distantElements_.empty())
        distantElements_.clear();
    memberPlan_.reset();
    keptRepresentations_ = 0;
    givenBack_.reset();
    while (child) {
        TreeNode* node = child.get();
        // nextSibling_ is moved out before the reference to the node is replaced, so a node
        // released here has no chain behind it to destroy. Nodes go one at a time rather than
        // recursively along the list.
        Reference<UpdateTreeNode> next = std::move(node->nextSibling_);
        node->parent_ = nullptr;
        node->previousSibling_ = nullptr;
        node->detached_ = true;
        node->slotKey_ = 0;
        node->childPlace_ = 0;
        // An attachment inherited from this parent is dropped; one the child owns is kept.
        if (node->attachmentDeleter_ == nullptr)
            node->attachment_ = nullptr;
        child = std::move(next);
    }
}

void TreeNode::loadChildren()
{
    for (TreeNode* c = firstChild_.get(); c != nullptr; c = c->nextSibling_.get())
        c->loadThisNode(loadNodeAndChildren);
}

// A member plan, when present, gives the count instead of children_.
unsigned TreeNode::childCount() const
{
    if (memberPlan_)
        return static_cast<unsigned>(memberPlan_->members.size());
    return static_cast<unsigned>(children_.size());
}

// On the first call the map is filled from children_, skipping let-go entries. Of two children
// with the same name, the earlier one is found. An unknown name gives null.
UpdateTreeNode* TreeNode::childNamed(const std::string& name) const
{
    if (!namesHashed_) {
        if (!childrenByName_)
            childrenByName_ = std::make_unique<std::unordered_map<std::string, UpdateTreeNode*>>();
        childrenByName_->reserve(children_.size());
        for (const ChildEntry entry : children_) {
            UpdateTreeNode* c = liveChild(entry);
            if (c == nullptr)
                continue;
            const ByteString& n = static_cast<const TreeNode*>(c)->name_;
            childrenByName_->emplace(std::string(reinterpret_cast<const char*>(n.data()), n.length()), c);
        }
        namesHashed_ = true;
    }
    const auto found = childrenByName_->find(name);
    return found != childrenByName_->end() ? found->second : nullptr;
}

UpdateTreeNode* TreeNode::childAt(unsigned long long n) const
{
    // Places run from 1 to the size of children_; 0 or anything beyond gives null.
    if (n < 1 || n > children_.size())
        return nullptr;
    const ChildEntry entry = children_[static_cast<std::size_t>(n - 1)];
    if (!isLetGo(entry))
        return reinterpret_cast<UpdateTreeNode*>(entry);
    // An element let go is made again, in its place.
    UpdateTreeNode* made = nullptr;
    // The index is taken from the entry shifted right by one bit; a nonzero result from
    // programArrayElement gives null.
    if (programArrayElement(static_cast<unsigned long long>(entry >> 1), made) != 0)
        return nullptr;
    return made;
}

UpdateTreeNode* TreeNode::elementAt(unsigned long long index) const
{
    // Null when the slot holds no live child.
    return liveChild(slotEntry(index));
}

void TreeNode::addElement(Reference<UpdateTreeNode>& child, unsigned long long index)
{
    // Element indices are 1-based, so index 0 is refused, as is an empty reference.
    if (!child || index < 1)
        return;
    addSlotChild(child, index, true);
}

// Pre-order walk: the first child, or else the next sibling of this node or of its nearest
// ancestor that has one; null after the last node of the tree.
TreeNode* TreeNode::nextNode() const
{
    if (firstChild_)
        return firstChild_.get();
    for (const TreeNode* n = this; n != nullptr; n = n->parent_) {
        if (n->nextSibling_)
            return n->nextSibling_.get();
    }
    return nullptr;
}

void TreeNode::getArraySubscripts(List<unsigned long long>& subscripts) const
{
    if (parent_ == nullptr)
        return;
    // Recursion reaches the outermost ancestor first, so subscripts come out outermost first:
    // element [2][3] appends 2, then 3.
    parent_->getArraySubscripts(subscripts);
    if (parent_->typeOfDataItem().hasFlag(TypeFlags::array))
        subscripts.append(elementIndex_);
}

// ---- virtual slots --------------------------------------------------------

EvaluationEnvironment* TreeNode::internalRep() const
{
    // The walk starts at the parent, so a node that is a root never reaches its own root test
    // here.
    for (const TreeNode* n = parent_; n != nullptr; n = n->parent_) {
        if (n->isRootNode())
            return n->internalRep();
    }
    return nullptr;
}

bool TreeNode::isRootNode() const
{
    return false;
}

TreeNode* TreeNode::rootNode()
{
    return parent_ != nullptr ? parent_->rootNode() : nullptr;
}

int TreeNode::localNum() const
{
    return parent_ != nullptr ? parent_->localNum() : 0;
}

void TreeNode::invalidate()
{
    // Clears the loaded flag and frees the buffers of the whole subtree, recursing over the
    // children.
    flags_ &= static_cast<std::uint8_t>(~flagLoaded);
    for (TreeNode* c = firstChild_.get(); c != nullptr; c = c->nextSibling_.get())
        c->invalidate();
    freeBuffer();
}

std::uint16_t TreeNode::QueryCustomFormat(char*, unsigned int) const
{
    return 0;
}

void TreeNode::addLengthAttribute() const {}

void TreeNode::setInternalRepresentation() const
{
    if (parent_ != nullptr)
        parent_->setInternalRepresentation();
}

bool TreeNode::useAddress() const
{
    return parent_ != nullptr && parent_->useAddress();
}

unsigned char* TreeNode::evaluationBuffer() const
{
    // A node without a buffer of its own lies in its parent's at its
    // offset: walked up the chain, not recursed, however deep the node.
    std::int64_t offset = 0;
    // Offsets of the nodes below the owner are summed, and the owner's own offset is not added. A
    // node at offset 8 in a parent at offset 16 in a grandparent's buffer lies at start + 24.
    for (const TreeNode* n = this; n != nullptr; n = n->parent_) {
        if (n->bufferStart_ != nullptr)
            return n->bufferStart_ + offset;
        offset += n->offset_;
    }
    return nullptr;
}

unsigned char* TreeNode::evaluationBufferEnd() const
{
    for (const TreeNode* n = this; n != nullptr; n = n->parent_) {
        if (n->bufferStart_ != nullptr)
            return n->bufferEnd_;
    }
    return nullptr;
}

unsigned char* TreeNode::evaluationBufferStart() const
{
    for (const TreeNode* n = this; n != nullptr; n = n->parent_) {
        if (n->bufferStart_ != nullptr)
            return n->bufferStart_;
    }
    return evaluationBuffer();
}

std::uint64_t TreeNode::evaluationBufferSize() const
{
    // A reference (a pointer's target among them) holds the bytes of what
    // it refers to, whatever the size of an address.
    if (bufferSize_ == 0)
        bufferSize_ = typeOfDataItem().typeSize();
    return bufferSize_;
}

std::uint64_t TreeNode::dataLength() const
{
    return 0;
}

void TreeNode::loadResult(const StackItem& item)
{
    // The request climbs until a loaded node or the root is reached.
    if (isLoaded())
        return;
    if (parent_ != nullptr)
        parent_->loadResult(item);
}

void TreeNode::updateResult(const StackItem*) {}

void TreeNode::releaseOwnBuffer() const
{
    // A small buffer is kept for the node's next load of as many bytes (an
    // element read again at each showing of its array).
    if (ownBufferLength() != 0 && ownBufferLength() <= spareLimit) {
        // Any earlier spare is deleted: at most one spare is ever kept.
        delete[] spareStart_;
        spareStart_ = bufferStart_;
        spareEnd_ = bufferEnd_;
    } else {
        delete[] bufferStart_;
    }
}

void TreeNode::freeBuffer() const
{
    // Borrowed bytes belong to someone else and are never deleted or kept as a spare.
    if (!bufferBorrowed_ && bufferStart_ != nullptr)
        releaseOwnBuffer();
    bufferBorrowed_ = false;
    bufferStart_ = nullptr;
    bufferEnd_ = nullptr;
}

void TreeNode::borrowBuffer(unsigned char* start, unsigned char* end) const
{
    freeBuffer();
    bufferStart_ = start;
    bufferEnd_ = start != nullptr ? end : nullptr;
    // A null start leaves the node without a buffer and not borrowing.
    bufferBorrowed_ = start != nullptr;
}

void TreeNode::appendTypeName(const char* text) const
{
    if (text == nullptr || *text == 0)
        return;
    // typeName_ is appended to through a const_cast, so this works on a const node; empty or null
    // text changes nothing.
    ByteString& name = const_cast<ByteString&>(typeName_);
    name += ByteString(reinterpret_cast<const unsigned char*>(text), static_cast<unsigned>(std::strlen(text)));
}

void TreeNode::ensureBuffer(std::uint64_t size)
{
    // A buffer kept from before a type change may be too small for the type
    // the node has now; borrowed bytes are never written into.
    if (bufferStart_ != nullptr && !bufferBorrowed_ && ownBufferLength() >= size)
        return;
    freeBuffer();
    // A spare is reused only for exactly the size asked; any other size allocates a new buffer.
    if (spareStart_ != nullptr && static_cast<std::uint64_t>(spareEnd_ - spareStart_) == size) {
        // As a new buffer would be: zeroed.
        std::memset(spareStart_, 0, static_cast<std::size_t>(size));
        bufferStart_ = spareStart_;
        bufferEnd_ = spareEnd_;
        spareStart_ = nullptr;
        spareEnd_ = nullptr;
        return;
    }
    // Value-initialised to zeros; a size of 0 still allocates one byte, so start is not null and
    // end equals start.
    bufferStart_ = new unsigned char[size != 0 ? size : 1]();
    bufferEnd_ = bufferStart_ + size;
}

unsigned TreeNode::environmentAddressSize() const
{
    EvaluationEnvironment* env = EvaluationEnvironment::currentOrNull();
    // 8 only when an environment exists and reports 8; in every other case 4.
    return env != nullptr && env->addressSize() == 8 ? 8 : 4;
}

int TreeNode::environmentLanguage() const
{
    EvaluationEnvironment* env = EvaluationEnvironment::currentOrNull();
    return env != nullptr ? env->language() : 0;
}

ByteString TreeNode::debugNodeIdentifier() const
{
    const char* typeName = nullptr;
    // Demangling may throw; any exception, like a null name, yields "<No identifier>".
    try {
        typeName = dataType_.demangledTypeName(rank_);
    } catch (...) {
        typeName = nullptr;
    }
    if (typeName == nullptr)
        return ByteString(reinterpret_cast<const unsigned char*>("<No identifier>"), 15);
    std::string text(typeName);
    if (!name_.empty()) {
        text += ' ';
        text.append(reinterpret_cast<const char*>(name_.data()), name_.length());
    }
    return ByteString(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned>(text.size()));
}
