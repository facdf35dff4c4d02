/*
 * Resolves the soak's entry points from the loaded library. The road's entries come through the
 * RoadEntries base, and termination comes through entry(). The optional ones come through
 * symbol(), which leaves a member null when its name is not exported, so the soak can skip that
 * work instead of failing. missing() then reports those nulls by name.
 */
#include "SoakEntries.h"

namespace {

// Casts the untyped address that symbol() answers for name to the member's own function-pointer
// type; taking Function& lets one template serve every optional member's signature.
template <class Function>
void optional(const LoadedEvaluator& e, const char* name, Function& slot)
{
    slot = reinterpret_cast<Function>(e.symbol(name));
}

} // namespace

SoakEntries::SoakEntries(const LoadedEvaluator& e)
    : RoadEntries(e), terminate(e.entry<decltype(terminate)>("DbgTerminateRunTime"))
{
    optional(e, "DbgSetDefaultRep", setDefaultRep);
    optional(e, "DbgQueryAllActions", queryAllActions);
    optional(e, "DbgBuildTypeFullName", buildTypeFullName);
    optional(e, "DbgClassDataMemberFullName", classDataMemberFullName);
    optional(e, "DbgStructElementFullName", structElementFullName);
    optional(e, "DbgDerefPointerFullName", derefPointerFullName);
    optional(e, "DbgMakeUnambiguousFullName", makeUnambiguousFullName);
    optional(e, "DbgBuildLocalVariables", buildLocals);
    optional(e, "DbgRefreshLocalVariableFrame", refreshLocalsFrame);
    optional(e, "DbgGetLocalVariable", localVariable);
    optional(e, "DbgGetLocalValue", localValue);
    optional(e, "DbgFreeLocalVariables", freeLocals);
}

std::vector<std::string> SoakEntries::missing() const
{
    // Pairs each optional member with the export name the constructor looked it up by. A member
    // added to the constructor must be added here too, or missing() never reports it. Names come
    // out in this order.
    const std::pair<const void*, const char*> optionals[] = {
        {reinterpret_cast<const void*>(setDefaultRep), "DbgSetDefaultRep"},
        {reinterpret_cast<const void*>(queryAllActions), "DbgQueryAllActions"},
        {reinterpret_cast<const void*>(buildTypeFullName), "DbgBuildTypeFullName"},
        {reinterpret_cast<const void*>(classDataMemberFullName), "DbgClassDataMemberFullName"},
        {reinterpret_cast<const void*>(structElementFullName), "DbgStructElementFullName"},
        {reinterpret_cast<const void*>(derefPointerFullName), "DbgDerefPointerFullName"},
        {reinterpret_cast<const void*>(makeUnambiguousFullName), "DbgMakeUnambiguousFullName"},
        {reinterpret_cast<const void*>(buildLocals), "DbgBuildLocalVariables"},
        {reinterpret_cast<const void*>(refreshLocalsFrame), "DbgRefreshLocalVariableFrame"},
        {reinterpret_cast<const void*>(localVariable), "DbgGetLocalVariable"},
        {reinterpret_cast<const void*>(localValue), "DbgGetLocalValue"},
        {reinterpret_cast<const void*>(freeLocals), "DbgFreeLocalVariables"},
    };
    std::vector<std::string> names;
    for (const auto& [address, name] : optionals)
        if (address == nullptr)
            names.push_back(name);
    return names;
}
