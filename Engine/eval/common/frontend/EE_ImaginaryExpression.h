/*
 * Declares the imaginary-unit leaf, kind 14, which has no fields and only gives its signature and
 * its down-cast pair.
 */
#ifndef NORVEXA_FRONTEND_EE_IMAGINARYEXPRESSION_H
#define NORVEXA_FRONTEND_EE_IMAGINARYEXPRESSION_H

#include "frontend/EE_Expression.h"

// The imaginary unit (kind 14).
class EE_ImaginaryExpression : public EE_Expression {
public:
    EE_ImaginaryExpression() : EE_Expression(ImaginaryNode) {}

    EE_String signature(int detail) const override;
    EE_ImaginaryExpression* asImaginaryExpression() override;
    const EE_ImaginaryExpression* asImaginaryExpression() const override;
};

#endif
