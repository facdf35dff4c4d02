#ifndef NORVEXA_EXAMPLES_EVAL_ENTRYPOINTS_H
#define NORVEXA_EXAMPLES_EVAL_ENTRYPOINTS_H

#include "NorvexaEntryPoints.h"

class LoadedEvaluator;

// The evaluator's entry points as a host sees them: its objects are opaque
// handles the host only passes back. The types of the entry points are the
// library's public ones (NorvexaEntryPoints.h).
namespace evalhost {

using Representation = ::ExpressionRepresentation; // an expression's representation
using ResultItem = ::StackItem;                    // a validation or evaluation result
using TreeNode = ::UpdateTreeNode;                 // a node of a result's tree
using DbgFreeResultFn = DbgFreeEvalResultInfoFn;
using LocalsView = ::LocalsRepresentation; // a locals view of a frame

// The entry points the example calls, looked up by name; null when the
// library does not export one.
struct EntryPoints {
    DbgVersionFn version = nullptr;
    DbgInitializeFn initialize = nullptr;
    DbgTerminateRunTimeFn terminate = nullptr;
    DbgBuildExprIntRepFn build = nullptr;
    DbgValidateExprFn validate = nullptr;
    DbgTestExprFn test = nullptr;
    DbgEvaluateExprFn evaluate = nullptr;
    DbgExtendedErrorInfoFn errorText = nullptr;
    DbgExtendedErrorInfo2Fn nodeErrorText = nullptr;
    DbgBuildRootNodeInfoFn rootNode = nullptr;
    DbgQueryResultTypeFn resultType = nullptr;
    DbgFormatTreeValue2aFn format = nullptr;
    DbgFreeTreeNodeInfoFn freeNode = nullptr;
    DbgQueryStructInfoFn structInfo = nullptr;
    DbgQueryArrayInfoFn arrayInfo = nullptr;
    Dbg2QueryStructElementInfoFn structElement = nullptr;
    Dbg2QueryArrayElementInfoFn arrayElement = nullptr;
    Dbg2CalcStackItemAddressFn nodeAddress = nullptr;
    DbgFreeResultFn freeEvalResult = nullptr;
    DbgFreeResultFn freeTypeResult = nullptr;
    DbgFreeExprIntRepFn freeRepresentation = nullptr;
    DbgBuildLocalVariablesFn buildLocals = nullptr;
    DbgGetLocalVariableFn localVariable = nullptr;
    DbgRefreshLocalVariableFrameFn refreshLocals = nullptr;
    DbgFreeLocalVariablesFn freeLocals = nullptr;

    // The entry points the loaded library exports.
    static EntryPoints of(const LoadedEvaluator& library);
};

} // namespace evalhost

#endif
