/*
 * A syntax-tree node wrapping one inner expression, overriding the base node's signature text and
 * downcast.
 */
#ifndef NORVEXA_FRONTEND_EE_PARENTHESESEXPRESSION_H
#define NORVEXA_FRONTEND_EE_PARENTHESESEXPRESSION_H

#include "frontend/EE_Expression.h"

// An expression in parentheses (kind 13).
class EE_ParenthesesExpression : public EE_Expression {
public:
    explicit EE_ParenthesesExpression(EE_Expression* i) : EE_Expression(ParenthesesNode), inner(i) {}

    // The expression written between the parentheses.
    EE_Expression* inner;

    EE_String signature(int detail) const override;
    EE_ParenthesesExpression* asParenthesesExpression() override;
    const EE_ParenthesesExpression* asParenthesesExpression() const override;
};

#endif
