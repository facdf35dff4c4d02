/*
 * Declares the recursive-descent rules of the COBOL grammar and the semantic actions they call.
 * Parsing starts at Statement and descends through the OR, AND, equality, relational, additive,
 * multiplicative, power and unary levels to PrimaryExpr. Each level's tail loop builds
 * left-associated nodes from operands parsed by the level below. Rules thread the current token
 * kind through every call and pass a false result straight back up. Actions turn consumed tokens
 * or finished subtrees into nodes, and the finished tree is handed over only through
 * setExpression.
 */
#ifndef NORVEXA_COBOL_COBOL_PARSER_LL_H
#define NORVEXA_COBOL_COBOL_PARSER_LL_H

// The COBOL expression grammar: an LL(1) recursive-descent parser over the
// tokens of the COBOL lexer. It accepts one statement form (MOVE, COMPUTE,
// SET, CALL) or one conditional or arithmetic expression and builds its tree
// through the services' node factory.
//
// Each rule is a function (universe, current token kind by reference,
// inherited value where needed, result by reference) that answers whether it
// matched; the kind is kept up to date as tokens are consumed. Each semantic
// action calls one factory operation.
//
// The grammar is built into a companion library of its own. It reaches the
// evaluator only through objects handed to it (the universe, its lexer, the
// services and the nodes they make), by virtual calls and inline code, so it
// needs no symbol of the evaluator's library.

#include <cstddef>
#include <vector>

#include "frontend/Cobol_Parser_LL_Universe.h"
#include "frontend/EE_BinaryExpression.h"
#include "frontend/EE_UnaryExpression.h"

// These types appear here only through pointers and references, so their declarations are enough.
class EE_Expression;
class EE_Parameter;
struct EE_Token;

using Cobol_Universe = Cobol_Parser_LL_Universe;

// The passing modes of a CALL argument.
enum Cobol_PassingMode : int {
    // The rules pick the mode: a plain name is 1, ADDRESS OF is 2 after REFERENCE (or with no
    // mode) and 4 after CONTENT, and any other CONTENT argument, LENGTH OF included, is 3.
    Cobol_ByReference = 1,
    Cobol_ByReferenceAddress = 2,
    Cobol_ByContent = 3,
    Cobol_ByContentAddress = 4
};

// The subscripts of one parenthesised group, in the order written, and how
// many of them distribution has used. Made for one group and released after
// its distribution.
struct Cobol_SubscriptList {
    // Reserving space lets groups of up to eight subscripts fill the vector without reallocating;
    // longer groups still grow it.
    Cobol_SubscriptList() { items.reserve(8); }
    // The first entry comes from startSubscriptList and the rest from appendSubscript, in reading
    // order; destroying the list frees only the vector, never the expression nodes.
    std::vector<EE_Expression*> items;
    std::size_t used = 0;
};

// --- Rules --------------------------------------------------------------
bool Cobol_Parser_LL_nonterminalSymbol_Statement(Cobol_Universe& u, unsigned& kind, EE_Expression*& result);
// Each call takes one NestingLevel and fails once it is not allowed. Parentheses, subscripts and
// both parts of a reference modification re-enter here, so each of them costs a level.
bool Cobol_Parser_LL_nonterminalSymbol_Expression(Cobol_Universe& u, unsigned& kind, EE_Expression*& result);
// A leading run of NOTs is counted and applied outside the whole relation, so NOT NOT A = B
// becomes NOT(NOT(A = B)).
bool Cobol_Parser_LL_nonterminalSymbol_AndExpr(Cobol_Universe& u, unsigned& kind, EE_Expression*& result);
// Each right operand is a whole AndExpr, so AND binds tighter: A OR B AND C becomes A OR (B AND
// C), and A OR B OR C becomes (A OR B) OR C.
bool Cobol_Parser_LL_nonterminalSymbol_OrExprTail(Cobol_Universe& u, unsigned& kind, EE_Expression* left,
                                                  EE_Expression*& result);
bool Cobol_Parser_LL_nonterminalSymbol_AdditiveExpr(Cobol_Universe& u, unsigned& kind, EE_Expression*& result);
// Only the ordering operators are handled here; "=" belongs to the equality level, so A < B = C
// groups as (A < B) = C.
bool Cobol_Parser_LL_nonterminalSymbol_RelationalExprTail(Cobol_Universe& u, unsigned& kind, EE_Expression* left,
                                                          EE_Expression*& result);
// A NOT ends the level, so A = B NOT = C becomes (A = B) NOT= C. ZERO or ZEROS where the level
// ends is refused as a sign condition.
bool Cobol_Parser_LL_nonterminalSymbol_EqualityExprTail(Cobol_Universe& u, unsigned& kind, EE_Expression* left,
                                                        EE_Expression*& result);
bool Cobol_Parser_LL_nonterminalSymbol_AndExprTail(Cobol_Universe& u, unsigned& kind, EE_Expression* left,
                                                   EE_Expression*& result);
// The operator after NOT is replaced by its complement, so A NOT < 5 builds A >= 5 and no negation
// node is made.
bool Cobol_Parser_LL_nonterminalSymbol_NotRelationalTail(Cobol_Universe& u, unsigned& kind, EE_Expression* left,
                                                         EE_Expression*& result);
// Only one prefix is taken, because its operand is a PrimaryExpr: - - A fails, and -A ** 2 parses
// as (-A) ** 2.
bool Cobol_Parser_LL_nonterminalSymbol_UnaryExpr(Cobol_Universe& u, unsigned& kind, EE_Expression*& result);
// Left-associative, so A ** B ** C becomes (A ** B) ** C, built by the power action rather than by
// createBinaryExpr.
bool Cobol_Parser_LL_nonterminalSymbol_PowerExprTail(Cobol_Universe& u, unsigned& kind, EE_Expression* left,
                                                     EE_Expression*& result);
bool Cobol_Parser_LL_nonterminalSymbol_MultiplicativeExprTail(Cobol_Universe& u, unsigned& kind, EE_Expression* left,
                                                              EE_Expression*& result);
bool Cobol_Parser_LL_nonterminalSymbol_AdditiveExprTail(Cobol_Universe& u, unsigned& kind, EE_Expression* left,
                                                        EE_Expression*& result);
// ALL is allowed here, unlike in SendingOperand. LENGTH OF wraps its name in a SizeofOperand node,
// and ADDRESS goes on to Identifier.
bool Cobol_Parser_LL_nonterminalSymbol_PrimaryExpr(Cobol_Universe& u, unsigned& kind, EE_Expression*& result);
// The node is made from the current token before the token is consumed.
bool Cobol_Parser_LL_nonterminalSymbol_Literal(Cobol_Universe& u, unsigned& kind, EE_Expression*& result);
bool Cobol_Parser_LL_nonterminalSymbol_FigurativeConstant(Cobol_Universe& u, unsigned& kind, EE_Expression*& result);
// ALL followed by a literal is refused outright. ALL followed by a figurative constant yields only
// the constant's node.
bool Cobol_Parser_LL_nonterminalSymbol_LiteralOrFigurativeConstant(Cobol_Universe& u, unsigned& kind, bool allAllowed,
                                                                   EE_Expression*& result);
bool Cobol_Parser_LL_nonterminalSymbol_Identifier(Cobol_Universe& u, unsigned& kind, EE_Expression*& result);
bool Cobol_Parser_LL_nonterminalSymbol_IdentifierTail(Cobol_Universe& u, unsigned& kind, EE_Expression* name,
                                                      EE_Expression*& result);
// The first expression inside the parentheses decides the form: A(1:3) is a reference
// modification, while A(I J) or A(I, J) is a subscript group.
bool Cobol_Parser_LL_nonterminalSymbol_SubscriptOrRefMod(Cobol_Universe& u, unsigned& kind, EE_Expression* name,
                                                         EE_Expression*& result);
// On success the caller owns the returned list; on failure the list is deleted here.
bool Cobol_Parser_LL_nonterminalSymbol_SubscriptList(Cobol_Universe& u, unsigned& kind, EE_Expression* first,
                                                     Cobol_SubscriptList*& result);
// Separators are optional, but one directly before ")" fails, so (I, J,) is rejected.
bool Cobol_Parser_LL_nonterminalSymbol_SubscriptListTail(Cobol_Universe& u, unsigned& kind, Cobol_SubscriptList& list);
// The offset must be a literal: I + 1 builds Add(I, 1), while I + J fails.
bool Cobol_Parser_LL_nonterminalSymbol_RelativeSubscriptTail(Cobol_Universe& u, unsigned& kind, EE_Expression* name,
                                                             EE_Expression*& result);
// This handles a reference modification after a subscript group, as in A(I)(2:3).
bool Cobol_Parser_LL_nonterminalSymbol_OptionalRefMod(Cobol_Universe& u, unsigned& kind, EE_Expression* name,
                                                      EE_Expression*& result);
// A bare ")" leaves the length unset and returns the start node unchanged.
bool Cobol_Parser_LL_nonterminalSymbol_RefModLength(Cobol_Universe& u, unsigned& kind, EE_Expression* start,
                                                    EE_Expression*& result);
// ALL here registers a syntax error and fails, and it is refused with its own message when a
// literal follows.
bool Cobol_Parser_LL_nonterminalSymbol_SendingOperand(Cobol_Universe& u, unsigned& kind, EE_Expression*& result);
bool Cobol_Parser_LL_nonterminalSymbol_SetSource(Cobol_Universe& u, unsigned& kind, EE_Expression*& result);
// Only the plain literal kind is accepted; hex, DBCS and the other literal forms go on to
// qualifiedName and fail there.
bool Cobol_Parser_LL_nonterminalSymbol_ProgramName(Cobol_Universe& u, unsigned& kind, EE_Expression*& result);
// With no USING, the arguments are the noParameters result.
bool Cobol_Parser_LL_nonterminalSymbol_UsingClause(Cobol_Universe& u, unsigned& kind, EE_Parameter*& result);
// Arguments written before any BY, REFERENCE or CONTENT are passed by reference.
bool Cobol_Parser_LL_nonterminalSymbol_UsingArguments(Cobol_Universe& u, unsigned& kind, EE_Parameter*& result);
bool Cobol_Parser_LL_nonterminalSymbol_OptionalBy(Cobol_Universe& u, unsigned& kind);
bool Cobol_Parser_LL_nonterminalSymbol_PassingMode(Cobol_Universe& u, unsigned& kind, EE_Parameter* previous,
                                                   EE_Parameter*& result);
bool Cobol_Parser_LL_nonterminalSymbol_ReferenceArgument(Cobol_Universe& u, unsigned& kind, EE_Parameter* previous,
                                                         EE_Parameter*& result);
// A passing mode met partway through the list hands the rest of the list to PassingMode. The
// previous parameter serves as both input and output, so the chain keeps the order in which the
// arguments are written.
bool Cobol_Parser_LL_nonterminalSymbol_ReferenceArgumentsTail(Cobol_Universe& u, unsigned& kind, EE_Parameter* previous,
                                                              EE_Parameter*& result);
bool Cobol_Parser_LL_nonterminalSymbol_ContentArgument(Cobol_Universe& u, unsigned& kind, EE_Parameter* previous,
                                                       EE_Parameter*& result);
bool Cobol_Parser_LL_nonterminalSymbol_ContentArguments(Cobol_Universe& u, unsigned& kind, EE_Parameter* previous,
                                                        EE_Parameter*& result);
// After a separator, an argument or a passing mode must follow, or the rule fails.
bool Cobol_Parser_LL_nonterminalSymbol_ContentArgumentsTail(Cobol_Universe& u, unsigned& kind, EE_Parameter* previous,
                                                            EE_Parameter*& result);

// --- Actions --------------------------------------------------------------
EE_Expression* Cobol_Parser_LL_createMoveExpr(Cobol_Universe& u, EE_Expression* target, EE_Expression* source);
EE_Expression* Cobol_Parser_LL_createComputeExpr(Cobol_Universe& u, EE_Expression* target, EE_Expression* value);
EE_Expression* Cobol_Parser_LL_createSetExpr(Cobol_Universe& u, EE_Expression* target, EE_Expression* value);
EE_Expression* Cobol_Parser_LL_createCallExpr(Cobol_Universe& u, EE_Expression* program, EE_Parameter* arguments);
// Each parameter action receives the parameter built just before it (nullptr for the first), and
// its result becomes the next call's previous.
EE_Parameter* Cobol_Parser_LL_byReferenceParm(Cobol_Universe& u, EE_Expression* argument, EE_Parameter* previous);
EE_Parameter* Cobol_Parser_LL_byReferenceAddressParm(Cobol_Universe& u, EE_Expression* argument,
                                                     EE_Parameter* previous);
EE_Parameter* Cobol_Parser_LL_byContentParm(Cobol_Universe& u, EE_Expression* argument, EE_Parameter* previous);
EE_Parameter* Cobol_Parser_LL_byContentAddressParm(Cobol_Universe& u, EE_Expression* argument, EE_Parameter* previous);
EE_Parameter* Cobol_Parser_LL_noParameters(Cobol_Universe& u);
EE_Expression* Cobol_Parser_LL_createBinaryExpr(Cobol_Universe& u, EE_BinaryExpression::Kind kind, EE_Expression* left,
                                                EE_Expression* right);
// Power gets an action of its own instead of a createBinaryExpr kind.
EE_Expression* Cobol_Parser_LL_createBinaryOpPowerExpr(Cobol_Universe& u, EE_Expression* left, EE_Expression* right);
EE_Expression* Cobol_Parser_LL_createUnaryExpr(Cobol_Universe& u, EE_UnaryExpression::Kind kind,
                                               EE_Expression* operand);
EE_Expression* Cobol_Parser_LL_createParenthesesExpr(Cobol_Universe& u, EE_Expression* inner);
EE_Expression* Cobol_Parser_LL_createLiteralExpr(Cobol_Universe& u, EE_Token& token);
EE_Expression* Cobol_Parser_LL_createTrueExpr(Cobol_Universe& u);
EE_Expression* Cobol_Parser_LL_createFigConstantExpr(Cobol_Universe& u, EE_Token& token);
EE_Expression* Cobol_Parser_LL_createNameExpr(Cobol_Universe& u, EE_Token& token);
// The caller takes the result into a std::unique_ptr, so it must be allocated with new.
Cobol_SubscriptList* Cobol_Parser_LL_startSubscriptList(Cobol_Universe& u, EE_Expression* first);
void Cobol_Parser_LL_appendSubscript(Cobol_Universe& u, Cobol_SubscriptList& list, EE_Expression* subscript);
EE_Expression* Cobol_Parser_LL_applySubscripts(Cobol_Universe& u, EE_Expression* tree, Cobol_SubscriptList& list);
// The list is still owned by the caller and is destroyed right after this call returns.
EE_Expression* Cobol_Parser_LL_createSubscriptExpr(Cobol_Universe& u, EE_Expression* name, Cobol_SubscriptList* list);
EE_Expression* Cobol_Parser_LL_createRefModExpr(Cobol_Universe& u, EE_Expression* name, EE_Expression* start);
EE_Expression* Cobol_Parser_LL_createRefModLengthExpr(Cobol_Universe& u, EE_Expression* start, EE_Expression* length);
// Called only by the parse entry, after Statement has matched and the end token has been reached.
void Cobol_Parser_LL_setExpression(Cobol_Universe& u, EE_Expression* expression);

#endif
