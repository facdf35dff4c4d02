/*
 * Lists the evaluator's built-in primitive types by code: their C, COBOL and 8-byte-address names,
 * size in bytes, type flag and kind. find turns the table into a 256-slot lookup the first time it
 * is called and answers from that lookup afterwards. integerBytes first maps an alternate spelling
 * to the code it stands for, then gives the width of the integer-valued codes.
 */
#include "types/PrimitiveType.h"

namespace {

using F = TypeFlags;

// Codes missing from the table (such as 147, 154, 158, or 160 to 191) make find return null. The
// two long double rows, 16 and 12 bytes, differ only in size. The same holds for the two complex
// long double rows, 32 and 24 bytes.
const PrimitiveType primitives[] = {
    {128, "signed char", nullptr, nullptr, 1, F::character, t_signedChar},
    {129, "short", nullptr, nullptr, 2, F::integral, t_signedShortInt},
    {130, "int", nullptr, nullptr, 4, F::integral, t_signedLongInt},
    // The spellings (PrimitiveType::spelled): long and unsigned long of 4
    // bytes, long long and unsigned long long named so at either address
    // size.
    {131, "long", nullptr, nullptr, 4, F::integral, t_signedLongInt},
    {132, "unsigned char", nullptr, nullptr, 1, F::character, t_unsignedChar},
    {133, "unsigned short", nullptr, nullptr, 2, F::integral, t_unsignedShortInt},
    {134, "unsigned int", nullptr, nullptr, 4, F::integral, t_unsignedLongInt},
    {135, "unsigned long", nullptr, nullptr, 4, F::integral, t_unsignedLongInt},
    {136, "float", "COMP-1", nullptr, 4, F::floating, t_float},
    {137, "double", "COMP-2", nullptr, 8, F::floating, t_double},
    {138, "long double", nullptr, nullptr, 16, F::floating, t_longDouble},
    {139, "long double", nullptr, nullptr, 12, F::floating, t_longDouble},
    {140, "float _Complex", nullptr, nullptr, 8, F::complex, t_complexFloat},
    {141, "double _Complex", nullptr, nullptr, 16, F::complex, t_complexDouble},
    {142, "long double _Complex", nullptr, nullptr, 32, F::complex, t_complexLongDouble},
    {143, "long double _Complex", nullptr, nullptr, 24, F::complex, t_complexLongDouble},
    {144, "bool", "CONDITION-NAME", nullptr, 1, F::boolean, t_bool},
    {145, "bool", "CONDITION-NAME", nullptr, 2, F::boolean, t_shortBool},
    {146, "bool", "CONDITION-NAME", nullptr, 4, F::boolean, t_longBool},
    // Plain char: of the kind of the program's plain char, which is unsigned.
    {148, "char", nullptr, nullptr, 1, F::integral, t_unsignedChar},
    {149, "wchar_t", nullptr, nullptr, 2, F::wchar, t_wchar_t},
    {150, "wchar_t", nullptr, nullptr, 4, F::wchar, t_wchar_t},
    {151, "void", nullptr, nullptr, 0, F::voidType, t_void},
    {152, "long long", nullptr, nullptr, 8, F::integral, t_signedLongLongInt},
    {153, "unsigned long long", nullptr, nullptr, 8, F::integral, t_unsignedLongLongInt},
    {155, "long long", nullptr, "long", 8, F::integral, t_signedLongLongInt},
    {156, "unsigned long long", nullptr, "unsigned long", 8, F::integral, t_unsignedLongLongInt},
    {157, "bool", "CONDITION-NAME", nullptr, 8, F::boolean, t_longLongBool},
    {159, "_Decimal32", nullptr, nullptr, 4, F::floating, t_decimal32},
    {192, "_Decimal64", nullptr, nullptr, 8, F::floating, t_decimal64},
    {193, "_Decimal128", nullptr, nullptr, 16, F::floating, t_decimal128},
    {194, nullptr, nullptr, nullptr, 0, F::ellipsis, -1},
    {195, nullptr, nullptr, nullptr, 24, F::arraySection, -1},
    {196, "float", "COMP1", nullptr, 4, F::floating, t_float_quvhex},
    {197, "double", "COMP2", nullptr, 8, F::floating, t_double_quvhex},
    {198, "long double", nullptr, nullptr, 16, F::floating, t_longDouble_quvhex},
    {199, nullptr, nullptr, nullptr, 0, F::anyIR, t_anyIR},
    {200, nullptr, nullptr, nullptr, 0, F::anyIRZ, t_anyIRZ},
    {201, nullptr, nullptr, nullptr, 0, F::anyIRZCL, t_anyIRZCL},
    {203, "float _Complex", nullptr, nullptr, 8, F::complex, t_complexFloat_quvhex},
    {204, "double _Complex", nullptr, nullptr, 16, F::complex, t_complexDouble_quvhex},
    {205, "long double _Complex", nullptr, nullptr, 32, F::complex, t_complexLongDouble_quvhex},
};

} // namespace

// A listed code returns its row. Any code of 256 or more, and any unlisted code below 256, returns
// null.
const PrimitiveType* PrimitiveType::find(unsigned code)
{
    // Every flag computation and size of a primitive asks here: answered
    // from a table by code, built once.
    struct ByCode {
        // One slot per possible code below 256. An empty slot means no primitive has that code.
        const PrimitiveType* entries[256];
    };
    // The table is built on the first call through a function-local static, whose initialisation
    // C++ performs exactly once.
    static const ByCode byCode = [] {
        ByCode t{};
        // If two rows ever shared a code, the earlier row would win. Codes of 256 or more are
        // skipped.
        for (const PrimitiveType& p : primitives)
            if (p.code < 256 && t.entries[p.code] == nullptr)
                t.entries[p.code] = &p;
        return t;
    }();
    // Bounds check so that a code too large for the table yields null instead of indexing past it.
    return code < 256 ? byCode.entries[code] : nullptr;
}

// The width comes from the spelled code. For example, 131 (long of 4 bytes) becomes 130 and gives
// 4, and 152 (long long) becomes 155 and gives 8.
unsigned PrimitiveType::integerBytes(unsigned code)
{
    // Pointer forms keep their pointer bit through spelled, so they match no case and give 0.
    switch (spelled(code)) {
    case signedChar:
    case unsignedChar:
    case bool1:
    case plainChar: return 1;
    case shortInt:
    case unsignedShort:
    case bool2:
    case wchar2: return 2;
    case int4:
    case unsignedInt:
    case bool4:
    case wchar4: return 4;
    case longLong:
    case unsignedLongLong:
    case bool8: return 8;
    // Floating, complex, decimal, void and the special codes all fall here and report 0.
    default: return 0;
    }
}
