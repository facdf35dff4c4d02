// The constant entry points a host reaches by name only (the table of entry
// points holds none of them): the text encoding, browse mode and the host's
// error callback. The Windows DLL, which exports main alone, leaves this
// file out.

#include "api/EntryFrame.h"
#include "api/PluginEntryPoints.h"
#include "compiler/CxxevalInterface.h"

UBYTE2 DbgQueryUseUTF8()
{
    return statusUseUTF8;
}

UBYTE2 DbgSetBrowseMode(UBYTE1 mode)
{
    try {
        return static_cast<UBYTE2>(setBrowseMode(static_cast<int>(mode)) & 0xFFu);
    } catch (...) {
        return statusFailure;
    }
}

void errHandler(char*, int, int)
{
    static const char signature[] = "void errHandler(char*, int, int)";
    // A host written in C calls this: an exception leaving it would end the
    // host's process, so it returns at every severity. Nothing in the
    // evaluator waits for what it reports.
    EntryFrame::runQuietly(signature, 2092, [](EntryFrame&) {});
}
