#include "machine/RuntimeStack.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <typeinfo>
#include <utility>

#include "machine/FloatIntoInteger.h"
#include "machine/FortranPointerTarget.h"
#include "machine/StackItem.h"
#include "machine/StackItemAddress.h"
#include "machine/StackItemDecimalNumber.h"
#include "machine/StackItemString.h"
#include "datatypes/PackedDecimal.h"
#include "HostTypeRecords.h"
#include "services/EvaluationEnvironment.h"
#include "services/InvalidOp.h"
#include "types/CreatedTypeItem.h"
#include "types/TypeItem.h"
#include "types/IntegerRecordSign.h"

// The cast of the machine: the top item is replaced by an item of the
// target type whose value is converted from it.

namespace {

// A host integer entry that is a true bit field: not of a plain width at
// bit offset 0 (those are plain integers and convert as such).
bool isBitField(const _TYPE_ENTRY* entry)
{
    if (entry == nullptr || entry->leaf != TE_INTEGER)
        return false;
    const TNinteger& integer = entry->integer;
    const bool plainWidth =
        integer.bitLength == 8 || integer.bitLength == 16 || integer.bitLength == 32 || integer.bitLength == 64;
    return !(plainWidth && integer.bitOffset == 0);
}

// The built-in integer a bit field is read as (its type's kind names it);
// 0 for a type that is no bit field or of no integer kind.
unsigned plainIntegerOf(const TypeItem& type)
{
    if (!isBitField(type.typeEntry()))
        return 0;
    switch (type.kind()) {
    case t_signedChar: return 128;
    case t_unsignedChar: return 132;
    case t_signedShortInt: return 129;
    case t_unsignedShortInt: return 133;
    case t_signedLongInt: return 130;
    case t_unsignedLongInt: return 134;
    case t_signedLongLongInt: return 155;
    case t_unsignedLongLongInt: return 156;
    default: return 0;
    }
}

// The leaf code of a character array held as a string.
constexpr UBYTE4 boundStringLeaf = 83;

} // namespace

void RuntimeStack::convertToBuiltin(unsigned int index)
{
    genConvert(TypeItem(index));
}

void RuntimeStack::bitFieldToInteger()
{
    if (top_ == nullptr)
        return;
    if (const unsigned plain = plainIntegerOf(top_->type()))
        convertToBuiltin(plain);
}

void RuntimeStack::genConvert(const TypeItem& target)
{
    convertTop(target, false);
}

namespace {

// The value bytes of an item as a text to compare; false for an item that
// hands out none.
bool valueBytes(const StackItem& item, std::string& bytes)
{
    const void* buffer = item.resultBuffer();
    const std::uint64_t size = item.size();
    if (buffer == nullptr || size == 0 || size > 64)
        return false;
    bytes.assign(static_cast<const char*>(buffer), static_cast<std::size_t>(size));
    return true;
}

// The most conversions of literals a stack keeps.
constexpr std::size_t keptConstants = 32;

} // namespace

// A literal's conversion is given back as a copy of the item it made while
// the item on top is still that literal's, unchanged: its type, marks, scope
// and value bytes as they were. A conversion that failed is not kept, so it
// fails again.
void RuntimeStack::convertTop(const TypeItem& target, bool topChecked)
{
    if (!isRunning())
        return;
    if (top_ == nullptr || top_ != literalTop_) {
        convertTopAnew(target, topChecked);
        return;
    }
    std::string bytes;
    if (!valueBytes(*top_, bytes)) {
        convertTopAnew(target, topChecked);
        return;
    }
    const StackItem& source = *top_;
    for (const ConvertedConstant& kept : constants_) {
        if (kept.text == literalText_ && kept.target == &target && kept.sourceIndex == source.type_.typeIndex() &&
            kept.sourceEntry == source.type_.typeEntry() && kept.sourceFlags1 == source.flags1_ &&
            kept.sourceFlags2 == source.flags2_ && kept.sourceScope == source.scope_ && kept.sourceBytes == bytes) {
            std::unique_ptr<StackItem> copy(kept.converted->clone());
            literalTop_ = nullptr;
            ++constantReplays_;
            replaceTop(std::move(copy), false, false);
            return;
        }
    }
    const ConvertedConstant made{literalText_,
                                 &target,
                                 source.type_.typeIndex(),
                                 source.type_.typeEntry(),
                                 source.flags1_,
                                 source.flags2_,
                                 source.scope_,
                                 bytes,
                                 nullptr,
                                 literalIntegral_,
                                 literalIntegral_ ? std::string(literalText_) : std::string()};
    literalTop_ = nullptr;
    convertTopAnew(target, topChecked);
    if (top_ == nullptr || constants_.size() >= keptConstants)
        return;
    constants_.push_back(made);
    constants_.back().converted = top_->clone();
}

bool RuntimeStack::replayConvertedIntegral(const char* text, const TypeItem& target)
{
    if (!isRunning())
        return false;
    // The literal such a text loads has no scope, no marks and the value
    // the text gives, so a kept conversion of the same text (at the same
    // place) to the same target is what converting it again would give back.
    for (const ConvertedConstant& kept : constants_) {
        if (kept.integral && kept.text == text && kept.target == &target && kept.integralText.compare(text) == 0) {
            std::unique_ptr<StackItem> copy(kept.converted->clone());
            literalTop_ = nullptr;
            ++constantReplays_;
            push(copy.get());
            copy.release();
            return true;
        }
    }
    return false;
}

void RuntimeStack::forgetConvertedConstants()
{
    for (const ConvertedConstant& kept : constants_)
        delete kept.converted;
    constants_.clear();
    literalTop_ = nullptr;
    literalText_ = nullptr;
    elementPointer_.pointer = nullptr;
}

void RuntimeStack::convertTopAnew(const TypeItem& target, bool topChecked)
{
    if (!isRunning())
        return;
    if (top_ == nullptr)
        emptyStack(__PRETTY_FUNCTION__, __LINE__);
    requireFortranValue(*top_);
    // A bit field converts as the integer it is read as: its unsigned
    // reading is its bare bits, which a signed field's negative value is not
    // (an int field of 4 bits holding -3 reads 13).
    if (const unsigned plain = plainIntegerOf(top_->type());
        plain != 0 && !(target.typeIndex().module() == 0 && target.typeIndex().index() == plain)) {
        convertToBuiltin(plain);
        topChecked = false;
    }

    // Between two array types the item stays; a string is re-laid, anything
    // else only takes the new type.
    if (target.hasFlag(TypeFlags::array) && top_->type().hasFlag(TypeFlags::array)) {
        if (top_->isString())
            genConvertString(target);
        else
            top_->setType(target);
        return;
    }

    // A string literal held by the evaluator takes a pointer or array type of
    // its own characters in place; the item refuses any other type.
    // Made text (a Fortran CHARACTER value), it is converted as any value.
    if (top_->inDebuggerAddressSpace() && dynamic_cast<StackItemString*>(top_) != nullptr &&
        !(isFortranLanguage() && target.hasFlag(TypeFlags::characterString))) {
        top_->convertType(target, nullptr);
        return;
    }

    const _TYPE_ENTRY* entry = target.typeEntry();
    if (isBitField(entry)) {
        const unsigned bits = entry->integer.bitLength;
        const bool isBool = TypeItem::bitFieldIsBool(entry->integer.flags);
        const bool isSigned = integerRecordIsSigned(entry->integer);
        if (bits == 0 || bits > 64)
            throw InvalidOp(InvalidOp::RTRC_IncompatTypes, __PRETTY_FUNCTION__, __LINE__);
        // A bool field receives 0 or 1, as a plain bool does: any value but
        // zero (2, 0.5, 256) is 1, not its low bits.
        if (isBool) {
            const bool zero = top_->isZero() != 0;
            delete pop();
            genLoadIntegralConstant(zero ? 0 : 1, 0, 1);
            return;
        }
        // A floating value is held to the field's own range, then taken as
        // the integer it is cut to.
        if (floatintointeger::isFloating(*top_)) {
            floatintointeger::check(*top_, target, bits, isSigned);
            convertToBuiltin(isSigned ? 155 : 156);
        }
        if (bits == 1)
            convertToBuiltin(132);
        if (bits <= 8)
            convertToBuiltin(isSigned ? 128 : 132);
        else if (bits <= 16)
            convertToBuiltin(isSigned ? 129 : 133);
        else if (bits <= 32)
            convertToBuiltin(isSigned ? 130 : 134);
        else
            convertToBuiltin(isSigned ? 155 : 156);
        return;
    }

    if (entry != nullptr && entry->leaf == boundStringLeaf) {
        adjustString(target);
        top_->setType(target);
        return;
    }

    const bool fromRegisterVariable = top_->fromRegisterVariable();
    const bool fromRegister = top_->fromRegister();
    const ScopeItem* scope = top_->scope_; // null stays the file scope
    std::unique_ptr<StackItem> converted;

    const bool pointerToFortranPointer = target.hasFlag(TypeFlags::pointer) &&
                                         target.pointee().hasFlag(TypeFlags::fortranDescriptor) &&
                                         target.pointee().hasFlag(TypeFlags::pointer);
    if (pointerToFortranPointer) {
        const TypeItem& fortranPointer = target.pointee();
        const DebuggeeLocation where = top_->asLocation();
        if (where.kind() != DebuggeeLocation::debuggeeMemory)
            throw InvalidOp(InvalidOp::RTRC_IncompatTypes, __PRETTY_FUNCTION__, __LINE__);
        if (!fortranPointer.isAllocated())
            throw InvalidOp(InvalidOp::RTRC_FortranPointerNotAllocated, __PRETTY_FUNCTION__, __LINE__);
        if (!fortranPointer.isAssociated())
            throw InvalidOp(InvalidOp::RTRC_FortranPointerNotAssociated, __PRETTY_FUNCTION__, __LINE__);
        const TypeItem* pointerType = CreatedTypeItem::findPointerType(fortranPointer.pointee());
        converted.reset(makeStackItem(*pointerType, nullptr));
        converted->setScope(scope);
        converted->load(where);
        converted->setLoadedFromVariable(true);
    } else {
        if (!topChecked)
            top_->checkValue();
        if (entry != nullptr && convertDecimalInPlace(target))
            return;
        converted.reset(makeStackItem(target, nullptr));
        if (!target.hasFlag(TypeFlags::voidType))
            converted->genConvert(*top_);
        converted->setScope(scope);
        if (top_->loadedFromVariable())
            converted->setLoadedFromVariable(true);
        // A converted address designates the same storage: its guard stays.
        if (top_->playbackGuarded())
            converted->setPlaybackGuarded(true);
    }

    replaceTop(std::move(converted), fromRegisterVariable, fromRegister);
}

bool RuntimeStack::convertDecimalInPlace(const TypeItem& target)
{
    StackItem& item = *top_;
    const std::type_info* itemClass = decimalItemClass(target);
    if (itemClass == nullptr || *itemClass != typeid(item))
        return false;
    // A group's value converts otherwise; an item with a result root or of
    // another environment is left to the new item.
    if (&target == &item.type_ || item.isCompound() || item.hasTreeRoot() ||
        &item.environment() != EvaluationEnvironment::currentRep())
        return false;
    if (*itemClass == typeid(StackItemPackedDecimal))
        static_cast<StackItemPackedDecimal&>(item).convertInPlace(target);
    else if (*itemClass == typeid(StackItemZonedDecimal))
        static_cast<StackItemZonedDecimal&>(item).convertInPlace(target);
    else
        static_cast<StackItemNationalDecimal&>(item).convertInPlace(target);
    resetAsNewItem(item, false);
    return true;
}

void RuntimeStack::resetAsNewItem(StackItem& item, bool holdsAddress)
{
    const bool fromRegisterVariable = item.fromRegisterVariable();
    const bool fromRegister = item.fromRegister();
    const bool loadedFromVariable = item.loadedFromVariable();
    const bool playbackGuarded = item.playbackGuarded();
    item.flags1_ = 0;
    item.flags2_ = 0;
    item.setHasValue(true);
    item.setIsAllocated(true);
    item.setIsAssociated(true);
    if (holdsAddress)
        item.setHoldsAddress(true);
    item.setFromRegisterVariable(fromRegisterVariable);
    item.setFromRegister(fromRegister);
    item.setLoadedFromVariable(loadedFromVariable);
    item.setPlaybackGuarded(playbackGuarded);
    item.name_ = nullptr;
    item.clearLocation();
}

namespace {

// The integer digits a decimal value uses: its integer digits without the
// leading zeros.
int integerDigitsUsed(const PackedDecimal& value)
{
    const PackedDecimal::Effective e = value.effective();
    const int p = e.precision;
    const int nibbles = 2 * (p / 2 + 1) - 1; // the sign nibble left out
    if (p <= 0 || e.bytes.length() < static_cast<unsigned>(p / 2 + 1))
        return 0;
    int leading = 0;
    for (int k = nibbles - p; k < nibbles; ++k) {
        const unsigned char byte = e.bytes[static_cast<unsigned>(k / 2)];
        if (((k % 2 == 0) ? byte >> 4 : byte & 0x0F) != 0)
            break;
        ++leading;
    }
    return std::max(p - e.decimals - leading, 0);
}

// Whether a value uses more integer digits than room. A value whose record
// has no P positions is read where it lies, and only when its integer
// places exceed room (a result of arithmetic, as the stack holds it).
bool exceedsIntegerRoom(const PackedDecimal& value, int room)
{
    const TNpacked_decimal& r = value.record();
    const int p = r.precision;
    const int s = r.decimalPlaces;
    if (r.scale > 0 || s > p || -r.scale != s || value.bytes().length() < static_cast<unsigned>(p / 2 + 1))
        return integerDigitsUsed(value) > room;
    if (p - s <= room)
        return false;
    const unsigned char* bytes = value.bytes().data();
    const int nibbles = 2 * (p / 2 + 1) - 1;
    int used = p - s;
    for (int k = nibbles - p; k < nibbles - s && used > room; ++k, --used)
        if (((k % 2 == 0) ? bytes[k / 2] >> 4 : bytes[k / 2] & 0x0F) != 0)
            break;
    return used > room;
}

// The integer digits a decimal type holds; -1 for a type that is no
// packed, zoned or national decimal.
int integerRoom(const TypeItem& type)
{
    const _TYPE_ENTRY* e = type.typeEntry();
    if (e == nullptr)
        return -1;
    switch (e->leaf) {
    case TE_PACKED_DECIMAL: return e->packed.precision - e->packed.decimalPlaces;
    case TE_ZONED_DECIMAL: return e->zoned.precision - e->zoned.decimalPlaces;
    case TE_NATIONAL_DECIMAL: return e->nationalDecimal.precision - e->nationalDecimal.decimalPlaces;
    default: return -1;
    }
}

} // namespace

void RuntimeStack::genConvertResult(const TypeItem& target)
{
    if (!isRunning())
        return;
    if (top_ == nullptr)
        emptyStack(__PRETTY_FUNCTION__, __LINE__);
    const int room = integerRoom(target);
    bool checked = false;
    if (room >= 0) {
        top_->checkValue();
        // A packed item (the result of packed arithmetic) is read in place;
        // its kind is asked by its exact class, which costs less than a
        // search of the class hierarchy.
        using Packed = StackItemDecimalNumber<PackedDecimal>;
        const std::type_info& kind = typeid(*top_);
        const Packed* packed = kind == typeid(StackItemPackedDecimal) || kind == typeid(Packed)
                                   ? static_cast<const Packed*>(top_)
                                   : nullptr;
        if (packed != nullptr ? exceedsIntegerRoom(packed->value(), room)
                              : integerDigitsUsed(top_->asPackedDecimal(TNpacked_decimal{})) > room)
            throw InvalidOp(InvalidOp::RTRC_SizeError, __PRETTY_FUNCTION__, __LINE__);
        checked = true;
    }
    convertTop(target, checked);
}

void RuntimeStack::genRetypeAddress(const TypeItem& target)
{
    if (!isRunning())
        return;
    if (top_ == nullptr)
        emptyStack(__PRETTY_FUNCTION__, __LINE__);
    requireFortranValue(*top_);
    top_->checkValue();
    // A plain address retyped to a type whose item is a plain address again
    // keeps its item: it becomes what a new item of that type would be. A
    // pointer to shared data is retyped by the new type's item, which takes
    // the phase the new block factor gives.
    if (typeid(*top_) == typeid(StackItemAddress) && &target != &top_->type() && !top_->hasTreeRoot() &&
        &top_->environment() == EvaluationEnvironment::currentRep() && makesPlainAddress(target) &&
        !target.hasFlag(TypeFlags::pointerToShared)) {
        auto& address = static_cast<StackItemAddress&>(*top_);
        address.retype(address);
        StackItem& item = *top_;
        // Copied as a new item's type is, then assigned where the factory
        // assigns it.
        item.type_.~TypeItem();
        new (&item.type_) TypeItem(target);
        if (target.typeEntry() != nullptr)
            item.type_ = target;
        resetAsNewItem(item, true);
        return;
    }
    std::unique_ptr<StackItem> retyped(makeStackItem(target, nullptr));
    // A type whose item holds no plain address (none a member's pointer
    // type makes) takes the full conversion.
    if (auto* address = dynamic_cast<StackItemAddress*>(retyped.get()))
        address->retype(*top_);
    else
        retyped->genConvert(*top_);
    retyped->setScope(top_->scope_);
    if (top_->loadedFromVariable())
        retyped->setLoadedFromVariable(true);
    if (top_->playbackGuarded())
        retyped->setPlaybackGuarded(true);
    replaceTop(std::move(retyped), top_->fromRegisterVariable(), top_->fromRegister());
}

void RuntimeStack::replaceTop(std::unique_ptr<StackItem> item, bool fromRegisterVariable, bool fromRegister)
{
    if (fromRegisterVariable)
        item->setFromRegisterVariable(true);
    if (fromRegister)
        item->setFromRegister(true);
    delete pop();
    push(item.get());
    item.release();
}
