#ifndef NORVEXA_API_BASEMEMBERPATH_H
#define NORVEXA_API_BASEMEMBERPATH_H

#include <string>

class UpdateTreeNode;

// The expression of a data member that lies in a base part of a C++ object
// (its parent a base-class node), from the object's expression: the object
// qualified through the outermost class on the way down to the member
// whose part the object holds once and in which the member's name finds
// that member (hv.Q::b; d1.A::x where a class between hides A's x). Where
// no class does, the object is first cast to the deepest class on the way
// that it holds once (((L&)d1).A::x, A a base of L and of R). Without a
// qualifier where none serves and the name alone finds the member (a
// static member is one member however many parts of its class the object
// holds: da.s). Empty where the member lies in no base part. Throws
// InvalidOp where no expression reaches the member: the part below the
// object is of a class the object also holds through another base (struct
// D : A, L with L : A, whose direct A no C++ expression names), or a class
// on the way has a name that is not one identifier where it is needed.
std::string baseMemberExpression(const UpdateTreeNode& member, const std::string& object);

#endif
