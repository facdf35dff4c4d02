#ifndef NORVEXA_API_LIVEREPRESENTATIONS_H
#define NORVEXA_API_LIVEREPRESENTATIONS_H

class EvaluationEnvironment;
#include <vector>

class ExpressionRepresentation;
class LocalsRepresentation;
class StackItem;
class UpdateTreeNode;

// The handles the host holds: the representations and locals views built
// and not yet freed, the results and type results handed out and not yet
// released, and the tree nodes handed out with the references the host
// still holds on each. Every entry point checks the handles it is given
// against these sets before it touches them: a handle the library does not
// know (never handed out, or already released) is refused, and a free of
// one is ignored, so that a host's double free or use after free never
// reaches freed memory. A node or result whose representation was freed
// is refused too: it would reach the freed environment.
//
// A result the host releases is also taken out of its representation first,
// whichever of the two the host releases first: a released type result is
// no longer the representation's validation result (an evaluation then
// answers as for an expression never validated), and a released result is
// no longer the one the validation result's root presents.
class LiveRepresentations {
public:
    static void add(ExpressionRepresentation& rep);
    static void remove(ExpressionRepresentation& rep);
    // Removes a representation the host holds; false (nothing done) for a
    // handle it does not hold. Only the address is compared.
    static bool removeIfLive(ExpressionRepresentation* rep);
    static void addView(LocalsRepresentation& view);
    // Takes the view and the values of its variables out of the sets.
    // Called on the thread that uses the view: the view's list is read.
    static void removeView(LocalsRepresentation& view);
    // The values of a view's variables, entered as they are made: a value
    // the host is handed is known as live without a look into any view's
    // list, which only the thread using the view reads and writes.
    static void addViewValues(const LocalsRepresentation& view, const std::vector<const StackItem*>& values);
    // Whether the environment is a representation or view the host holds.
    static bool isLive(const EvaluationEnvironment* environment);
    static bool isLive(const ExpressionRepresentation* rep);
    static bool isLive(const LocalsRepresentation* view);

    // Results and type results.
    static void handOutResult(StackItem* result);
    // Takes a result out of the set; false when it was not in it.
    static bool takeBackResult(const StackItem* result);
    // A result or type result the host gives back, whichever free function
    // it calls: taken out of the set, and out of its representation (no
    // longer its validation result, no longer the result its root
    // presents), under one hold of the lock. True when it was in the set:
    // the caller then destroys it.
    static bool takeBackHandedOutResult(const StackItem* result);
    // A result handed out, or a value of a live view, whose environment is
    // live.
    static bool isLiveResult(const StackItem* result);

    // Nodes: the host gained or gives back one reference.
    static void handOutNode(UpdateTreeNode* node);
    // False when the host holds no reference on the node.
    static bool takeBackNode(const UpdateTreeNode* node);
    // A node the host holds whose environment is live.
    static bool isLiveNode(const UpdateTreeNode* node);

    // Called before the host's result or type result is destroyed.
    static void releasingResult(const StackItem& result);
    static void releasingTypeResult(const StackItem& typeResult);

    // Whether a representation the host frees takes with it what the host
    // still holds of it: the results and type results made in it and the
    // references on its nodes. On where the host has no release of its own
    // for them: the table main fills holds DbgFreeExprIntRep but none of
    // DbgFreeEvalResultInfo, DbgFreeTypeResultInfo and DbgFreeTreeNodeInfo,
    // which a host reaches by name only, and the Windows plug-in exports main
    // alone. Off unless that plug-in's main turns it on: a host that reaches
    // the release functions may release those items after the
    // representation.
    static void setReleasedWithRepresentation(bool on);
    static bool releasedWithRepresentation();
    // Takes out of the sets the results and type results made in rep and the
    // references the host holds on rep's nodes (a node once per reference),
    // into results and nodes; rep stops holding a result taken as its
    // validation result, and its root forgets it. The caller gives the
    // references back, then destroys the results.
    static void takeBackHeldIn(ExpressionRepresentation& rep, std::vector<UpdateTreeNode*>& nodes,
                               std::vector<StackItem*>& results);
};

#endif
