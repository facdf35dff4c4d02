#ifndef NORVEXA_SERVICES_DESCRIPTORVALUEMEMO_H
#define NORVEXA_SERVICES_DESCRIPTORVALUEMEMO_H

#include <cstdint>

#include "HostRecords.h"

// The values the host computed for the DWARF blocks of array descriptors
// (bounds, extents, strides, allocation and association words) within one
// run of an expression or one tree request, so that the bounds of an array
// are asked once for all its elements. Each environment holds one.
//
// Values are kept only while a Scope is open over the environment; a Scope
// starts empty and leaves nothing behind, so every evaluation and every
// request asks the host afresh (the program may have run in between). A
// write to memory or to a register and a call of a debuggee function empty
// it too (forgetCurrent), as they may change a descriptor.
class DescriptorValueMemo {
public:
    // Keeps values in an environment's memo while it lives.
    class Scope {
    public:
        // memo: the environment's (EvaluationEnvironment::descriptorMemo).
        explicit Scope(DescriptorValueMemo& memo) : memo_(memo), outer_(memo.open_)
        {
            memo.open_ = true;
            memo.forget();
        }
        ~Scope()
        {
            memo_.open_ = outer_;
            memo_.forget();
        }

        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        DescriptorValueMemo& memo_;
        bool outer_;
    };

    // The value of a block at an object address (none when base is null),
    // in the calling thread's current environment: a block that is one
    // constant read as it stands, else kept from an earlier asking in the
    // same Scope, or asked of the host (SVC::GetDwarfValue).
    // A value whose asking changed the selected frame is not kept.
    static std::int64_t value(const UBYTE1* block, UBYTE4 length, const UBYTE8* base);

    // Whether value reads a block as the constant it is, without the host
    // (the debugging information fixes it); the constant in value.
    static bool constant(const UBYTE1* block, UBYTE4 length, std::int64_t& value);

    // Forgets what the current environment's memo keeps.
    static void forgetCurrent();

private:
    static constexpr unsigned capacity = 16;

    struct Entry {
        const LCC_Eval_Context_Info* context;
        const UBYTE1* block;
        UBYTE4 length;
        bool hasBase;
        int frame;
        UBYTE8 base;
        std::int64_t value;
    };

    bool find(const Entry& key, std::int64_t& value) const;
    void keep(const Entry& entry);
    void forget()
    {
        used_ = 0;
        next_ = 0;
    }

    Entry entries_[capacity];
    unsigned used_ = 0;
    unsigned next_ = 0;
    bool open_ = false;
};

#endif
