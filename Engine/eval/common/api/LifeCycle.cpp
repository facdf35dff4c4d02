// The initialisation count and the entry points that move it.

#include "api/LifeCycle.h"

#include <atomic>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <string>

#include "api/EntryFrame.h"
#include "api/EntryPointsUpdateRoad.h"
#include "api/PluginEntryPoints.h"
#include "compiler/ExpressionBuild.h"
#include "services/SVC.h"

namespace {

// The count changes only under the lock, together with the copy of the
// host's table and the start and end of the core; it is read without it.
std::mutex lifeCycleLock;
std::atomic<int> initializationCount{0};

// The services no expression can do without: reading the program's memory,
// the address size and kind of a context, and finding a name. A table that
// lacks one is refused, so that the host's next call, with a good table,
// starts the library instead of finding it started without them.
constexpr std::size_t requiredServices[] = {
    offsetof(DBG2_SERVICE_FUNCTIONS, Expr2ReadMemory),
    offsetof(DBG2_SERVICE_FUNCTIONS, ExprGetContextLocationType),
    offsetof(DBG2_SERVICE_FUNCTIONS, ExprSearchForSymbolEntry),
    offsetof(DBG2_SERVICE_FUNCTIONS, ExprGetContextType2),
};

// The first required service the table lacks (beyond its size, or null), or
// null when it has them all.
const char* missingService(const DBG2_SERVICE_FUNCTIONS& services)
{
    for (const std::size_t offset : requiredServices) {
        void* slot = nullptr;
        if (services.size >= offset + sizeof(void*))
            std::memcpy(&slot, reinterpret_cast<const unsigned char*>(&services) + offset, sizeof slot);
        if (slot == nullptr)
            return SVC::serviceName(static_cast<unsigned>(offset / sizeof(void*)));
    }
    return nullptr;
}

// The first initialisation: copy the host's table, start the core.
bool startEvaluator(DBG2_SERVICE_FUNCTIONS* services)
{
    if (services == nullptr)
        return false;
    if (const char* missing = missingService(*services)) {
        // Said through the host's own trace slots when it has them and
        // asks for traces: the table is not the library's yet. The line
        // names the component every trace line of the evaluator names.
        if (services->size >= offsetof(DBG2_SERVICE_FUNCTIONS, Expr2Trace) + sizeof(void*) &&
            services->Expr2TraceEnabled != nullptr && services->Expr2Trace != nullptr &&
            services->Expr2TraceEnabled() != 0)
            services->Expr2Trace("DOREDOZ2",
                                 (std::string("DbgInitialize: the service table lacks ") + missing).c_str());
        return false;
    }
    if (!SVC::InitializeServiceFunctions(services))
        return false;
    // Value updates evaluate their text through the entry points.
    EntryPointsUpdateRoad::installOnce();
    return exprInit() != 0;
}

} // namespace

bool evaluatorInitialized()
{
    return initializationCount.load(std::memory_order_acquire) > 0;
}

BYTE4 DbgInitialize(DBG2_SERVICE_FUNCTIONS* services)
{
    return EntryFrame::run<BYTE4>("BYTE4 DbgInitialize(DBG2_SERVICE_FUNCTIONS*)", 792, 0, [&](EntryFrame&) -> BYTE4 {
        std::lock_guard<std::mutex> guard(lifeCycleLock);
        // A failed start leaves the count alone, so the next call starts
        // again rather than answering success for a library without a table.
        if (initializationCount.load(std::memory_order_relaxed) == 0 && !startEvaluator(services))
            return 0;
        initializationCount.fetch_add(1, std::memory_order_release);
        return 1;
    });
}

void DbgTerminateRunTime()
{
    EntryFrame::runQuietly("void DbgTerminateRunTime()", 1136, [](EntryFrame&) {
        std::lock_guard<std::mutex> guard(lifeCycleLock);
        // Never below 0: a termination without an initialisation must not
        // make the next initialisation skip the copy.
        int count = initializationCount.load(std::memory_order_relaxed);
        if (count == 0)
            return;
        initializationCount.store(count - 1, std::memory_order_release);
        if (count == 1)
            exprTerm();
    });
}
