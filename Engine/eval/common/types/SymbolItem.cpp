/*
 * Builds symbol items for names and host symbol entries, and answers questions about them:
 * addresses, mangled names, function kinds, return types and constant values. A lookup by name
 * tries the empty pre hook, then the scope's cache, then makeNewVarSymbol. That searches the host,
 * then tries the post hook for "I" and "_Complex_I", then builtin procedures, then registers.
 * makeVarSymbol over an entry makes the owner entry's symbol first, guarded by a per-thread stack
 * of entries in making, and sets attributes by entry kind. Each symbol made is handed to a scope
 * through addSymbol, which owns it from then on. Kinds whose symbols depend on the frame clear the
 * environment's static-expression flag.
 */
#include "types/SymbolItem.h"

#include <cinttypes>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "HostRecordAccess.h"
#include "types/Extended12.h"
#include "services/EvaluationEnvironment.h"
#include "services/InvalidOp.h"
#include "services/Register.h"
#include "services/SVC.h"
#include "services/TextBytes.h"
#include "types/BoundTypeItem.h"
#include "types/BuiltinProcedure.h"
#include "types/ClassScopeItem.h"
#include "types/PrimitiveType.h"
#include "types/ScopeItem.h"

#include <plomkit/ThreadOwned.h>

namespace {

// The form a symbol's type takes: the type itself, or its bound form when
// its shape is fixed by the program at run time.
const TypeItem& boundForm(const TypeItem& type)
{
    // Callers compare addresses: when getType hands back the very object it was given, the type
    // has no bound form and no copy is needed.
    return *BoundTypeItem::getType(type);
}

// The entries whose symbols are being made on this thread, outermost first:
// an owner entry met again is a cycle in the host's owner chain.
std::vector<const SYMBOL_ENTRY*>& entriesInMaking()
{
    return threadOwned<std::vector<const SYMBOL_ENTRY*>>([] {});
}

// Guard held across one makeVarSymbol call. For owners A to B to A: making A pushes A, making B
// pushes B, and meeting A again throws; unwinding then pops B and A.
class EntryInMaking {
public:
    explicit EntryInMaking(const SYMBOL_ENTRY* entry)
    {
        for (const SYMBOL_ENTRY* e : entriesInMaking())
            if (e == entry)
                throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__,
                                "The owner chain of a symbol entry is cyclic");
        // The push comes only after the check: a throwing constructor leaves nothing behind, and
        // its destructor never runs.
        entriesInMaking().push_back(entry);
    }
    // Popping the back is right only because guards are locals of nested calls and so end in
    // reverse order of their making.
    ~EntryInMaking() { entriesInMaking().pop_back(); }
    // A copy would pop the stack a second time.
    EntryInMaking(const EntryInMaking&) = delete;
    EntryInMaking& operator=(const EntryInMaking&) = delete;
};

// Only makeVarSymbolPost uses this, to limit "I" and "_Complex_I" to the listed language codes.
bool isCLanguageFamily(int language)
{
    return language == 1 || language == 2 || language == 15 || language == 16;
}

TypeItem primitive(unsigned code)
{
    return TypeItem(code);
}

} // namespace

// ---------------------------------------------------------------------------
// Construction

SymbolItem::SymbolItem(const char* name, ScopeItem& scope) : scope_(&scope)
{
    // A null name becomes "<unknown>"; setName keeps its own copy, so the caller's string may go
    // away.
    setName(name != nullptr ? name : "<unknown>");
}

SymbolItem::SymbolItem(SYMBOL_ENTRY& entry, ScopeItem& scope)
    : dataType_(typeOfSymbol(entry)), entry_(&entry), scope_(&scope)
{
    const char* name = symbolEntryName(entry);
    setName(name != nullptr ? name : "<unknown>");
    // The type comes from typeOfSymbol and is replaced only when a different, bound object comes
    // back.
    const TypeItem& bound = boundForm(dataType_);
    if (&bound != &dataType_)
        dataType_ = bound;
}

SymbolItem::SymbolItem(const TypeItem& type, ScopeItem& scope, const char* name, bool isType)
    : dataType_(boundForm(type)), scope_(&scope), isType_(isType)
{
    // With no name given, the type's demangled name is used; when that is null too, "" leaves
    // name_ null.
    if (name == nullptr)
        name = dataType_.demangledTypeName();
    setName(name != nullptr ? name : "");
}

SymbolItem::SymbolItem(const TypeItem& type, ScopeItem& scope, const TypeItem& member)
    : dataType_(boundForm(type)), scope_(&scope), isMember_(true)
{
    holdMember(member);
}

SymbolItem::SymbolItem(const TYPE_INDEX& typeIndex, ScopeItem& scope, const TypeItem& member, bool& rebound)
    : dataType_(typeIndex), scope_(&scope), isMember_(true)
{
    const TypeItem& bound = boundForm(dataType_);
    // rebound tells the caller whether the index's type was swapped for its bound form.
    rebound = &bound != &dataType_;
    if (rebound) {
        // The symbol holds a copy of the bound form, as the constructor
        // given the type makes it.
        dataType_.~TypeItem();
        // The old value was already destroyed. If the copy throws, a default TypeItem is built in
        // its place, so dataType_ is a live object again when the exception leaves the constructor
        // and the built members are destroyed.
        try {
            ::new (static_cast<void*>(&dataType_)) TypeItem(bound);
        } catch (...) {
            ::new (static_cast<void*>(&dataType_)) TypeItem();
            throw;
        }
    }
    holdMember(member);
}

void SymbolItem::holdMember(const TypeItem& member)
{
    const _TYPE_ENTRY* e = member.typeEntry();
    // A member argument with no type record is refused before any name is set.
    if (e == nullptr)
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    // Only three record kinds are accepted. A named tag and a base class get fixed names; a member
    // takes the name and class character of its record.
    switch (e->leaf) {
    case TE_NAMEDTAG: setName("<classdef>"); break;
    case TE_BASECLASS: setName("<baseclass>"); break;
    case TE_MEMBER:
        setName(e->member.name != nullptr ? e->member.name : "");
        classChar_ = e->member.classChar;
        break;
    default: throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    }
    // Simplification stops at a member or base-class record at once, changing
    // nothing: such a record is held as it is. A tag is looked through.
    if (e->leaf != TE_NAMEDTAG && member.typeIndex().module() != 0)
        memberType_.emplace(member, TypeItem::AsHeld{});
    else
        memberType_.emplace(member);
}

SymbolItem::~SymbolItem()
{
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "this = 0x%" PRIxPTR, reinterpret_cast<std::uintptr_t>(this));
    // Short names live in shortName_, so only heap copies are freed.
    if (name_ != shortName_)
        delete[] name_;
}

void SymbolItem::setName(const char* name)
{
    // The previous name is freed first, and an empty name leaves name_ null.
    if (name_ != shortName_)
        delete[] name_;
    name_ = nullptr;
    const std::size_t length = std::strlen(name);
    if (length == 0)
        return;
    // A name goes inline when its length plus the NUL fits. With a 16-byte buffer, a 15-character
    // name goes inline and a 16-character name goes to the heap.
    char* copy = length < sizeof shortName_ ? shortName_ : new char[length + 1];
    std::memcpy(copy, name, length + 1);
    name_ = copy;
}

// ---------------------------------------------------------------------------
// Making symbols

SymbolItem* SymbolItem::makeVarSymbol(SYMBOL_ENTRY* entry, ScopeItem& scope)
{
    // A null entry yields null before the guard is set, so a null is never pushed.
    if (entry == nullptr)
        return nullptr;
    EntryInMaking inMaking(entry);
    EvaluationEnvironment* env = EvaluationEnvironment::currentRep();

    // The unique_ptr frees the symbol if making its owner throws; the kind switch below catches
    // its own failures.
    std::unique_ptr<SymbolItem> symbol(new SymbolItem(*entry, scope));
    const bool bound = symbol->dataType_.boundTypeData() != nullptr;

    // The symbol of an owner entry (codes 2 and 3) is made first; a cyclic
    // chain of owners is an error, not an endless recursion.
    const SYMBOL_ENTRY* owner = symbolEntryOwner(*entry);
    // The owner's symbol is made into the same scope, which then owns it as well.
    if (owner != nullptr)
        symbol->ownerSymbol_ = makeVarSymbol(const_cast<SYMBOL_ENTRY*>(owner), scope);

    const SymbolEntryAttributes attributes = symbolEntryAttributes(*entry);
    // A frame-relative address is computed in the frame the symbol chooses
    // itself (the first one whose function declares it): no frame is given.
    constexpr int ownFrame = -1;
    // An unbound symbol's address: its location expression evaluated as an
    // absolute address, cached.
    const auto cacheAbsoluteAddress = [&] {
        symbol->location_ =
            DebuggeeAddress(SVC::Expr2ComputeAbsDWARFaddress(scope.context(), symbolEntryLocation(*entry)));
        symbol->addressState_ = addressCached;
    };
    // Only the kind switch is caught. A failed address computation keeps the symbol but marks the
    // expression as not static.
    try {
        switch (entry->kind) {
        case SE_CONSTANT:
            // A constant has a value and no storage, in every language (a C
            // enumerator the host names as a constant too).
            symbol->dataType_.setSymbolFlag(true);
            symbol->isConstant_ = true;
            break;
        // A bound automatic gets its frame address now, stored in its type, and makes the
        // expression frame-dependent. An unbound one caches the absolute address of its location
        // expression.
        case SE_AUTOMATIC:
            symbol->attributeB_ = true;
            symbol->classChar_ = attributes.classChar;
            symbol->attributeA_ = attributes.a;
            symbol->attributeD_ = attributes.d;
            if (bound) {
                env->setStaticExpression(false);
                DebuggeeLocation where(symbol->computeAutoAddress(scope.context(), *entry, ownFrame));
                symbol->dataType_.setSymbolLocation(where);
            } else {
                cacheAbsoluteAddress();
            }
            break;
        case SE_STATIC:
            symbol->classChar_ = attributes.classChar;
            symbol->attributeA_ = attributes.a;
            symbol->attributeB_ = attributes.b;
            symbol->attributeC_ = attributes.c;
            symbol->attributeD_ = attributes.d;
            // An unbound static computes nothing here. A bound one stores its address both in
            // location_ and in its type.
            if (bound) {
                symbol->location_ = symbol->computeStaticAddress(scope.context(), *entry);
                symbol->dataType_.setSymbolLocation(symbol->location_);
            }
            break;
        case SE_REGISTER:
            symbol->isRegister_ = true;
            env->setStaticExpression(false);
            break;
        case SE_DWARF_LOCATION:
            if (bound) {
                DebuggeeLocation where(symbol->computeDWExprAddress(scope.context(), *entry, ownFrame));
                symbol->dataType_.setSymbolLocation(where);
                // A location computed from a DWARF expression keeps the expression static only
                // when it left the address cached.
                if (symbol->addressState_ != addressCached)
                    env->setStaticExpression(false);
            } else {
                cacheAbsoluteAddress();
            }
            break;
        case SE_CONDITION_NAME:
            // The boolean primitive of a COBOL condition is built as a COBOL
            // boolean already (the type knows the language it was made in).
            symbol->attributeB_ = true;
            symbol->isCondition_ = true;
            symbol->classChar_ = 'X';
            break;
        case SE_TYPE_NAME:
            // A name the host knows as a type: the symbol goes to the
            // scope's type names, so that a later type lookup finds it,
            // with the type the name denotes. A type has no storage: naming
            // it (a cast, sizeof) leaves the expression as independent of the
            // frame as the variables it reaches.
            symbol->isType_ = true;
            symbol->dataType_ = TypeItem(symbolEntryType(*entry));
            break;
        // These kinds leave the static flag as it is; any kind not listed clears it.
        case SE_BLOCK:
        case SE_FUNCTION:
        case SE_SECTION_DATA:
        case SE_ENTRY_FUNCTION:
        case SE_NAMED33:
        case SE_NAMED35:
        case SE_SECTION_DATA36:
        case SE_BUILTIN_PROCEDURE: break;
        default: env->setStaticExpression(false); break;
        }
    } catch (...) {
        // An address that cannot be had now is asked for again when the
        // symbol is used; the symbol itself stands.
        env->setStaticExpression(false);
    }

    // The pointer is released before addSymbol because the scope takes ownership.
    SymbolItem* made = symbol.release();
    scope.addSymbol(*made);
    return made;
}

// Returns null for every name, so makeVarSymbol always goes on to the scope's cache.
SymbolItem* SymbolItem::makeVarSymbolPre(const char*, ScopeItem&)
{
    return nullptr;
}

SymbolItem* SymbolItem::makeVarSymbol(const char* name, ScopeItem& scope)
{
    if (SymbolItem* s = makeVarSymbolPre(name, scope))
        return s;
    // create is 0: only symbols already cached in the scope are returned here.
    if (SymbolItem* s = scope.findVariable(name, 0))
        return s;
    return makeNewVarSymbol(name, scope);
}

SymbolItem* SymbolItem::makeNewVarSymbol(const char* name, ScopeItem& scope)
{
    // Class and structure scopes look names up among their members instead of asking the host.
    if (scope.isClassOrStructureScope())
        return static_cast<ClassScopeItem&>(scope).makeVarSymbol(name);

    EvaluationEnvironment* env = EvaluationEnvironment::currentRep();
    // Fortran names are searched without case and all other languages' names with case.
    const UBYTE4 caseSensitive = env->language() == EvaluationEnvironment::languageFortran ? 0 : 1;
    SYMBOL_ENTRY* entry = SVC::ExprSearchForSymbolEntry(
        scope.context(), reinterpret_cast<UBYTE1*>(const_cast<char*>(name)), caseSensitive, scope.getSymbolsToSearch());
    if (entry != nullptr) {
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "%s is a normal symbol (at %p)", name, static_cast<void*>(entry));
        return makeVarSymbol(entry, scope);
    }

    if (SymbolItem* s = makeVarSymbolPost(name, scope))
        return s;

    // Builtin procedures and registers are tried only at file scope; inner scopes report null so
    // the caller can go on outward.
    if (scope.scopeType() != ScopeItem::file)
        return nullptr;

    if (BuiltinProcedure* procedure = BuiltinProcedure::getProcData(name)) {
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "%s is a builtin procedure", name);
        // A builtin procedure is passed through the entry path. descriptor later hands back such
        // an entry itself.
        SymbolItem* s = makeVarSymbol(reinterpret_cast<SYMBOL_ENTRY*>(procedure), scope);
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "a symbol item at %08" PRIxPTR, reinterpret_cast<std::uintptr_t>(s));
        return s;
    }

    // A name the program does not know may still name a register.
    std::unique_ptr<SymbolItem> symbol(new SymbolItem(name, scope));
    try {
        // A name that is no register makes Register::id or the Register constructor throw; the
        // catch then frees the symbol and reports null.
        const Register reg(static_cast<unsigned long>(Register::id(name)));
        symbol->location_ = reg;
        symbol->dataType_ = TypeItem(reg.datatype());
        symbol->addressState_ = addressCached;
        // A register's value depends on the frame, so the expression is no longer static.
        env->setStaticExpression(false);
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "%s is a register symbol : %08lx", name,
                    static_cast<unsigned long>(reg.registerId()));
    } catch (...) {
        symbol.reset();
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Cannot find symbol %s", name);
        return nullptr;
    }
    SymbolItem* made = symbol.release();
    scope.addSymbol(*made);
    return made;
}

SymbolItem* SymbolItem::makeVarSymbolPost(const char* name, ScopeItem& scope)
{
    // Only the exact names "I" and "_Complex_I" are accepted, and only at file scope in the C
    // family.
    if (scope.scopeType() != ScopeItem::file)
        return nullptr;
    if (!isCLanguageFamily(EvaluationEnvironment::currentRep()->language()))
        return nullptr;
    if (std::strcmp(name, "I") != 0 && std::strcmp(name, "_Complex_I") != 0)
        return nullptr;
    std::unique_ptr<SymbolItem> symbol(new SymbolItem(name, scope));
    symbol->noStorage_ = true;
    symbol->dataType_ = primitive(140);
    // addSymbol runs while the unique_ptr still owns the symbol; release follows only after the
    // scope has taken it.
    scope.addSymbol(*symbol);
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "%s is sqrt(-1)", name);
    return symbol.release();
}

SymbolItem* SymbolItem::makeTypeSymbol(const char* name, ScopeItem& scope)
{
    // Cached type names come first. A structure scope has no type names of its own, so anything
    // uncached there is unknown.
    if (SymbolItem* s = scope.findType(name, 0))
        return s;
    if (scope.scopeType() == ScopeItem::structureScope)
        return nullptr;
    if (scope.scopeType() == ScopeItem::classScope)
        return static_cast<ClassScopeItem&>(scope).makeTypeSymbol(name);
    return makeTypeSymbolInBlock(name, scope);
}

SymbolItem* SymbolItem::makeTypeSymbolInBlock(const char* name, ScopeItem& scope)
{
    // The search is case-sensitive with fixed search flags. Only a type-name entry with a
    // non-empty type index goes on.
    SYMBOL_ENTRY* entry =
        SVC::ExprSearchForSymbolEntry(scope.context(), reinterpret_cast<UBYTE1*>(const_cast<char*>(name)), 1, 37120);
    if (entry == nullptr || entry->kind != SE_TYPE_NAME)
        return nullptr;
    const TYPE_INDEX index = entry->typed.type;
    if (typeIndexEmpty(index))
        return nullptr;
    TypeItem type(index);
    ScopeItem* own = &scope;
    // For a type in a module, the record kind picks the symbol's scope. Class, struct and group
    // types are scoped by their class scope, enums by the lookup scope, and any other kind is
    // refused.
    if (index.module != 0) {
        const _TYPE_ENTRY* e = type.typeEntry();
        if (e != nullptr) {
            switch (e->leaf) {
            case TE_CLASS:
            case TE_STRUCT:
            case TE_GROUP:
                own = ClassScopeItem::getClassScope(type, nullptr, false);
                if (own == nullptr)
                    throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
                break;
            case TE_ENUM:
            case TE_ENUM2: break;
            default: throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
            }
        }
    }
    std::unique_ptr<SymbolItem> symbol(new SymbolItem(type, *own, name, false));
    symbol->isType_ = true;
    // The symbol is listed in the lookup scope even when its own scope_ is the class scope chosen
    // above.
    scope.addSymbol(*symbol);
    return symbol.release();
}

// ---------------------------------------------------------------------------
// Queries

const void* SymbolItem::descriptor() const
{
    if (entry_ == nullptr)
        return nullptr;
    // A builtin procedure's entry is its own descriptor.
    if (entry_->kind == SE_BUILTIN_PROCEDURE)
        return entry_;
    return symbolEntryDescriptor(*entry_);
}

std::uint8_t SymbolItem::levelNumber() const
{
    if (entry_ != nullptr)
        return symbolEntryLevel(*entry_);
    // A member found through its group's scope has no entry: its member
    // record gives the level.
    const _TYPE_ENTRY* member = memberType_ ? memberType_->typeEntry() : nullptr;
    return member != nullptr && member->leaf == TE_MEMBER ? memberLevelNumber(member->member) : 0;
}

const char* SymbolItem::mangledName() const
{
    if (entry_ != nullptr) {
        // Only kinds with a linkage name ask the host for the mangled one; all others, and symbols
        // with no entry, give the plain name.
        switch (entry_->kind) {
        case SE_FUNCTION:
        case SE_ENTRY_FUNCTION:
        case SE_STATIC:
        case SE_SECTION_DATA:
        case SE_THREAD_STATIC:
        case SE_MEMBER_FUNCTION:
        case SE_NAMED35: return symbolEntryMangledName(*entry_);
        default: break;
        }
    }
    return name();
}

int SymbolItem::functionType() const
{
    if (entry_ == nullptr)
        return 0;
    switch (entry_->kind) {
    case SE_FUNCTION:
    case SE_ENTRY_FUNCTION: {
        const char* plain = entry_->function.plainName;
        // A plain name holding a parenthesis, such as "f(int)", makes 2; one without it makes 1. A
        // member function gives 3, a builtin procedure 1, anything else 0.
        return (plain != nullptr && std::strchr(plain, '(') != nullptr) ? 2 : 1;
    }
    case SE_MEMBER_FUNCTION: return 3;
    case SE_BUILTIN_PROCEDURE: return 1;
    default: return 0;
    }
}

const TypeItem* SymbolItem::functionReturnType() const
{
    if (entry_ == nullptr)
        throw InvalidOp(InvalidOp::RTRC_InvalidSymbol, __PRETTY_FUNCTION__, __LINE__);
    switch (entry_->kind) {
    case SE_FUNCTION:
    case SE_ENTRY_FUNCTION: {
        if (!dataType_.hasFlag(TypeFlags::function))
            throw InvalidOp(InvalidOp::RTRC_NotSupported, __PRETTY_FUNCTION__, __LINE__);
        const TypeItem::FunctionInfoBlock_t* info = dataType_.functionInfoBlock();
        if (info == nullptr)
            throw InvalidOp(InvalidOp::RTRC_NotSupported, __PRETTY_FUNCTION__, __LINE__);
        const TypeItem* result = info->returnType;
        // A missing return type, or an index of module 0 and index 0, is read as void.
        if (result == nullptr || (result->typeIndex().module() == 0 && result->typeIndex().index() == 0))
            return TypeItem::simpleType(t_void);
        return result;
    }
    case SE_BUILTIN_PROCEDURE: {
        // A builtin's result code picks a simple type; an unlisted code is refused.
        switch (entry_->builtin.resultCode) {
        case 1: return TypeItem::simpleType(t_signedShortInt);
        case 2: return TypeItem::simpleType(t_signedInt);
        case 3: return TypeItem::simpleType(t_signedLongLongInt);
        case 6: return TypeItem::simpleType(t_longBool);
        case 8: return TypeItem::simpleType(t_float);
        case 9: return TypeItem::simpleType(t_double);
        case 10: return TypeItem::simpleType(t_longDouble);
        case 11: return TypeItem::simpleType(t_complexFloat);
        case 12: return TypeItem::simpleType(t_complexDouble);
        case 13: return TypeItem::simpleType(t_complexLongDouble);
        default: throw InvalidOp(InvalidOp::RTRC_FIXME, __PRETTY_FUNCTION__, __LINE__);
        }
    }
    default: throw InvalidOp(InvalidOp::RTRC_InvalidSymbol, __PRETTY_FUNCTION__, __LINE__);
    }
}

namespace {

// The primitive code of a constant's type: the symbol's own type in Fortran,
// the entry's elsewhere; 0 when the type is no primitive.
unsigned constantCode(const SymbolItem& symbol)
{
    if (symbol.entry() == nullptr || symbol.entry()->kind != SE_CONSTANT)
        return 0;
    // In Fortran the constant's own type is used, and only a primitive index (module 0) gives a
    // code.
    if (isFortranLanguage()) {
        const EvaluatorTypeIndex& own = symbol.dataType().typeIndex();
        return own.module() == 0 ? own.index() : 0;
    }
    const TYPE_INDEX index = symbol.entry()->typed.type;
    if (index.module == 0)
        return index.index;
    // An enumerator typed by its enumeration (C++) holds a value of the
    // enumeration's integer type.
    if (!symbol.dataType().hasFlag(TypeFlags::enumeration))
        return 0;
    // reduce yields the enumeration's underlying type; only a primitive one gives a code.
    const EvaluatorTypeIndex underlying = symbol.dataType().reduce().typeIndex();
    return underlying.module() == 0 ? underlying.index() : 0;
}

template <class T>
T readValue(const void* at)
{
    T value;
    // memcpy reads the value bytes at any alignment.
    std::memcpy(&value, at, sizeof value);
    return value;
}

// A long double constant: the 12-byte extended slot.
long double readExtended(const unsigned char* at)
{
    return Extended12::decode(at);
}

// The bytes of a constant symbol's value; a symbol without them is refused
// as an invalid operation of the caller.
const unsigned char* constantBytes(const SYMBOL_ENTRY* entry, const char* function, unsigned line)
{
    // A symbol with no entry, or whose entry has no value, throws under the caller's function and
    // line.
    const void* value = entry != nullptr ? symbolEntryConstantValue(*entry) : nullptr;
    if (value == nullptr)
        throw InvalidOp(InvalidOp::RTRC_Other, function, line);
    return static_cast<const unsigned char*>(value);
}

} // namespace

std::uint64_t SymbolItem::constantValue() const
{
    // This overload maps the code through PrimitiveType::spelled; the floating and complex
    // overloads switch on the raw code.
    const unsigned code = PrimitiveType::spelled(constantCode(*this));
    const unsigned char* value = constantBytes(entry_, __PRETTY_FUNCTION__, __LINE__);
    switch (code) {
    // Signed values are sign-extended, so an int8 of -1 becomes 0xFFFFFFFFFFFFFFFF; unsigned ones
    // are zero-extended.
    case 128: return std::uint64_t(std::int64_t(readValue<std::int8_t>(value)));
    case 129: return std::uint64_t(std::int64_t(readValue<std::int16_t>(value)));
    case 130: return std::uint64_t(std::int64_t(readValue<std::int32_t>(value)));
    case 132:
    case 144:
    case 148: return readValue<std::uint8_t>(value);
    case 133:
    case 145:
    case 149: return readValue<std::uint16_t>(value);
    case 134:
    case 146:
    case 150: return readValue<std::uint32_t>(value);
    case 155:
    case 156:
    case 157: return readValue<std::uint64_t>(value);
    // Any other code throws, including the 0 that constantCode gives for a symbol that is no
    // constant.
    default: throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    }
}

std::int16_t SymbolItem::constantValue(char*& text) const
{
    // Unlike the other overloads, this one does not throw: a missing value gives a null text and
    // length 0.
    const void* value = entry_ != nullptr ? symbolEntryConstantValue(*entry_) : nullptr;
    text = static_cast<char*>(const_cast<void*>(value));
    return text != nullptr ? static_cast<std::int16_t>(std::strlen(text)) : 0;
}

std::int16_t SymbolItem::constantValue(long double& result) const
{
    // result is zeroed first, so a throw leaves 0 in it; the return value is the byte width read
    // (4, 8 or 12).
    result = 0;
    const unsigned code = constantCode(*this);
    const unsigned char* value = constantBytes(entry_, __PRETTY_FUNCTION__, __LINE__);
    switch (code) {
    case 136:
    case 196: result = readValue<float>(value); return 4;
    case 137:
    case 197: result = readValue<double>(value); return 8;
    case 138:
    case 139:
    case 198: result = readExtended(value); return 12;
    default: throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    }
}

std::int16_t SymbolItem::constantValue(long double& re, long double& im) const
{
    re = 0;
    im = 0;
    const unsigned code = constantCode(*this);
    const unsigned char* value = constantBytes(entry_, __PRETTY_FUNCTION__, __LINE__);
    switch (code) {
    // The imaginary part follows the real part at one element's width: two floats take 4 + 4 = 8
    // bytes, two extended slots 12 + 12 = 24.
    case 140:
    case 203:
        re = readValue<float>(value);
        im = readValue<float>(value + 4);
        return 8;
    case 141:
    case 204:
        re = readValue<double>(value);
        im = readValue<double>(value + 8);
        return 16;
    case 142:
    case 143:
    case 205:
        re = readExtended(value);
        im = readExtended(value + 12);
        return 24;
    default: throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    }
}
