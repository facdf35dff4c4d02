#include "types/CreatedPointerTypeItem.h"

#include "services/EvaluationEnvironment.h"

CreatedPointerTypeItem::CreatedPointerTypeItem(const TypeItem& pointee)
{
    fill(pointee);
    // The target is made once, for the pointer's flags and for the key the
    // created-type index finds the pointer by.
    TypeItem target{TYPE_INDEX(record.pointer.target)};
    target.simplify();
    finish(target);
}

CreatedPointerTypeItem::CreatedPointerTypeItem(const TypeItem& pointee, const TypeItem& simplifiedPointee)
{
    fill(pointee);
    finish(simplifiedPointee);
}

void CreatedPointerTypeItem::fill(const TypeItem& pointee)
{
    const bool shared = pointee.hasFlag(TypeFlags::upcShared);
    TNpointer& r = record.pointer;
    r.leaf = TE_POINTER;
    if (shared)
        r.flags = TNpointer_ToShared;
    else
        r.flags = EvaluationEnvironment::currentRep()->addressSize() == 8 ? TNpointer_Bytes8 : TNpointer_Bytes4;
    r.target = pointee.unsimplifiedTypeIndex();
    r.name = "";
    useInlineEntry();
    if (shared)
        flags.add(TypeFlags::pointerToShared);
}

void CreatedPointerTypeItem::finish(const TypeItem& target)
{
    const EvaluatorTypeIndex& simplified = target.typeIndex();
    notePointerTarget(TYPE_INDEX{simplified.module(), simplified.index()});
    try {
        flags.setForPointer(*this, target);
    } catch (...) {
        // The flags stay uncomputed: the simplification below computes them
        // as for any pointer and meets the failure itself.
    }
    simplifyBase();
    constructed = true;
}
