/*
 * A syntax-tree node holding the member's EE_Name, with the base node's signature text and
 * downcast overridden.
 */
#ifndef NORVEXA_FRONTEND_EE_OFFSETOFEXPRESSION_H
#define NORVEXA_FRONTEND_EE_OFFSETOFEXPRESSION_H

#include "frontend/EE_Expression.h"

class EE_Name;

// offsetof of a member (kind 9).
class EE_OffsetofExpression : public EE_Expression {
public:
    explicit EE_OffsetofExpression(EE_Name* n) : EE_Expression(OffsetofNode), name(n) {}

    // The member whose offset is taken; it lives in the storage arena.
    EE_Name* name;

    EE_String signature(int detail) const override;
    EE_OffsetofExpression* asOffsetofExpression() override;
    const EE_OffsetofExpression* asOffsetofExpression() const override;
};

#endif
