/*
 * Declares the two parse entries, the grammar rules and the semantic actions of the expression
 * parser. An entry begins at its starting rule, which descends through the rules for expressions,
 * type-ids and template arguments. Rules that recognise a construct call actions, which have the
 * services find or build the node or type and pass it back through the `out` reference. While a
 * template argument list is read, its closing token is turned into end of text. Around a member
 * name, the lookup store is swapped to the object's class. Both changes need their restoring call
 * once the inner part is read.
 */
#ifndef NORVEXA_FRONTEND_C_PARSER_H
#define NORVEXA_FRONTEND_C_PARSER_H

// The expression grammar of C, C++, Fortran and UPC text: one recursive-descent
// function per rule, the semantic actions that have the services build the
// nodes and types, and the two parse entries. Every rule takes the universe,
// the current token's kind (kept up to date as tokens are consumed or the
// parser backs up) and answers success; results travel through untyped
// out-arguments (nodes, type descriptors, names, lists).

#include "frontend/C_Parser_LL_Universe.h"

// --- Parse entries -----------------------------------------------------------
bool C_Parser_LL_parse_Interface_Expression(C_Parser_LL_Universe& u);
// Parses a template argument list on its own rather than an expression, with the same universe and
// token stream as the expression entry.
bool C_Parser_LL_parse_TemplateArguments(C_Parser_LL_Universe& u);
// The starting rules receive the current token's kind by reference, so the kind the entry sees
// afterwards is the one left by the last rule.
bool C_Parser_LL_startingNonterminalSymbol_Interface_Expression(C_Parser_LL_Universe& u, unsigned& kind);
bool C_Parser_LL_startingNonterminalSymbol_TemplateArguments(C_Parser_LL_Universe& u, unsigned& kind);

// --- Expressions ---------------------------------------------------------------
bool C_Parser_LL_nonterminalSymbol_Expression(C_Parser_LL_Universe& u, unsigned& kind, void*& result);
// `left` is the expression already read; the tail builds on it, so a, b becomes a Comma node with
// a on the left, made by C_Parser_LL_createBinaryCommaOpExpr.
bool C_Parser_LL_nonterminalSymbol_ExpressionTail(C_Parser_LL_Universe& u, unsigned& kind, void* left, void*& result);
bool C_Parser_LL_nonterminalSymbol_AssignExpression(C_Parser_LL_Universe& u, unsigned& kind, void*& result);
// Works like ExpressionTail for the assignment operators: x += 1 with x as `left` becomes an
// AddAssign node of x and 1.
bool C_Parser_LL_nonterminalSymbol_AssignExpressionTail(C_Parser_LL_Universe& u, unsigned& kind, void* left,
                                                        void*& result);
bool C_Parser_LL_nonterminalSymbol_LogicalOrExpr(C_Parser_LL_Universe& u, unsigned& kind, void*& result);
// A parenthesized type followed by an operand becomes a cast of kind Parenthesized through the
// four-argument C_Parser_LL_createCastExpression.
bool C_Parser_LL_nonterminalSymbol_CastExpr(C_Parser_LL_Universe& u, unsigned& kind, void*& result);
bool C_Parser_LL_nonterminalSymbol_UnaryExpr(C_Parser_LL_Universe& u, unsigned& kind, void*& result);
// sizeof has two node shapes: applied to a type it becomes a sizeof-of-type expression, and
// applied to an expression it becomes a unary SizeofOperand node.
bool C_Parser_LL_nonterminalSymbol_SizeofExpr(C_Parser_LL_Universe& u, unsigned& kind, void*& result);
bool C_Parser_LL_nonterminalSymbol_PostfixExpr(C_Parser_LL_Universe& u, unsigned& kind, void*& result);
bool C_Parser_LL_nonterminalSymbol_PostfixTail(C_Parser_LL_Universe& u, unsigned& kind, void* left, void*& result);
bool C_Parser_LL_nonterminalSymbol_PostfixHead(C_Parser_LL_Universe& u, unsigned& kind, void*& result);
// Like sizeof, typeid of a type and typeid of an expression produce different nodes: a
// typeid-of-type expression or a unary TypeidOperand node.
bool C_Parser_LL_nonterminalSymbol_TypeidExpr(C_Parser_LL_Universe& u, unsigned& kind, void*& result);
bool C_Parser_LL_nonterminalSymbol_PrimaryExpr(C_Parser_LL_Universe& u, unsigned& kind, void*& result);
// Joins each further adjacent string literal onto `left` with a Concatenate node.
bool C_Parser_LL_nonterminalSymbol_LiteralExprTail(C_Parser_LL_Universe& u, unsigned& kind, void* left, void*& result);
// A built-in type keyword or a type name followed by a parenthesized expression; every form
// becomes a Parenthesized cast, the same node a C-style cast makes.
bool C_Parser_LL_nonterminalSymbol_FunctionStyleCast(C_Parser_LL_Universe& u, unsigned& kind, void*& result);
// An empty argument list is null (C_Parser_LL_nullParameterList); longer lists are grown by
// putting each argument in front of the rest (C_Parser_LL_prependParm).
bool C_Parser_LL_nonterminalSymbol_Parameters(C_Parser_LL_Universe& u, unsigned& kind, void*& result);
bool C_Parser_LL_nonterminalSymbol_ParameterList(C_Parser_LL_Universe& u, unsigned& kind, void*& result);

// --- Type-ids ------------------------------------------------------------------
bool C_Parser_LL_nonterminalSymbol_TypeId(C_Parser_LL_Universe& u, unsigned& kind, void*& result);
bool C_Parser_LL_nonterminalSymbol_DeclSpecifierSequence(C_Parser_LL_Universe& u, unsigned& kind, void*& result);
// `constSeen` is the const flag so far, carried as a pointer that is null or 1; a second const in
// the same sequence is refused by C_Parser_LL_constSpecified.
bool C_Parser_LL_nonterminalSymbol_TypeSpecifierSequence(C_Parser_LL_Universe& u, unsigned& kind, void* constSeen,
                                                         void*& result);
// `type` is the type read so far; each declarator part wraps it and hands the wider type on
// through `result`.
bool C_Parser_LL_nonterminalSymbol_OptionalAbstractDeclarator(C_Parser_LL_Universe& u, unsigned& kind, void* type,
                                                              void*& result);
bool C_Parser_LL_nonterminalSymbol_AbstractDeclarator(C_Parser_LL_Universe& u, unsigned& kind, void* type,
                                                      void*& result);
// * wraps `type` in a pointer, * const in a const pointer, and & in a reference, using the
// matching add action.
bool C_Parser_LL_nonterminalSymbol_PtrOperator(C_Parser_LL_Universe& u, unsigned& kind, void* type, void*& result);
bool C_Parser_LL_nonterminalSymbol_DirectAbstractDeclarator(C_Parser_LL_Universe& u, unsigned& kind, void* type,
                                                            void*& result);
// Each bound wraps `type` in an array type whose bound is the expression node as written, with no
// evaluation here.
bool C_Parser_LL_nonterminalSymbol_optionalArrayBounds(C_Parser_LL_Universe& u, unsigned& kind, void* type,
                                                       void*& result);
// Whether a token kind can start a type-id.
bool C_Parser_LL_startsType(unsigned kind);

// --- Template arguments --------------------------------------------------------
bool C_Parser_LL_nonterminalSymbol_TemplateArgumentList(C_Parser_LL_Universe& u, unsigned& kind, void*& result);
// Links the remaining arguments behind the first with C_Parser_LL_appendTemplateArgumentList.
bool C_Parser_LL_nonterminalSymbol_TemplateArgumentsTail(C_Parser_LL_Universe& u, unsigned& kind, void*& result);
// An argument is either a type-id, wrapped by C_Parser_LL_templateIsType, or an expression,
// wrapped by C_Parser_LL_templateIsExpr.
bool C_Parser_LL_nonterminalSymbol_TemplateArgument(C_Parser_LL_Universe& u, unsigned& kind, void*& result);

// --- Semantic actions: answers and lists ---------------------------------------
void C_Parser_LL_setExprAnswer(C_Parser_LL_Universe& u, void* e);
// Stores the finished argument list in the universe as the answer of a template argument parse.
void C_Parser_LL_templateArgumentList(C_Parser_LL_Universe& u, void* list);
// The empty parameter list is null.
void C_Parser_LL_nullParameterList(C_Parser_LL_Universe& u, void*& out);
// Puts the argument `e` in front of `list`, so a list built from the right keeps source order.
void C_Parser_LL_prependParm(C_Parser_LL_Universe& u, void* list, void* e, void*& out);
void C_Parser_LL_templateIsType(C_Parser_LL_Universe& u, void* t, void*& out);
void C_Parser_LL_templateIsExpr(C_Parser_LL_Universe& u, void* e, void*& out);
// Overwrites the `next` of `first` with `rest` and answers `first`; `first` must not be null.
void C_Parser_LL_appendTemplateArgumentList(C_Parser_LL_Universe& u, void* first, void* rest, void*& out);
// The current TemplateClose token becomes EndOfText, so the rules stop at it while the argument
// list is read. C_Parser_LL_correctTemplateEnder must later turn it back on the same current
// token; each call throws if the token is not of the kind it expects.
void C_Parser_LL_templateEnder(C_Parser_LL_Universe& u);
void C_Parser_LL_correctTemplateEnder(C_Parser_LL_Universe& u);
// Answers null, the false value of the grammar, which is also how a const flag that has not been
// set is carried.
void C_Parser_LL_isFalse(C_Parser_LL_Universe& u, void*& out);
// Sets the const flag to 1, or refuses a second const as NoSuchSymbol naming the current token.
void C_Parser_LL_constSpecified(C_Parser_LL_Universe& u, void* seen, void*& out);

// --- Semantic actions: types (`seen` is the const flag of the sequence) --------
void C_Parser_LL_boolIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out);
void C_Parser_LL_charIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out);
void C_Parser_LL_signedCharIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out);
void C_Parser_LL_unsignedCharIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out);
// The signed forms map to the plain kinds Short, Int, Long and LongLong; a non-null `seen` makes
// any of them const.
void C_Parser_LL_signedShortIntIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out);
void C_Parser_LL_unsignedShortIntIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out);
void C_Parser_LL_signedIntIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out);
void C_Parser_LL_unsignedIntIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out);
void C_Parser_LL_signedLongIntIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out);
void C_Parser_LL_unsignedLongIntIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out);
void C_Parser_LL_signedLongLongIntIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out);
void C_Parser_LL_unsignedLongLongIntIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out);
void C_Parser_LL_floatIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out);
void C_Parser_LL_doubleIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out);
void C_Parser_LL_longDoubleIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out);
void C_Parser_LL_complexFloatIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out);
void C_Parser_LL_imaginaryFloatIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out);
void C_Parser_LL_complexDoubleIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out);
void C_Parser_LL_imaginaryDoubleIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out);
void C_Parser_LL_complexLongDoubleIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out);
void C_Parser_LL_imaginaryLongDoubleIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out);
void C_Parser_LL_voidIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out);
void C_Parser_LL_wchartIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out);
// Both this and C_Parser_LL_getClassName clear the lexer's type-name mark and answer the name at
// the current token.
void C_Parser_LL_getTypeName(C_Parser_LL_Universe& u, void*& out);
void C_Parser_LL_getClassName(C_Parser_LL_Universe& u, void*& out);
// Must run before the identifier after the class key is lexed, since the lexer resolves each
// identifier when it becomes current.
void C_Parser_LL_lookUpNextNameAsType(C_Parser_LL_Universe& u);
// The answer is the type that results from analysing the name's declaration.
void C_Parser_LL_nameIsSpecified(C_Parser_LL_Universe& u, void* seen, void* name, void*& out);
// The type a class key names must be of the key's kind: struct, class or
// union a class or union, enum an enumeration; any other is refused as no
// such tag, named by the tag's token.
void C_Parser_LL_checkTagKind(C_Parser_LL_Universe& u, unsigned classKey, void* tag, void* type);
// Pointer and reference actions find or make the descriptor wrapping `t`; addConstPointer differs
// from addPointer only in marking the pointer itself const.
void C_Parser_LL_addPointer(C_Parser_LL_Universe& u, void* t, void*& out);
void C_Parser_LL_addConstPointer(C_Parser_LL_Universe& u, void* t, void*& out);
void C_Parser_LL_addReference(C_Parser_LL_Universe& u, void* t, void*& out);
void C_Parser_LL_addArray(C_Parser_LL_Universe& u, void* t, void* bound, void*& out);

// --- Semantic actions: nodes ---------------------------------------------------
void C_Parser_LL_createLiteralExpr(C_Parser_LL_Universe& u, void*& out);
// Makes a literal from the current token and joins it onto `left` as a Concatenate node.
void C_Parser_LL_createStringConcatExpr(C_Parser_LL_Universe& u, void* left, void*& out);
void C_Parser_LL_createTrueExpr(C_Parser_LL_Universe& u, void*& out);
void C_Parser_LL_createFalseExpr(C_Parser_LL_Universe& u, void*& out);
void C_Parser_LL_createImaginaryUnitExpr(C_Parser_LL_Universe& u, void*& out);
void C_Parser_LL_createThisExpr(C_Parser_LL_Universe& u, void*& out);
void C_Parser_LL_createNameExpr(C_Parser_LL_Universe& u, void*& out);
void C_Parser_LL_createParenExpr(C_Parser_LL_Universe& u, void* e, void*& out);
void C_Parser_LL_createFunctionCallExpr(C_Parser_LL_Universe& u, void* f, void* params, void*& out);
void C_Parser_LL_createSubscriptExpr(C_Parser_LL_Universe& u, void* a, void* i, void*& out);
void C_Parser_LL_createConditionalExpr(C_Parser_LL_Universe& u, void* c, void* t, void* f, void*& out);
// `castKind` is an EE_CastExpression::Kind passed as unsigned; the overload without it makes a
// Parenthesized cast.
void C_Parser_LL_createCastExpression(C_Parser_LL_Universe& u, unsigned castKind, void* t, void* e, void*& out);
void C_Parser_LL_createCastExpression(C_Parser_LL_Universe& u, void* t, void* e, void*& out);
void C_Parser_LL_createStaticCast(C_Parser_LL_Universe& u, void* t, void* e, void*& out);
void C_Parser_LL_createReinterpretCast(C_Parser_LL_Universe& u, void* t, void* e, void*& out);
void C_Parser_LL_createConstCast(C_Parser_LL_Universe& u, void* t, void* e, void*& out);
// Each built-in function-style cast uses the non-const descriptor of its kind; signed(x) casts to
// int and unsigned(x) to unsigned int.
void C_Parser_LL_createBoolFSC(C_Parser_LL_Universe& u, void* e, void*& out);
void C_Parser_LL_createCharFSC(C_Parser_LL_Universe& u, void* e, void*& out);
void C_Parser_LL_createShortFSC(C_Parser_LL_Universe& u, void* e, void*& out);
void C_Parser_LL_createIntFSC(C_Parser_LL_Universe& u, void* e, void*& out);
void C_Parser_LL_createSignedFSC(C_Parser_LL_Universe& u, void* e, void*& out);
void C_Parser_LL_createUnsignedFSC(C_Parser_LL_Universe& u, void* e, void*& out);
void C_Parser_LL_createLongFSC(C_Parser_LL_Universe& u, void* e, void*& out);
void C_Parser_LL_createFloatFSC(C_Parser_LL_Universe& u, void* e, void*& out);
void C_Parser_LL_createDoubleFSC(C_Parser_LL_Universe& u, void* e, void*& out);
void C_Parser_LL_createVoidFSC(C_Parser_LL_Universe& u, void* e, void*& out);
void C_Parser_LL_createWchartFSC(C_Parser_LL_Universe& u, void* e, void*& out);
// T(x) with T a type name casts to the analysed type of the name's declaration.
void C_Parser_LL_createTypeNameFSC(C_Parser_LL_Universe& u, void* name, void* e, void*& out);
void C_Parser_LL_createopSizeofWithTypeExpr(C_Parser_LL_Universe& u, void* t, void*& out);
void C_Parser_LL_createTypeIdTypeidExpr(C_Parser_LL_Universe& u, void* t, void*& out);
// Both member actions take the member name from the current token and build the node on `object`.
void C_Parser_LL_createArrowExpr(C_Parser_LL_Universe& u, void* object, void*& out);
void C_Parser_LL_createDotExpr(C_Parser_LL_Universe& u, void* object, void*& out);

// Unary nodes.
void C_Parser_LL_createUnaryOpTildeExpr(C_Parser_LL_Universe& u, void* e, void*& out);
void C_Parser_LL_createUnaryOpNotExpr(C_Parser_LL_Universe& u, void* e, void*& out);
void C_Parser_LL_createUnaryOpMinusExpr(C_Parser_LL_Universe& u, void* e, void*& out);
void C_Parser_LL_createUnaryOpPlusExpr(C_Parser_LL_Universe& u, void* e, void*& out);
void C_Parser_LL_createUnaryOpAndExpr(C_Parser_LL_Universe& u, void* e, void*& out);
void C_Parser_LL_createUnaryOpStarExpr(C_Parser_LL_Universe& u, void* e, void*& out);
// sizeof and typeid applied to an expression are unary nodes; their type forms come from
// C_Parser_LL_createopSizeofWithTypeExpr and C_Parser_LL_createTypeIdTypeidExpr.
void C_Parser_LL_createopSizeofWithExprExpr(C_Parser_LL_Universe& u, void* e, void*& out);
void C_Parser_LL_createExprTypeidExpr(C_Parser_LL_Universe& u, void* e, void*& out);
void C_Parser_LL_createUnaryOpCRealExpr(C_Parser_LL_Universe& u, void* e, void*& out);
void C_Parser_LL_createUnaryOpCImagExpr(C_Parser_LL_Universe& u, void* e, void*& out);
void C_Parser_LL_createUnaryOpPlusPlusExpr(C_Parser_LL_Universe& u, void* e, void*& out);
// x++ and ++x are distinct unary kinds, and so are x-- and --x.
void C_Parser_LL_createOpPostPlusPlusExpr(C_Parser_LL_Universe& u, void* e, void*& out);
void C_Parser_LL_createUnaryOpMinusMinusExpr(C_Parser_LL_Universe& u, void* e, void*& out);
void C_Parser_LL_createOpPostMinusMinusExpr(C_Parser_LL_Universe& u, void* e, void*& out);

// Binary nodes.
void C_Parser_LL_createBinaryOrOrOpExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out);
void C_Parser_LL_createBinaryAndAndOpExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out);
void C_Parser_LL_createBinaryOrOpExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out);
void C_Parser_LL_createBinaryXorOpExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out);
void C_Parser_LL_createBinaryAndOpExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out);
void C_Parser_LL_createBinaryOpEqualExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out);
void C_Parser_LL_createBinaryOpNotEqualExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out);
void C_Parser_LL_createBinaryOpGreaterEqualExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out);
void C_Parser_LL_createBinaryOpLessEqualExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out);
void C_Parser_LL_createBinaryOpGreaterExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out);
void C_Parser_LL_createBinaryOpLessExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out);
void C_Parser_LL_createBinaryOpLSHExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out);
void C_Parser_LL_createBinaryOpRSHExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out);
void C_Parser_LL_createBinaryOpPlusExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out);
void C_Parser_LL_createBinaryOpMinusExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out);
void C_Parser_LL_createBinaryOpMultiplyExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out);
void C_Parser_LL_createBinaryOpDivideExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out);
void C_Parser_LL_createBinaryOpModExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out);
// The assignment forms are binary nodes too, with the assigned-to operand as `l`.
void C_Parser_LL_createBinaryAssignOpExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out);
void C_Parser_LL_createBinaryMultiplyAssignOpExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out);
void C_Parser_LL_createBinaryDivideAssignOpExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out);
void C_Parser_LL_createBinaryRemainderAssignOpExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out);
void C_Parser_LL_createBinaryPlusAssignOpExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out);
void C_Parser_LL_createBinaryMinusAssignOpExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out);
void C_Parser_LL_createBinaryRightShiftAssignOpExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out);
void C_Parser_LL_createBinaryLeftShiftAssignOpExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out);
void C_Parser_LL_createBinaryAndAssignOpExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out);
void C_Parser_LL_createBinaryXorAssignOpExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out);
void C_Parser_LL_createBinaryOrAssignOpExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out);
void C_Parser_LL_createBinaryCommaOpExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out);

// Member lookup: the object's class becomes the lookup store while the member
// name is read; the previous store is handed back to be put back after it.
void C_Parser_LL_pushArrowMemberStore(C_Parser_LL_Universe& u, void* object, void*& analysed, void*& saved);
// With . the lookup class is the object's own class, reached through a reference; with -> it is
// the pointee's class, and an array object is first decayed to a pointer.
void C_Parser_LL_pushDotMemberStore(C_Parser_LL_Universe& u, void* object, void*& analysed, void*& saved);
// Puts back the store saved by the matching push; a null `saved` leaves the current store as it
// is.
void C_Parser_LL_popMemberStore(C_Parser_LL_Universe& u, void* saved);

#endif
