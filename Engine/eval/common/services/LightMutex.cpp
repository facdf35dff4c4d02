#if defined(_WIN32)

#include "LightMutex.h"

#include <windows.h>

namespace {

static_assert(sizeof(SRWLOCK) == sizeof(void*) && alignof(SRWLOCK) == alignof(void*));

// The word is only ever read and written by the system's lock calls.
PSRWLOCK slim(void*& word)
{
    return reinterpret_cast<PSRWLOCK>(&word);
}

} // namespace

void LightMutex::lock()
{
    AcquireSRWLockExclusive(slim(slimLock_));
}

bool LightMutex::try_lock()
{
    return TryAcquireSRWLockExclusive(slim(slimLock_)) != 0;
}

void LightMutex::unlock()
{
    ReleaseSRWLockExclusive(slim(slimLock_));
}

#endif
