#ifndef NORVEXA_TYPES_ENVIRONMENTTYPES_H
#define NORVEXA_TYPES_ENVIRONMENTTYPES_H

// The part of the type model that the host services and evaluation context
// reach against the order of building: the evaluation environment keeps its
// type cache, scopes, created types (and their index) and template
// descriptions; the host
// services look among the created types; a debuggee location dereferences
// through a pointer type; the parallel-language session reads the thread
// counts from variables of the file scope. The services include the type model only through
// this header.
#include "types/CreatedTypeIndex.h"
#include "types/CreatedTypeItem.h"
#include "types/ScopeItem.h"
#include "types/SymbolItem.h"
#include "types/TemplateItem.h"
#include "types/TypeCache.h"
#include "types/TypeItem.h"

#endif
