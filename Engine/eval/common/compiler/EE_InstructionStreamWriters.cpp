/*
 * Writes each operand shape of the opcode table into the stream. Every writer asks headAndTail for
 * room sized by the opcode's row head plus any tail, fills the fields through put at the row's
 * offsets, then copies tail bytes directly after the head. Shapes with a tail store its byte count
 * in field 0; replay reads that count to skip the tail and find the next opcode.
 */
#include <algorithm>
#include <cstring>

#include "compiler/EE_InstructionStream.h"
#include "compiler/EE_OperandLayout.h"
#include "frontend/EE_Exception.h"
#include "types/TypeItem.h"

namespace {

const operandlayout::Layout& rowOf(Opcode opcode)
{
    return *operandlayout::layout(static_cast<unsigned>(opcode));
}

// Writes field i of an operand from a value of the field's width.
template <class T>
void put(unsigned char* operand, Opcode opcode, unsigned i, T value)
{
    const operandlayout::Field& field = rowOf(opcode).fields[i];
    // The value's width must equal the row's field width. A value of another width would overwrite
    // neighbouring fields or leave bytes that replay reads unset.
    if (operandlayout::fieldWidth(field.kind) != sizeof(T))
        throw EE_Exception(EE_Exception::InternalFailure);
    std::memcpy(operand + field.offset, &value, sizeof(T));
}

} // namespace

// An operand of its row's head bytes and tail bytes more.
unsigned char* EE_InstructionStream::headAndTail(Opcode opcode, std::size_t tail)
{
    // The tail sits directly after the fixed head, which is where replay expects it (head +
    // row.head).
    return append(static_cast<unsigned char>(opcode), rowOf(opcode).head + tail);
}

void EE_InstructionStream::u32(Opcode opcode, std::uint32_t value)
{
    put(headAndTail(opcode, 0), opcode, 0, value);
}
void EE_InstructionStream::i16(Opcode opcode, std::int16_t value)
{
    put(headAndTail(opcode, 0), opcode, 0, value);
}
void EE_InstructionStream::u64(Opcode opcode, std::uint64_t value)
{
    put(headAndTail(opcode, 0), opcode, 0, value);
}
void EE_InstructionStream::pointer(Opcode opcode, const void* p)
{
    put(headAndTail(opcode, 0), opcode, 0, p);
}

void EE_InstructionStream::text64(Opcode opcode, const char* text)
{
    // A null text is stored as an empty string, so the operand always ends with a terminator. For
    // example, "abc" gives n = 4.
    if (text == nullptr)
        text = "";
    const std::size_t n = std::strlen(text) + 1;
    unsigned char* operand = headAndTail(opcode, n);
    put(operand, opcode, 0, static_cast<std::uint64_t>(n));
    std::memcpy(operand + rowOf(opcode).head, text, n);
}

// A value padded to its type's size (typeSized), or a name that only needs
// its terminator: a table's name is written alone, whatever the table's size.
void EE_InstructionStream::typedValue(Opcode opcode, const char* value, std::size_t length, const TypeItem* type,
                                      bool typeSized)
{
    if (value == nullptr)
        length = 0;
    const std::size_t typeSize = typeSized && type != nullptr ? type->typeSize() : 0;
    // A type of size 8 with the 2-byte value "12" gives n = 9: the two bytes, then seven zeros. A
    // name (typeSized false) of length 5 gives n = 6, whatever the type's size.
    const std::size_t n = std::max(typeSize, length) + 1;
    const std::size_t head = rowOf(opcode).head;
    unsigned char* operand = headAndTail(opcode, n);
    put(operand, opcode, 0, static_cast<std::uint64_t>(n));
    put(operand, opcode, 1, static_cast<const void*>(type));
    if (length > 0)
        std::memcpy(operand + head, value, length);
    // Because n ≥ length + 1, at least one zero is written, so the value is always terminated.
    std::memset(operand + head + length, 0, n - length);
}

std::size_t EE_InstructionStream::largestTypedValue(Opcode opcode)
{
    const operandlayout::Layout& row = rowOf(opcode);
    // Buffer::append takes an operand while opcode + padding + operand
    // stays below the capacity; the operand is the head, the value and its
    // terminator.
    const std::size_t taken = 1 + operandlayout::paddingAt(1, row.align) + row.head + 1;
    const std::size_t capacity = Buffer::Bytes::DataSize();
    // One byte is subtracted because append never takes the payload's last byte. The payload holds
    // 2032 − 16 = 2016 bytes, so a taken of 26 would give 2016 − 26 − 1 = 1989.
    return capacity > taken ? capacity - taken - 1 : 0;
}

void EE_InstructionStream::bytes64(Opcode opcode, const void* bytes, std::size_t n)
{
    // A null buffer becomes an empty tail with count 0, so the copy below is skipped.
    if (bytes == nullptr)
        n = 0;
    unsigned char* operand = headAndTail(opcode, n);
    put(operand, opcode, 0, static_cast<std::uint64_t>(n));
    if (n > 0)
        std::memcpy(operand + rowOf(opcode).head, bytes, n);
}

void EE_InstructionStream::call(Opcode opcode, std::uint32_t count, bool builtin)
{
    unsigned char* operand = headAndTail(opcode, 0);
    put(operand, opcode, 0, count);
    // The flag is stored as 0 or 1; replay treats any nonzero byte as true.
    put(operand, opcode, 1, static_cast<std::uint8_t>(builtin ? 1 : 0));
}

void EE_InstructionStream::numberAndType(Opcode opcode, long long number, const TypeItem* type)
{
    unsigned char* operand = headAndTail(opcode, 0);
    put(operand, opcode, 0, static_cast<std::int64_t>(number));
    put(operand, opcode, 1, static_cast<const void*>(type));
}

void EE_InstructionStream::twoTypes(Opcode opcode, const TypeItem* base, const TypeItem* derived)
{
    unsigned char* operand = headAndTail(opcode, 0);
    put(operand, opcode, 0, static_cast<const void*>(base));
    put(operand, opcode, 1, static_cast<const void*>(derived));
}

void EE_InstructionStream::flagAndType(Opcode opcode, bool flag, const TypeItem* type)
{
    unsigned char* operand = headAndTail(opcode, 0);
    put(operand, opcode, 0, static_cast<std::uint8_t>(flag ? 1 : 0));
    put(operand, opcode, 1, static_cast<const void*>(type));
}

void EE_InstructionStream::integralConstant(Opcode opcode, std::uint64_t value, const TypeItem* type,
                                            unsigned char sign, std::int64_t length)
{
    unsigned char* operand = headAndTail(opcode, 0);
    put(operand, opcode, 0, value);
    put(operand, opcode, 1, static_cast<const void*>(type));
    put(operand, opcode, 2, static_cast<std::uint8_t>(sign));
    // The length goes in as 64 bits to match field 3. Replay reads it back as unsigned and casts
    // it to long long, which restores negative values.
    put(operand, opcode, 3, length);
}
