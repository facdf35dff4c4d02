#ifndef NORVEXA_TYPES_COMPUTEDSIZE_H
#define NORVEXA_TYPES_COMPUTEDSIZE_H

class TypeItem;

// Sizes the host computes from the debuggee's memory: a COBOL table of
// OCCURS DEPENDING ON and each group holding it. TypeItem::typeSize answers
// 0 for one the host cannot compute now, which no operation may take for the
// item's length.
namespace computedsize {

// Whether the host computes the type's size from the debuggee's memory.
bool isComputed(const TypeItem& type);
// Whether it does and cannot compute it now (a count outside its table's
// bounds, or count bytes that are no number).
bool isUnknown(const TypeItem& type);

} // namespace computedsize

#endif
