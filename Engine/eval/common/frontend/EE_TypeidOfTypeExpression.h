/*
 * Represents typeid applied to a type rather than an expression: the operand type is kept in its
 * own field, and only the node kind is handed to the base constructor.
 */
#ifndef NORVEXA_FRONTEND_EE_TYPEIDOFTYPEEXPRESSION_H
#define NORVEXA_FRONTEND_EE_TYPEIDOFTYPEEXPRESSION_H

#include "frontend/EE_Expression.h"

// typeid of a type (kind 8).
class EE_TypeidOfTypeExpression : public EE_Expression {
public:
    explicit EE_TypeidOfTypeExpression(EE_TypeDescriptor* t) : EE_Expression(TypeidOfTypeNode), type(t) {}

    EE_TypeDescriptor* type;

    EE_String signature(int detail) const override;
    EE_TypeidOfTypeExpression* asTypeidOfTypeExpression() override;
    const EE_TypeidOfTypeExpression* asTypeidOfTypeExpression() const override;
};

#endif
