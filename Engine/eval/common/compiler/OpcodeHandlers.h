#ifndef NORVEXA_COMPILER_OPCODEHANDLERS_H
#define NORVEXA_COMPILER_OPCODEHANDLERS_H

#include <cstdint>

#include "compiler/Opcodes.h"

class SymbolItem;
class TypeItem;
struct ArgMode;

// The opcode handlers: one plain function per byte-code instruction, named
// as the instruction and taking its operand fields. Each traces, checks its
// operands with the interface guards, and applies its operation to the value
// stack of the calling thread's current expression representation (looked
// up on every call; another kind of environment raises InvalidOp
// RTRC_AssertFail with the handler's signature).
//
// genConvertString retypes a string on top of the stack to its type operand;
// an item that holds an address is replaced by the text read there (its
// type's size, at most 511 bytes) with that type.

// The declarations come from the opcode table: a handler's parameters are
// the fields of its shape's operand, in their order (the end opcode has no
// handler).
#define NORVEXA_HANDLER_end(name)
#define NORVEXA_HANDLER_plain(name) void name();
#define NORVEXA_HANDLER_u32(name) void name(unsigned int number);
#define NORVEXA_HANDLER_i16(name) void name(short number);
#define NORVEXA_HANDLER_i64(name) void name(long long number);
#define NORVEXA_HANDLER_u64(name) void name(unsigned long long number);
#define NORVEXA_HANDLER_type(name) void name(const TypeItem* type);
#define NORVEXA_HANDLER_symbol(name) void name(const SymbolItem* symbol);
#define NORVEXA_HANDLER_text64(name) void name(const char* text);
#define NORVEXA_HANDLER_typedText(name) void name(const char* text, const TypeItem* type);
#define NORVEXA_HANDLER_typedName(name) void name(const char* text, const TypeItem* type);
#define NORVEXA_HANDLER_bytes64(name) void name(const char* text, unsigned int n);
#define NORVEXA_HANDLER_modes64(name) void name(const ArgMode* modes, unsigned int byteCount);
#define NORVEXA_HANDLER_call(name) void name(unsigned int function, bool builtin);
#define NORVEXA_HANDLER_numberAndType(name) void name(long long number, const TypeItem* type);
#define NORVEXA_HANDLER_twoTypes(name) void name(const TypeItem* base, const TypeItem* derived);
#define NORVEXA_HANDLER_flagAndType(name) void name(bool flag, const TypeItem* type);
#define NORVEXA_HANDLER_integralConstant(name)                                                                         \
    void name(std::uint64_t value, const TypeItem* type, bool sign, long long length);
#define NORVEXA_HANDLER(number, name, shape, pops, pushes, what) NORVEXA_HANDLER_##shape(name)
NORVEXA_OPCODES(NORVEXA_HANDLER)
#undef NORVEXA_HANDLER

// An integer literal's load and its conversion to the type, the two
// instructions in a row: genLoadIntegralValue(text) then genConvert(type),
// with the literal's kept conversion given back without reading it again.
void genLoadConvertedIntegralValue(const char* text, const TypeItem* type);
#undef NORVEXA_HANDLER_end
#undef NORVEXA_HANDLER_plain
#undef NORVEXA_HANDLER_u32
#undef NORVEXA_HANDLER_i16
#undef NORVEXA_HANDLER_i64
#undef NORVEXA_HANDLER_u64
#undef NORVEXA_HANDLER_type
#undef NORVEXA_HANDLER_symbol
#undef NORVEXA_HANDLER_text64
#undef NORVEXA_HANDLER_typedText
#undef NORVEXA_HANDLER_typedName
#undef NORVEXA_HANDLER_bytes64
#undef NORVEXA_HANDLER_modes64
#undef NORVEXA_HANDLER_call
#undef NORVEXA_HANDLER_numberAndType
#undef NORVEXA_HANDLER_twoTypes
#undef NORVEXA_HANDLER_flagAndType
#undef NORVEXA_HANDLER_integralConstant

// Two more of the family that no opcode reaches.
bool ValueOnStackIsZero();
void genLoadRealConstant(long double value, short size);

#endif
