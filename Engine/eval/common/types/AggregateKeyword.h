#ifndef NORVEXA_TYPES_AGGREGATEKEYWORD_H
#define NORVEXA_TYPES_AGGREGATEKEYWORD_H

#include "HostRecords.h"

class TypeItem;

// The keyword that names an aggregate type: a COBOL group is a GROUP (or
// NATIONAL GROUP) whatever its members, one that holds a REDEFINES too;
// elsewhere a union, a class (only where the class record e is given and is
// not marked a struct) or a struct.
const char* aggregateKeyword(const TypeItem& type, const _TYPE_ENTRY* e);

#endif
