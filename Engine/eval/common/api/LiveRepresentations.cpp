#include "api/LiveRepresentations.h"

#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "api/LocalsRepresentation.h"
#include "machine/StackItem.h"
#include "services/ExpressionRepresentation.h"
#include "services/LightMutex.h"
#include "tree/RootTreeNode.h"

namespace {

// Every entry point takes it at least once: a light lock.
LightMutex lock;

struct Handles {
    // Both kinds, as the environments they are (for the nodes and results
    // made in them), and each kind as the host's handle of it.
    std::unordered_set<const EvaluationEnvironment*> environments;
    std::unordered_set<const ExpressionRepresentation*> expressions;
    std::unordered_set<const LocalsRepresentation*> views;
    std::unordered_set<const StackItem*> results;
    // Nodes of results taken back, kept for the next result handed out, so
    // that a warm evaluation and its release allocate nothing.
    std::vector<std::unordered_set<const StackItem*>::node_type> spareResults;
    // The same for the representations: a new expression and its release
    // reuse the nodes of the one released before.
    std::unordered_set<const EvaluationEnvironment*>::node_type spareEnvironment;
    std::unordered_set<const ExpressionRepresentation*>::node_type spareExpression;
    // The references the host holds, by node.
    std::unordered_map<const UpdateTreeNode*, unsigned long> nodes;
};

Handles& handles()
{
    static Handles set;
    return set;
}

// Under the lock. Only the address is compared: the environment may be gone.
bool liveEnvironment(const EvaluationEnvironment* environment)
{
    return environment != nullptr && handles().environments.count(environment) != 0;
}

// The live representation an item was made in, or null.
ExpressionRepresentation* representationOf(const StackItem& item)
{
    EvaluationEnvironment* environment = &item.environment();
    if (!liveEnvironment(environment))
        return nullptr;
    return environment->asExprRepresentation();
}

// Under the lock: takes a result out of the set, keeping its node for the
// next result handed out; false when it was not in the set.
bool extractResult(const StackItem* result)
{
    Handles& h = handles();
    auto node = h.results.extract(result);
    if (node.empty())
        return false;
    // A host holding many results at once gives back as many spare nodes;
    // beyond a few, they are freed.
    constexpr size_t keptSpares = 64;
    if (h.spareResults.size() < keptSpares) {
        if (h.spareResults.capacity() == 0)
            h.spareResults.reserve(keptSpares);
        h.spareResults.push_back(std::move(node));
    }
    return true;
}

// Under the lock: the root of the result's live representation forgets it.
void forgetInRoot(const StackItem& result)
{
    ExpressionRepresentation* rep = representationOf(result);
    if (rep == nullptr || rep->validationResult() == nullptr)
        return;
    rep->validationResult()->getTreeRoot()->forgetResult(&result);
}

// Under the lock: a type result stops being its live representation's
// validation result.
void forgetValidationResult(const StackItem& typeResult)
{
    ExpressionRepresentation* rep = representationOf(typeResult);
    if (rep != nullptr && rep->validationResult() == &typeResult)
        rep->saveValidationResult(nullptr);
}

// Inserts value into set in the spare node where one is kept, so that a new
// representation takes no allocation there.
template <class Set>
void insertReusing(Set& set, typename Set::node_type& spare, typename Set::value_type value)
{
    if (spare.empty()) {
        set.insert(value);
        return;
    }
    spare.value() = value;
    set.insert(std::move(spare));
    spare = {};
}

// Removes value from set, keeping its node as the spare when none is kept.
template <class Set>
void removeKeeping(Set& set, typename Set::node_type& spare, typename Set::value_type value)
{
    auto node = set.extract(value);
    if (!node.empty() && spare.empty())
        spare = std::move(node);
}

} // namespace

void LiveRepresentations::add(ExpressionRepresentation& rep)
{
    std::lock_guard<LightMutex> guard(lock);
    Handles& h = handles();
    insertReusing(h.environments, h.spareEnvironment, &rep);
    insertReusing(h.expressions, h.spareExpression, &rep);
}

void LiveRepresentations::remove(ExpressionRepresentation& rep)
{
    std::lock_guard<LightMutex> guard(lock);
    Handles& h = handles();
    removeKeeping(h.environments, h.spareEnvironment, &rep);
    removeKeeping(h.expressions, h.spareExpression, &rep);
}

bool LiveRepresentations::removeIfLive(ExpressionRepresentation* rep)
{
    std::lock_guard<LightMutex> guard(lock);
    Handles& h = handles();
    const auto found = rep != nullptr ? h.expressions.find(rep) : h.expressions.end();
    if (found == h.expressions.end())
        return false;
    auto node = h.expressions.extract(found);
    if (h.spareExpression.empty())
        h.spareExpression = std::move(node);
    removeKeeping(h.environments, h.spareEnvironment, rep);
    return true;
}

void LiveRepresentations::addView(LocalsRepresentation& view)
{
    std::lock_guard<LightMutex> guard(lock);
    handles().environments.insert(&view);
    handles().views.insert(&view);
}

void LiveRepresentations::removeView(LocalsRepresentation& view)
{
    std::lock_guard<LightMutex> guard(lock);
    handles().environments.erase(&view);
    handles().views.erase(&view);
}

bool LiveRepresentations::isLive(const EvaluationEnvironment* environment)
{
    std::lock_guard<LightMutex> guard(lock);
    return liveEnvironment(environment);
}

bool LiveRepresentations::isLive(const ExpressionRepresentation* rep)
{
    std::lock_guard<LightMutex> guard(lock);
    return rep != nullptr && handles().expressions.count(rep) != 0;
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
    Handles& h = handles();
    if (h.spareResults.empty()) {
        h.results.insert(result);
        return;
    }
    auto node = std::move(h.spareResults.back());
    h.spareResults.pop_back();
    node.value() = result;
    h.results.insert(std::move(node));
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
    try {
        forgetInRoot(*result);
    } catch (...) {
    }
    forgetValidationResult(*result);
    return true;
}

bool LiveRepresentations::isLiveResult(const StackItem* result)
{
    if (result == nullptr)
        return false;
    std::lock_guard<LightMutex> guard(lock);
    Handles& h = handles();
    if (h.results.count(result) != 0)
        return liveEnvironment(&result->environment());
    for (const LocalsRepresentation* view : h.views) {
        if (view->variables().item(result) != nullptr)
            return true;
    }
    return false;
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
    forgetInRoot(result);
}

void LiveRepresentations::releasingTypeResult(const StackItem& typeResult)
{
    std::lock_guard<LightMutex> guard(lock);
    forgetValidationResult(typeResult);
}
