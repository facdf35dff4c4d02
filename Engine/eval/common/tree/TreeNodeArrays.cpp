/*
 * Answers the array queries for a program's array. The outer dimension is read from the node's
 * data-item type, and kept when the debugging information fixes it. The element count is reported
 * from that dimension. An element node is made on its first request, with a name in the language's
 * subscript form and an offset of (index − 1) × element length, and elementAt finds it again
 * afterwards. The overload of programArrayElement that takes a dimension lets a walk ask for the
 * dimension once and then fetch many elements.
 */
#include "tree/TreeNode.h"

#include <cctype>
#include <limits>

#include "HostRecordAccess.h"
#include "HostStatusCodes.h"
#include "services/DescriptorValueMemo.h"
#include "services/EvaluationEnvironment.h"
#include "services/InvalidOp.h"
#include "services/SVC.h"
#include "tree/FormatTreeNode.h"
#include "tree/SqlHostVariable.h"
#include "tree/UpdateTreeNode.h"

// The array queries of a program's arrays: C, C++, Fortran and UPC arrays
// and COBOL tables. An element is made when it is first asked for and found
// again by its index, so expanding n elements costs n times one.

namespace {

// The function name traced when an element's type cannot be had.
const char elementName_[] = "UBYTE2 TreeNode::programArrayElement(UBYTE8, UpdateTreeNode*&) const";

// The outermost dimension of an array type; false when it cannot be had.
bool outerDimension(const TypeItem& array, TypeItem::Dimension& dimension)
{
    // getDimension reports a type it cannot measure by throwing, and that becomes false here.
    try {
        array.getDimension(dimension);
    } catch (const InvalidOp&) {
        return false;
    }
    // An unknown or negative count, or a zero element length, is rejected, because
    // programArrayElement compares indexes with the count and divides by the length.
    return !dimension.countUnknown && dimension.count >= 0 && dimension.length != 0;
}

bool constantBlock(const DwarfBlock* block)
{
    std::int64_t value = 0;
    // A block counts only when it is present and DescriptorValueMemo::constant evaluates it to a
    // constant; the value itself is not used.
    return block != nullptr && DescriptorValueMemo::constant(dwarfBlockBytes(block), dwarfBlockLength(block), value);
}

// Whether the outer dimension of an array type is fixed by the debugging
// information: a Fortran array whose lower bound, extent (or upper bound)
// and stride are constants, and its allocation and association states too
// where it has them.
bool fixedDimension(const TypeItem& array)
{
    // A type index of module 0 is treated as having no entry, so such a type never counts as
    // fixed.
    const _TYPE_ENTRY* e = array.typeIndex().module() == 0 ? nullptr : array.typeEntry();
    if (e == nullptr || e->leaf != TE_F90_DESC_ARRAY)
        return false;
    const TNf90descarray& r = e->f90descarray;
    return constantBlock(r.lowerBound) && constantBlock(r.stride) &&
           (r.extent != nullptr ? constantBlock(r.extent) : constantBlock(r.upperBound)) &&
           (r.allocation == nullptr || constantBlock(r.allocation)) &&
           (r.association == nullptr || constantBlock(r.association));
}

} // namespace

bool TreeNode::arrayDimension(TypeItem::Dimension& dimension) const
{
    // A kept dimension is returned without asking the type again, until the type is set again.
    if ((flags2_ & flag2DimensionKept) != 0) {
        dimension = fixedDimension_;
        return true;
    }
    const TypeItem& array = typeOfDataItem();
    if (!outerDimension(array, dimension))
        return false;
    // Only a dimension the debugging information fixes is kept; any other is asked for on each
    // call, since the program may change it.
    if (fixedDimension(array)) {
        fixedDimension_ = dimension;
        flags2_ |= flag2DimensionKept;
    }
    return true;
}

std::string TreeNode::elementName(unsigned long long index, std::int64_t lower) const
{
    std::string name(reinterpret_cast<const char*>(name_.data()), name_.length());
    // For example, a lower bound of 0 and index 1 give subscript 0, and a lower bound of 1 and
    // index 3 give 3.
    const long long subscript = lower + static_cast<long long>(index) - 1;
    const int language = environmentLanguage();
    if (language == EvaluationEnvironment::languageCOBOL) {
        // A group member's name carries its level ("05 TAB"): the element
        // is written without it, a table in a table as TAB(1, 2).
        if (name.size() > 3 && std::isdigit(static_cast<unsigned char>(name[0])) &&
            std::isdigit(static_cast<unsigned char>(name[1])) && name[2] == ' ')
            name.erase(0, 3);
        // A name already ending in ')' is an element of an outer table, so its subscript list is
        // extended: TAB(1) becomes TAB(1, 2) for subscript 2.
        if (!name.empty() && name.back() == ')')
            return name.substr(0, name.size() - 1) + ", " + std::to_string(subscript) + ")";
        return name + "(" + std::to_string(subscript) + ")";
    }
    if (language == EvaluationEnvironment::languageFortran)
        return name + "(" + std::to_string(subscript) + ")";
    // A simple or already subscripted name takes the brackets directly; any other name is put in
    // parentheses first, so that the subscript applies to the whole expression.
    if (simpleName(name_.data()) || (!name.empty() && name.back() == ']'))
        return name + "[" + std::to_string(subscript) + "]";
    return "(" + name + ")[" + std::to_string(subscript) + "]";
}

std::uint16_t TreeNode::programArrayInfo(unsigned int& count, int& flag) const
{
    setInternalRepresentation();
    TypeItem::Dimension dimension;
    if (!arrayDimension(dimension)) {
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Not a valid array. Number of elements is %d", 0);
        return statusFailure;
    }
    const std::uint64_t n = static_cast<std::uint64_t>(dimension.count);
    // A count beyond an unsigned is reported as the unsigned maximum; the element query still
    // accepts indexes up to the true count.
    count = n > std::numeric_limits<unsigned>::max() ? std::numeric_limits<unsigned>::max() : static_cast<unsigned>(n);
    flag = 1;
    return 0;
}

std::uint16_t TreeNode::programArrayElement(unsigned long long index, UpdateTreeNode*& node) const
{
    setInternalRepresentation();
    TypeItem::Dimension dimension;
    if (!arrayDimension(dimension))
        return statusFailure;
    return programArrayElement(index, node, dimension);
}

bool TreeNode::programArrayDimension(TypeItem::Dimension& dimension) const
{
    // The root of an array section's result is excluded, because its elements are not found by
    // this walk.
    if (!programArrayNode() || (isRootNode() && dataType_.hasFlag(TypeFlags::arraySection)))
        return false;
    setInternalRepresentation();
    return arrayDimension(dimension);
}

std::uint16_t TreeNode::programArrayElement(unsigned long long index, UpdateTreeNode*& node,
                                            const TypeItem::Dimension& dimension) const
{
    const TypeItem& array = typeOfDataItem();
    // Indexes run from 1 to the count; 0, and any index past the count, fail.
    if (index < 1 || index > static_cast<std::uint64_t>(dimension.count))
        return statusFailure;
    // Rejects an index whose offset (index − 1) × length would not fit a signed 64-bit offset. The
    // check divides, so the product itself never overflows.
    if (index - 1 > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) / dimension.length)
        return statusFailure;
    // An element already made, and not let go, is returned as it is, so a repeated query makes no
    // second node.
    if (UpdateTreeNode* made = elementAt(index)) {
        node = made;
        return 0;
    }
    std::string name;
    const _TYPE_ENTRY* e = array.typeIndex().module() == 0 ? nullptr : array.typeEntry();
    const auto* formatting = dynamic_cast<const FormatTreeNode*>(this);
    // A Fortran descriptor array under a formatting node takes its name from
    // FortranArrayElementName, which is given one byte less than the buffer; every other array
    // uses elementName.
    if (e != nullptr && e->leaf == TE_F90_DESC_ARRAY && formatting != nullptr) {
        char text[512];
        const int n = formatting->FortranArrayElementName(const_cast<UBYTE1*>(name_.data()), static_cast<BYTE4>(index),
                                                          text, sizeof text - 1);
        name.assign(text, static_cast<std::size_t>(n));
    } else {
        name = elementName(index, dimension.lower);
    }
    const TypeItem* element = nullptr;
    try {
        element = &array.dereference();
    } catch (const InvalidOp&) {
        SVC::fTrace(elementName_, __LINE__, "Element type is invalid for array %s", name_.data());
        return statusFailure;
    }
    // The element's offset within the array: for example, index 3 with an element length of 8
    // gives offset 16.
    Reference<UpdateTreeNode> child(
        new UpdateTreeNode(*element, name.c_str(), static_cast<std::int64_t>((index - 1) * dimension.length)));
    // Recorded under its index, so the next query finds it through elementAt; the parent keeps its
    // own counted reference to it.
    const_cast<TreeNode*>(this)->addElement(child, index);
    node = child.get();
    return 0;
}
