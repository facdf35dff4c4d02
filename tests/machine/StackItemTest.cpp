/*
 * Checks the base stack item against a simulated debuggee host: the flags and scope of a new item,
 * loads from registers and memory with their failure codes, cloning, the reference-counted tree
 * root, EBCDIC and national text conversion through the host, and the default refusal of every
 * typed operation. Each CountingItem gets the fixture's deletions counter, so a test can see when
 * one is destroyed. Tests make the host fail or throw in chosen calls and count the calls it
 * receives, to check what reached the host and how the item behaves when a call goes wrong.
 */
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "datatypes/AlphaNumericEdited.h"
#include "datatypes/DbcsEdited.h"
#include "datatypes/DecimalFloat.h"
#include "datatypes/ExternalFloat.h"
#include "datatypes/FixedPointBinary.h"
#include "datatypes/FloatNumber.h"
#include "datatypes/IndexDataItem.h"
#include "datatypes/IndexName.h"
#include "datatypes/NationalDecimal.h"
#include "datatypes/NationalEdited.h"
#include "datatypes/NationalExternalFloat.h"
#include "datatypes/NationalNumericEdited.h"
#include "datatypes/NumericEdited.h"
#include "datatypes/PackedDecimal.h"
#include "datatypes/ZonedDecimal.h"
#include "machine/RuntimeStack.h"
#include "machine/StackItemS.h"
#include "services/EvaluationEnvironment.h"
#include "testhost/inprocess/CountingItem.h"
#include "testhost/inprocess/MachineFixture.h"
#include "tree/RootTreeNode.h"
#include "types/ScopeItem.h"

namespace {

// Adds to the machine fixture a register builder, a memory-location builder and a deletion counter
// that the CountingItem instances in a test share.
class StackItemTest : public MachineFixture {
protected:
    // A 64-bit integer register of the simulated host.
    DebuggeeLocation registerLocation(UBYTEP id)
    {
        // Registers a host register named R followed by the id, holding the bytes 1 to 8, so a
        // later register load has something to read.
        TestHost::Register r;
        r.name = "R" + std::to_string(id);
        r.id = id;
        const UBYTE1 bytes[] = {1, 2, 3, 4, 5, 6, 7, 8};
        std::memcpy(r.value, bytes, sizeof bytes);
        host.addRegister(r);
        // The returned location refers to the register by its number alone; the host looks the
        // register up by that id when an item is loaded from it.
        return DebuggeeLocation(static_cast<unsigned long>(id));
    }

    // A debuggee-memory location for the given address; tests compare an item's recorded location
    // with one built this way after a load.
    static DebuggeeLocation at(std::uint64_t address) { return DebuggeeLocation(DebuggeeAddress(address, 4)); }

    // Taken by reference by every CountingItem; it stays 0 until one of them is destroyed and then
    // rises by one per item.
    int deletions = 0;
};

ByteString bytes(const std::vector<unsigned char>& v)
{
    // The vector's length is narrowed to unsigned for the ByteString constructor.
    return ByteString(v.data(), static_cast<unsigned>(v.size()));
}

std::vector<unsigned char> vectorOf(const ByteString& s)
{
    // Copies the bytes back into a vector so EXPECT_EQ can compare the result with an expected
    // vector and print both on failure.
    return std::vector<unsigned char>(s.data(), s.data() + s.length());
}

} // namespace

TEST_F(StackItemTest, NewItemFlagsAndScope)
{
    // A CountingItem built without a size argument has no value bytes, unlike the 4-byte ones made
    // later.
    CountingItem item(rep(), deletions);
    EXPECT_TRUE(item.hasValue());
    EXPECT_TRUE(item.isAllocated());
    EXPECT_TRUE(item.isAssociated());
    EXPECT_FALSE(item.holdsAddress() || item.isCompound() || item.inDebuggerAddressSpace() ||
                 item.fromRegisterVariable() || item.fromRegister());
    // Both flag bytes are pinned as well as the single flags, so adding a flag to a new item shows
    // up here.
    EXPECT_EQ(item.firstFlagByte(), 0xE0);
    EXPECT_EQ(item.secondFlagByte(), 0);
    EXPECT_EQ(item.location().kind(), DebuggeeLocation::none);
    EXPECT_EQ(item.name(), nullptr);
    EXPECT_EQ(item.next(), nullptr);
    // With no scope set, scope() falls back to the file scope rather than null.
    EXPECT_EQ(item.scope(), fileScope());
    EXPECT_NE(item.scope(), nullptr);

    ScopeItem block(context, ScopeItem::block);
    item.setScope(&block);
    EXPECT_EQ(item.scope(), &block);
    // Clearing the scope with null brings back the file-scope default, not a null scope.
    item.setScope(nullptr);
    EXPECT_EQ(item.scope(), fileScope());
}

TEST_F(StackItemTest, ZeroSizeRegisterLoadReadsNothing)
{
    // Id 7 is used only here, so this register does not collide with those made by other tests.
    const DebuggeeLocation r = registerLocation(7);
    CountingItem item(rep(), deletions);
    // The item has no bytes, so the load marks it as coming from a register but reads nothing and
    // records no location.
    item.load(r);
    EXPECT_TRUE(item.fromRegister());
    EXPECT_TRUE(item.inDebuggerAddressSpace());
    EXPECT_TRUE(item.hasValue());
    EXPECT_EQ(item.location().kind(), DebuggeeLocation::none);
    // A zero call count proves the host was never asked for the register's contents.
    EXPECT_EQ(host.callCount(HS_ExprGetRegisterValue), 0u);
}

TEST_F(StackItemTest, LoadsAndFailedReads)
{
    // Six bytes from 0x100 up: a 4-byte read at 0x100 succeeds, but one at 0x104 finds only 0x104
    // and 0x105.
    host.memory().store(0x100, {0xDE, 0xAD, 0xBE, 0xEF, 0x01, 0x02});
    CountingItem item(rep(), deletions, 4);
    // Set before the load to show that a successful memory load clears it again.
    item.setInDebuggerAddressSpace();
    item.load(at(0x100));
    EXPECT_EQ(std::memcmp(item.resultBuffer(), "\xDE\xAD\xBE\xEF", 4), 0);
    EXPECT_FALSE(item.location() != at(0x100));
    EXPECT_FALSE(item.inDebuggerAddressSpace());
    EXPECT_TRUE(item.hasValue());
    EXPECT_FALSE(item.fromRegister());

    // Two of four bytes readable: a short read, and the item forgets where
    // it was loaded from.
    EXPECT_EQ(raisedCode([&] { item.load(at(0x104)); }), InvalidOp::RTRC_ReadMemoryFailed);
    // After the short read the recorded location is reset to none and the value is dropped.
    EXPECT_EQ(item.location().kind(), DebuggeeLocation::none);
    EXPECT_FALSE(item.hasValue());

    // A host whose read fails in any other way has read nothing.
    item.load(at(0x100));
    // The preceding load put the item back into a loaded state; now the host's memory read throws,
    // and the item turns that into a read failure with no recorded location.
    host.throwFromSlot(HS_Expr2ReadMemory, 1);
    EXPECT_EQ(raisedCode([&] { item.load(at(0x100)); }), InvalidOp::RTRC_ReadMemoryFailed);
    EXPECT_EQ(item.location().kind(), DebuggeeLocation::none);

    // No place, or no buffer for a value that has bytes.
    item.load(at(0x100));
    // A load with an empty location is refused with the general code and leaves the item without a
    // value.
    EXPECT_EQ(raisedCode([&] { item.load(DebuggeeLocation()); }), InvalidOp::RTRC_Other);
    EXPECT_FALSE(item.hasValue());
    item.load(at(0x100));
    // A 4-byte item given no buffer to read into is refused the same way.
    EXPECT_EQ(raisedCode([&] { item.loadBuffer(at(0x100), nullptr); }), InvalidOp::RTRC_Other);
    EXPECT_FALSE(item.hasValue());
    // The low-level read refuses an empty location too, even when called directly.
    EXPECT_EQ(raisedCode([&] {
                  unsigned char b[4];
                  item.ReadDebuggeeData(b, 4, DebuggeeLocation());
              }),
              InvalidOp::RTRC_Other);
}

TEST_F(StackItemTest, RegisterReadMarksTheItem)
{
    const DebuggeeLocation r = registerLocation(3);
    // Unlike the zero-size CountingItem, this item has bytes to read, so after the load it keeps
    // the register as its location.
    StackItemS4 item(rep(), 0);
    item.load(r);
    EXPECT_TRUE(item.fromRegister());
    EXPECT_EQ(item.location().kind(), DebuggeeLocation::registerLocation);
}

TEST_F(StackItemTest, CopyDropsRegisterMarksLocationRootAndLink)
{
    const DebuggeeLocation r = registerLocation(5);
    // Made on the heap because it is pushed onto the machine stack below.
    auto* item = new CountingItem(rep(), deletions, 4);
    item->load(r);
    item->setFromRegisterVariable(true);
    item->setLoadedFromVariable(true);
    item->setPlaybackGuarded(true);
    item->setHoldsAddress(true);
    item->setName("COUNTER");
    // Makes the tree root before cloning, so the later check shows the copy does not share it.
    item->getTreeRoot();
    // Pushing an item first and this one after it gives this one a non-null next link to copy.
    stack().push(new CountingItem(rep(), deletions));
    stack().push(item);
    ASSERT_NE(item->next(), nullptr);

    // The clone drops the register marks, the location, the name, the stack link and stack
    // membership, but keeps the loaded-from-variable, playback-guarded and holds-address marks,
    // the type and the value bytes.
    std::unique_ptr<StackItem> copy(item->clone());
    EXPECT_FALSE(copy->fromRegister());
    EXPECT_FALSE(copy->fromRegisterVariable());
    EXPECT_EQ(copy->location().kind(), DebuggeeLocation::none);
    EXPECT_EQ(copy->name(), nullptr);
    EXPECT_EQ(copy->next(), nullptr);
    EXPECT_FALSE(copy->isOnStack());
    EXPECT_TRUE(copy->loadedFromVariable());
    EXPECT_TRUE(copy->playbackGuarded());
    EXPECT_TRUE(copy->holdsAddress());
    EXPECT_TRUE(copy->type() == item->type());
    // The copy makes a root of its own.
    EXPECT_NE(copy->getTreeRoot(), item->getTreeRoot());
    EXPECT_EQ(std::memcmp(copy->resultBuffer(), item->resultBuffer(), 4), 0);
}

TEST_F(StackItemTest, TreeRootIsMadeOnceAndReleasedWithTheItem)
{
    auto* item = new StackItemS4(rep(), 12);
    RootTreeNode* root = item->getTreeRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(item->getTreeRoot(), root);
    // The item's own hold is the root's only reference, and repeated calls return the same root
    // without adding one.
    EXPECT_EQ(root->referenceCount(), 1u);
    EXPECT_TRUE(root->dataType() == item->type());
    EXPECT_EQ(root->internalRep(), &rep());

    root->addReference(); // the test's own hold, to watch the item let go
    delete item;
    // Deleting the item released exactly its one reference, leaving only the test's hold, which
    // the next line drops.
    EXPECT_EQ(root->referenceCount(), 1u);
    root->removeReference();
}

TEST_F(StackItemTest, TreeRootReferencesFromSeveralThreads)
{
    // The host may take and drop references to one result's root on
    // several threads at once; none is lost.
    auto* item = new StackItemS4(rep(), 1);
    RootTreeNode* root = item->getTreeRoot();
    auto churn = [root] {
        for (int i = 0; i < 20000; ++i) {
            root->addReference();
            root->removeReference();
        }
    };
    // Three threads make 60,000 balanced add-and-remove pairs in all; a lost update would leave a
    // count other than 1.
    std::thread a(churn), b(churn), c(churn);
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(root->referenceCount(), 1u);
    delete item; // the last reference: the sanitizer build sees a leak otherwise
}

TEST_F(StackItemTest, NationalToCharacter)
{
    // National text is taken two bytes per character; a trailing odd byte is not converted.
    CountingItem item(rep(), deletions);
    // Three bytes are one character and an odd byte.
    EXPECT_EQ(vectorOf(item.convertToCharacter(bytes({0x00, 0x41, 0x00}))), std::vector<unsigned char>{0xC1});
    // Empty input gives empty output.
    EXPECT_EQ(item.convertToCharacter(ByteString()).length(), 0u);

    // What the host does not write stays an EBCDIC space.
    host.failSlot(HS_ExprEbcdicConvert, 0);
    EXPECT_EQ(vectorOf(item.convertToCharacter(bytes({0x00, 0x41, 0x00, 0x42}))),
              (std::vector<unsigned char>{0x40, 0x40}));

    // The host is handed the UTF-8 text with its own length: characters of
    // two and three UTF-8 bytes arrive whole.
    EXPECT_EQ(vectorOf(item.convertToCharacter(bytes({0x00, 0xE9, 0x00, 0x41, 0x00, 0xE9}))),
              (std::vector<unsigned char>{0x51, 0xC1, 0x51}));
}

TEST_F(StackItemTest, ThreeByteCharactersReachTheHostWhole)
{
    // Set before the item is made, so the conversions below go to the host with this code page.
    context->codePage = "1140";
    CountingItem item(rep(), deletions);
    // Three euro signs: six national bytes, nine UTF-8 bytes.
    EXPECT_EQ(vectorOf(item.convertToCharacter(bytes({0x20, 0xAC, 0x20, 0xAC, 0x20, 0xAC}))),
              (std::vector<unsigned char>{0x9F, 0x9F, 0x9F}));
    // The reverse direction: the one-byte code 0x9F becomes the two-byte national euro sign 20 AC.
    EXPECT_EQ(vectorOf(item.convertToNational(bytes({0x9F, 0xC1}))),
              (std::vector<unsigned char>{0x20, 0xAC, 0x00, 0x41}));
}

TEST_F(StackItemTest, CharacterToNational)
{
    CountingItem item(rep(), deletions);
    // Each EBCDIC byte becomes one two-byte national character: C1, 40 and F9 give A, space and 9.
    EXPECT_EQ(vectorOf(item.convertToNational(bytes({0xC1, 0x40, 0xF9}))),
              (std::vector<unsigned char>{0x00, 0x41, 0x00, 0x20, 0x00, 0x39}));
    // A NUL is a zero character, wherever it stands; the text goes on.
    EXPECT_EQ(vectorOf(item.convertToNational(bytes({0xC1, 0x00, 0xC2}))),
              (std::vector<unsigned char>{0x00, 0x41, 0x00, 0x00, 0x00, 0x42}));
    // Leading NULs come out as zero characters too, and the text after them is still converted.
    EXPECT_EQ(vectorOf(item.convertToNational(bytes({0x00, 0x00, 0xC1}))),
              (std::vector<unsigned char>{0x00, 0x00, 0x00, 0x00, 0x00, 0x41}));
    // With the host failing, each input byte becomes a national space 00 20.
    host.failSlot(HS_ExprEbcdicConvert, 0);
    EXPECT_EQ(vectorOf(item.convertToNational(bytes({0xC1, 0xC2}))),
              (std::vector<unsigned char>{0x00, 0x20, 0x00, 0x20}));
}

TEST_F(StackItemTest, LongTextsConvertWholeEachWay)
{
    CountingItem item(rep(), deletions);
    // 40,000 characters are more than one host call takes, so the text has to be converted in
    // several pieces.
    const unsigned n = 40000;
    std::vector<unsigned char> ebcdic(n);
    // Eight EBCDIC codes repeated over the text; the next check expects them as the ASCII
    // characters listed on the line that declares ascii, in the same order.
    const unsigned char letters[] = {0xC1, 0xC2, 0xC3, 0xD1, 0xE2, 0xF0, 0xF9, 0x4B};
    for (unsigned i = 0; i < n; ++i)
        ebcdic[i] = letters[i % sizeof letters];
    const ByteString national = item.convertToNational(bytes(ebcdic));
    ASSERT_EQ(national.length(), 2 * n);
    const char ascii[] = "ABCJS09.";
    for (unsigned i = 0; i < n; ++i) {
        ASSERT_EQ(national[2 * i], 0) << i;
        ASSERT_EQ(national[2 * i + 1], static_cast<unsigned char>(ascii[i % 8])) << i;
    }
    // Converting back must give exactly the original EBCDIC bytes, so no piece was lost or
    // misaligned.
    const ByteString back = item.convertToCharacter(national);
    EXPECT_EQ(vectorOf(back), ebcdic);
    // Every call stayed within the host's 16-bit counts.
    EXPECT_GE(host.callCount(HS_ExprEbcdicConvert), 3u);
}

TEST_F(StackItemTest, BaseOperationsRefuse)
{
    CountingItem item(rep(), deletions);
    CountingItem other(rep(), deletions);
    const TNpacked_decimal packed{};
    const TNzoned_decimal zoned{};
    const TNnational_decimal nationalDecimal{};
    const TNfixed_point_binary binary{};
    const TNindex_name indexName{};
    const TNindex_data_item indexData{};
    const TNcharstring charstring{};
    const TNnational_string nationalString{};
    const TNexternal_float externalFloat{};
    const TNalpha_numeric_edited alphaEdited{};
    const TNnumeric_edited numericEdited{};
    const TNnational_edited nationalEdited{};
    const TNnational_numeric_edited nationalNumericEdited{};
    const TNnational_external_float nationalExternalFloat{};
    const TNdbcs_string dbcsString{};
    const TNdbcs_edited dbcsEdited{};
    const TNclass group{};
    // Each entry names one operation and calls it on the base item; the result of
    // genPointerSubtract is deleted in case the call returns one.
    const std::vector<std::pair<const char*, std::function<void()>>> slots = {
        {"genPointerAdd", [&] { item.genPointerAdd(other); }},
        {"genAdd", [&] { item.genAdd(other); }},
        {"genPointerSubtract", [&] { delete item.genPointerSubtract(other); }},
        {"genSubtract", [&] { item.genSubtract(other); }},
        {"genMult", [&] { item.genMult(other); }},
        {"genDivide", [&] { item.genDivide(other); }},
        {"genModulus", [&] { item.genModulus(other); }},
        {"genPow", [&] { item.genPow(other, 2); }},
        {"genBitAnd", [&] { item.genBitAnd(other); }},
        {"genBitOr", [&] { item.genBitOr(other); }},
        {"genBitXor", [&] { item.genBitXor(other); }},
        {"genConcatenate", [&] { item.genConcatenate(other); }},
        {"genIndex", [&] { item.genIndex(other, 0); }},
        {"genRankIndex", [&] { item.genRankIndex(other, 1, 4, true); }},
        {"genNegate", [&] { item.genNegate(); }},
        {"genComplement", [&] { item.genComplement(); }},
        {"genNot", [&] { item.genNot(); }},
        {"genConvert", [&] { item.genConvert(other); }},
        {"genTruncateFP", [&] { item.genTruncateFP(4); }},
        {"genLogicalShiftLeft", [&] { item.genLogicalShiftLeft(other); }},
        {"genLogicalShiftRight", [&] { item.genLogicalShiftRight(other); }},
        {"genArithmeticShiftRight", [&] { item.genArithmeticShiftRight(other); }},
        {"genEQ", [&] { item.genEQ(other); }},
        {"genNE", [&] { item.genNE(other); }},
        {"genLT", [&] { item.genLT(other); }},
        {"genLE", [&] { item.genLE(other); }},
        {"genGT", [&] { item.genGT(other); }},
        {"genGE", [&] { item.genGE(other); }},
        {"isZero", [&] { item.isZero(); }},
        {"asUnsigned", [&] { item.asUnsigned(); }},
        {"asSigned", [&] { item.asSigned(); }},
        {"asLongDouble", [&] { item.asLongDouble(); }},
        {"realPart", [&] { item.realPart(); }},
        {"imaginaryPart", [&] { item.imaginaryPart(); }},
        {"asDecimalFloat", [&] { item.asDecimalFloat(); }},
        {"asPackedDecimal", [&] { item.asPackedDecimal(packed); }},
        {"asZonedDecimal", [&] { item.asZonedDecimal(zoned); }},
        {"asNationalDecimal", [&] { item.asNationalDecimal(nationalDecimal); }},
        {"asFixedPointBinary", [&] { item.asFixedPointBinary(binary); }},
        {"asIndexName", [&] { item.asIndexName(indexName); }},
        {"asIndexDataItem", [&] { item.asIndexDataItem(indexData); }},
        {"asCharstring", [&] { item.asCharstring(charstring); }},
        {"asNationalString", [&] { item.asNationalString(nationalString); }},
        {"asExternalFloat", [&] { item.asExternalFloat(externalFloat); }},
        {"asAlphaNumericEdited", [&] { item.asAlphaNumericEdited(alphaEdited); }},
        {"asNumericEdited", [&] { item.asNumericEdited(numericEdited); }},
        {"asNationalEdited", [&] { item.asNationalEdited(nationalEdited); }},
        {"asNationalNumericEdited", [&] { item.asNationalNumericEdited(nationalNumericEdited); }},
        {"asNationalExternalFloat", [&] { item.asNationalExternalFloat(nationalExternalFloat); }},
        {"asDbcsString", [&] { item.asDbcsString(dbcsString); }},
        {"asDbcsEdited", [&] { item.asDbcsEdited(dbcsEdited); }},
        {"asLocation", [&] { item.asLocation(); }},
        {"asAlphaNumericGroup", [&] { item.asAlphaNumericGroup(group); }},
    };
    // A call that returns instead of throwing is recorded as a failure, and the loop goes on with
    // the remaining operations.
    for (const auto& [slot, call] : slots) {
        try {
            call();
            ADD_FAILURE() << slot << " did not refuse";
        } catch (const InvalidOp& e) {
            EXPECT_EQ(e.code(), InvalidOp::RTRC_IncompatTypes) << slot;
            // The refusal names the operation.
            EXPECT_NE(std::string(e.function()).find(slot), std::string::npos) << slot;
        }
    }

    // The plain queries answer for a value without the feature.
    EXPECT_FALSE(item.isArray());
    EXPECT_FALSE(item.isString());
    EXPECT_FALSE(item.isQuvHexFloat());
    EXPECT_FALSE(item.mayBeAddress());
    EXPECT_EQ(item.evaluationError(), nullptr);
    // By default the format type is the item's own type object, not a copy.
    EXPECT_EQ(&item.formatType(), &item.type());
    // Asking for the string length raises an assertion code unless the item is marked as being in
    // the debugger's address space, where it is 0.
    EXPECT_EQ(raisedCode([&] { item.stringLength(); }), InvalidOp::RTRC_AssertFail);
    item.setInDebuggerAddressSpace();
    EXPECT_EQ(item.stringLength(), 0u);
}

TEST_F(StackItemTest, ConvertTypeReplacesTheItemOnlyOnSuccess)
{
    StackItem* item = new StackItemS4(rep(), -300);
    // Type 129 takes the value: the converted item has that type index and still reads as -300.
    StackItem* converted = item->convertType(TypeItem(129u), context);
    EXPECT_TRUE(converted->type().typeIndex() == 129u);
    EXPECT_EQ(converted->asSigned(), -300);
    delete converted;

    // A source the target cannot take stays the caller's.
    auto* counted = new CountingItem(rep(), deletions);
    // Type 130 refuses the source; the source is not deleted, since deletions stays 0 until the
    // test itself deletes it.
    EXPECT_EQ(raisedCode([&] { counted->convertType(TypeItem(130u), context); }), InvalidOp::RTRC_IncompatTypes);
    EXPECT_EQ(deletions, 0);
    delete counted;
    EXPECT_EQ(deletions, 1);
}
