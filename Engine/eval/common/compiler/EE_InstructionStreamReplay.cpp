// Replay: the stream is read from its first instruction to the end opcode
// and each instruction's handler is called with the operand read in place.

#include <cstdint>
#include <cstring>

#include "compiler/EE_InstructionStream.h"
#include "compiler/EE_OperandLayout.h"
#include "compiler/OpcodeHandlers.h"
#include "frontend/EE_Exception.h"

namespace {

using operandlayout::FieldKind;
using operandlayout::Layout;

// One instruction's operand in place in its block: the start of its fixed
// head, its row and its tail (null without one). Each handler's call reads
// the fields its shape has straight from the head, at the offsets of the
// row, as EE_Operand::read would give them.
struct InPlace {
    const unsigned char* head;
    const Layout* row;
    const unsigned char* tail;
};

template <class T>
T load(const unsigned char* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <class T>
T field(const InPlace& o, unsigned i)
{
    return load<T>(o.head + o.row->fields[i].offset);
}

const TypeItem* typeAt(const InPlace& o, unsigned i)
{
    return static_cast<const TypeItem*>(field<const void*>(o, i));
}

const SymbolItem* symbolAt(const InPlace& o, unsigned i)
{
    return static_cast<const SymbolItem*>(field<const void*>(o, i));
}

const char* textOf(const InPlace& o)
{
    return reinterpret_cast<const char*>(o.tail);
}

// The tail's count for a handler that takes 32 bits: a tail is in one block,
// so a larger count is a malformed stream.
unsigned int count32(const InPlace& o)
{
    const std::uint64_t n = field<std::uint64_t>(o, 0);
    if (n > 0xFFFFFFFFu)
        throw EE_Exception(EE_Exception::InternalFailure);
    return static_cast<unsigned int>(n);
}

// The byte count of a row's tail, from its count field.
std::size_t tailBytesOf(const Layout& row, const unsigned char* head)
{
    std::size_t bytes = 0;
    for (unsigned i = 0; i < operandlayout::maxFields && row.fields[i].kind != FieldKind::none; ++i) {
        if (row.fields[i].kind == FieldKind::count64)
            bytes = static_cast<std::size_t>(load<std::uint64_t>(head + row.fields[i].offset));
    }
    return bytes;
}

// The call of an instruction's handler with the fields of its operand, one
// per shape of the opcode table. The loop stops at the end opcode before it
// would dispatch it.
#define NORVEXA_REPLAY_end(name) throw EE_Exception(EE_Exception::InternalFailure)
#define NORVEXA_REPLAY_plain(name) ::name()
#define NORVEXA_REPLAY_u32(name) ::name(field<std::uint32_t>(o, 0))
#define NORVEXA_REPLAY_i16(name) ::name(field<std::int16_t>(o, 0))
#define NORVEXA_REPLAY_i64(name) ::name(static_cast<long long>(field<std::uint64_t>(o, 0)))
#define NORVEXA_REPLAY_u64(name) ::name(field<std::uint64_t>(o, 0))
#define NORVEXA_REPLAY_type(name) ::name(typeAt(o, 0))
#define NORVEXA_REPLAY_symbol(name) ::name(symbolAt(o, 0))
#define NORVEXA_REPLAY_text64(name) ::name(textOf(o))
#define NORVEXA_REPLAY_typedText(name) ::name(textOf(o), typeAt(o, 1))
#define NORVEXA_REPLAY_typedName(name) ::name(textOf(o), typeAt(o, 1))
#define NORVEXA_REPLAY_bytes64(name) ::name(textOf(o), count32(o))
#define NORVEXA_REPLAY_modes64(name) ::name(reinterpret_cast<const ArgMode*>(o.tail), count32(o))
#define NORVEXA_REPLAY_call(name) ::name(field<std::uint32_t>(o, 0), field<std::uint8_t>(o, 1) != 0)
#define NORVEXA_REPLAY_numberAndType(name) ::name(static_cast<long long>(field<std::uint64_t>(o, 0)), typeAt(o, 1))
#define NORVEXA_REPLAY_twoTypes(name) ::name(typeAt(o, 0), typeAt(o, 1))
#define NORVEXA_REPLAY_flagAndType(name) ::name(field<std::uint8_t>(o, 0) != 0, typeAt(o, 1))
#define NORVEXA_REPLAY_integralConstant(name)                                                                          \
    ::name(field<std::uint64_t>(o, 0), typeAt(o, 1), field<std::uint8_t>(o, 2) != 0,                                   \
           static_cast<long long>(field<std::uint64_t>(o, 3)))

#define NORVEXA_CASE(number, name, shape, pops, pushes, what)                                                          \
    case Opcode::name: NORVEXA_REPLAY_##shape(name); break;

void dispatch(unsigned opcode, const InPlace& o)
{
    switch (static_cast<Opcode>(opcode)) {
        NORVEXA_OPCODES(NORVEXA_CASE)
    default: throw EE_Exception(EE_Exception::InternalFailure);
    }
}

// An integer literal's load (its operand, taken bytes after its opcode at
// offset) followed in the same block by a conversion: both are made by one
// call, and the bytes after the literal's opcode that both take are
// answered. 0 (nothing done) when no conversion follows.
std::size_t loadConvertedLiteral(const InPlace& literal, const unsigned char* payload, std::size_t used,
                                 std::size_t offset, std::size_t taken)
{
    constexpr unsigned convert = static_cast<unsigned>(Opcode::genConvert);
    const std::size_t next = offset + 1 + taken;
    if (next >= used || payload[next] != convert)
        return 0;
    const Layout& row = operandlayout::rows[convert];
    const std::size_t at = next + 1 + operandlayout::paddingAt(next + 1, row.align);
    if (at > used || row.head > used - at)
        throw EE_Exception(EE_Exception::InternalFailure);
    ::genLoadConvertedIntegralValue(textOf(literal), typeAt(InPlace{payload + at, &row, nullptr}, 0));
    return at + row.head - offset - 1;
}

} // namespace

void EE_InstructionStream::execute() const
{
    const Buffer::Bytes* first = buffer.first;
    if (first == nullptr || first->used == 0)
        throw EE_Exception(EE_Exception::InternalFailure);

    // The position is walked here rather than with a BufferIterator: the
    // loop runs on every evaluation, and its checks are the iterator's.
    const Buffer::Bytes* block = first;
    const unsigned char* payload = block->bytes();
    std::size_t offset = 0;
    constexpr unsigned end = static_cast<unsigned>(Opcode::end);
    constexpr unsigned loadIntegral = static_cast<unsigned>(Opcode::genLoadIntegralValue);
    unsigned opcode = payload[0];
    while (opcode != end) {
        const operandlayout::Layout* row = operandlayout::layout(opcode);
        if (row == nullptr)
            throw EE_Exception(EE_Exception::InternalFailure);
        // The operand follows its opcode in the same block; its head, and
        // the tail its count gives, must lie within the block's taken bytes.
        InPlace operand{nullptr, row, nullptr};
        std::size_t taken = 0;
        bool made = false;
        if (row->head != 0) {
            const std::size_t used = block->used;
            const std::size_t padding = operandlayout::paddingAt(offset + 1, row->align);
            const std::size_t start = offset + 1 + padding;
            if (start > used || row->head > used - start)
                throw EE_Exception(EE_Exception::InternalFailure);
            operand.head = payload + start;
            taken = padding + row->head;
            if (row->hasTail) {
                const std::size_t tailBytes = tailBytesOf(*row, operand.head);
                if (tailBytes > used - start - row->head)
                    throw EE_Exception(EE_Exception::InternalFailure);
                operand.tail = operand.head + row->head;
                taken += tailBytes;
                // An integer literal converted at once: both in one call,
                // which gives back the literal's kept conversion; taken
                // then covers the conversion too.
                if (opcode == loadIntegral) {
                    if (const std::size_t both = loadConvertedLiteral(operand, payload, used, offset, taken)) {
                        taken = both;
                        made = true;
                    }
                }
            }
        }
        if (!made)
            dispatch(opcode, operand);
        offset += 1 + taken;
        // An instruction that ends its block's taken bytes is followed by the
        // first of the next block; one past them is refused.
        if (offset >= block->used) {
            if (offset > block->used || block->next == nullptr || block->next->used == 0)
                throw EE_Exception(EE_Exception::InternalFailure);
            block = block->next;
            payload = block->bytes();
            offset = 0;
        }
        opcode = payload[offset];
    }
}
