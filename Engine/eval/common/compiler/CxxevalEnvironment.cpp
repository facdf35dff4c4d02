// The query interface: environment services, characters and numbers.

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <plomkit/UnicodeUtilities.h>

#include "compiler/CxxevalInterface.h"
#include "compiler/InterfaceGuards.h"
#include "compiler/OpcodeHandlerSupport.h"
#include "machine/LiteralParsers.h"
#include "services/EvaluationEnvironment.h"
#include "services/InvalidOp.h"
#include "services/SVC.h"
#include "types/TypeItem.h"

bool isTraceEnabled()
{
    // The flag is read through the services pointer on every call, so a change in the tracing
    // switch shows at once.
    return *SVC::traceEnabled();
}

namespace {

// The 0 in the format attribute marks the arguments as a va_list, which the compiler does not
// check.
__attribute__((format(NORVEXA_PRINTF_FORMAT, 1, 0))) void traceArguments(const char* format, va_list args)
{
    if (!*SVC::traceEnabled() || format == nullptr)
        return;
    // The buffer is thread_local so that threads tracing at the same time do not overwrite each
    // other. vsnprintf cuts the output at 8,191 characters plus the terminator.
    thread_local char buffer[8192];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    // Passing the buffer through "%s" keeps any % in the formatted text from being read as a
    // conversion.
    SVC::pTrace("%s", buffer);
}

} // namespace

void traceLine(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    traceArguments(format, args);
    va_end(args);
}

#if !defined(__GNUC__) || defined(__clang__)
// The out-of-line form, used where the header has no inline GCC version. Here the tracing switch
// is tested in traceArguments instead of in the caller.
void trace(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    traceArguments(format, args);
    va_end(args);
}
#endif

unsigned char alternateCharacterSet()
{
    return EvaluationEnvironment::currentRep()->alternateCharset();
}

int utf8Encode(unsigned long code, unsigned char* buffer)
{
    // A null buffer answers 0, the same as a code point too large to encode.
    if (buffer == nullptr)
        return 0;
    if (code < 0x80) {
        buffer[0] = static_cast<unsigned char>(code);
        return 1;
    }
    // Lead-byte marks and the payload bits of 2 to 6 byte forms.
    static const unsigned char leads[7] = {0, 0, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
    static const unsigned long limits[7] = {0, 0x80, 0x800, 0x10000, 0x200000, 0x4000000, 0x80000000ul};
    int n = 2;
    // n stops at the first form whose limit exceeds code. For example, 0x20AC passes 0x800 but not
    // 0x10000, so n is 3. A code at or above 0x80000000 drives n to 7 and answers 0; limits[7] is
    // never read because n <= 6 is tested first.
    while (n <= 6 && code >= limits[n])
        ++n;
    if (n > 6)
        return 0;
    // Continuation bytes are filled from the last one back, six bits each. For 0x20AC: buffer[2]
    // is 0xAC, buffer[1] is 0x82, and 0x2 is left over.
    for (int i = n - 1; i > 0; --i) {
        buffer[i] = static_cast<unsigned char>(0x80 | (code & 0x3F));
        code >>= 6;
    }
    // The bits left over fit under the lead mark, so for 0x20AC buffer[0] is 0xE2.
    buffer[0] = static_cast<unsigned char>(leads[n] | code);
    return n;
}

int MBtowc(void* out, const char* text, unsigned max)
{
    if (out == nullptr || text == nullptr)
        return -1;
    const TypeItem* wchar = typeWcharT();
    const unsigned width = wchar != nullptr ? wchar->typeSize() : 0;
    // Decoding needs the program's wchar_t width, and only 2, 4 or 8 bytes can be stored.
    if (width != 2 && width != 4 && width != 8)
        return -1;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    // The sequence length comes from the lead byte alone. A non-positive result, or one longer
    // than max, is rejected before any continuation byte is read.
    const int n = UnicodeUtilities::mblen(bytes[0]);
    if (n <= 0 || static_cast<unsigned>(n) > max)
        return -1;
    // The lead byte keeps its low 7 - n bits. For C3 A9, n is 2, the mask is 0x1F, value starts at
    // 3 and then becomes 3 << 6 | 0x29 = 0xE9.
    std::uint32_t value = n == 1 ? bytes[0] : bytes[0] & (0x7Fu >> n);
    for (int i = 1; i < n; ++i) {
        // Each continuation byte must have the form 10xxxxxx; otherwise the input is not UTF-8.
        if ((bytes[i] & 0xC0) != 0x80)
            return -1;
        value = value << 6 | (bytes[i] & 0x3Fu);
    }
    if (width == 2) {
        const std::uint16_t narrow = static_cast<std::uint16_t>(value);
        std::memcpy(out, &narrow, sizeof narrow);
    } else if (width == 4) {
        std::memcpy(out, &value, sizeof value);
    } else {
        // For an 8-byte wchar_t the value is first taken as int32_t, so it is sign-extended from
        // 32 bits.
        const std::int64_t wide = static_cast<std::int32_t>(value);
        std::memcpy(out, &wide, sizeof wide);
    }
    return n;
}

// An integer literal read by the evaluation machine's literal parser.
long long evaluateNumber(const char* text, unsigned length, bool* isSigned, unsigned* size)
{
    static const char signature[] = "long long evaluateNumber(const Char*, unsigned int, boolean*, unsigned int*)";
    NORVEXA_HANDLER_TRACE(signature, "Entry");
    // The guards raise InvalidOp RTRC_Other on a bad pointer, before anything is read.
    validateStringName(text, signature, __LINE__);
    validatePointer(isSigned, signature, __LINE__);
    validatePointer(size, signature, __LINE__);
    if (length == 0) {
        traceInterfaceError("empty string", signature, __LINE__);
        throw InvalidOp(InvalidOp::RTRC_Other, signature, __LINE__);
    }
    int literalSigned = 0;
    int literalSize = 0;
    // The parser reports sign and size through int out-parameters, which are converted to the
    // caller's bool and unsigned below.
    const std::uint64_t value = readIntegralValue(text, length, literalSigned, literalSize);
    *isSigned = literalSigned != 0;
    *size = static_cast<unsigned>(literalSize);
    // The unsigned 64-bit value is reinterpreted as long long. On a two's-complement target, all
    // bits set comes back as -1.
    return static_cast<long long>(value);
}

unsigned setBrowseMode(int on)
{
    // on != 0 selects the bool overload. Its true result becomes 0xFFFFFFFF and its false result
    // becomes 0.
    return setBrowseMode(on != 0) ? 0xFFFFFFFFu : 0u;
}
