#ifndef NORVEXA_NORVEXAENTRYPOINTS_H
#define NORVEXA_NORVEXAENTRYPOINTS_H

// The library's entry points as a host calls them: the type of each, the
// words of main's table that hold them, and the opaque handles they pass.
// C (C11) and C++. A host reaches an entry point through main's table (the
// words below) or by its name (dlsym: every Dbg name is exported); the
// handles are the library's objects, which a host only passes back.

#include "HostServices.h"

#ifdef __cplusplus
class ExpressionRepresentation;
class LocalsRepresentation;
class StackItem;
class UpdateTreeNode;
#else
typedef struct ExpressionRepresentation ExpressionRepresentation;
typedef struct LocalsRepresentation LocalsRepresentation;
typedef struct StackItem StackItem;
typedef struct UpdateTreeNode UpdateTreeNode;
#endif

// main's table: NORVEXA_TABLE_WORDS pointer-sized words, word 0 the table's
// size in bytes (set by the host), each entry point at its word, every other
// word 0.
enum NorvexaTableWord {
    NORVEXA_TABLE_WORDS = 65,
    NORVEXA_WORD_DbgVersion = 1,
    NORVEXA_WORD_DbgInitialize = 2,
    NORVEXA_WORD_DbgBuildExprIntRep = 3,
    NORVEXA_WORD_DbgFreeExprIntRep = 5,
    NORVEXA_WORD_DbgValidateExpr = 6,
    NORVEXA_WORD_DbgBuildRootNodeInfo = 9,
    NORVEXA_WORD_DbgQueryResultType = 11,
    NORVEXA_WORD_DbgQueryStructInfo = 12,
    NORVEXA_WORD_DbgQueryArrayInfo = 13,
    NORVEXA_WORD_Dbg2QueryStructElementInfo = 15,
    NORVEXA_WORD_Dbg2QueryArrayElementInfo = 16,
    NORVEXA_WORD_DbgEvaluateExpr = 19,
    NORVEXA_WORD_DbgUpdateTreeValue = 22,
    NORVEXA_WORD_DbgArrayElementFullName = 26,
    NORVEXA_WORD_DbgTerminateRunTime = 34,
    NORVEXA_WORD_DbgQueryResultsRepsAndDataType = 40,
    NORVEXA_WORD_DbgFormatTreeValue2a = 51
};

// The plug-in's entry, exported as "main": fills the host's table; answers 0.
typedef int (*NorvexaMainFn)(uintptr_t* table);

// ---- in main's table --------------------------------------------------------
// 200, the version of this interface.
typedef UBYTE4 (*DbgVersionFn)(void);
// 1 on success, 0 on failure (the call may be made again).
typedef BYTE4 (*DbgInitializeFn)(DBG2_SERVICE_FUNCTIONS* services);
// text: NUL-terminated UTF-8; language: 2 C++, 6 COBOL, 11 Fortran, 15 UPC,
// 18 an SQL host variable, any other C; unused: 0.
typedef UBYTE2 (*DbgBuildExprIntRepFn)(unsigned char* text, const LCC_Eval_Context_Info* context, UBYTE4 language,
                                       UBYTE4 unused, ExpressionRepresentation** rep);
typedef void (*DbgFreeExprIntRepFn)(ExpressionRepresentation* rep);
typedef UBYTE2 (*DbgValidateExprFn)(ExpressionRepresentation* rep, const LCC_Eval_Context_Info* context,
                                    StackItem** typeResult);
typedef UBYTE2 (*DbgBuildRootNodeInfoFn)(StackItem* result, UpdateTreeNode** node);
typedef UBYTE2 (*DbgQueryResultTypeFn)(StackItem* result, UpdateTreeNode* node, UBYTE2* repCount, UBYTE2** reps,
                                       UBYTE2** resultKinds, UBYTE2* defaultRep, UBYTE1** typeName);
typedef UBYTE2 (*DbgQueryStructInfoFn)(StackItem* result, UpdateTreeNode* node, UBYTE4* memberCount);
typedef UBYTE2 (*DbgQueryArrayInfoFn)(StackItem* result, UpdateTreeNode* node, UBYTE4* elementCount, BYTE4* firstIndex);
// index counts from 1.
typedef UBYTE2 (*Dbg2QueryStructElementInfoFn)(StackItem* result, UpdateTreeNode* node, UBYTE8 index,
                                               UpdateTreeNode** member, UBYTE1** name);
typedef UBYTE2 (*Dbg2QueryArrayElementInfoFn)(StackItem* result, UpdateTreeNode* node, UBYTE8 index,
                                              UpdateTreeNode** element);
typedef UBYTE2 (*DbgEvaluateExprFn)(ExpressionRepresentation* rep, const LCC_Eval_Context_Info* context,
                                    StackItem** result, UBYTE1** name);
// Writes the value of text (NUL-terminated UTF-8, read in representation
// rep) at the node; result is the evaluation result the node belongs to.
typedef UBYTE2 (*DbgUpdateTreeValueFn)(const LCC_Eval_Context_Info* context, StackItem* result, UpdateTreeNode* node,
                                       UBYTE2 rep, UBYTE1* text);
typedef UBYTE1* (*DbgArrayElementFullNameFn)(StackItem* result, UpdateTreeNode* node, UBYTE1* parent, BYTE4 index);
typedef void (*DbgTerminateRunTimeFn)(void);
typedef UBYTE2 (*DbgQueryResultsRepsAndDataTypeFn)(StackItem* result, UpdateTreeNode* node, UBYTE2* repCount,
                                                   UBYTE2** reps, UBYTE2** resultKinds, UBYTE2* defaultRep,
                                                   UBYTE1** typeName, UBYTE2* dataType, UBYTE2* dataLength);
// rep 0 is the default of the value's type; maxLength bounds the text.
typedef UBYTE2 (*DbgFormatTreeValue2aFn)(UpdateTreeNode* node, UBYTE2 rep, StackItem* result, UBYTE1** text,
                                         UBYTE4 maxLength);

// ---- by name only ------------------------------------------------------------
// 0 the condition is true, 10000 false, or a failure status.
typedef UBYTE2 (*DbgTestExprFn)(ExpressionRepresentation* rep, const LCC_Eval_Context_Info* context);
// The last error of the representation (of the node's, when rep is null).
typedef const UBYTE1* (*DbgExtendedErrorInfoFn)(ExpressionRepresentation* rep, const UBYTE1* locale);
typedef const UBYTE1* (*DbgExtendedErrorInfo2Fn)(ExpressionRepresentation* rep, UpdateTreeNode* node,
                                                 const UBYTE1* locale);
// Either releases a result of DbgEvaluateExpr or a type result of
// DbgValidateExpr. A representation whose type result is released is
// validated again before it is evaluated (until then evaluation answers
// 10000).
typedef void (*DbgFreeEvalResultInfoFn)(StackItem* result);
typedef void (*DbgFreeTypeResultInfoFn)(StackItem* typeResult);
typedef void (*DbgFreeTreeNodeInfoFn)(UpdateTreeNode* node);
// The expression that denotes a node of a result's tree; null when none.
typedef UBYTE1* (*DbgBuildNodeExpressionFn)(UpdateTreeNode* node);
// The name of a type the context's program knows; "" when it has none.
typedef UBYTE1* (*DbgBuildTypeFullNameFn)(const LCC_Eval_Context_Info* context, TYPE_INDEX type);
// The declaration of a variable or type; the text is the host's to free().
typedef UBYTE2 (*DbgWhatIsFn)(const UBYTE1* name, const LCC_Eval_Context_Info* context, int language, UBYTE1** text);

#endif
