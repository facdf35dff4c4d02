/*
 * Tests RuntimeStack::genConvert, which replaces the stack's top item with an item of a target
 * type. Host integer types of any bit width from 1 to 64 become plain integer items of the next
 * whole width, and the value is cut to that width. A target type of 151 leaves a null item and
 * destroys the operand. Register marks, the variable mark and the scope carry over to the new
 * item. Converting one array to another only retypes the same item, and every refused conversion
 * leaves the old top in place. Each case pushes onto the fixture's stack, reads the top back and
 * clears with popAll.
 */
#include <cstring>
#include <memory>
#include <typeindex>
#include <typeinfo>

#include <gtest/gtest.h>

#include "machine/RuntimeStack.h"
#include "machine/StackItemNull.h"
#include "machine/StackItemS.h"
#include "machine/StackItemU.h"
#include "testhost/inprocess/CountingItem.h"
#include "testhost/inprocess/MachineFixture.h"
#include "types/ScopeItem.h"

namespace {

class ConvertTest : public MachineFixture {
protected:
    // CountingItem objects increment this counter when they are destroyed, so a test can tell
    // whether the stack released an operand or kept it.
    int deletions = 0;
};

} // namespace

TEST_F(ConvertTest, BitSizedIntegers)
{
    // Each row gives the target's bit width and signedness, the StackItemS4 source value, and the
    // item class, built-in type index and asSigned value expected after the conversion.
    struct Case {
        UBYTE4 bits;
        bool isUnsigned;
        int source;
        const std::type_info& itemClass;
        unsigned type;
        long long value;
    } cases[] = {
        {1, true, 0x1FF, typeid(StackItemU1), 132, 0xFF},
        {1, false, 0x1FF, typeid(StackItemS1), 128, -1},
        {3, true, -2, typeid(StackItemU1), 132, 0xFE},
        {8, true, 0x1FF, typeid(StackItemU1), 132, 0xFF}, // at bit offset 1 below
        {9, false, 0x18000, typeid(StackItemS2), 129, -32768},
        {16, true, -1, typeid(StackItemU2), 133, 0xFFFF}, // at bit offset 1 below
        {24, true, -1, typeid(StackItemU4), 134, 0xFFFFFFFF},
        {24, false, -1, typeid(StackItemS4), 130, -1},
        {32, false, 7, typeid(StackItemS4), 130, 7}, // at bit offset 1 below
        {33, false, -1, typeid(StackItemS8), 155, -1},
        {40, true, -1, typeid(StackItemU8), 156, -1},
    };
    for (const Case& c : cases) {
        // Offset 1 stops the 8-, 16- and 32-bit rows from being plain-width host integers, so
        // every row is a bit field. The other widths are not plain even at offset 0.
        const UBYTE1 offset = c.bits == 8 || c.bits == 16 || c.bits == 32 ? 1 : 0;
        stack().push(new StackItemS4(rep(), c.source));
        stack().genConvert(TypeItem(host.records().integerType(c.bits, c.isUnsigned, offset)));
        ASSERT_EQ(stack().count(), 1u) << c.bits;
        StackItem& top = *stack().top();
        EXPECT_EQ(std::type_index(typeid(top)), std::type_index(c.itemClass)) << c.bits;
        // A bit-field target gives the new item the built-in index of its class, not the host
        // bit-field type.
        EXPECT_TRUE(top.type().typeIndex() == c.type) << c.bits;
        // The value is cut to the item's width, not to the field's width. With 3 bits, the source
        // -2 lands in a U1 as 0xFE. With 9 signed bits, 0x18000 keeps its low 16 bits, 0x8000, and
        // reads back as -32768.
        EXPECT_EQ(top.asSigned(), c.value) << c.bits;
        // Clearing here lets the count check at the top of the loop see only this row's item.
        stack().popAll();
    }

    // A bit field of no bits or of more than 64 is refused; the operand
    // stays.
    for (UBYTE4 bits : {0u, 65u}) {
        // A raw pointer is kept so the top can be compared by identity after the throw. The stack
        // owns the item once it is pushed.
        StackItemS4* operand = new StackItemS4(rep(), 1);
        stack().push(operand);
        EXPECT_EQ(raisedCode([&] { stack().genConvert(TypeItem(host.records().integerType(bits, true, 2))); }),
                  InvalidOp::RTRC_IncompatTypes)
            << bits;
        // The top is the same object, so nothing was pushed in its place and nothing was released.
        EXPECT_EQ(stack().top(), operand);
        stack().popAll();
    }

    // A host integer of plain width is a plain integer, 64 bits included.
    stack().push(new StackItemS4(rep(), -1));
    const TypeItem wide(host.records().integerType(64, true));
    stack().genConvert(wide);
    const StackItem* converted = stack().top();
    EXPECT_EQ(std::type_index(typeid(*converted)), std::type_index(typeid(StackItemU8)));
    // Unlike the bit-field rows, the item keeps the requested host type itself.
    EXPECT_TRUE(stack().top()->type() == wide);
    // The S4 value -1 widens to 64 set bits.
    EXPECT_EQ(stack().top()->asUnsigned(), ~0ull);
}

TEST_F(ConvertTest, VoidTargetLeavesANullItem)
{
    // The operand has no number to give: nothing is converted.
    stack().push(new CountingItem(rep(), deletions));
    // For index 151 the factory makes a StackItemNull.
    stack().genConvert(TypeItem(151u));
    ASSERT_EQ(stack().count(), 1u);
    EXPECT_NE(dynamic_cast<StackItemNull*>(stack().top()), nullptr);
    EXPECT_TRUE(stack().top()->type().typeIndex() == 151u);
    // The operand was destroyed exactly once when the null item replaced it.
    EXPECT_EQ(deletions, 1);
}

TEST_F(ConvertTest, MarksAndScopeCarryOver)
{
    // The new item stores a pointer to this scope, so the block must outlive the checks below.
    ScopeItem block(context, ScopeItem::block);
    StackItemS4* operand = new StackItemS4(rep(), 300);
    operand->setFromRegisterVariable(true);
    operand->setFromRegister(true);
    operand->setLoadedFromVariable(true);
    operand->setScope(&block);
    stack().push(operand);
    // 300 fits in the 16 bits of a StackItemS2 (index 129), so the value survives the conversion.
    stack().genConvert(TypeItem(129u));
    StackItem& top = *stack().top();
    EXPECT_EQ(top.asSigned(), 300);
    EXPECT_TRUE(top.fromRegisterVariable());
    EXPECT_TRUE(top.fromRegister());
    EXPECT_TRUE(top.loadedFromVariable());
    EXPECT_EQ(top.scope(), &block);
    stack().popAll();

    // A fresh operand carries no marks, and the converted item must not gain any.
    stack().push(new StackItemS4(rep(), 1));
    stack().genConvert(TypeItem(132u));
    EXPECT_FALSE(stack().top()->fromRegisterVariable() || stack().top()->fromRegister() ||
                 stack().top()->loadedFromVariable());
}

TEST_F(ConvertTest, ArrayToArrayOnlyRetypes)
{
    // The array types share a 32-bit signed element and differ only in the size given to
    // arrayType.
    const TYPE_INDEX element = host.records().integerType(32, false);
    const TypeItem four(host.records().arrayType(element, 16));
    const TypeItem two(host.records().arrayType(element, 8));
    ASSERT_TRUE(four.hasFlag(TypeFlags::array));
    host.memory().store(0x80, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    auto* array = new CountingItem(rep(), deletions, 16, four);
    array->load(DebuggeeLocation(DebuggeeAddress(std::uint32_t(0x80))));
    stack().push(array);
    // No new item is made. The same object takes the new type and keeps its buffer, all 16 loaded
    // bytes, and its location.
    stack().genConvert(two);
    EXPECT_EQ(stack().top(), array);
    EXPECT_TRUE(array->type() == two);
    EXPECT_EQ(
        std::memcmp(array->resultBuffer(), "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10", 16), 0);
    EXPECT_EQ(array->location().address().addr(), 0x80u);
    EXPECT_EQ(deletions, 0);
}

TEST_F(ConvertTest, FailureKeepsTheOldTop)
{
    // With nothing on the stack, the conversion fails before any item is made.
    EXPECT_EQ(raisedCode([&] { stack().genConvert(TypeItem(130u)); }), InvalidOp::RTRC_Empty_Stack);

    // The new item cannot take the operand's value: it is released (the
    // sanitizer build sees a leak otherwise) and the operand stays on top.
    auto* operand = new CountingItem(rep(), deletions);
    stack().push(operand);
    // A CountingItem has no value a StackItemS4 (index 130) can take.
    EXPECT_EQ(raisedCode([&] { stack().genConvert(TypeItem(130u)); }), InvalidOp::RTRC_IncompatTypes);
    EXPECT_EQ(stack().top(), operand);
    // An operand that fails validation, and a target without an item.
    operand->failCheck = true;
    // An operand whose check fails raises RTRC_BadDataInNumeric instead.
    EXPECT_EQ(raisedCode([&] { stack().genConvert(TypeItem(130u)); }), InvalidOp::RTRC_BadDataInNumeric);
    operand->failCheck = false;
    // The factory makes no item for index 147.
    EXPECT_EQ(raisedCode([&] { stack().genConvert(TypeItem(147u)); }), InvalidOp::RTRC_NotSupported);
    EXPECT_EQ(stack().top(), operand);
    EXPECT_EQ(stack().count(), 1u);
    // None of the failures destroyed or replaced the operand.
    EXPECT_EQ(deletions, 0);

    // Not running: nothing happens.
    stack().setSkipState(RuntimeStack::dryRun);
    // In a dry run, even the conversion to 151 that would replace the operand changes nothing.
    stack().genConvert(TypeItem(151u));
    EXPECT_EQ(stack().top(), operand);
}
