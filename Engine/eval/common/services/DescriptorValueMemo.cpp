#include "services/DescriptorValueMemo.h"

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

std::int64_t DescriptorValueMemo::value(const UBYTE1* block, UBYTE4 length, const UBYTE8* base)
{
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
