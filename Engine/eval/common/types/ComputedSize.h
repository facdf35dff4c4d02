#ifndef NORVEXA_TYPES_COMPUTEDSIZE_H
#define NORVEXA_TYPES_COMPUTEDSIZE_H

#include <cstdint>

#include "HostRecords.h"

class TypeItem;

// Sizes the host computes from the debuggee's memory: a COBOL table of
// OCCURS DEPENDING ON and each group holding it. TypeItem::typeSize answers
// 0 for one the host cannot compute now, which no operation may take for the
// item's length.
namespace computedsize {

// The entry of a leaf-88 qualifier, the type of an item that carries
// condition names, where it is met unsimplified (the pointee of an item's
// address): every question below is asked of the type it qualifies. Null
// for any other type.
const _TYPE_ENTRY* conditionQualifierEntry(const TypeItem& type);

// Whether the host computes the type's size from the debuggee's memory.
bool isComputed(const TypeItem& type);
// Whether it does and cannot compute it now (a count outside its table's
// bounds, or count bytes that are no number).
bool isUnknown(const TypeItem& type);

// The value of a DWARF expression the host computes (a size or a count):
// the whole value, 64 bits unless the host says it is 32 bits wide. Throws
// InvalidOp where the host fails.
std::uint64_t value(const DwarfLocation& expression);

// The largest length of a COBOL group that holds the DEPENDING ON item of
// the table within it, which a move into the group writes whatever the
// count: the host's (TNclass::maximumSize), never more than its table's
// bounds and element size give; 0 for any other type, and where the records
// give no bounds.
std::uint64_t maximumSize(const TypeItem& type);

// The length a store into an item of the type writes: a group's largest
// (maximumSize) where it has one, else the type's size.
std::uint64_t receivingSize(const TypeItem& type);

// Refuses a move into a COBOL group that holds a table of OCCURS DEPENDING
// ON where the host's records do not tell the length the move writes
// (RTRC_UntoldGroupLength, naming the item, else the group's record): a group marked as holding the
// table's count without a largest length, or an unmarked group whose table
// gives no record of its count, which may hold the count or not. A host
// that gives the table's record marks every group that holds its count, so
// an unmarked group beside such a record is moved into at the length its
// count gives. Any other type passes.
void refuseUntoldLength(const TypeItem& type, const char* name, const char* function, unsigned line);

// Refuses an item of the type, whose length the host cannot compute now
// (isUnknown), naming its table's count, the count's value and the table's
// bounds where the host's records tell them (RTRC_BadDependingOnCount),
// else naming the item (RTRC_BadODOObjectValue with name).
[[noreturn]] void refuseUnknown(const TypeItem& type, const char* name, const char* function, unsigned line);

} // namespace computedsize

#endif
