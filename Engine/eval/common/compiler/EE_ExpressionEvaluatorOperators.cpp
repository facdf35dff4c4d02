#include "compiler/EE_ExpressionEvaluator.h"

#include <initializer_list>

#include <string>
#include <utility>

#include "HostRecordAccess.h"
#include "compiler/CxxevalInterface.h"
#include "compiler/EE_OstrelFigConstant.h"
#include "compiler/EE_OstrelTypeDescriptor.h"
#include "compiler/EvaluatorSupport.h"
#include "compiler/EE_OstrelLiteralValue.h"
#include "compiler/ParseError.h"
#include "frontend/EE_BinaryExpression.h"
#include "frontend/EE_CastExpression.h"
#include "frontend/EE_DebuggerServices.h"
#include "frontend/EE_Exception.h"
#include "frontend/EE_FigConstantExpression.h"
#include "frontend/EE_Language.h"
#include "frontend/EE_LiteralExpression.h"
#include "frontend/EE_LiteralValue.h"
#include "frontend/EE_Declaration.h"
#include "frontend/EE_MemberExpression.h"
#include "frontend/EE_Name.h"
#include "frontend/EE_NameExpression.h"
#include "frontend/EE_ParenthesesExpression.h"
#include "frontend/EE_ParseException.h"
#include "frontend/EE_SubscriptExpression.h"
#include "frontend/EE_UnaryExpression.h"
#include "machine/TextBytes.h"
#include "types/TypeItem.h"

#include <plomkit/ThreadOwned.h>

namespace {

using TD = EE_TypeDescriptor;
using BE = EE_BinaryExpression;

using evaluator::isPointerKind;

bool isPointer(const EE_Expression& e)
{
    return e.typeDescriptor != nullptr && isPointerKind(e.typeDescriptor->kind);
}

bool in(unsigned kind, unsigned low, unsigned high)
{
    return kind >= low && kind <= high;
}

unsigned figurativeKind(const EE_Expression& e)
{
    const EE_FigConstantExpression* fig = e.asFigConstantExpression();
    if (fig == nullptr || fig->value == nullptr)
        return 0;
    return static_cast<const EE_OstrelFigConstant*>(fig->value)->tokenKind;
}

bool isNullConstant(const EE_Expression& e)
{
    const unsigned fig = figurativeKind(e);
    return fig == 106 || fig == 122;
}

const TD& requiredType(const TD* t)
{
    if (t == nullptr)
        throw EE_Exception(EE_Exception::InternalFailure);
    return *t;
}

EE_Expression& required(EE_Expression* e)
{
    if (e == nullptr)
        throw EE_Exception(EE_Exception::InternalFailure);
    return *e;
}

unsigned pointerFlags(const TD& type)
{
    const PointerInfoBlock* info = typePointerInfo(EE_OstrelTypeDescriptor::typeOf(type));
    return info != nullptr ? info->flags : 0;
}

bool stringFlag8(const TD& type)
{
    const CharstringInfoBlock* info = typeCharstringInfo(EE_OstrelTypeDescriptor::typeOf(type));
    return info != nullptr && (info->flags & 8) != 0;
}

// An alphanumeric item declared JUSTIFIED RIGHT.
bool justifiedText(const TD& type)
{
    const TypeItem* item = EE_OstrelTypeDescriptor::typeOf(type);
    const _TYPE_ENTRY* entry = type.kind == TD::AlphanumericString && item != nullptr ? item->typeEntry() : nullptr;
    return entry != nullptr && entry->leaf == TE_CHARSTRING && stringIsJustified(entry->charstring);
}

// A national item declared JUSTIFIED RIGHT.
bool justifiedNational(const TD& type)
{
    const TypeItem* item = EE_OstrelTypeDescriptor::typeOf(type);
    const _TYPE_ENTRY* entry = type.kind == TD::NationalString && item != nullptr ? item->typeEntry() : nullptr;
    return entry != nullptr && entry->leaf == TE_NATIONAL_STRING && stringIsJustified(entry->nationalString);
}

bool isNationalGroup(const TD& type)
{
    const TypeItem* item = EE_OstrelTypeDescriptor::typeOf(type);
    return type.kind == TD::Class && item != nullptr && item->isNationalGroup();
}

bool namesConditionName(EE_Expression& e)
{
    EE_Name* name = nullptr;
    if (EE_MemberExpression* member = e.asMemberExpression())
        name = member->member;
    else if (EE_NameExpression* plain = e.asNameExpression())
        name = plain->name;
    return name != nullptr && name->declaration != nullptr && name->declaration->isConditionName();
}

// A name's or member's declaration, or null.
EE_Declaration* declarationNamed(EE_Expression& e)
{
    EE_Name* name = nullptr;
    if (EE_MemberExpression* member = e.asMemberExpression())
        name = member->member;
    else if (EE_NameExpression* plain = e.asNameExpression())
        name = plain->name;
    return name != nullptr ? name->declaration : nullptr;
}

// Whether e is a value computed by an assignment, an increment before its
// use, a conditional or a comma, or a member of one reached with ".": C++
// takes each as an lvalue, C none.
bool computedLvalue(EE_Expression& e)
{
    using UE = EE_UnaryExpression;
    EE_Expression& inner = evaluator::withoutParentheses(e);
    if (inner.kind == EE_Expression::ConditionalNode)
        return true;
    if (EE_BinaryExpression* binary = inner.asBinaryExpression())
        return in(binary->kind, BE::Assign, BE::OrAssign) || binary->kind == BE::Comma;
    if (EE_UnaryExpression* unary = inner.asUnaryExpression())
        return unary->kind == UE::PreIncrement || unary->kind == UE::PreDecrement;
    if (EE_MemberExpression* member = inner.asMemberExpression())
        return member->kind == EE_MemberExpression::Dot && member->object != nullptr && computedLvalue(*member->object);
    return false;
}

// Whether a C, C++ or UPC receiver designates storage of the program.
bool designatesStorage(EE_Expression& e)
{
    if (computedLvalue(e))
        return false;
    if (e.asNameExpression() != nullptr || e.asMemberExpression() != nullptr) {
        const EE_Declaration* declaration = declarationNamed(e);
        return declaration != nullptr && !declaration->isProcedure();
    }
    if (EE_BinaryExpression* binary = e.asBinaryExpression())
        return binary->kind == BE::Subscript && binary->left != nullptr && binary->right != nullptr &&
               !evaluator::isStringLiteral(*binary->left) && !evaluator::isStringLiteral(*binary->right);
    if (EE_UnaryExpression* unary = e.asUnaryExpression())
        return unary->kind == EE_UnaryExpression::Indirection && unary->operand != nullptr &&
               !evaluator::isStringLiteral(*unary->operand);
    // Sections and calls answer for themselves.
    return e.kind == EE_Expression::ArraySectionNode || e.kind == EE_Expression::VectorSubscriptNode ||
           e.kind == EE_Expression::FunctionCallNode;
}

// UPC's MYTHREAD and THREADS: values of the running program (its thread's
// number and the count of threads), which no expression may change, though
// the host may keep them in variables of its own.
bool isUpcThreadValue(EE_Expression& e)
{
    if (e.asNameExpression() == nullptr || EE_currentLanguage() != EE_LanguageUPC)
        return false;
    const std::string name(e.signature(1).data());
    return name == "MYTHREAD" || name == "THREADS";
}

} // namespace

bool evaluator::isStringLiteral(EE_Expression& operand)
{
    if (EE_BinaryExpression* joined = operand.asBinaryExpression())
        return joined->kind == BE::Concatenate && joined->left != nullptr && joined->right != nullptr &&
               isStringLiteral(*joined->left) && isStringLiteral(*joined->right);
    EE_LiteralExpression* literal = operand.asLiteralExpression();
    return literal != nullptr && literal->value != nullptr &&
           (literal->value->kind == EE_LiteralValue::String || literal->value->kind == EE_LiteralValue::WideString);
}

// A string literal as a pointer (in parentheses, cast to a pointer type):
// the literal; any other operand as it is.
EE_Expression& evaluator::heldLiteral(EE_Expression& operand)
{
    EE_Expression* e = &withoutParentheses(operand);
    for (EE_CastExpression* cast = e->asCastExpression();
         cast != nullptr && cast->operand != nullptr && cast->typeDescriptor != nullptr &&
         isPointerKind(cast->typeDescriptor->kind);
         cast = e->asCastExpression())
        e = &withoutParentheses(*cast->operand);
    return *e;
}

// The evaluator holds a C string literal itself: its address is in no
// storage of the program, and only its being no null pointer is known.
EE_Expression& EE_ExpressionEvaluator::literalAddressTested(EE_Expression& operand)
{
    if (cobol() || fortran() || !evaluator::isStringLiteral(evaluator::heldLiteral(operand)))
        return operand;
    return analyze(evaluator::literalOfSpelling(services, "1", services.signedIntTypeDescriptor()), LoadValue);
}

EE_Expression* EE_ExpressionEvaluator::literalAddressCompared(EE_BinaryExpression& node)
{
    if (cobol() || fortran())
        return nullptr;
    EE_Expression& left = evaluator::heldLiteral(*node.left);
    EE_Expression& right = evaluator::heldLiteral(*node.right);
    const bool leftLiteral = evaluator::isStringLiteral(left);
    const bool rightLiteral = evaluator::isStringLiteral(right);
    if (!leftLiteral && !rightLiteral)
        return nullptr;
    EE_Expression& literal = leftLiteral ? left : right;
    EE_Expression& other = leftLiteral ? right : left;
    // A null pointer constant, or an address of the program's (never the
    // literal's), differs from it; two literals or an order are unknown.
    EE_LiteralExpression* constant = other.asLiteralExpression();
    const bool nullConstant = constant != nullptr && constant->value != nullptr && other.typeDescriptor != nullptr &&
                              services.isIntegral(*other.typeDescriptor) &&
                              std::string(constant->value->signature().data()) == "0";
    const bool equality = node.kind == BE::Equal || node.kind == BE::NotEqual;
    if (!equality || evaluator::isStringLiteral(other) ||
        !(nullConstant || (isPointer(other) && !hasSideEffects(other))))
        throw new ParseError(ParseError::t_literalAddress, literal.typedText().data());
    return &analyze(
        evaluator::literalOfSpelling(services, node.kind == BE::Equal ? "0" : "1", services.signedIntTypeDescriptor()),
        LoadValue);
}

void evaluator::refuseReceiverWithoutStorage(EE_DebuggerServices& services, EE_Expression& receiver)
{
    EE_Expression* e = &receiver;
    while (EE_ParenthesesExpression* p = e->asParenthesesExpression())
        e = &required(p->inner);
    const EE_Declaration* declaration = declarationNamed(*e);
    const bool constant = (declaration != nullptr && declaration->isConstant()) || isUpcThreadValue(*e);
    // C++ takes these as lvalues: the evaluator does not store through them.
    if (!constant && EE_currentLanguage() == EE_LanguageCPP && computedLvalue(*e))
        throw new ParseError(ParseError::t_formNotStored, e->typedText().data());
    if (constant || (!services.isCobol() && !services.isFortran() && !designatesStorage(*e)))
        throw new ParseError(ParseError::t_noStorage, e->typedText().data());
}

namespace {

bool hexadecimalLiteralType(const TD& t)
{
    const TypeItem* item = EE_OstrelTypeDescriptor::typeOf(t);
    return item != nullptr && item->isHexadecimalLiteral();
}

bool numericReceiver(const TD& t)
{
    return t.kind == TD::PackedDecimal || t.kind == TD::FixedPointBinary || t.kind == TD::ZonedDecimal ||
           t.kind == TD::NationalDecimal || in(t.kind, TD::Float, TD::HexLongDouble) || t.kind == TD::ExternalFloat ||
           t.kind == TD::NationalExternalFloat || t.kind == TD::NumericEdited || t.kind == TD::NationalNumericEdited;
}

bool decimalKind(const TD& t)
{
    return t.kind == TD::PackedDecimal || t.kind == TD::FixedPointBinary || t.kind == TD::ZonedDecimal ||
           t.kind == TD::NationalDecimal;
}

std::string categoryOf(const EE_Expression& e)
{
    const TD& t = *e.typeDescriptor;
    if (figurativeKind(e) != 0)
        return "figurative constant";
    switch (t.kind) {
    case TD::Class: return "group";
    case TD::AlphanumericString: return e.asLiteralExpression() != nullptr ? "alphanumeric literal" : "alphanumeric";
    case TD::NationalString: return e.asLiteralExpression() != nullptr ? "national literal" : "national";
    case TD::AlphanumericEdited: return "alphanumeric-edited";
    case TD::NumericEdited: return "numeric-edited";
    case TD::NationalEdited: return "national-edited";
    case TD::NationalNumericEdited: return "national numeric-edited";
    case TD::ExternalFloat:
    case TD::NationalExternalFloat: return "external floating-point";
    case TD::IndexName: return "index name";
    case TD::IndexDataItem: return "index data item";
    case TD::DbcsString: return e.asLiteralExpression() != nullptr ? "DBCS literal" : "DBCS";
    case TD::DbcsEdited: return "DBCS-edited";
    default: break;
    }
    if (isPointerKind(t.kind))
        return "pointer";
    if (in(t.kind, TD::Float, TD::HexLongDouble))
        return "floating-point";
    if (in(t.kind, TD::Char, TD::UnsignedLongLong))
        return "integer";
    if (decimalKind(t))
        return t.scale < 0 ? "numeric with decimal places" : "numeric";
    return "of another category";
}

std::string writtenCobol(EE_Expression& e);

// An operand as written (LENGTH OF as the user wrote it) with its category.
std::string shownWithCategory(EE_Expression& e)
{
    std::string shown = writtenCobol(e);
    if (const EE_UnaryExpression* u = e.asUnaryExpression();
        u != nullptr && u->kind == EE_UnaryExpression::SizeofOperand && u->operand != nullptr)
        shown = "LENGTH OF " + std::string(u->operand->signature(1).data());
    return shown + " (" + categoryOf(e) + ")";
}

// The text of a refused move: what is moved and where, with their categories.
std::string refusedMove(EE_Expression& sender, EE_Expression& receiver)
{
    return shownWithCategory(sender) + " into " + shownWithCategory(receiver);
}

// The text of a refused relation: both operands as analysed, before any
// conversion, each with its category, and the relation between them.
std::string refusedRelation(BE::Kind kind, EE_Expression& left, EE_Expression& right)
{
    const char* relation = " = ";
    switch (kind) {
    case BE::NotEqual: relation = " NOT = "; break;
    case BE::GreaterOrEqual: relation = " >= "; break;
    case BE::LessOrEqual: relation = " <= "; break;
    case BE::Greater: relation = " > "; break;
    case BE::Less: relation = " < "; break;
    default: break;
    }
    return shownWithCategory(left) + relation + shownWithCategory(right);
}

} // namespace

EE_Expression& EE_ExpressionEvaluator::analyzeComparisonOperators(EE_BinaryExpression& node, LoadContext context)
{
    if (context == LoadAddress)
        throw EE_Exception(EE_Exception::InternalFailure, &node);
    refuseCobolConditionValue(required(node.left));
    refuseCobolConditionValue(required(node.right));
    node.left = &decayedArray(analyze(required(node.left), LoadValue));
    node.right = &decayedArray(analyze(required(node.right), LoadValue));
    refuseFortranWholeArray(*node.left, node);
    refuseFortranWholeArray(*node.right, node);
    if (EE_Expression* text = fortranTextComparison(node))
        return *text;
    if (EE_Expression* answered = literalAddressCompared(node))
        return *answered;
    if (fortran()) {
        // A LOGICAL compares with a LOGICAL only, and has no order.
        const bool leftLogical = services.isLogical(*node.left->typeDescriptor);
        const bool rightLogical = services.isLogical(*node.right->typeDescriptor);
        if (leftLogical != rightLogical)
            throw EE_Exception(EE_Exception::UnexpectedType, leftLogical ? node.left : node.right);
        if (leftLogical && node.kind >= BE::GreaterOrEqual && node.kind <= BE::Less)
            throw EE_Exception(EE_Exception::UnexpectedType, node.left);
    }
    const bool cobol = this->cobol();
    // A refused COBOL relation names both operands as written, each with its
    // category (the conversions below would name one, or a cast of it).
    EE_Expression& leftOperand = *node.left;
    EE_Expression& rightOperand = *node.right;
    auto refuseRelation = [&]() {
        throw new ParseError(ParseError::t_unexpectedOperation,
                             refusedRelation(node.kind, leftOperand, rightOperand).c_str());
    };
    if (figurativeKind(*node.left) != 0 && figurativeKind(*node.right) != 0) {
        if (cobol)
            refuseRelation();
        throw EE_Exception(EE_Exception::UnexpectedType, node.left);
    }
    if (node.kind >= BE::GreaterOrEqual && node.kind <= BE::Less) {
        for (EE_Expression* operand : {node.left, node.right}) {
            if (cobol && isPointer(*operand))
                refuseRelation();
            if (services.isComplex(*operand->typeDescriptor))
                throw EE_Exception(EE_Exception::InternalFailure, &node);
        }
    }
    if (isPointer(*node.left) && isPointer(*node.right)) {
        refuseOtherSharedPointee(*node.left, *node.right);
        // The left takes the right's type, and the right then agrees with it:
        // the two addresses are compared as pointers of one type.
        node.left = &analyze(pointerConversion(*node.left, *node.right->typeDescriptor), LoadValue);
        node.right = &analyze(pointerConversion(*node.right, *node.left->typeDescriptor), LoadValue);
    } else if (isPointer(*node.left)) {
        node.right = &convertedTo(node.left->typeDescriptor, *node.right);
    } else if (isPointer(*node.right)) {
        node.left = &convertedTo(node.right->typeDescriptor, *node.left);
    } else if (cobol) {
        // NULL compares with a pointer only.
        if (isNullConstant(*node.left) || isNullConstant(*node.right))
            refuseRelation();
        // A machine integer (LENGTH OF) compares with a number only: with
        // text, a group or a figurative constant it has no common form.
        for (EE_Expression* operand : {node.left, node.right}) {
            const EE_Expression* other = operand == node.left ? node.right : node.left;
            const unsigned k = other->typeDescriptor->kind;
            const bool text = k == TD::Class || k == TD::AlphanumericString || k == TD::NationalString ||
                              k == TD::AlphanumericEdited || k == TD::NumericEdited || k == TD::NationalEdited ||
                              k == TD::NationalNumericEdited || in(k, TD::DbcsString, TD::DbcsEdited);
            if (in(operand->typeDescriptor->kind, TD::Char, TD::UnsignedLongLong) &&
                (figurativeKind(*other) != 0 || text || services.isGroup(*other->typeDescriptor)))
                refuseRelation();
        }
        // A floating item met by a decimal number compares in its own format:
        // the number is converted as a move into that item converts it, so
        // that after MOVE AMT TO RATE the two are equal.
        auto floatingItem = [](const TD& t) {
            return in(t.kind, TD::Float, TD::Double) || in(t.kind, TD::HexFloat, TD::HexDouble);
        };
        auto decimalNumber = [](const TD& t) {
            return t.kind == TD::PackedDecimal || t.kind == TD::FixedPointBinary || t.kind == TD::ZonedDecimal ||
                   t.kind == TD::NationalDecimal;
        };
        if (floatingItem(*node.left->typeDescriptor) && decimalNumber(*node.right->typeDescriptor))
            node.right = &convertedTo(node.left->typeDescriptor, *node.right);
        else if (floatingItem(*node.right->typeDescriptor) && decimalNumber(*node.left->typeDescriptor))
            node.left = &convertedTo(node.right->typeDescriptor, *node.left);
        for (EE_Expression** slot : {&node.left, &node.right}) {
            if (!services.isGroup(*(*slot)->typeDescriptor) && services.isArithmetic(*(*slot)->typeDescriptor))
                *slot = &analyze(integralPromotion(**slot), LoadValue);
        }
        // An integer literal met by text compares as the digits it was
        // written with, leading zeros included.
        auto text = [](const EE_Expression& e) {
            const unsigned k = e.typeDescriptor->kind;
            return figurativeKind(e) == 0 &&
                   (k == TD::Class || k == TD::AlphanumericString || k == TD::NationalString ||
                    k == TD::AlphanumericEdited || k == TD::NumericEdited || k == TD::NationalEdited ||
                    k == TD::NationalNumericEdited);
        };
        for (EE_Expression** slot : {&node.left, &node.right}) {
            EE_Expression* other = slot == &node.left ? node.right : node.left;
            if (!text(*other))
                continue;
            try {
                if (EE_Expression* digits = writtenDigitsAsText(**slot, *other))
                    *slot = digits;
            } catch (const EE_Exception&) {
                refuseRelation();
            }
        }
        if (!relationalConversion(&node.left, &node.right) || !relationalConversion(&node.right, &node.left))
            refuseRelation();
        if (services.isGroup(*node.right->typeDescriptor) && !services.isGroup(*node.left->typeDescriptor)) {
            BE::Kind mirrored = node.kind;
            switch (node.kind) {
            case BE::GreaterOrEqual: mirrored = BE::LessOrEqual; break;
            case BE::LessOrEqual: mirrored = BE::GreaterOrEqual; break;
            case BE::Greater: mirrored = BE::Less; break;
            case BE::Less: mirrored = BE::Greater; break;
            default: break;
            }
            EE_BinaryExpression* swapped = services.createBinaryExpression(mirrored, node.right, node.left);
            return *analyze(required(swapped));
        }
    } else {
        node.left = &integralPromotion(*node.left);
        node.right = &integralPromotion(*node.right);
        node.left = &analyze(arithmeticConversion(*node.left, *node.right->typeDescriptor, 0), LoadValue);
        node.right = &analyze(arithmeticConversion(*node.right, *node.left->typeDescriptor, 0), LoadValue);
    }
    node.typeDescriptor = services.boolTypeDescriptor();
    node.analyzed = 1;
    return node;
}

namespace {

// A relation, or relations combined by AND, OR or NOT (parentheses stepped
// into).
bool isRelationOrCombination(EE_Expression& e)
{
    if (EE_BinaryExpression* binary = e.asBinaryExpression()) {
        switch (binary->kind) {
        case BE::LogicalOr:
        case BE::LogicalAnd:
        case BE::Equal:
        case BE::NotEqual:
        case BE::GreaterOrEqual:
        case BE::LessOrEqual:
        case BE::Greater:
        case BE::Less: return true;
        default: return false;
        }
    }
    EE_UnaryExpression* unary = e.asUnaryExpression();
    return unary != nullptr && unary->kind == EE_UnaryExpression::LogicalNot;
}

// A COBOL condition or arithmetic expression as written, for a message (a
// COBOL operation's own signature is its left operand alone).
std::string writtenCobol(EE_Expression& e)
{
    if (EE_ParenthesesExpression* p = e.asParenthesesExpression())
        return p->inner != nullptr ? "(" + writtenCobol(*p->inner) + ")" : "()";
    if (EE_UnaryExpression* unary = e.asUnaryExpression(); unary != nullptr && unary->operand != nullptr) {
        if (unary->kind == EE_UnaryExpression::LogicalNot)
            return "NOT " + writtenCobol(*unary->operand);
        if (unary->kind == EE_UnaryExpression::Negate)
            return "- " + writtenCobol(*unary->operand);
    }
    EE_BinaryExpression* binary = e.asBinaryExpression();
    if (binary == nullptr || binary->left == nullptr || binary->right == nullptr)
        return e.signature(1).data();
    // Reference modification: NAME(start:) and NAME(start:length).
    if (binary->kind == BE::RefModStart)
        return writtenCobol(*binary->left) + "(" + writtenCobol(*binary->right) + ":)";
    if (binary->kind == BE::RefModLength) {
        std::string part = writtenCobol(*binary->left);
        if (!part.empty() && part.back() == ')')
            part.pop_back();
        return part + writtenCobol(*binary->right) + ")";
    }
    const char* op = nullptr;
    switch (binary->kind) {
    case BE::LogicalOr: op = " OR "; break;
    case BE::LogicalAnd: op = " AND "; break;
    case BE::Equal: op = " = "; break;
    case BE::NotEqual: op = " NOT = "; break;
    case BE::GreaterOrEqual: op = " >= "; break;
    case BE::LessOrEqual: op = " <= "; break;
    case BE::Greater: op = " > "; break;
    case BE::Less: op = " < "; break;
    case BE::Add: op = " + "; break;
    case BE::Subtract: op = " - "; break;
    case BE::Multiply: op = " * "; break;
    case BE::Divide: op = " / "; break;
    case BE::Power: op = " ** "; break;
    default: return e.signature(1).data();
    }
    return writtenCobol(*binary->left) + op + writtenCobol(*binary->right);
}

} // namespace

// A COBOL condition stands where a value is needed (an operand of
// arithmetic or of a relation, a sender, a source, a subscript, a reference
// modification's position or length): a relation, a combination of
// conditions or a condition name, subscripted or not, is only true or false.
void EE_ExpressionEvaluator::refuseCobolConditionValue(EE_Expression& operand)
{
    if (!cobol())
        return;
    EE_Expression* e = &evaluator::withoutParentheses(operand);
    bool condition = isRelationOrCombination(*e);
    while (EE_BinaryExpression* binary = e->asBinaryExpression()) {
        if (binary->kind != BE::Subscript || binary->left == nullptr)
            break;
        e = &evaluator::withoutParentheses(*binary->left);
    }
    if (!condition && !namesConditionName(*e))
        return;
    throw new ParseError(ParseError::t_conditionAsNumber, writtenCobol(operand).c_str());
}

void EE_ExpressionEvaluator::requireCobolCondition(EE_Expression& operand)
{
    EE_Expression* e = &operand;
    while (EE_ParenthesesExpression* inner = e->asParenthesesExpression())
        e = &required(inner->inner);
    bool condition = namesConditionName(*e) || isRelationOrCombination(*e);
    if (EE_BinaryExpression* binary = e->asBinaryExpression(); binary != nullptr && binary->kind == BE::Subscript)
        condition = binary->left != nullptr && namesConditionName(*binary->left);
    if (condition)
        return;
    // Copied by the build's failure before the next refusal on this thread.
    std::string& text = threadOwned<std::string>([] {});
    text = e->signature(1).data();
    text += " (no condition: abbreviated combined relations are not supported, write each relation in full)";
    throw EE_ParseException(EE_ParseException::SyntaxError, text.c_str());
}

EE_Expression& EE_ExpressionEvaluator::analyzeLogicalOperators(EE_BinaryExpression& node, LoadContext context)
{
    if (context == LoadAddress)
        throw EE_Exception(EE_Exception::InternalFailure, &node);
    if (cobol()) {
        requireCobolCondition(required(node.left));
        requireCobolCondition(required(node.right));
    }
    for (EE_Expression** slot : {&node.left, &node.right}) {
        EE_Expression& operand = literalAddressTested(analyze(required(*slot), LoadValue));
        if (fortran()) {
            refuseFortranWholeArray(operand, node);
            if (!services.isLogical(*operand.typeDescriptor))
                throw EE_Exception(EE_Exception::UnexpectedType, &operand);
            // The right operand's value is the result when the left one does
            // not decide it: a LOGICAL of another kind is converted to the
            // truth value the left operand's decision gives.
            const bool convert =
                slot == &node.right && !services.isSameAs(*operand.typeDescriptor, *services.boolTypeDescriptor());
            *slot = convert ? &convertedTo(services.boolTypeDescriptor(), operand) : &operand;
        } else if (isPointer(operand)) {
            // The left operand is only tested; the right one's value is the
            // result, so a pointer there becomes a truth value as well.
            *slot = slot == &node.right ? &convertedTo(services.boolTypeDescriptor(), operand) : &operand;
        } else if (services.isArithmetic(*operand.typeDescriptor)) {
            *slot = &convertedTo(services.boolTypeDescriptor(), analyze(integralPromotion(operand), LoadValue));
        } else {
            throw EE_Exception(EE_Exception::UnexpectedType, &operand);
        }
    }
    if (!services.supportsAssignment() && hasSideEffects(*node.left))
        throw EE_Exception(EE_Exception::InternalFailure, &node);
    node.typeDescriptor = services.boolTypeDescriptor();
    node.analyzed = 1;
    return node;
}

bool EE_ExpressionEvaluator::cobolAssignable(EE_Expression& receiver, EE_Expression& sender)
{
    const TD& to = *receiver.typeDescriptor;
    const TD& from = *sender.typeDescriptor;
    const unsigned r = to.kind;
    const unsigned s = from.kind;
    const bool isNull = isNullConstant(sender);
    auto digitItemWithoutFraction = [&] {
        return (s == TD::PackedDecimal || s == TD::FixedPointBinary || s == TD::ZonedDecimal ||
                s == TD::NationalDecimal) &&
               from.scale >= 0;
    };
    switch (r) {
    case TD::Pointer:
        if (s == TD::Pointer && (pointerFlags(from) & 4) == (pointerFlags(to) & 4))
            return true;
        return s == TD::AddressOfReference || isNull;
    case TD::Reference: return s == TD::Reference || s == TD::AddressOfReference || isNull;
    case TD::AddressOfReference:
        if (s == TD::Pointer && (pointerFlags(from) & 7) == 0)
            return true;
        return s == TD::AddressOfReference || isNull;
    case TD::Class:
        // A number written with fraction digits has no text a group could take.
        if (sender.asLiteralExpression() != nullptr && in(s, TD::PackedDecimal, TD::FixedPointBinary) && from.scale < 0)
            return false;
        return !(s == TD::Pointer || s == TD::Reference || s == TD::IndexName || s == TD::IndexDataItem ||
                 s == TD::AddressOfReference);
    case TD::AlphanumericString:
    case TD::AlphanumericEdited:
        if (isNull)
            return false;
        if (s == TD::Class || s == TD::AlphanumericString || s == TD::AlphanumericEdited)
            return true;
        if (digitItemWithoutFraction() || s == TD::NumericEdited || s == TD::NationalNumericEdited)
            return r == TD::AlphanumericEdited || stringFlag8(to);
        return false;
    case TD::HexFloat:
    case TD::HexDouble:
    case TD::HexLongDouble:
    case TD::PackedDecimal:
    case TD::FixedPointBinary:
    case TD::ZonedDecimal:
    case TD::NationalDecimal:
    case TD::ExternalFloat:
    case TD::NumericEdited:
    case TD::NationalExternalFloat:
    case TD::NationalNumericEdited:
        if (isNull)
            return false;
        if (s == TD::Pointer || s == TD::Reference || s == TD::Array || s == TD::AlphanumericEdited ||
            s == TD::NationalEdited || in(s, TD::DbcsString, TD::AddressOfReference))
            return false;
        if (s == TD::AlphanumericString && figurativeKind(sender) == 0)
            return stringFlag8(from);
        return true;
    case TD::IndexName: return services.isIntegral(from);
    case TD::IndexDataItem: return s == TD::IndexName || s == TD::IndexDataItem;
    case TD::DbcsString:
    case TD::DbcsEdited:
        if (isNull)
            return false;
        // SPACE fills a DBCS item with DBCS spaces, HIGH-VALUE and
        // LOW-VALUE with their bytes (0xFF, 0x00); no other figurative
        // constant has a DBCS form.
        if (s == TD::AlphanumericString) {
            const unsigned fig = figurativeKind(sender);
            return fig == 109 || fig == 124 || fig == 103 || fig == 120 || fig == 105 || fig == 121;
        }
        return s == TD::Class || s == TD::DbcsString || s == TD::DbcsEdited;
    default: return true;
    }
}

// A COBOL move that would fail whatever the data holds is refused here, so
// that no such statement validates as one that stores a value: a figurative
// constant whose character is no digit (SPACE, HIGH-VALUE, LOW-VALUE, QUOTE)
// into a numeric item (the zero it gave was never asked for), an alphanumeric or
// national literal that is not a number into a numeric item, a number with
// decimal places or a floating value into national text, a numeric-edited
// value into a number, text into a numeric-edited item, a machine
// integer into a group or national text, an index name into anything but a
// number or an index, an index data item into anything but an index (its
// value names no occurrence of a table it does not know).
void EE_ExpressionEvaluator::refuseCobolMove(EE_Expression& receiver, EE_Expression& sender)
{
    const TD& to = *receiver.typeDescriptor;
    const TD& from = *sender.typeDescriptor;
    auto edited = [](const TD& t) { return t.kind == TD::NumericEdited || t.kind == TD::NationalNumericEdited; };
    const bool index = to.kind == TD::IndexName || to.kind == TD::IndexDataItem;
    bool refused = false;
    if (from.kind == TD::IndexDataItem) {
        refused = !index;
    } else if (from.kind == TD::IndexName) {
        refused = !index && !numericReceiver(to);
    } else if (edited(from) && numericReceiver(to)) {
        // A numeric-edited value is never read back as a number (de-edited).
        refused = true;
    } else if (edited(to) && figurativeKind(sender) == 0 &&
               (from.kind == TD::AlphanumericString || from.kind == TD::NationalString ||
                from.kind == TD::AlphanumericEdited || from.kind == TD::NationalEdited)) {
        // Text reaches an edited picture only by being read as digits.
        refused = true;
    } else if (in(from.kind, TD::Char, TD::UnsignedLongLong) &&
               (to.kind == TD::Class || to.kind == TD::NationalString)) {
        // A machine integer (LENGTH OF) has no text a group or national
        // item could take.
        refused = true;
    } else if (numericReceiver(to)) {
        if (const unsigned fig = figurativeKind(sender); fig != 0 && fig != 106 && fig != 122) {
            const EE_FigConstantExpression* constant = sender.asFigConstantExpression();
            const auto& value = *static_cast<const EE_OstrelFigConstant*>(constant->value);
            const unsigned char byte = value.text.length() > 0 ? static_cast<unsigned char>(value.text.data()[0]) : 0;
            // ZERO only: SPACE has no digit either, in any numeric item.
            refused = byte != 0xF0;
        } else if (fig == 0 && from.kind == TD::AlphanumericString && sender.asLiteralExpression() != nullptr &&
                   !hexadecimalLiteralType(from)) {
            // Read as the move reads it: blanks left out, a leading sign
            // and a decimal point kept.
            const auto& literal = *static_cast<const EE_OstrelLiteralValue*>(sender.asLiteralExpression()->value);
            refused = !textbytes::numberText(reinterpret_cast<const unsigned char*>(literal.text.data()),
                                             literal.text.length());
        } else if (fig == 0 && from.kind == TD::NationalString && sender.asLiteralExpression() != nullptr) {
            const auto& literal = *static_cast<const EE_OstrelLiteralValue*>(sender.asLiteralExpression()->value);
            for (std::size_t k = 0; k + 1 < literal.text.length() && !refused; k += 2) {
                const unsigned unit = static_cast<unsigned>(static_cast<unsigned char>(literal.text.data()[k])) << 8 |
                                      static_cast<unsigned char>(literal.text.data()[k + 1]);
                refused = unit != 0x0020 && (unit < 0x0030 || unit > 0x0039);
            }
        }
    } else if (to.kind == TD::NationalString) {
        refused = (decimalKind(from) && from.scale < 0) || in(from.kind, TD::Float, TD::HexLongDouble);
    }
    if (refused)
        throw new ParseError(ParseError::t_unexpectedOperation, refusedMove(sender, receiver).c_str());
}

EE_Expression* EE_ExpressionEvaluator::writtenDigitsAsText(EE_Expression& operand, EE_Expression& receiver)
{
    EE_LiteralExpression* literal = operand.asLiteralExpression();
    const TD* type = operand.typeDescriptor;
    if (!cobol() || literal == nullptr || literal->value == nullptr || type == nullptr ||
        (type->kind != TD::PackedDecimal && type->kind != TD::FixedPointBinary))
        return nullptr;
    const EE_ArenaString& spelling = static_cast<const EE_OstrelLiteralValue*>(literal->value)->spelling;
    std::string digits;
    bool point = false;
    for (std::size_t i = 0; i < spelling.length(); ++i) {
        const char c = spelling.data()[i];
        if (c >= '0' && c <= '9')
            digits.push_back(c);
        point = point || c == '.' || c == ',';
    }
    if (digits.size() <= type->digits)
        return nullptr;
    if (point)
        throw EE_Exception(EE_Exception::UnexpectedType, &receiver);
    EE_TypeDescriptor* text = services.findOrCreateCharstringTypeDescriptor(
        TD::AlphanumericString, static_cast<unsigned>(digits.size()), false, false, false, nullptr);
    return &analyze(evaluator::literalOfSpelling(services, "'" + digits + "'", text), LoadValue);
}

namespace {

// A type's name for a message: the program's own name, else its kind's.
std::string typeNameOf(const TD& type)
{
    const TypeItem* item = EE_OstrelTypeDescriptor::typeOf(type);
    const char* name = item != nullptr ? item->demangledTypeName() : nullptr;
    return name != nullptr ? name : "";
}

// C++ stores into an enumeration only a value of that enumeration (an
// enumerator, a variable, a cast): a number, another enumeration or the
// arithmetic of a compound assignment is converted only by a cast. C
// converts them; a store from text (an update of a tree node, which has no
// cast to offer) is no assignment and is not checked here: the number is
// converted by the enumeration's size.
void refuseImplicitEnumeration(EE_DebuggerServices& services, EE_BinaryExpression& node, bool fromText)
{
    if (EE_currentLanguage() != EE_LanguageCPP || fromText)
        return;
    const TD& to = *node.left->typeDescriptor;
    const TD& from = *node.right->typeDescriptor;
    if (to.kind != TD::Enumeration)
        return;
    const bool plain = node.kind == BE::Assign;
    if (plain && services.isSameAs(to, from))
        return;
    std::string value = node.right->typedText().data();
    if (plain) {
        const std::string name = typeNameOf(from);
        if (!name.empty())
            value += " (" + name + ")";
    } else {
        value += " (the arithmetic of " + std::string(node.typedText().data()) + ", not an enumeration)";
    }
    throw new ParseError(ParseError::t_notEnumerator, value.c_str(), typeNameOf(to).c_str());
}

} // namespace

void EE_ExpressionEvaluator::refuseOtherSharedPointee(const EE_Expression& left, const EE_Expression& right) const
{
    const TD& l = *left.typeDescriptor;
    const TD& r = *right.typeDescriptor;
    if (!services.isPointerToShared(l) && !services.isPointerToShared(r))
        return;
    if (!isPointerKind(l.kind) || !isPointerKind(r.kind))
        return;
    if (services.isSameAs(l, r) && services.pointeeBlockFactor(l) == services.pointeeBlockFactor(r))
        return;
    throw new ParseError(ParseError::t_differentSharedPointees, typeNameOf(l).c_str(), typeNameOf(r).c_str());
}

EE_Expression& EE_ExpressionEvaluator::analyzeAssignOperators(EE_BinaryExpression& node, LoadContext context)
{
    EE_Expression* left = &required(node.left);
    while (EE_ParenthesesExpression* p = left->asParenthesesExpression())
        left = &required(p->inner);
    node.left = left;
    // A condition name set to TRUE is named with its conditional variable's
    // subscripts.
    if (EE_MemberExpression* member = node.left->asMemberExpression();
        member != nullptr && cobol() && namesConditionName(*member))
        refuseMissingSubscripts(*member, LoadAddress);
    if (EE_Expression* expansion = services.expandConditionNameExpression(*node.left, 1)) {
        EE_LiteralExpression* literal = node.right != nullptr ? node.right->asLiteralExpression() : nullptr;
        if (literal == nullptr || literal->value != services.findOrCreateTrueLiteralValue())
            throw EE_Exception(EE_Exception::InvalidOperand, node.left);
        return analyze(*expansion, context);
    }
    // A condition name without its expansion has no storage of its own to
    // receive a value: storing there would overwrite its conditional variable.
    if (namesConditionName(*node.left))
        throw EE_Exception(EE_Exception::InvalidOperand, node.left);
    // A Fortran constant is read before its analysis converts its parts.
    FortranConstant constant;
    const bool storesConstant = fortran() && node.kind == BE::Assign && fortranConstant(required(node.right), constant);
    if (storesConstant) {
        constant.statement = node.typedText().data();
        constant.receiver = node.left->typedText().data();
    }
    refuseCobolConditionValue(required(node.right));
    EE_Expression* analysedLeft = &analyze(*node.left, LoadAddress);
    EE_Expression* analysedRight = &analyze(required(node.right), LoadValue);
    if (analysedLeft->typeDescriptor == nullptr || analysedRight->typeDescriptor == nullptr)
        throw EE_Exception(EE_Exception::InternalFailure);
    node.left = analysedLeft;
    node.right = analysedRight;
    // Refused here, not when the store fails: a constant (an enumerator), a
    // value computed from others, a string literal held by the evaluator.
    evaluator::refuseReceiverWithoutStorage(services, *node.left);
    refuseImplicitEnumeration(services, node, &node == storedValue_);
    if (!cobol() && !fortran() && node.kind == BE::Assign && evaluator::isStringLiteral(*node.right))
        throw new ParseError(ParseError::t_notStorable, node.right->typedText().data(), node.left->typedText().data());
    if (EE_Expression* text = fortranTextAssignment(node))
        return *text;
    // A whole array sends no value (a receiver that is one is refused below).
    if (!fortranWholeArray(*node.left))
        refuseFortranWholeArray(*node.right, node);
    // A LOGICAL receives a LOGICAL only, and a number no LOGICAL.
    if (fortran() && node.kind == BE::Assign &&
        services.isLogical(*node.left->typeDescriptor) != services.isLogical(*node.right->typeDescriptor))
        throw EE_Exception(EE_Exception::UnexpectedType, node.right);
    if (fortran()) {
        // A whole array, or a part of one, receives no value here: its name
        // stands for the address of its first element (the store wrote an
        // address over it).
        const unsigned receiver = node.left->typeDescriptor->kind;
        if (receiver == TD::Pointer || receiver == TD::Array)
            throw EE_Exception(EE_Exception::UnexpectedType, node.left);
        // A COMPLEX value gives a REAL or an INTEGER its real part.
        if (node.kind == BE::Assign && services.isComplex(*node.right->typeDescriptor) &&
            !services.isComplex(*node.left->typeDescriptor) && services.isArithmetic(*node.left->typeDescriptor))
            node.right =
                &analyze(required(services.createUnaryExpression(EE_UnaryExpression::RealPart, node.right)), LoadValue);
    }
    const bool cobol = this->cobol();
    EE_TypeDescriptor* receiving = node.left->typeDescriptor;
    if (receiving->kind == TD::Pointer)
        node.right = &decayedArray(*node.right);
    if (!cobol && receiving->kind == TD::AlphanumericString &&
        in(node.right->typeDescriptor->kind, TD::Float, TD::HexLongDouble))
        throw EE_Exception(EE_Exception::UnexpectedType, &node);
    if (cobol) {
        // An integer literal moves into text as the digits it was written
        // with, leading zeros included, as an item of that many digits does.
        const unsigned receiver = receiving->kind;
        if (receiver == TD::Class || receiver == TD::AlphanumericString || receiver == TD::AlphanumericEdited ||
            receiver == TD::NationalString || receiver == TD::NationalEdited)
            if (EE_Expression* digits = writtenDigitsAsText(*node.right, *node.left))
                node.right = digits;
        if (!cobolAssignable(*node.left, *node.right))
            throw EE_Exception(EE_Exception::UnexpectedType, node.left);
        refuseCobolMove(*node.left, *node.right);
        // A machine integer (LENGTH OF) reaches an edited, external
        // floating-point or index name receiver as a decimal number of its
        // digits; an index name reaches an edited or floating receiver as its
        // occurrence number.
        const bool editedOrFloat =
            receiving->kind == TD::NumericEdited || receiving->kind == TD::NationalNumericEdited ||
            receiving->kind == TD::ExternalFloat || receiving->kind == TD::NationalExternalFloat ||
            in(receiving->kind, TD::Float, TD::HexLongDouble);
        const TD::Kind sentKind = node.right->typeDescriptor->kind;
        if ((editedOrFloat && (in(sentKind, TD::Char, TD::UnsignedLongLong) || sentKind == TD::IndexName)) ||
            (receiving->kind == TD::IndexName && in(sentKind, TD::Char, TD::UnsignedLongLong)))
            node.right = &convertedTo(
                services.findOrCreateFixedPointTypeDescriptor(TD::PackedDecimal, 20, 0, true, EE_DecimalSignTrailing),
                *node.right);
        if (isNationalGroup(*receiving))
            receiving = services.findOrCreateNationalStringTypeDescriptor(*receiving);
        const TD& sent = *node.right->typeDescriptor;
        if (isNationalGroup(sent)) {
            node.right = &convertedTo(services.findOrCreateNationalStringTypeDescriptor(sent), *node.right);
        } else if (sent.kind == TD::Class && receiving->kind != TD::Class) {
            // A group sends its bytes into the receiving item's storage, cut or
            // padded to it, whatever the item's class; the item keeps its type.
            // A JUSTIFIED RIGHT item takes them on the right, as from any
            // sender, single-byte spaces before them.
            EE_TypeDescriptor* bytes = justifiedText(*receiving) ? receiving
                                       : justifiedNational(*receiving)
                                           ? services.findOrCreateJustifiedCharstringTypeDescriptor(*receiving)
                                           : services.findOrCreateCharstringTypeDescriptor(*receiving);
            node.right = &convertedTo(bytes, *node.right);
            node.typeDescriptor = receiving;
            node.analyzed = 1;
            return node;
        } else if (receiving->kind == TD::Class && node.right->asLiteralExpression() != nullptr &&
                   in(sent.kind, TD::PackedDecimal, TD::FixedPointBinary) && sent.scale >= 0) {
            // A number written in the statement moves into a group as the text
            // of its digits.
            node.right = &convertedTo(services.findOrCreateCharstringTypeDescriptor(TD::AlphanumericString, sent.digits,
                                                                                    false, false, false, nullptr),
                                      *node.right);
        }
    }
    if (fortran() && isPointerKind(receiving->kind) && receiving->kind == TD::FortranPointer) {
        // A Fortran pointer receives through its target; an array target takes
        // its elements.
        EE_TypeDescriptor* target = receiving->next;
        if (target == nullptr)
            throw EE_Exception(EE_Exception::InternalFailure);
        if (target->kind == TD::Array) {
            if (target->next == nullptr)
                throw EE_Exception(EE_Exception::InternalFailure);
            target = services.findOrCreatePointerTypeDescriptor(*target->next, 0);
        }
        receiving = target;
    }
    if (storesConstant)
        refuseFortranConstantOutOfRange(*receiving, constant);
    if (!cobol && node.kind != BE::Assign && node.kind != BE::CobolSet)
        return compoundAssignment(node, *receiving);
    if (!cobol && !fortran()) {
        // An array receives nothing as a whole (its address would be written
        // over its first elements); a scalar receives no structure or array, a
        // pointer no floating value, a floating item no pointer.
        EE_Name* receiverName = nullptr;
        if (EE_NameExpression* n = node.left->asNameExpression())
            receiverName = n->name;
        else if (EE_MemberExpression* m = node.left->asMemberExpression())
            receiverName = m->member;
        const TD* declared = receiverName != nullptr && receiverName->declaration != nullptr
                                 ? receiverName->declaration->setTypeDescriptor()
                                 : nullptr;
        if (receiving->kind == TD::Array || (declared != nullptr && declared->kind == TD::Array))
            throw EE_Exception(EE_Exception::UnexpectedType, node.left);
        const TD& sent = *node.right->typeDescriptor;
        const bool scalarReceiver = services.isArithmetic(*receiving) || isPointerKind(receiving->kind);
        if (scalarReceiver && (sent.kind == TD::Class || sent.kind == TD::Array))
            throw EE_Exception(EE_Exception::UnexpectedType, node.right);
        if ((isPointerKind(receiving->kind) && services.isFloatingPoint(sent)) ||
            (services.isFloatingPoint(*receiving) && isPointerKind(sent.kind)))
            throw EE_Exception(EE_Exception::UnexpectedType, node.right);
        // A private pointer (the thread's own address space) never becomes
        // a pointer to shared data: it knows no thread or phase.
        if (services.isPointerToShared(*receiving) && isPointerKind(sent.kind) && !services.isPointerToShared(sent))
            throw EE_Exception(EE_Exception::UnexpectedType, node.right);
        if (services.isPointerToShared(*receiving) && isPointerKind(sent.kind))
            refuseOtherSharedPointee(*node.left, *node.right);
    }
    const bool promote = !cobol || receiving->kind != TD::Class;
    if (promote && services.isArithmetic(*node.right->typeDescriptor))
        node.right = &analyze(integralPromotion(*node.right), LoadValue);
    // A part of an item is typed as the whole item but is as long as its
    // reference modification says: it is always converted, to be padded or
    // cut to the receiver.
    if (!services.isSameAs(*node.right->typeDescriptor, *receiving) || evaluator::isReferenceModification(*node.right))
        node.right = &convertedTo(receiving, *node.right);
    node.typeDescriptor = receiving;
    node.analyzed = 1;
    return node;
}

// E1 op= E2 is E1 = E1 op E2 with E1 evaluated once: the operands are
// checked as the binary operator checks them, the right operand is brought
// to the type the operation runs in (the usual arithmetic conversion of both
// promoted operands; a shift runs in the promoted receiver's type), and the
// code generation converts the result to the receiver. A pointer steps by an
// integral count.
EE_Expression& EE_ExpressionEvaluator::compoundAssignment(EE_BinaryExpression& node, EE_TypeDescriptor& receiving)
{
    // A Fortran LOGICAL takes no part in the arithmetic, as receiver (a
    // pointer's LOGICAL target included) or as the value sent.
    if (fortran() && services.isLogical(receiving))
        throw EE_Exception(EE_Exception::UnexpectedType, node.left);
    evaluator::refuseLogicalInArithmetic(services, *node.right);
    const TD& sent = *node.right->typeDescriptor;
    if (isPointerKind(receiving.kind)) {
        if (node.kind != BE::AddAssign && node.kind != BE::SubtractAssign)
            throw EE_Exception(EE_Exception::UnexpectedOperator, &node);
        if (!services.isIntegral(sent))
            throw EE_Exception(EE_Exception::UnexpectedType, node.right);
        node.right = &convertedTo(&receiving, *node.right);
        node.typeDescriptor = &receiving;
        node.analyzed = 1;
        return node;
    }
    if (isPointerKind(sent.kind) || !services.isArithmetic(sent))
        throw EE_Exception(EE_Exception::UnexpectedType, node.right);
    if (!services.isArithmetic(receiving))
        throw EE_Exception(EE_Exception::UnexpectedType, node.left);
    const bool shift = node.kind == BE::ShiftLeftAssign || node.kind == BE::ShiftRightAssign;
    switch (node.kind) {
    case BE::OrAssign:
    case BE::XorAssign:
    case BE::AndAssign:
    case BE::ShiftLeftAssign:
    case BE::ShiftRightAssign:
    case BE::RemainderAssign:
        if (!services.isIntegral(receiving) || !services.isIntegral(sent))
            throw EE_Exception(EE_Exception::InternalFailure, &node);
        break;
    default: break;
    }
    EE_TypeDescriptor* promoted = typeToPromoteTo(receiving);
    EE_TypeDescriptor& operation = promoted != nullptr ? *promoted : receiving;
    node.right = &analyze(integralPromotion(*node.right), LoadValue);
    if (shift) {
        if (!services.isSameAs(*node.right->typeDescriptor, operation))
            node.right = &convertedTo(&operation, *node.right);
    } else {
        // The right operand toward the receiver's promoted type, then the
        // receiver's promoted type toward the right's: where the receiver would
        // change (unsigned long meeting long long), the right takes that type too.
        node.right = &analyze(arithmeticConversion(*node.right, operation, 0), LoadValue);
        EE_Expression& common = arithmeticConversion(*node.right, *node.right->typeDescriptor, 0, &operation);
        if (&common != node.right)
            node.right = &analyze(common, LoadValue);
    }
    node.typeDescriptor = &receiving;
    node.analyzed = 1;
    return node;
}

EE_Expression& EE_ExpressionEvaluator::analyzePointerAssignOperator(EE_BinaryExpression& node, LoadContext)
{
    if (!fortran())
        throw EE_Exception(EE_Exception::InternalFailure);
    node.left = &analyze(required(node.left), LoadAddress);
    node.right = &analyze(required(node.right), LoadAddress);
    if (node.left->typeDescriptor == nullptr || node.right->typeDescriptor == nullptr)
        throw EE_Exception(EE_Exception::InternalFailure);
    if (!isPointer(*node.left) || node.right->typeDescriptor->kind != TD::NoType)
        throw EE_Exception(EE_Exception::InvalidOperand, &node);
    const TD* pointee = node.left->typeDescriptor->next;
    const TD* target = node.right->typeDescriptor->next;
    if (pointee == nullptr || target == nullptr || !services.isSameAs(*pointee, *target))
        throw EE_Exception(EE_Exception::InternalFailure, &node);
    node.typeDescriptor = node.left->typeDescriptor;
    node.analyzed = 1;
    return node;
}

EE_Expression& EE_ExpressionEvaluator::analyzeConcatOperator(EE_BinaryExpression& node, LoadContext)
{
    node.left = &analyze(required(node.left), LoadValue);
    node.right = &analyze(required(node.right), LoadValue);
    const TD* l = node.left->typeDescriptor;
    const TD* r = node.right->typeDescriptor;
    if (l == nullptr || r == nullptr)
        throw EE_Exception(EE_Exception::InternalFailure);
    if (fortran()) {
        const TD& character = requiredType(services.pointerToFortranCharacterTypeDescriptor());
        for (const TD* t : {l, r})
            if (t->kind != TD::AlphanumericString && !services.isSameAs(*t, character))
                throw EE_Exception(EE_Exception::InternalFailure, &node);
    } else {
        const bool text = services.isSameAs(*l, requiredType(services.pointerToCharTypeDescriptor())) ||
                          services.isSameAs(*l, requiredType(services.pointerToWchartTypeDescriptor()));
        if (!text || !services.isSameAs(*l, *r))
            throw EE_Exception(EE_Exception::InternalFailure, &node);
    }
    node.typeDescriptor = node.left->typeDescriptor;
    node.analyzed = 1;
    return node;
}

namespace {

// A position or length of a reference modification.
bool usablePosition(EE_DebuggerServices& services, const TD& type)
{
    if (type.kind == TD::IndexName || type.kind == TD::IndexDataItem)
        return false;
    return services.isIntegral(type) || services.isFloatingPoint(type) || services.isExternalFloat(type) ||
           services.typeStoresDigits(type);
}

} // namespace

namespace {

// What an item is that reference modification does not take: its bytes hold
// no characters (a number in binary, packed or floating form, an address, an
// index) or it is no single item; null for an item that it takes.
const char* notReferenceModifiable(EE_DebuggerServices& services, const TD& type)
{
    switch (type.kind) {
    case TD::PackedDecimal: return "a packed-decimal item";
    case TD::FixedPointBinary: return "a binary item";
    case TD::Pointer: return "a pointer";
    case TD::Array: return "a table";
    case TD::IndexName: return "an index name";
    case TD::IndexDataItem: return "an index data item";
    case TD::FileDescriptor: return "a file";
    default: return services.isFloatingPoint(type) ? "a floating-point item" : nullptr;
    }
}

} // namespace

EE_Expression& EE_ExpressionEvaluator::analyzeRefModOperator(EE_BinaryExpression& node, LoadContext)
{
    refuseCobolConditionValue(required(node.right));
    node.left = &analyze(required(node.left), LoadValue);
    node.right = &analyze(required(node.right), LoadValue);
    const TD& base = *node.left->typeDescriptor;
    if (const char* category = notReferenceModifiable(services, base))
        throw new ParseError(ParseError::t_notRefModifiable, node.left->signature(1).data(), category);
    if (!usablePosition(services, *node.right->typeDescriptor))
        throw EE_Exception(EE_Exception::InternalFailure, &node);
    node.typeDescriptor = services.findOrCreateRefModTypeDescriptor(base, 0);
    node.analyzed = 1;
    return node;
}

EE_Expression& EE_ExpressionEvaluator::analyzeRefModLengthOperator(EE_BinaryExpression& node, LoadContext)
{
    refuseCobolConditionValue(required(node.right));
    node.left = &analyze(required(node.left), LoadValue);
    node.right = &analyze(required(node.right), LoadValue);
    if (!usablePosition(services, *node.right->typeDescriptor))
        throw EE_Exception(EE_Exception::InternalFailure, &node);
    node.typeDescriptor = services.findOrCreateRefModTypeDescriptor(*node.left->typeDescriptor, 1);
    node.analyzed = 1;
    return node;
}

EE_Expression& EE_ExpressionEvaluator::analyzeSubscriptOperator(EE_BinaryExpression& node, LoadContext)
{
    if (EE_MemberExpression* member = required(node.left).asMemberExpression())
        member->implicitSubscript = 0;
    node.left = &analyze(*node.left, LoadValue);
    // A part of a Fortran array that this subscript goes on subscripting.
    EE_Expression* const partial = partialSubscript_;
    partialSubscript_ = nullptr;
    refuseCobolConditionValue(required(node.right));
    // A refused subscript is named as written, not by its conversions.
    EE_Expression* const written = node.right;
    // A subscript is an expression of its own, not a qualifier of the
    // reference it subscripts.
    const bool floating = hasFloatingPoint_;
    const bool inReference = inReference_;
    hasFloatingPoint_ = false;
    inReference_ = false;
    try {
        node.right = &analyze(required(node.right), LoadValue);
    } catch (...) {
        hasFloatingPoint_ = floating;
        inReference_ = inReference;
        throw;
    }
    hasFloatingPoint_ = floating;
    inReference_ = inReference;
    if (partial != nullptr && partial != node.left)
        throw EE_Exception(EE_Exception::WrongNumberOfSubscripts, partial);
    // A CHARACTER value is no array of characters: it takes no subscript,
    // nor is it one.
    if (fortranText(*node.left) >= 0)
        throw EE_Exception(EE_Exception::NoSubscriptAllowed, node.left);
    refuseFortranText(*node.right);
    auto indexable = [](const EE_Expression& e) {
        const unsigned k = e.typeDescriptor->kind;
        return k == TD::Array || isPointerKind(k);
    };
    if (cobol()) {
        if (!indexable(*node.left))
            throw EE_Exception(EE_Exception::InternalFailure, node.left);
        // The services answer an edited or text item by refusing it with no
        // node: the subscript is named all the same.
        bool integral = false;
        try {
            integral = services.isIntegral(*node.right->typeDescriptor);
        } catch (const EE_Exception&) {
        }
        if (!integral || node.right->typeDescriptor->kind == TD::IndexDataItem)
            throw EE_Exception(EE_Exception::InternalFailure, written);
    } else {
        auto arrayLike = [&](const EE_Expression& e) {
            return indexable(e) || e.typeDescriptor->kind == TD::AlphanumericString;
        };
        if (!arrayLike(*node.left)) {
            if (!arrayLike(*node.right))
                throw EE_Exception(EE_Exception::InternalFailure, &node);
            std::swap(node.left, node.right);
        }
        const TD& index = *node.right->typeDescriptor;
        // A Fortran LOGICAL (a relation's value too) is no integer.
        const bool logical = services.isFortran() && (index.kind == TD::Bool || services.isLogical(index));
        if ((!services.isIntegral(index) || logical) && !services.isMultiElement(index)) {
            const std::string refused = std::string(node.typedText().data()) +
                                        " (a subscript is an integer: " + node.right->typedText().data() + " is not)";
            throw new ParseError(ParseError::t_unexpectedOperation, refused.c_str());
        }
    }
    EE_TypeDescriptor* element = node.left->typeDescriptor->next;
    if (element == nullptr)
        throw EE_Exception(EE_Exception::InternalFailure);
    if (!cobol())
        refuseVoidObject(*element, node, *node.left);
    if (EE_SubscriptExpression* subscript = node.asSubscriptExpression()) {
        subscript->arrayType = node.left->typeDescriptor;
        if (fortran()) {
            subscript->rank = static_cast<long long>(services.rankOf(*node.left->typeDescriptor));
            // Its element is an array while subscripts of the rank remain; an
            // element that is CHARACTER is a text value.
            const bool text = element->next != nullptr &&
                              (element->next->kind == TD::UnsignedChar || element->next->kind == TD::Char);
            if (element->kind == TD::Array && !text)
                partialSubscript_ = &node;
        }
    }
    node.typeDescriptor = element;
    node.analyzed = 1;
    return node;
}

EE_Expression& EE_ExpressionEvaluator::analyzeCommaOperator(EE_BinaryExpression& node, LoadContext)
{
    refuseFortranComma(node);
    node.left = &analyze(required(node.left), LoadValue);
    node.right = &analyze(required(node.right), LoadValue);
    if (node.right->typeDescriptor == nullptr)
        throw EE_Exception(EE_Exception::InternalFailure);
    node.typeDescriptor = node.right->typeDescriptor;
    node.analyzed = 1;
    return node;
}
