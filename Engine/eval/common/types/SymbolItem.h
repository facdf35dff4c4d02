#ifndef NORVEXA_TYPES_SYMBOLITEM_H
#define NORVEXA_TYPES_SYMBOLITEM_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

#include <plomkit/ByteString.h>

#include "HostRecords.h"
#include "services/DebuggeeLocation.h"
#include "types/TypeItem.h"

class ScopeItem;

// A name an expression can use: a variable, constant, function, type name,
// class member, COBOL condition name, a register named by the user or the
// imaginary unit. Symbols are made on demand by the scope asked for a name it
// does not hold yet, from the host's symbol entry or from a type; the scope
// keeps the symbol in its lists and deletes it with itself. The host entry is
// never owned nor written.
class SymbolItem {
public:
    // Where a member symbol lies in its object.
    struct MemberLayout {
        std::uint32_t size = 0;
        std::uint32_t reserved = 0;
        // The fixed byte offset, or (expressionLength > 0) the address of a
        // DWARF location expression.
        std::uint64_t offset = 0;
        std::uint32_t expressionLength = 0;
        std::uint16_t flags = 0;

        enum : std::uint16_t {
            staticMember = 1,
            fortranDescriptor = 0x8000
        };

        const UBYTE1* expression() const
        {
            return reinterpret_cast<const UBYTE1*>(static_cast<std::uintptr_t>(offset));
        }
    };

    // How far the symbol's address is known.
    enum AddressState : std::uint32_t {
        addressNotComputed = 0,
        addressCached = 1,
        addressRecomputed = 2, // computed on every request
        addressFileRecord = 3, // a COBOL file record, or a DWARF address in the frame search
    };

    // A symbol without entry or type; a null name gives "<unknown>".
    SymbolItem(const char* name, ScopeItem& scope);
    // The symbol of a host entry, of the entry's name and declared type in
    // its bound form; a null name gives "<unknown>".
    SymbolItem(SYMBOL_ENTRY& entry, ScopeItem& scope);
    // A symbol of a type (a type name when isType); a null name takes the
    // type's display name, else "".
    SymbolItem(const TypeItem& type, ScopeItem& scope, const char* name, bool isType);
    // A member symbol from a member record (leaf 8, 7 or 2) of an aggregate;
    // InvalidOp RTRC_Other for any other record.
    SymbolItem(const TypeItem& type, ScopeItem& scope, const TypeItem& member);
    // The same member symbol of the type under typeIndex, made in place
    // rather than copied from a type made beside it. rebound tells whether
    // the symbol holds the type's bound form instead of the type itself.
    SymbolItem(const TYPE_INDEX& typeIndex, ScopeItem& scope, const TypeItem& member, bool& rebound);

    virtual const DebuggeeLocation& debuggeeAddress(int frame) const;
    virtual ~SymbolItem();

    // Blocks of released plain symbols are kept per thread for the next ones
    // (SymbolItemStorage.cpp).
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    SymbolItem(const SymbolItem&) = delete;
    SymbolItem& operator=(const SymbolItem&) = delete;

    // ------------------------------------------------------------------
    // Making symbols
    // ------------------------------------------------------------------

    // The symbol of a host entry, added to scope. Failures of the address
    // computations made on the way are swallowed; a cyclic chain of owner
    // entries raises InvalidOp RTRC_Other.
    static SymbolItem* makeVarSymbol(SYMBOL_ENTRY* entry, ScopeItem& scope);
    // The variable called name as seen from scope, or null.
    static SymbolItem* makeVarSymbol(const char* name, ScopeItem& scope);
    // The same for a name the scope is known not to hold yet (its variables
    // were just searched): the host is asked without searching them again.
    static SymbolItem* makeNewVarSymbol(const char* name, ScopeItem& scope);
    // The type called name as seen from scope, or null.
    static SymbolItem* makeTypeSymbol(const char* name, ScopeItem& scope);
    static SymbolItem* makeTypeSymbolInBlock(const char* name, ScopeItem& scope);
    // Hook before the host is searched; answers null.
    static SymbolItem* makeVarSymbolPre(const char* name, ScopeItem& scope);
    // The imaginary unit of the C languages in a file scope, or null.
    static SymbolItem* makeVarSymbolPost(const char* name, ScopeItem& scope);

    // The contexts a frame's search for a symbol walks outward from the
    // frame's own context (that one included): a symbol declared farther
    // out is found in no frame.
    static constexpr unsigned frameWalkLimit = 4096;
    // The first symbol of the scopes, whose storage lies in a frame, that
    // is declared frameWalkLimit or more contexts out from context (the
    // context where the program stopped); null when there is none.
    // Contexts nest that deeply only in blocks inside blocks: the walk is
    // made only when context lies that deep in blocks.
    static const SymbolItem* firstBeyondFrameWalk(const List<ScopeItem*>& scopes, const LCC_Eval_Context_Info* context);

    // ------------------------------------------------------------------
    // Queries
    // ------------------------------------------------------------------

    // The name; null for an empty one.
    const char* name() const { return name_; }
    const TypeItem& dataType() const { return dataType_; }
    TypeItem& dataType() { return dataType_; }
    void setDataType(const TypeItem& type) { dataType_ = type; }
    ScopeItem& scope() const { return *scope_; }
    SYMBOL_ENTRY* entry() const { return entry_; }
    // The storage code of the entry; -1 without entry.
    long storageCode() const { return entry_ ? long(entry_->kind) : -1L; }
    // The COBOL level number the entry gives the data item, or for a member
    // without entry its member record; 0 without one.
    std::uint8_t levelNumber() const;
    SymbolItem* ownerSymbol() const { return ownerSymbol_; }
    void setOwnerSymbol(SymbolItem* owner) { ownerSymbol_ = owner; }
    const TypeItem* memberType() const { return memberType_ ? &*memberType_ : nullptr; }
    const MemberLayout& memberLayout() const { return member_; }
    MemberLayout& memberLayout() { return member_; }
    const DebuggeeLocation& location() const { return location_; }
    AddressState addressState() const { return addressState_; }

    std::uint8_t classChar() const { return classChar_; }
    bool isType() const { return isType_; }
    bool isCondition() const { return isCondition_; }
    bool isConstant() const { return isConstant_; }
    // Whether the symbol's type is shared data of the parallel language;
    // found when asked, since few symbols are.
    bool isUpcShared() const { return dataType_.hasFlag(TypeFlags::upcShared); }
    bool isRegister() const { return isRegister_; }
    bool noStorage() const { return noStorage_; }
    bool isMember() const { return isMember_; }
    bool attributeA() const { return attributeA_; }
    bool attributeB() const { return attributeB_; }
    bool attributeC() const { return attributeC_; }
    bool attributeD() const { return attributeD_; }
    void setAttributeB(bool on) { attributeB_ = on; }
    void setAttributeD(bool on) { attributeD_ = on; }
    // Marks no host field carries yet: the variable was removed by the
    // optimizer, writes to it are guarded in playback, its address is read
    // from its location. False unless set.
    bool isOptimized() const { return isOptimized_; }
    void setOptimized(bool on) { isOptimized_ = on; }
    bool isPlaybackGuarded() const { return isPlaybackGuarded_; }
    void setPlaybackGuarded(bool on) { isPlaybackGuarded_ = on; }
    bool isAddressLoad() const { return isAddressLoad_; }
    void setAddressLoad(bool on) { isAddressLoad_ = on; }

    // Raised by qualified lookups that end on this symbol while its type is
    // an array.
    std::uint32_t qualifiedArrayHits() const { return qualifiedArrayHits_; }
    void addQualifiedArrayHit() { ++qualifiedArrayHits_; }
    // Raised once for each array-typed qualifier a symbol list adds to it.
    std::uint32_t arrayQualifiers() const { return arrayQualifiers_; }
    void addArrayQualifier() { ++arrayQualifiers_; }

    // The procedure descriptor of a function symbol, or null.
    const void* descriptor() const;
    // The mangled name, or the symbol's own name when the entry has none.
    const char* mangledName() const;
    // 0 no function, 1 function, 2 member function by name, 3 member function.
    int functionType() const;
    // The return type of a function symbol (t_void when the function type
    // has none); InvalidOp RTRC_NotSupported or RTRC_InvalidSymbol for
    // symbols that are no functions.
    const TypeItem* functionReturnType() const;

    // The value of an integral constant (code 7).
    std::uint64_t constantValue() const;
    // The text of a string constant and its length.
    std::int16_t constantValue(char*& text) const;
    // A real constant (12 bytes of result); the size of the stored value.
    std::int16_t constantValue(long double& value) const;
    // A complex constant; the size of the stored value.
    std::int16_t constantValue(long double& re, long double& im) const;

    // Called after the type of a symbol was set late; nothing to do here.
    void updateDynamicDataType() {}

    // ------------------------------------------------------------------
    // Addresses (computed per storage code with the symbol-address rules)
    // ------------------------------------------------------------------

    const DebuggeeLocation& computeAddress(const LCC_Eval_Context_Info* context, int frame) const;
    DebuggeeAddress computeAutoAddress(const LCC_Eval_Context_Info* context, SYMBOL_ENTRY& entry, int frame) const;
    DebuggeeAddress computeStaticAddress(const LCC_Eval_Context_Info* context, SYMBOL_ENTRY& entry) const;
    DebuggeeAddress computeDWExprAddress(const LCC_Eval_Context_Info* context, SYMBOL_ENTRY& entry, int frame) const;
    DebuggeeAddress computeCommonBlockAddress(const LCC_Eval_Context_Info* context, SYMBOL_ENTRY& entry) const;
    const DebuggeeLocation& computeRegisterAddress(const LCC_Eval_Context_Info* context, SYMBOL_ENTRY& entry) const;
    // The context of the frame selected for this symbol, or null. With no
    // frame given or chosen, the innermost frame of the call stack that
    // holds the symbol; a symbol whose storage lies in no frame selects none.
    const LCC_Eval_Context_Info* setFrame(int frame) const;
    // Whether the symbol's storage may lie in a frame: false for static,
    // section, common and thread-static storage, for functions and
    // constants, and for a location evaluated as an absolute address.
    bool frameRelative() const;
    // Moves context to its containing context and answers that context's
    // kind; InvalidOp RTRC_Other when the host fails or answers no kind.
    static CONTEXT_SCOPE2 containingContext(const LCC_Eval_Context_Info*& context);
    std::int64_t getMemberOffset() const;

protected:
    // A short name is held in place, a longer one in a block of its own.
    const char* name_ = nullptr;
    char shortName_[24];
    std::uint8_t classChar_ = 0;
    mutable DebuggeeLocation location_;
    // Mutable: an address computation takes the type from the entry when
    // the symbol was made without one.
    mutable TypeItem dataType_;
    // A member symbol's member record, held in place.
    std::optional<TypeItem> memberType_;
    MemberLayout member_;
    // Mutable: a symbol made from a type finds its entry on the first
    // request for its address.
    mutable SYMBOL_ENTRY* entry_ = nullptr;
    ScopeItem* scope_;
    SymbolItem* ownerSymbol_ = nullptr;
    std::uint32_t qualifiedArrayHits_ = 0;
    std::uint32_t arrayQualifiers_ = 0;
    bool isType_ = false;
    bool isCondition_ = false;
    bool isConstant_ = false;
    bool isRegister_ = false;
    bool noStorage_ = false;
    bool isMember_ = false;
    bool attributeA_ = false;
    bool attributeB_ = false;
    bool attributeC_ = false;
    bool attributeD_ = true;
    bool isOptimized_ = false;
    bool isPlaybackGuarded_ = false;
    bool isAddressLoad_ = false;
    mutable AddressState addressState_ = addressNotComputed;

public:
    // True once a load of the symbol found the host's record of its type
    // (the index as the records gave it), so that a replay does not ask the
    // host again for a type it has answered; an index it did not answer is
    // asked about at every load.
    bool typeFoundResolvable(const TypeItem& type) const
    {
        return foundTypeKey_.load(std::memory_order_relaxed) == typeKey(type);
    }
    void setTypeFoundResolvable(const TypeItem& type) const
    {
        foundTypeKey_.store(typeKey(type), std::memory_order_relaxed);
    }

private:
    static std::uint64_t typeKey(const TypeItem& type)
    {
        const TYPE_INDEX& index = type.unsimplifiedTypeIndex();
        return (std::uint64_t(index.module) << 32) | index.index;
    }
    // 0: no type found yet (module 0 is no host type).
    mutable std::atomic<std::uint64_t> foundTypeKey_{0};

    void setName(const char* name);
    // The name, class and record of a member symbol from its member record.
    void holdMember(const TypeItem& member);
};

#endif
