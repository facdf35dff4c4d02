#ifndef NORVEXA_TREE_TREENODE_H
#define NORVEXA_TREE_TREENODE_H

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <plomkit/ByteString.h>
#include <plomkit/List.h>

#include "HostRecords.h"
#include "HostStatusCodes.h"
#include "services/DebuggeeAddress.h"
#include "services/DebuggeeLocation.h"
#include "services/FlatHashMap.h"
#include "tree/Reference.h"
#include "tree/ReferenceCounted.h"
#include "types/SqlTypeRegistry.h"
#include "types/TypeItem.h"

class EvaluationEnvironment;
class StackItem;
class SymbolItem;
class UpdateTreeNode;

// A node of the tree that presents a result: its type and name, its place
// in the tree, where its value lives in the debuggee and the bytes of that
// value. Children (members, elements, base classes, pointer targets) are
// made when the host asks for them; a child takes its bytes from its
// ancestors' buffer whenever they hold them, so one read of the debuggee
// serves a whole structure.
//
// Offsets are signed 64-bit, element indexes and sizes 64-bit. Every value
// byte a node holds is the debuggee's big-endian image.
//
// Ownership: a parent holds a counted reference to each child; a child's
// link to its parent is plain. When children are removed (or their parent
// goes) their parent links are cleared and they are marked detached: a
// detached node that the host still holds answers its queries with 10000.
// The kind-89 entries a node makes for its children are owned by the child
// made over them.
//
// Array elements and the members of a class, structure or group are made
// when first asked for and found again by their index (from 1). Once the
// host has given back every reference it held on such a child, and no node
// below it is held either, the child is let go (giveBack): its parent keeps
// only what a new node could not know, the representations it was shown
// in, and makes it again, the same, when it is next asked for. So a tree
// holds about the nodes the host holds, not every node it was ever shown.
class InvalidOp;
class MemberPlan;

class TreeNode : public ReferenceCounted {
public:
    enum NodeLoadType {
        loadNode = 0,
        loadNodeAndChildren = 1
    };

    // First flag byte.
    enum : std::uint8_t {
        flagLoadError = 1,
        flagMayNotLoad = 2,
        flagBaseClass = 4,
        flagStaticMember = 8,
        flagReference = 16,
        flagLoaded = 32,
        flagFromParent = 64,
        flagRegister = 128,
    };
    // Second flag byte.
    enum : std::uint8_t {
        flag2Shared = 2,
        flag2LoadError = 4,
        flag2Rebuild = 8,
        flag2PointerTargets = 16,
        // The node keeps its array's outer dimension (arrayDimension).
        flag2DimensionKept = 64,
        // The node was let go after its children were counted and made
        // again: a query for a child counts them again first.
        flag2CountAgain = 32,
    };

    // A node of a type, named (null: ""), at an offset within its parent.
    // The parent type is not used.
    TreeNode(const TypeItem& type, const char* name, std::int64_t offset, const TypeItem* parentType);
    // The same, the name taken over.
    TreeNode(const TypeItem& type, ByteString&& name, std::int64_t offset);
    // A base-class node: the data type and the base type it locates.
    TreeNode(const TypeItem& type, const TypeItem& secondType, const char* name, const TypeItem* parentType);
    ~TreeNode() override;

    // ---- virtual slots -------------------------------------------------
    virtual DebuggeeLocation debuggeeAddress() const;
    virtual EvaluationEnvironment* internalRep() const;
    virtual bool isRootNode() const;
    virtual TreeNode* rootNode();
    virtual int localNum() const;
    virtual void invalidate();
    virtual std::uint16_t QueryArrayInfo(unsigned int& count, int& flag) const;
    virtual std::uint16_t QueryCustomFormat(char* buffer, unsigned int size) const;
    virtual std::uint16_t QueryArrayElementInfo(unsigned long long index, UpdateTreeNode*& node) const;
    virtual std::uint32_t QueryArrayType() const;
    virtual void addLengthAttribute() const;
    virtual void setInternalRepresentation() const;
    virtual bool useAddress() const;
    virtual unsigned char* evaluationBuffer() const;
    virtual unsigned char* evaluationBufferEnd() const;
    virtual unsigned char* evaluationBufferStart() const;
    virtual std::uint64_t evaluationBufferSize() const;
    virtual std::uint64_t dataLength() const;
    virtual void loadResult(const StackItem& item);
    virtual void updateResult(const StackItem* item);

    // ---- members of the same family -----------------------------------
    const TypeItem& typeOfDataItem() const;
    const TypeItem& dataType() const { return dataType_; }
    const unsigned char* memberName() const { return name_.data(); }
    const ByteString& name() const { return name_; }
    const ByteString& typeName() const { return typeName_; }
    const char* shortTypeName() const;
    bool hasShowSelfAction() const { return false; }
    // The next node in depth-first order.
    TreeNode* nextNode() const;
    // From the root down, the element index of each node whose parent's
    // data-item type is an array.
    void getArraySubscripts(List<unsigned long long>& subscripts) const;

    // Replaces the data type; returns whether it changed.
    bool setDataType(const TypeItem& type);

    // ---- children -----------------------------------------------------
    void addChild(Reference<UpdateTreeNode>& child);
    void removeChildren();
    void loadChildren();
    TreeNode* parent() const { return parent_; }
    // The children made and not let go, in no particular order once one
    // was let go.
    UpdateTreeNode* firstChild() const { return firstChild_.get(); }
    UpdateTreeNode* nextSibling() const { return nextSibling_.get(); }
    // Whether the node's children were made (or its members counted): the
    // queries then answer from them rather than make them.
    bool hasChildren() const { return firstChild_ || !children_.empty() || memberPlan_; }
    // The number of children: the members counted, or the children made
    // (those let go since included).
    unsigned childCount() const;
    // The child of a name, and the n-th child (from 1), in the order made
    // (an element let go is made again in its place); null when there is
    // none. Both in constant time (the names are hashed when a name is first
    // asked for).
    UpdateTreeNode* childAt(unsigned long long n) const;
    UpdateTreeNode* childNamed(const std::string& name) const;
    // The n-th child (from 1) in the order made, as recorded: null for one
    // let go (or none).
    const UpdateTreeNode* recordedChild(unsigned long long n) const
    {
        return n >= 1 && n <= children_.size() ? liveChild(children_[static_cast<std::size_t>(n - 1)]) : nullptr;
    }
    // The element child of an array index (from 1) made by addElement; null
    // when there is none (or it was let go). In constant time, without its
    // name.
    UpdateTreeNode* elementAt(unsigned long long index) const;
    // Adds child as the element of an array index (from 1).
    void addElement(Reference<UpdateTreeNode>& child, unsigned long long index);
    bool isDetached() const { return detached_; }
    // The host gave back a reference it held on node (the one the call
    // takes over): the node is let go when nobody else holds it and its
    // parent makes it again when asked, and so is each ancestor the host
    // gave back before that only this node kept.
    static void giveBack(UpdateTreeNode* node);

    // ---- queries --------------------------------------------------------
    std::uint16_t QueryStructInfo(unsigned int& count, const TypeItem& type) const;
    std::uint16_t QueryStructElementInfo(unsigned long long n, UpdateTreeNode*& node, unsigned char*& name) const;
    std::uint16_t QueryClassDataMemInfo(unsigned int n, UpdateTreeNode*& node, unsigned char*& name) const;
    void QueryArrayBaseIndex(int& base) const;
    // The type the node's type name shows.
    const TypeItem& namedType(const TypeItem& type) const;
    std::uint16_t QueryResultType(TypeItem& type, unsigned short& count, unsigned short*& results,
                                  unsigned short*& reps, unsigned short& defaultIndex, unsigned char*& typeName,
                                  int inEvaluator, unsigned short& dataType, unsigned short& length);
    const unsigned short* QueryNodeActions() const;
    std::uint16_t showSelfAction() const { return statusFailure; }
    std::uint16_t watchData(const LCC_Eval_Context_Info* context, StackItem& item, EE_ADDR& address,
                            unsigned int& size) const;
    std::uint16_t calcStackItemAddress(const LCC_Eval_Context_Info* context, StackItem& item, EE_ADDR& address,
                                       TYPE_INDEX& index) const;
    ByteString debugNodeIdentifier() const;

    // ---- loading --------------------------------------------------------
    static DebuggeeAddress bufferAsAddress(const void* bytes, unsigned int size);
    bool loadThisNode(NodeLoadType type);
    bool loadDebuggeeData(bool fromDebuggee, NodeLoadType type);
    bool loadArray(NodeLoadType type);
    void keepSharedLoadError(const InvalidOp& error);
    bool loadReference(NodeLoadType type);
    bool loadStaticDataMember(NodeLoadType type);
    bool loadBaseClass(NodeLoadType type);
    void dereferenceParent();

    // ---- fields the makers of nodes set ---------------------------------
    bool isLoaded() const { return (flags_ & flagLoaded) != 0; }
    std::uint8_t flags() const { return flags_; }
    std::uint8_t flags2() const { return flags2_; }
    void setFlags(std::uint8_t bits) { flags_ |= bits; }
    void clearFlags(std::uint8_t bits) { flags_ &= static_cast<std::uint8_t>(~bits); }
    void setFlags2(std::uint8_t bits) { flags2_ |= bits; }
    void clearFlags2(std::uint8_t bits) { flags2_ &= static_cast<std::uint8_t>(~bits); }
    std::int64_t offset() const { return offset_; }
    void setOffset(std::int64_t offset) { offset_ = offset; }
    unsigned rank() const { return rank_; }
    void setRank(unsigned rank) { rank_ = rank; }
    unsigned long long elementIndex() const { return elementIndex_; }
    void setElementIndex(unsigned long long index) { elementIndex_ = index; }
    void setStaticAddress(const DebuggeeAddress& address) { staticAddress_ = address; }
    const DebuggeeLocation& location() const { return location_; }
    void setLocation(const DebuggeeLocation& location) { location_ = location; }
    void* attachment() const { return attachment_; }
    std::uint32_t errorDetail() const { return errorDetail_; }
    // The text of a kept load error that says more than its number (shared
    // data another thread holds names that thread); empty if none.
    const ByteString& errorText() const { return errorText_; }
    // The node owns the registration of the SQL entry its type is made over.
    void adoptSqlEntry(std::unique_ptr<SqlTypeRegistry::Registration> entry);
    // The bytes the node holds itself (null when its bytes are its
    // ancestors').
    const unsigned char* ownBuffer() const { return bufferStart_; }
    std::uint64_t ownBufferLength() const { return static_cast<std::uint64_t>(bufferEnd_ - bufferStart_); }

protected:
    // Takes the name's text away, leaving the node unnamed (for a node that
    // is going).
    ByteString takeName() { return std::move(name_); }
    // Frees the node's own buffer (a borrowed one is only let go).
    void freeBuffer() const;
    // Lets the node's buffer be bytes it does not own (a result's value held
    // by the evaluator); freeBuffer lets go of them without freeing.
    void borrowBuffer(unsigned char* start, unsigned char* end) const;
    bool bufferIsBorrowed() const { return bufferBorrowed_; }
    // The buffer size evaluationBufferSize keeps (0: not known yet).
    std::uint64_t storedBufferSize() const { return bufferSize_; }
    void setStoredBufferSize(std::uint64_t size) const { bufferSize_ = size; }
    // Appends to the type name QueryResultType reported.
    void appendTypeName(const char* text) const;
    // A buffer of at least size bytes of the node's own (an existing one is
    // kept when it is large enough).
    void ensureBuffer(std::uint64_t size);
    // Makes a child of an SQL host variable: a kind-89 entry from the
    // record, an UpdateTreeNode over it, added to this node.
    UpdateTreeNode* makeSqlChild(const SqlTypeEntry& record, const char* name, std::int64_t offset) const;
    // The address of the node's value inside a result item held in debuggee
    // memory; false for a detached node or an item elsewhere.
    bool itemAddress(const StackItem& item, EE_ADDR& address) const;
    std::uint16_t sharedWatchData(const StackItem& item, EE_ADDR& address, unsigned int& size) const;
    // Where the node's value lives, walked from the result item down the
    // node's path: the offset of each node within its parent added up, a
    // base-class part located in the object it belongs to, and the walk
    // started again at a pointer's or reference's target and at a static
    // member. The node's own offset stays its offset within its parent.
    DebuggeeLocation pathLocation(const StackItem& item) const;
    // The kind-89 entry of the node's type for the array queries: null (the
    // query answers 10000) for a detached node, a type without an entry
    // ("Missing type entry" traced) or another kind ("Invalid type %d").
    const _TYPE_ENTRY* sqlArrayEntry(const char* function, unsigned missingLine, unsigned invalidLine) const;
    // Whether the array queries answer for a program's array: a node not
    // detached whose type is an array and no host array.
    bool programArrayNode() const;
    // The array queries of a program's array (C, C++, Fortran and UPC
    // arrays, COBOL tables): its element count, and the element of an index
    // (from 1), named as the language writes a subscript.
    std::uint16_t programArrayInfo(unsigned int& count, int& flag) const;
    std::uint16_t programArrayElement(unsigned long long index, UpdateTreeNode*& node) const;
    // For a walk over the elements of the node's program array within one
    // request: its outer dimension, asked once, and the element of an index
    // under that dimension (as the query above answers it). False where the
    // node's elements are not found that way (a detached node, a host
    // array, an array section's result) or the dimension cannot be had.
    bool programArrayDimension(TypeItem::Dimension& dimension) const;
    std::uint16_t programArrayElement(unsigned long long index, UpdateTreeNode*& node,
                                      const TypeItem::Dimension& dimension) const;
    // The outer dimension of the node's array type; false when it cannot be
    // had. A dimension the debugging information fixes whole (a Fortran
    // array whose bounds, stride and states are constants) is kept until
    // the node's type is set again: nothing the program does changes it.
    bool arrayDimension(TypeItem::Dimension& dimension) const;
    // The element name of an index (from 1) below this node.
    std::string elementName(unsigned long long index, std::int64_t lower) const;
    // The kind-89 children of a structure host variable; false when the
    // code has none.
    bool makeSqlStructChildren(const SqlTypeEntry& entry) const;
    // The child of a pointer node (its pointee, by reference).
    void makePointerChild(const TypeItem& pointerType) const;
    // The size of a pointer held in the parent's buffer.
    unsigned pointerSize(const TypeItem& pointerType) const;
    // Environment questions.
    unsigned environmentAddressSize() const;
    int environmentLanguage() const;
    // Makes an entry's child of a member list or field list.
    void addMemberChild(const TypeItem& type, const char* name, std::int64_t offset) const;
    // The members of a class, structure or group, counted and not made yet
    // (null until counted); the node of member k (from 1), made when first
    // asked for, is found again by memberSlot.
    const MemberPlan* memberPlan() const { return memberPlan_.get(); }
    void setMemberPlan(std::unique_ptr<MemberPlan> plan) const;
    UpdateTreeNode* memberSlot(unsigned long long k) const { return elementAt(k); }
    // Adds child as member k (from 1) of the plan.
    void addMember(Reference<UpdateTreeNode>& child, unsigned long long k) const;
    // Member k (from 1) of the plan, made when it is not; null when there
    // is no such member. A formatting node makes it.
    UpdateTreeNode* plannedMember(unsigned long long k) const;
    // Counts the children again when the node was let go after they were
    // counted (flag2CountAgain); see that flag.
    void countAgain() const;

private:
    friend class UpdateTreeNode;

    // The children's record: a child's node, or for a child let go the key
    // it is made again by (an odd number, see TreeNodeSlots.cpp).
    using ChildEntry = std::uintptr_t;
    // A let-go child's entry is odd: in a slot it carries the
    // representations the child was shown in and its place in the record
    // of children, in that record its key.
    static bool isLetGo(ChildEntry entry) { return (entry & 1) != 0; }
    static UpdateTreeNode* liveChild(ChildEntry entry)
    {
        return isLetGo(entry) ? nullptr : reinterpret_cast<UpdateTreeNode*>(entry);
    }
    // Links child into the list of made children, as a child of this node.
    void linkChild(TreeNode& child);
    // Takes child out of the list of made children (the list's reference
    // with it).
    void unlinkChild(TreeNode& child);
    // Adds child to the slots under key (an element's index, a member's
    // number); an element is also recorded in the order made, in its former
    // place when it was let go.
    void addSlotChild(Reference<UpdateTreeNode>& child, unsigned long long key, bool element) const;
    ChildEntry slotEntry(unsigned long long key) const;
    void setSlotEntry(unsigned long long key, ChildEntry entry) const;
    // Whether the node may be let go, nobody but its parent (and, for the
    // node the host gave back, the caller) holding it: extra is the number
    // of references beyond its parent's.
    bool mayLetGo(unsigned extra) const;
    // The references a parent's list holds on its child.
    unsigned listReferences(const TreeNode& child) const;
    // Whether the record of children holds an element (whose number a
    // query answers and a new node would not know).
    bool recordsElements() const;

    // Whether every node below this one may go with it.
    bool subtreeUnheld() const;
    // Lets child go, keeping what makes it again the same.
    void letGoChild(TreeNode& child);
    // Lets the node go when it may, and the ancestors only it kept; the
    // reference passed is the caller's.
    static void letGo(Reference<UpdateTreeNode> node);

    // Lets go of the node's own buffer: kept as the spare when it is small,
    // else deleted.
    void releaseOwnBuffer() const;

    TypeItem dataType_;
    // The referent of a reference data type, made by the first data type
    // that is a reference (a node marked as a reference otherwise answers
    // an empty type); the base type a base-class node locates. Most nodes
    // have neither and make neither.
    mutable std::optional<TypeItem> dataItemType_;
    std::optional<TypeItem> secondType_;
    TreeNode* parent_ = nullptr;
    Reference<UpdateTreeNode> firstChild_;
    Reference<UpdateTreeNode> lastChild_;
    Reference<UpdateTreeNode> nextSibling_;
    TreeNode* previousSibling_ = nullptr;
    // The children in the order made and by name, beside the counted list.
    // The names are hashed (and their table made) only once a child is
    // looked for by its name: an array's elements are found by their index.
    // Planned members are not recorded here: their number is their order.
    std::vector<ChildEntry> children_;
    mutable std::unique_ptr<std::unordered_map<std::string, UpdateTreeNode*>> childrenByName_;
    mutable bool namesHashed_ = false;
    // Array elements by index, or planned members by number: dense from 1
    // while the keys asked for stay near the ones made, the others in a map.
    std::vector<ChildEntry> elementSlots_;
    FlatHashMap<unsigned long long, ChildEntry> distantElements_;
    std::unique_ptr<MemberPlan> memberPlan_;
    // At a root: the nodes of the tree the host gave back last, which may
    // be let go, each with a reference; the oldest is let go when another
    // comes (next is its place).
    struct GivenBack {
        std::vector<Reference<UpdateTreeNode>> nodes;
        std::size_t next = 0;
    };
    std::unique_ptr<GivenBack> givenBack_;
    // The slots that keep a let-go child's representations.
    unsigned keptRepresentations_ = 0;
    // This node's key in its parent's slots (0: it has none) and its place
    // in the parent's record of children (from 1; 0: none).
    unsigned long long slotKey_ = 0;
    std::size_t childPlace_ = 0;
    ByteString name_;
    ByteString typeName_;
    DebuggeeAddress staticAddress_;
    mutable DebuggeeLocation location_;
    SymbolItem* showSelfSymbol_ = nullptr;
    mutable unsigned char* bufferStart_ = nullptr;
    mutable unsigned char* bufferEnd_ = nullptr;
    mutable std::uint64_t bufferSize_ = 0;
    mutable bool bufferBorrowed_ = false;
    // The buffer freeBuffer let go of last, kept for ensureBuffer when it is
    // small.
    static constexpr std::uint64_t spareLimit = 256;
    mutable unsigned char* spareStart_ = nullptr;
    mutable unsigned char* spareEnd_ = nullptr;
    // The outer dimension arrayDimension keeps, read only while
    // flag2DimensionKept is set.
    mutable TypeItem::Dimension fixedDimension_;
    void* attachment_ = nullptr;
    void (*attachmentDeleter_)(void*) = nullptr;
    std::int64_t offset_ = 0;
    unsigned rank_ = 0;
    unsigned long long elementIndex_ = 0;
    std::uint32_t errorDetail_ = 0;
    ByteString errorText_;
    mutable std::uint8_t flags_ = 0;
    mutable std::uint8_t flags2_ = 0;
    mutable unsigned short actions_[3] = {0, 0, 0};
    bool detached_ = false;
    std::unique_ptr<SqlTypeRegistry::Registration> sqlEntry_;
};

#endif
