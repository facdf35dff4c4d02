/*
 * Fills an EntryPoints record from a library that is already loaded. It looks up each evaluator
 * export by the name the library exports it under. Each symbol's address is cast to the
 * function-pointer type of the field it fills.
 */
#include "EntryPoints.h"

#include "testhost/LoadedEvaluator.h"

namespace evalhost {

namespace {

// Takes the target type F from the field passed in, so each name is cast to exactly the pointer
// type that field declares.
template <class F>
void lookUp(const LoadedEvaluator& library, F& entry, const char* name)
{
    entry = reinterpret_cast<F>(library.symbol(name));
}

} // namespace

EntryPoints EntryPoints::of(const LoadedEvaluator& library)
{
    // Every field starts as nullptr and is then assigned by one lookup below, so the record holds
    // whatever symbol() answered for each name.
    EntryPoints e;
    lookUp(library, e.version, "DbgVersion");
    lookUp(library, e.initialize, "DbgInitialize");
    lookUp(library, e.terminate, "DbgTerminateRunTime");
    lookUp(library, e.build, "DbgBuildExprIntRep");
    lookUp(library, e.validate, "DbgValidateExpr");
    lookUp(library, e.test, "DbgTestExpr");
    lookUp(library, e.evaluate, "DbgEvaluateExpr");
    lookUp(library, e.errorText, "DbgExtendedErrorInfo");
    lookUp(library, e.nodeErrorText, "DbgExtendedErrorInfo2");
    lookUp(library, e.rootNode, "DbgBuildRootNodeInfo");
    lookUp(library, e.resultType, "DbgQueryResultType");
    lookUp(library, e.format, "DbgFormatTreeValue2a");
    lookUp(library, e.freeNode, "DbgFreeTreeNodeInfo");
    lookUp(library, e.structInfo, "DbgQueryStructInfo");
    lookUp(library, e.arrayInfo, "DbgQueryArrayInfo");
    lookUp(library, e.structElement, "Dbg2QueryStructElementInfo");
    lookUp(library, e.arrayElement, "Dbg2QueryArrayElementInfo");
    lookUp(library, e.nodeAddress, "Dbg2CalcStackItemAddress");
    lookUp(library, e.freeEvalResult, "DbgFreeEvalResultInfo");
    lookUp(library, e.freeTypeResult, "DbgFreeTypeResultInfo");
    lookUp(library, e.freeRepresentation, "DbgFreeExprIntRep");
    lookUp(library, e.buildLocals, "DbgBuildLocalVariables");
    lookUp(library, e.localVariable, "DbgGetLocalVariable");
    lookUp(library, e.refreshLocals, "DbgRefreshLocalVariableFrame");
    lookUp(library, e.freeLocals, "DbgFreeLocalVariables");
    return e;
}

} // namespace evalhost
