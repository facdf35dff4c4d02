#include "compiler/EE_ExpressionEvaluator.h"

#include <initializer_list>

#include <algorithm>
#include <cstring>

#include "compiler/CxxevalInterface.h"
#include "compiler/EE_OstrelFigConstant.h"
#include "compiler/EvaluatorSupport.h"
#include "compiler/ParseError.h"
#include "frontend/EE_ArenaString.h"
#include "frontend/EE_BinaryExpression.h"
#include "frontend/EE_DebuggerServices.h"
#include "frontend/EE_Declaration.h"
#include "frontend/EE_Exception.h"
#include "frontend/EE_FigConstantExpression.h"
#include "frontend/EE_Name.h"
#include "frontend/EE_NameExpression.h"

namespace {

using TD = EE_TypeDescriptor;
using BE = EE_BinaryExpression;

bool isPointer(const EE_Expression& e)
{
    return e.typeDescriptor != nullptr &&
           (e.typeDescriptor->kind == TD::Pointer || e.typeDescriptor->kind == TD::FortranPointer);
}

// A name of the built-in address names of COBOL.
bool isAddressName(EE_Expression& e)
{
    EE_NameExpression* name = e.asNameExpression();
    if (name == nullptr || name->name == nullptr || name->name->declaration == nullptr ||
        name->name->declaration->name() == nullptr)
        return false;
    const char* text = name->name->declaration->name()->data();
    return std::strcmp(text, "%EPA") == 0 || std::strcmp(text, "%ADDRESS") == 0;
}

// Pointers to plain char and to unsigned char, one each: the target's plain
// char is unsigned and its host describes it as unsigned char.
bool plainAndUnsignedChar(const TD& left, const TD& right)
{
    if (left.next == nullptr || right.next == nullptr)
        return false;
    const unsigned a = left.next->kind;
    const unsigned b = right.next->kind;
    return (a == TD::Char && b == TD::UnsignedChar) || (a == TD::UnsignedChar && b == TD::Char);
}

bool isDigitKind(unsigned kind)
{
    return kind == TD::PackedDecimal || kind == TD::FixedPointBinary || kind == TD::ZonedDecimal ||
           kind == TD::NationalDecimal || kind == TD::NumericEdited || kind == TD::NationalNumericEdited;
}

// A kind whose values are decimals held exactly: digits and a scale.
bool isExactDecimalKind(unsigned kind)
{
    return kind == TD::PackedDecimal || kind == TD::FixedPointBinary || kind == TD::ZonedDecimal ||
           kind == TD::NationalDecimal;
}

} // namespace

// COBOL operands that take no part in arithmetic.
bool evaluator::refusedInCobolArithmetic(EE_Expression& e)
{
    const unsigned kind = e.typeDescriptor->kind;
    switch (kind) {
    case TD::Array:
    case TD::Class:
    case TD::Bool:
    case TD::NationalString:
    case TD::AlphanumericEdited:
    case TD::NumericEdited: return true;
    case TD::AlphanumericString: {
        EE_FigConstantExpression* fig = e.asFigConstantExpression();
        if (fig == nullptr || fig->value == nullptr)
            return true;
        const unsigned token = static_cast<EE_OstrelFigConstant*>(fig->value)->tokenKind;
        return token != 125 && token != 110;
    }
    default: return kind >= TD::NationalEdited && kind <= TD::AddressOfReference;
    }
}

EE_Expression& EE_ExpressionEvaluator::analyzeArithmeticOperators(EE_BinaryExpression& node, LoadContext context)
{
    if (context == LoadAddress)
        throw EE_Exception(EE_Exception::InternalFailure, &node);
    const bool cobol = this->cobol();
    if (cobol) {
        for (EE_Expression* operand : {node.left, node.right})
            if (operand != nullptr)
                refuseCobolConditionValue(*operand);
    }
    if (node.left == nullptr || node.right == nullptr)
        throw EE_Exception(EE_Exception::InternalFailure);
    node.left = &decayedArray(analyze(*node.left, LoadValue));
    node.right = &decayedArray(analyze(*node.right, LoadValue));
    for (EE_Expression* operand : {node.left, node.right}) {
        refuseFortranWholeArray(*operand, node);
        evaluator::refuseLogicalInArithmetic(services, *operand);
        // Fortran text takes no part in arithmetic (no address arithmetic on
        // a CHARACTER variable).
        if (fortranText(*operand) >= 0)
            throw EE_Exception(EE_Exception::UnexpectedType, operand);
    }
    // A figurative constant met by another one (ZERO * ZERO) or by a machine
    // integer (ZERO - LENGTH OF A) has no type to compute in: the operation
    // is refused, as such a comparison is.
    if (cobol) {
        auto machineInteger = [](const EE_Expression& e) {
            return e.typeDescriptor->kind >= TD::Char && e.typeDescriptor->kind <= TD::UnsignedLongLong;
        };
        const bool leftFigurative = node.left->asFigConstantExpression() != nullptr;
        const bool rightFigurative = node.right->asFigConstantExpression() != nullptr;
        if ((leftFigurative && (rightFigurative || machineInteger(*node.right))) ||
            (rightFigurative && machineInteger(*node.left)))
            throw EE_Exception(EE_Exception::UnexpectedType, leftFigurative ? node.left : node.right);
    }
    if (node.kind == BE::Add && isPointer(*node.right))
        std::swap(node.left, node.right);

    if (isPointer(*node.left)) {
        if (cobol) {
            if (!isAddressName(*node.left))
                throw EE_Exception(EE_Exception::UnexpectedType, node.left);
            if (!isPointer(*node.right) || node.kind != BE::Subtract || !isAddressName(*node.right))
                throw EE_Exception(EE_Exception::UnexpectedType, node.right);
            node.typeDescriptor = node.left->typeDescriptor;
            node.analyzed = 1;
            return node;
        }
        if (node.kind != BE::Add && node.kind != BE::Subtract)
            throw EE_Exception(EE_Exception::UnexpectedOperator, &node);
        if (node.kind == BE::Subtract && isPointer(*node.right)) {
            // The distance to a string literal the evaluator holds is no
            // distance in the program.
            for (EE_Expression* operand : {node.left, node.right})
                if (evaluator::isStringLiteral(evaluator::heldLiteral(*operand)))
                    throw new ParseError(ParseError::t_literalAddress,
                                         evaluator::heldLiteral(*operand).typedText().data());
            refuseOtherSharedPointee(*node.left, *node.right);
            if (plainAndUnsignedChar(*node.left->typeDescriptor, *node.right->typeDescriptor)) {
                // The program's plain char is described as unsigned char: a
                // char * the user writes points to the same bytes.
                node.right = &analyze(implicitCast(node.left->typeDescriptor, *node.right), LoadValue);
            } else if (!services.isSameAs(*node.left->typeDescriptor, *node.right->typeDescriptor)) {
                throw EE_Exception(EE_Exception::UnexpectedType, node.right);
            }
            EE_TypeDescriptor* leftType = node.left->typeDescriptor;
            node.left = &analyze(pointerConversion(*node.left, *node.right->typeDescriptor), LoadValue);
            node.right = &analyze(pointerConversion(*node.right, *leftType), LoadValue);
            node.typeDescriptor = services.ptrdifftTypeDescriptor();
            node.analyzed = 1;
            return node;
        }
        if (!services.isIntegral(*node.right->typeDescriptor))
            throw EE_Exception(EE_Exception::UnexpectedType, node.right);
        node.right = &integralPromotion(*node.right);
        node.typeDescriptor = node.left->typeDescriptor;
        node.analyzed = 1;
        return node;
    }
    if (isPointer(*node.right))
        throw EE_Exception(EE_Exception::UnexpectedType, node.right);

    const unsigned leftKind = node.left->typeDescriptor->kind;
    const unsigned rightKind = node.right->typeDescriptor->kind;
    // An index name takes no arithmetic: TAB(TX + 1), relative indexing, is
    // not supported.
    if (cobol && (leftKind == TD::IndexName || rightKind == TD::IndexName)) {
        const EE_Expression& index = leftKind == TD::IndexName ? *node.left : *node.right;
        throw new ParseError(ParseError::t_relativeIndexing, index.typedText().data());
    }
    if (leftKind == TD::IndexName) {
        if (!services.isIntegral(*node.right->typeDescriptor))
            throw EE_Exception(EE_Exception::UnexpectedType, node.right);
        if (node.kind != BE::Add && node.kind != BE::Subtract)
            throw EE_Exception(EE_Exception::InternalFailure, &node);
        if (node.right->asLiteralExpression() == nullptr)
            throw EE_Exception(EE_Exception::InvalidOperand, node.right);
    } else if (rightKind == TD::IndexName || rightKind == TD::IndexDataItem) {
        throw EE_Exception(EE_Exception::UnexpectedType, node.right);
    } else if (leftKind == TD::IndexDataItem) {
        throw EE_Exception(EE_Exception::UnexpectedType, node.left);
    }

    if (cobol) {
        if (evaluator::refusedInCobolArithmetic(*node.left))
            throw EE_Exception(EE_Exception::UnexpectedType, node.left);
        if (evaluator::refusedInCobolArithmetic(*node.right))
            throw EE_Exception(EE_Exception::UnexpectedType, node.right);
    }
    switch (node.kind) {
    case BE::BitwiseOr:
    case BE::BitwiseXor:
    case BE::BitwiseAnd:
    case BE::ShiftLeft:
    case BE::ShiftRight:
    case BE::Remainder:
        if (!services.isIntegral(*node.left->typeDescriptor) || !services.isIntegral(*node.right->typeDescriptor))
            throw EE_Exception(EE_Exception::InternalFailure, &node);
        break;
    default: break;
    }

    EE_TypeDescriptor* const fortranKind = fortranNarrowInteger(node.left->typeDescriptor, node.right->typeDescriptor);
    node.left = &integralPromotion(*node.left);
    node.right = &integralPromotion(*node.right);
    if (!cobol && (node.kind == BE::ShiftLeft || node.kind == BE::ShiftRight)) {
        // A shift has the type of its promoted left operand: the count does not
        // widen it or make it unsigned.
        if (!services.isSameAs(*node.right->typeDescriptor, *node.left->typeDescriptor))
            node.right = &convertedTo(node.left->typeDescriptor, *node.right);
        node.typeDescriptor = node.left->typeDescriptor;
        node.analyzed = 1;
        return node;
    }
    if (hasFloatingPoint_) {
        // A floating statement computes every operation in the long
        // hexadecimal type: each operand goes there straight, never through
        // the other operand's type (a COMP-1 would cut a decimal operand to
        // six hexadecimal digits).
        // A power of two decimal operands is computed from their exact
        // values (2.22 is no long double) and rounded once to the floating
        // type, so its value does not hang on the operands' binary rounding.
        EE_TypeDescriptor* floating = services.longDoubleQuvHexTypeDescriptor();
        if (!(cobol && node.kind == BE::Power && isExactDecimalKind(node.left->typeDescriptor->kind) &&
              isExactDecimalKind(node.right->typeDescriptor->kind))) {
            node.left = &convertedTo(floating, *node.left);
            node.right = &convertedTo(floating, *node.right);
        }
        node.typeDescriptor = floating;
    } else {
        node.left = &analyze(arithmeticConversion(*node.left, *node.right->typeDescriptor, 0), LoadValue);
        node.right = &analyze(arithmeticConversion(*node.right, *node.left->typeDescriptor, 0), LoadValue);
        node.typeDescriptor = node.left->typeDescriptor;
        if (services.typeStoresDigits(*node.left->typeDescriptor) &&
            services.typeStoresDigits(*node.right->typeDescriptor))
            intermediatePrecision(node);
    }
    node.analyzed = 1;
    // Computed in int, an INTEGER(1) or INTEGER(2) result wraps in its kind.
    if (fortranKind != nullptr)
        return convertedTo(fortranKind, node);
    return node;
}

EE_TypeDescriptor* EE_ExpressionEvaluator::fortranNarrowInteger(EE_TypeDescriptor* left, EE_TypeDescriptor* right)
{
    if (!fortran() || left == nullptr || right == nullptr)
        return nullptr;
    auto integer = [&](const EE_TypeDescriptor& type) {
        return services.isIntegral(type) && !services.isLogical(type) && type.kind != TD::Bool;
    };
    if (!integer(*left) || !integer(*right))
        return nullptr;
    long long leftSize = 0;
    long long rightSize = 0;
    if (!services.sizeOf(*left, leftSize) || !services.sizeOf(*right, rightSize))
        throw EE_Exception(EE_Exception::InternalFailure);
    EE_TypeDescriptor* wider = leftSize >= rightSize ? left : right;
    return std::max(leftSize, rightSize) < static_cast<long long>(services.sizeOfInt()) ? wider : nullptr;
}

void EE_ExpressionEvaluator::intermediatePrecision(EE_BinaryExpression& node)
{
    struct Places {
        int digits, scale, integer, fraction;
    };
    auto places = [&](const EE_TypeDescriptor& type) {
        if (!isDigitKind(type.kind))
            throw EE_Exception(EE_Exception::InternalFailure);
        Places p;
        p.digits = static_cast<int>(decimalDigits(type));
        p.scale = type.scale;
        const int positive = type.scale > 0 ? type.scale : 0;
        p.fraction = type.scale < 0 ? -type.scale : 0;
        p.integer = std::max(0, positive + p.digits - p.fraction);
        return p;
    };
    const EE_TypeDescriptor& leftType = *node.left->typeDescriptor;
    const EE_TypeDescriptor& rightType = *node.right->typeDescriptor;
    const Places l = places(leftType);
    const Places r = places(rightType);
    trace("LHS %d/%d %d [%d:%d] [%d:%d]", static_cast<int>(node.left->kind), static_cast<int>(leftType.kind),
          static_cast<int>(leftType.kind), l.digits, l.scale, l.integer, l.fraction);
    trace("RHS %d/%d %d [%d:%d] [%d:%d]", static_cast<int>(node.right->kind), static_cast<int>(rightType.kind),
          static_cast<int>(rightType.kind), r.digits, r.scale, r.integer, r.fraction);
    const int dmax = static_cast<unsigned char>(dmax_);
    int ipr = 0;
    int dr = 0;
    int ir = 0;
    bool isSigned = leftType.isSigned != 0 || rightType.isSigned != 0;
    switch (node.kind) {
    case EE_BinaryExpression::Add:
        ipr = std::max(l.integer, r.integer) + 1;
        dr = std::max(l.fraction, r.fraction);
        break;
    case EE_BinaryExpression::Subtract:
        ipr = std::max(l.integer, r.integer) + 1;
        dr = std::max(l.fraction, r.fraction);
        isSigned = true;
        break;
    case EE_BinaryExpression::Multiply:
        ipr = l.integer + r.integer;
        dr = l.fraction + r.fraction;
        break;
    case EE_BinaryExpression::Divide:
        ipr = l.integer + r.fraction;
        dr = std::max(r.fraction - l.fraction, dmax);
        break;
    case EE_BinaryExpression::Power:
        ipr = 31 - dmax;
        dr = dmax;
        break;
    default: throw EE_Exception(EE_Exception::InternalFailure, &node);
    }
    // A quotient of a number below one (VPP9 / 7) kept without places still
    // has its units digit.
    if (ipr + dr == 0)
        ipr = 1;
    ir = node.kind == EE_BinaryExpression::Power ? 31 : ipr + dr;
    trace("before[ir=%d,ipr=%d:dr=%d,dmax=%d]", ir, ipr, dr, dmax);
    const bool overLimit = ir > 31;
    if (overLimit) {
        ir = 31;
        if (dr > dmax)
            dr = ipr + dmax <= 31 ? 31 - ipr : dmax;
    }
    // Kept decimal places never take integer places the operation needs:
    // while those fit 31 digits the intermediate holds them as well (the
    // quotient of S9(5)V9(3) by S9(4) with 30 places has 5 integer places
    // and 30 decimals), so that only a value whose integer digits do not
    // fit is a size error, and the receiver's picture cuts the rest.
    if (ipr <= 31 && ir - dr < ipr)
        ir = ipr + dr;
    trace("after[ir=%d,ipr=%d:dr=%d,dmax=%d]", ir, ipr, dr, dmax);
    const bool isLong = overLimit || ir > 18;
    EE_TypeDescriptor::Kind kind = leftType.kind;
    if (kind == EE_TypeDescriptor::FixedPointBinary && isLong) {
        auto packed = [&](EE_Expression& operand) -> EE_Expression& {
            const EE_TypeDescriptor& t = *operand.typeDescriptor;
            return convertedTo(services.findOrCreateFixedPointTypeDescriptor(EE_TypeDescriptor::PackedDecimal,
                                                                             decimalDigits(t), t.scale, t.isSigned != 0,
                                                                             EE_DecimalSignTrailing),
                               operand);
        };
        node.left = &packed(*node.left);
        node.right = &packed(*node.right);
        kind = EE_TypeDescriptor::PackedDecimal;
    }
    EE_DecimalSign sign = EE_DecimalSignNoPosition;
    if (isSigned)
        sign = kind == EE_TypeDescriptor::NationalDecimal ? EE_DecimalSignLeadingSeparate : EE_DecimalSignTrailing;
    // The scale of the result: its fraction digits counted negative.
    node.typeDescriptor =
        services.findOrCreateFixedPointTypeDescriptor(kind, static_cast<unsigned>(ir), -dr, isSigned, sign);
    trace("result %d [%d:%d]", static_cast<int>(kind), ir, -dr);
}
