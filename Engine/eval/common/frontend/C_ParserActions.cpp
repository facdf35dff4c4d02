// The semantic actions of the C and C++ grammar. They never build a node or
// a type themselves: each asks the services to find or make it and hands the
// result up through its out-argument.

#include <cstdint>
#include <cstring>

#include "compiler/EE_ExpressionEvaluator.h"
#include "frontend/C_Parser.h"
#include "frontend/EE_DebuggerServices.h"
#include "frontend/EE_Declaration.h"
#include "frontend/EE_DeclarationStore.h"
#include "frontend/EE_Exception.h"
#include "frontend/EE_Expression.h"
#include "frontend/EE_Name.h"
#include "frontend/EE_ParseException.h"
#include "frontend/EE_TemplateArgument.h"
#include "frontend/EE_Token.h"

namespace {

using TD = EE_TypeDescriptor;

// Dereferences the universe's services without a check, so every action here relies on the
// universe having services.
EE_DebuggerServices& services(C_Parser_LL_Universe& u)
{
    return *u.dbgServices();
}

// The grammar carries nodes as void*; this cast back is unchecked, so only values made by node
// actions may reach it.
EE_Expression* node(void* p)
{
    return static_cast<EE_Expression*>(p);
}

// Same unchecked cast for type descriptors made by the type actions.
TD* type(void* p)
{
    return static_cast<TD*>(p);
}

// The name of the current token, which must be a name.
EE_Name* currentName(C_Parser_LL_Universe& u)
{
    // The name token's value is the EE_Name the lexer resolved for it; a missing token or a kind
    // that is not a name kind is an internal failure, not a user error.
    EE_Token* token = u.lex_current();
    if (token == nullptr || !EE_Token::isNameKind(token->kind))
        throw EE_Exception(EE_Exception::InternalFailure);
    return token->value;
}

// The type of a named declaration, analysed when it has none yet.
TD* typeOfName(void* name)
{
    // A name without a declaration is an internal failure; analyze() gives the declaration's type,
    // and a null result fails the same way.
    EE_Name* n = static_cast<EE_Name*>(name);
    if (n == nullptr || n->declaration == nullptr)
        throw EE_Exception(EE_Exception::InternalFailure);
    TD* t = n->declaration->analyze();
    if (t == nullptr)
        throw EE_Exception(EE_Exception::InternalFailure);
    return t;
}

int constFlag(void* seen)
{
    // The const flag travels as a pointer: null, from C_Parser_LL_isFalse, reads as 0, and any
    // other value, such as the 1 set by C_Parser_LL_constSpecified, reads as 1.
    return reinterpret_cast<std::intptr_t>(seen) != 0 ? 1 : 0;
}

void predefined(C_Parser_LL_Universe& u, TD::Kind kind, void* seen, void*& out)
{
    // For const int the call arrives with kind Int and seen 1, and answers the shared const int
    // descriptor rather than making a new one per use.
    out = services(u).findOrCreatePredefinedTypeDescriptor(kind, constFlag(seen));
}

void functionStyleCast(C_Parser_LL_Universe& u, TD::Kind kind, void* e, void*& out)
{
    // int(x) becomes the same Parenthesized cast node as (int)x, with the non-const built-in type.
    C_Parser_LL_createCastExpression(u, EE_CastExpression::Parenthesized,
                                     services(u).findOrCreatePredefinedTypeDescriptor(kind, 0), e, out);
}

void unary(C_Parser_LL_Universe& u, EE_UnaryExpression::Kind kind, void* e, void*& out)
{
    // The services build the node; the action only picks the kind.
    out = services(u).createUnaryExpression(kind, node(e));
}

void binary(C_Parser_LL_Universe& u, EE_BinaryExpression::Kind kind, void* l, void* r, void*& out)
{
    out = services(u).createBinaryExpression(kind, node(l), node(r));
}

// The type that a reference (or the reference that an address names) stands
// for; other types as they are.
TD* referenced(TD* t)
{
    // Only one level is stripped: a Reference or an AddressOfReference yields its `next`, and a
    // reference without `next` is an internal failure.
    if (t != nullptr && (t->kind == TD::Reference || t->kind == TD::AddressOfReference)) {
        if (t->next == nullptr)
            throw EE_Exception(EE_Exception::InternalFailure);
        return t->next;
    }
    return t;
}

// The object's text as the user wrote it, kept in the arena for a message
// that outlives the rule.
const char* objectText(C_Parser_LL_Universe& u, const EE_Expression& object)
{
    // Copies length + 1 bytes so the terminator comes along, giving a C string in the arena that
    // outlives the exception's throw site.
    const EE_String text = object.signature(1);
    char* copy = static_cast<char*>(u.arena().allocate(text.length() + 1));
    std::memcpy(copy, text.data(), text.length() + 1);
    return copy;
}

// Analyses the object of a member access and makes its class the lookup
// store for the member name.
void pushMemberStore(C_Parser_LL_Universe& u, bool arrow, void* object, void*& analysed, void*& saved)
{
    // A member access needs an object node; null is an internal failure.
    if (object == nullptr)
        throw EE_Exception(EE_Exception::InternalFailure);
    // The object is analysed now, before the member name is read, because its type decides which
    // class's store the member is looked up in.
    EE_ExpressionEvaluator analyser(services(u));
    EE_Expression* e = analyser.analyze(*node(object));
    if (e == nullptr || e->typeDescriptor == nullptr)
        throw EE_Exception(EE_Exception::InternalFailure);
    // A Fortran POINTER stands for its target before . and -> alike: a
    // component is reached through it with ., and -> finds no pointer.
    TD* t = fortranPointerTarget(services(u), referenced(e->typeDescriptor));
    // An array before -> is decayed; for int-like elements arr->x reads as arr[0].x, so an array
    // of S becomes pointer to S, and the pointer check below then passes.
    if (arrow && t->kind == TD::Array && t->next != nullptr) {
        // An array before -> is the pointer to its first element it decays
        // to (arr->x is arr[0].x): a name or member is loaded as that
        // pointer, anything else converted to it.
        TD* decayed = services(u).findOrCreatePointerTypeDescriptor(*t->next, 0);
        // A name or member node only has its recorded type replaced by the pointer type; any other
        // expression is wrapped in a Parenthesized cast to that pointer and analysed again.
        if (e->asNameExpression() != nullptr || e->asMemberExpression() != nullptr) {
            e->typeDescriptor = decayed;
        } else {
            e = analyser.analyze(*services(u).createCastExpression(EE_CastExpression::Parenthesized, decayed, e));
            if (e == nullptr || e->typeDescriptor == nullptr)
                throw EE_Exception(EE_Exception::InternalFailure);
        }
        // From here `t` is the pointer type, so the arrow check below finds a Pointer.
        t = e->typeDescriptor;
    }
    // For -> the type must be a C pointer or a Fortran pointer, and the class is the pointee: p->x
    // with p of type S* continues with S. Anything else is refused as NotAPointer, with the object
    // as written.
    if (arrow) {
        if (t->kind != TD::Pointer && t->kind != TD::FortranPointer)
            throw EE_ParseException(EE_ParseException::NotAPointer, objectText(u, *node(object)));
        t = t->next;
    }
    // A reference to a class is looked through once more; anything that is then not a Class is
    // refused as NotAClass, naming the object.
    t = referenced(t);
    if (t == nullptr || t->kind != TD::Class)
        throw EE_ParseException(EE_ParseException::NotAClass, objectText(u, *node(object)));
    // The class's declaration store becomes current. setCurrentStore hands back the previous store
    // in `saved`, and C_Parser_LL_popMemberStore must restore it after the member name, or later
    // names would still be looked up inside the class.
    EE_DeclarationStore* store = t->declaration != nullptr ? t->declaration->declarationStore() : nullptr;
    if (store == nullptr)
        throw EE_Exception(EE_Exception::InternalFailure);
    saved = services(u).setCurrentStore(*store);
    // The analysed node, decayed when an array came before ->, goes back in `analysed`.
    analysed = e;
}

void member(C_Parser_LL_Universe& u, EE_MemberExpression::Kind kind, void* object, void*& out)
{
    // The member is the name at the current token; a null name value is an internal failure.
    EE_Name* name = currentName(u);
    if (name == nullptr)
        throw EE_Exception(EE_Exception::InternalFailure);
    out = services(u).createMemberExpression(kind, node(object), name);
}

} // namespace

// --- Answers and lists ---------------------------------------------------------

void C_Parser_LL_setExprAnswer(C_Parser_LL_Universe& u, void* e)
{
    // Records the whole expression as the universe's answer.
    u.setExpression(node(e));
}

void C_Parser_LL_templateArgumentList(C_Parser_LL_Universe& u, void* list)
{
    // Records the finished template argument list in the universe.
    u.setTemplateArguments(static_cast<EE_TemplateArgument*>(list));
}

void C_Parser_LL_nullParameterList(C_Parser_LL_Universe&, void*& out)
{
    out = nullptr;
}

void C_Parser_LL_prependParm(C_Parser_LL_Universe& u, void* list, void* e, void*& out)
{
    // createParameter puts `e` in front of `list`: prepending b to null and then a to that gives
    // (a, b).
    out = services(u).createParameter(node(e), static_cast<EE_Parameter*>(list));
}

void C_Parser_LL_templateIsType(C_Parser_LL_Universe& u, void* t, void*& out)
{
    // A null type argument is an internal failure.
    if (t == nullptr)
        throw EE_Exception(EE_Exception::InternalFailure);
    out = services(u).createTemplateArgument(*type(t));
}

void C_Parser_LL_templateIsExpr(C_Parser_LL_Universe& u, void* e, void*& out)
{
    // A null expression argument is an internal failure.
    if (e == nullptr)
        throw EE_Exception(EE_Exception::InternalFailure);
    out = services(u).createTemplateArgument(*node(e));
}

void C_Parser_LL_appendTemplateArgumentList(C_Parser_LL_Universe&, void* first, void* rest, void*& out)
{
    EE_TemplateArgument* head = static_cast<EE_TemplateArgument*>(first);
    // A null first argument is an internal failure; `rest` may be null, which makes `first` the
    // last argument.
    if (head == nullptr)
        throw EE_Exception(EE_Exception::InternalFailure);
    // Any earlier `next` of `head` is overwritten: for <int, x>, int's `next` becomes x.
    head->next = static_cast<EE_TemplateArgument*>(rest);
    out = head;
}

void C_Parser_LL_templateEnder(C_Parser_LL_Universe& u)
{
    // Only a current TemplateClose token is changed; any other kind is an internal failure, so
    // this cannot run twice on the same token.
    EE_Token* token = u.lex_current();
    if (token->kind != EE_Token::TemplateClose)
        throw EE_Exception(EE_Exception::InternalFailure);
    token->kind = EE_Token::EndOfText;
}

void C_Parser_LL_correctTemplateEnder(C_Parser_LL_Universe& u)
{
    // Undoes C_Parser_LL_templateEnder on the same current token, which must still read EndOfText.
    EE_Token* token = u.lex_current();
    if (token->kind != EE_Token::EndOfText)
        throw EE_Exception(EE_Exception::InternalFailure);
    token->kind = EE_Token::TemplateClose;
}

void C_Parser_LL_isFalse(C_Parser_LL_Universe&, void*& out)
{
    // Null is the grammar's false value; constFlag reads it as 0.
    out = nullptr;
}

void C_Parser_LL_constSpecified(C_Parser_LL_Universe& u, void* seen, void*& out)
{
    // A second const is refused: in const const int the second const throws NoSuchSymbol, naming
    // the current token's spelling.
    if (constFlag(seen))
        throw EE_ParseException(EE_ParseException::NoSuchSymbol, u.lex_current()->spelling);
    // From here on the flag is 1, and the type action after it makes its type const.
    out = reinterpret_cast<void*>(std::intptr_t{1});
}

// --- Types -------------------------------------------------------------------------

void C_Parser_LL_boolIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out)
{
    predefined(u, TD::Bool, seen, out);
}
void C_Parser_LL_charIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out)
{
    predefined(u, TD::Char, seen, out);
}
void C_Parser_LL_signedCharIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out)
{
    predefined(u, TD::SignedChar, seen, out);
}
void C_Parser_LL_unsignedCharIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out)
{
    predefined(u, TD::UnsignedChar, seen, out);
}
void C_Parser_LL_signedShortIntIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out)
{
    // signed short, int, long and long long map to the plain kinds Short, Int, Long and LongLong.
    predefined(u, TD::Short, seen, out);
}
void C_Parser_LL_unsignedShortIntIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out)
{
    predefined(u, TD::UnsignedShort, seen, out);
}
void C_Parser_LL_signedIntIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out)
{
    predefined(u, TD::Int, seen, out);
}
void C_Parser_LL_unsignedIntIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out)
{
    predefined(u, TD::UnsignedInt, seen, out);
}
void C_Parser_LL_signedLongIntIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out)
{
    predefined(u, TD::Long, seen, out);
}
void C_Parser_LL_unsignedLongIntIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out)
{
    predefined(u, TD::UnsignedLong, seen, out);
}
void C_Parser_LL_signedLongLongIntIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out)
{
    predefined(u, TD::LongLong, seen, out);
}
void C_Parser_LL_unsignedLongLongIntIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out)
{
    predefined(u, TD::UnsignedLongLong, seen, out);
}
void C_Parser_LL_floatIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out)
{
    predefined(u, TD::Float, seen, out);
}
void C_Parser_LL_doubleIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out)
{
    predefined(u, TD::Double, seen, out);
}
void C_Parser_LL_longDoubleIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out)
{
    predefined(u, TD::LongDouble, seen, out);
}
void C_Parser_LL_complexFloatIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out)
{
    predefined(u, TD::ComplexFloat, seen, out);
}
void C_Parser_LL_imaginaryFloatIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out)
{
    predefined(u, TD::ComplexFloat, seen, out);
}
void C_Parser_LL_complexDoubleIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out)
{
    predefined(u, TD::ComplexDouble, seen, out);
}
void C_Parser_LL_imaginaryDoubleIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out)
{
    predefined(u, TD::ComplexDouble, seen, out);
}
void C_Parser_LL_complexLongDoubleIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out)
{
    predefined(u, TD::ComplexLongDouble, seen, out);
}
void C_Parser_LL_imaginaryLongDoubleIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out)
{
    predefined(u, TD::ComplexLongDouble, seen, out);
}
void C_Parser_LL_voidIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out)
{
    predefined(u, TD::Void, seen, out);
}
void C_Parser_LL_wchartIsSpecified(C_Parser_LL_Universe& u, void* seen, void*& out)
{
    predefined(u, TD::WcharT, seen, out);
}

void C_Parser_LL_getTypeName(C_Parser_LL_Universe& u, void*& out)
{
    // Clearing the mark here keeps a request from C_Parser_LL_lookUpNextNameAsType from reaching a
    // later identifier.
    u.lexer()->clearNameAsType();
    out = currentName(u);
}

void C_Parser_LL_getClassName(C_Parser_LL_Universe& u, void*& out)
{
    u.lexer()->clearNameAsType();
    out = currentName(u);
}

void C_Parser_LL_lookUpNextNameAsType(C_Parser_LL_Universe& u)
{
    // Sets the lexer's mark, which holds for the next identifier lexed only.
    u.lexer()->lookUpNextNameAsType();
}

void C_Parser_LL_nameIsSpecified(C_Parser_LL_Universe&, void*, void* name, void*& out)
{
    // The type is found by analysing the declaration of the name.
    out = typeOfName(name);
}

void C_Parser_LL_checkTagKind(C_Parser_LL_Universe& u, unsigned classKey, void* tag, void* t)
{
    // With KwEnum only an Enumeration passes, and any other key needs a Class or Union: struct E
    // with E an enumeration is refused, while union S with S a class passes.
    const TD::Kind kind = type(t)->kind;
    const bool record = kind == TD::Class || kind == TD::Union;
    if (classKey == EE_Token::KwEnum ? kind == TD::Enumeration : record)
        return;
    // Named as written: the tag's token.
    const EE_Token* token = static_cast<const EE_Token*>(tag);
    // The token's spelling is not terminated, so `length` bytes are copied into the storage arena
    // and a terminator is added to make the message text.
    char* text = static_cast<char*>(services(u).storageArena().allocate(token->length + 1));
    std::memcpy(text, token->spelling, token->length);
    text[token->length] = '\0';
    throw EE_ParseException(EE_ParseException::NoSuchSymbol, text);
}

void C_Parser_LL_addPointer(C_Parser_LL_Universe& u, void* t, void*& out)
{
    // The last argument is the pointer's own const flag: 0 here for T*, 1 in addConstPointer for
    // T* const.
    out = services(u).findOrCreateTypeDescriptor(TD::Pointer, *type(t), 0);
}

void C_Parser_LL_addConstPointer(C_Parser_LL_Universe& u, void* t, void*& out)
{
    out = services(u).findOrCreateTypeDescriptor(TD::Pointer, *type(t), 1);
}

void C_Parser_LL_addReference(C_Parser_LL_Universe& u, void* t, void*& out)
{
    // A reference is never marked const here; the flag is always 0.
    out = services(u).findOrCreateTypeDescriptor(TD::Reference, *type(t), 0);
}

void C_Parser_LL_addArray(C_Parser_LL_Universe& u, void* t, void* bound, void*& out)
{
    // Both the element type and the bound node are required; a null in either is an internal
    // failure.
    if (t == nullptr || bound == nullptr)
        throw EE_Exception(EE_Exception::InternalFailure);
    // The bound is passed as an expression node and is not evaluated here.
    out = services(u).findOrCreateArrayTypeDescriptor(*type(t), *node(bound));
}

// --- Nodes -------------------------------------------------------------------------

void C_Parser_LL_createLiteralExpr(C_Parser_LL_Universe& u, void*& out)
{
    // The value is found or made from the current token, so this must run while the literal token
    // is current.
    out = services(u).createLiteralExpression(services(u).findOrCreateLiteralValue(*u.lex_current()));
}

void C_Parser_LL_createStringConcatExpr(C_Parser_LL_Universe& u, void* left, void*& out)
{
    // The literal now current is made first and then joined onto `left`; called again with that
    // result as `left`, "a" "b" "c" becomes Concatenate(Concatenate("a", "b"), "c").
    void* literal = nullptr;
    C_Parser_LL_createLiteralExpr(u, literal);
    binary(u, EE_BinaryExpression::Concatenate, left, literal, out);
}

void C_Parser_LL_createTrueExpr(C_Parser_LL_Universe& u, void*& out)
{
    out = services(u).createLiteralExpression(services(u).findOrCreateTrueLiteralValue());
}

void C_Parser_LL_createFalseExpr(C_Parser_LL_Universe& u, void*& out)
{
    out = services(u).createLiteralExpression(services(u).findOrCreateFalseLiteralValue());
}

void C_Parser_LL_createImaginaryUnitExpr(C_Parser_LL_Universe& u, void*& out)
{
    out = services(u).createImaginaryExpression();
}

void C_Parser_LL_createThisExpr(C_Parser_LL_Universe& u, void*& out)
{
    out = services(u).createThisExpression();
}

void C_Parser_LL_createNameExpr(C_Parser_LL_Universe& u, void*& out)
{
    out = services(u).createNameExpression(currentName(u));
}

void C_Parser_LL_createParenExpr(C_Parser_LL_Universe& u, void* e, void*& out)
{
    out = services(u).createParenthesesExpression(node(e));
}

void C_Parser_LL_createFunctionCallExpr(C_Parser_LL_Universe& u, void* f, void* params, void*& out)
{
    out = services(u).createFunctionCallExpression(node(f), static_cast<EE_Parameter*>(params), 0);
}

void C_Parser_LL_createSubscriptExpr(C_Parser_LL_Universe& u, void* a, void* i, void*& out)
{
    // a[i] is a binary Subscript node with the array on the left and the index on the right.
    binary(u, EE_BinaryExpression::Subscript, a, i, out);
}

void C_Parser_LL_createConditionalExpr(C_Parser_LL_Universe& u, void* c, void* t, void* f, void*& out)
{
    out = services(u).createConditionalExpression(node(c), node(t), node(f));
}

void C_Parser_LL_createCastExpression(C_Parser_LL_Universe& u, unsigned castKind, void* t, void* e, void*& out)
{
    // `castKind` is converted to the cast kind unchecked, so callers must pass an
    // EE_CastExpression::Kind value.
    out = services(u).createCastExpression(static_cast<EE_CastExpression::Kind>(castKind), type(t), node(e));
}

void C_Parser_LL_createCastExpression(C_Parser_LL_Universe& u, void* t, void* e, void*& out)
{
    // A C-style (T)e cast.
    C_Parser_LL_createCastExpression(u, EE_CastExpression::Parenthesized, t, e, out);
}

void C_Parser_LL_createStaticCast(C_Parser_LL_Universe& u, void* t, void* e, void*& out)
{
    C_Parser_LL_createCastExpression(u, EE_CastExpression::StaticCast, t, e, out);
}

void C_Parser_LL_createReinterpretCast(C_Parser_LL_Universe& u, void* t, void* e, void*& out)
{
    C_Parser_LL_createCastExpression(u, EE_CastExpression::ReinterpretCast, t, e, out);
}

void C_Parser_LL_createConstCast(C_Parser_LL_Universe& u, void* t, void* e, void*& out)
{
    C_Parser_LL_createCastExpression(u, EE_CastExpression::ConstCast, t, e, out);
}

void C_Parser_LL_createBoolFSC(C_Parser_LL_Universe& u, void* e, void*& out)
{
    functionStyleCast(u, TD::Bool, e, out);
}
void C_Parser_LL_createCharFSC(C_Parser_LL_Universe& u, void* e, void*& out)
{
    functionStyleCast(u, TD::Char, e, out);
}
void C_Parser_LL_createShortFSC(C_Parser_LL_Universe& u, void* e, void*& out)
{
    functionStyleCast(u, TD::Short, e, out);
}
void C_Parser_LL_createIntFSC(C_Parser_LL_Universe& u, void* e, void*& out)
{
    functionStyleCast(u, TD::Int, e, out);
}
void C_Parser_LL_createSignedFSC(C_Parser_LL_Universe& u, void* e, void*& out)
{
    // signed alone names int, so signed(x) casts to Int; unsigned(x) likewise casts to
    // UnsignedInt.
    functionStyleCast(u, TD::Int, e, out);
}
void C_Parser_LL_createUnsignedFSC(C_Parser_LL_Universe& u, void* e, void*& out)
{
    functionStyleCast(u, TD::UnsignedInt, e, out);
}
void C_Parser_LL_createLongFSC(C_Parser_LL_Universe& u, void* e, void*& out)
{
    functionStyleCast(u, TD::Long, e, out);
}
void C_Parser_LL_createFloatFSC(C_Parser_LL_Universe& u, void* e, void*& out)
{
    functionStyleCast(u, TD::Float, e, out);
}
void C_Parser_LL_createDoubleFSC(C_Parser_LL_Universe& u, void* e, void*& out)
{
    functionStyleCast(u, TD::Double, e, out);
}
void C_Parser_LL_createVoidFSC(C_Parser_LL_Universe& u, void* e, void*& out)
{
    functionStyleCast(u, TD::Void, e, out);
}
void C_Parser_LL_createWchartFSC(C_Parser_LL_Universe& u, void* e, void*& out)
{
    functionStyleCast(u, TD::WcharT, e, out);
}

void C_Parser_LL_createTypeNameFSC(C_Parser_LL_Universe& u, void* name, void* e, void*& out)
{
    // T(x) with T a type name: the type is that of the name's analysed declaration, cast as (T)x
    // would be.
    C_Parser_LL_createCastExpression(u, EE_CastExpression::Parenthesized, typeOfName(name), e, out);
}

void C_Parser_LL_createopSizeofWithTypeExpr(C_Parser_LL_Universe& u, void* t, void*& out)
{
    // Unlike sizeof of an expression, which is a unary node, sizeof of a type has its own node.
    out = services(u).createSizeofTypeExpression(type(t));
}

void C_Parser_LL_createTypeIdTypeidExpr(C_Parser_LL_Universe& u, void* t, void*& out)
{
    out = services(u).createTypeidOfTypeExpression(type(t));
}

void C_Parser_LL_createArrowExpr(C_Parser_LL_Universe& u, void* object, void*& out)
{
    // Builds p->x from the object node and the current member name.
    member(u, EE_MemberExpression::Arrow, object, out);
}

void C_Parser_LL_createDotExpr(C_Parser_LL_Universe& u, void* object, void*& out)
{
    // Builds s.x in the same way with the Dot kind.
    member(u, EE_MemberExpression::Dot, object, out);
}

// --- Unary nodes -------------------------------------------------------------------

void C_Parser_LL_createUnaryOpTildeExpr(C_Parser_LL_Universe& u, void* e, void*& out)
{
    unary(u, EE_UnaryExpression::BitwiseNot, e, out);
}
void C_Parser_LL_createUnaryOpNotExpr(C_Parser_LL_Universe& u, void* e, void*& out)
{
    unary(u, EE_UnaryExpression::LogicalNot, e, out);
}
void C_Parser_LL_createUnaryOpMinusExpr(C_Parser_LL_Universe& u, void* e, void*& out)
{
    unary(u, EE_UnaryExpression::Negate, e, out);
}
void C_Parser_LL_createUnaryOpPlusExpr(C_Parser_LL_Universe& u, void* e, void*& out)
{
    unary(u, EE_UnaryExpression::UnaryPlus, e, out);
}
void C_Parser_LL_createUnaryOpAndExpr(C_Parser_LL_Universe& u, void* e, void*& out)
{
    unary(u, EE_UnaryExpression::AddressOf, e, out);
}
void C_Parser_LL_createUnaryOpStarExpr(C_Parser_LL_Universe& u, void* e, void*& out)
{
    unary(u, EE_UnaryExpression::Indirection, e, out);
}
void C_Parser_LL_createopSizeofWithExprExpr(C_Parser_LL_Universe& u, void* e, void*& out)
{
    // The operand of sizeof is kept as an expression node; nothing is evaluated here.
    unary(u, EE_UnaryExpression::SizeofOperand, e, out);
}
void C_Parser_LL_createExprTypeidExpr(C_Parser_LL_Universe& u, void* e, void*& out)
{
    unary(u, EE_UnaryExpression::TypeidOperand, e, out);
}
void C_Parser_LL_createUnaryOpCRealExpr(C_Parser_LL_Universe& u, void* e, void*& out)
{
    // The real and imaginary parts of a complex operand are separate unary kinds.
    unary(u, EE_UnaryExpression::RealPart, e, out);
}
void C_Parser_LL_createUnaryOpCImagExpr(C_Parser_LL_Universe& u, void* e, void*& out)
{
    unary(u, EE_UnaryExpression::ImaginaryPart, e, out);
}
void C_Parser_LL_createUnaryOpPlusPlusExpr(C_Parser_LL_Universe& u, void* e, void*& out)
{
    unary(u, EE_UnaryExpression::PreIncrement, e, out);
}
void C_Parser_LL_createOpPostPlusPlusExpr(C_Parser_LL_Universe& u, void* e, void*& out)
{
    // x++ is PostIncrement, distinct from PreIncrement for ++x.
    unary(u, EE_UnaryExpression::PostIncrement, e, out);
}
void C_Parser_LL_createUnaryOpMinusMinusExpr(C_Parser_LL_Universe& u, void* e, void*& out)
{
    unary(u, EE_UnaryExpression::PreDecrement, e, out);
}
void C_Parser_LL_createOpPostMinusMinusExpr(C_Parser_LL_Universe& u, void* e, void*& out)
{
    unary(u, EE_UnaryExpression::PostDecrement, e, out);
}

// --- Binary nodes ------------------------------------------------------------------

using BK = EE_BinaryExpression;
void C_Parser_LL_createBinaryOrOrOpExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out)
{
    // Each binary action only picks its kind; the node keeps `l` and `r` in source order.
    binary(u, BK::LogicalOr, l, r, out);
}
void C_Parser_LL_createBinaryAndAndOpExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out)
{
    binary(u, BK::LogicalAnd, l, r, out);
}
void C_Parser_LL_createBinaryOrOpExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out)
{
    binary(u, BK::BitwiseOr, l, r, out);
}
void C_Parser_LL_createBinaryXorOpExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out)
{
    binary(u, BK::BitwiseXor, l, r, out);
}
void C_Parser_LL_createBinaryAndOpExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out)
{
    binary(u, BK::BitwiseAnd, l, r, out);
}
void C_Parser_LL_createBinaryOpEqualExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out)
{
    binary(u, BK::Equal, l, r, out);
}
void C_Parser_LL_createBinaryOpNotEqualExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out)
{
    binary(u, BK::NotEqual, l, r, out);
}
void C_Parser_LL_createBinaryOpGreaterEqualExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out)
{
    binary(u, BK::GreaterOrEqual, l, r, out);
}
void C_Parser_LL_createBinaryOpLessEqualExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out)
{
    binary(u, BK::LessOrEqual, l, r, out);
}
void C_Parser_LL_createBinaryOpGreaterExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out)
{
    binary(u, BK::Greater, l, r, out);
}
void C_Parser_LL_createBinaryOpLessExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out)
{
    binary(u, BK::Less, l, r, out);
}
void C_Parser_LL_createBinaryOpLSHExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out)
{
    binary(u, BK::ShiftLeft, l, r, out);
}
void C_Parser_LL_createBinaryOpRSHExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out)
{
    binary(u, BK::ShiftRight, l, r, out);
}
void C_Parser_LL_createBinaryOpPlusExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out)
{
    binary(u, BK::Add, l, r, out);
}
void C_Parser_LL_createBinaryOpMinusExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out)
{
    binary(u, BK::Subtract, l, r, out);
}
void C_Parser_LL_createBinaryOpMultiplyExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out)
{
    binary(u, BK::Multiply, l, r, out);
}
void C_Parser_LL_createBinaryOpDivideExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out)
{
    binary(u, BK::Divide, l, r, out);
}
void C_Parser_LL_createBinaryOpModExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out)
{
    binary(u, BK::Remainder, l, r, out);
}
void C_Parser_LL_createBinaryAssignOpExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out)
{
    // Plain assignment; the compound forms below each have their own kind rather than an Assign
    // combined with an arithmetic node.
    binary(u, BK::Assign, l, r, out);
}
void C_Parser_LL_createBinaryMultiplyAssignOpExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out)
{
    binary(u, BK::MultiplyAssign, l, r, out);
}
void C_Parser_LL_createBinaryDivideAssignOpExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out)
{
    binary(u, BK::DivideAssign, l, r, out);
}
void C_Parser_LL_createBinaryRemainderAssignOpExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out)
{
    binary(u, BK::RemainderAssign, l, r, out);
}
void C_Parser_LL_createBinaryPlusAssignOpExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out)
{
    binary(u, BK::AddAssign, l, r, out);
}
void C_Parser_LL_createBinaryMinusAssignOpExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out)
{
    binary(u, BK::SubtractAssign, l, r, out);
}
void C_Parser_LL_createBinaryRightShiftAssignOpExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out)
{
    binary(u, BK::ShiftRightAssign, l, r, out);
}
void C_Parser_LL_createBinaryLeftShiftAssignOpExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out)
{
    binary(u, BK::ShiftLeftAssign, l, r, out);
}
void C_Parser_LL_createBinaryAndAssignOpExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out)
{
    binary(u, BK::AndAssign, l, r, out);
}
void C_Parser_LL_createBinaryXorAssignOpExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out)
{
    binary(u, BK::XorAssign, l, r, out);
}
void C_Parser_LL_createBinaryOrAssignOpExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out)
{
    binary(u, BK::OrAssign, l, r, out);
}
void C_Parser_LL_createBinaryCommaOpExpr(C_Parser_LL_Universe& u, void* l, void* r, void*& out)
{
    // a, b becomes a Comma node with a on the left.
    binary(u, BK::Comma, l, r, out);
}

// --- Member lookup -----------------------------------------------------------------

void C_Parser_LL_pushArrowMemberStore(C_Parser_LL_Universe& u, void* object, void*& analysed, void*& saved)
{
    // The arrow form: the lookup class is the pointee's, and an array object is decayed first.
    pushMemberStore(u, true, object, analysed, saved);
}

void C_Parser_LL_pushDotMemberStore(C_Parser_LL_Universe& u, void* object, void*& analysed, void*& saved)
{
    // The dot form: the lookup class is the object's own class, reached through a reference when
    // there is one.
    pushMemberStore(u, false, object, analysed, saved);
}

void C_Parser_LL_popMemberStore(C_Parser_LL_Universe& u, void* saved)
{
    // Only a non-null saved store is put back; otherwise the current store stays as it is.
    if (saved != nullptr)
        services(u).setCurrentStore(*static_cast<EE_DeclarationStore*>(saved));
}
