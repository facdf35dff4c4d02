// The services object: construction, capabilities, stores and type queries.

#include "compiler/EE_OstrelServices.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "HostRecordAccess.h"
#include "compiler/CxxevalInterface.h"
#include "compiler/EE_OstrelDeclarationStore.h"
#include "compiler/ServicesRefusal.h"
#include "compiler/TypeDescriptorKinds.h"
#include "frontend/EE_Name.h"
#include "frontend/EE_ParamType.h"
#include "frontend/EE_Language.h"
#include "services/FatPtr.h"
#include "services/SVC.h"
#include "services/EvaluationEnvironment.h"
#include "types/CreatedTypeItem.h"
#include "types/TypeDepthGuard.h"
#include "types/TypeItem.h"

EE_OstrelServices::EE_OstrelServices(const ScopeItem* currentScope, const ScopeItem* fileScope)
    : scope(currentScope),
      global(createGlobalDeclarationStore(fileScope)),
      current(findOrCreateDeclarationStore(currentScope)),
      descriptors(arena, *this),
      environmentFlags(debuggerEnvironment())
{}

EE_OstrelServices::EE_OstrelServices(const ScopeItem* currentScope)
    : scope(currentScope),
      global(StoreTable::createDeferredGlobal(*this, arena)),
      current(findOrCreateDeclarationStore(currentScope)),
      descriptors(arena, *this),
      environmentFlags(debuggerEnvironment())
{}

// Everything handed out lives in the arena and goes with it.
EE_OstrelServices::~EE_OstrelServices() = default;

bool EE_OstrelServices::supportsAssignment()
{
    return (environmentFlags & 1) != 0;
}

bool EE_OstrelServices::supportsDecimalFloatingPoint()
{
    return (environmentFlags & 8) != 0;
}

int EE_OstrelServices::mblen(const char* text)
{
    if (text == nullptr)
        return 0;
    return MBlen(reinterpret_cast<const unsigned char*>(text), static_cast<unsigned>(std::strlen(text)));
}

int EE_OstrelServices::utf8encode(unsigned int code, char* buffer)
{
    return utf8Encode(code, reinterpret_cast<unsigned char*>(buffer));
}

// The language of the environment a build runs in is that environment's
// for its whole life: asked once, at the first question.
int EE_OstrelServices::language()
{
    if (languageCache < 0)
        languageCache = EvaluationEnvironment::currentRep()->language();
    return languageCache;
}

bool EE_OstrelServices::cFloatingIsHexadecimal()
{
    if (hexadecimalFloatingCache < 0) {
        const int own = language();
        hexadecimalFloatingCache = own != EvaluationEnvironment::languageCOBOL &&
                                   own != EvaluationEnvironment::languageFortran && own != EE_LanguageSQL &&
                                   SVC::hexadecimalCFloating();
    }
    return hexadecimalFloatingCache != 0;
}

bool EE_OstrelServices::isFortran()
{
    return language() == EvaluationEnvironment::languageFortran;
}

bool EE_OstrelServices::isCobol()
{
    return language() == EvaluationEnvironment::languageCOBOL;
}

EE_StorageArena& EE_OstrelServices::storageArena()
{
    return arena;
}

EE_DeclarationStore* EE_OstrelServices::globalStore()
{
    return global;
}

EE_DeclarationStore* EE_OstrelServices::currentStore()
{
    return current;
}

EE_DeclarationStore* EE_OstrelServices::setCurrentStore(EE_DeclarationStore& store)
{
    EE_OstrelDeclarationStore* previous = current;
    current = static_cast<EE_OstrelDeclarationStore*>(&store);
    return previous;
}

const ScopeItem* EE_OstrelServices::globalScopeHandle()
{
    return global->scope;
}

// The class whose member function the expression is in: the current store
// when it is a class store, else the first class store met on the way out
// through owning classes and enclosing stores; none at the global store.
EE_TypeDescriptor* EE_OstrelServices::typeDescriptorOfClosestEnclosingClass()
{
    EE_DeclarationStore* store = &present(current);
    while (store->name == nullptr) {
        if (EE_DeclarationStore* owner = store->owningClass()) {
            store = owner;
            break;
        }
        if (store == global)
            return nullptr;
        store = store->enclosingDeclarationStore();
        if (store == nullptr)
            servicesRefuse();
    }
    return findOrCreateNamedTypeDescriptor(EE_TypeDescriptor::Class, present(present(store->name).declaration), 0);
}

EE_TypeDescriptor* EE_OstrelServices::arraySectionTypeDescriptor()
{
    return descriptorOfPredefinedKind(EE_TypeDescriptor::ArraySection);
}

EE_TypeDescriptor* EE_OstrelServices::underlyingTypeDescriptor(const EE_TypeDescriptor& type)
{
    const EE_TypeDescriptor::Kind kind = descriptors.underlyingTypeDescriptorKind(type);
    // An enumeration stands for its own integer type: the kind alone could
    // name an integer of another size (int and long share a kind).
    if (type.kind == EE_TypeDescriptor::Enumeration)
        return descriptors.findOrCreatePredefinedTypeDescriptor(kind, enumType(EE_OstrelTypeDescriptor::typeOf(type)));
    return findOrCreatePredefinedTypeDescriptor(kind, 0);
}

EE_TypeDescriptor* EE_OstrelServices::bitFieldPromotion(const EE_TypeDescriptor& type)
{
    const TypeItem* item = EE_OstrelTypeDescriptor::typeOf(type);
    const _TYPE_ENTRY* entry = item != nullptr ? item->typeEntry() : nullptr;
    if (entry == nullptr || entry->leaf != TE_INTEGER)
        return nullptr;
    const unsigned width = entry->integer.bitLength;
    if (entry->integer.bitOffset == 0 && (width == 8 || width == 16 || width == 32 || width == 64))
        return nullptr; // a plain integer
    const bool isUnsigned = (entry->integer.flags & TNinteger_Unsigned) != 0;
    const unsigned intBits = 8 * sizeOfInt();
    if (width < intBits)
        return signedIntTypeDescriptor();
    if (width == intBits)
        return isUnsigned ? unsignedIntTypeDescriptor() : signedIntTypeDescriptor();
    // C computes with a wider field in an integer of its own width (an
    // unsigned one wraps there); C++ in the declared long long.
    if (width < 64 && language() != EvaluationEnvironment::languageCPP)
        return descriptors.widthTypeDescriptor(width, !isUnsigned);
    return isUnsigned ? unsignedLongLongIntTypeDescriptor() : signedLongLongIntTypeDescriptor();
}

unsigned EE_OstrelServices::valueBits(const EE_TypeDescriptor& type) const
{
    return static_cast<const EE_OstrelTypeDescriptor&>(type).valueBits;
}

bool EE_OstrelServices::boolBitField(const EE_TypeDescriptor& type)
{
    const TypeItem* item = EE_OstrelTypeDescriptor::typeOf(type);
    const _TYPE_ENTRY* entry = item != nullptr ? item->typeEntry() : nullptr;
    return entry != nullptr && bitFieldPromotion(type) != nullptr && TypeItem::bitFieldIsBool(entry->integer.flags);
}

EE_TypeDescriptor* EE_OstrelServices::enumerationPromotion(const EE_TypeDescriptor& type)
{
    if (type.kind != EE_TypeDescriptor::Enumeration || language() != EvaluationEnvironment::languageCPP)
        return nullptr;
    const TypeItem* item = EE_OstrelTypeDescriptor::typeOf(type);
    const _TYPE_ENTRY* entry = item != nullptr ? item->typeEntry() : nullptr;
    if (entry == nullptr || !isEnumLeaf(entry->leaf) || typeIndexEmpty(entry->enumeration.enumeratorList))
        return nullptr;
    const TypeItem* underlying = item->enumType();
    const TypeItem listType(TYPE_INDEX(entry->enumeration.enumeratorList));
    const _TYPE_ENTRY* list = listType.typeEntry();
    if (underlying == nullptr || list == nullptr || list->leaf != TE_LIST || list->list.kind != TE_LIST_ENUMERATORS)
        return nullptr;
    // Each value read as the underlying type holds it.
    const TypeKind kind = underlying->kind();
    const bool isSigned = kind == t_signedChar || kind == t_signedShortInt || kind == t_signedInt ||
                          kind == t_signedLongInt || kind == t_signedLongLongInt;
    const unsigned bits = 8 * static_cast<unsigned>(underlying->typeSize());
    if (bits == 0 || bits > 64)
        return nullptr;
    bool negative = false;
    bool any = false;
    std::int64_t lowest = 0;
    std::uint64_t highest = 0;
    unsigned steps = 0;
    for (const TNenumeratorNode* n = list->list.first.enumerators; n != nullptr; n = n->next) {
        TypeDepthGuard::checkListStep(steps++, __PRETTY_FUNCTION__, __LINE__);
        std::uint64_t value = enumeratorValue(*n);
        if (bits < 64)
            value &= (std::uint64_t{1} << bits) - 1;
        any = true;
        if (isSigned && bits < 64 && (value >> (bits - 1)) != 0)
            value |= ~std::uint64_t{0} << bits;
        if (isSigned && static_cast<std::int64_t>(value) < 0) {
            negative = true;
            lowest = std::min(lowest, static_cast<std::int64_t>(value));
        } else {
            highest = std::max(highest, value);
        }
    }
    if (!any)
        return nullptr;
    const bool longIsWide = sizeOfLongInt() == 8;
    if (lowest >= INT32_MIN && highest <= INT32_MAX)
        return signedIntTypeDescriptor();
    if (!negative && highest <= UINT32_MAX)
        return unsignedIntTypeDescriptor();
    if (highest <= INT64_MAX)
        return longIsWide ? signedLongIntTypeDescriptor() : signedLongLongIntTypeDescriptor();
    if (!negative)
        return longIsWide ? unsignedLongIntTypeDescriptor() : unsignedLongLongIntTypeDescriptor();
    return nullptr;
}

unsigned EE_OstrelServices::predefinedSize(unsigned& cache, EE_TypeDescriptor::Kind kind)
{
    // The size alone does not need the descriptor: while none is made the
    // table answers the size of the type it would be made from.
    std::uint64_t size = 0;
    if (descriptors.sizeOfPredefined(kind, size)) {
        cache = static_cast<unsigned>(size);
        return cache;
    }
    return cachedSize(cache, findOrCreatePredefinedTypeDescriptor(kind, 0));
}

unsigned EE_OstrelServices::cachedSize(unsigned& cache, EE_TypeDescriptor* type)
{
    if (cache == 0) {
        long long size = 0;
        if (!sizeOf(present(type), size) || size <= 0)
            servicesRefuse();
        cache = static_cast<unsigned>(size);
    }
    return cache;
}

bool EE_OstrelServices::isPointerToShared(const EE_TypeDescriptor& type) const
{
    const TypeItem* item = EE_OstrelTypeDescriptor::typeOf(type);
    return item != nullptr && item->hasFlag(TypeFlags::pointerToShared);
}

long long EE_OstrelServices::pointeeBlockFactor(const EE_TypeDescriptor& type) const
{
    const TypeItem* item = EE_OstrelTypeDescriptor::typeOf(type);
    if (item == nullptr || !item->hasFlag(TypeFlags::pointerToShared))
        return -1;
    const TypeItem* shared = FatPtr::sharedTypeOf(*item);
    return shared != nullptr ? static_cast<long long>(shared->sharedBlockElements()) : -1;
}

EE_TypeDescriptor* EE_OstrelServices::memberTypeIn(const EE_TypeDescriptor& object, EE_TypeDescriptor& declared)
{
    const TypeItem* shared = sharedMemberType(object, declared);
    return shared != nullptr ? findOrCreateTypeDescriptor(shared) : &declared;
}

// A member of shared data (of a shared structure, or reached through a
// pointer to shared data) is shared with indefinite block size: its address
// is a pointer to shared data in the thread that holds the object. So is an
// array member, and each of its elements. A bit field has no address and
// keeps its type; null when the member is not shared data.
const TypeItem* EE_OstrelServices::sharedMemberType(const EE_TypeDescriptor& object, const EE_TypeDescriptor& declared)
{
    const TypeItem* objectItem = EE_OstrelTypeDescriptor::typeOf(object);
    const TypeItem* member = EE_OstrelTypeDescriptor::typeOf(declared);
    if (objectItem == nullptr || member == nullptr || member->hasFlag(TypeFlags::upcShared) || bitField(*member) ||
        FatPtr::sharedTypeOf(*objectItem) == nullptr)
        return nullptr;
    return CreatedTypeItem::findOrCreateSharedType(*member, 0);
}

// The descriptor is found only while the size is not yet cached: the usual
// conversions ask for both sizes at every arithmetic operator.
unsigned EE_OstrelServices::sizeOfInt()
{
    return sizeOfIntCache != 0 ? sizeOfIntCache : predefinedSize(sizeOfIntCache, EE_TypeDescriptor::Int);
}

unsigned EE_OstrelServices::sizeOfLongInt()
{
    return sizeOfLongIntCache != 0 ? sizeOfLongIntCache : predefinedSize(sizeOfLongIntCache, EE_TypeDescriptor::Long);
}

bool EE_OstrelServices::sizeOf(const EE_TypeDescriptor& type, long long& size) const
{
    if (type.kind == EE_TypeDescriptor::PackedDecimal && !isCobolLanguage()) {
        size = -1;
        return false;
    }
    // A pointer to shared data has no size here: its image is the parallel
    // program's session's, which this system does not read.
    const TypeItem* described = EE_OstrelTypeDescriptor::typeOf(type);
    if (described != nullptr && described->hasFlag(TypeFlags::pointerToShared)) {
        size = -1;
        return false;
    }
    // C counts void as one byte, as gcc does: sizeof(void) is 1, and a
    // void * steps and subtracts in bytes.
    if (type.kind == EE_TypeDescriptor::Void && !isCobolLanguage() && !isFortranLanguage()) {
        size = 1;
        return true;
    }
    size = static_cast<long long>(sizeOfType(EE_OstrelTypeDescriptor::typeOf(type)));
    return true;
}

unsigned EE_OstrelServices::rankOf(const EE_TypeDescriptor& type) const
{
    return rankOfType(EE_OstrelTypeDescriptor::typeOf(type));
}

long long EE_OstrelServices::lowerBound(const EE_TypeDescriptor& type, unsigned int dimension) const
{
    return boundOfType(EE_OstrelTypeDescriptor::typeOf(type), false, dimension);
}

long long EE_OstrelServices::upperBound(const EE_TypeDescriptor& type, unsigned int dimension) const
{
    return boundOfType(EE_OstrelTypeDescriptor::typeOf(type), true, dimension);
}

bool EE_OstrelServices::isSameAs(const EE_TypeDescriptor& a, const EE_TypeDescriptor& b) const
{
    return isSameType(EE_OstrelTypeDescriptor::typeOf(a), EE_OstrelTypeDescriptor::typeOf(b));
}

EE_ParamType* EE_OstrelServices::createTypeParameter(EE_TypeDescriptor* type, EE_ParamType* previous)
{
    return new (arena) EE_ParamType(type, previous);
}
