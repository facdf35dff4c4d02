/*
 * Each constructor builds the TreeNode base and then makes the given type the node's format type
 * through setFormatType, so a node has a format type from the start.
 */
#include "tree/FormatTreeNode.h"

FormatTreeNode::FormatTreeNode(const TypeItem& type, const TypeItem& parentType, const char* name)
    : TreeNode(type, parentType, name, nullptr)
{
    setFormatType(type);
}

FormatTreeNode::FormatTreeNode(const TypeItem& type, const char* name, std::int64_t offset)
    : TreeNode(type, name, offset, nullptr)
{
    setFormatType(type);
}

// The name is moved into the base and not copied.
FormatTreeNode::FormatTreeNode(const TypeItem& type, ByteString&& name, std::int64_t offset)
    : TreeNode(type, std::move(name), offset)
{
    setFormatType(type);
}

FormatTreeNode::~FormatTreeNode() = default;
