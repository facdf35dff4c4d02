/*
 * A syntax-tree node that wraps one EE_Name and overrides the base node's signature text and
 * downcast.
 */
#ifndef NORVEXA_FRONTEND_EE_NAMEEXPRESSION_H
#define NORVEXA_FRONTEND_EE_NAMEEXPRESSION_H

#include "frontend/EE_Expression.h"

class EE_Name;

// A use of a name (kind 0).
class EE_NameExpression : public EE_Expression {
public:
    explicit EE_NameExpression(EE_Name* n) : EE_Expression(NameNode), name(n) {}

    // The name as lookup resolved it; names are made in the request's storage arena.
    EE_Name* name;

    EE_String signature(int detail) const override;
    EE_NameExpression* asNameExpression() override;
    const EE_NameExpression* asNameExpression() const override;
};

#endif
