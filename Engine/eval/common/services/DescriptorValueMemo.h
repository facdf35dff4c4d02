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
//
// A block that is one constant and nothing else (a DWARF literal or
// constant operation, as the bounds and stride of an array of fixed shape
// are) has the value the host gave it once: no run of the program nor write
// changes it. Such values are kept, by the block's bytes and the context,
// until the environment is reset (forgetConstants), and used within Scopes.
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
    // in the calling thread's current environment: kept from an earlier
    // asking in the same Scope, or asked of the host (SVC::GetDwarfValue).
    // A value whose asking changed the selected frame is not kept.
    static std::int64_t value(const UBYTE1* block, UBYTE4 length, const UBYTE8* base);

    // Forgets what the current environment's memo keeps.
    static void forgetCurrent();

    // Forgets the values of constant blocks too.
    void forgetConstants()
    {
        constantsUsed_ = 0;
        constantsNext_ = 0;
    }

    // Whether a block is one DWARF constant operation and nothing else.
    static bool isConstantBlock(const UBYTE1* block, UBYTE4 length);

private:
    static constexpr unsigned capacity = 16;
    // The longest constant block: an operation and a LEB128 of ten bytes.
    static constexpr unsigned constantLength = 11;

    struct Constant {
        const LCC_Eval_Context_Info* context;
        UBYTE4 length;
        UBYTE1 bytes[constantLength];
        std::int64_t value;
    };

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

    // Kept values of constant blocks: found, or asked and kept.
    std::int64_t constantValue(const LCC_Eval_Context_Info* context, const UBYTE1* block, UBYTE4 length,
                               const UBYTE8* base);

    Entry entries_[capacity];
    Constant constants_[capacity];
    unsigned constantsUsed_ = 0;
    unsigned constantsNext_ = 0;
    unsigned used_ = 0;
    unsigned next_ = 0;
    bool open_ = false;
};

#endif
