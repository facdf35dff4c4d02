#include "compiler/EE_ExpressionEvaluator.h"

#include "frontend/EE_BinaryExpression.h"
#include "frontend/EE_DebuggerServices.h"
#include "frontend/EE_Exception.h"
#include "frontend/EE_Expression.h"

// A value update stores the value of the user's text in an item: the text
// goes through the analysis of an assignment to that item, so that it is
// converted and refused exactly as the assignment (a MOVE in COBOL) would
// convert and refuse it. Only the value is kept: the update writes it.
EE_Expression& EE_ExpressionEvaluator::analyzeStoredValue(EE_Expression& receiver, EE_Expression& value)
{
    EE_BinaryExpression* store = services.createBinaryExpression(EE_BinaryExpression::Assign, &receiver, &value);
    if (store == nullptr)
        throw EE_Exception(EE_Exception::InternalFailure);
    if (cobol())
        firstPass(*store, 1, 0);
    partialSubscript_ = nullptr;
    storedValue_ = store;
    EE_Expression& result = analyze(*store, LoadRootValue);
    if (partialSubscript_ != nullptr)
        throw EE_Exception(EE_Exception::WrongNumberOfSubscripts, partialSubscript_);
    // A store of another form (a text assignment of its own, a condition
    // name's SET) has no value of the item's type to hand back.
    if (&result != store || store->right == nullptr || store->right->typeDescriptor == nullptr)
        throw EE_Exception(EE_Exception::UnexpectedType, &value);
    return *store->right;
}
