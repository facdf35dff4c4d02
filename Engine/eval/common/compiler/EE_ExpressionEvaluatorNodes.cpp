#include "compiler/EE_ExpressionEvaluator.h"
#include "compiler/EvaluatorSupport.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "compiler/EE_OstrelLiteralValue.h"
#include "compiler/ParseError.h"
#include "frontend/EE_ArraySectionExpression.h"
#include "frontend/EE_BinaryExpression.h"
#include "frontend/EE_BaseNameLookupChain.h"
#include "frontend/EE_CastExpression.h"
#include "frontend/EE_ConditionalExpression.h"
#include "frontend/EE_DebuggerServices.h"
#include "frontend/EE_Declaration.h"
#include "frontend/EE_DeclarationStore.h"
#include "frontend/EE_Exception.h"
#include "frontend/EE_Language.h"
#include "frontend/EE_FigConstant.h"
#include "frontend/EE_FigConstantExpression.h"
#include "frontend/EE_FunctionCallExpression.h"
#include "frontend/EE_ImaginaryExpression.h"
#include "frontend/EE_LiteralExpression.h"
#include "frontend/EE_LiteralValue.h"
#include "frontend/EE_MemberExpression.h"
#include "frontend/EE_Name.h"
#include "frontend/EE_NameExpression.h"
#include "frontend/EE_ParamType.h"
#include "frontend/EE_Parameter.h"
#include "frontend/EE_ParenthesesExpression.h"
#include "frontend/EE_SizeofTypeExpression.h"
#include "frontend/EE_StorageArena.h"
#include "frontend/EE_Token.h"
#include "frontend/EE_ThisExpression.h"
#include "frontend/EE_UnaryExpression.h"
#include "frontend/EE_VectorSubscriptExpression.h"

namespace {

using TD = EE_TypeDescriptor;

using evaluator::isPointerKind;

EE_Expression& required(EE_Expression* e)
{
    if (e == nullptr)
        throw EE_Exception(EE_Exception::InternalFailure);
    return *e;
}

const TD& requiredType(const TD* t)
{
    if (t == nullptr)
        throw EE_Exception(EE_Exception::InternalFailure);
    return *t;
}

// C, C++ and UPC: the languages whose operators follow a C compiler's
// typing (promoted operand types, truth values of type int in C).
bool cFamily(EE_DebuggerServices& services)
{
    return !services.isCobol() && !services.isFortran();
}

// The characters of a string literal, narrow or wide, or of literals
// written side by side, added to count; false for any other operand.
bool literalCharacters(EE_DebuggerServices& services, EE_Expression& operand, long long& count)
{
    if (EE_BinaryExpression* joined = operand.asBinaryExpression()) {
        return joined->kind == EE_BinaryExpression::Concatenate && joined->left != nullptr &&
               joined->right != nullptr && literalCharacters(services, *joined->left, count) &&
               literalCharacters(services, *joined->right, count);
    }
    EE_LiteralExpression* literal = operand.asLiteralExpression();
    if (literal == nullptr || literal->value == nullptr || operand.typeDescriptor == nullptr ||
        operand.typeDescriptor->next == nullptr)
        return false;
    const bool wide = literal->value->kind == EE_LiteralValue::WideString;
    if (!wide && literal->value->kind != EE_LiteralValue::String)
        return false;
    // A wide literal's text holds its wchar_t units.
    long long unit = 1;
    if (wide && (!services.sizeOf(*operand.typeDescriptor->next, unit) || unit <= 0))
        throw EE_Exception(EE_Exception::InternalFailure, &operand);
    count += static_cast<long long>(static_cast<EE_OstrelLiteralValue*>(literal->value)->text.length()) / unit;
    return true;
}

// What sizeof measures in C: a string literal (or literals side by side) is
// its array of characters, the terminating null included; a C++ reference
// is what it refers to. Another operand (a character literal, an int in C)
// is measured as it is. The measured type is an analyzed cast around the
// operand, which sizeof never evaluates.
EE_Expression& measuredAsInC(EE_DebuggerServices& services, EE_Expression& operand)
{
    EE_TypeDescriptor* type = nullptr;
    long long characters = 0;
    if (operand.typeDescriptor != nullptr && operand.typeDescriptor->kind == TD::Reference) {
        type = operand.typeDescriptor->next;
        if (type == nullptr)
            throw EE_Exception(EE_Exception::InternalFailure, &operand);
    } else if (operand.typeDescriptor != nullptr && operand.typeDescriptor->next != nullptr &&
               literalCharacters(services, operand, characters)) {
        EE_LiteralExpression* bound =
            services.createLiteralExpression(services.createIntegerLiteralValue(characters + 1));
        type = services.findOrCreateArrayTypeDescriptor(*operand.typeDescriptor->next, required(bound));
    }
    if (type == nullptr)
        return operand;
    EE_CastExpression* cast = services.createCastExpression(EE_CastExpression::Parenthesized, type, &operand);
    EE_Expression& measured = required(cast);
    measured.typeDescriptor = type;
    measured.analyzed = 1;
    return measured;
}

// A C bit field has no address of its own and no size in bytes: & and
// sizeof refuse it, naming it, as a C compiler does; so does C++ a
// conditional that is a bit field.
void refuseBitField(EE_DebuggerServices& services, EE_Expression& operand)
{
    const EE_ConditionalExpression* conditional = evaluator::withoutParentheses(operand).asConditionalExpression();
    if (cFamily(services) &&
        ((operand.typeDescriptor != nullptr && services.bitFieldPromotion(*operand.typeDescriptor) != nullptr) ||
         (conditional != nullptr && conditional->bitField != 0)))
        throw EE_Exception(EE_Exception::InvalidOperand, &operand);
}

EE_Expression& done(EE_Expression& node, EE_TypeDescriptor* type)
{
    if (type == nullptr)
        throw EE_Exception(EE_Exception::InternalFailure);
    node.typeDescriptor = type;
    node.analyzed = 1;
    return node;
}

} // namespace

void evaluator::refuseLogicalInArithmetic(EE_DebuggerServices& services, EE_Expression& operand)
{
    if (services.isFortran() && operand.typeDescriptor != nullptr && services.isLogical(*operand.typeDescriptor))
        throw EE_Exception(EE_Exception::UnexpectedType, &operand);
}

EE_TypeDescriptor* evaluator::wholeArrayNamed(EE_Expression& operand)
{
    EE_NameExpression* named = operand.asNameExpression();
    if (named == nullptr || named->name == nullptr || named->name->declaration == nullptr)
        return nullptr;
    EE_Declaration* declaration = named->name->declaration;
    if (named->name->asBaseMemberName() != nullptr && !declaration->isStaticMember())
        return nullptr;
    EE_TypeDescriptor* declared = declaration->setTypeDescriptor();
    return declared != nullptr && declared->kind == EE_TypeDescriptor::Array ? declared : nullptr;
}

EE_TypeDescriptor* evaluator::memberArray(EE_Expression& operand)
{
    EE_MemberExpression* member = operand.asMemberExpression();
    if (member == nullptr || member->member == nullptr || member->member->declaration == nullptr)
        return nullptr;
    EE_TypeDescriptor* declared = member->member->declaration->setTypeDescriptor();
    return declared != nullptr && declared->kind == EE_TypeDescriptor::Array ? declared : nullptr;
}

void EE_ExpressionEvaluator::refuseVoidObject(const EE_TypeDescriptor& followed, const EE_Expression& node,
                                              EE_Expression& pointer)
{
    if (followed.kind != TD::Void || !cFamily(services) || &node == measured_ ||
        (&node == addressed_ && EE_currentLanguage() != EE_LanguageCPP))
        return;
    throw EE_Exception(EE_Exception::InvalidOperand, &pointer);
}

namespace {

// Keeps a pointer member at a value for a scope.
class Keep {
public:
    Keep(const EE_Expression*& slot, const EE_Expression* value) : slot_(slot), before_(slot) { slot_ = value; }
    ~Keep() { slot_ = before_; }
    Keep(const Keep&) = delete;
    Keep& operator=(const Keep&) = delete;

private:
    const EE_Expression*& slot_;
    const EE_Expression* before_;
};

} // namespace

EE_TypeDescriptor* EE_ExpressionEvaluator::typeOfName(EE_Name& name, LoadContext context, const TD* object)
{
    EE_Declaration* declaration = name.declaration;
    if (declaration == nullptr)
        throw EE_Exception(EE_Exception::InternalFailure);
    EE_TypeDescriptor* type = declaration->setTypeDescriptor();
    if (object != nullptr && type != nullptr)
        type = services.memberTypeIn(*object, *type);
    if (name.asBaseMemberName() != nullptr && !declaration->isStaticMember()) {
        // The class the member was found in, through the bases walked to it.
        EE_BaseNameLookupChain* link = name.baseLookupChain();
        while (link != nullptr && link->next != nullptr)
            link = link->next;
        if (link != nullptr && link->store != nullptr && link->store->name != nullptr &&
            link->store->name->declaration != nullptr)
            link->store->name->declaration->setTypeDescriptor();
    }
    if (type == nullptr)
        throw EE_Exception(EE_Exception::InternalFailure);
    if (context == LoadRootValue)
        return type;
    if (type->kind == TD::Reference || type->kind == TD::AddressOfReference) {
        if (type->next == nullptr)
            throw EE_Exception(EE_Exception::InternalFailure);
        type = type->next;
    }
    // A Fortran POINTER to a scalar stands for its target (the machine loads
    // the target's value, or fails when the pointer is not associated).
    if (EE_TypeDescriptor* target = fortranPointerTarget(services, type); target != type)
        return target;
    if (type->kind == TD::Array) {
        if (type->next == nullptr)
            throw EE_Exception(EE_Exception::InternalFailure);
        type = services.findOrCreatePointerTypeDescriptor(*type->next, 0);
    }
    return type;
}

EE_Expression& EE_ExpressionEvaluator::analyze(EE_NameExpression& node, LoadContext context)
{
    if (node.name == nullptr)
        throw EE_Exception(EE_Exception::InternalFailure);
    return done(node, typeOfName(*node.name, context));
}

void EE_ExpressionEvaluator::refuseMissingSubscripts(EE_MemberExpression& node, LoadContext context)
{
    const bool condition =
        node.member != nullptr && node.member->declaration != nullptr && node.member->declaration->isConditionName();
    if (context == LoadRootValue && !condition)
        return;
    // From the member outward: each table level of the chain needs its
    // subscript, which a subscript node over the member gives.
    unsigned needed = 0;
    unsigned missing = 0;
    bool subscripted = node.implicitSubscript == 0;
    EE_Expression* e = &node;
    while (e != nullptr) {
        EE_Name* name = nullptr;
        EE_Expression* next = nullptr;
        if (EE_MemberExpression* member = e->asMemberExpression()) {
            name = member->member;
            next = member->object;
        } else if (EE_BinaryExpression* binary = e->asBinaryExpression();
                   binary != nullptr && binary->kind == EE_BinaryExpression::Subscript) {
            e = binary->left;
            subscripted = true;
            continue;
        } else if (EE_NameExpression* plain = e->asNameExpression()) {
            name = plain->name;
        }
        if (name == nullptr || name->declaration == nullptr)
            break;
        for (const EE_TypeDescriptor* t = name->declaration->setTypeDescriptor(); t != nullptr && t->kind == TD::Array;
             t = t->next) {
            ++needed;
            if (!subscripted)
                ++missing;
            subscripted = false;
        }
        subscripted = false;
        e = next;
    }
    if (missing == 0)
        return;
    const std::string count = std::to_string(needed) + (needed == 1 ? " subscript" : " subscripts");
    throw new ParseError(ParseError::t_tooFewSubscripts, node.signature(1).data(), count.c_str());
}

EE_Expression& EE_ExpressionEvaluator::analyze(EE_MemberExpression& node, LoadContext context)
{
    const bool inReference = inReference_;
    if (cobol()) {
        if (!inReference)
            refuseMissingSubscripts(node, context);
        inReference_ = true;
    }
    try {
        node.object = &analyze(required(node.object), node.kind == EE_MemberExpression::Dot ? LoadAddress : LoadValue);
    } catch (...) {
        inReference_ = inReference;
        throw;
    }
    inReference_ = inReference;
    if (EE_Expression* expansion = services.expandConditionNameExpression(node, 0))
        return analyze(*expansion, context);
    if (node.member == nullptr)
        throw EE_Exception(EE_Exception::InternalFailure);
    if (cobol() && node.implicitSubscript) {
        EE_Declaration* declaration = node.member->declaration;
        EE_TypeDescriptor* declared = declaration != nullptr ? declaration->setTypeDescriptor() : nullptr;
        if (declared != nullptr && declared->kind == TD::Array) {
            node.implicitSubscript = 0;
            EE_Expression* one = services.createLiteralExpression(services.createIntegerLiteralValue(1));
            EE_BinaryExpression* subscript =
                services.createBinaryExpression(EE_BinaryExpression::Subscript, &node, one);
            return *analyze(required(subscript));
        }
    }
    return done(node, typeOfName(*node.member, context, node.object->typeDescriptor));
}

EE_Expression& EE_ExpressionEvaluator::analyze(EE_ThisExpression& node, LoadContext context)
{
    if (context != LoadValue)
        throw EE_Exception(EE_Exception::InternalFailure, &node);
    EE_TypeDescriptor* type = node.typeDescriptor;
    if (type == nullptr || !isPointerKind(type->kind) || type->next == nullptr)
        throw EE_Exception(EE_Exception::InternalFailure);
    if (type->next->declaration != nullptr)
        type->next->declaration->setTypeDescriptor();
    return done(node, type);
}

EE_Expression& EE_ExpressionEvaluator::analyze(EE_LiteralExpression& node, LoadContext context)
{
    if (context != LoadValue)
        throw EE_Exception(EE_Exception::InternalFailure, &node);
    if (node.value == nullptr)
        throw EE_Exception(EE_Exception::InternalFailure);
    return done(node, node.value->typeDescriptor());
}

EE_Expression& EE_ExpressionEvaluator::analyze(EE_FigConstantExpression& node, LoadContext context)
{
    if (context != LoadValue)
        throw EE_Exception(EE_Exception::InternalFailure, &node);
    if (node.value == nullptr)
        throw EE_Exception(EE_Exception::InternalFailure);
    return done(node, node.value->typeDescriptor());
}

EE_Expression& EE_ExpressionEvaluator::analyze(EE_ImaginaryExpression& node, LoadContext context)
{
    if (context != LoadValue)
        throw EE_Exception(EE_Exception::InternalFailure, &node);
    return done(node, services.complexFloatTypeDescriptor());
}

EE_Expression& EE_ExpressionEvaluator::analyze(EE_ParenthesesExpression& node, LoadContext context)
{
    node.inner = &analyze(required(node.inner), context);
    // Fortran: (name) is the text, not the address the name decays to.
    if (context != LoadAddress)
        node.inner = &fortranTextValue(*node.inner);
    return done(node, node.inner->typeDescriptor);
}

namespace {

// A C-style or static cast of a C++ class object to one of its base
// classes (met once in the object): the value is that base-class part.
bool castsToBaseClass(EE_DebuggerServices& services, const EE_CastExpression& node)
{
    if (node.kind != EE_CastExpression::Parenthesized && node.kind != EE_CastExpression::StaticCast)
        return false;
    const TD* target = node.typeDescriptor;
    const TD* from = node.operand != nullptr ? node.operand->typeDescriptor : nullptr;
    if (target == nullptr || from == nullptr || target->kind != TD::Class || from->kind != TD::Class ||
        from->declaration == nullptr || from->declaration->declarationStore() == nullptr)
        return false;
    try {
        return services.lookupBase(*from, *target) != nullptr;
    } catch (const EE_Exception&) {
        // Not a class with a class scope: no base to convert to.
        return false;
    }
}

} // namespace

EE_Expression& EE_ExpressionEvaluator::analyze(EE_CastExpression& node, LoadContext context)
{
    EE_TypeDescriptor* target = node.typeDescriptor;
    if (target == nullptr)
        throw EE_Exception(EE_Exception::InternalFailure);
    if (target->kind == TD::Reference && cFamily(services)) {
        // A cast to a reference is the object it refers to: (T&)x is the
        // object *(T*)&x, an lvalue of type T wherever it is used (read,
        // stored into, measured), and a reference to a base class the base
        // part that the same cast of the object's address finds. The
        // address of what cannot be addressed is refused as & refuses it.
        using UE = EE_UnaryExpression;
        EE_TypeDescriptor* referred = target->next;
        if (referred == nullptr)
            throw EE_Exception(EE_Exception::InternalFailure);
        EE_UnaryExpression* address = services.createUnaryExpression(UE::AddressOf, &required(node.operand));
        EE_CastExpression* pointer =
            services.createCastExpression(node.kind, services.findOrCreatePointerTypeDescriptor(*referred, 0), address);
        return analyze(required(services.createUnaryExpression(UE::Indirection, pointer)), context);
    }
    const bool byAddress =
        target->kind == TD::Reference || target->kind == TD::AddressOfReference || target->kind == TD::Class;
    node.operand = &analyze(required(node.operand), byAddress ? LoadAddress : context);
    // A Fortran CHARACTER is cast to no number (the cast took its address).
    if (fortran() && !isPointerKind(target->kind) && target->kind != TD::AlphanumericString) {
        refuseFortranWholeArray(*node.operand, node);
        refuseFortranText(*node.operand);
    }
    if (cFamily(services)) {
        // No cast makes an array; a structure or union only from its own type
        // or, for a class, from a class derived from it, and in C++ alone.
        const bool aggregate = target->kind == TD::Class || target->kind == TD::Union;
        if (target->kind == TD::Array ||
            (aggregate &&
             (EE_currentLanguage() != EE_LanguageCPP || node.operand->typeDescriptor == nullptr ||
              (!services.isSameAs(*node.operand->typeDescriptor, *target) && !castsToBaseClass(services, node)))))
            throw EE_Exception(EE_Exception::UnexpectedType, &node);
        // A string literal's address is no number (the evaluator holds it).
        EE_Expression& held = evaluator::heldLiteral(*node.operand);
        if (!isPointerKind(target->kind) && services.isArithmetic(*target) && evaluator::isStringLiteral(held))
            throw new ParseError(ParseError::t_literalAddress, held.typedText().data());
        // A hexadecimal floating value comes from a program whose float,
        // double and long double are hexadecimal: cast to one of them, it
        // is a value of that hexadecimal type, as is any value cast to one
        // of them where the host says the program's are.
        const EE_TypeDescriptor* from = node.operand->typeDescriptor;
        if ((from != nullptr &&
             (from->kind == TD::HexFloat || from->kind == TD::HexDouble || from->kind == TD::HexLongDouble)) ||
            services.cFloatingIsHexadecimal()) {
            EE_TypeDescriptor* hex = target->kind == TD::Float        ? services.floatQuvHexTypeDescriptor()
                                     : target->kind == TD::Double     ? services.doubleQuvHexTypeDescriptor()
                                     : target->kind == TD::LongDouble ? services.longDoubleQuvHexTypeDescriptor()
                                                                      : nullptr;
            if (hex != nullptr)
                node.typeDescriptor = target = hex;
        }
    }
    return done(node, target);
}

EE_Expression& EE_ExpressionEvaluator::analyze(EE_SizeofTypeExpression& node, LoadContext context)
{
    if (context == LoadAddress)
        throw EE_Exception(EE_Exception::InternalFailure, &node);
    // The size of a reference type is that of the type it refers to.
    if (cFamily(services) && node.type != nullptr && node.type->kind == TD::Reference) {
        if (node.type->next == nullptr)
            throw EE_Exception(EE_Exception::InternalFailure, &node);
        node.type = node.type->next;
    }
    return done(node, services.sizetTypeDescriptor());
}

namespace {

// The one type of two C++ branches of a conditional that the result keeps:
// an enumeration, or an arithmetic type; null where they have none. A bit
// field's value is promoted. Plain char is a type of its own: beside an
// unsigned char (c ? c : uc) both are promoted to int.
EE_TypeDescriptor* cppOperandType(EE_DebuggerServices& services, const EE_Expression& a, const EE_Expression& b)
{
    TD& first = *a.typeDescriptor;
    TD& second = *b.typeDescriptor;
    if (services.bitFieldPromotion(first) != nullptr || services.bitFieldPromotion(second) != nullptr)
        return nullptr;
    if (first.kind != second.kind || !(&first == &second || services.isSameAs(first, second)))
        return nullptr;
    if (first.kind == TD::Enumeration || services.isArithmetic(first))
        return &first;
    return nullptr;
}

// An operand that names an object (an lvalue of C++).
bool namesObject(EE_Expression& operand)
{
    EE_Expression& e = evaluator::withoutParentheses(operand);
    if (e.asNameExpression() != nullptr || e.asMemberExpression() != nullptr)
        return true;
    if (EE_BinaryExpression* binary = e.asBinaryExpression())
        return binary->kind == EE_BinaryExpression::Subscript;
    EE_UnaryExpression* unary = e.asUnaryExpression();
    return unary != nullptr && unary->kind == EE_UnaryExpression::Indirection;
}

// The sign of a C++ branch's integer type, which is what the host's
// records tell of a bit field's declared type: bool (a bool bit field too),
// unsigned or signed; TD::NoType for any other type.
unsigned integerSign(EE_DebuggerServices& services, const TD& type)
{
    if (type.kind == TD::Bool || services.boolBitField(type))
        return TD::Bool;
    switch (type.kind) {
    case TD::Char:
    case TD::UnsignedChar:
    case TD::UnsignedShort:
    case TD::UnsignedInt:
    case TD::UnsignedLong:
    case TD::UnsignedLongLong: return TD::UnsignedInt;
    case TD::SignedChar:
    case TD::Short:
    case TD::Int:
    case TD::Long:
    case TD::LongLong: return TD::Int;
    default: return TD::NoType;
    }
}

// C++: two branches that are lvalues of one integer type, one of them a bit
// field, make the conditional a bit field. The host's records give a bit
// field no declared type, only its width and sign: two lvalues of one sign
// may be of one type, and are taken so.
bool cppBitFieldBranches(EE_DebuggerServices& services, EE_Expression& a, EE_Expression& b)
{
    const TD& first = *a.typeDescriptor;
    const TD& second = *b.typeDescriptor;
    const unsigned sign = integerSign(services, first);
    return (services.bitFieldPromotion(first) != nullptr || services.bitFieldPromotion(second) != nullptr) &&
           sign != TD::NoType && sign == integerSign(services, second) && namesObject(a) && namesObject(b);
}

bool isAggregateKind(unsigned kind)
{
    return kind == TD::Class || kind == TD::Union;
}

// Two C, C++ or UPC structures, unions or classes of one type.
bool sameAggregate(EE_DebuggerServices& services, const TD& a, const TD& b)
{
    const bool aggregates = (a.kind == TD::Class || a.kind == TD::Union) && a.kind == b.kind;
    return aggregates && cFamily(services) && services.isSameAs(a, b);
}

// Whether a class holds exactly one part of another class (a base met once).
bool singleBase(EE_DebuggerServices& services, const TD& derived, const TD& base)
{
    if (derived.kind != TD::Class || base.kind != TD::Class || derived.declaration == nullptr ||
        derived.declaration->declarationStore() == nullptr)
        return false;
    try {
        return services.lookupBase(derived, base) != nullptr;
    } catch (const EE_Exception&) {
        // Not a class with a class scope: it has no bases.
        return false;
    }
}

// The one pointer type two pointer branches of different types meet at,
// where it is not simply either branch's type: a pointer to void beside a
// pointer to an object is the pointer to void; in C++ a pointer to a class
// beside a pointer to a class that holds one part of it is the pointer to
// that base (the other branch moved to its base part). Null where neither
// rule applies. C++ takes no two pointers to different classes neither of
// which is such a base of the other.
TD* compositePointer(EE_DebuggerServices& services, EE_Expression& a, EE_Expression& b, bool cpp)
{
    TD& first = *a.typeDescriptor;
    TD& second = *b.typeDescriptor;
    if (first.next == nullptr || second.next == nullptr || services.isSameAs(first, second) ||
        services.isPointerToShared(first) || services.isPointerToShared(second))
        return nullptr;
    const TD& to1 = *first.next;
    const TD& to2 = *second.next;
    if (to1.kind == TD::Void || to2.kind == TD::Void)
        return to1.kind == TD::Void ? &first : &second;
    if (!cpp || to1.kind != TD::Class || to2.kind != TD::Class || services.isSameAs(to1, to2))
        return nullptr;
    if (singleBase(services, to2, to1))
        return &first;
    if (singleBase(services, to1, to2))
        return &second;
    throw new ParseError(ParseError::t_unrelatedClassPointers, a.typedText().data(), b.typedText().data());
}

} // namespace

EE_Expression& EE_ExpressionEvaluator::analyze(EE_ConditionalExpression& node, LoadContext context)
{
    EE_Expression& condition = literalAddressTested(analyze(required(node.condition), LoadValue));
    refuseFortranWholeArray(condition, node);
    refuseFortranText(condition);
    node.condition = &condition;
    if (!isPointerKind(condition.typeDescriptor->kind)) {
        if (!services.isArithmetic(*condition.typeDescriptor))
            throw EE_Exception(EE_Exception::UnexpectedType, &condition);
        node.condition = &convertedTo(services.boolTypeDescriptor(), analyze(integralPromotion(condition), LoadValue));
    }
    if (!services.supportsAssignment() && hasSideEffects(*node.condition))
        throw EE_Exception(EE_Exception::InternalFailure, &node);
    node.whenTrue = &analyze(required(node.whenTrue), context);
    node.whenFalse = &analyze(required(node.whenFalse), context);
    const bool cpp = EE_currentLanguage() == EE_LanguageCPP;
    node.bitField = cpp && cppBitFieldBranches(services, *node.whenTrue, *node.whenFalse) ? 1 : 0;
    refuseFortranWholeArray(*node.whenTrue, node);
    refuseFortranWholeArray(*node.whenFalse, node);
    // Fortran CHARACTER branches are both texts, of the longer length.
    const long long trueText = fortranText(*node.whenTrue);
    const long long falseText = fortranText(*node.whenFalse);
    if (trueText >= 0 || falseText >= 0) {
        if (trueText < 0 || falseText < 0 || context == LoadAddress)
            throw EE_Exception(EE_Exception::UnexpectedType, trueText < 0 ? node.whenTrue : node.whenFalse);
        const long long length = std::max(trueText, falseText);
        node.whenTrue = &fortranTextValue(*node.whenTrue, length);
        node.whenFalse = &fortranTextValue(*node.whenFalse, length);
        return done(node, node.whenTrue->typeDescriptor);
    }
    const bool leftPointer = isPointerKind(node.whenTrue->typeDescriptor->kind);
    const bool rightPointer = isPointerKind(node.whenFalse->typeDescriptor->kind);
    if (!leftPointer && rightPointer) {
        node.whenTrue = &analyze(implicitCast(node.whenFalse->typeDescriptor, *node.whenTrue), context);
    } else if (leftPointer && rightPointer && cFamily(services) &&
               compositePointer(services, *node.whenTrue, *node.whenFalse, cpp) != nullptr) {
        // Both branches converted to the one type they meet at.
        TD* one = compositePointer(services, *node.whenTrue, *node.whenFalse, cpp);
        for (EE_Expression** branch : {&node.whenTrue, &node.whenFalse})
            if (!services.isSameAs(*(*branch)->typeDescriptor, *one))
                *branch = &analyze(implicitCast(one, **branch), context);
    } else if (leftPointer && rightPointer) {
        EE_TypeDescriptor* leftType = node.whenTrue->typeDescriptor;
        node.whenTrue = &analyze(pointerConversion(*node.whenTrue, *node.whenFalse->typeDescriptor), context);
        node.whenFalse = &analyze(pointerConversion(*node.whenFalse, *leftType), context);
        // Whichever is chosen, the value has the one type the result is given.
        if (node.whenFalse->typeDescriptor != node.whenTrue->typeDescriptor)
            node.whenFalse = &analyze(implicitCast(node.whenTrue->typeDescriptor, *node.whenFalse), context);
    } else if (leftPointer) {
        node.whenFalse = &analyze(implicitCast(node.whenTrue->typeDescriptor, *node.whenFalse), context);
    } else if (sameAggregate(services, *node.whenTrue->typeDescriptor, *node.whenFalse->typeDescriptor)) {
        // Two structures, unions or classes of one type: the result is the
        // one chosen, as it is, with nothing to convert.
    } else if (cFamily(services) && isAggregateKind(node.whenTrue->typeDescriptor->kind) &&
               isAggregateKind(node.whenFalse->typeDescriptor->kind)) {
        // Two objects of different class, structure or union types (a base
        // and a derived class among them): taken only of one type.
        throw new ParseError(ParseError::t_differentClasses, node.whenTrue->typedText().data(),
                             node.whenFalse->typedText().data());
    } else if (EE_TypeDescriptor* one = cpp ? cppOperandType(services, *node.whenTrue, *node.whenFalse) : nullptr) {
        // C++: two values of one enumeration give a value of it, and two of
        // one arithmetic type (char, short, bool) one of that type, not
        // promoted as in C.
        for (EE_Expression** branch : {&node.whenTrue, &node.whenFalse})
            if (!services.isSameAs(*(*branch)->typeDescriptor, *one))
                *branch = &analyze(implicitCast(one, **branch), context);
    } else {
        // Two arithmetic branches meet at their common type as the operands of a
        // binary operator do, promoted first: the conversions know no type
        // narrower than int, so a short or char branch was refused.
        if (services.isArithmetic(*node.whenTrue->typeDescriptor) &&
            services.isArithmetic(*node.whenFalse->typeDescriptor)) {
            node.whenTrue = &analyze(integralPromotion(*node.whenTrue), context);
            node.whenFalse = &analyze(integralPromotion(*node.whenFalse), context);
        }
        node.whenTrue = &analyze(arithmeticConversion(*node.whenTrue, *node.whenFalse->typeDescriptor, 0), context);
        node.whenFalse = &analyze(arithmeticConversion(*node.whenFalse, *node.whenTrue->typeDescriptor, 0), context);
    }
    return done(node, node.whenTrue->typeDescriptor);
}

// A C decimal literal without u that no signed type holds
// (9223372036854775808 and above) is unsigned for want of one; negated, it
// is the negative value a compiler gives it in a wider signed type: a long
// long for -9223372036854775808, the exact value at long double precision
// beyond (-9223372036854775809 stores -9.223372e+18 into a float, compares
// unequal to -9223372036854775808, and an integer receiver refuses it as a
// floating value it cannot hold). Null for any other operand.
namespace {
EE_Expression* negatedLargeDecimal(EE_DebuggerServices& services, EE_Expression& operand)
{
    EE_LiteralExpression* literal =
        services.isCobol() || services.isFortran() ? nullptr : operand.asLiteralExpression();
    if (literal == nullptr || literal->value == nullptr || literal->value->kind != EE_LiteralValue::Integral)
        return nullptr;
    const EE_ArenaString& text = static_cast<EE_OstrelLiteralValue*>(literal->value)->text;
    const char* p = text.data();
    const char* end = p + text.length();
    if (p == end || *p < '1' || *p > '9')
        return nullptr;
    unsigned long long value = 0;
    bool beyond = false;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        const unsigned digit = static_cast<unsigned>(*p - '0');
        beyond = beyond || value > (~0ULL - digit) / 10;
        value = value * 10 + digit;
    }
    for (const char* q = p; q < end; ++q)
        if (*q == 'u' || *q == 'U')
            return nullptr;
    if (!beyond && value <= 0x7FFFFFFFFFFFFFFFULL)
        return nullptr;
    const bool fitsLongLong = !beyond && value == 0x8000000000000000ULL;
    const std::string negated = "-" + std::string(text.data(), static_cast<std::size_t>(p - text.data()));
    if (fitsLongLong)
        return &evaluator::literalOfSpelling(services, negated, services.signedLongLongIntTypeDescriptor());
    // Read with an L, the value keeps every digit a long double holds
    // (-9223372036854775809 is not -9223372036854775808); messages show it
    // as typed.
    EE_Expression& made =
        evaluator::literalOfSpelling(services, negated + "L",
                                     services.cFloatingIsHexadecimal() ? services.longDoubleQuvHexTypeDescriptor()
                                                                       : services.longDoubleTypeDescriptor());
    EE_LiteralExpression* madeLiteral = made.asLiteralExpression();
    if (madeLiteral != nullptr && madeLiteral->value != nullptr)
        static_cast<EE_OstrelLiteralValue*>(madeLiteral->value)
            ->keepSpelling(negated.c_str(), negated.size(), services.storageArena());
    return &made;
}
} // namespace

EE_Expression& evaluator::literalOfSpelling(EE_DebuggerServices& services, const std::string& spelling,
                                            EE_TypeDescriptor* type)
{
    char* kept = new (services.storageArena()) char[spelling.size() + 1];
    std::copy(spelling.begin(), spelling.end(), kept);
    kept[spelling.size()] = '\0';
    EE_Token token;
    token.preset();
    token.kind = EE_Token::Literal;
    token.spelling = kept;
    token.length = static_cast<unsigned>(spelling.size());
    token.type = type;
    return present(services.createLiteralExpression(services.findOrCreateLiteralValue(token)));
}

EE_Expression& EE_ExpressionEvaluator::unaryOperand(EE_Expression& operand)
{
    // Fortran operands are values, as the binary operators take them: a
    // POINTER stands for its target (a whole array is still seen as one).
    if (fortran())
        return analyze(operand, LoadValue);
    return analyze(*analyze(operand), LoadValue);
}

EE_Expression& EE_ExpressionEvaluator::analyze(EE_UnaryExpression& node, LoadContext context)
{
    using UE = EE_UnaryExpression;
    auto onlyValue = [&] {
        if (context != LoadValue)
            throw EE_Exception(EE_Exception::InternalFailure, &node);
    };
    switch (node.kind) {
    case UE::BitwiseNot: {
        onlyValue();
        EE_Expression& operand = unaryOperand(required(node.operand));
        refuseFortranWholeArray(operand, node);
        evaluator::refuseLogicalInArithmetic(services, operand);
        refuseFortranText(operand);
        node.operand = &analyze(integralPromotion(operand), LoadValue);
        if (!services.isIntegral(*node.operand->typeDescriptor))
            throw EE_Exception(EE_Exception::InternalFailure, &node);
        return done(node, node.operand->typeDescriptor);
    }
    case UE::LogicalNot: {
        onlyValue();
        if (cobol())
            requireCobolCondition(required(node.operand));
        EE_Expression& operand = literalAddressTested(unaryOperand(required(node.operand)));
        refuseFortranWholeArray(operand, node);
        // Fortran negates a LOGICAL only.
        if (fortran() && !services.isLogical(*operand.typeDescriptor))
            throw EE_Exception(EE_Exception::UnexpectedType, &operand);
        node.operand = &analyze(integralPromotion(operand), LoadValue);
        return done(node, services.boolTypeDescriptor());
    }
    case UE::Negate: {
        if (EE_Expression* folded = negatedLargeDecimal(services, required(node.operand)))
            return analyze(*folded, context);
        refuseCobolConditionValue(required(node.operand));
        EE_Expression& operand = analyze(required(node.operand), context);
        refuseFortranWholeArray(operand, node);
        evaluator::refuseLogicalInArithmetic(services, operand);
        refuseFortranText(operand);
        // An address has no negation (a string literal's, a pointer's), nor
        // in COBOL text or a figurative constant other than ZERO.
        const unsigned kind = operand.typeDescriptor->kind;
        if (cobol() && (operand.asFigConstantExpression() != nullptr || kind == TD::AlphanumericString ||
                        kind == TD::NationalString)) {
            if (evaluator::refusedInCobolArithmetic(operand))
                throw EE_Exception(EE_Exception::UnexpectedType, &operand);
        } else if (!cobol() && (isPointerKind(kind) || kind == TD::Array)) {
            throw EE_Exception(EE_Exception::InternalFailure, &node);
        }
        // Zero negated is zero: the figurative constant ZERO stands as it is.
        if (cobol() && operand.asFigConstantExpression() != nullptr)
            return operand;
        EE_TypeDescriptor* own = operand.typeDescriptor;
        node.operand = &analyze(integralPromotion(operand), LoadValue);
        if (services.typeStoresDigits(*own)) {
            // A negation is signed whatever the operand's sign: the value of
            // an unsigned item negated keeps its minus sign.
            const EE_DecimalSign sign =
                own->kind == TD::NationalDecimal ? EE_DecimalSignLeadingSeparate : EE_DecimalSignTrailing;
            return done(node, services.findOrCreateFixedPointTypeDescriptor(own->kind, decimalDigits(*own), own->scale,
                                                                            true, sign));
        }
        // In C the negation has the promoted operand's type; in Fortran an
        // INTEGER(1) or INTEGER(2) is negated in int and wraps in its kind.
        if (EE_TypeDescriptor* kind = fortranNarrowInteger(own, own))
            return convertedTo(kind, done(node, node.operand->typeDescriptor));
        return done(node, cFamily(services) ? node.operand->typeDescriptor : own);
    }
    case UE::UnaryPlus:
    case UE::PreIncrement:
    case UE::PostIncrement:
    case UE::PreDecrement:
    case UE::PostDecrement: {
        // The target of an increment is generated twice (its address, then its
        // value again): a target that itself changes something would change it
        // twice, and nested ones double the code at each level.
        if (node.kind != UE::UnaryPlus && hasSideEffects(required(node.operand)))
            throw EE_Exception(EE_Exception::InvalidOperand, &node);
        refuseCobolConditionValue(required(node.operand));
        EE_Expression& operand = analyze(required(node.operand), context);
        refuseFortranWholeArray(operand, node);
        if (node.kind != UE::UnaryPlus)
            evaluator::refuseReceiverWithoutStorage(services, operand);
        evaluator::refuseLogicalInArithmetic(services, operand);
        refuseFortranText(operand);
        // A whole array is no variable to step (its name is its address):
        // the step would write a pointer over its first elements and, for a
        // short array, the bytes after it. In Fortran no operand of an
        // increment is a pointer of C's.
        if (node.kind != UE::UnaryPlus &&
            (evaluator::wholeArrayNamed(operand) != nullptr || evaluator::memberArray(operand) != nullptr ||
             (fortran() && operand.typeDescriptor->kind == TD::Pointer)))
            throw EE_Exception(EE_Exception::UnexpectedType, &operand);
        EE_TypeDescriptor* own = operand.typeDescriptor;
        node.operand = services.isArithmetic(*own) ? &analyze(integralPromotion(operand), LoadValue) : &operand;
        if (node.kind == UE::UnaryPlus && cFamily(services))
            return done(node, node.operand->typeDescriptor);
        if (node.kind == UE::UnaryPlus && fortranNarrowInteger(own, own) != nullptr)
            return convertedTo(own, done(node, node.operand->typeDescriptor));
        // C++ has no built-in increment of an enumeration (C steps it as an
        // int), nor a decrement of a bool or a bool bit field (C's _Bool
        // takes b - 1 as a truth: 0 becomes 1).
        const bool decrement = node.kind == UE::PreDecrement || node.kind == UE::PostDecrement;
        if (EE_currentLanguage() == EE_LanguageCPP &&
            ((node.kind != UE::UnaryPlus && own->kind == TD::Enumeration) ||
             (decrement && (own->kind == TD::Bool || services.boolBitField(*own)))))
            throw EE_Exception(EE_Exception::UnexpectedType, &operand);
        return done(node, own);
    }
    case UE::AddressOf: {
        if (context != LoadValue && !cobol())
            throw EE_Exception(EE_Exception::InternalFailure, &node);
        refuseCobolConditionValue(required(node.operand));
        EE_Expression& target = required(node.operand);
        EE_MemberExpression* member = target.asMemberExpression();
        // In Fortran the address of a CHARACTER component is that of the
        // whole component, as of a CHARACTER variable (&pt.tag is no text).
        EE_TypeDescriptor* text = fortran() && member != nullptr ? evaluator::memberArray(*member) : nullptr;
        if (text != nullptr &&
            (text->next == nullptr || (text->next->kind != TD::Char && text->next->kind != TD::UnsignedChar)))
            text = nullptr;
        // In C and C++ the address of a member array is a pointer to the
        // array (&o.c + 1 steps past it, *&o.c is the array), as of a whole
        // array variable; Fortran takes it as its first element's address.
        if (member != nullptr && text == nullptr && fortran()) {
            EE_Declaration* declaration = member->member != nullptr ? member->member->declaration : nullptr;
            EE_TypeDescriptor* declared = declaration != nullptr ? declaration->setTypeDescriptor() : nullptr;
            if (declared != nullptr && declared->kind == TD::Array && declared->next != nullptr) {
                EE_CastExpression* decayed = services.createCastExpression(
                    EE_CastExpression::Parenthesized, services.findOrCreatePointerTypeDescriptor(*declared->next, 0),
                    member);
                return analyze(required(decayed), context);
            }
        }
        {
            const Keep addressed(addressed_, &evaluator::withoutParentheses(target));
            node.operand = &analyze(target, LoadAddress);
        }
        refuseBitField(services, *node.operand);
        EE_TypeDescriptor* type = node.operand->typeDescriptor;
        if (EE_CastExpression* cast = node.operand->asCastExpression()) {
            if ((type->kind == TD::Reference || type->kind == TD::AddressOfReference) && cast->operand != nullptr)
                type = cast->operand->typeDescriptor;
        } else if (EE_NameExpression* name = node.operand->asNameExpression(); name != nullptr && cobol()) {
            type = typeOfName(*name->name, LoadValue);
        } else if (EE_TypeDescriptor* array = cobol() ? nullptr : evaluator::wholeArrayNamed(*node.operand)) {
            // The address of the whole array: a pointer to the array.
            type = array;
        } else if (EE_TypeDescriptor* memberArray =
                       cobol() || fortran() ? nullptr
                                            : evaluator::memberArray(evaluator::withoutParentheses(*node.operand))) {
            // An array member of shared data is shared data too.
            const EE_Expression* object = evaluator::withoutParentheses(*node.operand).asMemberExpression()->object;
            type = object != nullptr && object->typeDescriptor != nullptr
                       ? services.memberTypeIn(*object->typeDescriptor, *memberArray)
                       : memberArray;
        } else if (text != nullptr) {
            type = text;
        }
        return done(node, services.findOrCreatePointerTypeDescriptor(requiredType(type), 0));
    }
    case UE::Indirection: {
        node.operand = &analyze(required(node.operand), LoadValue);
        EE_TypeDescriptor* type = node.operand->typeDescriptor;
        EE_TypeDescriptor* pointee = type->next;
        // Only what points somewhere can be followed.
        if (pointee == nullptr)
            throw EE_Exception(EE_Exception::InvalidOperand, node.operand);
        refuseVoidObject(*pointee, node, *node.operand);
        // The array a pointer leads to decays, but not under & (&*pr is pr,
        // a pointer to the array, as the address it evaluates to is).
        const bool addressed = context == LoadAddress && cFamily(services);
        if (pointee->kind == TD::Array && context != LoadRootValue && !addressed) {
            if (pointee->next == nullptr)
                throw EE_Exception(EE_Exception::InternalFailure);
            pointee = services.findOrCreatePointerTypeDescriptor(*pointee->next, 0);
        }
        return done(node, pointee);
    }
    case UE::SizeofOperand: {
        onlyValue();
        refuseCobolConditionValue(required(node.operand));
        EE_Expression* inner = &required(node.operand);
        while (EE_ParenthesesExpression* p = inner->asParenthesesExpression())
            inner = &required(p->inner);
        // What a pointer to an array points to is measured as the array
        // (sizeof(*&arr)): the indirection is analyzed as a root value, which
        // the dispatch of a unary node would make a plain value.
        EE_UnaryExpression* unary = inner->asUnaryExpression();
        const Keep measured(measured_, inner);
        if (unary != nullptr && unary->kind == UE::Indirection && !inner->analyzed)
            node.operand = &analyze(*unary, LoadRootValue);
        else
            node.operand = &analyze(*inner, LoadRootValue);
        refuseBitField(services, *node.operand);
        if (cFamily(services))
            node.operand = &measuredAsInC(services, *node.operand);
        return done(node, services.sizetTypeDescriptor());
    }
    case UE::TypeidOperand:
        onlyValue();
        node.operand = &analyze(required(node.operand), LoadValue);
        return done(node, node.typeDescriptor);
    case UE::RealPart:
    case UE::ImaginaryPart: {
        onlyValue();
        node.operand = &analyze(required(node.operand), LoadValue);
        switch (node.operand->typeDescriptor->kind) {
        case TD::ComplexFloat: return done(node, services.floatTypeDescriptor());
        case TD::ComplexDouble: return done(node, services.doubleTypeDescriptor());
        case TD::ComplexLongDouble: return done(node, services.longDoubleTypeDescriptor());
        case TD::HexComplexFloat: return done(node, services.floatQuvHexTypeDescriptor());
        case TD::HexComplexDouble: return done(node, services.doubleQuvHexTypeDescriptor());
        case TD::HexComplexLongDouble: return done(node, services.longDoubleQuvHexTypeDescriptor());
        default: throw EE_Exception(EE_Exception::InternalFailure, &node);
        }
    }
    default: throw EE_Exception(EE_Exception::UnsupportedOperator, &node);
    }
}

EE_Expression& EE_ExpressionEvaluator::analyze(EE_FunctionCallExpression& node, LoadContext)
{
    if (cobol()) {
        // A condition name is no program name and no argument: it is only true or false.
        refuseCobolConditionValue(required(node.callee));
        for (EE_Parameter* p = node.parameters; p != nullptr; p = p->next)
            refuseCobolConditionValue(required(p->expression));
        node.callee = &analyze(required(node.callee), LoadValue);
        unsigned count = 0;
        for (EE_Parameter* p = node.parameters; p != nullptr; p = p->next, ++count) {
            if (p->mode == 2)
                p->expression = services.createUnaryExpression(EE_UnaryExpression::AddressOf, &required(p->expression));
            p->expression = &analyze(required(p->expression), p->mode == 3 ? LoadValue : LoadAddress);
        }
        node.parameterCount = count;
        return done(node, services.findOrCreatePredefinedTypeDescriptor(TD::Void, 0));
    }
    node.callee = &analyze(required(node.callee), LoadAddress);
    EE_TypeDescriptor* function = node.callee->typeDescriptor;
    if (function == nullptr || function->kind != TD::Function)
        throw EE_Exception(EE_Exception::InternalFailure);
    EE_NameExpression* calleeName = node.callee->asNameExpression();
    if (fortran() && calleeName == nullptr)
        throw EE_Exception(EE_Exception::InternalFailure, &node);
    unsigned count = 0;
    for (EE_Parameter* p = node.parameters; p != nullptr; p = p->next)
        ++count;
    const unsigned declared = function->parameterCount;
    if (function->variadic != 0 ? count < declared : count != declared)
        throw EE_Exception(EE_Exception::UnexpectedType, &node);
    // The declared parameter types, first to last (the chain starts at the last).
    EE_TypeDescriptor* parameterTypes[256] = {};
    if (declared > 256)
        throw EE_Exception(EE_Exception::InternalFailure, &node);
    {
        unsigned i = declared;
        for (EE_ParamType* t = function->parameters; t != nullptr && i > 0; t = t->previous)
            parameterTypes[--i] = t->type;
    }
    EE_TypeDescriptor* remembered = nullptr;
    bool kept = false;
    unsigned index = 0;
    for (EE_Parameter* p = node.parameters; p != nullptr; p = p->next, ++index) {
        EE_Expression* argument = &analyze(required(p->expression), LoadValue);
        if (index >= declared) {
            if (services.isArithmetic(*argument->typeDescriptor))
                argument = &analyze(integralPromotion(*argument), LoadValue);
        } else {
            EE_TypeDescriptor* parameter = parameterTypes[index];
            if (parameter == nullptr)
                throw EE_Exception(EE_Exception::UnexpectedType, &node);
            const TD* given = argument->typeDescriptor;
            if (given->kind == TD::FortranPointer && parameter->kind != TD::FortranPointer) {
                given = given->next;
                if (given == nullptr)
                    throw EE_Exception(EE_Exception::UnexpectedType, &node);
            }
            if (given->kind == TD::Function && argument->asNameExpression() == nullptr) {
                const TD* target = parameter->kind == TD::Pointer ? parameter->next : nullptr;
                bool same = target != nullptr && target->kind == TD::Function && target->next != nullptr &&
                            given->next != nullptr && services.isSameAs(*target->next, *given->next) &&
                            target->parameterCount == given->parameterCount;
                for (EE_ParamType *a = same ? target->parameters : nullptr, *b = given->parameters;
                     same && a != nullptr && b != nullptr; a = a->previous, b = b->previous)
                    same = a->type != nullptr && b->type != nullptr && services.isSameAs(*a->type, *b->type);
                if (!same)
                    throw EE_Exception(EE_Exception::UnexpectedType, &node);
            } else if (!services.isSameAs(*parameter, *given)) {
                if (fortran())
                    throw EE_Exception(EE_Exception::UnexpectedType, &node);
                if (parameter->kind >= TD::GenericInteger && parameter->kind <= TD::GenericWide) {
                    const bool accepted = services.isSigned(*given) || services.isLogical(*given) ||
                                          services.isIntegral(*given) || services.isBinaryFloatingPoint(*given) ||
                                          services.isComplex(*given);
                    if (!accepted)
                        throw EE_Exception(EE_Exception::UnexpectedType, &node);
                } else {
                    argument = &analyze(arithmeticConversion(*argument, *parameter, 1, given), LoadValue);
                }
            }
        }
        p->expression = argument;
        if (!kept && p->next == nullptr && index == 0 && argument->typeDescriptor->kind >= TD::Bool) {
            remembered = services.findOrCreatePredefinedTypeDescriptor(argument->typeDescriptor->kind, 0);
            kept = true;
        }
    }
    node.parameterCount = count;
    EE_Name* name = calleeName != nullptr ? calleeName->name : nullptr;
    if (name == nullptr)
        throw EE_Exception(EE_Exception::InternalFailure);
    return done(node, services.determineFunctionReturnType(*name, function->next, remembered));
}

EE_Expression& EE_ExpressionEvaluator::analyze(EE_ArraySectionExpression& node, LoadContext)
{
    for (EE_Expression** part : {&node.lower, &node.upper, &node.stride}) {
        if (*part == nullptr)
            continue;
        EE_Expression& analysed = analyze(**part, LoadValue);
        if (isPointerKind(analysed.typeDescriptor->kind)) {
            *part = &analysed;
            continue;
        }
        if (!services.isIntegral(*analysed.typeDescriptor))
            throw EE_Exception(EE_Exception::UnexpectedType, &analysed);
        *part = &analyze(integralPromotion(analysed), LoadValue);
    }
    if (node.dimension + 1 > sectionDimensions_)
        sectionDimensions_ = node.dimension + 1;
    return done(node, services.arraySectionTypeDescriptor());
}

EE_Expression& EE_ExpressionEvaluator::analyze(EE_VectorSubscriptExpression& node, LoadContext)
{
    for (EE_Parameter* p = node.parameters; p != nullptr; p = p->next) {
        p->expression = &analyze(required(p->expression), LoadValue);
        if (!services.isIntegral(*p->expression->typeDescriptor))
            throw EE_Exception(EE_Exception::InternalFailure, &node);
    }
    if (node.dimension + 1 > sectionDimensions_)
        sectionDimensions_ = node.dimension + 1;
    return done(node, services.arraySectionTypeDescriptor());
}
