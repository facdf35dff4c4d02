#include "services/DescriptorValueMemo.h"

#include "services/EvaluationEnvironment.h"
#include "services/SVC.h"

namespace {

// The value of a block that is one constant (DW_OP_lit0-31, const1u,
// const1s, constu or consts): the debugging information fixes it, so it is
// read here without asking the host. Only a value a 32-bit answer of the
// host sign-extends to itself: any other is asked. Inlined into both its
// callers: value reads most blocks through it.
[[gnu::always_inline]] inline bool constantValue(const UBYTE1* block, UBYTE4 length, std::int64_t& value)
{
    if (block == nullptr || length == 0)
        return false;
    const UBYTE1 op = block[0];
    if (op >= 0x30 && op <= 0x4f) { // DW_OP_lit0 .. DW_OP_lit31
        value = op - 0x30;
        return length == 1;
    }
    if (op == 0x08 || op == 0x09) { // DW_OP_const1u, DW_OP_const1s
        if (length != 2)
            return false;
        value = op == 0x08 ? block[1] : static_cast<std::int8_t>(block[1]);
        return true;
    }
    if (op != 0x10 && op != 0x11) // DW_OP_constu, DW_OP_consts
        return false;
    std::uint64_t v = 0;
    unsigned shift = 0;
    UBYTE4 at = 1;
    for (;; shift += 7) {
        // Five LEB128 bytes hold every value that is kept.
        if (at == length || shift > 28)
            return false;
        const UBYTE1 byte = block[at++];
        v |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0) {
            if (op == 0x11 && (byte & 0x40) != 0)
                v |= ~std::uint64_t(0) << (shift + 7);
            break;
        }
    }
    if (at != length)
        return false;
    value = static_cast<std::int64_t>(v);
    return op == 0x11 ? value >= INT32_MIN && value <= INT32_MAX : v <= INT32_MAX;
}

} // namespace

bool DescriptorValueMemo::constant(const UBYTE1* block, UBYTE4 length, std::int64_t& value)
{
    return constantValue(block, length, value);
}

bool DescriptorValueMemo::find(const Entry& key, std::int64_t& value) const
{
    for (unsigned i = 0; i < used_; ++i) {
        const Entry& e = entries_[i];
        if (e.block == key.block && e.length == key.length && e.context == key.context && e.frame == key.frame &&
            e.hasBase == key.hasBase && e.base == key.base) {
            value = e.value;
            return true;
        }
    }
    return false;
}

void DescriptorValueMemo::keep(const Entry& entry)
{
    entries_[next_] = entry;
    next_ = (next_ + 1) % capacity;
    if (used_ < capacity)
        ++used_;
}

std::int64_t DescriptorValueMemo::value(const UBYTE1* block, UBYTE4 length, const UBYTE8* base)
{
    std::int64_t constant = 0;
    if (constantValue(block, length, constant))
        return constant;
    EvaluationEnvironment* env = EvaluationEnvironment::currentRep();
    DescriptorValueMemo& memo = env->descriptorMemo();
    if (!memo.open_)
        return SVC::GetDwarfValue(env->context(), block, length, base);
    Entry key{env->context(), block, length, base != nullptr, env->frameIndex(), base != nullptr ? *base : 0, 0};
    if (memo.find(key, key.value))
        return key.value;
    key.value = SVC::GetDwarfValue(key.context, block, length, base);
    // The host may have answered against another frame (the frame then
    // selected stays so): such a value is not the one of the frame asked.
    if (env->frameIndex() == key.frame)
        memo.keep(key);
    return key.value;
}

void DescriptorValueMemo::forgetCurrent()
{
    if (EvaluationEnvironment* env = EvaluationEnvironment::currentOrNull())
        env->descriptorMemo().forget();
}
