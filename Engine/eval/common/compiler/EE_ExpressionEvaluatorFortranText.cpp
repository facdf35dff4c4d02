// Fortran CHARACTER values in comparisons and assignments. A CHARACTER
// variable (or component of a derived type) is an array of characters to the type model, whose name decays
// to the address of its first character in an expression; Fortran reads it
// as a text of exactly its length. Both sides of a comparison or an
// assignment that involves one are made text values: a comparison pads the
// shorter with blanks, an assignment cuts or pads the value to the
// receiver's length, so the store writes the receiver's bytes and no other.
// CHARACTER never mixes with a number or a LOGICAL.

#include "compiler/EE_ExpressionEvaluator.h"

#include <algorithm>

#include "compiler/EE_OstrelLiteralValue.h"
#include "compiler/EvaluatorSupport.h"
#include "frontend/EE_BinaryExpression.h"
#include "frontend/EE_DebuggerServices.h"
#include "frontend/EE_Declaration.h"
#include "frontend/EE_Exception.h"
#include "frontend/EE_LiteralExpression.h"
#include "frontend/EE_MemberExpression.h"
#include "frontend/EE_Name.h"
#include "frontend/EE_NameExpression.h"
#include "frontend/EE_ParenthesesExpression.h"

namespace {

using TD = EE_TypeDescriptor;
using BE = EE_BinaryExpression;

// An array whose elements are characters: a CHARACTER variable, or an
// element of a CHARACTER array.
bool isCharacterArray(const TD* type)
{
    return type != nullptr && type->kind == TD::Array && type->next != nullptr &&
           (type->next->kind == TD::UnsignedChar || type->next->kind == TD::Char);
}

EE_Expression& inner(EE_Expression& e)
{
    return evaluator::withoutParentheses(e);
}

} // namespace

EE_Expression& evaluator::withoutParentheses(EE_Expression& e)
{
    EE_Expression* at = &e;
    while (EE_ParenthesesExpression* p = at->asParenthesesExpression()) {
        if (p->inner == nullptr)
            break;
        at = p->inner;
    }
    return *at;
}

long long EE_ExpressionEvaluator::fortranText(EE_Expression& operand)
{
    if (!fortran())
        return -1;
    EE_Expression& e = inner(operand);
    if (EE_LiteralExpression* literal = e.asLiteralExpression()) {
        if (literal->value == nullptr)
            return -1;
        auto* value = static_cast<EE_OstrelLiteralValue*>(literal->value);
        if (value->kind == EE_LiteralValue::Character && value->text.length() == 1) {
            // 'q' is the one-character text q.
            TD* text = services.pointerToFortranCharacterTypeDescriptor();
            if (text == nullptr)
                throw EE_Exception(EE_Exception::InternalFailure, &operand);
            value->kind = EE_LiteralValue::String;
            value->descriptor = text;
            e.typeDescriptor = text;
            if (&e != &operand)
                operand.typeDescriptor = text;
        }
        if (value->kind != EE_LiteralValue::String)
            return -1;
        return static_cast<long long>(value->text.length());
    }
    TD* type = e.typeDescriptor;
    // A named CHARACTER variable or component is the whole declared item,
    // not the address of its first character; false when it is none.
    auto takeDeclared = [&](EE_Name* name) {
        if (name == nullptr || name->declaration == nullptr)
            return false;
        TD* declared = name->declaration->setTypeDescriptor();
        if (!isCharacterArray(declared))
            return false;
        type = declared;
        e.typeDescriptor = declared;
        if (&e != &operand)
            operand.typeDescriptor = declared;
        return true;
    };
    if (type != nullptr && type->kind == TD::AlphanumericString && e.analyzed) {
        // Already a text value (a CHARACTER in parentheses, a conditional
        // whose branches are texts).
    } else if (EE_NameExpression* named = e.asNameExpression()) {
        if (!takeDeclared(named->name))
            return -1;
    } else if (EE_MemberExpression* member = e.asMemberExpression()) {
        // A CHARACTER component of a derived type.
        if (!takeDeclared(member->member))
            return -1;
    } else if (EE_BinaryExpression* binary = e.asBinaryExpression()) {
        if (binary->kind != BE::Subscript || !isCharacterArray(type))
            return -1;
    } else {
        return -1;
    }
    long long size = 0;
    if (!services.sizeOf(*type, size) || size <= 0)
        throw EE_Exception(EE_Exception::InternalFailure, &operand);
    return size;
}

EE_Expression& EE_ExpressionEvaluator::asFortranText(EE_Expression& operand, long long length)
{
    if (length <= 0 || length > 0x7FFFFFFF)
        throw EE_Exception(EE_Exception::InternalFailure, &operand);
    TD* text = services.findOrCreateCharstringTypeDescriptor(TD::AlphanumericString, static_cast<unsigned>(length),
                                                             false, false, false, nullptr);
    return convertedTo(text, operand);
}

EE_Expression* EE_ExpressionEvaluator::fortranTextComparison(EE_BinaryExpression& node)
{
    const long long left = fortranText(*node.left);
    const long long right = fortranText(*node.right);
    if (left < 0 && right < 0)
        return nullptr;
    if (left < 0)
        throw EE_Exception(EE_Exception::UnexpectedType, node.left);
    if (right < 0)
        throw EE_Exception(EE_Exception::UnexpectedType, node.right);
    // The empty text compares as blanks.
    node.left = &asFortranText(*node.left, std::max(left, 1LL));
    node.right = &asFortranText(*node.right, std::max(right, 1LL));
    node.typeDescriptor = services.boolTypeDescriptor();
    node.analyzed = 1;
    return &node;
}

EE_Expression* EE_ExpressionEvaluator::fortranTextAssignment(EE_BinaryExpression& node)
{
    const long long receiver = fortranText(*node.left);
    const long long sent = fortranText(*node.right);
    if (receiver < 0 && sent < 0)
        return nullptr;
    if (receiver < 0)
        throw EE_Exception(EE_Exception::UnexpectedType, node.right);
    if (sent < 0 || node.kind != BE::Assign || inner(*node.left).asLiteralExpression() != nullptr)
        throw EE_Exception(EE_Exception::UnexpectedType, sent < 0 ? node.right : node.left);
    // A text value made by an operator (a conditional) has no storage.
    if (inner(*node.left).typeDescriptor->kind == TD::AlphanumericString)
        throw EE_Exception(EE_Exception::UnexpectedType, node.left);
    node.right = &asFortranText(*node.right, receiver);
    node.typeDescriptor = node.right->typeDescriptor;
    node.analyzed = 1;
    return &node;
}

void EE_ExpressionEvaluator::refuseFortranText(EE_Expression& operand)
{
    if (fortranText(operand) >= 0)
        throw EE_Exception(EE_Exception::UnexpectedType, &operand);
}

EE_Expression& EE_ExpressionEvaluator::fortranTextValue(EE_Expression& operand, long long length)
{
    const long long own = fortranText(operand);
    if (own < 0)
        return operand;
    return asFortranText(operand, std::max({own, length, 1LL}));
}
