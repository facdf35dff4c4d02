#ifndef NORVEXA_NORVEXAENTRYPOINTS_H
#define NORVEXA_NORVEXAENTRYPOINTS_H

// The library's entry points as a host calls them: the type of each, the
// words of main's table that hold them, and the opaque handles they pass.
// C (C11) and C++. A host reaches an entry point through main's table (the
// words below) or by its name (dlsym: every Dbg name is exported); the
// handles are the library's objects, which a host only passes back. Every
// name the library exports has its type here: entry point X is of type XFn
// (a structure test compares the library's exports with these types).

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
// The texts and arrays stay the library's: the arrays of representations and
// result kinds as long as the library is loaded, the type name until the
// next type query on the same node (this one or DbgQueryResultType) or until
// the node is freed, whichever comes first.
typedef UBYTE2 (*DbgQueryResultsRepsAndDataTypeFn)(StackItem* result, UpdateTreeNode* node, UBYTE2* repCount,
                                                   UBYTE2** reps, UBYTE2** resultKinds, UBYTE2* defaultRep,
                                                   UBYTE1** typeName, UBYTE2* dataType, UBYTE2* dataLength);
// rep 0 is the default of the value's type. maxLength is a budget in
// characters, not a bound of every text: it is spent by a value shown as a
// summary of its parts (an array's elements, at most five, and a structure's
// members, where the version record's addressForms is non-zero: parts are
// joined while the text is shorter than maxLength - 9, the last one joined
// may pass it, and below 10 the summary is empty) and by the
// text a character array or character pointer holds (at most maxLength - 2
// characters read). A national item's text is cut too: with maxLength above
// 7 it shows at most maxLength - 4 characters, a cut text ending in "..."
// without its closing quote; 3 to 7 give "...", 2 or less the empty text. A
// number, any other character item (DBCS ones too) or any other scalar is
// shown whole, whatever maxLength.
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

// Life cycle and constant answers.
// 1: texts exchanged with the host are UTF-8.
typedef UBYTE2 (*DbgQueryUseUTF8Fn)(void);
// Sets browse mode (the program may not be changed) for a non-zero mode,
// clears it for 0; 255 when browse mode was on before the call, else 0.
typedef UBYTE2 (*DbgSetBrowseModeFn)(UBYTE1 mode);
// The host's error callback: traces and returns; the text and value are not
// read.
typedef void (*errHandlerFn)(char* text, int severity, int value);

// Expressions.
// Traces and does nothing else.
typedef void (*DbgResetExprIntRepFn)(ExpressionRepresentation* rep);

// Result trees. Every node handed out carries one reference for the host,
// given back with DbgFreeTreeNodeInfo.
// DbgFormatTreeValue2a with no maxLength of the host's (65535).
typedef UBYTE2 (*DbgFormatTreeValueFn)(UpdateTreeNode* node, UBYTE2 rep, StackItem* result, UBYTE1** text);
// The context of the node's evaluation.
typedef UBYTE2 (*DbgGetTreeNodeContextFn)(UpdateTreeNode* node, const LCC_Eval_Context_Info** context);

// Names of a node's children, built from the parent's text in the syntax of
// the language. The texts belong to the calling thread until the same entry
// point is called again on it.
// parent.member (the parent parenthesised unless it is a plain name).
typedef UBYTE1* (*DbgClassDataMemberFullNameFn)(StackItem* result, UpdateTreeNode* node, UBYTE1* parent,
                                                UBYTE1* member);
// (*((Base*)&parent)) with the node's short type name.
typedef UBYTE1* (*DbgClassBaseClassFullNameFn)(StackItem* result, UpdateTreeNode* node, UBYTE1* parent, UBYTE1* member);
// parent.member, or *parent for a member beginning with '*'.
typedef UBYTE1* (*DbgStructElementFullNameFn)(StackItem* result, UpdateTreeNode* node, UBYTE1* parent, UBYTE1* member);
// *name (the name parenthesised unless it is a plain name).
typedef UBYTE1* (*DbgDerefPointerFullNameFn)(StackItem* result, UpdateTreeNode* node, UBYTE1* name);
// The name itself when it is simple, else (name).
typedef UBYTE1* (*DbgMakeUnambiguousFullNameFn)(UBYTE1* name);
// The readable form of a linkage name of language 0 or 3 (C++) or 4 (UPC)
// and that form without its parameter list: 0, or 10002.
typedef UBYTE2 (*DbgDemangleNameFn)(UBYTE4 language, UBYTE1* mangled, UBYTE1** readable, UBYTE1** name);

// Types and classes. 0 for success, 10000 for any failure.
// The data types offered in a language (the list belongs to the library).
typedef UBYTE2 (*DbgQueryTypesFn)(UBYTE4* count, UBYTE4** list, UBYTE4 language);
// The representations of a data type (the list belongs to the library).
typedef UBYTE2 (*DbgQueryTypeRepresentationsFn)(UBYTE4 type, UBYTE4* count, UBYTE4** list);
// Makes rep the default representation of a data type that offers it.
typedef UBYTE2 (*DbgSetDefaultRepFn)(UBYTE4 type, UBYTE4 rep);
// The class behind a node: its data-member and base-class counts, the
// context of its evaluation and its type.
typedef UBYTE2 (*DbgQueryClassInfoFn)(StackItem* result, UpdateTreeNode* node, UBYTE4* members, UBYTE4* bases,
                                      const LCC_Eval_Context_Info** context, TYPE_INDEX* type);
// Data member n of a node's class: its node and name.
typedef UBYTE2 (*DbgQueryClassDataMemInfoFn)(StackItem* result, UpdateTreeNode* node, UBYTE4 n, UpdateTreeNode** member,
                                             UBYTE1** name);
// Base class n (from 1) of a node's class: its node, name and flags.
typedef UBYTE2 (*DbgQueryClassBaseClassInfoFn)(StackItem* result, UpdateTreeNode* node, UBYTE4 n, UpdateTreeNode** base,
                                               UBYTE1** name, UBYTE4* flags);

// Actions on the nodes of a result tree: 1 show self (a node action), 2
// evaluate again (a tree action).
// The null-ended array of the actions, named in the locale of the first call
// that succeeds; null when the names cannot be read. It belongs to the
// library.
typedef const ExpressionEvaluatorAction** (*DbgQueryAllActionsFn)(const UBYTE1* locale);
// The 0-ended action numbers that apply to the node; null on failure.
typedef const UBYTE2* (*DbgQueryNodeActionsFn)(UpdateTreeNode* node);
typedef UBYTE2 (*DbgPerformNodeActionFn)(UpdateTreeNode* node, UBYTE2 action);
// Evaluates the node's expression again into result and name, answering as
// DbgEvaluateExpr does.
typedef UBYTE2 (*DbgPerformTreeActionFn)(UpdateTreeNode* node, UBYTE2 action, StackItem** result, UBYTE1** name);

// Addresses in the debuggee.
// Evaluates a validated expression and writes the address its value
// denotes: 0, 10006, 10007, 10011 or 10000.
typedef UBYTE2 (*Dbg2ResultAddressFn)(ExpressionRepresentation* rep, const LCC_Eval_Context_Info* context,
                                      EE_ADDR* address);
// Non-zero when the validated result can be taken as an address.
typedef int (*DbgResultAddressPossibleFn)(ExpressionRepresentation* rep, const LCC_Eval_Context_Info* context);
// The address and byte size of a node (to watch it).
typedef UBYTE2 (*DbgCalcWatchDataFn)(const LCC_Eval_Context_Info* context, StackItem* result, UpdateTreeNode* node,
                                     EE_ADDR* address, UBYTE4* size);
// The address and type of a node.
typedef UBYTE2 (*Dbg2CalcStackItemAddressFn)(const LCC_Eval_Context_Info* context, StackItem* result,
                                             UpdateTreeNode* node, EE_ADDR* address, TYPE_INDEX* type);

// The locals view of a stack frame. A view, its variables and their values
// belong to the library until DbgFreeLocalVariables; a value handed out
// stays the same object across refreshes. Nothing is read before the first
// refresh: until then every variable answers 2 (changed) with a value that
// holds nothing to show (DbgBuildRootNodeInfo of it answers 10000).
// Makes a view of the context's variables into *view: the number of
// variables (0 on failure).
typedef UBYTE4 (*DbgBuildLocalVariablesFn)(const LCC_Eval_Context_Info* context, int language,
                                           LocalsRepresentation** view, unsigned flags);
// The value of variable n (from 0): 1 unchanged since the last refresh, 2
// changed, 1020 the host must build its tree again; 10000 on failure.
typedef UBYTE2 (*DbgGetLocalValueFn)(LocalsRepresentation* view, UBYTE4 n, StackItem** value);
// The name and value of variable n: the variable's symbol entry (or member
// symbol), 0 on failure.
typedef UBYTEP (*DbgGetLocalVariableFn)(LocalsRepresentation* view, UBYTE4 n, const UBYTE1** name, StackItem** value);
typedef void (*DbgFreeLocalVariablesFn)(LocalsRepresentation* view);
// Reads every variable again in the context's frame (65535 is frame 0).
typedef void (*DbgRefreshLocalVariableFrameFn)(LocalsRepresentation* view, const LCC_Eval_Context_Info* context,
                                               UBYTE2 frame);
// DbgRefreshLocalVariableFrame in frame 0.
typedef void (*DbgRefreshLocalVariablesFn)(LocalsRepresentation* view, const LCC_Eval_Context_Info* context);

// Shared variables of UPC are not offered: each reads no argument and
// answers 10000.
typedef UBYTE2 (*DbgChangeSharedVariableElementFn)(void);
typedef UBYTE2 (*DbgEvaluateSharedVariableElementFn)(void);
typedef UBYTE2 (*DbgGetSharedVariableElementFn)(void);
typedef UBYTE2 (*DbgGetSharedVariableDimensionFn)(void);
typedef UBYTE2 (*DbgGetSharedVariablePropertiesFn)(void);

#endif
