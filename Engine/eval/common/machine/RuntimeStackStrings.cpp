/*
 * Implements the byte-code operations that make strings: C string literals, the Fortran substring,
 * strings read from addressable values, and COBOL reference modification. Narrow and wide literals
 * and every derived string are pushed as evaluator-held StackItemString items through pushString.
 * Reference modification takes two steps: genRefMod pushes a slice running from the start to the
 * end of the target, named like "X(3:)". genRefModLength can then cut that slice to a length and
 * complete the name as "X(3:2)". genConvertRefMod checks the same bounds for a store into a
 * reference-modified receiver and converts the value into a slice of that length. Names given to
 * slices are interned by heldName, so the pointers they keep stay valid.
 */
#include "machine/RuntimeStack.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "machine/StackItemCharstring.h"
#include "machine/StackItemDbcsString.h"
#include "machine/StackItemNationalString.h"
#include "machine/StackItemString.h"
#include "machine/TextBytes.h"
#include "services/EvaluationEnvironment.h"
#include "services/InvalidOp.h"
#include "services/SVC.h"
#include "types/ComputedSize.h"
#include "types/TypeFlags.h"
#include "types/TypeItem.h"

// C string literals, the Fortran substring, strings made from addressable
// values, and COBOL reference modification.

namespace {

// The most bytes a substring delivers, and a string made from memory.
constexpr std::int64_t substringLimit = 512;
// genConvertString reads at most this many bytes from memory.
constexpr std::uint64_t convertedLimit = 511;
// The pad of strings the evaluator holds.
constexpr unsigned char evaluatorBlank = 0x20;

using Owned = std::unique_ptr<StackItem>;

// Being noreturn, this lets widthOf end without a return statement.
[[noreturn]] void fail(InvalidOp::InvalidOperation code, const char* function, unsigned line)
{
    throw InvalidOp(code, function, line);
}

// The three text kinds a reference modification makes.
enum class TextKind {
    none,
    alphanumeric,
    national,
    dbcs
};

// The checks are ordered, so a type flagged both national and characterString counts as national.
TextKind textKind(const TypeItem& type)
{
    if (type.hasFlag(TypeFlags::nationalString))
        return TextKind::national;
    if (type.hasFlag(TypeFlags::dbcsString))
        return TextKind::dbcs;
    if (type.hasFlag(TypeFlags::characterString))
        return TextKind::alphanumeric;
    return TextKind::none;
}

// Bytes a character of a kind; RTRC_NotSupported for any other kind.
std::int64_t widthOf(TextKind kind, const char* function, unsigned line)
{
    // National and DBCS characters take two bytes each and alphanumeric characters take one.
    // Bounds are given in characters and are multiplied by this width to get bytes.
    switch (kind) {
    case TextKind::national:
    case TextKind::dbcs: return 2;
    case TextKind::alphanumeric: return 1;
    case TextKind::none: break;
    }
    fail(InvalidOp::RTRC_NotSupported, function, line);
}

// Alphanumeric text pads with the EBCDIC blank, unlike strings the evaluator holds, which pad with
// evaluatorBlank.
textbytes::Blank blankOf(TextKind kind)
{
    switch (kind) {
    case TextKind::national: return textbytes::Blank::national;
    case TextKind::dbcs: return textbytes::Blank::dbcs;
    case TextKind::alphanumeric:
    case TextKind::none: break;
    }
    return textbytes::Blank::ebcdic;
}

// The item's value as text of the target's kind, the target's record as
// descriptor (a record of the item's length where the target has none).
ByteString textOf(const StackItem& item, TextKind kind, const TypeItem& target)
{
    const _TYPE_ENTRY* entry = target.typeEntry();
    // The target's size is clamped to 32 bits, the width of the record's length field.
    const auto length = static_cast<UBYTE4>(std::min<std::uint64_t>(target.typeSize(), 0xFFFFFFFFu));
    switch (kind) {
    case TextKind::national: {
        TNnational_string record{};
        // The host record is used only when its leaf matches the kind; otherwise a zeroed record
        // carries just the length.
        if (entry != nullptr && entry->leaf == TE_NATIONAL_STRING)
            record = entry->nationalString;
        else
            record.size.length = length;
        return item.asNationalString(record);
    }
    case TextKind::dbcs: {
        TNdbcs_string record{};
        if (entry != nullptr && entry->leaf == TE_DBCS_STRING)
            record = entry->dbcsString;
        else
            record.length = length;
        return item.asDbcsString(record);
    }
    case TextKind::alphanumeric:
    case TextKind::none: break;
    }
    TNcharstring record{};
    if (entry != nullptr && entry->leaf == TE_CHARSTRING)
        record = entry->charstring;
    else
        record.size.length = length;
    return item.asCharstring(record);
}

// A slice item of the kind: its bytes, type, place and length.
StackItem* makeSlice(TextKind kind, const ByteString& bytes, const TypeItem& type, const DebuggeeLocation& where,
                     std::int64_t length)
{
    // The item is returned as a raw new pointer; each caller wraps it in Owned at once, so a throw
    // before the push deletes it.
    EvaluationEnvironment& environment = *EvaluationEnvironment::currentRep();
    switch (kind) {
    case TextKind::national: return new StackItemNationalString(environment, bytes, type, where, length);
    case TextKind::dbcs: return new StackItemDbcsString(environment, bytes, type, where, length);
    case TextKind::alphanumeric:
    case TextKind::none: break;
    }
    return new StackItemCharstring(environment, bytes, type, where, length);
}

// The text of a string the evaluator holds: an evaluation error's message
// or the item's own bytes.
ByteString heldText(const StackItem& item)
{
    // An evaluation error message takes precedence over the item's bytes, and a null buffer gives
    // empty text.
    if (const char* error = item.evaluationError())
        return ByteString(reinterpret_cast<const unsigned char*>(error), static_cast<unsigned>(std::strlen(error)));
    const void* bytes = item.resultBuffer();
    if (bytes == nullptr)
        return ByteString();
    return ByteString(static_cast<const unsigned char*>(bytes),
                      static_cast<unsigned>(std::min<std::uint64_t>(item.size(), 0xFFFFFFFFu)));
}

} // namespace

void RuntimeStack::pushString(const unsigned char* text, unsigned int length, bool wide)
{
    // pushString holds the item in Owned until push returns, then releases it to the stack.
    Owned item(new StackItemString(*EvaluationEnvironment::currentRep(), ByteString(text, length), wide ? 1 : 0));
    push(item.get());
    item.release();
}

void RuntimeStack::genString(const char* text, unsigned int length)
{
    if (!isRunning())
        return;
    const ByteString bytes(reinterpret_cast<const unsigned char*>(text), length);
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "str:%s.len=%d", reinterpret_cast<const char*>(bytes.data()),
                static_cast<int>(length));
    pushString(bytes.data(), length, false);
}

void RuntimeStack::genWideString(const char* text, unsigned int length)
{
    if (!isRunning())
        return;
    pushString(reinterpret_cast<const unsigned char*>(text), length, true);
}

void RuntimeStack::genSubstring()
{
    if (!isRunning())
        return;
    // Start is popped first, then the end, then the string, so start must be the top item.
    Owned startItem(pop());
    Owned endItem(pop());
    Owned string(pop());
    // A start below 1 is raised to 1. The length is end - start + 1, or 0 when the end lies before
    // the start, and never more than 512. For example, start 3 and end 7 give 5.
    const std::int64_t start = std::max<std::int64_t>(startItem->asSigned(), 1);
    std::int64_t end = endItem->asSigned();

    if (string->isString()) {
        const std::int64_t length = std::min(end >= start ? end - start + 1 : 0, substringLimit);
        const ByteString held = heldText(*string);
        // from is clamped to the held length. Text past the held bytes comes out as
        // evaluatorBlank: "ABC" with start 2 and end 5 yields "BC" followed by two blanks.
        const auto from = static_cast<unsigned>(std::min<std::int64_t>(start - 1, held.length()));
        const ByteString text(held, from, static_cast<unsigned>(length), evaluatorBlank);
        pushString(text.data(), text.length(), false);
        return;
    }

    if (!string->holdsAddress())
        fail(InvalidOp::RTRC_InvalidReference, __PRETTY_FUNCTION__, __LINE__);
    const std::uint64_t typeSize = string->type().typeSize();
    // A positive end beyond the declared size is cut back to it, so the read stays inside the
    // item. With size 10, start 4 and end 20, the end becomes 10 and the length 7.
    if (end > 0 && static_cast<std::uint64_t>(end) > typeSize)
        end = static_cast<std::int64_t>(std::min<std::uint64_t>(typeSize, INT64_MAX));
    const std::int64_t length = std::min(end >= start ? end - start + 1 : 0, substringLimit);
    // The spare zeroed byte keeps the buffer non-empty when the length is 0.
    std::vector<unsigned char> buffer(static_cast<std::size_t>(length) + 1, 0);
    if (length > 0) {
        DebuggeeLocation where(string->location());
        where.increment(start - 1);
        string->ReadDebuggeeData(buffer.data(), static_cast<std::uint64_t>(length), where);
    }
    pushString(buffer.data(), static_cast<unsigned>(length), false);
}

void RuntimeStack::genConvertString(const TypeItem& target)
{
    if (!isRunning())
        return;
    if (top_ == nullptr)
        emptyStack(__PRETTY_FUNCTION__, __LINE__);
    // A string already on the stack is only retyped. Any other item must hold an address, and its
    // bytes are read instead.
    if (top_->isString()) {
        top_->setType(target);
        return;
    }
    Owned item(pop());
    if (!item->holdsAddress())
        fail(InvalidOp::RTRC_InvalidReference, __PRETTY_FUNCTION__, __LINE__);
    const std::uint64_t count = std::min(item->type().typeSize(), convertedLimit);
    std::vector<unsigned char> buffer(static_cast<std::size_t>(count) + 1, 0);
    if (count > 0)
        item->ReadDebuggeeData(buffer.data(), count, DebuggeeLocation(item->location()));
    pushString(buffer.data(), static_cast<unsigned>(count), false);
    top_->setType(target);
}

// Acts while skipping too: the cast that calls it has already put the
// string there.
void RuntimeStack::adjustString(const TypeItem& target)
{
    if (top_ == nullptr)
        emptyStack(__PRETTY_FUNCTION__, __LINE__);
    // The held string is cut or padded with evaluatorBlank to the target's size. For example, "AB"
    // at size 5 becomes "AB   ". Non-strings and strings already of that size are left untouched.
    const std::uint64_t size = target.typeSize();
    if (!top_->isString() || top_->size() == size)
        return;
    const ByteString text(heldText(*top_), 0, static_cast<unsigned>(std::min<std::uint64_t>(size, 0xFFFFFFFFu)),
                          evaluatorBlank);
    const bool wide = false;
    delete pop();
    pushString(text.data(), text.length(), wide);
}

namespace {

// "NAME(start:" and the length, or ")" without one: a part of a named item
// as the messages name it.
std::string partName(const char* item, std::int64_t start)
{
    char number[32];
    std::snprintf(number, sizeof number, "%lld", static_cast<long long>(start));
    return std::string(item) + "(" + number + ":";
}

} // namespace

const char* RuntimeStack::heldName(const std::string& text)
{
    // The interned names live for the whole run: a std::set never moves its nodes, and no entry is
    // erased, so each returned c_str() stays valid. Equal text returns the pointer already stored,
    // and the mutex guards concurrent callers.
    static std::mutex lock;
    static std::set<std::string> names;
    const std::lock_guard<std::mutex> guard(lock);
    return names.insert(text).first->c_str();
}

void RuntimeStack::genRefMod(const TypeItem& target)
{
    if (!isRunning())
        return;
    // Start is on top and the item lies below it.
    Owned startItem(pop());
    startItem->checkValue();
    Owned item(pop());
    // A group whose OCCURS DEPENDING ON count lies outside its table's
    // bounds has no length to modify: refused naming the count.
    for (const TypeItem* type : {&item->type(), &target})
        if (computedsize::isUnknown(*type))
            computedsize::refuseUnknown(*type, item->name() != nullptr ? item->name() : "", __PRETTY_FUNCTION__,
                                        __LINE__);
    const std::int64_t start = startItem->asSigned();
    const auto size = static_cast<std::int64_t>(std::min<std::uint64_t>(target.typeSize(), INT64_MAX));
    const TextKind kind = textKind(target);
    const std::int64_t width = widthOf(kind, __PRETTY_FUNCTION__, __LINE__);

    // The start counts characters and must lie between 1 and the number of characters the target
    // holds. For a national target of 10 bytes, the start may run from 1 to 5; start 3 gives
    // offset 4 and length 6 bytes.
    if (start <= 0 || start > size / width)
        fail(InvalidOp::RTRC_BadRefMod, __PRETTY_FUNCTION__, __LINE__);
    const std::int64_t offset = width * start - width;
    // The slice runs from the start to the end of the target. genRefModLength may shorten it
    // later.
    const std::int64_t length = size - offset;

    DebuggeeLocation where(item->location());
    ByteString bytes;
    // A computed value has no memory to read. Its own text, converted to the target's kind, loses
    // its first offset bytes and is then fitted to length with the kind's blank.
    if (where.kind() == DebuggeeLocation::none) {
        // A computed value: its own bytes in the target's kind.
        const ByteString own = textOf(*item, kind, target);
        bytes = textbytes::fitEnd(ByteString(own, static_cast<unsigned>(offset)), static_cast<unsigned>(length),
                                  blankOf(kind));
    } else {
        where.increment(offset);
        std::vector<unsigned char> buffer(static_cast<std::size_t>(length), 0);
        item->ReadDebuggeeData(buffer.data(), static_cast<std::uint64_t>(length), where);
        bytes = ByteString(buffer.data(), static_cast<unsigned>(length));
    }
    Owned slice(makeSlice(kind, bytes, target, where, length));
    // Named as written, with the start's value, for the messages that
    // name it (text that holds no number); the length is added below.
    if (item->name() != nullptr && item->name()[0] != '\0')
        slice->setName(heldName(partName(item->name(), start) + ")"));
    push(slice.get());
    slice.release();
}

void RuntimeStack::genRefModLength(const TypeItem& target)
{
    if (!isRunning())
        return;
    Owned lengthItem(pop());
    lengthItem->checkValue();
    Owned item(pop());
    std::int64_t length = lengthItem->asSigned();
    const TextKind kind = textKind(target);
    // The target must be a text kind, and the item must be of the same kind.
    if (kind == TextKind::none || textKind(item->type()) != kind)
        fail(InvalidOp::RTRC_NotSupported, __PRETTY_FUNCTION__, __LINE__);
    if (target.typeEntry() == nullptr)
        fail(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    const ByteString converted = textOf(*item, kind, target);
    const std::int64_t width = widthOf(kind, __PRETTY_FUNCTION__, __LINE__);
    // The length counts characters, from 1 up to the characters in the converted text. With 6
    // bytes of national text, it may run up to 3; length 2 takes 4 bytes.
    if (length <= 0 || length > static_cast<std::int64_t>(converted.length()) / width)
        fail(InvalidOp::RTRC_BadRefMod, __PRETTY_FUNCTION__, __LINE__);
    const std::int64_t characters = length;
    length *= width;
    Owned slice(
        makeSlice(kind, ByteString(converted.data(), static_cast<unsigned>(length)), target, item->location(), length));
    // A part named "NAME(start:)" takes its length into its name.
    const std::string part = item->name() != nullptr ? item->name() : "";
    // "X(3:)" becomes "X(3:2)": the closing parenthesis is dropped, then the character count and
    // ")" are appended.
    if (part.size() > 2 && part.compare(part.size() - 2, 2, ":)") == 0) {
        char number[32];
        std::snprintf(number, sizeof number, "%lld", static_cast<long long>(characters));
        slice->setName(heldName(part.substr(0, part.size() - 1) + number + ")"));
    }
    push(slice.get());
    slice.release();
}

void RuntimeStack::genConvertRefMod(bool lengthGiven, const TypeItem& target)
{
    if (!isRunning())
        return;
    // The value is popped first, then the length when one is given, then the start. The receiver's
    // address stays below them.
    Owned value(pop());
    std::int64_t length = 0;
    if (lengthGiven) {
        Owned lengthItem(pop());
        length = lengthItem->asSigned();
    }
    Owned startItem(pop());
    const std::int64_t start = startItem->asSigned();
    // The receiver's address lies below: a group whose OCCURS DEPENDING ON
    // count lies outside its table's bounds has no length to modify, which
    // is refused naming the count, as a reference to a part of it is.
    if (top_ != nullptr && top_->type().hasFlag(TypeFlags::pointer)) {
        const TypeItem& receiver = top_->type().pointee();
        if (computedsize::isUnknown(receiver))
            computedsize::refuseUnknown(receiver, top_->name() != nullptr ? top_->name() : "", __PRETTY_FUNCTION__,
                                        __LINE__);
    }

    const TextKind kind = textKind(target);
    const std::int64_t width = widthOf(kind, __PRETTY_FUNCTION__, __LINE__);
    // Clamping the size to a quarter of INT64_MAX keeps the products of start or length and width
    // in range.
    const auto size = static_cast<std::int64_t>(std::min<std::uint64_t>(target.typeSize(), INT64_MAX / 4));
    // Unlike genRefMod, the start may lie one character past the end. A later check refuses that
    // case unless a length is given, and a given length must fit the size anyway.
    const bool startFits = start > 0 && start <= size / width + 1;
    const bool lengthFits = !lengthGiven || (length > 0 && length <= size / width);
    if (!startFits || !lengthFits)
        fail(InvalidOp::RTRC_BadRefMod, __PRETTY_FUNCTION__, __LINE__);
    // offset is one character past the slice's first byte, so the slice ends at offset - width +
    // byteLength. With no length, byteLength reaches the end of the target. For size 10, width 1
    // and start 4, offset is 4 and byteLength 7, and 3 + 7 = 10 fits. Start 11 gives byteLength 0,
    // which is refused.
    const std::int64_t offset = start * width;
    const std::int64_t byteLength = lengthGiven ? length * width : size - offset + width;
    if (byteLength <= 0 || offset - width + byteLength > size)
        fail(InvalidOp::RTRC_BadRefMod, __PRETTY_FUNCTION__, __LINE__);

    // An empty slice of byteLength bytes receives the value through genConvert and keeps the
    // value's scope.
    Owned converted(makeSlice(kind, ByteString(), target, DebuggeeLocation(), byteLength));
    converted->genConvert(*value);
    converted->setScope(value->scope_);
    push(converted.get());
    StackItem* pushed = converted.release();
    // The register marks are taken while value is still alive; Owned deletes it only when the
    // method returns.
    pushed->takeRegisterMarks(*value);
}
