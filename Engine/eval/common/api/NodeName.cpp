#include "api/NodeName.h"

#include <string>

#include "api/BaseMemberPath.h"
#include "api/SimpleName.h"
#include "services/EvaluationEnvironment.h"
#include "services/InvalidOp.h"
#include "tree/UpdateTreeNode.h"

namespace {

constexpr int languageCobol = 6;

constexpr DBG_REPS repArray = 11;
constexpr DBG_REPS repStructureFirst = 12;
constexpr DBG_REPS repStructureLast = 15;
constexpr DBG_REPS repAddress = 19;

const char nodeNameSignature[] = "ByteString nodeName(UpdateTreeNode&)";

std::string text(const unsigned char* bytes)
{
    return bytes != nullptr ? reinterpret_cast<const char*>(bytes) : "";
}

bool isCobol(const UpdateTreeNode& node)
{
    EvaluationEnvironment* environment = node.internalRep();
    if (environment == nullptr)
        throw InvalidOp(InvalidOp::RTRC_AssertFail, nodeNameSignature, __LINE__);
    return environment->language() == languageCobol;
}

bool isFortran(const UpdateTreeNode& node)
{
    EvaluationEnvironment* environment = node.internalRep();
    if (environment == nullptr)
        throw InvalidOp(InvalidOp::RTRC_AssertFail, nodeNameSignature, __LINE__);
    return environment->language() == EvaluationEnvironment::languageFortran;
}

// The declared subscript of an element node of a Fortran array: the lower
// bound of the dimension its parent walks plus its index (from 1) less 1.
long long fortranSubscript(const UpdateTreeNode& array, const UpdateTreeNode& element)
{
    if (element.elementIndex() == 0)
        throw InvalidOp(InvalidOp::RTRC_AssertFail, nodeNameSignature, __LINE__);
    TypeItem::Dimension dimension;
    array.typeOfDataItem().getDimension(dimension);
    return dimension.lower + static_cast<long long>(element.elementIndex()) - 1;
}

// Whether an element's subscript may follow the parent's text as it
// stands: a simple name, or a text ending in a subscript that is no cast's
// operand ((T)a[1] is a cast of a[1]).
bool subscripted(const std::string& p)
{
    return (p.back() == ']' && p.front() != '(') || isSimpleName(p.c_str());
}

std::string expression(const UpdateTreeNode& node)
{
    const std::string member = text(node.memberName());
    const TreeNode* parentNode = node.parent();
    if (parentNode == nullptr)
        return member;
    const UpdateTreeNode* parent = dynamic_cast<const UpdateTreeNode*>(parentNode);
    if (parent == nullptr)
        throw InvalidOp(InvalidOp::RTRC_AssertFail, nodeNameSignature, __LINE__);
    const std::string p = expression(*parent);
    if (p.empty())
        return member;

    // The parent's representation tells what its children are; where it
    // does not (a character array shown as text, a character pointer shown
    // as the text it points at), the parent's type does.
    const DBG_REPS rep = parent->shownIn();
    const TypeItem& parentType = parent->typeOfDataItem();
    const bool elements = rep == repArray || (rep != repAddress && parentType.hasFlag(TypeFlags::array));
    const bool target = !elements && (rep == repAddress || parentType.hasFlag(TypeFlags::pointer));
    if (rep >= repStructureFirst && rep <= repStructureLast) {
        if ((node.flags() & TreeNode::flagBaseClass) != 0 || member.empty())
            return p;
        if (isCobol(node))
            return withoutLevel(member) + " OF " + p;
        const std::string inBase = baseMemberExpression(node, p);
        if (!inBase.empty())
            return inBase;
        return isSimpleName(p.c_str()) ? p + "." + member : "(" + p + ")." + member;
    }
    if (elements) {
        if (isFortran(node)) {
            // The evaluator reads a Fortran element in brackets, the last
            // dimension first, with the array's declared bounds: the
            // element of index k (from 1) of arr(3) is arr[k].
            const std::string subscript = "[" + std::to_string(fortranSubscript(*parent, node)) + "]";
            return subscripted(p) ? p + subscript : "(" + p + ")" + subscript;
        }
        const bool cobol = isCobol(node);
        const std::string::size_type open = member.rfind(cobol ? '(' : '[');
        const std::string subscript = open == std::string::npos ? std::string() : member.substr(open);
        // An element of a COBOL table within a table takes one list of
        // subscripts, the outermost first: TB(1) then K3(2) is
        // K3 OF TB OF REC(1, 2), which the evaluator reads back.
        if (cobol && p.back() == ')' && subscript.size() > 1)
            return p.substr(0, p.size() - 1) + ", " + subscript.substr(1);
        if (cobol || subscripted(p))
            return p + subscript;
        return "(" + p + ")" + subscript;
    }
    if (target)
        return isSimpleName(p.c_str()) ? "*" + p : "*(" + p + ")";
    throw InvalidOp(InvalidOp::RTRC_IncompatTypes, nodeNameSignature, __LINE__);
}

} // namespace

ByteString nodeName(UpdateTreeNode& node)
{
    const std::string name = expression(node);
    return ByteString(reinterpret_cast<const unsigned char*>(name.data()), static_cast<unsigned>(name.size()));
}
