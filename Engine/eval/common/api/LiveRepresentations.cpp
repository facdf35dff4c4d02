#include "api/LiveRepresentations.h"

#include <atomic>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "api/LocalVariable.h"
#include "api/LocalsRepresentation.h"
#include "machine/StackItem.h"
#include "services/ExpressionRepresentation.h"
#include "services/FlatHashMap.h"
#include "services/LightMutex.h"
#include "tree/RootTreeNode.h"

namespace {

// Every entry point takes it at least once: a light lock.
LightMutex lock;

struct Handles {
    // Both kinds, as the environments they are (for the nodes and results
    // made in them), and each kind as the host's handle of it. The sets of
    // the handles every new expression and every evaluation adds and takes
    // out are flat tables that keep their room: a warm evaluation and its
    // release, and a new expression once the tables have grown, allocate
    // nothing there.
    FlatHashMap<const EvaluationEnvironment*, bool> environments;
    FlatHashMap<const ExpressionRepresentation*, bool> expressions;
    std::unordered_set<const LocalsRepresentation*> views;
    // The values of the live views' variables (a variable's value stays the
    // same item for the life of its view).
    FlatHashMap<const StackItem*, bool> viewValues;
    FlatHashMap<const StackItem*, bool> results;
    // The references the host holds, by node.
    std::unordered_map<const UpdateTreeNode*, unsigned long> nodes;
    // While representations take what the host holds of them: the results
    // handed out, by the environment they were made in (one taken back
    // since may stay listed: results tells).
    std::unordered_map<const EvaluationEnvironment*, std::vector<const StackItem*>> resultsByEnvironment;
};

Handles& handles()
{
    static Handles set;
    return set;
}

// Whether a representation takes what the host holds of it when it is freed.
std::atomic<bool> releaseWithRepresentation{false};

// Under the lock. Only the address is compared: the environment may be gone.
inline bool liveEnvironment(const EvaluationEnvironment* environment)
{
    return environment != nullptr && handles().environments.contains(environment);
}

// The live representation an item was made in, or null.
ExpressionRepresentation* representationOf(const StackItem& item)
{
    EvaluationEnvironment* environment = &item.environment();
    if (!liveEnvironment(environment))
        return nullptr;
    return environment->asExprRepresentation();
}

// Under the lock: takes a result out of the set; false when it was not in
// the set.
bool extractResult(const StackItem* result)
{
    return handles().results.erase(result);
}

// Under the lock: the root of the result's representation rep (live, or
// null) forgets it.
inline void forgetInRoot(ExpressionRepresentation* rep, const StackItem& result)
{
    if (rep == nullptr || rep->validationResult() == nullptr)
        return;
    rep->validationResult()->getTreeRoot()->forgetResult(&result);
}

// Under the lock: a type result stops being its representation rep's (live,
// or null) validation result.
void forgetValidationResult(ExpressionRepresentation* rep, const StackItem& typeResult)
{
    if (rep != nullptr && rep->validationResult() == &typeResult)
        rep->saveValidationResult(nullptr);
}

} // namespace

void LiveRepresentations::add(ExpressionRepresentation& rep)
{
    std::lock_guard<LightMutex> guard(lock);
    Handles& h = handles();
    h.environments.insert(&rep, true);
    h.expressions.insert(&rep, true);
}

void LiveRepresentations::remove(ExpressionRepresentation& rep)
{
    std::lock_guard<LightMutex> guard(lock);
    Handles& h = handles();
    h.environments.erase(&rep);
    h.expressions.erase(&rep);
}

bool LiveRepresentations::removeIfLive(ExpressionRepresentation* rep)
{
    std::lock_guard<LightMutex> guard(lock);
    Handles& h = handles();
    if (rep == nullptr || !h.expressions.erase(rep))
        return false;
    h.environments.erase(rep);
    return true;
}

void LiveRepresentations::addView(LocalsRepresentation& view)
{
    std::lock_guard<LightMutex> guard(lock);
    handles().environments.insert(&view, true);
    handles().views.insert(&view);
}

void LiveRepresentations::removeView(LocalsRepresentation& view)
{
    std::lock_guard<LightMutex> guard(lock);
    Handles& h = handles();
    h.environments.erase(&view);
    if (h.views.erase(&view) == 0)
        return;
    // Every value the view's variables hold, entered or not: none of them
    // outlives the view.
    const LocalsRepresentation::VariablesList& list = view.variables();
    for (unsigned i = 0; i < list.count(); ++i) {
        if (const StackItem* value = list[i].value())
            h.viewValues.erase(value);
    }
}

void LiveRepresentations::addViewValues(const LocalsRepresentation& view, const std::vector<const StackItem*>& values)
{
    std::lock_guard<LightMutex> guard(lock);
    Handles& h = handles();
    if (h.views.count(&view) == 0)
        return;
    for (const StackItem* value : values)
        h.viewValues.insert(value, true);
}

bool LiveRepresentations::isLive(const EvaluationEnvironment* environment)
{
    std::lock_guard<LightMutex> guard(lock);
    return liveEnvironment(environment);
}

bool LiveRepresentations::isLive(const ExpressionRepresentation* rep)
{
    std::lock_guard<LightMutex> guard(lock);
    return rep != nullptr && handles().expressions.contains(rep);
}

bool LiveRepresentations::isLive(const LocalsRepresentation* view)
{
    std::lock_guard<LightMutex> guard(lock);
    return view != nullptr && handles().views.count(view) != 0;
}

void LiveRepresentations::handOutResult(StackItem* result)
{
    if (result == nullptr)
        return;
    std::lock_guard<LightMutex> guard(lock);
    handles().results.insert(result, true);
    if (releaseWithRepresentation.load(std::memory_order_relaxed))
        handles().resultsByEnvironment[&result->environment()].push_back(result);
}

bool LiveRepresentations::takeBackResult(const StackItem* result)
{
    if (result == nullptr)
        return false;
    std::lock_guard<LightMutex> guard(lock);
    return extractResult(result);
}

bool LiveRepresentations::takeBackHandedOutResult(const StackItem* result)
{
    if (result == nullptr)
        return false;
    std::lock_guard<LightMutex> guard(lock);
    if (!extractResult(result))
        return false;
    // Both kinds are told apart by the representation, not by the free
    // function the host chose: the two share a signature, and a host that
    // calls the other one must not leave the representation holding a
    // freed item.
    // The representation is looked up once for both.
    ExpressionRepresentation* rep = representationOf(*result);
    try {
        forgetInRoot(rep, *result);
    } catch (...) {
    }
    forgetValidationResult(rep, *result);
    return true;
}

bool LiveRepresentations::isLiveResult(const StackItem* result)
{
    if (result == nullptr)
        return false;
    std::lock_guard<LightMutex> guard(lock);
    Handles& h = handles();
    if (h.results.contains(result))
        return liveEnvironment(&result->environment());
    return h.viewValues.contains(result);
}

void LiveRepresentations::handOutNode(UpdateTreeNode* node)
{
    if (node == nullptr)
        return;
    std::lock_guard<LightMutex> guard(lock);
    ++handles().nodes[node];
}

bool LiveRepresentations::takeBackNode(const UpdateTreeNode* node)
{
    std::lock_guard<LightMutex> guard(lock);
    auto found = handles().nodes.find(node);
    if (found == handles().nodes.end())
        return false;
    if (--found->second == 0)
        handles().nodes.erase(found);
    return true;
}

bool LiveRepresentations::isLiveNode(const UpdateTreeNode* node)
{
    if (node == nullptr)
        return false;
    std::lock_guard<LightMutex> guard(lock);
    if (handles().nodes.count(node) == 0)
        return false;
    return liveEnvironment(node->internalRep());
}

void LiveRepresentations::releasingResult(const StackItem& result)
{
    std::lock_guard<LightMutex> guard(lock);
    forgetInRoot(representationOf(result), result);
}

void LiveRepresentations::releasingTypeResult(const StackItem& typeResult)
{
    std::lock_guard<LightMutex> guard(lock);
    forgetValidationResult(representationOf(typeResult), typeResult);
}

void LiveRepresentations::setReleasedWithRepresentation(bool on)
{
    releaseWithRepresentation.store(on);
}

bool LiveRepresentations::releasedWithRepresentation()
{
    return releaseWithRepresentation.load();
}

void LiveRepresentations::takeBackHeldIn(ExpressionRepresentation& rep, std::vector<UpdateTreeNode*>& nodes,
                                         std::vector<StackItem*>& results)
{
    const EvaluationEnvironment* environment = &rep;
    std::lock_guard<LightMutex> guard(lock);
    Handles& h = handles();
    for (auto held = h.nodes.begin(); held != h.nodes.end();) {
        if (held->first->internalRep() != environment) {
            ++held;
            continue;
        }
        nodes.insert(nodes.end(), held->second, const_cast<UpdateTreeNode*>(held->first));
        held = h.nodes.erase(held);
    }
    auto listed = h.resultsByEnvironment.find(environment);
    if (listed == h.resultsByEnvironment.end())
        return;
    for (const StackItem* result : listed->second) {
        // One the host was handed here and still holds: a result taken back
        // before is no longer in the set, and its address, taken again by a
        // result of another representation, is not made here.
        if (!h.results.contains(result) || &result->environment() != environment)
            continue;
        extractResult(result);
        try {
            forgetInRoot(&rep, *result);
        } catch (...) {
        }
        forgetValidationResult(&rep, *result);
        results.push_back(const_cast<StackItem*>(result));
    }
    h.resultsByEnvironment.erase(listed);
}
