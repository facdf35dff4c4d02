/*
 * Evaluates a DWARF location expression as a stack machine of 64-bit values and builds such
 * expressions. Reader walks the bytes with bounds checks, and evaluate dispatches on each op code.
 * Each failure returns a Result whose text names the op, and success yields the top of the stack.
 * Builder writes the same encodings (big-endian fixed operands, LEB128 operands) that evaluate
 * reads.
 */
#include "testhost/DwarfExpression.h"

#include <cstdio>

#include "testhost/MemoryImage.h"

namespace dwarf {

namespace {

class Reader {
public:
    Reader(const std::uint8_t* bytes, std::uint32_t length) : begin_(bytes), p_(bytes), end_(bytes + length) {}
    bool atEnd() const { return p_ >= end_; }
    // Moves by distance bytes from here; false outside the expression.
    bool jump(std::int64_t distance)
    {
        const std::int64_t at = (p_ - begin_) + distance;
        // A target equal to the length is allowed and ends the expression there.
        if (at < 0 || at > end_ - begin_)
            return false;
        p_ = begin_ + at;
        return true;
    }
    bool fixed(unsigned size, std::uint64_t& v)
    {
        if (std::uint64_t(end_ - p_) < size)
            return false;
        v = 0;
        // Operands are big-endian, so bytes 0x01 0x02 give 0x0102.
        for (unsigned i = 0; i < size; ++i)
            v = (v << 8) | *p_++;
        return true;
    }
    bool uleb(std::uint64_t& v)
    {
        v = 0;
        unsigned shift = 0;
        while (p_ < end_) {
            std::uint8_t b = *p_++;
            // Bits past the 64th are dropped; a last byte that still has its continuation bit set
            // reports truncation.
            if (shift < 64)
                v |= std::uint64_t(b & 0x7f) << shift;
            shift += 7;
            if (!(b & 0x80))
                return true;
        }
        return false;
    }
    bool sleb(std::int64_t& v)
    {
        std::uint64_t r = 0;
        unsigned shift = 0;
        while (p_ < end_) {
            std::uint8_t b = *p_++;
            if (shift < 64)
                r |= std::uint64_t(b & 0x7f) << shift;
            shift += 7;
            if (!(b & 0x80)) {
                // Bit 6 of the last byte is the sign: the single byte 0x7f gives r = 0x7f, which
                // the fill turns into -1.
                if (shift < 64 && (b & 0x40))
                    r |= ~std::uint64_t(0) << shift;
                v = static_cast<std::int64_t>(r);
                return true;
            }
        }
        return false;
    }
    // Callers check atEnd first; nothing here guards the read.
    std::uint8_t next() { return *p_++; }

private:
    const std::uint8_t* begin_;
    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

std::int64_t signExtend(std::uint64_t v, unsigned size)
{
    unsigned bits = size * 8;
    if (bits >= 64)
        return static_cast<std::int64_t>(v);
    std::uint64_t sign = std::uint64_t(1) << (bits - 1);
    // For size 2 and v 0xFFFE: (0x7FFE - 0x8000) gives -2.
    return static_cast<std::int64_t>((v ^ sign) - sign);
}

Result fail(const char* what, unsigned code)
{
    Result r;
    char text[80];
    // Code 0 is used for errors that belong to no single op.
    std::snprintf(text, sizeof text, "%s (op 0x%02x)", what, code);
    r.error = text;
    return r;
}

} // namespace

Result evaluate(const std::uint8_t* bytes, std::uint32_t length, const Inputs& inputs)
{
    std::vector<std::uint64_t> stack;
    if (bytes == nullptr || length == 0)
        return fail("empty expression", 0);
    Reader in(bytes, length);
    auto readMemory = [&](std::uint64_t address, unsigned size, std::uint64_t& v) {
        std::uint8_t buffer[8] = {};
        // Reads fail without a memory image, for sizes outside 1..8, or when fewer bytes come
        // back. The bytes are assembled most significant first.
        if (inputs.memory == nullptr || size == 0 || size > 8 || inputs.memory->read(address, size, buffer) != size)
            return false;
        v = 0;
        for (unsigned i = 0; i < size; ++i)
            v = (v << 8) | buffer[i];
        return true;
    };
    while (!in.atEnd()) {
        std::uint8_t op = in.next();
        std::uint64_t u = 0;
        std::int64_t s = 0;
        switch (op) {
        case DW_OP_addr:
            // The operand width follows inputs.addressSize, so it must match the size the Builder
            // wrote.
            if (!in.fixed(inputs.addressSize, u))
                return fail("truncated operand", op);
            stack.push_back(u);
            break;
        case DW_OP_const1u:
        case DW_OP_const2u:
        case DW_OP_const4u:
        case DW_OP_const8u: {
            unsigned size = op == DW_OP_const1u ? 1 : op == DW_OP_const2u ? 2 : op == DW_OP_const4u ? 4 : 8;
            if (!in.fixed(size, u))
                return fail("truncated operand", op);
            stack.push_back(u);
            break;
        }
        case DW_OP_const1s:
        case DW_OP_const2s:
        case DW_OP_const4s:
        case DW_OP_const8s: {
            unsigned size = op == DW_OP_const1s ? 1 : op == DW_OP_const2s ? 2 : op == DW_OP_const4s ? 4 : 8;
            if (!in.fixed(size, u))
                return fail("truncated operand", op);
            stack.push_back(static_cast<std::uint64_t>(signExtend(u, size)));
            break;
        }
        case DW_OP_constu:
            if (!in.uleb(u))
                return fail("truncated operand", op);
            stack.push_back(u);
            break;
        case DW_OP_consts:
            if (!in.sleb(s))
                return fail("truncated operand", op);
            stack.push_back(static_cast<std::uint64_t>(s));
            break;
        case DW_OP_fbreg:
            if (!in.sleb(s))
                return fail("truncated operand", op);
            if (!inputs.frameBase)
                return fail("no frame base", op);
            // The signed offset is added modulo 2^64, so a negative offset lands below the frame
            // base.
            stack.push_back(*inputs.frameBase + static_cast<std::uint64_t>(s));
            break;
        case DW_OP_push_object_address:
            if (!inputs.objectAddress)
                return fail("no object address", op);
            stack.push_back(*inputs.objectAddress);
            break;
        case DW_OP_plus:
        case DW_OP_mul:
        case DW_OP_and:
        case DW_OP_or:
        case DW_OP_lt:
        case DW_OP_gt: {
            if (stack.size() < 2)
                return fail("stack underflow", op);
            // The top of the stack is the right operand. Plus and mul wrap modulo 2^64, and lt and
            // gt compare as signed values, so lit3 lit5 lt leaves 1.
            u = stack.back();
            stack.pop_back();
            std::uint64_t& left = stack.back();
            const auto l = static_cast<std::int64_t>(left), r = static_cast<std::int64_t>(u);
            left = op == DW_OP_plus  ? left + u
                   : op == DW_OP_mul ? left * u
                   : op == DW_OP_and ? left & u
                   : op == DW_OP_or  ? left | u
                   : op == DW_OP_lt  ? std::uint64_t(l < r)
                                     : std::uint64_t(l > r);
            break;
        }
        case DW_OP_dup:
        case DW_OP_over:
            if (stack.size() < (op == DW_OP_dup ? 1u : 2u))
                return fail("stack underflow", op);
            // dup copies the top entry and over copies the one beneath it.
            stack.push_back(stack[stack.size() - (op == DW_OP_dup ? 1 : 2)]);
            break;
        case DW_OP_skip:
        case DW_OP_bra: {
            // The 2-byte signed distance counts from just after the operand; bra pops its
            // condition and jumps only when it is nonzero.
            if (!in.fixed(2, u))
                return fail("truncated operand", op);
            bool taken = true;
            if (op == DW_OP_bra) {
                if (stack.empty())
                    return fail("stack underflow", op);
                taken = stack.back() != 0;
                stack.pop_back();
            }
            if (taken && !in.jump(signExtend(u, 2)))
                return fail("jump outside the expression", op);
            break;
        }
        case DW_OP_plus_uconst:
            if (!in.uleb(u))
                return fail("truncated operand", op);
            if (stack.empty())
                return fail("stack underflow", op);
            stack.back() += u;
            break;
        case DW_OP_deref:
            if (stack.empty())
                return fail("stack underflow", op);
            if (!readMemory(stack.back(), inputs.addressSize, u))
                return fail("unreadable memory", op);
            stack.back() = u;
            break;
        case DW_OP_deref_size: {
            // The size operand is read before the stack is checked, and readMemory rejects sizes
            // outside 1..8.
            if (!in.fixed(1, u))
                return fail("truncated operand", op);
            unsigned size = static_cast<unsigned>(u);
            if (stack.empty())
                return fail("stack underflow", op);
            if (!readMemory(stack.back(), size, u))
                return fail("unreadable memory", op);
            stack.back() = u;
            break;
        }
        default:
            if (op >= DW_OP_lit0 && op <= DW_OP_lit31) {
                // lit0 to lit31 push 0 to 31 and take no operand.
                stack.push_back(op - DW_OP_lit0);
                break;
            }
            return fail("unsupported operation", op);
        }
    }
    // Values left beneath the top are ignored; only the top becomes the result.
    if (stack.empty())
        return fail("empty stack", 0);
    Result r;
    r.ok = true;
    r.value = stack.back();
    return r;
}

void Builder::bigEndian(std::uint64_t v, unsigned size)
{
    for (unsigned i = 0; i < size; ++i)
        bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * (size - 1 - i))));
}

void Builder::uleb(std::uint64_t v)
{
    do {
        std::uint8_t b = v & 0x7f;
        v >>= 7;
        // Seven bits per byte, low group first, with the high bit set while more follow: 300 gives
        // 0xAC 0x02.
        bytes_.push_back(v ? (b | 0x80) : b);
    } while (v);
}

void Builder::sleb(std::int64_t v)
{
    bool more = true;
    while (more) {
        std::uint8_t b = v & 0x7f;
        v >>= 7;
        // Stops once the remaining value is pure sign and bit 6 of this byte agrees with it: -2
        // gives the single byte 0x7E.
        more = !((v == 0 && !(b & 0x40)) || (v == -1 && (b & 0x40)));
        bytes_.push_back(more ? (b | 0x80) : b);
    }
}

Builder& Builder::addr(std::uint64_t address, unsigned size)
{
    bytes_.push_back(DW_OP_addr);
    // The size should equal the addressSize the evaluator will be given.
    bigEndian(address, size);
    return *this;
}
Builder& Builder::constU(std::uint64_t value)
{
    bytes_.push_back(DW_OP_constu);
    uleb(value);
    return *this;
}
Builder& Builder::constS(std::int64_t value)
{
    bytes_.push_back(DW_OP_consts);
    sleb(value);
    return *this;
}
Builder& Builder::const1u(std::uint8_t v)
{
    bytes_.push_back(DW_OP_const1u);
    bigEndian(v, 1);
    return *this;
}
Builder& Builder::const2s(std::int16_t v)
{
    bytes_.push_back(DW_OP_const2s);
    bigEndian(static_cast<std::uint16_t>(v), 2);
    return *this;
}
Builder& Builder::const4u(std::uint32_t v)
{
    bytes_.push_back(DW_OP_const4u);
    bigEndian(v, 4);
    return *this;
}
Builder& Builder::const4s(std::int32_t v)
{
    bytes_.push_back(DW_OP_const4s);
    bigEndian(static_cast<std::uint32_t>(v), 4);
    return *this;
}
Builder& Builder::const8u(std::uint64_t v)
{
    bytes_.push_back(DW_OP_const8u);
    bigEndian(v, 8);
    return *this;
}
Builder& Builder::lit(unsigned n)
{
    // n is masked to 0..31, so lit(33) emits lit1.
    bytes_.push_back(static_cast<std::uint8_t>(DW_OP_lit0 + (n & 31)));
    return *this;
}
Builder& Builder::fbreg(std::int64_t offset)
{
    bytes_.push_back(DW_OP_fbreg);
    sleb(offset);
    return *this;
}
Builder& Builder::pushObjectAddress()
{
    bytes_.push_back(DW_OP_push_object_address);
    return *this;
}
Builder& Builder::plus()
{
    bytes_.push_back(DW_OP_plus);
    return *this;
}
Builder& Builder::plusUconst(std::uint64_t value)
{
    bytes_.push_back(DW_OP_plus_uconst);
    uleb(value);
    return *this;
}
Builder& Builder::deref()
{
    bytes_.push_back(DW_OP_deref);
    return *this;
}
Builder& Builder::derefSize(std::uint8_t size)
{
    bytes_.push_back(DW_OP_deref_size);
    bytes_.push_back(size);
    return *this;
}
Builder& Builder::op(std::uint8_t code)
{
    bytes_.push_back(code);
    return *this;
}

Builder& Builder::jump(std::uint8_t code, std::int16_t distance)
{
    bytes_.push_back(code);
    // The distance is two's complement, relative to the end of this operand, as evaluate reads it.
    bigEndian(static_cast<std::uint16_t>(distance), 2);
    return *this;
}

} // namespace dwarf
