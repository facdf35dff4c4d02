#include "api/BaseMemberPath.h"

#include <cstring>
#include <vector>

#include "HostRecordAccess.h"
#include "api/SimpleName.h"
#include "services/InvalidOp.h"
#include "tree/NodeTypes.h"
#include "tree/UpdateTreeNode.h"
#include "types/TypeDepthGuard.h"
#include "types/TypeItem.h"

namespace {

const char signature[] = "std::string baseMemberExpression(const UpdateTreeNode&, const std::string&)";

// The class entry of a type (through a reference); null for anything else.
const _TYPE_ENTRY* classEntry(const TypeItem& type)
{
    const _TYPE_ENTRY* e = nodeTypeEntry(type);
    if (e != nullptr && e->leaf == TE_REFERENCE)
        e = nodeTypeEntry(TypeItem(TYPE_INDEX(e->reference.referent)));
    return e != nullptr && isClassLeaf(e->leaf) ? e : nullptr;
}

// Calls visit with each entry of a class's field list (bases and members,
// in the host's order).
template <class Visit>
void forEachField(const _TYPE_ENTRY& klass, Visit visit)
{
    const _TYPE_ENTRY* fields = nodeTypeEntry(TypeItem(TYPE_INDEX(klass.klass.fieldList)));
    if (fields == nullptr || fields->leaf != TE_LIST || fields->list.kind != TE_LIST_TYPES)
        return;
    unsigned steps = 0;
    for (const TNtypeListNode* n = fields->list.first.types; n != nullptr; n = n->next) {
        TypeDepthGuard::checkListStep(steps++, signature, __LINE__);
        if (const _TYPE_ENTRY* field = nodeTypeEntry(TypeItem(n->type)))
            visit(*field);
    }
}

// Whether a class declares a data member of the name itself, and whether
// that member is static.
enum class Declared {
    none,
    member,
    staticMember
};

Declared declares(const TypeItem& type, const std::string& name)
{
    const _TYPE_ENTRY* klass = classEntry(type);
    Declared found = Declared::none;
    if (klass != nullptr)
        forEachField(*klass, [&](const _TYPE_ENTRY& field) {
            if (found == Declared::none && field.leaf == TE_MEMBER && field.member.name != nullptr &&
                name == field.member.name)
                found = memberIsStatic(field.member) ? Declared::staticMember : Declared::member;
        });
    return found;
}

// The ways from a class down to its parts of class `part` (the class
// itself one), counted up to 2: as the evaluator looks a base up, a class
// reached by two ways is ambiguous.
unsigned ways(const TypeItem& from, const TypeItem& part)
{
    if (from == part)
        return 1;
    const TypeDepthGuard depth(signature, __LINE__);
    const _TYPE_ENTRY* klass = classEntry(from);
    unsigned count = 0;
    if (klass != nullptr)
        forEachField(*klass, [&](const _TYPE_ENTRY& field) {
            if (field.leaf == TE_BASECLASS && count < 2)
                count += ways(TypeItem(field.baseclass.baseType), part);
        });
    return count < 2 ? count : 2;
}

// C++'s look-up of a member name in a class: the class's own member, else
// what its bases find, each base part on its own (a static member found in
// two parts of one class is one member). Counts the members found (up to
// 2) and tells whether one of them is the member at the end of path[at..]
// (path[at] is the class looked in, each next class a direct base of the
// one before).
struct LookUp {
    unsigned found = 0;
    bool reached = false;
    std::vector<TypeItem> statics; // the classes whose static member was found
};

void lookUp(const TypeItem& type, const std::string& name, const std::vector<TypeItem>& path, std::size_t at,
            bool along, LookUp& out)
{
    if (out.found >= 2)
        return;
    const bool end = along && at + 1 == path.size();
    const Declared declared = declares(type, name);
    if (declared != Declared::none) {
        bool again = false;
        for (const TypeItem& owner : out.statics)
            again = again || owner == type;
        if (declared == Declared::staticMember && again) {
            out.reached = out.reached || end;
            return;
        }
        if (declared == Declared::staticMember)
            out.statics.push_back(type);
        ++out.found;
        out.reached = out.reached || end;
        return;
    }
    const TypeDepthGuard depth(signature, __LINE__);
    const _TYPE_ENTRY* klass = classEntry(type);
    if (klass != nullptr)
        forEachField(*klass, [&](const _TYPE_ENTRY& field) {
            if (field.leaf != TE_BASECLASS)
                return;
            const TypeItem base(field.baseclass.baseType);
            const bool next = along && at + 1 < path.size() && path[at + 1] == base;
            lookUp(base, name, path, at + 1, next, out);
        });
}

// Whether the name looked up in path[at] finds the member at the end of
// the path, and nothing else.
bool findsOnly(const std::string& name, const std::vector<TypeItem>& path, std::size_t at)
{
    LookUp out;
    lookUp(path[at], name, path, at, true, out);
    return out.found == 1 && out.reached;
}

// A class's name as a qualifier or cast takes it: one identifier; empty
// otherwise.
std::string className(const TypeItem& type)
{
    const char* name = type.shortTypeName();
    if (name == nullptr || *name == '\0')
        return std::string();
    for (const char* c = name; *c != '\0'; ++c) {
        const bool letter = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || *c == '_';
        if (!letter && (c == name || *c < '0' || *c > '9'))
            return std::string();
    }
    return name;
}

} // namespace

std::string baseMemberExpression(const UpdateTreeNode& member, const std::string& object)
{
    // The classes from the object's down to the part that holds the member.
    std::vector<TypeItem> path;
    const TreeNode* part = member.parent();
    for (; part != nullptr && (part->flags() & TreeNode::flagBaseClass) != 0; part = part->parent())
        path.insert(path.begin(), part->dataType());
    if (path.empty())
        return std::string();
    if (part == nullptr)
        throw InvalidOp(InvalidOp::RTRC_AssertFail, signature, __LINE__);
    path.insert(path.begin(), part->typeOfDataItem());

    const unsigned char* memberName = member.memberName();
    const std::string name = memberName != nullptr ? reinterpret_cast<const char*>(memberName) : "";
    std::string text = object;
    std::size_t at = 0; // the class text has
    for (;;) {
        const std::string prefix = isSimpleName(text.c_str()) ? text + "." : "(" + text + ").";
        // A qualifier: the outermost class that text holds once and in
        // which the name finds the member.
        for (std::size_t q = at + 1; q < path.size(); ++q) {
            const std::string qualifier = className(path[q]);
            if (!qualifier.empty() && ways(path[at], path[q]) == 1 && findsOnly(name, path, q))
                return prefix + qualifier + "::" + name;
        }
        if (findsOnly(name, path, at))
            return prefix + name;
        // Else a cast to the deepest class on the way that text holds
        // once; none where the part below is of a class held twice.
        std::size_t to = path.size();
        for (std::size_t q = path.size() - 1; q > at && to == path.size(); --q)
            if (!className(path[q]).empty() && ways(path[at], path[q]) == 1)
                to = q;
        if (to == path.size())
            throw InvalidOp(InvalidOp::RTRC_IncompatTypes, signature, __LINE__);
        // A cast binds less tightly than a member access: the cast
        // expression is parenthesised, and so is an operand that might not
        // be one postfix expression.
        const bool plain = isSimpleName(text.c_str()) && text.front() != '(';
        text = "((" + className(path[to]) + "&)" + (plain ? text : "(" + text + ")") + ")";
        at = to;
    }
}
