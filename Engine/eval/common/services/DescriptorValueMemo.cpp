#include "services/DescriptorValueMemo.h"

#include <cstring>

#include "services/EvaluationEnvironment.h"
#include "services/SVC.h"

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

bool DescriptorValueMemo::isConstantBlock(const UBYTE1* block, UBYTE4 length)
{
    if (block == nullptr || length == 0 || length > constantLength)
        return false;
    const UBYTE1 op = block[0];
    // DW_OP_lit0 to DW_OP_lit31.
    if (op >= 0x30 && op <= 0x4F)
        return length == 1;
    switch (op) {
    case 0x08: // DW_OP_const1u
    case 0x09: return length == 2;
    case 0x0A: // DW_OP_const2u
    case 0x0B: return length == 3;
    case 0x0C: // DW_OP_const4u
    case 0x0D: return length == 5;
    case 0x0E: // DW_OP_const8u
    case 0x0F: return length == 9;
    case 0x10: // DW_OP_constu
    case 0x11: {
        // One LEB128 operand that ends with the block.
        for (UBYTE4 i = 1; i < length; ++i) {
            if ((block[i] & 0x80) == 0)
                return i == length - 1;
        }
        return false;
    }
    default: return false;
    }
}

std::int64_t DescriptorValueMemo::constantValue(const LCC_Eval_Context_Info* context, const UBYTE1* block,
                                                UBYTE4 length, const UBYTE8* base)
{
    // By its bytes: the host may hand out its records anew, elsewhere.
    for (unsigned i = 0; i < constantsUsed_; ++i) {
        const Constant& c = constants_[i];
        if (c.length != length || c.context != context)
            continue;
        UBYTE4 same = 0;
        while (same < length && c.bytes[same] == block[same])
            ++same;
        if (same == length)
            return c.value;
    }
    EvaluationEnvironment* env = EvaluationEnvironment::currentRep();
    const int frame = env->frameIndex();
    const std::int64_t value = SVC::GetDwarfValue(context, block, length, base);
    if (env->frameIndex() == frame) {
        Constant& kept = constants_[constantsNext_];
        kept.context = context;
        kept.length = length;
        std::memcpy(kept.bytes, block, length);
        kept.value = value;
        constantsNext_ = (constantsNext_ + 1) % capacity;
        if (constantsUsed_ < capacity)
            ++constantsUsed_;
    }
    return value;
}

std::int64_t DescriptorValueMemo::value(const UBYTE1* block, UBYTE4 length, const UBYTE8* base)
{
    EvaluationEnvironment* env = EvaluationEnvironment::currentRep();
    DescriptorValueMemo& memo = env->descriptorMemo();
    if (!memo.open_)
        return SVC::GetDwarfValue(env->context(), block, length, base);
    if (isConstantBlock(block, length))
        return memo.constantValue(env->context(), block, length, base);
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
