// The parallel-language debug session: the program's thread counts.

#include <cstdint>

#include "services/ByteOrder.h"
#include "services/DebuggeeLocation.h"
#include "services/EvaluationEnvironment.h"
#include "services/InvalidOp.h"
#include "types/EnvironmentTypes.h"

namespace {

// The value of an integer variable of the program; a program without it has
// no session.
std::uint64_t fileVariable(const char* name)
{
    // Without an environment or a context no program is being debugged, so there is no session.
    EvaluationEnvironment* env = EvaluationEnvironment::currentOrNull();
    if (env == nullptr || env->context() == nullptr)
        throw InvalidOp(InvalidOp::RTRC_NotSupported, __PRETTY_FUNCTION__, __LINE__);
    // The program's own names: seen from the stopped place, else the file.
    SymbolItem* variable = env->blockScope() != nullptr ? env->blockScope()->findVariable(name, 1) : nullptr;
    // The file scope is asked only when there is no block scope or it lacks the name.
    if (variable == nullptr && fileScope() != nullptr)
        variable = fileScope()->findVariable(name, 1);
    if (variable == nullptr)
        throw InvalidOp(InvalidOp::RTRC_NotSupported, __PRETTY_FUNCTION__, __LINE__);
    const DebuggeeLocation& location = variable->debuggeeAddress(-1);
    const unsigned size = variable->dataType().typeSize();
    unsigned char bytes[8] = {};
    // At most 8 bytes fit the buffer and the 64-bit result, and only integral variables are read.
    if (size == 0 || size > sizeof bytes || !variable->dataType().hasFlag(TypeFlags::integral))
        throw InvalidOp(InvalidOp::RTRC_NotSupported, __PRETTY_FUNCTION__, __LINE__);
    // A short read is a failure: a partly read value is never returned.
    if (location.read(bytes, size) < size)
        throw InvalidOp(InvalidOp::RTRC_ReadMemoryFailed, __PRETTY_FUNCTION__, __LINE__);
    // Only size bytes are decoded, as big-endian: a 4-byte 00 00 00 04 gives 4.
    return byteorder::fromBigEndian(bytes, size);
}

} // namespace

unsigned EvaluationEnvironment::UpcDebugSession::threads() const
{
    const std::uint64_t n = fileVariable("THREADS");
    // Zero threads, or a count that does not fit in unsigned, is refused.
    if (n == 0 || n > 0xFFFFFFFFu)
        throw InvalidOp(InvalidOp::RTRC_BadUPCPointer, __PRETTY_FUNCTION__, __LINE__);
    return static_cast<unsigned>(n);
}

unsigned EvaluationEnvironment::UpcDebugSession::myThread() const
{
    const std::uint64_t n = fileVariable("MYTHREAD");
    // This also reads THREADS through threads(), which may throw first. A negative MYTHREAD read
    // as unsigned, e.g. 0xFFFFFFFF from 4 bytes, is never below the count and is refused.
    if (n >= threads())
        throw InvalidOp(InvalidOp::RTRC_BadUPCPointer, __PRETTY_FUNCTION__, __LINE__);
    return static_cast<unsigned>(n);
}
