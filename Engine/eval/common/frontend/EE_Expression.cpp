/*
 * Supplies what every expression node inherits. The base signature refuses, because each node
 * class must give its own text. typedText answers the user's own text for a node; for an added
 * conversion it falls back to the operand's text, and otherwise to the full signature. The static
 * signatureOf helpers accept missing operands and types. Each down-cast answers null, so only a
 * node class that overrides one gets itself back.
 */
#include "frontend/EE_Expression.h"

#include <cstddef>

#include "frontend/EE_CastExpression.h"
#include "frontend/EE_Exception.h"
#include "frontend/EE_TypeDescriptor.h"

EE_String EE_Expression::signature(int) const
{
    // Every node class gives its own text; reaching the base is a fault.
    throw EE_Exception(EE_Exception::InternalFailure);
}

EE_String EE_Expression::typedText() const
{
    // The noted span is used only when it is non-empty: a node read from character 4 up to 9 gives
    // the five characters there.
    if (typedBegin != nullptr && typedEnd > typedBegin)
        return EE_String(typedBegin, static_cast<std::size_t>(typedEnd - typedBegin), nullptr);
    // A conversion the analysis added around an operand was not typed: the
    // operand was.
    const EE_CastExpression* cast = asCastExpression();
    // Checking the operand's typedBegin keeps a cast around an unnoted operand on its own full
    // signature rather than the operand's.
    if (cast != nullptr && cast->operand != nullptr && cast->operand->typedBegin != nullptr)
        return cast->operand->typedText();
    // Detail 1 asks for the whole sub-expression, not the short operator form.
    return signature(1);
}

EE_String EE_Expression::signatureOf(const EE_Expression* expression, int detail)
{
    // A missing operand gives empty text, so messages can be built without checking each child.
    if (expression == nullptr)
        return EE_String();
    return expression->signature(detail);
}

EE_String EE_Expression::signatureOf(const EE_TypeDescriptor* type)
{
    // A missing type also gives empty text; otherwise the type gives its own signature.
    if (type == nullptr)
        return EE_String();
    return type->signature();
}

// Each down-cast is null here and returns the node only in a class that overrides it, so callers
// test the result instead of the kind field.
EE_NameExpression* EE_Expression::asNameExpression()
{
    return nullptr;
}

EE_ThisExpression* EE_Expression::asThisExpression()
{
    return nullptr;
}

EE_LiteralExpression* EE_Expression::asLiteralExpression()
{
    return nullptr;
}

EE_FigConstantExpression* EE_Expression::asFigConstantExpression()
{
    return nullptr;
}

EE_UnaryExpression* EE_Expression::asUnaryExpression()
{
    return nullptr;
}

EE_BinaryExpression* EE_Expression::asBinaryExpression()
{
    return nullptr;
}

EE_ConditionalExpression* EE_Expression::asConditionalExpression()
{
    return nullptr;
}

EE_CastExpression* EE_Expression::asCastExpression()
{
    return nullptr;
}

EE_SizeofTypeExpression* EE_Expression::asSizeofTypeExpression()
{
    return nullptr;
}

EE_TypeidOfTypeExpression* EE_Expression::asTypeidOfTypeExpression()
{
    return nullptr;
}

EE_OffsetofExpression* EE_Expression::asOffsetofExpression()
{
    return nullptr;
}

EE_ArraySectionExpression* EE_Expression::asArraySectionExpression()
{
    return nullptr;
}

EE_VectorSubscriptExpression* EE_Expression::asVectorSubscriptExpression()
{
    return nullptr;
}

EE_MemberExpression* EE_Expression::asMemberExpression()
{
    return nullptr;
}

EE_ParenthesesExpression* EE_Expression::asParenthesesExpression()
{
    return nullptr;
}

EE_ImaginaryExpression* EE_Expression::asImaginaryExpression()
{
    return nullptr;
}

EE_FunctionCallExpression* EE_Expression::asFunctionCallExpression()
{
    return nullptr;
}

// A subscript has kind 4 like other binary nodes, so its kind alone cannot single it out; this
// down-cast can.
EE_SubscriptExpression* EE_Expression::asSubscriptExpression()
{
    return nullptr;
}

// These const overloads mirror the ones above for callers that hold a const node, such as
// typedText.
const EE_NameExpression* EE_Expression::asNameExpression() const
{
    return nullptr;
}

const EE_ThisExpression* EE_Expression::asThisExpression() const
{
    return nullptr;
}

const EE_LiteralExpression* EE_Expression::asLiteralExpression() const
{
    return nullptr;
}

const EE_FigConstantExpression* EE_Expression::asFigConstantExpression() const
{
    return nullptr;
}

const EE_UnaryExpression* EE_Expression::asUnaryExpression() const
{
    return nullptr;
}

const EE_BinaryExpression* EE_Expression::asBinaryExpression() const
{
    return nullptr;
}

const EE_ConditionalExpression* EE_Expression::asConditionalExpression() const
{
    return nullptr;
}

const EE_CastExpression* EE_Expression::asCastExpression() const
{
    return nullptr;
}

const EE_SizeofTypeExpression* EE_Expression::asSizeofTypeExpression() const
{
    return nullptr;
}

const EE_TypeidOfTypeExpression* EE_Expression::asTypeidOfTypeExpression() const
{
    return nullptr;
}

const EE_OffsetofExpression* EE_Expression::asOffsetofExpression() const
{
    return nullptr;
}

const EE_ArraySectionExpression* EE_Expression::asArraySectionExpression() const
{
    return nullptr;
}

const EE_VectorSubscriptExpression* EE_Expression::asVectorSubscriptExpression() const
{
    return nullptr;
}

const EE_MemberExpression* EE_Expression::asMemberExpression() const
{
    return nullptr;
}

const EE_ParenthesesExpression* EE_Expression::asParenthesesExpression() const
{
    return nullptr;
}

const EE_ImaginaryExpression* EE_Expression::asImaginaryExpression() const
{
    return nullptr;
}

const EE_FunctionCallExpression* EE_Expression::asFunctionCallExpression() const
{
    return nullptr;
}

const EE_SubscriptExpression* EE_Expression::asSubscriptExpression() const
{
    return nullptr;
}
