/*
 * Answers a host's queries about one node of an evaluation tree: the node's array shape and
 * elements, its struct or class members, its result type and name, its actions, and where its data
 * can be watched or located. Most queries return statusFailure for a detached node and call
 * setInternalRepresentation before reading the node's type. Array queries split two ways: program
 * arrays go to programArrayInfo and programArrayElement, while SQL host variable arrays are
 * handled here, with each element made once as a child named with an "(i)" suffix. Shared data is
 * routed through sharedWatchData, which checks the thread that holds it and how its blocks lie. A
 * refusal stores its reason as a Message in the current EvaluationEnvironment, if there is one,
 * and returns statusFailure.
 */
#include "tree/TreeNode.h"

#include <cstdio>
#include <limits>

#include "HostRecordAccess.h"
#include "HostStatusCodes.h"
#include "compiler/TypeDescriptorKinds.h"
#include "machine/StackItem.h"
#include "services/DebuggeeAddress.h"
#include "services/EvaluationEnvironment.h"
#include "services/FatPtr.h"
#include "services/InvalidOp.h"
#include "services/Message.h"
#include "services/SVC.h"
#include "tree/DebugType.h"
#include "tree/MemberPlan.h"
#include "tree/SqlHostVariable.h"
#include "tree/UpdateTreeNode.h"
#include "types/ComputedSize.h"
#include "types/CreatedTypeItem.h"

namespace {

// Function names passed to SVC::fTrace when an SQL array query fails, so a trace names the query
// that refused.
const char arrayInfoName[] = "virtual UBYTE2 TreeNode::QueryArrayInfo(UBYTE4&, BYTE4&) const";
const char elementInfoName[] = "virtual UBYTE2 TreeNode::QueryArrayElementInfo(UBYTE8, UpdateTreeNode*&) const";

// A type whose index has module 0 has no entry: null is returned rather than asking the type for
// one, and callers read null as "no entry".
const _TYPE_ENTRY* entryOf(const TypeItem& type)
{
    return type.typeIndex().module() == 0 ? nullptr : type.typeEntry();
}

// Message numbers for the two kinds of refusal: a watch refused, and an address refused by
// calcStackItemAddress.
constexpr int messageNotWatched = 300;
constexpr int messageNoAddress = 301;
const char noStorage[] = "it has no place of its own in the program's storage";

// A watch refused: the reason becomes the error text the host reads for
// the node.
std::uint16_t refuseWatch(const char* reason)
{
    // With no current environment the reason is dropped, but the refusal is still returned.
    if (EvaluationEnvironment* home = EvaluationEnvironment::currentOrNull())
        home->message() = Message(messageNotWatched, reason, nullptr);
    return statusFailure;
}

// The scalars an array holds, whatever its rank: what a block factor
// counts.
std::uint64_t scalarElements(const TypeItem& array)
{
    // Follows the array flag down through each rank to the scalar, then divides the array's bytes
    // by the scalar's. For example, 3 arrays of 4 four-byte scalars give 48 / 4 = 12. A zero
    // scalar size gives 0, which avoids a division by zero.
    const TypeItem* scalar = &array;
    while (scalar->hasFlag(TypeFlags::array))
        scalar = &scalar->dereference();
    const std::uint64_t size = scalar->typeSize();
    return size != 0 ? array.typeSize() / size : 0;
}

} // namespace

// Returns the node's type entry only when it is an SQL entry. Otherwise it traces under the
// caller's function name, with the caller's number for a missing entry or for a non-SQL entry, and
// returns null.
const _TYPE_ENTRY* TreeNode::sqlArrayEntry(const char* function, unsigned missingLine, unsigned invalidLine) const
{
    if (detached_)
        return nullptr;
    setInternalRepresentation();
    const _TYPE_ENTRY* e = entryOf(dataType_);
    if (e == nullptr) {
        SVC::fTrace(function, missingLine, "Missing type entry");
        return nullptr;
    }
    if (!SqlTypeEntry::isSqlEntry(e)) {
        SVC::fTrace(function, invalidLine, "Invalid type %d", static_cast<int>(e->leaf));
        return nullptr;
    }
    return e;
}

// True for an attached node whose entry is not an SQL entry and whose data item is typed as an
// array: such arrays are described by the program's own type, not by an SQL entry.
bool TreeNode::programArrayNode() const
{
    return !detached_ && !SqlTypeEntry::isSqlEntry(entryOf(dataType_)) && typeOfDataItem().hasFlag(TypeFlags::array);
}

std::uint16_t TreeNode::QueryArrayInfo(unsigned int& count, int& flag) const
{
    // A program array is answered from its type; anything else must be an SQL host variable array,
    // or the query fails.
    if (programArrayNode()) {
        // A table whose OCCURS DEPENDING ON count lies outside its bounds
        // has no elements to count, as its expression has no value.
        if (computedsize::isUnknown(typeOfDataItem()))
            return statusFailure;
        return programArrayInfo(count, flag);
    }
    const _TYPE_ENTRY* e = sqlArrayEntry(arrayInfoName, 64, 69);
    if (e == nullptr)
        return statusFailure;
    SqlTypeEntry entry(*e);
    if (entry.elementCount() <= 0) {
        SVC::fTrace(arrayInfoName, 76, "Not a valid array. Number of elements is %d", entry.elementCount());
        return statusFailure;
    }
    // An SQL array of 5 elements reports count 5; a count of zero or less was refused above.
    count = static_cast<unsigned>(entry.elementCount());
    flag = 1;
    return 0;
}

std::uint16_t TreeNode::QueryArrayElementInfo(unsigned long long index, UpdateTreeNode*& node) const
{
    if (programArrayNode())
        return programArrayElement(index, node);
    const _TYPE_ENTRY* e = sqlArrayEntry(elementInfoName, 95, 100);
    if (e == nullptr)
        return statusFailure;
    SqlTypeEntry array(*e);
    // Only elements that lie inside the variable exist.
    const std::int32_t count = array.elementCount();
    // Indexes are 1-based: an array of 3 accepts 1, 2 and 3 and refuses 0 and 4.
    if (count <= 0 || index < 1 || index > static_cast<unsigned long long>(count))
        return statusFailure;
    // The element lies at size * (index - 1) bytes. For example, 8-byte elements at index 3 start
    // at byte 16. The division test refuses an index whose offset would not fit in a signed 64-bit
    // value.
    const std::uint64_t size = sqlByteSize(static_cast<int>(array.sqlType()), array.length());
    const std::uint64_t steps = index - 1;
    if (size != 0 && steps > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) / size)
        return statusFailure;
    const std::int64_t elementOffset = static_cast<std::int64_t>(size * steps);

    // The child is named after the node plus the index, so "HV" at index 3 becomes "HV(3)".
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "(%d)", static_cast<int>(static_cast<std::uint32_t>(index)));
    std::string name(reinterpret_cast<const char*>(name_.data()), name_.length());
    name += suffix;
    // A child already made under that name is handed back, so repeated queries for one index yield
    // one node.
    if (UpdateTreeNode* made = childNamed(name)) {
        node = made;
        return 0;
    }
    // A copy of the array entry with its count set to 0 describes one element of the same SQL type
    // and length, not an array.
    SqlTypeEntry element(array);
    element.setElementCount(0);
    UpdateTreeNode* child = makeSqlChild(element, name.c_str(), elementOffset);
    // The child records its own index.
    static_cast<TreeNode*>(child)->elementIndex_ = index;
    node = child;
    return 0;
}

// Reports an array's entry leaf, or TE_POINTER for a pointer that does not point to shared data.
// For a reference or descriptor object, the data item's type is examined instead of the node's own
// type. Any other type throws InvalidOp.
std::uint32_t TreeNode::QueryArrayType() const
{
    const TypeFlags& f = dataType_.typeFlags();
    const bool useItem = f.has(TypeFlags::reference) || f.has(TypeFlags::descriptorObject) ||
                         (f.has(TypeFlags::descriptorObject) && f.has(TypeFlags::pointer));
    const TypeItem& type = useItem ? typeOfDataItem() : dataType_;
    if (type.hasFlag(TypeFlags::array)) {
        const _TYPE_ENTRY* e = entryOf(type);
        if (e != nullptr)
            return e->leaf;
    }
    if (type.hasFlag(TypeFlags::pointer) && !type.hasFlag(TypeFlags::pointerToShared))
        return TE_POINTER;
    throw InvalidOp(InvalidOp::RTRC_Other, "virtual const UBYTE4 TreeNode::QueryArrayType() const", 904);
}

void TreeNode::QueryArrayBaseIndex(int& base) const
{
    // Set before the checks, so base is 0 for TE_ARRAY and also when InvalidOp is thrown.
    base = 0;
    const _TYPE_ENTRY* e = entryOf(typeOfDataItem());
    const UBYTE4 leaf = e != nullptr ? e->leaf : 0;
    if (leaf == TE_ARRAY)
        return;
    if (leaf == TE_COBOL_TABLE) {
        base = 1;
        return;
    }
    // A Fortran descriptor array's lower bound is a DWARF expression. It is computed with the
    // node's own address as the base when the node lies in debuggee memory, and without a base
    // otherwise.
    if (leaf == TE_F90_DESC_ARRAY) {
        DwarfLocation lower = dwarfBlockLocation(e->f90descarray.lowerBound);
        EvaluationEnvironment* env = EvaluationEnvironment::currentOrNull();
        const LCC_Eval_Context_Info* ctx = env != nullptr ? env->context() : nullptr;
        EE_ADDR value{};
        if (location_.kind() == DebuggeeLocation::debuggeeMemory) {
            const UBYTE8 own = location_.address().addr();
            value = SVC::Expr2ComputeDWARFaddress(ctx, lower.bytes, lower.length, &own);
        } else {
            value = SVC::Expr2ComputeDWARFaddress(ctx, lower.bytes, lower.length);
        }
        // The computed address is taken as the bound's value and cast to int.
        base = static_cast<int>(DebuggeeAddress(value).addr());
        return;
    }
    throw InvalidOp(InvalidOp::RTRC_FIXME, "void TreeNode::QueryArrayBaseIndex(BYTE4&) const", 891);
}

// Builds the node's children on first query and reports how many there are. When the type is a
// pointer, children marked for rebuild are dropped first, and the node is marked as holding
// pointer targets. An associated Fortran pointer reports 0 children and an unassociated one fails;
// any other pointer gets one target child, made once.
std::uint16_t TreeNode::QueryStructInfo(unsigned int& count, const TypeItem& type) const
{
    if (detached_)
        return statusFailure;
    setInternalRepresentation();
    TreeNode* self = const_cast<TreeNode*>(this);
    if (type.hasFlag(TypeFlags::pointer)) {
        if ((flags2_ & flag2Rebuild) != 0) {
            self->removeChildren();
            flags2_ &= static_cast<std::uint8_t>(~flag2Rebuild);
        }
        flags2_ |= flag2PointerTargets;
        const _TYPE_ENTRY* e = entryOf(type);
        if (e != nullptr && e->leaf == TE_F90_POINTER) {
            if (!type.isAssociated())
                return statusFailure;
            count = 0;
            return 0;
        }
        if (!hasChildren())
            makePointerChild(type);
        count = 1;
        return 0;
    }
    const _TYPE_ENTRY* e = entryOf(type);
    if (e == nullptr)
        return statusFailure;
    // Children already made are counted as they stand, so a second query does not add members
    // again.
    if (hasChildren()) {
        count = childCount();
        return 0;
    }
    switch (e->leaf) {
    case TE_LIST: {
        // Only member entries are added; a member with no name, an empty name or an empty type is
        // skipped.
        if (e->list.kind == TE_LIST_TYPES) {
            for (const TNtypeListNode* n = e->list.first.types; n != nullptr; n = n->next) {
                const _TYPE_ENTRY* m = entryOf(TypeItem(n->type));
                if (m == nullptr || m->leaf != TE_MEMBER)
                    continue;
                if (m->member.name == nullptr || *m->member.name == 0 || typeIndexEmpty(m->member.memberType))
                    continue;
                addMemberChild(TypeItem(TYPE_INDEX(m->member.memberType)), m->member.name,
                               static_cast<std::int64_t>(memberOffset(m->member)));
            }
        }
        break;
    }
    case TE_STRUCT:
    case TE_F90_ALLOCATABLE: {
        const _TYPE_ENTRY* s = e;
        if (e->leaf == TE_F90_ALLOCATABLE) {
            // An allocatable is described through the struct it holds; anything else under it
            // fails.
            s = entryOf(TypeItem(TYPE_INDEX(e->f90allocatable.objectType)));
            if (s == nullptr || s->leaf != TE_STRUCT)
                return statusFailure;
        }
        const _TYPE_ENTRY* types = entryOf(TypeItem(TYPE_INDEX(s->structure.memberTypes)));
        const _TYPE_ENTRY* names = entryOf(TypeItem(TYPE_INDEX(s->structure.memberNames)));
        if (types == nullptr || names == nullptr || types->leaf != TE_LIST || names->leaf != TE_LIST ||
            types->list.kind != TE_LIST_TYPES || names->list.kind != TE_LIST_NAMES)
            return statusFailure;
        const TNnameListNode* n = names->list.first.names;
        // Types and names are walked in step, stopping at the end of the shorter list. An empty
        // type skips its name too, so the two lists stay aligned.
        for (const TNtypeListNode* t = types->list.first.types; t != nullptr && n != nullptr;
             t = t->next, n = n->next) {
            if (typeIndexEmpty(t->type))
                continue;
            addMemberChild(TypeItem(t->type), n->name, nameListOffset(*n));
        }
        break;
    }
    default:
        // An SQL structure makes its own children and is counted without the loadChildren step
        // below.
        if (!SqlTypeEntry::isSqlEntry(e) || !makeSqlStructChildren(SqlTypeEntry(*e)))
            return statusFailure;
        count = childCount();
        return 0;
    }
    // A list or struct that yields no members fails, for example one whose members all lack a name
    // or a type.
    if (!firstChild_)
        return statusFailure;
    self->loadChildren();
    count = childCount();
    return 0;
}

// Hands out the n-th member, taken through the member plan when the node has one and by child
// position otherwise; countAgain is called before the lookup.
std::uint16_t TreeNode::QueryStructElementInfo(unsigned long long n, UpdateTreeNode*& node, unsigned char*& name) const
{
    if (detached_)
        return statusFailure;
    setInternalRepresentation();
    countAgain();
    UpdateTreeNode* c = memberPlan() != nullptr ? plannedMember(n) : childAt(n);
    if (c == nullptr)
        return statusFailure;
    node = c;
    name = const_cast<unsigned char*>(c->memberName());
    return 0;
}

// n counts data members only, from 1, so base class children are passed over. Under a plan,
// dataMember gives a zero-based place, hence place + 1 for plannedMember, and a place past the
// plan's members fails. Without a plan, children base, a and b give b for n = 2.
std::uint16_t TreeNode::QueryClassDataMemInfo(unsigned int n, UpdateTreeNode*& node, unsigned char*& name) const
{
    if (detached_)
        return statusFailure;
    setInternalRepresentation();
    countAgain();
    UpdateTreeNode* found = nullptr;
    if (const MemberPlan* plan = memberPlan()) {
        const std::size_t place = plan->dataMember(n);
        if (place < plan->members.size())
            found = plannedMember(place + 1);
    } else {
        // In the order made; an element let go is made again in its place.
        unsigned i = 0;
        for (unsigned long long k = 1; k <= children_.size() && found == nullptr; ++k) {
            // recordedChild checks a child's flags without making it again; only the match is
            // fetched through childAt.
            const UpdateTreeNode* c = recordedChild(k);
            if (c != nullptr && (c->flags() & flagBaseClass) != 0)
                continue;
            if (++i == n)
                found = childAt(k);
        }
    }
    if (found == nullptr)
        return statusFailure;
    node = found;
    name = const_cast<unsigned char*>(found->memberName());
    return 0;
}

// A member of shared data, and an element or member below it, is shared
// data of indefinite block size, as its expression is typed: a bit field
// and what a pointer points to are named as declared.
const TypeItem& TreeNode::namedType(const TypeItem& type) const
{
    if ((flags2_ & flag2Shared) == 0 || (flags_ & flagReference) != 0 || type.hasFlag(TypeFlags::upcShared) ||
        bitField(type))
        return type;
    // Walking up, the first ancestor typed as shared gives the shared form of the type with block
    // size 0. A reference or pointer ancestor ends the walk first, keeping the declared type.
    for (const TreeNode* node = parent_; node != nullptr; node = node->parent_) {
        if (node->dataType_.hasFlag(TypeFlags::upcShared))
            return *CreatedTypeItem::findOrCreateSharedType(type, 0);
        if ((node->flags_ & flagReference) != 0 || node->dataType_.hasFlag(TypeFlags::pointer))
            return type;
    }
    return type;
}

// Fills the host's result-type outputs from the DebugType row for the type and rank. Inside the
// evaluator, a pointer to anything but character data throws InvalidOp. The type name is built as
// text and kept in typeName_, so the pointer handed back refers to the node's own storage.
std::uint16_t TreeNode::QueryResultType(TypeItem& type, unsigned short& count, unsigned short*& results,
                                        unsigned short*& reps, unsigned short& defaultIndex, unsigned char*& typeName,
                                        int inEvaluator, unsigned short& dataType, unsigned short& length)
{
    if (detached_)
        return statusFailure;
    setInternalRepresentation();
    const DebugType::FormatInfo* row = DebugType::instance().resultTypes(type, rank_);
    if (inEvaluator != 0 && type.hasFlag(TypeFlags::pointer) && !type.pointee().hasFlag(TypeFlags::character))
        throw InvalidOp(InvalidOp::RTRC_Other,
                        "UBYTE2 TreeNode::QueryResultType(TypeItem&, UBYTE2&, UBYTE2*&, UBYTE2*&, UBYTE2&, "
                        "UBYTE1*&, int, UBYTE2&, UBYTE2&)",
                        34);
    // A register variable's name gains a "register " prefix before its type name.
    std::string text = (flags_ & flagRegister) != 0 ? "register " : "";
    const _TYPE_ENTRY* entry = entryOf(type);
    if (SqlTypeEntry::isSqlEntry(entry)) {
        // An SQL host variable is named as the program declares it.
        const SqlTypeEntry sql(*entry);
        text += sqlTypeName(sql.sqlType(), sql.length());
        if (sql.elementCount() > 0)
            text += "[" + std::to_string(sql.elementCount()) + "]";
    } else if (const char* demangled = namedType(type).demangledTypeName(rank_)) {
        text += demangled;
    }
    typeName_ = ByteString(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned>(text.size()));
    typeName = typeName_.data();
    count = row->count();
    results = const_cast<unsigned short*>(row->results16());
    reps = const_cast<unsigned short*>(row->representations16());
    defaultIndex = static_cast<unsigned short>(row->defaultIndex());
    dataType = static_cast<unsigned short>(row->type());
    const _TYPE_ENTRY* e = entryOf(type);
    // The length is the SQL length for an SQL entry and the type's size otherwise, with only the
    // low 16 bits kept: a size of 70000 reports 4464.
    length = static_cast<unsigned short>((SqlTypeEntry::isSqlEntry(e) ? SqlTypeEntry(*e).length() : type.typeSize()) &
                                         0xFFFFu);
    return 0;
}

// Fills actions_ as a zero-terminated list. Only an attached root node whose environment reports
// one of the listed validation codes gets one action; every other node gets an empty list.
const unsigned short* TreeNode::QueryNodeActions() const
{
    unsigned n = 0;
    if (!detached_ && isRootNode()) {
        EvaluationEnvironment* env = internalRep();
        const std::uint16_t validation = env != nullptr ? env->validationReturnCode() : 0;
        if (validation == 1000 || validation == 1001 || validation == 1003)
            actions_[n++] = 2;
    }
    actions_[n] = 0;
    return actions_;
}

// Succeeds only for a valid location in debuggee memory; registers, unknown places and detached
// nodes give false.
bool TreeNode::itemAddress(const StackItem& item, EE_ADDR& address) const
{
    if (detached_)
        return false;
    const DebuggeeLocation where = pathLocation(item);
    if (where.kind() != DebuggeeLocation::debuggeeMemory || !where.isValid())
        return false;
    address = where.address().toEE_ADDR();
    return true;
}

// Shared data, and what lies below it, is watched where the thread that
// holds it keeps it, and only when that is the stopped thread and it holds
// all of it: another thread's element or member, or a shared array whose
// blocks lie on several threads, has no address the stopped thread can
// watch. A pointer to shared data is watched in its own storage.
std::uint16_t TreeNode::sharedWatchData(const StackItem& item, EE_ADDR& address, unsigned int& size) const
{
    // A reference below a parent is watched as its referent's type.
    const TypeItem& watched = (flags_ & flagReference) != 0 && parent_ != nullptr ? typeOfDataItem() : dataType_;
    DebuggeeLocation where;
    // The root takes its place from the evaluated stack item; a node below it is loaded first, so
    // that its location or load error is known.
    if (parent_ == nullptr) {
        where = item.location();
    } else {
        if (!isLoaded())
            const_cast<TreeNode*>(this)->loadThisNode(loadNode);
        // What another thread holds is not read: the node keeps the reason.
        if (!isLoaded())
            return refuseWatch((flags2_ & flag2LoadError) != 0 && errorText_.length() != 0
                                   ? reinterpret_cast<const char*>(errorText_.data())
                                   : noStorage);
        // A member read with its object has its place from its object's.
        where = location_.kind() != DebuggeeLocation::none ? location_ : debuggeeAddress();
    }
    EvaluationEnvironment* env = EvaluationEnvironment::currentRep();
    // Addresses are built 8 bytes wide when the environment's address size is 8, and 4 bytes wide
    // otherwise.
    const int width = env->addressSize() == 8 ? 8 : 4;
    // A pointer to shared data that is not itself shared is watched as the fat pointer image in
    // its own storage.
    if (watched.hasFlag(TypeFlags::pointerToShared) && !watched.hasFlag(TypeFlags::upcShared)) {
        if (where.kind() != DebuggeeLocation::debuggeeMemory || !where.isValid())
            return refuseWatch(noStorage);
        address = where.address().toEE_ADDR();
        size = FatPtr::imageSize;
        return 0;
    }
    const unsigned threads = env->upcDebugSession()->threads();
    const unsigned stopped = env->upcDebugSession()->myThread();
    const FatPtr* shared = where.fatPtrTarget();
    // A fat pointer of the wrong image length, a null one or an invalid one cannot place the data.
    if (shared != nullptr && (shared->image().length() != FatPtr::imageSize || shared->isNull() || !shared->isValid()))
        return refuseWatch("the pointer to shared data is not valid");
    char reason[96];
    // A shared array lies in one thread's storage when its block size is
    // indefinite, the program has one thread, or it ends in the block it
    // starts in; otherwise its blocks lie on several threads.
    const std::uint64_t block =
        watched.hasFlag(TypeFlags::upcShared) && watched.hasFlag(TypeFlags::array) && threads > 1
            ? watched.sharedBlockElements()
            : 0;
    if (block != 0) {
        const std::uint64_t first = shared != nullptr ? shared->phase() : 0;
        // The count of blocks touched is found from the starting phase plus the scalars. Phase 2,
        // 10 scalars and blocks of 4 give (2 + 10 + 3) / 4 = 3 blocks, which spans threads. The
        // message names the smaller of blocks and threads, so 2 when there are 2 threads.
        const std::uint64_t blocks = (first + scalarElements(watched) + block - 1) / block;
        if (blocks > 1) {
            std::snprintf(reason, sizeof reason, "its elements lie on the storage of %llu threads",
                          static_cast<unsigned long long>(blocks < threads ? blocks : threads));
            return refuseWatch(reason);
        }
    }
    std::uint64_t at = 0;
    if (shared != nullptr) {
        // The fat pointer names its holding thread; only data local to the stopped thread has an
        // address here.
        if (!shared->addressIsLocal()) {
            std::snprintf(reason, sizeof reason, "thread %u holds it, not the stopped thread %u", shared->thread(),
                          stopped);
            return refuseWatch(reason);
        }
        at = shared->addrfield();
    } else if (where.kind() == DebuggeeLocation::debuggeeMemory && where.isValid()) {
        // Read from the stopped thread's memory: an element or member the
        // expression could read, which the stopped thread holds.
        at = where.address().addr();
    } else {
        return refuseWatch(noStorage);
    }
    // The address is built with the session's width and the size is the whole watched type.
    address = DebuggeeAddress(at, width).toEE_ADDR();
    size = static_cast<unsigned>(watched.typeSize());
    return 0;
}

std::uint16_t TreeNode::watchData(const LCC_Eval_Context_Info*, StackItem& item, EE_ADDR& address,
                                  unsigned int& size) const
{
    // Shared data, a fat pointer target, a pointer to shared data, or a reference through such a
    // pointer is placed by thread and phase, so it takes the shared route.
    if ((flags2_ & flag2Shared) != 0 || location_.fatPtrTarget() != nullptr ||
        dataType_.hasFlag(TypeFlags::pointerToShared) ||
        ((flags_ & flagReference) != 0 && parent_ != nullptr &&
         parent_->typeOfDataItem().hasFlag(TypeFlags::pointerToShared)))
        return sharedWatchData(item, address, size);
    if (!itemAddress(item, address))
        return refuseWatch(noStorage);
    // A reference (a pointer's target among them) is watched where it
    // refers to: the size is its referent's. A table whose OCCURS DEPENDING
    // ON count lies outside its bounds, or a group that holds one, has no
    // size to watch.
    const TypeItem& watched = (flags_ & flagReference) != 0 && parent_ != nullptr ? typeOfDataItem() : dataType_;
    if (computedsize::isUnknown(watched))
        return refuseWatch("its length is not known: an OCCURS DEPENDING ON count is outside its table's bounds");
    size = static_cast<unsigned>(watched.typeSize());
    return 0;
}

// The module of the types the evaluator makes for itself.
constexpr std::uint32_t createdTypesModule = 0xFFFFFFFFu;

// Gives the node's address and type index to a host. On failure, a node below the root that is not
// yet loaded is loaded so that its load error can be reported. The reason is chosen in order: the
// load error text, then shared data, then noStorage. It is stored as message messageNoAddress.
std::uint16_t TreeNode::calcStackItemAddress(const LCC_Eval_Context_Info*, StackItem& item, EE_ADDR& address,
                                             TYPE_INDEX& index) const
{
    if (!itemAddress(item, address)) {
        // What another thread holds keeps the reason its load gave.
        if (parent_ != nullptr && !isLoaded())
            const_cast<TreeNode*>(this)->loadThisNode(loadNode);
        const char* reason = (flags2_ & flag2LoadError) != 0 && errorText_.length() != 0
                                 ? reinterpret_cast<const char*>(errorText_.data())
                             : (flags2_ & flag2Shared) != 0 || location_.fatPtrTarget() != nullptr
                                 ? "it is shared data, which lies at a thread and phase rather than at an address alone"
                                 : noStorage;
        if (EvaluationEnvironment* home = EvaluationEnvironment::currentOrNull())
            home->message() = Message(messageNoAddress, reason, nullptr);
        return statusFailure;
    }
    // The index names the node's type as a host names types: a reference
    // (a pointer's target among them) by its referent's, a bit field by its
    // own entry (its width among it). A type the evaluator made for itself
    // has no index a host can name: refused rather than handed out.
    const TypeItem& shown = (flags_ & flagReference) != 0 && parent_ != nullptr ? typeOfDataItem() : dataType_;
    // Only the created-types module is refused; any other module's index is handed to the host as
    // it stands.
    const TYPE_INDEX named = shown.typeIndex().typeIndex();
    if (named.module == createdTypesModule) {
        if (EvaluationEnvironment* home = EvaluationEnvironment::currentOrNull())
            home->message() = Message(messageNoAddress,
                                      "its type is one the evaluator made, which has no index of the host's", nullptr);
        return statusFailure;
    }
    index = named;
    return 0;
}
