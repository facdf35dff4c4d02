#ifndef NORVEXA_HOSTCALLSTACKRECORDS_H
#define NORVEXA_HOSTCALLSTACKRECORDS_H

// The call-stack entry, and the small records and values passed through the
// service table: the debugger version record, the COBOL file-information
// buffer, context kinds, code-page conversions, compilation settings and the
// arguments of a debuggee function call.

// Byte-packed, host byte order, native-width pointers; the byte offsets in
// the comments are those of a 32-bit build (see HostRecords.h for the layout
// rules). A host fills and reads the named fields.

#include "HostServices.h"

#ifndef __cplusplus
// C names the records by their tags alone, as C++ does.
typedef struct _CALLSTACK_ITEM2 _CALLSTACK_ITEM2;
typedef struct DBG_VERSION_RECORD DBG_VERSION_RECORD;
typedef struct FILE_INFORMATION FILE_INFORMATION;
typedef struct _COMPILATION_SETTING_VALUE _COMPILATION_SETTING_VALUE;
typedef struct ExprCallFunctionParm ExprCallFunctionParm;
#endif

#pragma pack(push, 1)

// ---------------------------------------------------------------------------
// Call-stack entry: the frame's context, then its stack base.
struct _CALLSTACK_ITEM2 {
    const LCC_Eval_Context_Info* context; // 0
    EE_ADDR stackBase;                    // 4
};

// The debugger version record (8 bytes).
struct DBG_VERSION_RECORD {
    UBYTE2 version;          // 0: preset to 5 by the evaluator
    UBYTE2 reserved2;        // 2
    UBYTE1 addressForms;     // 4: non-zero: structure and array address forms
    UBYTE1 floatingForms;    // 5: DBG_FloatingFormsGiven, alone or with DBG_CFloatingHexadecimal
    UBYTE1 integerSpellings; // 6: DBG_IntegerSpellingsGiven
    UBYTE1 reserved7;        // 7
};
// The program's floating-point forms (DBG_VERSION_RECORD::floatingForms).
// The byte is heard only as DBG_FloatingFormsGiven alone (the C family's
// float, double and long double are IEEE binary) or with
// DBG_CFloatingHexadecimal (they are hexadecimal floating point: the
// program's constants, casts and arithmetic too); any other value, zero
// included, tells nothing, and the C family's floating constants, casts and
// arithmetic with no hexadecimal operand are IEEE binary.
enum {
    DBG_CFloatingHexadecimal = 0x01,
    DBG_FloatingFormsGiven = 0x80
};
// Whether the host names integers as declared
// (DBG_VERSION_RECORD::integerSpellings): heard only as
// DBG_IntegerSpellingsGiven, which says that the host describes long of 4
// bytes and long long where long has 8 bytes by their own built-in indexes
// (131 and 135, 152 and 153), so that the values the expression itself
// types as those (a literal with L or LL, a cast, arithmetic in them) are
// of those indexes too. Any other value, zero included, tells nothing:
// they are of the indexes that compute as they do (130 and 134, 155 and
// 156), and no index the host did not give is handed to it.
enum {
    DBG_IntegerSpellingsGiven = 0x80
};

// The 64-byte COBOL file-information buffer.
struct FILE_INFORMATION {
    UBYTE1 marker[8];      // 0: C3 C2 D3 C4 C2 C7 C6 C9 when the host marks it
    UBYTE1 reserved8[16];  // 8
    UBYTE1 openState;      // 24: 1 when the record area may be read
    UBYTE1 reserved25[39]; // 25
};
enum {
    FILE_INFORMATION_SIZE = 64
};

// ---------------------------------------------------------------------------
// Small host values passed through the service table.

// Kind of a host context (slot 42).
enum CONTEXT_SCOPE2 NORVEXA_ENUM_BASE(UBYTE2){
    CS2_UNKNOWN = 0, CS2_FILE = 1, CS2_FUNCTION = 2, CS2_MEMBER_FUNCTION = 3, CS2_BLOCK = 4,
};
#ifndef __cplusplus
typedef enum CONTEXT_SCOPE2 CONTEXT_SCOPE2;
#endif

// Direction of a code-page conversion (slot 52). The room and the host's
// answer count bytes, except for Conv_ToWide, where they count wchar_t
// elements. The host answers how much the whole conversion needs, which may
// exceed the room given; it writes no more than the room. A negative answer
// is a failure.
enum Conversion NORVEXA_ENUM_BASE(int){
    Conv_ToCodePage = 0, // UTF-8 text to the code page
    Conv_ToUtf16 = 1,    // code page to UTF-16 in the evaluator's byte order
    Conv_ToUtf8 = 2,     // code page to UTF-8
    Conv_ToWide = 3,     // code page to wchar_t, a terminating zero written and counted
};
#ifndef __cplusplus
typedef enum Conversion Conversion;
#endif

// A compilation setting asked of the host (slot 48) and its answer, whose
// first byte is the setting.
typedef UBYTE4 COMPILATION_SETTING_TYPE;
struct _COMPILATION_SETTING_VALUE {
    UBYTE1 value;
    UBYTE1 reserved[7];
};

// One argument of a debuggee function call (slot 41).
struct ExprCallFunctionParm {
    const void* value;
    UBYTE4 length;
    UBYTE4 type;
};

#pragma pack(pop)

NORVEXA_STATIC_ASSERT(sizeof(FILE_INFORMATION) == FILE_INFORMATION_SIZE, "the file-information buffer is 64 bytes");
NORVEXA_STATIC_ASSERT(sizeof(DBG_VERSION_RECORD) == 8, "the debugger version record is 8 bytes");

#endif
