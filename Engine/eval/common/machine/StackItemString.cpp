/*
 * Puts a C or C++ string literal on the evaluation stack. The first constructor appends a
 * terminating null of the literal's width, stores the bytes as one of the environment's constant
 * strings and keeps a pointer to them in text_. position_ marks the character the item points at.
 * Pointer addition, indexing and subtraction only move or copy that position within the held
 * bytes, refusing out-of-range moves with RTRC_NotSupported. Concatenation builds a new constant
 * string from both literals and resets the position to 0. The numeric readers fail with
 * RTRC_Other, and convertType retypes the item in place when the target's element matches the
 * literal's width.
 */
#include "machine/StackItemString.h"

#include "datatypes/FloatNumber.h"
#include "services/EvaluationEnvironment.h"
#include "services/InvalidOp.h"
#include "types/CreatedTypeItem.h"

namespace {

// The built-in plain character type.
constexpr unsigned plainChar = 148;

// Being [[noreturn]] lets the value-returning readers below end in fail with no return.
[[noreturn]] void fail(InvalidOp::InvalidOperation code, const char* function, unsigned line)
{
    throw InvalidOp(code, function, line);
}

// The zero bytes of a terminating null, as wide as any wchar_t.
constexpr unsigned char nullBytes[8] = {};

// The bytes of a literal's terminating null: a char, or a wchar_t of the
// program.
unsigned terminatorOf(bool wide)
{
    // A narrow literal ends in a single null byte.
    if (!wide)
        return 1;
    const TypeItem* wchar = typeWcharT();
    // The program's wchar_t sets the null's width. Without that type, or with a size of 0 or
    // larger than nullBytes, no terminator can be built, so RTRC_Other is thrown.
    if (wchar == nullptr || wchar->typeSize() == 0 || wchar->typeSize() > sizeof nullBytes)
        fail(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    return static_cast<unsigned>(wchar->typeSize());
}

} // namespace

const TypeItem& StackItemString::pointerType(bool wide)
{
    const TypeItem* pointer = nullptr;
    // A wide literal points to the program's wchar_t; a narrow one points to the built-in plain
    // character type.
    if (wide) {
        const TypeItem* wchar = typeWcharT();
        if (wchar != nullptr)
            pointer = CreatedTypeItem::findPointerType(*wchar);
    } else {
        pointer = CreatedTypeItem::findPointerType(TypeItem(plainChar));
    }
    // With no such pointer type known, the literal cannot be typed at all.
    if (pointer == nullptr)
        fail(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    return *pointer;
}

StackItemString::StackItemString(EvaluationEnvironment& environment, const ByteString& text, int wide)
    : StackItem(environment, pointerType(wide != 0)), wide_(wide != 0), terminator_(terminatorOf(wide != 0))
{
    // The text is followed by terminator_ zero bytes. For example, a narrow 2-byte text "ab" is
    // held as 3 bytes: heldLength 3, textLength 2, size 2 at position 0.
    text_ = &environment.getConstantString(ByteString(text.data(), text.length(), nullBytes, terminator_, nullptr, 0));
    // Marking the item as evaluator memory is what genConcatenate demands of its right operand.
    setInDebuggerAddressSpace();
    setHasValue(true);
}

StackItemString::StackItemString(EvaluationEnvironment& environment, const TypeItem& type)
    : StackItem(environment, type)
{
    // text_ stays null and terminator_ 0 here, so heldLength, textLength and size are all 0.
    setHasValue(type.typeEntry() != nullptr);
}

StackItemString::StackItemString(const StackItemString& other)
    : StackItem(other),
      text_(other.text_),
      position_(other.position_),
      wide_(other.wide_),
      terminator_(other.terminator_)
{
    // A copy is marked as evaluator memory whichever constructor made the original.
    setInDebuggerAddressSpace();
}

StackItemString::~StackItemString() = default;

bool StackItemString::isString() const
{
    return true;
}

StackItem* StackItemString::clone() const
{
    return new StackItemString(*this);
}

std::uint64_t StackItemString::size() const
{
    // The count is in bytes: for "ab", position 1 gives 1 and position 2 (the null) gives 0.
    return textLength() - position_;
}

std::uint64_t StackItemString::readableSize() const
{
    return heldLength() - position_;
}

std::uint64_t StackItemString::stringLength() const
{
    return size();
}

void StackItemString::load(const DebuggeeLocation&)
{
    // The item is left without a value before the refusal is thrown.
    setHasValue(false);
    fail(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
}

void* StackItemString::resultBuffer() const
{
    if (text_ == nullptr)
        return nullptr;
    // The address lies inside the environment's constant string, offset by the position.
    return const_cast<unsigned char*>(text_->data() + position_);
}

DebuggeeLocation StackItemString::asLocation() const
{
    DebuggeeLocation where;
    where = resultBuffer();
    return where;
}

// Positions are computed in unsigned 64-bit and read as signed, so a
// negative amount reaches back from the position.
void StackItemString::moveTo(std::uint64_t position, std::uint64_t limit, const char* function, unsigned line)
{
    const auto signedPosition = static_cast<std::int64_t>(position);
    // A negative amount that wrapped in unsigned arithmetic reads back as negative here and is
    // refused. For "ab" (3 bytes held), positions 0 to 2 pass and 3 is refused.
    if (signedPosition < 0 || static_cast<std::uint64_t>(signedPosition) >= limit)
        fail(InvalidOp::RTRC_NotSupported, function, line);
    position_ = position;
}

// The position may reach the terminating null, not past it.
void StackItemString::genPointerAdd(const StackItem& right)
{
    // A negative right operand wraps in asUnsigned and so moves the position back.
    moveTo(position_ + right.asUnsigned(), heldLength(), __PRETTY_FUNCTION__, __LINE__);
}

void StackItemString::genIndex(const StackItem& subscript, std::int64_t elementSize)
{
    // The new position is the subscript times the element size plus the current position, checked
    // against the held bytes. clearLocation follows each move that passes.
    moveTo(subscript.asUnsigned() * static_cast<std::uint64_t>(elementSize) + position_, heldLength(),
           __PRETTY_FUNCTION__, __LINE__);
    clearLocation();
}

// This bound lets the position reach the end of the text itself.
void StackItemString::genRankIndex(const StackItem& subscript, std::int64_t lowerBound, std::int64_t stride, bool)
{
    // The lower bound is subtracted first, so a subscript equal to it gives offset 0. Subscript 3,
    // lower bound 1 and stride 1 give an offset of 2.
    const std::uint64_t offset =
        (subscript.asUnsigned() - static_cast<std::uint64_t>(lowerBound)) * static_cast<std::uint64_t>(stride);
    const auto signedOffset = static_cast<std::int64_t>(offset);
    // The magnitude is taken as -(offset+1)+1 so that the most negative offset does not overflow.
    // A move back past position 0 is refused.
    if (signedOffset < 0 && static_cast<std::uint64_t>(-(signedOffset + 1)) + 1 > position_)
        fail(InvalidOp::RTRC_NotSupported, __PRETTY_FUNCTION__, __LINE__);
    // A forward offset may reach the null but not pass it: for "ab" at position 0, offset 2 passes
    // and 3 is refused.
    if (signedOffset >= 0 && offset > textLength() - position_)
        fail(InvalidOp::RTRC_NotSupported, __PRETTY_FUNCTION__, __LINE__);
    position_ += offset;
    clearLocation();
}

StackItem* StackItemString::genPointerSubtract(const StackItem& right)
{
    // An evaluator position never mixes with a debuggee address.
    if (right.type().hasFlag(TypeFlags::pointer) || right.type().hasFlag(TypeFlags::array))
        fail(InvalidOp::RTRC_IncompatTypes, __PRETTY_FUNCTION__, __LINE__);
    // A distance larger than the position is refused. The result is a new item at the lower
    // position, and this item keeps its own position.
    const std::uint64_t n = right.asUnsigned();
    if (n > position_)
        fail(InvalidOp::RTRC_NotSupported, __PRETTY_FUNCTION__, __LINE__);
    auto* result = new StackItemString(*this);
    result->position_ = position_ - n;
    return result;
}

void StackItemString::genConcatenate(const StackItem& right)
{
    // Only another literal held in evaluator memory can be joined; literals of different widths
    // are refused with RTRC_ParserError.
    const auto* other = dynamic_cast<const StackItemString*>(&right);
    if (other == nullptr || !right.isString() || !right.inDebuggerAddressSpace())
        fail(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    if (other->wide_ != wide_)
        fail(InvalidOp::RTRC_ParserError, __PRETTY_FUNCTION__, __LINE__);
    const unsigned char* mine = static_cast<const unsigned char*>(resultBuffer());
    const unsigned char* theirs = static_cast<const unsigned char*>(other->resultBuffer());
    // Each side contributes its bytes from its position with its null dropped, and one null of
    // terminator_ bytes ends the result. "ab" at position 1 joined with "cd" at 0 gives "bcd" and
    // a null.
    const ByteString joined(mine, static_cast<unsigned>(size()), theirs, static_cast<unsigned>(other->size()),
                            nullBytes, terminator_);
    // The item now points at the joined constant from its first character.
    text_ = &environment().getConstantString(joined);
    position_ = 0;
}

std::uint64_t StackItemString::asUnsigned() const
{
    // A literal has no numeric reading, whatever its characters.
    fail(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
}

std::int64_t StackItemString::asSigned() const
{
    fail(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
}

FloatNumber StackItemString::asLongDouble() const
{
    fail(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
}

FloatNumber StackItemString::realPart() const
{
    fail(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
}

FloatNumber StackItemString::imaginaryPart() const
{
    fail(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
}

ByteString StackItemString::asCharstring(const TNcharstring&) const
{
    // A wide literal, or one without text, has no character-string form.
    if (wide_ || text_ == nullptr)
        fail(InvalidOp::RTRC_IncompatTypes, __PRETTY_FUNCTION__, __LINE__);
    // Only the characters from the position are taken; the null is left out.
    return ByteString(static_cast<const unsigned char*>(resultBuffer()), static_cast<unsigned>(size()));
}

// A narrow literal goes to characters (the character mark); a wide one to
// wide characters of the literal's own width.
StackItem* StackItemString::convertType(const TypeItem& target, const LCC_Eval_Context_Info*)
{
    // Only pointer or array targets can receive a literal.
    if (!target.hasFlag(TypeFlags::pointer) && !target.hasFlag(TypeFlags::array))
        fail(InvalidOp::RTRC_IncompatTypes, __PRETTY_FUNCTION__, __LINE__);
    const TypeItem& element = target.dereference();
    bool fits;
    if (wide_) {
        const TypeItem* wchar = typeWcharT();
        // A wide literal needs a wide-character element exactly as large as the program's wchar_t;
        // a narrow one needs a character element.
        fits = element.isWChar() && wchar != nullptr && element.typeSize() == wchar->typeSize();
    } else {
        fits = element.hasFlag(TypeFlags::character);
    }
    if (!fits)
        fail(InvalidOp::RTRC_IncompatTypes, __PRETTY_FUNCTION__, __LINE__);
    // The type changes in place and the same item is returned; the text and position stay as they
    // were.
    setType(target);
    return this;
}
