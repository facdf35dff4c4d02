// Navigation: pointers, references, arrays, Fortran descriptors, UPC sharing.
#include "types/TypeItem.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>

#include "HostRecordAccess.h"
#include "services/DebuggeeLocation.h"
#include "services/EvaluationEnvironment.h"
#include "services/InvalidOp.h"
#include "services/ObjectSize.h"
#include "services/SVC.h"
#include "types/BoundTypeData.h"
#include "types/BoundTypeItem.h"
#include "types/CreatedTypeItem.h"
#include "types/PrimitiveType.h"
#include "types/ScopeItem.h"
#include "types/SymbolItem.h"
#include "types/TypeDepthGuard.h"
#include "types/TypeItemSupport.h"

using namespace TypeItemSupport;

// ===========================================================================
// Navigation: pointers, references, arrays, descriptors, sharing

bool TypeItem::boundObjectAddress(std::uint64_t& address) const
{
    // Succeeds only when the type is bound to an object whose symbol location is valid debuggee
    // memory; any other location kind or an unbound type gives false and leaves address untouched.
    if (boundData == nullptr)
        return false;
    const DebuggeeLocation& where = boundData->symbolLocation();
    if (where.kind() != DebuggeeLocation::debuggeeMemory || !where.isValid())
        return false;
    address = where.address().addr();
    return true;
}

namespace {

// Packs the module into the high 32 bits and the index into the low bits, so the pointee cache
// compares a whole index as one integer; module 3, index 0x12 gives 0x0000000300000012.
std::uint64_t indexKey(const EvaluatorTypeIndex& index)
{
    return static_cast<std::uint64_t>(index.module()) << 32 | index.index();
}

} // namespace

const TypeItem& TypeItem::pointee() const
{
    // A target already found walks nothing: it is answered before the walk
    // is counted. Only a plain pointer keeps one (not a Fortran pointer).
    EvaluationEnvironment* env = EvaluationEnvironment::currentOrNull();
    // A hit needs an environment, the same created-types generation, the same entry pointer and
    // the same packed index; creating types in the environment moves the generation and so drops
    // every cached target.
    if (knownPointee != nullptr && env != nullptr && knownPointeeGeneration == env->createdGeneration() &&
        knownPointeeEntry == entry && knownPointeeIndex == indexKey(index))
        return *knownPointee;
    TypeDepthGuard guard(__PRETTY_FUNCTION__, __LINE__);
    if (isFortranPointer(*this)) {
        const _TYPE_ENTRY* e = typeEntry();
        // A Fortran pointer whose own entry is not TE_F90_POINTER is inconsistent and raises
        // RTRC_Other.
        if (e == nullptr || e->leaf != TE_F90_POINTER)
            throwOther(__PRETTY_FUNCTION__, __LINE__);
        // Unbound, the declared target type from the static entry is the answer.
        if (boundData == nullptr)
            return typeOf(e->f90pointer.targetType);
        // The target named by the run-time descriptor: asking whether the
        // shape changed rebuilds it into the actual type's copy of the entry.
        const TypeItem* actual = boundData->actualType();
        actual->hasTypeStructureChanged();
        const _TYPE_ENTRY* actualEntry = actual->typeEntry();
        if (actualEntry == nullptr || actualEntry->leaf != TE_F90_POINTER)
            throwFixme(__PRETTY_FUNCTION__, __LINE__);
        // The target comes from the actual type's entry, not this type's, so it follows the shape
        // the descriptor holds at run time.
        const TypeItem* target = BoundTypeItem::getType(TYPE_INDEX(actualEntry->f90pointer.targetType));
        // A bound target takes this pointer's location, so its own descriptor blocks later
        // evaluate against the same object through boundObjectAddress.
        if (target->boundTypeData() != nullptr)
            target->setSymbolLocation(getSymbolLocation());
        return *target;
    }
    // A pointer looks its target up once per generation of the environment's
    // created types: a member step converts to a pointer at every evaluation.
    const TypeItem& target = pointerTarget();
    // Only unbound types fill the cache, and only while an environment exists to supply the
    // generation; Fortran pointers return earlier and never fill it.
    if (env != nullptr && boundData == nullptr) {
        knownPointee = &target;
        knownPointeeGeneration = env->createdGeneration();
        knownPointeeEntry = entry;
        knownPointeeIndex = indexKey(index);
    }
    return target;
}

const TypeItem& TypeItem::pointerTarget() const
{
    // Pointer-to-void is answered with the primitive void type of module 0, before any entry
    // lookup.
    if (hasFlag(TypeFlags::pointerToVoid))
        return typeOf(TYPE_INDEX{0, PrimitiveType::voidType});
    if (hasFlag(TypeFlags::pointer)) {
        const _TYPE_ENTRY* e = typeEntry();
        // No host entry means a primitive pointer code: clearing the pointer bit of the index
        // names the primitive it points to, in module 0.
        if (e == nullptr)
            return typeOf(TYPE_INDEX{0, index.index() & ~unsigned(PrimitiveType::pointerBit)});
        if (e->leaf == TE_POINTER)
            return typeOf(e->pointer.target);
    }
    // throwOther throws on every path; the return only satisfies the signature, since throwOther
    // is not declared noreturn.
    throwOther(__PRETTY_FUNCTION__, __LINE__);
    return *this;
}

const TypeItem& TypeItem::referent() const
{
    const _TYPE_ENTRY* e = typeEntry();
    // References and both Fortran descriptor kinds yield their inner type; any other leaf, or no
    // entry, raises RTRC_FIXME.
    if (e != nullptr && (e->leaf == TE_REFERENCE || e->leaf == TE_F90_ALLOCATABLE || e->leaf == TE_F90_POINTER))
        return typeOf(typeEntryInnerType(*e));
    throwFixme(__PRETTY_FUNCTION__, __LINE__);
}

// One step of indirection: a pointer gives its target, an array gives its element type.
const TypeItem& TypeItem::dereference(unsigned int) const
{
    const _TYPE_ENTRY* e = typeEntry();
    if (hasFlag(TypeFlags::pointer)) {
        if (e == nullptr)
            return typeOf(TYPE_INDEX{0, index.index() & ~unsigned(PrimitiveType::pointerBit)});
        if (e->leaf == TE_POINTER)
            return typeOf(e->pointer.target);
        // Unlike pointee, this reads the actual type's entry as it stands, without asking
        // hasTypeStructureChanged and without passing the symbol location on.
        if (e->leaf == TE_F90_POINTER) {
            if (boundData == nullptr)
                return typeOf(e->f90pointer.targetType);
            const _TYPE_ENTRY* actual = boundData->actualType()->typeEntry();
            if (actual == nullptr || actual->leaf != TE_F90_POINTER)
                throwFixme(__PRETTY_FUNCTION__, __LINE__);
            return typeOf(actual->f90pointer.targetType);
        }
        throwFixme(__PRETTY_FUNCTION__, __LINE__);
    }
    // A type that is neither pointer nor array, or an array without a host entry, cannot be
    // dereferenced.
    if (!hasFlag(TypeFlags::array) || e == nullptr)
        throwOther(__PRETTY_FUNCTION__, __LINE__);
    switch (e->leaf) {
    case TE_VUM_ARRAY:
    case TE_F90_DESC_ARRAY:
    case TE_COBOL_TABLE: return typeOf(typeEntryElementType(*e));
    // An element of shared data is shared data of the array's block factor.
    case TE_ARRAY: return *CreatedTypeItem::findArrayElement(*this, hasFlag(TypeFlags::upcShared) ? this : nullptr);
    default: throwFixme(__PRETTY_FUNCTION__, __LINE__);
    }
}

namespace {

// The data-location block of a Fortran descriptor entry (null for others).
const DwarfBlock* dataLocationBlock(const _TYPE_ENTRY* e)
{
    if (e == nullptr)
        return nullptr;
    switch (e->leaf) {
    case TE_F90_ALLOCATABLE: return e->f90allocatable.dataLocation;
    case TE_F90_DESC_ARRAY: return e->f90descarray.dataLocation;
    case TE_F90_POINTER: return e->f90pointer.dataLocation;
    default: return nullptr;
    }
}

// The descriptor's address is handed to the host DWARF evaluator as the base, and the expression's
// result is the address of the data the descriptor points at.
DebuggeeAddress computeDataAddress(const DwarfBlock* block, std::uint64_t objectAddress)
{
    const UBYTE8 base = objectAddress;
    EE_ADDR a = SVC::Expr2ComputeDWARFaddress(currentContext(), dwarfBlockBytes(block), dwarfBlockLength(block), &base);
    return DebuggeeAddress(a);
}

} // namespace

bool TypeItem::dereference(DebuggeeLocation& location) const
{
    // Any exception from the host evaluation turns into false, and location is then left as it
    // was.
    try {
        const DwarfBlock* block = dataLocationBlock(typeEntry());
        if (block == nullptr)
            return false;
        // The location's current address is taken to be the descriptor's own address.
        DebuggeeAddress data = computeDataAddress(block, location.address().addr());
        if (!data.isValid())
            return false;
        location = data;
        return true;
    } catch (...) {
        return false;
    }
}

DebuggeeAddress TypeItem::getDataAddress(const DebuggeeLocation& location) const
{
    // For Fortran descriptors the data address comes from the bound object's address, not from the
    // location argument.
    const bool fortranPointer = isFortranPointer(*this);
    const bool descriptorArray = hasFlag(TypeFlags::fortranDescriptor) && hasFlag(TypeFlags::array);
    if (fortranPointer || descriptorArray) {
        const DwarfBlock* block = dataLocationBlock(typeEntry());
        std::uint64_t object = 0;
        if (block != nullptr && boundObjectAddress(object)) {
            DebuggeeAddress data = computeDataAddress(block, object);
            // A 32-bit address keeps only its low 32 bits, so upper bits from the 64-bit
            // evaluation do not survive; 0xFFFFFFFF80001000 becomes 0x80001000.
            if (data.bits() == 32)
                data.setAddr(static_cast<std::uint32_t>(data.addr()));
            return data;
        }
        // Without a data-location block or a bound object address, a default-constructed address
        // is returned.
        return DebuggeeAddress();
    }
    if (hasFlag(TypeFlags::pointer) || hasFlag(TypeFlags::reference)) {
        // Works on a copy so the caller's location is not moved by the dereference.
        DebuggeeLocation target(location);
        target.dereference(this);
        return target.address();
    }
    return DebuggeeAddress();
}

namespace {

// The association (or allocation) block of a Fortran entry; null when the
// entry has none or is of another leaf.
const DwarfBlock* associationBlock(const _TYPE_ENTRY& e)
{
    switch (e.leaf) {
    case TE_F90_DESC_ARRAY: return e.f90descarray.association;
    case TE_F90_POINTER: return e.f90pointer.association;
    default: return nullptr;
    }
}

const DwarfBlock* allocationBlock(const _TYPE_ENTRY& e)
{
    switch (e.leaf) {
    case TE_F90_DESC_ARRAY: return e.f90descarray.allocation;
    case TE_F90_POINTER: return e.f90pointer.allocation;
    case TE_F90_ALLOCATABLE: return e.f90allocatable.allocation;
    default: return nullptr;
    }
}

} // namespace

bool TypeItem::descriptorStateHolds(bool association) const
{
    // Module 0 types are primitives with no descriptor, so they count as associated and allocated;
    // so does any entry without the asked block, for example isAssociated on a TE_F90_ALLOCATABLE,
    // which has no association block.
    if (index.module() == 0)
        return true;
    const _TYPE_ENTRY* e = typeEntry();
    const DwarfBlock* block = nullptr;
    if (e != nullptr)
        block = association ? associationBlock(*e) : allocationBlock(*e);
    if (block == nullptr)
        return true;
    std::uint64_t object = 0;
    const bool hasObject = boundObjectAddress(object);
    // An unbound type evaluates the block without an object address; any nonzero value means the
    // state holds.
    return blockValue(block, hasObject ? &object : nullptr) != 0;
}

bool TypeItem::isAssociated() const
{
    return descriptorStateHolds(true);
}

bool TypeItem::isAllocated() const
{
    return descriptorStateHolds(false);
}

unsigned TypeItem::rankOf() const
{
    const TypeItem* t = this;
    for (unsigned steps = 0;; ++steps) {
        // Strips references and Fortran pointers first; the step limit stops a cycle of such types
        // from looping forever.
        if (steps >= TypeDepthGuard::limit)
            throw InvalidOp::unresolvableType(__PRETTY_FUNCTION__, __LINE__);
        if (t->hasFlag(TypeFlags::reference))
            t = &t->referent();
        else if (isFortranPointer(*t))
            t = &t->pointee();
        else
            break;
    }
    if (!t->hasFlag(TypeFlags::array))
        return 0;
    const _TYPE_ENTRY* e = t->typeEntry();
    if (e == nullptr)
        throwFixme(__PRETTY_FUNCTION__, __LINE__);
    // Here a plain array is rank 1 whatever its nesting, and a COBOL table rank 0, unlike getRank.
    switch (e->leaf) {
    case TE_ARRAY:
    case TE_VUM_ARRAY: return 1;
    case TE_F90_DESC_ARRAY: return e->f90descarray.rank;
    case TE_COBOL_TABLE: return 0;
    default: throwFixme(__PRETTY_FUNCTION__, __LINE__);
    }
}

unsigned TypeItem::getRank() const
{
    if (!hasFlag(TypeFlags::array))
        return 0;
    const _TYPE_ENTRY* e = typeEntry();
    if (e == nullptr)
        return 0;
    switch (e->leaf) {
    // Counts nested C array levels: int[3][4] starts at 1, its element int[4] is an array so 2,
    // and int ends the loop, giving rank 2.
    case TE_ARRAY: {
        if (inFortran())
            throwFixme(__PRETTY_FUNCTION__, __LINE__);
        unsigned rank = 1;
        const TypeItem* element = &typeOf(e->array.elementType);
        while (element->hasFlag(TypeFlags::array)) {
            if (rank >= TypeDepthGuard::limit)
                throw InvalidOp::unresolvableType(__PRETTY_FUNCTION__, __LINE__);
            ++rank;
            const _TYPE_ENTRY* inner = element->typeEntry();
            // A nested array without a TE_ARRAY entry is still counted, but the walk stops below
            // it.
            if (inner == nullptr || inner->leaf != TE_ARRAY)
                break;
            element = &typeOf(inner->array.elementType);
        }
        return rank;
    }
    // VUM arrays are reported as rank 1 with a trace message.
    case TE_VUM_ARRAY: SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Need to add support for TE_VUM_ARRAY"); return 1;
    case TE_F90_DESC_ARRAY: return e->f90descarray.rank;
    case TE_COBOL_TABLE: return 1;
    default: return 0;
    }
}

const TypeItem& TypeItem::rankType(unsigned int n) const
{
    const TypeItem* t = this;
    for (unsigned steps = 0; isFortranPointer(*t); ++steps) {
        if (steps >= TypeDepthGuard::limit)
            throw InvalidOp::unresolvableType(__PRETTY_FUNCTION__, __LINE__);
        t = &t->pointee();
    }
    // References are rejected here, whereas rankOf strips them.
    if (t->hasFlag(TypeFlags::reference))
        throwFixme(__PRETTY_FUNCTION__, __LINE__);
    // For an array with n above 1 the array itself is answered; only n of 0 or 1 reaches the
    // element lookups, where a plain TE_ARRAY raises RTRC_FIXME.
    if (t->hasFlag(TypeFlags::array) && n > 1)
        return *t;
    const _TYPE_ENTRY* e = t->typeEntry();
    if (e != nullptr && e->leaf == TE_COBOL_TABLE)
        return typeOf(e->cobolTable.elementType);
    if (e != nullptr && e->leaf == TE_F90_DESC_ARRAY) {
        const TypeItem* element = &typeOf(e->f90descarray.elementType);
        // Nested descriptor levels are descended to the innermost element that is not itself a
        // descriptor array.
        for (unsigned steps = 0;; ++steps) {
            if (steps >= TypeDepthGuard::limit)
                throw InvalidOp::unresolvableType(__PRETTY_FUNCTION__, __LINE__);
            const _TYPE_ENTRY* inner = element->typeEntry();
            if (inner == nullptr || inner->leaf != TE_F90_DESC_ARRAY)
                break;
            element = &typeOf(inner->f90descarray.elementType);
        }
        return *element;
    }
    throwFixme(__PRETTY_FUNCTION__, __LINE__);
}

// Callers pass a type whose entry is TE_F90_DESC_ARRAY, since the entry is read unchecked; each
// such entry carries one dimension number, and the walk descends element types until an entry's
// number reaches n.
int TypeItem::descriptorDimension(unsigned n, Dimension& d, const std::uint64_t* object) const
{
    const TypeItem* t = this;
    const _TYPE_ENTRY* e = typeEntry();
    for (unsigned steps = 0; n > e->f90descarray.dimension; ++steps) {
        if (steps >= TypeDepthGuard::limit)
            throw InvalidOp::unresolvableType(__PRETTY_FUNCTION__, __LINE__);
        t = &typeOf(e->f90descarray.elementType);
        e = t->typeEntry();
        if (e == nullptr || e->leaf != TE_F90_DESC_ARRAY)
            throwOther(__PRETTY_FUNCTION__, __LINE__);
    }
    const TNf90descarray& r = e->f90descarray;
    // Without a lower-bound block the dimension cannot be described at all.
    if (r.lowerBound == nullptr)
        throw InvalidOp(InvalidOp::RTRC_NotSupported, __PRETTY_FUNCTION__, __LINE__);
    d.lower = blockValue(r.lowerBound, object);
    // A missing allocation or association block counts as allocated or associated.
    d.allocated = r.allocation == nullptr || blockValue(r.allocation, object) != 0;
    d.associated = r.association == nullptr || blockValue(r.association, object) != 0;
    if (r.extent != nullptr) {
        d.count = blockValue(r.extent, object);
        d.countUnknown = false;
    } else if (r.upperBound != nullptr) {
        // Bounds of a descriptor not yet set up are any 64-bit numbers.
        const std::int64_t upper = blockValue(r.upperBound, object);
        // count = upper - lower + 1: lower 1, upper 10 gives 10; lower 5, upper 4 gives 0.
        // Overflow in either step is reported through ObjectSize::outOfRange.
        if (__builtin_sub_overflow(upper, d.lower, &d.count) || __builtin_add_overflow(d.count, 1, &d.count))
            ObjectSize::outOfRange(__PRETTY_FUNCTION__, __LINE__);
        d.countUnknown = false;
    } else {
        // With neither extent nor upper bound the count is marked unknown rather than guessed.
        d.count = 0;
        d.countUnknown = true;
    }
    if (r.stride != nullptr) {
        // The stride value is reinterpreted as unsigned, so a negative stride wraps to a large
        // length.
        d.length = static_cast<std::uint64_t>(blockValue(r.stride, object));
    } else {
        // The guard bounds the recursion through element types below.
        TypeDepthGuard guard(__PRETTY_FUNCTION__, __LINE__);
        const TypeItem& element = typeOf(r.elementType);
        const _TYPE_ENTRY* ee = element.typeEntry();
        if (ee != nullptr && ee->leaf == TE_F90_DESC_ARRAY) {
            // The element's bounds live in this object's descriptor too.
            Dimension inner;
            element.descriptorDimension(ee->f90descarray.dimension, inner, object);
            // An inner dimension of unknown or non-positive count gives length 0; otherwise count
            // times length, so 4 elements of 8 bytes give 32.
            d.length = inner.countUnknown || inner.count <= 0
                           ? 0
                           : ObjectSize::product(static_cast<std::uint64_t>(inner.count), inner.length,
                                                 __PRETTY_FUNCTION__, __LINE__);
        } else {
            d.length = element.typeSize();
        }
    }
    // A zero element length is accepted only while evaluating Fortran.
    if (d.length == 0 && !inFortran())
        throwOther(__PRETTY_FUNCTION__, __LINE__);
    return 0;
}

int TypeItem::getDimension(unsigned int n, Dimension& d) const
{
    // d starts fresh so every early return hands back a reset dimension.
    d.fresh();
    if (isFortranPointer(*this))
        throwFixme(__PRETTY_FUNCTION__, __LINE__);
    if (!hasFlag(TypeFlags::array))
        return 0;
    const _TYPE_ENTRY* e = typeEntry();
    if (e == nullptr)
        return 0;
    switch (e->leaf) {
    case TE_ARRAY: {
        if (inFortran())
            throwFixme(__PRETTY_FUNCTION__, __LINE__);
        const TypeItem* t = this;
        // Walks n levels into nested C arrays; each level must be a plain, non-descriptor array or
        // RTRC_Other is raised.
        for (unsigned i = 0; i < n; ++i) {
            if (i >= TypeDepthGuard::limit)
                throw InvalidOp::unresolvableType(__PRETTY_FUNCTION__, __LINE__);
            const _TYPE_ENTRY* te = t->typeEntry();
            if (te == nullptr || te->leaf != TE_ARRAY)
                throwOther(__PRETTY_FUNCTION__, __LINE__);
            t = &typeOf(te->array.elementType);
            if (!t->hasFlag(TypeFlags::array) || t->hasFlag(TypeFlags::fortranDescriptor))
                throwOther(__PRETTY_FUNCTION__, __LINE__);
        }
        const _TYPE_ENTRY* te = t->typeEntry();
        if (te == nullptr || te->leaf != TE_ARRAY)
            throwOther(__PRETTY_FUNCTION__, __LINE__);
        const std::uint64_t length = typeOf(te->array.elementType).typeSize();
        if (length == 0)
            throwOther(__PRETTY_FUNCTION__, __LINE__);
        d.length = length;
        d.lower = inCobol() ? 1 : 0;
        // Count is total size over element size: int[5] of 4-byte ints, size 20, gives 5. The
        // lower bound is 1 in COBOL, else 0.
        d.count = static_cast<std::int64_t>(t->typeSize()) / static_cast<std::int64_t>(length);
        d.allocated = true;
        d.associated = false;
        d.countUnknown = false;
        return 0;
    }
    case TE_COBOL_TABLE: {
        const TNcobolTable& r = e->cobolTable;
        d.lower = 1;
        d.length = typeOf(r.elementType).typeSize();
        // A table without a count block returns 1 with lower and length set and the count left as
        // fresh made it.
        if (r.countBlock == nullptr)
            return 1;
        d.countUnknown = false;
        unsigned width = 0;
        // countWidth codes 1, 2 and 3 read 2, 4 and 8 bytes; code 0 takes the computed address
        // itself as the count.
        switch (r.countWidth) {
        case 0: width = 0; break;
        case 1: width = 2; break;
        case 2: width = 4; break;
        case 3: width = 8; break;
        default: throwOther(__PRETTY_FUNCTION__, __LINE__);
        }
        std::uint64_t objectValue = 0;
        const bool hasObject = boundObjectAddress(objectValue);
        const UBYTE8 base = objectValue;
        EE_ADDR at{};
        unsigned char bytes[8] = {};
        // Any InvalidOp here, including the short read raised inside the try, resets d and returns
        // 0 instead of propagating.
        try {
            at = SVC::Expr2ComputeDWARFaddress(currentContext(), dwarfBlockBytes(r.countBlock),
                                               dwarfBlockLength(r.countBlock), hasObject ? &base : nullptr);
            if (width != 0 && SVC::Expr2ReadMemory(currentContext(), at, width, bytes) != width)
                throwOther(__PRETTY_FUNCTION__, __LINE__);
        } catch (const InvalidOp&) {
            d.reset();
            return 0;
        }
        if (width == 0)
            d.count = static_cast<std::int64_t>(DebuggeeAddress(at).addr());
        else
            d.count = signedBigEndian(bytes, width);
        return 1;
    }
    case TE_F90_DESC_ARRAY: {
        std::uint64_t objectValue = 0;
        // The bound object's address is passed when there is one, else the blocks are evaluated
        // without an object.
        return descriptorDimension(n, d, boundObjectAddress(objectValue) ? &objectValue : nullptr);
    }
    case TE_VUM_ARRAY:
        // VUM arrays are traced and then rejected with RTRC_FIXME.
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Need to add support for TE_VUM_ARRAY");
        throwFixme(__PRETTY_FUNCTION__, __LINE__);
    default: return 0;
    }
}

// Picks each kind's natural dimension: a descriptor array's own dimension number, 1 for a COBOL
// table, 0 otherwise.
int TypeItem::getDimension(Dimension& d) const
{
    if (!hasFlag(TypeFlags::array)) {
        d.fresh();
        return 0;
    }
    const _TYPE_ENTRY* e = typeEntry();
    if (e == nullptr) {
        d.fresh();
        return 0;
    }
    switch (e->leaf) {
    case TE_F90_DESC_ARRAY: return getDimension(e->f90descarray.dimension, d);
    case TE_COBOL_TABLE: return getDimension(1, d);
    case TE_ARRAY:
    case TE_VUM_ARRAY:
        if (inFortran())
            throwFixme(__PRETTY_FUNCTION__, __LINE__);
        return getDimension(0, d);
    default: return getDimension(0, d);
    }
}

void TypeItem::setBlockSize(unsigned int blockElements)
{
    // Only UPC-shared types carry a block factor; any other type raises an incompatible-types
    // error and keeps its flags.
    if (!hasFlag(TypeFlags::upcShared))
        throw InvalidOp(InvalidOp::RTRC_IncompatTypes, __PRETTY_FUNCTION__, __LINE__, "Type not shared");
    flags.setFactor(blockElements);
}
