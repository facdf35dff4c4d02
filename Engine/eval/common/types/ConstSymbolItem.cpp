/*
 * Makes an enumerator into a constant symbol: its own pseudo record, of kind SE_CONSTANT, points
 * at the value the symbol holds, laid out as a static member.
 */
#include "types/ConstSymbolItem.h"

ConstSymbolItem::ConstSymbolItem(const char* name, const TypeItem& enumeration, ScopeItem& scope, std::uint64_t value,
                                 std::uint32_t underlyingSize)
    : SymbolItem(enumeration, scope, name, false), cell_(value)
{
    pseudo_.typed.kind = SE_CONSTANT;
    pseudo_.typed.flags = 0;
    pseudo_.typed.name = name;
    pseudo_.typed.type = enumeration.unsimplifiedTypeIndex();
    // The record points into this symbol, so it is valid only while the symbol lives.
    pseudo_.typed.u.value = &cell_;
    entry_ = &pseudo_;
    isConstant_ = true;
    addressState_ = addressCached;
    member_.size = underlyingSize;
    member_.flags = MemberLayout::staticMember;
}
