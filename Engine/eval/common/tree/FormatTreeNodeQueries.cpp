/*
 * Answers the host's queries about a formatting node's type and its members. For a class,
 * structure, union or group, QueryClassInfo walks the type's field list once. planField records
 * each shown base class, static member and data member of that list in a MemberPlan.
 * makePlannedMember builds the child node for one planned entry when it is first asked for, and
 * returns the same child afterwards. QueryStructInfo and QueryClassBaseClassInfo take their counts
 * and base classes from that plan; when the children were made some other way, they walk the
 * recorded children and check the base-class flag. Each of the four queries starts by calling
 * fixFormatType, setInternalRepresentation or both.
 */
#include <cstdio>
#include <string>

#include "HostRecordAccess.h"
#include "HostStatusCodes.h"
#include "machine/StackItem.h"
#include "services/EvaluationEnvironment.h"
#include "services/InvalidOp.h"
#include "services/SVC.h"
#include "tree/FormatTreeNode.h"
#include "tree/MemberPlan.h"
#include "tree/NodeTypes.h"
#include "tree/UpdateTreeNode.h"
#include "types/ScopeItem.h"

// The host's result-type, structure, class and base-class queries of a
// formatting node, and the formatted value it hands out.

namespace {

// Field entries whose members are not shown: the virtual-table pointer,
// pointers to virtual bases and two further kinds of compiler members.
constexpr UBYTE4 hiddenMemberBits = 0x126;

// The member's name, or for a COBOL group member its level in two digits,
// a blank and the name ("05 NAME").
std::string displayedMemberName(const TNclassmember& member)
{
    // A null name becomes empty, and a level outside 1 to 99 leaves the name without a prefix.
    std::string name = member.name != nullptr ? member.name : "";
    if (member.levelNumber >= 1 && member.levelNumber <= 99) {
        char level[4];
        // Four bytes hold two digits and the terminator, since the level here is at most 99.
        std::snprintf(level, sizeof level, "%02u", static_cast<unsigned>(member.levelNumber));
        name = std::string(level) + " " + name;
    }
    return name;
}

unsigned currentAddressSize()
{
    EvaluationEnvironment* env = EvaluationEnvironment::currentOrNull();
    // With no current environment, or with any address size other than 8, addresses are taken as 4
    // bytes.
    return env != nullptr && env->addressSize() == 8 ? 8 : 4;
}

const LCC_Eval_Context_Info* currentContext()
{
    EvaluationEnvironment* env = EvaluationEnvironment::currentOrNull();
    // Null when no evaluation is current. The result is used as the context for DWARF and
    // link-address lookups.
    return env != nullptr ? env->context() : nullptr;
}

} // namespace

std::uint16_t FormatTreeNode::QueryResultType(const StackItem& item, unsigned short& count, unsigned short*& results,
                                              unsigned short*& reps, unsigned short& defaultIndex,
                                              unsigned char*& typeName, unsigned short& dataType,
                                              unsigned short& length) const
{
    fixFormatType();
    TypeItem type(formatType_);
    // The base query gets a copy of the format type, so it cannot alter formatType_ through that
    // argument. The last flag is 1 when the item lives in the debugger's own address space.
    const std::uint16_t status = const_cast<FormatTreeNode*>(this)->TreeNode::QueryResultType(
        type, count, results, reps, defaultIndex, typeName, item.inDebuggerAddressSpace() ? 1 : 0, dataType, length);
    addLengthAttribute();
    // The base query's type name is replaced by this node's own, so the pointer handed out refers
    // to text the node holds.
    typeName = const_cast<unsigned char*>(this->typeName().data());
    return status;
}

std::uint16_t FormatTreeNode::QueryStructInfo(unsigned int& count) const
{
    fixFormatType();
    // A class, structure, union or group (also through a reference) lists
    // its base classes and members.
    const _TYPE_ENTRY* e = nodeTypeEntry(formatType_);
    // A reference to a class is described as the class it refers to.
    if (e != nullptr && e->leaf == TE_REFERENCE)
        e = nodeTypeEntry(TypeItem(TYPE_INDEX(e->reference.referent)));
    // Types with the pointer flag go to the base query even when the entry is a class. For a
    // class, the count is bases plus members: 2 bases and 5 members give 7.
    if (e != nullptr && isClassLeaf(e->leaf) && !formatType_.hasFlag(TypeFlags::pointer)) {
        unsigned members = 0;
        unsigned bases = 0;
        TYPE_INDEX index{};
        const std::uint16_t status = QueryClassInfo(members, bases, index);
        if (status != 0)
            return status;
        count = members + bases;
        return 0;
    }
    return TreeNode::QueryStructInfo(count, formatType_);
}

bool FormatTreeNode::planField(const TypeItem& fieldType, const _TYPE_ENTRY& field, MemberPlan& plan) const
{
    MemberPlan::Member planned;
    // The plan keeps only the field entry's index, and makePlannedMember looks that entry up
    // again.
    planned.field = fieldType.typeIndex().typeIndex();
    if (field.leaf == TE_BASECLASS) {
        const TypeItem base(field.baseclass.baseType);
        const _TYPE_ENTRY* b = nodeTypeEntry(base);
        // A base whose type is not a class kind is left out of the plan.
        if (b == nullptr || !isClassLeaf(b->leaf))
            return false;
        planned.kind = MemberPlan::baseClass;
        // bases holds each base class's 0-based position in members. Base n is therefore member
        // bases[n-1]+1 in the 1-based numbering of makePlannedMember.
        plan.bases.push_back(static_cast<std::uint32_t>(plan.members.size()));
        plan.members.push_back(planned);
        return true;
    }
    // Entries other than base classes and members are not planned.
    if (field.leaf != TE_MEMBER)
        return false;
    const TNclassmember& member = field.member;
    if ((member.flags & hiddenMemberBits) != 0)
        return false;
    // Static members are planned only when the environment's locals option is on. Their address is
    // fixed now, not derived from the object.
    if (memberIsStatic(member)) {
        EvaluationEnvironment* env = EvaluationEnvironment::currentOrNull();
        if (env == nullptr || !env->localsOption())
            return false;
        DebuggeeAddress address;
        if (memberLocationIsExpression(member)) {
            const DwarfLocation where = memberLocationExpression(member);
            // The DWARF expression is evaluated in the current context, and its value is the
            // member's address.
            address = DebuggeeAddress(
                static_cast<std::uint64_t>(SVC::GetDwarfValue(currentContext(), where.bytes, where.length)),
                static_cast<int>(currentAddressSize()));
        } else {
            // Linked under the name of its storage when the entry gives one.
            const char* storage = memberStorageName(member);
            const char* name = storage != nullptr && *storage != 0 ? storage : member.name;
            const ScopeItem* file = fileScope();
            // The lookup uses the file scope's context when the node has a file scope, and the
            // current evaluation context otherwise.
            const LCC_Eval_Context_Info* ctx = file != nullptr ? file->context() : currentContext();
            address = DebuggeeAddress(SVC::Expr2GetLinkAddress(
                ctx, reinterpret_cast<UBYTE1*>(const_cast<char*>(name != nullptr ? name : "")), 0));
        }
        planned.kind = MemberPlan::staticMember;
        planned.address = address;
        plan.members.push_back(planned);
        return true;
    }
    // A non-static member is planned as an offset from the start of the object.
    std::int64_t offset = static_cast<std::int64_t>(memberOffset(member));
    if (memberLocationIsExpression(member)) {
        const DwarfLocation where = memberLocationExpression(member);
        const UBYTE8 object = 0;
        try {
            // Evaluated with an object address of 0, so the result is the member's offset itself.
            offset = SVC::GetDwarfValue(currentContext(), where.bytes, where.length, &object);
        } catch (const InvalidOp& error) {
            // Only a subscript-out-of-bounds failure is absorbed: the member is kept as lost, at
            // address 0, so the list still counts it. Any other error leaves planField, and then
            // QueryClassInfo, before the plan is stored, so no partial plan remains.
            if (error.code() != InvalidOp::RTRC_SubscriptOutOfBounds)
                throw;
            planned.kind = MemberPlan::lostMember;
            planned.address = DebuggeeAddress(std::uint64_t{0}, static_cast<int>(currentAddressSize()));
            offset = 0;
        }
    }
    planned.offset = offset;
    plan.members.push_back(planned);
    return true;
}

UpdateTreeNode* FormatTreeNode::makePlannedMember(unsigned long long k) const
{
    const MemberPlan* plan = memberPlan();
    // k is 1-based, and a value outside 1 to the plan's size names no member.
    if (plan == nullptr || k < 1 || k > plan->members.size())
        return nullptr;
    // A member that was already made is returned as it is, so each child is built at most once.
    if (UpdateTreeNode* made = memberSlot(k))
        return made;
    const MemberPlan::Member& planned = plan->members[static_cast<std::size_t>(k - 1)];
    const TypeItem fieldType{TYPE_INDEX(planned.field)};
    const _TYPE_ENTRY* field = nodeTypeEntry(fieldType);
    if (field == nullptr)
        return nullptr;
    Reference<UpdateTreeNode> child;
    if (planned.kind == MemberPlan::baseClass) {
        // The node keeps the base-class record: its offset, location
        // expression or virtual-base form is what locates the part.
        child = Reference<UpdateTreeNode>(new UpdateTreeNode(TypeItem(field->baseclass.baseType), fieldType, ""));
        child->markFixed();
    } else {
        const TNclassmember& member = field->member;
        const TypeItem type(member.memberType);
        if (planned.kind == MemberPlan::staticMember) {
            // A static member gets offset 0 and is read at the address fixed during planning.
            child = Reference<UpdateTreeNode>(new UpdateTreeNode(type, member.name, 0));
            child->setFlags(flagStaticMember);
            child->setStaticAddress(planned.address);
        } else {
            const std::string name = displayedMemberName(member);
            child = Reference<UpdateTreeNode>(new UpdateTreeNode(type, name.c_str(), planned.offset));
            // A lost member takes the same static form, so it is read at address 0 rather than at
            // an offset.
            if (planned.kind == MemberPlan::lostMember) {
                child->setFlags(flagStaticMember);
                child->setStaticAddress(planned.address);
            }
        }
    }
    // The child is recorded under k, which is where memberSlot looks on the next request.
    addMember(child, k);
    return child.get();
}

std::uint16_t FormatTreeNode::QueryClassInfo(unsigned int& members, unsigned int& bases, TYPE_INDEX& index) const
{
    setInternalRepresentation();
    fixFormatType();
    // index is set before the detached check, so the caller receives it even when the query fails.
    index = dataType().typeIndex().typeIndex();
    if (isDetached())
        return statusFailure;
    // A plan is built only while the node has no children; otherwise the counts come from the
    // children that exist.
    if (!hasChildren()) {
        const _TYPE_ENTRY* e = nodeTypeEntry(formatType_);
        if (e != nullptr && e->leaf == TE_REFERENCE) {
            const _TYPE_ENTRY* referent = nodeTypeEntry(TypeItem(TYPE_INDEX(e->reference.referent)));
            if (referent == nullptr || !isClassLeaf(referent->leaf))
                return statusFailure;
            // The node is marked as reached through a reference, and the referent's members are
            // planned.
            const_cast<FormatTreeNode*>(this)->setFlags(flagReference);
            e = referent;
        }
        if (e == nullptr || !isClassLeaf(e->leaf))
            return statusFailure;
        const _TYPE_ENTRY* fields = nodeTypeEntry(TypeItem(TYPE_INDEX(e->klass.fieldList)));
        // The class's field list must be a list of types; anything else fails with no counts.
        if (fields == nullptr || fields->leaf != TE_LIST || fields->list.kind != TE_LIST_TYPES)
            return statusFailure;
        // The members are counted here and each made when it is first asked
        // for. All of them or none: a member that fails (a static member
        // whose storage the host cannot locate) leaves no part of a list
        // that a later query would take as the whole.
        auto plan = std::make_unique<MemberPlan>();
        for (const TNtypeListNode* n = fields->list.first.types; n != nullptr; n = n->next) {
            const TypeItem fieldType(n->type);
            const _TYPE_ENTRY* field = nodeTypeEntry(fieldType);
            // Fields with no entry are skipped, and planField's false result, for a field that is
            // not shown, is ignored.
            if (field != nullptr)
                planField(fieldType, *field, *plan);
        }
        // A class without members has no children, as when they were all
        // made at once.
        if (!plan->members.empty()) {
            // The plan is now complete, so spare capacity is released before it is stored.
            plan->members.shrink_to_fit();
            setMemberPlan(std::move(plan));
        }
    }
    members = 0;
    bases = 0;
    if (const MemberPlan* plan = memberPlan()) {
        bases = static_cast<unsigned>(plan->bases.size());
        // Members are the entries that are not bases: a plan of 7 entries with 2 bases reports 5
        // members and 2 bases.
        members = static_cast<unsigned>(plan->members.size()) - bases;
        return 0;
    }
    // Children made otherwise (an array's elements, those let go
    // included, are members here).
    for (unsigned long long n = 1; n <= childCount(); ++n) {
        const UpdateTreeNode* c = recordedChild(n);
        if (c != nullptr && (c->flags() & flagBaseClass) != 0)
            ++bases;
        else
            ++members;
    }
    return 0;
}

std::uint16_t FormatTreeNode::QueryClassBaseClassInfo(unsigned int n, UpdateTreeNode*& node, unsigned char*& name,
                                                      unsigned int& flags) const
{
    setInternalRepresentation();
    if (isDetached())
        return statusFailure;
    countAgain();
    UpdateTreeNode* found = nullptr;
    if (const MemberPlan* plan = memberPlan()) {
        // n is 1-based, and the base is made on demand from its position in the plan.
        if (n >= 1 && n <= plan->bases.size())
            found = makePlannedMember(plan->bases[n - 1] + 1ULL);
    } else {
        unsigned i = 0;
        for (unsigned long long k = 1; k <= childCount() && found == nullptr; ++k) {
            const UpdateTreeNode* c = recordedChild(k);
            // Without a plan, the answer is the nth child that carries the base-class flag; i
            // advances only for such children.
            if (c != nullptr && (c->flags() & flagBaseClass) != 0 && ++i == n)
                found = const_cast<UpdateTreeNode*>(c);
        }
    }
    if (found == nullptr)
        return statusFailure;
    node = found;
    name = const_cast<unsigned char*>(found->memberName());
    // No flags are reported for a base class.
    flags = 0;
    return 0;
}

const char* FormatTreeNode::setFormattedValue(const ByteString& text) const
{
    // The text is kept in the node, and the pointer returned refers to that copy until the next
    // call replaces it.
    formattedValue_ = text;
    return reinterpret_cast<const char*>(formattedValue_.data());
}
