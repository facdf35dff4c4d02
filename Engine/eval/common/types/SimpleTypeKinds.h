#ifndef NORVEXA_TYPES_SIMPLETYPEKINDS_H
#define NORVEXA_TYPES_SIMPLETYPEKINDS_H

#include "types/TypeKind.h"

// Whether TypeItem::simpleType(kind) may answer: false for a kind that has
// no simple type (asking would refuse it), so that a caller that can do
// without one need not ask; true for the others, though a kind the debugger
// does not support is still refused there.
bool hasSimpleType(TypeKind kind);

#endif
