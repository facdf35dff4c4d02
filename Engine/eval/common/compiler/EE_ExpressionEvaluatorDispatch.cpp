/*
 * Routes each expression node of the evaluator to the analyzer for its kind and adds checks that
 * hold across kinds. analyze(EE_Expression&) first refuses Fortran constants that overflow and
 * COBOL literals too long for fixed point. It then dispatches on e.kind, and afterwards widens a C
 * truth value to int and refuses a partial Fortran subscript. Binary nodes are split again by
 * operator into group analyzers. firstPass walks a COBOL arithmetic statement and sets dmax_,
 * doFProunding_, hasFloatingPoint_ and numArithOps_; the hasFloatingPoint_ it leaves decides
 * whether analyze refuses a long literal operand.
 */
#include "compiler/EE_ExpressionEvaluator.h"

#include <cstring>
#include <string>

#include <plomkit/ThreadOwned.h>

#include "compiler/CheckForSideEffects.h"
#include "compiler/EvaluatorSupport.h"
#include "compiler/CxxevalInterface.h"
#include "compiler/EE_OstrelTypeDescriptor.h"
#include "frontend/EE_ArraySectionExpression.h"
#include "frontend/EE_BinaryExpression.h"
#include "frontend/EE_CastExpression.h"
#include "frontend/EE_ConditionalExpression.h"
#include "frontend/EE_DebuggerServices.h"
#include "frontend/EE_Declaration.h"
#include "frontend/EE_Exception.h"
#include "frontend/EE_FigConstantExpression.h"
#include "frontend/EE_FunctionCallExpression.h"
#include "frontend/EE_ImaginaryExpression.h"
#include "frontend/EE_Language.h"
#include "frontend/EE_LiteralExpression.h"
#include "frontend/EE_LiteralValue.h"
#include "frontend/EE_ParseException.h"
#include "frontend/EE_MemberExpression.h"
#include "frontend/EE_Name.h"
#include "frontend/EE_NameExpression.h"
#include "frontend/EE_OffsetofExpression.h"
#include "frontend/EE_ParenthesesExpression.h"
#include "frontend/EE_SizeofTypeExpression.h"
#include "frontend/EE_ThisExpression.h"
#include "frontend/EE_TypeidOfTypeExpression.h"
#include "frontend/EE_UnaryExpression.h"
#include "frontend/EE_VectorSubscriptExpression.h"

// Re-queried on every call and cached in language_. Fortran is tested before COBOL, and any other
// language gives languageOther.
EE_ExpressionEvaluator::Language EE_ExpressionEvaluator::askLanguage()
{
    language_ = services.isFortran() ? languageFortran : services.isCobol() ? languageCobol : languageOther;
    return language_;
}

using evaluator::as;
using evaluator::valueContext;

namespace {

// A COBOL literal of more than 31 significant digits without an exponent,
// which the scanner typed as floating point: a value for floating-point
// operations only.
[[gnu::noinline]] bool longFixedPointLiteral(EE_DebuggerServices& services, EE_Expression& e)
{
    // Only a Real literal in COBOL qualifies. The 31-digit length is not measured here: it rests
    // on the scanner having typed such a literal as Real.
    EE_LiteralExpression* literal = e.asLiteralExpression();
    if (literal == nullptr || literal->value == nullptr || literal->value->kind != EE_LiteralValue::Real ||
        !services.isCobol())
        return false;
    const EE_String text = literal->value->signature();
    // A null signature counts as no such literal. Any E or e marks an exponent, so 1.5E3 gives
    // false.
    return text.data() != nullptr && std::strpbrk(text.data(), "Ee") == nullptr;
}

// The refusal of such a literal where it feeds a fixed-point operation:
// the text names the literal and the limit. Kept out of line: the analysis
// that calls it recurses, and its frame stays as small as it was.
[[gnu::noinline]] void refuseLongLiteral(EE_DebuggerServices& services, EE_Expression& e)
{
    if (!longFixedPointLiteral(services, e))
        return;
    // The message goes into a string from threadOwned rather than a local, so the c_str handed to
    // the exception stays valid after this frame unwinds. Each refusal overwrites it.
    std::string& text = threadOwned<std::string>([] {});
    text = e.asLiteralExpression()->value->signature().data();
    text += " (a literal in fixed-point arithmetic has at most 31 significant digits)";
    throw EE_ParseException(EE_ParseException::BadLiteral, text.c_str());
}

// A truth value of C or UPC: a comparison, !, && or ||, whose result is an
// int there (a bool in C++, a LOGICAL in Fortran, a condition in COBOL).
bool cTruthValue(EE_DebuggerServices& services, EE_Expression& e)
{
    if (services.isCobol() || services.isFortran())
        return false;
    // C++ and SQL are left out because a comparison there already yields their own bool result.
    const int language = EE_currentLanguage();
    if (language == EE_LanguageCPP || language == EE_LanguageSQL)
        return false;
    // Only a node already typed Bool can be one of these operators' results.
    if (e.typeDescriptor == nullptr || e.typeDescriptor->kind != EE_TypeDescriptor::Bool)
        return false;
    if (EE_BinaryExpression* binary = e.asBinaryExpression()) {
        switch (binary->kind) {
        case EE_BinaryExpression::LogicalOr:
        case EE_BinaryExpression::LogicalAnd:
        case EE_BinaryExpression::Equal:
        case EE_BinaryExpression::NotEqual:
        case EE_BinaryExpression::GreaterOrEqual:
        case EE_BinaryExpression::LessOrEqual:
        case EE_BinaryExpression::Greater:
        case EE_BinaryExpression::Less: return true;
        default: return false;
        }
    }
    EE_UnaryExpression* unary = e.asUnaryExpression();
    return unary != nullptr && unary->kind == EE_UnaryExpression::LogicalNot;
}

} // namespace

EE_Expression& EE_ExpressionEvaluator::analyze(EE_Expression& e, LoadContext context)
{
    // A subtree reached twice is returned as it is, so analysis runs once per node.
    if (e.analyzed)
        return e;
    // This runs before dispatch, while e is still unanalyzed; the overflow check returns at once
    // on an analyzed node.
    refuseFortranConstantOverflow(e);
    EE_Expression* result = nullptr;
    // Alone it is shown as the floating-point value it is; as an operand
    // only where the statement computes in floating point.
    if (e.kind == EE_Expression::LiteralNode && context != LoadRootValue && !hasFloatingPoint_)
        refuseLongLiteral(services, e);
    // Name, Cast and Member nodes receive the caller's context unchanged, and every other kind
    // receives valueContext(context).
    switch (e.kind) {
    case EE_Expression::NameNode: result = &analyze(as(e.asNameExpression(), e), context); break;
    case EE_Expression::ThisNode: result = &analyze(as(e.asThisExpression(), e), valueContext(context)); break;
    case EE_Expression::LiteralNode: result = &analyze(as(e.asLiteralExpression(), e), valueContext(context)); break;
    case EE_Expression::UnaryNode: result = &analyze(as(e.asUnaryExpression(), e), valueContext(context)); break;
    case EE_Expression::BinaryNode: result = &analyze(as(e.asBinaryExpression(), e), valueContext(context)); break;
    case EE_Expression::ConditionalNode:
        result = &analyze(as(e.asConditionalExpression(), e), valueContext(context));
        break;
    case EE_Expression::CastNode: result = &analyze(as(e.asCastExpression(), e), context); break;
    case EE_Expression::SizeofTypeNode:
        result = &analyze(as(e.asSizeofTypeExpression(), e), valueContext(context));
        break;
    case EE_Expression::ArraySectionNode:
        result = &analyze(as(e.asArraySectionExpression(), e), valueContext(context));
        break;
    case EE_Expression::VectorSubscriptNode:
        result = &analyze(as(e.asVectorSubscriptExpression(), e), valueContext(context));
        break;
    case EE_Expression::MemberNode: result = &analyze(as(e.asMemberExpression(), e), context); break;
    case EE_Expression::ParenthesesNode:
        result = &analyze(as(e.asParenthesesExpression(), e), valueContext(context));
        break;
    case EE_Expression::ImaginaryNode:
        result = &analyze(as(e.asImaginaryExpression(), e), valueContext(context));
        break;
    case EE_Expression::FunctionCallNode:
        result = &analyze(as(e.asFunctionCallExpression(), e), valueContext(context));
        break;
    case EE_Expression::FigConstantNode:
        result = &analyze(as(e.asFigConstantExpression(), e), valueContext(context));
        break;
    default: // typeid of a type, offsetof and unknown kinds
        throw EE_Exception(EE_Exception::UnsupportedOperator, &e);
    }
    // Each kind's analyzer must return a node marked analyzed, which may differ from e, for
    // example a conversion wrapped around it.
    if (result == nullptr || !result->analyzed)
        throw EE_Exception(EE_Exception::InternalFailure);
    // The comparison computes a truth value; C takes it as the int 0 or 1,
    // of an int's size wherever it is shown, stored or measured.
    if (cTruthValue(services, *result))
        result = &convertedTo(services.signedIntTypeDescriptor(), *result);
    // A part of a Fortran array taken as an operand: the subscripts end
    // before its rank does.
    if (partialSubscript_ != nullptr && partialSubscript_ != result)
        throw EE_Exception(EE_Exception::WrongNumberOfSubscripts, partialSubscript_);
    return *result;
}

// LogicalNeqv and LogicalEqv share the logical analyzer with && and ||.
EE_Expression& EE_ExpressionEvaluator::analyze(EE_BinaryExpression& node, LoadContext context)
{
    switch (node.kind) {
    case EE_BinaryExpression::LogicalOr:
    case EE_BinaryExpression::LogicalAnd:
    case EE_BinaryExpression::LogicalNeqv:
    case EE_BinaryExpression::LogicalEqv: return analyzeLogicalOperators(node, context);
    case EE_BinaryExpression::BitwiseOr:
    case EE_BinaryExpression::BitwiseXor:
    case EE_BinaryExpression::BitwiseAnd:
    case EE_BinaryExpression::ShiftLeft:
    case EE_BinaryExpression::ShiftRight:
    case EE_BinaryExpression::Add:
    case EE_BinaryExpression::Subtract:
    case EE_BinaryExpression::Multiply:
    case EE_BinaryExpression::Divide:
    case EE_BinaryExpression::Remainder:
    case EE_BinaryExpression::Power: return analyzeArithmeticOperators(node, context);
    case EE_BinaryExpression::Equal:
    case EE_BinaryExpression::NotEqual:
    case EE_BinaryExpression::GreaterOrEqual:
    case EE_BinaryExpression::LessOrEqual:
    case EE_BinaryExpression::Greater:
    case EE_BinaryExpression::Less: return analyzeComparisonOperators(node, context);
    case EE_BinaryExpression::Subscript: return analyzeSubscriptOperator(node, context);
    case EE_BinaryExpression::RefModStart: return analyzeRefModOperator(node, context);
    case EE_BinaryExpression::RefModLength: return analyzeRefModLengthOperator(node, context);
    case EE_BinaryExpression::Concatenate: return analyzeConcatOperator(node, context);
    case EE_BinaryExpression::UserDefined: throw EE_Exception(EE_Exception::UnsupportedOperator, &node);
    case EE_BinaryExpression::PointerAssign: return analyzePointerAssignOperator(node, context);
    case EE_BinaryExpression::Comma: return analyzeCommaOperator(node, context);
    default:
        // This relies on the assignment operators sitting together in the enum, from Assign to
        // OrAssign. A new compound assignment must be placed inside that range or it falls through
        // to InternalFailure.
        if ((node.kind >= EE_BinaryExpression::Assign && node.kind <= EE_BinaryExpression::OrAssign) ||
            node.kind == EE_BinaryExpression::CobolSet)
            return analyzeAssignOperators(node, context);
        // pointers to members and unknown operators
        throw EE_Exception(EE_Exception::InternalFailure);
    }
}

EE_Expression& EE_ExpressionEvaluator::analyze(EE_TypeidOfTypeExpression& node, LoadContext context)
{
    // Only a plain value load is accepted. The node is returned with no analysis of its own.
    if (context != LoadValue)
        throw EE_Exception(EE_Exception::InternalFailure);
    return node;
}

EE_Expression& EE_ExpressionEvaluator::analyze(EE_OffsetofExpression& node, LoadContext context)
{
    // Same rule as for typeid: a value load only, with the node returned as it is.
    if (context != LoadValue)
        throw EE_Exception(EE_Exception::InternalFailure);
    return node;
}

bool EE_ExpressionEvaluator::hasSideEffects(EE_Expression& expression)
{
    // The visitor walks the whole tree and raises its flag on the first side effect it meets.
    CheckForSideEffects check;
    check.visitExpression(expression);
    return check.hasSideEffects;
}

// A numeric-edited receiver keeps its decimal places as a numeric receiver
// does: COMPUTE EDITED = A / 7 into ZZ,ZZ9.99 stores 0.85, not 0.00.
void EE_ExpressionEvaluator::countEditedReceiver(EE_Expression& receiver)
{
    EE_Expression* e = &receiver;
    // Strips parentheses, subscripts and reference modification down to the base item, so
    // A(I)(2:3) reaches A. Any other binary operator means the receiver is not a plain item, so
    // nothing is counted.
    for (;;) {
        if (EE_ParenthesesExpression* p = e->asParenthesesExpression()) {
            e = p->inner;
        } else if (EE_BinaryExpression* b = e->asBinaryExpression()) {
            if (b->kind != EE_BinaryExpression::Subscript && b->kind != EE_BinaryExpression::RefModStart &&
                b->kind != EE_BinaryExpression::RefModLength)
                return;
            e = b->left;
        } else {
            break;
        }
        if (e == nullptr)
            return;
    }
    EE_Name* name = nullptr;
    if (EE_NameExpression* n = e->asNameExpression())
        name = n->name;
    else if (EE_MemberExpression* m = e->asMemberExpression())
        name = m->member;
    if (name == nullptr || name->declaration == nullptr)
        return;
    const EE_TypeDescriptor* type = name->declaration->setTypeDescriptor();
    // Arrays are peeled to their element type, since the edited picture belongs to the element.
    while (type != nullptr && type->kind == EE_TypeDescriptor::Array)
        type = type->next;
    if (type == nullptr)
        return;
    const TypeItem* item = EE_OstrelTypeDescriptor::typeOf(*type);
    const NumericEditedInfoBlock* info = nullptr;
    if (item != nullptr && type->kind == EE_TypeDescriptor::NumericEdited)
        info = typeNumericEditedInfo(item);
    else if (item != nullptr && type->kind == EE_TypeDescriptor::NationalNumericEdited)
        info = typeNationalNumericEditedInfo(item);
    // A negative scale gives the decimal places. A scale of -2 raises dmax_ to 2 when it was
    // lower, and dmax_ only ever grows here.
    if (info != nullptr && info->scale < 0 && static_cast<unsigned>(-info->scale) > dmax_)
        dmax_ = static_cast<unsigned>(-info->scale);
}

// The counts flag says whether an operand's decimal places raise dmax_. The inExponent flag is set
// inside the exponent of **. The left operand is walked by recursion, while the right one
// continues the loop.
void EE_ExpressionEvaluator::firstPass(EE_Expression& start, EE_bool counts, EE_bool inExponent)
{
    EE_Expression* e = &start;
    while (e != nullptr) {
        switch (e->kind) {
        case EE_Expression::ParenthesesNode: e = e->asParenthesesExpression()->inner; continue;
        case EE_Expression::UnaryNode: e = e->asUnaryExpression()->operand; continue;
        case EE_Expression::NameNode:
        case EE_Expression::MemberNode:
        case EE_Expression::LiteralNode: {
            EE_TypeDescriptor* type = nullptr;
            if (e->kind == EE_Expression::LiteralNode) {
                // A literal too long for fixed point does not make the
                // statement compute in floating point.
                if (longFixedPointLiteral(services, *e))
                    return;
                type = e->asLiteralExpression()->value->typeDescriptor();
            } else {
                EE_Name* name =
                    e->kind == EE_Expression::NameNode ? e->asNameExpression()->name : e->asMemberExpression()->member;
                // A name with no declaration or no type cannot be measured, so analysis stops with
                // InternalFailure.
                if (name == nullptr || name->declaration == nullptr ||
                    (type = name->declaration->setTypeDescriptor()) == nullptr)
                    throw EE_Exception(EE_Exception::InternalFailure);
            }
            if (type == nullptr)
                return;
            switch (type->kind) {
            case EE_TypeDescriptor::PackedDecimal:
            case EE_TypeDescriptor::FixedPointBinary:
            case EE_TypeDescriptor::ZonedDecimal:
            case EE_TypeDescriptor::NationalDecimal:
                doFProunding_ = true;
                // A non-negative scale adds no decimal places, but the operand still turns on
                // doFProunding_.
                if (type->scale >= 0)
                    return;
                if (counts && static_cast<unsigned>(-type->scale) > dmax_)
                    dmax_ = static_cast<unsigned>(-type->scale);
                // A decimal operand inside an exponent makes the whole statement compute in
                // floating point.
                if (inExponent)
                    hasFloatingPoint_ = true;
                return;
            case EE_TypeDescriptor::ExternalFloat:
            case EE_TypeDescriptor::NationalExternalFloat:
                doFProunding_ = true;
                hasFloatingPoint_ = true;
                return;
            default:
                // This relies on the floating kinds lying together in the enum, from Float to
                // HexLongDouble.
                if (type->kind >= EE_TypeDescriptor::Float && type->kind <= EE_TypeDescriptor::HexLongDouble)
                    hasFloatingPoint_ = true;
                return;
            }
        }
        case EE_Expression::BinaryNode: {
            EE_BinaryExpression& b = *e->asBinaryExpression();
            switch (b.kind) {
            case EE_BinaryExpression::Multiply:
                doFProunding_ = true;
                trace("firstPass: opMul");
                [[fallthrough]];
            case EE_BinaryExpression::Add:
            case EE_BinaryExpression::Subtract:
                trace("firstPass: opAdd/opSub");
                ++numArithOps_;
                // The first arithmetic operator keeps the caller's counts, and from the second on
                // every operand counts. Take A + B * C: Add makes numArithOps_ 1 and walks A with
                // counts. Multiply makes it 2, so B and C are walked with counts on. numArithOps_
                // is never reset in this function.
                firstPass(*b.left, numArithOps_ < 2 ? counts : 1, inExponent);
                if (numArithOps_ > 1)
                    counts = 1;
                e = b.right;
                continue;
            case EE_BinaryExpression::Divide:
                trace("firstPass: opDiv");
                ++numArithOps_;
                firstPass(*b.left, numArithOps_ < 2 ? counts : 1, inExponent);
                // The divisor's decimal places never raise dmax_.
                firstPass(*b.right, 0, inExponent);
                // Inside an exponent, a division seen with any decimal places so far makes the
                // statement floating point.
                if (inExponent && dmax_ != 0)
                    hasFloatingPoint_ = true;
                return;
            case EE_BinaryExpression::Power: {
                trace("firstPass: opPow");
                doFProunding_ = true;
                ++numArithOps_;
                bool squared = false;
                // Only a literal whose text is exactly 2 counts as a square. X ** 2 as the first
                // operation keeps the caller's counts for X, and any other power counts its base.
                if (EE_LiteralExpression* literal = b.right->asLiteralExpression())
                    squared = std::strcmp(literal->value->signature().data(), "2") == 0;
                if (numArithOps_ < 2 && squared)
                    firstPass(*b.left, counts, inExponent);
                else
                    firstPass(*b.left, 1, inExponent);
                // The exponent itself never counts, and everything under it is walked with
                // inExponent set.
                firstPass(*b.right, 0, 1);
                if (inExponent && dmax_ != 0)
                    hasFloatingPoint_ = true;
                return;
            }
            case EE_BinaryExpression::Subscript:
            case EE_BinaryExpression::RefModStart:
            case EE_BinaryExpression::RefModLength:
                trace("firstPass: opSub/opRef");
                // Only the base item is walked, so subscript and offset expressions add no decimal
                // places.
                e = b.left;
                continue;
            case EE_BinaryExpression::Assign:
                trace("firstPass: opAssign");
                // The receiver is walked with the current counts and, if counted, its edited
                // picture is measured. The source then starts with counts off, until a second
                // arithmetic operator turns them back on.
                firstPass(*b.left, counts, inExponent);
                if (counts)
                    countEditedReceiver(*b.left);
                counts = 0;
                e = b.right;
                continue;
            default:
                trace("firstPass: binary default = %d", static_cast<int>(b.kind));
                firstPass(*b.left, counts, inExponent);
                e = b.right;
                continue;
            }
        }
        // Any other node kind ends the walk without changing state.
        default: return;
        }
    }
}
