#ifndef NORVEXA_MACHINE_FORTRANPOINTERTARGET_H
#define NORVEXA_MACHINE_FORTRANPOINTERTARGET_H

#include "machine/StackItem.h"
#include "services/DebuggeeLocation.h"
#include "services/InvalidOp.h"
#include "types/TypeItem.h"

// Moves the location of a Fortran pointer's descriptor to the pointer's
// target: RTRC_FortranPointerNotAllocated or
// RTRC_FortranPointerNotAssociated when it has none.
inline void moveToFortranPointerTarget(const TypeItem& pointer, DebuggeeLocation& where)
{
    if (!pointer.isAllocated())
        throw InvalidOp(InvalidOp::RTRC_FortranPointerNotAllocated, __PRETTY_FUNCTION__, __LINE__);
    if (!pointer.isAssociated())
        throw InvalidOp(InvalidOp::RTRC_FortranPointerNotAssociated, __PRETTY_FUNCTION__, __LINE__);
    if (!pointer.dereference(where))
        where.dereference(&pointer);
}

// A Fortran POINTER that is not associated, or an ALLOCATABLE that is not
// allocated, is pushed without a value: it takes no part in an operation, a
// conversion, a subscript or a store (RTRC_FortranPointerNotAllocated,
// RTRC_FortranPointerNotAssociated).
inline void requireFortranValue(const StackItem& item)
{
    if (!item.isAllocated())
        throw InvalidOp(InvalidOp::RTRC_FortranPointerNotAllocated, __PRETTY_FUNCTION__, __LINE__);
    if (!item.isAssociated())
        throw InvalidOp(InvalidOp::RTRC_FortranPointerNotAssociated, __PRETTY_FUNCTION__, __LINE__);
}

#endif
