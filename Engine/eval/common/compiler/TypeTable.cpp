/*
 * Makes one arena-built type descriptor per TypeItem. Most forms look the type up in the keyed
 * table first; otherwise they fill in a new descriptor's fields and enter it. Derived pointer and
 * array descriptors get a declaration built here, in the store of their target's declaration;
 * plain ones get the predefined declaration from the services, and named ones get the caller's
 * declaration. Forms that check the kind do so through oneOf and refuse through servicesRefuse.
 * The function form calls back into the services to describe its return and parameter types.
 */
#include "compiler/TypeTable.h"

#include "compiler/EE_OstrelDeclaration.h"
#include "compiler/EE_OstrelServices.h"
#include "frontend/EE_Declaration.h"
#include "compiler/ServicesRefusal.h"
#include "frontend/EE_ParamType.h"
#include "frontend/EE_StorageArena.h"

namespace {

// Scans the listed values in order; an empty list gives false.
bool oneOf(EE_TypeDescriptor::Kind kind, std::initializer_list<unsigned> kinds)
{
    for (unsigned k : kinds)
        if (kind == k)
            return true;
    return false;
}

// The store a derived type's declaration belongs to: that of the
// declaration of the type it is made from, when that has one.
EE_DeclarationStore* storeBeside(EE_TypeDescriptor& from)
{
    // Null when the target has no declaration, and that null is passed on as the derived
    // declaration's store.
    return from.declaration != nullptr ? from.declaration->enclosingDeclarationStore() : nullptr;
}

} // namespace

// A derived type's declaration is named by a constant text ("*", "[]"),
// copied into the arena only when the name is read.
EE_OstrelDeclaration* TypeTable::derivedDeclaration(const TypeItem* type, const char* name, EE_DeclarationStore* store)
{
    return new (services.storageArena())
        EE_OstrelDeclaration(services, type, EE_OstrelDeclaration::LastingName{name}, store);
}

EE_OstrelTypeDescriptor* TypeTable::make(const TypeItem* type, EE_TypeDescriptor::Kind kind)
{
    // Every form builds through here, so a null type refuses before anything is allocated or
    // entered.
    if (type == nullptr)
        servicesRefuse();
    EE_OstrelTypeDescriptor* descriptor = new (arena) EE_OstrelTypeDescriptor(kind, type);
    trace(".TD=%p", static_cast<const void*>(descriptor));
    return descriptor;
}

EE_OstrelTypeDescriptor* TypeTable::plain(const TypeItem* type, EE_TypeDescriptor::Kind kind)
{
    // A type already described answers its first descriptor, whatever kind is passed now.
    if (EE_OstrelTypeDescriptor* found = table.find(type))
        return found;
    EE_OstrelTypeDescriptor* descriptor = make(type, kind);
    trace(".PREDEF.kind=%d", int(kind));
    // The predefined declaration is asked for before the descriptor is entered, and it receives
    // the descriptor itself.
    descriptor->declaration = services.findOrCreatePredefinedDeclaration(type, *descriptor);
    table.add(*descriptor);
    return descriptor;
}

EE_OstrelTypeDescriptor* TypeTable::pointerLike(const TypeItem* type, EE_TypeDescriptor::Kind kind,
                                                EE_TypeDescriptor& target)
{
    // The kind is checked before the lookup, so a wrong kind refuses even for a type already
    // described.
    if (!oneOf(kind, {0, 1, 2, 3, 8, 9, 63}))
        servicesRefuse();
    if (EE_OstrelTypeDescriptor* found = table.find(type))
        return found;
    EE_OstrelTypeDescriptor* descriptor = make(type, kind);
    descriptor->next = &target;
    descriptor->declaration = derivedDeclaration(type, "*", storeBeside(target));
    trace(".PTR.kind=%d.next=%p", int(kind), static_cast<const void*>(&target));
    table.add(*descriptor);
    return descriptor;
}

EE_OstrelTypeDescriptor* TypeTable::array(const TypeItem* type, EE_TypeDescriptor::Kind kind,
                                          EE_TypeDescriptor& element, long long count)
{
    if (!oneOf(kind, {0, 1, 2, 3, 8, 9}))
        servicesRefuse();
    if (EE_OstrelTypeDescriptor* found = table.find(type))
        return found;
    EE_OstrelTypeDescriptor* descriptor = make(type, kind);
    descriptor->next = &element;
    descriptor->arrayBound = count;
    descriptor->declaration = derivedDeclaration(type, "[]", storeBeside(element));
    trace(".ARR[%lld].elem=%p", count, static_cast<const void*>(&element));
    table.add(*descriptor);
    return descriptor;
}

EE_OstrelTypeDescriptor* TypeTable::named(const TypeItem* type, EE_TypeDescriptor::Kind kind,
                                          EE_Declaration& declaration)
{
    // Here the lookup comes first, and a hit is returned only for a named kind. A hit with any
    // other kind goes to addNamed, as a miss does, and addNamed refuses it.
    if (EE_OstrelTypeDescriptor* found = table.find(type); found != nullptr && oneOf(kind, {4, 6, 7, 62}))
        return found;
    return addNamed(type, kind, declaration);
}

EE_OstrelTypeDescriptor* TypeTable::addNamed(const TypeItem* type, EE_TypeDescriptor::Kind kind,
                                             EE_Declaration& declaration)
{
    // addNamed does no lookup: called for a type already entered, it makes and enters a second
    // descriptor.
    if (!oneOf(kind, {4, 6, 7, 62}))
        servicesRefuse();
    EE_OstrelTypeDescriptor* descriptor = make(type, kind);
    descriptor->declaration = &declaration;
    trace(".kind=%d", int(kind));
    table.add(*descriptor);
    return descriptor;
}

EE_OstrelTypeDescriptor* TypeTable::function(const TypeItem* type, const FunctionInfoBlock& info)
{
    if (EE_OstrelTypeDescriptor* found = table.find(type))
        return found;
    EE_OstrelTypeDescriptor* descriptor = make(type, EE_TypeDescriptor::Function);
    trace(".FUNC");
    // Entered before its parts are described, so that a parameter that leads
    // back to this type finds it rather than describing it again.
    table.add(*descriptor);
    if (info.returnType != nullptr)
        descriptor->next = services.findOrCreateTypeDescriptor(info.returnType);
    EE_ParamType* last = nullptr;
    // Each new parameter is linked to the one before it, so for parameters a, b, c the chain runs
    // c, b, a and its head is the last parameter.
    for (std::uint32_t i = 0; i < info.parameterCount; ++i) {
        // Without a parameter array, each parameter gets a null descriptor but is still counted.
        const TypeItem* parameter = info.parameters != nullptr ? info.parameters[i] : nullptr;
        trace(".ARG=%p", static_cast<const void*>(parameter));
        EE_TypeDescriptor* parameterType =
            parameter != nullptr ? services.findOrCreateTypeDescriptor(parameter) : nullptr;
        last = services.createTypeParameter(parameterType, last);
        trace(".newParm=%p", static_cast<const void*>(last));
    }
    descriptor->parameters = last;
    descriptor->parameterCount = info.parameterCount;
    // Flags are kept as -1 for true and 0 for false, here and in isSigned.
    descriptor->variadic = (info.flags & FunctionInfoBlock::endsInEllipsis) != 0 ? -1 : 0;
    return descriptor;
}

EE_OstrelTypeDescriptor* TypeTable::fixedPoint(const TypeItem* type, EE_TypeDescriptor::Kind kind,
                                               const FixedPointInfoBlock& info)
{
    if (!oneOf(kind, {43, 44, 49, 50}))
        servicesRefuse();
    if (EE_OstrelTypeDescriptor* found = table.find(type))
        return found;
    EE_OstrelTypeDescriptor* descriptor = make(type, kind);
    // digits is narrowed to unsigned short and scale to short; isSigned is bit 0 of the flags.
    descriptor->digits = static_cast<unsigned short>(info.digits);
    descriptor->scale = static_cast<short>(info.scale);
    descriptor->isSigned = (info.flags & 1) != 0 ? -1 : 0;
    descriptor->decimalSign = static_cast<EE_DecimalSign>(info.signKind);
    trace(".FPB[%d,%d,%d,%d]", int(info.digits), int(info.scale), descriptor->isSigned, int(info.signKind));
    table.add(*descriptor);
    return descriptor;
}

EE_OstrelTypeDescriptor* TypeTable::keyed(const TypeItem* type, EE_TypeDescriptor::Kind kind)
{
    // There is no kind check and no declaration here: only the kind and the key are kept.
    if (EE_OstrelTypeDescriptor* found = table.find(type))
        return found;
    EE_OstrelTypeDescriptor* descriptor = make(type, kind);
    table.add(*descriptor);
    return descriptor;
}
