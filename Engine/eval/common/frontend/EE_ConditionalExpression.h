#ifndef NORVEXA_FRONTEND_EE_CONDITIONALEXPRESSION_H
#define NORVEXA_FRONTEND_EE_CONDITIONALEXPRESSION_H

#include "frontend/EE_Expression.h"

// condition ? whenTrue : whenFalse (kind 5).
class EE_ConditionalExpression : public EE_Expression {
public:
    EE_ConditionalExpression(EE_Expression* c, EE_Expression* t, EE_Expression* f)
        : EE_Expression(ConditionalNode), condition(c), whenTrue(t), whenFalse(f)
    {}

    EE_Expression* condition;
    EE_Expression* whenTrue;
    EE_Expression* whenFalse;
    // C++: both branches are lvalues of one type, one of them a bit field,
    // so the result is a bit field, which has no size and no address.
    int bitField = 0;

    EE_String signature(int detail) const override;
    EE_ConditionalExpression* asConditionalExpression() override;
    const EE_ConditionalExpression* asConditionalExpression() const override;
};

#endif
