/*
 * Each load returns at once when the stack is not running; otherwise it builds one stack item and
 * hands it to the stack through pushNew. Integral constants, wide characters, member offsets and
 * parameters pick their item's width from a size code, the wchar_t type or the address size.
 * genLoadAddress reads the symbol's location, follows a Fortran pointer to its target, and pushes
 * an address item typed as a pointer to what lies there.
 */
#include "machine/RuntimeStack.h"

#include <cstring>
#include <memory>
#include <optional>

#include "machine/FortranPointerTarget.h"
#include "machine/LiteralParsers.h"
#include "machine/StackItemAddress.h"
#include "machine/StackItemFunction.h"
#include "machine/StackItemNull.h"
#include "machine/StackItemS.h"
#include "machine/StackItemU.h"
#include "machine/SymbolMarks.h"
#include "services/EvaluationEnvironment.h"
#include "services/ExpressionRepresentation.h"
#include "services/InvalidOp.h"
#include "services/SVC.h"
#include "types/CreatedTypeItem.h"
#include "types/SymbolItem.h"
#include "types/TypeItem.h"

// The loads of values that come from no variable: constants recorded in the
// byte code, parameters, the null pointer, offsets and indexes, literals
// given as text, and the address of a variable.

namespace {

EvaluationEnvironment& current()
{
    return *EvaluationEnvironment::currentRep();
}

// Pushes a new item, freed when the push fails.
void pushNew(RuntimeStack& stack, StackItem* item)
{
    std::unique_ptr<StackItem> owned(item);
    stack.push(owned.get());
    owned.release();
}

} // namespace

// The value is cut to the size given, so 300 with size 1 unsigned becomes 44; any size other than
// 1, 2, 4 or 8 is refused.
void RuntimeStack::genLoadIntegralConstant(std::uint64_t value, int isSigned, std::int16_t size)
{
    if (!isRunning())
        return;
    EvaluationEnvironment& env = current();
    StackItem* item = nullptr;
    switch (size) {
    case 1:
        item = isSigned ? static_cast<StackItem*>(new StackItemS1(env, static_cast<signed char>(value)))
                        : new StackItemU1(env, static_cast<unsigned char>(value));
        break;
    case 2:
        item = isSigned ? static_cast<StackItem*>(new StackItemS2(env, static_cast<short>(value)))
                        : new StackItemU2(env, static_cast<unsigned short>(value));
        break;
    case 4:
        item = isSigned ? static_cast<StackItem*>(new StackItemS4(env, static_cast<int>(value)))
                        : new StackItemU4(env, static_cast<unsigned int>(value));
        break;
    case 8:
        item = isSigned ? static_cast<StackItem*>(new StackItemS8(env, static_cast<long long>(value)))
                        : new StackItemU8(env, static_cast<unsigned long long>(value));
        break;
    default: throw InvalidOp(InvalidOp::RTRC_NotSupported, __PRETTY_FUNCTION__, __LINE__);
    }
    pushNew(*this, item);
}

void RuntimeStack::genLoadWChar(std::uint32_t code)
{
    if (!isRunning())
        return;
    const TypeItem* wchar = typeWcharT();
    // A missing wchar_t type gives width 0 and is refused; at width 2 the code keeps only its low
    // 16 bits, so 0x1F600 becomes 0xF600.
    const unsigned width = wchar != nullptr ? wchar->typeSize() : 0;
    if (width == 2)
        pushNew(*this, new StackItemW2(current(), static_cast<unsigned short>(code)));
    else if (width == 4)
        pushNew(*this, new StackItemW4(current(), code));
    else
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
}

void RuntimeStack::genLoadParam(std::uint32_t number)
{
    if (!isRunning())
        return;
    // Parameters exist only when the current environment is an expression representation; any
    // other environment is refused, and the parameter is always pushed as a 4-byte signed item.
    ExpressionRepresentation* rep = current().asExprRepresentation();
    if (rep == nullptr)
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    pushNew(*this, new StackItemS4(current(), rep->readParameter(number)));
}

void RuntimeStack::genLoadNULL()
{
    if (!isRunning())
        return;
    pushNew(*this, new StackItemNull(current()));
}

void RuntimeStack::genLoadMemberOffset(const SymbolItem& member)
{
    if (!isRunning())
        return;
    const std::int64_t offset = member.getMemberOffset();
    // Loading an offset also records the member's name in lastMemberName_.
    lastMemberName_ = member.name();
    EvaluationEnvironment& env = current();
    // The offset takes the target's address width; with 4-byte addresses it is cut to int.
    if (env.addressSize() == 8)
        pushNew(*this, new StackItemS8(env, offset));
    else
        pushNew(*this, new StackItemS4(env, static_cast<int>(offset)));
}

void RuntimeStack::genLoadIndex(std::uint32_t index)
{
    if (!isRunning())
        return;
    pushNew(*this, new StackItemU4(current(), index));
}

void RuntimeStack::genLoadIntegralValue(const char* text)
{
    if (!isRunning())
        return;
    if (text == nullptr || *text == '\0')
        throw InvalidOp(InvalidOp::RTRC_ParserError, __PRETTY_FUNCTION__, __LINE__);
    int isSigned = 1;
    int size = 0;
    // The reader decides whether the literal is signed; either way it is pushed as an 8-byte item.
    const std::uint64_t value = readIntegralValue(text, static_cast<unsigned>(std::strlen(text)), isSigned, size);
    if (isSigned)
        pushNew(*this, new StackItemS8(current(), static_cast<long long>(value)));
    else
        pushNew(*this, new StackItemU8(current(), value));
    markLiteral(text, true);
}

void RuntimeStack::genLoadAddress(const SymbolItem& symbol)
{
    if (!isRunning())
        return;
    const SymbolMarks marks = SymbolMarks::of(symbol);
    // Loading the address of a symbol marked optimized is recorded on the stack before any refusal
    // below.
    if (marks.optimized)
        setOptimizedAddressSeen();
    EvaluationEnvironment& env = current();

    // The symbol's type is read in place; it is copied only where it may
    // change on the way (a bound type, a Fortran pointer's target), as a
    // copy of a named type costs an allocation on every evaluation.
    const TypeItem& declared = symbol.dataType();
    std::optional<TypeItem> copy;
    if (declared.boundTypeData() != nullptr ||
        (declared.hasFlag(TypeFlags::fortranDescriptor) && declared.hasFlag(TypeFlags::pointer)))
        copy.emplace(declared);
    const TypeItem& type = copy ? *copy : declared;
    // A function symbol is pushed as itself, not as an address.
    if (type.hasFlag(TypeFlags::function)) {
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "genLoadAddress() of a function symbol loads the symbol itself");
        pushNew(*this, new StackItemFunction(env, symbol));
        return;
    }
    // A symbol of a bound type evaluated with a negative frame index gets frame -1 before its
    // address is read.
    if (type.boundTypeData() != nullptr && env.frameIndex() < 0)
        symbol.setFrame(-1);
    DebuggeeLocation where = symbol.debuggeeAddress(-1);

    // The descriptor's own location is stored in the copy first; where then moves to the target
    // and the copy becomes the pointee type, so the address pushed is the target's.
    if (copy && type.hasFlag(TypeFlags::fortranDescriptor) && type.hasFlag(TypeFlags::pointer)) {
        copy->setSymbolLocation(where);
        moveToFortranPointerTarget(*copy, where);
        const TypeItem target = copy->pointee();
        *copy = target;
    }

    // Only memory and fat-pointer locations have an address to push; a register is refused as
    // incompatible, any other kind as unsupported.
    switch (where.kind()) {
    case DebuggeeLocation::debuggeeMemory:
    case DebuggeeLocation::fatPointer: break;
    case DebuggeeLocation::registerLocation:
        // A register has no address.
        throw InvalidOp(InvalidOp::RTRC_IncompatTypes, __PRETTY_FUNCTION__, __LINE__);
    default: throw InvalidOp(InvalidOp::RTRC_NotSupported, __PRETTY_FUNCTION__, __LINE__);
    }
    // The item's type is a pointer to the possibly replaced type; when no such pointer type is
    // found, the load is refused.
    const TypeItem* pointer = CreatedTypeItem::findPointerType(type);
    if (pointer == nullptr)
        throw InvalidOp(InvalidOp::RTRC_NotSupported, __PRETTY_FUNCTION__, __LINE__);
    auto item = std::make_unique<StackItemAddress>(env, where, *pointer);
    item->setScope(&symbol.scope());
    if (marks.playbackGuard)
        item->setPlaybackGuarded(true);
    item->setName(symbol.name());
    // For a symbol marked for it, the value at the address is read now, and the item counts as
    // loaded from the variable.
    if (marks.addressLoad) {
        item->load(where);
        item->setLoadedFromVariable(true);
    }
    push(item.get());
    item.release();
}
