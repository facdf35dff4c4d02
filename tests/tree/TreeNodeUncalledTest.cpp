/*
 * Checks the lowest subscript that QueryArrayBaseIndex reports for each form of array type. A
 * plain array starts at 0 and a COBOL table at 1. A Fortran descriptor array takes its bound from
 * its DWARF lower-bound expression, which here evaluates to 5. A VUM array raises RTRC_FIXME and
 * sets no base.
 */
#include <gtest/gtest.h>

#include "tree/TreeFixture.h"

namespace {

// Members nothing in the library calls yet, driven directly.
class TreeNodeUncalledTest : public TreeTest {};

TEST_F(TreeNodeUncalledTest, ArrayBaseIndexByArrayForm)
{
    HostRecordStore& records = host.records();
    TYPE_INDEX table{};
    records.newType(TE_COBOL_TABLE, &table).cobolTable.elementType = TYPE_INDEX{0, 130};
    TYPE_INDEX descriptor{};
    _TYPE_ENTRY& d = records.newType(TE_F90_DESC_ARRAY, &descriptor);
    d.f90descarray.elementType = TYPE_INDEX{0, 130};
    d.f90descarray.lowerBound = records.dwarfBlock({0x35}); // lit5
    TYPE_INDEX vum{};
    records.newType(TE_VUM_ARRAY, &vum).modifier.type = TYPE_INDEX{0, 130};

    struct Case {
        TYPE_INDEX type;
        int base;
        int code;
    } cases[] = {
        {records.arrayType(TYPE_INDEX{0, 130}, 16), 0, 0},
        {table, 1, 0},
        {descriptor, 5, 0},
        {vum, 0, InvalidOp::RTRC_FIXME},
    };
    for (const Case& c : cases) {
        auto a = root(TypeItem(c.type), "a");
        int base = -1;
        // The base is checked only when nothing was raised; -1 shows whether the call wrote it.
        EXPECT_EQ(raisedCode([&] { a->QueryArrayBaseIndex(base); }), c.code);
        if (c.code == 0) {
            EXPECT_EQ(base, c.base);
        }
    }
}

} // namespace
