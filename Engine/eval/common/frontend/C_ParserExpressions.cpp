// The expression rules of the C and C++ grammar, from the lowest precedence
// (the comma) to the primary expressions.

#include "frontend/C_Parser.h"
#include "frontend/EE_DebuggerServices.h"
#include "frontend/EE_DeclarationStore.h"
#include "frontend/EE_Expression.h"
#include "frontend/EE_Token.h"

namespace {

using K = EE_Token::Kind;
using Action = void (*)(C_Parser_LL_Universe&, void*, void*, void*&);
using UnaryAction = void (*)(C_Parser_LL_Universe&, void*, void*&);

// The tokens that may follow a binary operator level: the operators of every
// level, "?", ":", ",", ")", "]", the assignment operators, the end of a
// template argument list and the end of the text.
bool followsOperand(unsigned kind)
{
    switch (kind) {
    case K::BarBar:
    case K::AndAnd:
    case K::Bar:
    case K::Caret:
    case K::Ampersand:
    case K::EqualEqual:
    case K::NotEqual:
    case K::Less:
    case K::Greater:
    case K::LessEqual:
    case K::GreaterEqual:
    case K::ShiftLeft:
    case K::ShiftRight:
    case K::Plus:
    case K::Minus:
    case K::Star:
    case K::Slash:
    case K::Percent:
    case K::Question:
    case K::Colon:
    case K::Comma:
    case K::RightParen:
    case K::RightBracket:
    case K::TemplateClose:
    case K::EndOfText: return true;
    default: return kind >= K::Assign && kind <= K::BarAssign;
    }
}

// A token that fits no alternative of a tail: the text may end there when
// the universe accepts the token as an end; otherwise it is a syntax error.
bool endOrSyntaxError(C_Parser_LL_Universe& u, unsigned& kind)
{
    if (u.appropriateEndToken(kind)) {
        kind = K::EndOfText;
        return true;
    }
    return u.failSyntax();
}

// Where the text of the current token starts (null at the end).
const char* here(C_Parser_LL_Universe& u)
{
    return u.lex_current()->spelling;
}

// Where the text of a node that has been noted starts (null if not noted).
const char* startOf(void* node)
{
    return node != nullptr ? static_cast<EE_Expression*>(node)->typedBegin : nullptr;
}

// Notes on a node the text it was read from, as the user typed it: from
// `from` to the end of the last token read (the blanks before the current
// token left out). A node noted already keeps its note; a text outside the
// tokens' text is not noted.
void noteTyped(C_Parser_LL_Universe& u, const char* from, void* node)
{
    EE_Expression* e = static_cast<EE_Expression*>(node);
    const char* begin = u.lexer()->textBegin();
    const char* end = u.lexer()->textEnd();
    if (e == nullptr || e->typedBegin != nullptr || from == nullptr || begin == nullptr || end == nullptr ||
        from < begin || from >= end)
        return;
    const char* to = here(u);
    if (to == nullptr || to > end)
        to = end;
    while (to > from && (to[-1] == ' ' || to[-1] == '\t'))
        --to;
    if (to <= from)
        return;
    e->typedBegin = from;
    e->typedEnd = to;
}

struct BinaryOperator {
    unsigned token;
    Action action;
};

// The binary operators from "||" (level 1, binding least) to "*", "/" and
// "%" (level 10, binding most), each with the action that builds its node;
// level 0: no binary operator.
struct BinaryLevel {
    unsigned level;
    Action action;
};

BinaryLevel binaryLevel(unsigned kind)
{
    switch (kind) {
    case K::BarBar: return {1, C_Parser_LL_createBinaryOrOrOpExpr};
    case K::AndAnd: return {2, C_Parser_LL_createBinaryAndAndOpExpr};
    case K::Bar: return {3, C_Parser_LL_createBinaryOrOpExpr};
    case K::Caret: return {4, C_Parser_LL_createBinaryXorOpExpr};
    case K::Ampersand: return {5, C_Parser_LL_createBinaryAndOpExpr};
    case K::EqualEqual: return {6, C_Parser_LL_createBinaryOpEqualExpr};
    case K::NotEqual: return {6, C_Parser_LL_createBinaryOpNotEqualExpr};
    // The ">" that closes a template argument list (81) is never an
    // operator here.
    case K::Less: return {7, C_Parser_LL_createBinaryOpLessExpr};
    case K::Greater: return {7, C_Parser_LL_createBinaryOpGreaterExpr};
    case K::LessEqual: return {7, C_Parser_LL_createBinaryOpLessEqualExpr};
    case K::GreaterEqual: return {7, C_Parser_LL_createBinaryOpGreaterEqualExpr};
    case K::ShiftLeft: return {8, C_Parser_LL_createBinaryOpLSHExpr};
    case K::ShiftRight: return {8, C_Parser_LL_createBinaryOpRSHExpr};
    case K::Plus: return {9, C_Parser_LL_createBinaryOpPlusExpr};
    case K::Minus: return {9, C_Parser_LL_createBinaryOpMinusExpr};
    case K::Star: return {10, C_Parser_LL_createBinaryOpMultiplyExpr};
    case K::Slash: return {10, C_Parser_LL_createBinaryOpDivideExpr};
    case K::Percent: return {10, C_Parser_LL_createBinaryOpModExpr};
    default: return {0, nullptr};
    }
}

// An operand of the binary levels, a CastExpr, and the token after it: one
// that fits no binary level is an end or a syntax error.
bool binaryOperand(C_Parser_LL_Universe& u, unsigned& kind, void*& result)
{
    if (!C_Parser_LL_nonterminalSymbol_CastExpr(u, kind, result))
        return false;
    if (followsOperand(kind))
        return true;
    return endOrSyntaxError(u, kind);
}

// The operators of level `lowest` and above after the operand `left`, each
// level left-associative: { operator operand }, an operator's right operand
// taking the operators that bind more than it. A node is noted from the
// start of the tree its level began with.
bool binaryTail(C_Parser_LL_Universe& u, unsigned& kind, unsigned lowest, void* left, void*& result)
{
    unsigned noted = 0;
    const char* from = nullptr;
    for (;;) {
        const BinaryLevel op = binaryLevel(kind);
        if (op.level < lowest || op.level == 0)
            break;
        if (op.level != noted) {
            noted = op.level;
            from = startOf(left);
        }
        u.getToken(kind);
        void* right = nullptr;
        if (!binaryOperand(u, kind, right) || !binaryTail(u, kind, op.level + 1, right, right))
            return false;
        op.action(u, left, right, left);
        noteTyped(u, from, left);
    }
    result = left;
    return true;
}

bool isNameToken(unsigned kind)
{
    return kind == K::OtherName || kind == K::ReservedName78 || kind == K::ReservedName82 || kind == K::ReservedName83;
}

} // namespace

// Expression := AssignExpression ExpressionTail
bool C_Parser_LL_nonterminalSymbol_Expression(C_Parser_LL_Universe& u, unsigned& kind, void*& result)
{
    void* left = nullptr;
    if (!C_Parser_LL_nonterminalSymbol_AssignExpression(u, kind, left))
        return false;
    return C_Parser_LL_nonterminalSymbol_ExpressionTail(u, kind, left, result);
}

// ExpressionTail := "," Expression [createBinaryCommaOpExpr] | <nothing> before ")" "]" ":" end
bool C_Parser_LL_nonterminalSymbol_ExpressionTail(C_Parser_LL_Universe& u, unsigned& kind, void* left, void*& result)
{
    switch (kind) {
    case K::Comma: {
        C_Parser_LL_Universe::NestingLevel level(u);
        if (!level.allowed())
            return false;
        u.getToken(kind);
        void* rest = nullptr;
        if (!C_Parser_LL_nonterminalSymbol_Expression(u, kind, rest))
            return false;
        C_Parser_LL_createBinaryCommaOpExpr(u, left, rest, result);
        noteTyped(u, startOf(left), result);
        return true;
    }
    case K::RightParen:
    case K::RightBracket:
    case K::Colon:
    case K::EndOfText: result = left; return true;
    default: result = left; return endOrSyntaxError(u, kind);
    }
}

// AssignExpression := LogicalOrExpr AssignExpressionTail
bool C_Parser_LL_nonterminalSymbol_AssignExpression(C_Parser_LL_Universe& u, unsigned& kind, void*& result)
{
    void* left = nullptr;
    if (!C_Parser_LL_nonterminalSymbol_LogicalOrExpr(u, kind, left))
        return false;
    return C_Parser_LL_nonterminalSymbol_AssignExpressionTail(u, kind, left, result);
}

// AssignExpressionTail := "?" Expression ":" AssignExpression [createConditionalExpr]
//                       | assignment-operator AssignExpression [one action per operator]
//                       | <nothing> before "," ")" "]" ":" 81 end
bool C_Parser_LL_nonterminalSymbol_AssignExpressionTail(C_Parser_LL_Universe& u, unsigned& kind, void* left,
                                                        void*& result)
{
    static const BinaryOperator assignments[] = {
        {K::Assign, C_Parser_LL_createBinaryAssignOpExpr},
        {K::StarAssign, C_Parser_LL_createBinaryMultiplyAssignOpExpr},
        {K::SlashAssign, C_Parser_LL_createBinaryDivideAssignOpExpr},
        {K::PercentAssign, C_Parser_LL_createBinaryRemainderAssignOpExpr},
        {K::PlusAssign, C_Parser_LL_createBinaryPlusAssignOpExpr},
        {K::MinusAssign, C_Parser_LL_createBinaryMinusAssignOpExpr},
        {K::ShiftRightAssign, C_Parser_LL_createBinaryRightShiftAssignOpExpr},
        {K::ShiftLeftAssign, C_Parser_LL_createBinaryLeftShiftAssignOpExpr},
        {K::AndAssign, C_Parser_LL_createBinaryAndAssignOpExpr},
        {K::CaretAssign, C_Parser_LL_createBinaryXorAssignOpExpr},
        {K::BarAssign, C_Parser_LL_createBinaryOrAssignOpExpr},
    };
    // A conditional or an assignment nests its right operand.
    C_Parser_LL_Universe::NestingLevel level(u);
    if (!level.allowed())
        return false;
    if (kind == K::Question) {
        u.getToken(kind);
        void* whenTrue = nullptr;
        void* whenFalse = nullptr;
        if (!C_Parser_LL_nonterminalSymbol_Expression(u, kind, whenTrue) || !u.expect(kind, K::Colon) ||
            !C_Parser_LL_nonterminalSymbol_AssignExpression(u, kind, whenFalse))
            return false;
        C_Parser_LL_createConditionalExpr(u, left, whenTrue, whenFalse, result);
        noteTyped(u, startOf(left), result);
        return true;
    }
    // Most operands are followed by no assignment operator.
    if (kind >= K::Assign && kind <= K::BarAssign) {
        for (const BinaryOperator& op : assignments) {
            if (op.token != kind)
                continue;
            u.getToken(kind);
            void* right = nullptr;
            if (!C_Parser_LL_nonterminalSymbol_AssignExpression(u, kind, right))
                return false;
            op.action(u, left, right, result);
            noteTyped(u, startOf(left), result);
            return true;
        }
    }
    result = left;
    switch (kind) {
    case K::Comma:
    case K::RightParen:
    case K::RightBracket:
    case K::Colon:
    case K::TemplateClose:
    case K::EndOfText: return true;
    default: return endOrSyntaxError(u, kind);
    }
}

// LogicalOrExpr := the binary operators, from "||" (binding least) through
// "&&", "|", "^", "&", "==" "!=", "<" ">" "<=" ">=", "<<" ">>", "+" "-" to
// "*" "/" "%" (binding most), each level left-associative over CastExprs
// [createBinaryOrOrOpExpr ... createBinaryOpModExpr]
bool C_Parser_LL_nonterminalSymbol_LogicalOrExpr(C_Parser_LL_Universe& u, unsigned& kind, void*& result)
{
    void* left = nullptr;
    return binaryOperand(u, kind, left) && binaryTail(u, kind, 1, left, result);
}

// CastExpr := "(" TypeId ")" CastExpr [createCastExpression] | UnaryExpr
// On "(" the cast is tried first; when the type, the ")" or the operand
// fails, the parser backs up to the "(" and reads a UnaryExpr.
bool C_Parser_LL_nonterminalSymbol_CastExpr(C_Parser_LL_Universe& u, unsigned& kind, void*& result)
{
    // Parentheses, casts and unary operators nest through here.
    C_Parser_LL_Universe::NestingLevel level(u);
    if (!level.allowed())
        return false;
    const char* from = here(u);
    if (kind == K::LeftParen) {
        Parser_LL_BackupInfo<C_Lexer>* backup = u.backupInformation();
        u.getToken(kind);
        void* type = nullptr;
        void* operand = nullptr;
        if (C_Parser_LL_nonterminalSymbol_TypeId(u, kind, type) && kind == K::RightParen) {
            u.getToken(kind);
            if (C_Parser_LL_nonterminalSymbol_CastExpr(u, kind, operand)) {
                C_Parser_LL_createCastExpression(u, type, operand, result);
                noteTyped(u, from, result);
                u.deleteBackupInfo(backup);
                return true;
            }
        }
        kind = u.backup(*backup);
        u.deleteBackupInfo(backup);
    }
    return C_Parser_LL_nonterminalSymbol_UnaryExpr(u, kind, result);
}

// UnaryExpr := "+" CastExpr | "-" CastExpr | "*" CastExpr | "&" CastExpr | "~" CastExpr | "!" CastExpr
//            | "++" CastExpr | "--" CastExpr | "cimag" "(" Expression ")" | "creal" "(" Expression ")"
//            | SizeofExpr | PostfixExpr
bool C_Parser_LL_nonterminalSymbol_UnaryExpr(C_Parser_LL_Universe& u, unsigned& kind, void*& result)
{
    const char* from = here(u);
    UnaryAction action = nullptr;
    switch (kind) {
    case K::Plus: action = C_Parser_LL_createUnaryOpPlusExpr; break;
    case K::Minus: action = C_Parser_LL_createUnaryOpMinusExpr; break;
    case K::Star: action = C_Parser_LL_createUnaryOpStarExpr; break;
    case K::Ampersand: action = C_Parser_LL_createUnaryOpAndExpr; break;
    case K::Tilde: action = C_Parser_LL_createUnaryOpTildeExpr; break;
    case K::Exclaim: action = C_Parser_LL_createUnaryOpNotExpr; break;
    case K::PlusPlus: action = C_Parser_LL_createUnaryOpPlusPlusExpr; break;
    case K::MinusMinus: action = C_Parser_LL_createUnaryOpMinusMinusExpr; break;
    case K::KwCimag:
    case K::KwCreal: {
        UnaryAction part = kind == K::KwCimag ? C_Parser_LL_createUnaryOpCImagExpr : C_Parser_LL_createUnaryOpCRealExpr;
        u.getToken(kind);
        void* operand = nullptr;
        if (!u.expect(kind, K::LeftParen) || !C_Parser_LL_nonterminalSymbol_Expression(u, kind, operand) ||
            !u.expect(kind, K::RightParen))
            return false;
        part(u, operand, result);
        noteTyped(u, from, result);
        return true;
    }
    case K::KwSizeof: return C_Parser_LL_nonterminalSymbol_SizeofExpr(u, kind, result);
    case K::Literal:
    case K::KwBool:
    case K::KwChar:
    case K::KwConstCast:
    case K::KwDouble:
    case K::KwFalse:
    case K::KwFloat:
    case K::KwImaginaryUnit:
    case K::KwInt:
    case K::KwLong:
    case K::KwReinterpretCast:
    case K::KwShort:
    case K::KwSigned:
    case K::KwStaticCast:
    case K::KwThis:
    case K::KwTrue:
    case K::KwTypeid:
    case K::KwUnsigned:
    case K::KwVoid:
    case K::KwWcharT:
    case K::LeftParen:
    case K::TypeName: return C_Parser_LL_nonterminalSymbol_PostfixExpr(u, kind, result);
    default:
        if (isNameToken(kind))
            return C_Parser_LL_nonterminalSymbol_PostfixExpr(u, kind, result);
        return u.failSyntax();
    }
    u.getToken(kind);
    void* operand = nullptr;
    if (!C_Parser_LL_nonterminalSymbol_CastExpr(u, kind, operand))
        return false;
    action(u, operand, result);
    noteTyped(u, from, result);
    return true;
}

// SizeofExpr := "sizeof" "(" TypeId ")" [createopSizeofWithTypeExpr]
//             | "sizeof" UnaryExpr [createopSizeofWithExprExpr]
// The type form is tried first; on failure the parser backs up to "sizeof".
bool C_Parser_LL_nonterminalSymbol_SizeofExpr(C_Parser_LL_Universe& u, unsigned& kind, void*& result)
{
    if (kind != K::KwSizeof)
        return u.failSyntax();
    C_Parser_LL_Universe::NestingLevel level(u);
    if (!level.allowed())
        return false;
    const char* from = here(u);
    Parser_LL_BackupInfo<C_Lexer>* backup = u.backupInformation();
    u.getToken(kind);
    if (kind == K::LeftParen) {
        u.getToken(kind);
        void* type = nullptr;
        if (C_Parser_LL_nonterminalSymbol_TypeId(u, kind, type) && kind == K::RightParen) {
            u.getToken(kind);
            C_Parser_LL_createopSizeofWithTypeExpr(u, type, result);
            noteTyped(u, from, result);
            u.deleteBackupInfo(backup);
            return true;
        }
    }
    kind = u.backup(*backup);
    u.deleteBackupInfo(backup);
    u.getToken(kind);
    void* operand = nullptr;
    if (!C_Parser_LL_nonterminalSymbol_UnaryExpr(u, kind, operand))
        return false;
    C_Parser_LL_createopSizeofWithExprExpr(u, operand, result);
    noteTyped(u, from, result);
    return true;
}

// PostfixExpr := PostfixHead PostfixTail
bool C_Parser_LL_nonterminalSymbol_PostfixExpr(C_Parser_LL_Universe& u, unsigned& kind, void*& result)
{
    void* head = nullptr;
    return C_Parser_LL_nonterminalSymbol_PostfixHead(u, kind, head) &&
           C_Parser_LL_nonterminalSymbol_PostfixTail(u, kind, head, result);
}

namespace {
// Puts the lookup store back when a member access leaves its rule in any way
// but the regular one (a failed member name, an exception), so that no later
// name is resolved in the object's class.
class MemberStoreGuard {
public:
    MemberStoreGuard(C_Parser_LL_Universe& u, void* saved) : u(u), saved(saved) {}
    ~MemberStoreGuard()
    {
        if (saved != nullptr)
            u.dbgServices()->setCurrentStore(*static_cast<EE_DeclarationStore*>(saved));
    }
    // The regular way out: the member node is made, the store is put back.
    void pop()
    {
        C_Parser_LL_popMemberStore(u, saved);
        saved = nullptr;
    }
    MemberStoreGuard(const MemberStoreGuard&) = delete;
    MemberStoreGuard& operator=(const MemberStoreGuard&) = delete;

private:
    C_Parser_LL_Universe& u;
    void* saved;
};
} // namespace

// PostfixTail := { "->" name [pushArrowMemberStore, createArrowExpr, popMemberStore]
//                | "." name [pushDotMemberStore, createDotExpr, popMemberStore]
//                | "(" Parameters [createFunctionCallExpr]
//                | "[" Expression "]" [createSubscriptExpr]
//                | "++" [createOpPostPlusPlusExpr] | "--" [createOpPostMinusMinusExpr] }
// The member name is read only after the push action has made the object's
// class the lookup store, so the lexer resolves it in that class.
bool C_Parser_LL_nonterminalSymbol_PostfixTail(C_Parser_LL_Universe& u, unsigned& kind, void* left, void*& result)
{
    const char* from = startOf(left);
    for (;;) {
        switch (kind) {
        case K::Arrow:
        case K::Dot: {
            bool arrow = kind == K::Arrow;
            void* object = nullptr;
            void* saved = nullptr;
            if (arrow)
                C_Parser_LL_pushArrowMemberStore(u, left, object, saved);
            else
                C_Parser_LL_pushDotMemberStore(u, left, object, saved);
            MemberStoreGuard guard(u, saved);
            u.getToken(kind);
            if (kind != K::OtherName)
                return u.failSyntax();
            if (arrow)
                C_Parser_LL_createArrowExpr(u, object, left);
            else
                C_Parser_LL_createDotExpr(u, object, left);
            guard.pop();
            u.getToken(kind);
            noteTyped(u, from, left);
            break;
        }
        case K::LeftParen: {
            u.getToken(kind);
            void* parameters = nullptr;
            if (!C_Parser_LL_nonterminalSymbol_Parameters(u, kind, parameters))
                return false;
            C_Parser_LL_createFunctionCallExpr(u, left, parameters, left);
            noteTyped(u, from, left);
            break;
        }
        case K::LeftBracket: {
            u.getToken(kind);
            void* index = nullptr;
            if (!C_Parser_LL_nonterminalSymbol_Expression(u, kind, index) || !u.expect(kind, K::RightBracket))
                return false;
            C_Parser_LL_createSubscriptExpr(u, left, index, left);
            noteTyped(u, from, left);
            break;
        }
        case K::PlusPlus:
            C_Parser_LL_createOpPostPlusPlusExpr(u, left, left);
            u.getToken(kind);
            noteTyped(u, from, left);
            break;
        case K::MinusMinus:
            C_Parser_LL_createOpPostMinusMinusExpr(u, left, left);
            u.getToken(kind);
            noteTyped(u, from, left);
            break;
        default: result = left; return true;
        }
    }
}

// PostfixHead := PrimaryExpr | FunctionStyleCast
//              | "const_cast" "<" TypeId ">" "(" Expression ")" [createConstCast]
//              | "reinterpret_cast" "<" TypeId ">" "(" Expression ")" [createReinterpretCast]
//              | "static_cast" "<" TypeId ">" "(" Expression ")" [createStaticCast]
//              | "typeid" "(" TypeidExpr ")"
bool C_Parser_LL_nonterminalSymbol_PostfixHead(C_Parser_LL_Universe& u, unsigned& kind, void*& result)
{
    const char* from = here(u);
    switch (kind) {
    case K::KwConstCast:
    case K::KwReinterpretCast:
    case K::KwStaticCast: {
        Action cast = kind == K::KwConstCast         ? C_Parser_LL_createConstCast
                      : kind == K::KwReinterpretCast ? C_Parser_LL_createReinterpretCast
                                                     : C_Parser_LL_createStaticCast;
        u.getToken(kind);
        void* type = nullptr;
        void* operand = nullptr;
        if (!u.expect(kind, K::Less) || !C_Parser_LL_nonterminalSymbol_TypeId(u, kind, type) ||
            !u.expect(kind, K::Greater) || !u.expect(kind, K::LeftParen) ||
            !C_Parser_LL_nonterminalSymbol_Expression(u, kind, operand) || !u.expect(kind, K::RightParen))
            return false;
        cast(u, type, operand, result);
        noteTyped(u, from, result);
        return true;
    }
    case K::KwTypeid:
        u.getToken(kind);
        if (!u.expect(kind, K::LeftParen) || !C_Parser_LL_nonterminalSymbol_TypeidExpr(u, kind, result) ||
            !u.expect(kind, K::RightParen))
            return false;
        noteTyped(u, from, result);
        return true;
    case K::KwBool:
    case K::KwChar:
    case K::KwDouble:
    case K::KwFloat:
    case K::KwInt:
    case K::KwLong:
    case K::KwShort:
    case K::KwSigned:
    case K::KwUnsigned:
    case K::KwVoid:
    case K::KwWcharT:
    case K::TypeName: return C_Parser_LL_nonterminalSymbol_FunctionStyleCast(u, kind, result);
    default: return C_Parser_LL_nonterminalSymbol_PrimaryExpr(u, kind, result);
    }
}

// TypeidExpr := TypeId [createTypeIdTypeidExpr] | Expression [createExprTypeidExpr]
// When the token can start a type the type form is tried first (it must be
// followed by the closing ")"), and the parser backs up on failure.
bool C_Parser_LL_nonterminalSymbol_TypeidExpr(C_Parser_LL_Universe& u, unsigned& kind, void*& result)
{
    if (C_Parser_LL_startsType(kind)) {
        Parser_LL_BackupInfo<C_Lexer>* backup = u.backupInformation();
        void* type = nullptr;
        if (C_Parser_LL_nonterminalSymbol_TypeId(u, kind, type) && kind == K::RightParen) {
            C_Parser_LL_createTypeIdTypeidExpr(u, type, result);
            u.deleteBackupInfo(backup);
            return true;
        }
        kind = u.backup(*backup);
        u.deleteBackupInfo(backup);
    }
    void* operand = nullptr;
    if (!C_Parser_LL_nonterminalSymbol_Expression(u, kind, operand))
        return false;
    C_Parser_LL_createExprTypeidExpr(u, operand, result);
    return true;
}

// PrimaryExpr := literal LiteralExprTail [createLiteralExpr] | "true" [createTrueExpr]
//              | "false" [createFalseExpr] | "__I" [createImaginaryUnitExpr] | "this" [createThisExpr]
//              | "(" Expression ")" [createParenExpr] | name [createNameExpr]
bool C_Parser_LL_nonterminalSymbol_PrimaryExpr(C_Parser_LL_Universe& u, unsigned& kind, void*& result)
{
    const char* from = here(u);
    switch (kind) {
    case K::Literal: {
        void* literal = nullptr;
        C_Parser_LL_createLiteralExpr(u, literal);
        u.getToken(kind);
        noteTyped(u, from, literal);
        return C_Parser_LL_nonterminalSymbol_LiteralExprTail(u, kind, literal, result);
    }
    case K::KwTrue: C_Parser_LL_createTrueExpr(u, result); break;
    case K::KwFalse: C_Parser_LL_createFalseExpr(u, result); break;
    case K::KwImaginaryUnit: C_Parser_LL_createImaginaryUnitExpr(u, result); break;
    case K::KwThis: C_Parser_LL_createThisExpr(u, result); break;
    case K::LeftParen: {
        u.getToken(kind);
        void* inner = nullptr;
        if (!C_Parser_LL_nonterminalSymbol_Expression(u, kind, inner))
            return false;
        if (kind != K::RightParen)
            return u.failSyntax();
        C_Parser_LL_createParenExpr(u, inner, result);
        break;
    }
    default:
        if (!isNameToken(kind))
            return u.failSyntax();
        C_Parser_LL_createNameExpr(u, result);
        break;
    }
    u.getToken(kind);
    noteTyped(u, from, result);
    return true;
}

// LiteralExprTail := { literal [createStringConcatExpr] }
bool C_Parser_LL_nonterminalSymbol_LiteralExprTail(C_Parser_LL_Universe& u, unsigned& kind, void* left, void*& result)
{
    const char* from = startOf(left);
    while (kind == K::Literal) {
        C_Parser_LL_createStringConcatExpr(u, left, left);
        u.getToken(kind);
        noteTyped(u, from, left);
    }
    result = left;
    return true;
}

// FunctionStyleCast := type-word "(" Expression ")" [createBoolFSC, createCharFSC, ... createWchartFSC]
//                    | type-name "(" Expression ")" [createTypeNameFSC]
bool C_Parser_LL_nonterminalSymbol_FunctionStyleCast(C_Parser_LL_Universe& u, unsigned& kind, void*& result)
{
    const char* from = here(u);
    UnaryAction action = nullptr;
    void* name = nullptr;
    switch (kind) {
    case K::KwBool: action = C_Parser_LL_createBoolFSC; break;
    case K::KwChar: action = C_Parser_LL_createCharFSC; break;
    case K::KwDouble: action = C_Parser_LL_createDoubleFSC; break;
    case K::KwFloat: action = C_Parser_LL_createFloatFSC; break;
    case K::KwInt: action = C_Parser_LL_createIntFSC; break;
    case K::KwLong: action = C_Parser_LL_createLongFSC; break;
    case K::KwShort: action = C_Parser_LL_createShortFSC; break;
    case K::KwSigned: action = C_Parser_LL_createSignedFSC; break;
    case K::KwUnsigned: action = C_Parser_LL_createUnsignedFSC; break;
    case K::KwVoid: action = C_Parser_LL_createVoidFSC; break;
    case K::KwWcharT: action = C_Parser_LL_createWchartFSC; break;
    case K::TypeName: C_Parser_LL_getTypeName(u, name); break;
    default: return u.failSyntax();
    }
    u.getToken(kind);
    void* operand = nullptr;
    if (!u.expect(kind, K::LeftParen) || !C_Parser_LL_nonterminalSymbol_Expression(u, kind, operand) ||
        !u.expect(kind, K::RightParen))
        return false;
    if (action != nullptr)
        action(u, operand, result);
    else
        C_Parser_LL_createTypeNameFSC(u, name, operand, result);
    noteTyped(u, from, result);
    return true;
}

// Parameters := ")" [nullParameterList] | ParameterList ")"
bool C_Parser_LL_nonterminalSymbol_Parameters(C_Parser_LL_Universe& u, unsigned& kind, void*& result)
{
    if (kind == K::RightParen) {
        C_Parser_LL_nullParameterList(u, result);
        u.getToken(kind);
        return true;
    }
    return C_Parser_LL_nonterminalSymbol_ParameterList(u, kind, result) && u.expect(kind, K::RightParen);
}

// ParameterList := AssignExpression [ "," ParameterList ] [prependParm]
// The arguments after the first are read first; each argument is then put in
// front of the list of those after it, so the list runs in text order.
bool C_Parser_LL_nonterminalSymbol_ParameterList(C_Parser_LL_Universe& u, unsigned& kind, void*& result)
{
    void* argument = nullptr;
    if (!C_Parser_LL_nonterminalSymbol_AssignExpression(u, kind, argument))
        return false;
    void* rest = nullptr;
    if (kind == K::Comma) {
        u.getToken(kind);
        if (!C_Parser_LL_nonterminalSymbol_ParameterList(u, kind, rest))
            return false;
    } else if (kind != K::RightParen) {
        return u.failSyntax();
    }
    C_Parser_LL_prependParm(u, rest, argument, result);
    return true;
}
