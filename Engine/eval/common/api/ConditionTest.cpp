// An expression evaluated as a condition: true, false, or the failures the
// host tells apart.

#include "api/EntryFrame.h"
#include "api/LiveRepresentations.h"
#include "api/ExpressionEntryPoints.h"
#include "api/StatusMappings.h"
#include "machine/FortranPointerTarget.h"
#include "machine/RuntimeStack.h"
#include "services/ExpressionRepresentation.h"
#include "machine/StackItem.h"
#include "services/InvalidOp.h"
#include "services/Message.h"
#include "types/TypeItem.h"

namespace {

constexpr int messageTypeNotUsable = 12;
constexpr int messageNotEvaluated = 21;

// 10000 answers a condition that is false, and nothing else: a host that
// took a failure for false would never stop at a conditional breakpoint.
// A failure that has no status of its own answers that the condition
// could not be tested.
constexpr UBYTE2 statusNotTested = statusNotSupported;

// A failed condition answers the status its evaluation would answer (a
// failed memory read 11051, a subscript out of range 10010, a type that
// cannot be resolved 10009, browse mode 10013, ...).
UBYTE2 conditionFailure(int code)
{
    UBYTE2 status = statusFailure;
    switch (code) {
    case InvalidOp::RTRC_NotSupported: status = statusNotSupported; break;
    case InvalidOp::RTRC_DivideByZero: status = statusDivideByZero; break;
    case InvalidOp::RTRC_NotAllocated: status = statusNotAllocated; break;
    case InvalidOp::RTRC_BadSignInNumeric:
    case InvalidOp::RTRC_BadDataInNumeric:
    case InvalidOp::RTRC_TextNotNumber: status = statusBadNumericData; break;
    default: status = evaluationFailure(code).status;
    }
    return status == statusConditionFalse ? statusNotTested : status;
}

// Whether a value of the type can be tested as a condition: an array, a
// structure, class or union has no truth value.
bool isScalar(const TypeItem& type)
{
    return !(type.hasFlag(TypeFlags::array) || type.hasFlag(TypeFlags::arraySection) || type.isClassOrStruct() ||
             type.isUnion());
}

} // namespace

UBYTE2 DbgTestExpr(ExpressionRepresentation* rep, const LCC_Eval_Context_Info* context)
{
    static const char signature[] = "UBYTE2 DbgTestExpr(ExpressionRepresentation*, const LCC_Eval_Context_Info*)";
    return EntryFrame::run(signature, 1150, statusNotTested, [&](EntryFrame& frame) -> UBYTE2 {
        if (!LiveRepresentations::isLive(rep))
            return statusNotTested;
        if (context == nullptr) {
            // No context to test it in: a bad context, as evaluating
            // answers for a context it cannot use.
            frame.makeCurrent(*rep);
            rep->message() = Message(messageNotEvaluated);
            return statusBadContext;
        }
        frame.makeCurrent(*rep, context);
        // An expression whose validation failed (or that was never
        // validated) has nothing to test; its error text stays the
        // validation's.
        if (rep->validationReturnCode() >= statusFailure)
            return statusNotTested;
        // A condition that is not scalar is refused on its validated type
        // rather than answered true or false.
        if (const StackItem* validated = rep->validationResult();
            validated != nullptr && !isScalar(validated->type())) {
            const ByteString text = rep->expression(nullptr);
            rep->message() = Message(messageTypeNotUsable, reinterpret_cast<const char*>(text.data()), nullptr);
            return statusNotSupported;
        }
        RuntimeStack& stack = rep->runtimeStack();
        try {
            const TypeItem* type = HandleEvaluate(*rep, context);
            if (type == nullptr)
                throw InvalidOp(InvalidOp::RTRC_ParserError, __PRETTY_FUNCTION__, __LINE__);
            // The same refusal when the host has released the validation's
            // type item already: the value itself has no truth value.
            if (!isScalar(*type)) {
                stack.popAll();
                const ByteString text = rep->expression(nullptr);
                rep->message() = Message(messageTypeNotUsable, reinterpret_cast<const char*>(text.data()), nullptr);
                return statusNotSupported;
            }
            // A POINTER not associated or an ALLOCATABLE not allocated was
            // pushed unread: no truth value, never false.
            if (stack.top() != nullptr)
                requireFortranValue(*stack.top());
            const bool zero = stack.ValueOnStackIsZero();
            if (stack.count() != 0)
                throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
            return zero ? statusConditionFalse : statusConditionTrue;
        } catch (const InvalidOp& error) {
            const int code = stack.notAllocatedSeen() ? InvalidOp::RTRC_NotAllocated : error.statusCode();
            stack.popAll();
            setEvaluationFailureMessage(*rep, code, error);
            return conditionFailure(code);
        } catch (...) {
            stack.popAll();
            rep->message() = Message(messageNotEvaluated);
            return statusNotTested;
        }
    });
}
