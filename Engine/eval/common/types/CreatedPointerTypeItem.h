#ifndef NORVEXA_TYPES_CREATEDPOINTERTYPEITEM_H
#define NORVEXA_TYPES_CREATEDPOINTERTYPEITEM_H

#include "types/CreatedTypeItem.h"

// A pointer (leaf 25) made by the evaluator. A pointer to a UPC shared type
// is a pointer to shared.
class CreatedPointerTypeItem : public CreatedTypeItem {
public:
    explicit CreatedPointerTypeItem(const TypeItem& pointee);
    // As above, for a pointee its caller has simplified already: the target
    // is read from it instead of being made again from its index.
    CreatedPointerTypeItem(const TypeItem& pointee, const TypeItem& simplifiedPointee);
    ~CreatedPointerTypeItem() override = default;

private:
    // The record, from the pointee.
    void fill(const TypeItem& pointee);
    // Notes the target's key, sets the flags and ends construction.
    void finish(const TypeItem& target);
};

#endif
