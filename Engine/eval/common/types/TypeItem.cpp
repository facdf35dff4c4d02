// TypeItem: construction, function information blocks, the entry and
// simplification. Kinds and sizes, navigation, aggregates and names are in
// the other TypeItem*.cpp files; their shared helpers in TypeItemSupport.h.
#include "types/TypeItem.h"
#include "types/AggregateKeyword.h"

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
#include "types/SqlTypeRegistry.h"
#include "types/SymbolItem.h"
#include "types/TypeDepthGuard.h"
#include "types/TypeItemSupport.h"

using namespace TypeItemSupport;

// ---------------------------------------------------------------------------
// Function information block

TypeItem::FunctionInfoBlock_t& TypeItem::FunctionInfoBlock_t::operator=(const FunctionInfoBlock_t& other)
{
    if (this == &other)
        return *this;
    returnType = other.returnType;
    // Only the ellipsis bit is taken from other; this block's other bits, such as
    // builtinProcedure, stay as they were. Example: flags 2 with other.flags 1 gives (2 & ~1) | (1
    // & 1) = 3.
    flags = std::uint8_t((flags & ~endsInEllipsis) | (other.flags & endsInEllipsis));
    const TypeItem** copy = nullptr;
    // An empty other leaves parameters null with no allocation. Only the pointers are copied, not
    // the items they point to.
    if (other.parameterCount != 0) {
        copy = new const TypeItem*[other.parameterCount];
        for (std::uint32_t i = 0; i < other.parameterCount; ++i)
            copy[i] = other.parameters[i];
    }
    // The old array is freed only once the new one is complete, so if new throws, this block keeps
    // its previous parameters.
    delete[] parameters;
    parameters = copy;
    parameterCount = other.parameterCount;
    return *this;
}

void TypeItem::FunctionInfoBlock_t::addType(const TypeItem* type)
{
    // The array grows by exactly one slot per call and every element is copied. Example: with
    // parameterCount 2, an array of 3 is made, slots 0 and 1 are copied, the type goes in slot 2,
    // and the count becomes 3.
    const TypeItem** grown = new const TypeItem*[parameterCount + 1];
    for (std::uint32_t i = 0; i < parameterCount; ++i)
        grown[i] = parameters[i];
    grown[parameterCount] = type;
    delete[] parameters;
    parameters = grown;
    ++parameterCount;
}

// ---------------------------------------------------------------------------
// Construction

TypeItem::TypeItem()
    : index(),
      unsimplifiedIndex{0, 0},
      boundData(nullptr),
      functionInfo(nullptr),
      entry(nullptr),
      firstQualifier(nullptr),
      nameFlags(0),
      arrayCount(0),
      prefixLength(0),
      nameValid(false),
      treeChanges(false),
      treeChangesKnown(false),
      created(false),
      constructed(false),
      stringKinds(0),
      symbolFlag(false),
      cobolBool(false)
{}

TypeItem::TypeItem(unsigned int code) : TypeItem()
{
    index = EvaluatorTypeIndex(code);
    // The unsimplified index is the module-0 primitive itself; simplify() is never called here, so
    // the flags and entry stay uncomputed.
    unsimplifiedIndex = TYPE_INDEX{0, code};
    // The COBOL-boolean mark goes only to the one-byte bool primitive, and only while inCobol()
    // answers true.
    cobolBool = code == PrimitiveType::bool1 && inCobol();
}

TypeItem::TypeItem(const TYPE_INDEX& typeIndex) : TypeItem()
{
    index = typeIndex;
    unsimplifiedIndex = typeIndex;
    // The static-table entry is fetched before simplify(), so lookThrough() starts from it and
    // typeEntry() never asks the host for it.
    if (typeIndex.module == staticModule)
        entry = CreatedTypeItem::getStaticType(typeIndex);
    cobolBool = typeIndex.module == 0 && typeIndex.index == PrimitiveType::bool1 && inCobol();
    simplify();
}

TypeItem::TypeItem(const TYPE_INDEX& typeIndex, const _TYPE_ENTRY* knownEntry, bool simplifyIt) : TypeItem()
{
    index = typeIndex;
    unsimplifiedIndex = typeIndex;
    entry = knownEntry;
    // A null knownEntry falls back to the static table only for staticModule indices; for other
    // modules it stays null until typeEntry() looks it up.
    if (entry == nullptr && typeIndex.module == staticModule)
        entry = CreatedTypeItem::getStaticType(typeIndex);
    cobolBool = typeIndex.module == 0 && typeIndex.index == PrimitiveType::bool1 && inCobol();
    // Without simplifyIt the item keeps the given index and entry as they are; a later simplify()
    // may still walk them.
    if (simplifyIt)
        simplify();
}

TypeItem::TypeItem(const EvaluatorTypeIndex& typeIndex) : TypeItem()
{
    index = typeIndex;
    unsimplifiedIndex = typeIndex.typeIndex();
    cobolBool = typeIndex == unsigned(PrimitiveType::bool1) && inCobol();
    simplify();
}

void TypeItem::copyFrom(const TypeItem& other)
{
    // functionInfo and noBasesEntry are not copied: each item owns its own function block, and the
    // no-bases mark belongs to this item's earlier entry.
    flags = other.flags;
    name = other.name;
    index = other.index;
    unsimplifiedIndex = other.unsimplifiedIndex;
    boundData = other.boundData;
    entry = other.entry;
    firstQualifier = other.firstQualifier;
    nameFlags = other.nameFlags;
    arrayCount = other.arrayCount;
    prefixLength = other.prefixLength;
    nameValid = other.nameValid;
    treeChanges = other.treeChanges;
    treeChangesKnown = other.treeChangesKnown;
    created = other.created;
    constructed = other.constructed;
    stringKinds = other.stringKinds;
    symbolFlag = other.symbolFlag;
    cobolBool = other.cobolBool;
    settled = other.settled;
    knownPointee = other.knownPointee;
    knownPointeeGeneration = other.knownPointeeGeneration;
    knownPointeeEntry = other.knownPointeeEntry;
    knownPointeeIndex = other.knownPointeeIndex;
}

// Every field made once, as copyFrom would leave it over a new item: a
// symbol, a stack item and a class scope each copy their type when made.
TypeItem::TypeItem(const TypeItem& other) : TypeItem(other, AsHeld{})
{
    // settled comes from other, so copying an item that was already settled makes this simplify()
    // return at once.
    simplify();
}

TypeItem::TypeItem(const TypeItem& other, AsHeld)
    : flags(other.flags),
      name(other.name),
      index(other.index),
      unsimplifiedIndex(other.unsimplifiedIndex),
      boundData(other.boundData),
      functionInfo(nullptr),
      entry(other.entry),
      firstQualifier(other.firstQualifier),
      nameFlags(other.nameFlags),
      arrayCount(other.arrayCount),
      prefixLength(other.prefixLength),
      nameValid(other.nameValid),
      treeChanges(other.treeChanges),
      treeChangesKnown(other.treeChangesKnown),
      created(other.created),
      constructed(other.constructed),
      stringKinds(other.stringKinds),
      symbolFlag(other.symbolFlag),
      cobolBool(other.cobolBool),
      settled(other.settled),
      knownPointee(other.knownPointee),
      knownPointeeGeneration(other.knownPointeeGeneration),
      knownPointeeEntry(other.knownPointeeEntry),
      knownPointeeIndex(other.knownPointeeIndex)
{}

TypeItem::TypeItem(const TypeItem& other, bool createdFlag) : TypeItem()
{
    // The delegated default constructor left functionInfo null, and copyFrom does not touch it, so
    // the copy has no function block.
    copyFrom(other);
    boundData = nullptr;
    firstQualifier = nullptr;
    constructed = false;
    stringKinds = 0;
    // created comes from the argument while constructed was just cleared, so lookThrough() can
    // mark a created copy settled only after construction is set again.
    created = createdFlag;
    simplify();
}

TypeItem::TypeItem(const TypeItem& other, AsAssigned)
    : flags(other.flags),
      name(other.name),
      index(other.index),
      unsimplifiedIndex(other.unsimplifiedIndex),
      boundData(other.boundData),
      functionInfo(nullptr),
      entry(other.entry),
      firstQualifier(other.firstQualifier),
      nameFlags(0),
      arrayCount(0),
      prefixLength(other.prefixLength),
      nameValid(other.nameValid),
      treeChanges(false),
      treeChangesKnown(false),
      created(other.created),
      constructed(other.constructed),
      stringKinds(other.stringKinds),
      symbolFlag(other.symbolFlag),
      cobolBool(other.cobolBool),
      settled(other.settled)
{}

TypeItem::~TypeItem()
{
    // Deleting the block also frees its parameter array through its own destructor.
    delete functionInfo;
}

TypeItem& TypeItem::operator=(const TypeItem& other)
{
    if (this == &other)
        return *this;
    // What resetAll() would clear and the copy below does not overwrite.
    delete functionInfo;
    functionInfo = nullptr;
    treeChanges = false;
    treeChangesKnown = false;
    flags = other.flags;
    name = other.name;
    nameValid = other.nameValid;
    prefixLength = other.prefixLength;
    index = other.index;
    unsimplifiedIndex = other.unsimplifiedIndex;
    entry = other.entry;
    firstQualifier = other.firstQualifier;
    boundData = other.boundData;
    // The six marks lie side by side: all read before any is written, they
    // are copied in one or two moves.
    const bool otherCreated = other.created;
    const bool otherConstructed = other.constructed;
    const std::uint8_t otherStringKinds = other.stringKinds;
    const bool otherSymbolFlag = other.symbolFlag;
    const bool otherCobolBool = other.cobolBool;
    const bool otherSettled = other.settled;
    created = otherCreated;
    constructed = otherConstructed;
    stringKinds = otherStringKinds;
    symbolFlag = otherSymbolFlag;
    cobolBool = otherCobolBool;
    settled = otherSettled;
    // The no-bases mark was made for this item's previous entry, so it is dropped rather than
    // carried over; nameFlags and arrayCount keep this item's values.
    noBasesEntry = nullptr;
    knownPointee = other.knownPointee;
    knownPointeeGeneration = other.knownPointeeGeneration;
    knownPointeeEntry = other.knownPointeeEntry;
    knownPointeeIndex = other.knownPointeeIndex;
    return *this;
}

TypeItem& TypeItem::operator=(const TYPE_INDEX& typeIndex)
{
    // resetAll() clears settled and the computed flag bit, so the simplify() below walks the new
    // index from the start.
    resetAll();
    index = typeIndex;
    unsimplifiedIndex = typeIndex;
    simplify();
    return *this;
}

TypeItem& TypeItem::operator=(const EvaluatorTypeIndex& typeIndex)
{
    resetAll();
    index = typeIndex;
    // resetAll() has cleared settled, so a later simplify() call walks this index in full.
    unsimplifiedIndex = typeIndex.typeIndex();
    return *this;
}

void TypeItem::resetAll()
{
    name = ByteString();
    index = EvaluatorTypeIndex();
    delete functionInfo;
    functionInfo = nullptr;
    entry = nullptr;
    boundData = nullptr;
    // Clearing the flags also clears the computed bit, so the next typeFlags() computes them
    // afresh.
    flags.clear();
    prefixLength = 0;
    nameValid = false;
    treeChanges = false;
    treeChangesKnown = false;
    created = false;
    stringKinds = 0;
    symbolFlag = false;
    cobolBool = false;
    // Once the index is replaced the settled shortcut is void; the next simplify() must walk
    // again.
    settled = false;
    noBasesEntry = nullptr;
    knownPointee = nullptr;
}

void TypeItem::setNameText(const char* text)
{
    // text must not be null, since strlen reads it.
    name = ByteString(reinterpret_cast<const unsigned char*>(text), static_cast<unsigned>(std::strlen(text)));
}

// ---------------------------------------------------------------------------
// Entry and simplification

const _TYPE_ENTRY* TypeItem::lookUpEntry() const
{
    // Indices of the SQL registry's module are answered by the registry, not the host; either
    // answer is kept in the mutable entry, so a second typeEntry() call needs no lookup.
    if (index.module() == SqlTypeRegistry::module) {
        entry = SqlTypeRegistry::find(index.typeIndex());
        return entry;
    }
    entry = SVC::ExprGetTypeEntry(currentContext(), index.typeIndex());
    return entry;
}

bool TypeItem::subsume(const TYPE_INDEX& typeIndex)
{
    // A null result leaves the item untouched and returns false; the walk in lookThrough() then
    // stops at the current entry.
    const TypeItem* other = CreatedTypeItem::findOrCreateType(typeIndex, nullptr);
    if (other == nullptr)
        return false;
    // The other type's flags are ORed in before its index replaces this one, so bits gathered from
    // the outer layers, such as decorated, stay set.
    flags.merge(*other);
    settled = false;
    index = other->index;
    entry = other->entry;
    // A name already held wins, so the first name met on the walk survives subsumption.
    if (!nameValid && other->nameValid) {
        name = other->name;
        nameValid = true;
    }
    return true;
}

void TypeItem::appendSharedSuffix(unsigned blockElements)
{
    // Forty-eight bytes hold " shared [" plus the widest unsigned value and "]". Example: 0 gives
    // " shared []", 1 gives " shared", 16 gives " shared [16]".
    char suffix[48];
    // No blank after it: a pointer's name puts one before its "*".
    if (blockElements == 0)
        std::snprintf(suffix, sizeof suffix, " shared []");
    else if (blockElements == 1)
        std::snprintf(suffix, sizeof suffix, " shared");
    else
        std::snprintf(suffix, sizeof suffix, " shared [%u]", blockElements);
    name += ByteString(reinterpret_cast<const unsigned char*>(suffix), static_cast<unsigned>(std::strlen(suffix)));
}

bool TypeItem::lookThrough()
{
    bool changed = false;
    bool terminal = false;
    unsigned tagCount = 0;
    bool fromTag = false;
    bool wcharSeen = false;
    // A name had before the walk was made for the whole type and already
    // ends in its shared suffix (a trace or a copy may name a type before it
    // is simplified); only a name the walk takes on (a typedef's, a tag's, the
    // qualified type's) still wants the suffix of a shared qualifier met
    // after it.
    bool nameIsWhole = nameValid;
    try {
        // The starting type's flags are computed before any layer is subsumed; each subsume() then
        // ORs in the flags of the type it moves to.
        flags.set(*this);
        const _TYPE_ENTRY* e = typeEntry();
        for (unsigned steps = 0; e != nullptr; ++steps) {
            // Reaching the step limit drops the entry, which keeps the item from being marked
            // settled.
            if (steps == simplifyStepLimit) {
                entry = nullptr;
                break;
            }
            bool goOn = true;
            TYPE_INDEX inner{0, 0};
            bool hasInner = false;
            switch (e->leaf) {
            case TE_NAMEDTAG: {
                changed = true;
                // tagCount counts only tags met after a tag supplied the name, so the keyword
                // prefix below is added only when that tag was the last one walked through.
                if (fromTag)
                    ++tagCount;
                const char* text = e->namedtag.name;
                if (text != nullptr && *text != '\0' && !nameValid) {
                    setNameText(text);
                    nameIsWhole = false;
                    fromTag = true;
                    nameValid = true;
                }
                inner = TYPE_INDEX(e->namedtag.namedType);
                hasInner = true;
                break;
            }
            case TE_TYPEDEF:
            case TE_TYPEDEF2: {
                changed = true;
                const char* text = e->typedef_.name;
                // Unlike a tag, a typedef replaces any name already held. After a chain of
                // typedefs the name is therefore that of the last typedef walked through.
                if (text != nullptr && *text != '\0') {
                    setNameText(text);
                    nameValid = true;
                    nameIsWhole = false;
                    fromTag = false;
                    if (!wcharSeen && std::strcmp(text, "wchar_t") == 0)
                        wcharSeen = true;
                }
                inner = TYPE_INDEX(e->typedef_.aliasedType);
                hasInner = true;
                break;
            }
            case TE_DECORATION:
                changed = true;
                if (!subsume(TYPE_INDEX(e->modifier.type)))
                    goOn = false;
                flags.add(TypeFlags::decorated);
                break;
            case TE_UPC_SHARED:
                changed = true;
                if (!subsume(TYPE_INDEX(e->upcshared.qualifiedType))) {
                    goOn = false;
                    break;
                }
                // Only a name taken on this walk gets the shared suffix, because a name held
                // before the walk already carries it.
                if (nameValid && !nameIsWhole)
                    appendSharedSuffix(sharedBlockElements());
                fromTag = false;
                break;
            case TE_QUALIFIER:
                changed = true;
                // Only the outermost qualifier is recorded, because later qualifiers find the
                // field already set.
                if (firstQualifier == nullptr)
                    firstQualifier = e;
                index = TYPE_INDEX(e->modifier.type);
                inner = TYPE_INDEX(e->modifier.type);
                hasInner = true;
                break;
            case TE_POINTER: {
                // A pointer always ends the walk. A pointer to shared is terminal. A primitive
                // target in 1 to 255 that is no pointer form, with a width matching the address
                // size, is folded into the index. Example: a Bytes4 pointer with address size 8
                // has the wrong width, so it is not folded.
                goOn = false;
                UBYTE4 kindFlags = e->pointer.flags;
                if (kindFlags & TNpointer_ToShared) {
                    flags.add(TypeFlags::pointerToShared);
                    terminal = true;
                    break;
                }
                TYPE_INDEX target = e->pointer.target;
                unsigned size = addressSize();
                bool wrongWidth =
                    ((kindFlags & TNpointer_Bytes4) && size == 8) || ((kindFlags & TNpointer_Bytes8) && size == 4);
                if (target.module == 0 && target.index >= 1 && target.index <= 255 &&
                    !isPointerFormCode(target.index) && !wrongWidth) {
                    changed = true;
                    index = EvaluatorTypeIndex(target.index | PrimitiveType::pointerBit);
                    flags.add(TypeFlags::pointer);
                    if (target.index == PrimitiveType::voidType)
                        flags.add(TypeFlags::pointerToVoid);
                    // The folded index has module 0 and no entry, so the item is never marked
                    // settled; simplify() then returns early on module 0 anyway.
                    entry = nullptr;
                } else if (target.module != 0) {
                    terminal = true;
                }
                break;
            }
            default:
                goOn = false;
                // Any other leaf is an underlying type that nothing more is looked through, so the
                // walk ends and the item may settle.
                terminal = true;
                break;
            }
            if (hasInner)
                goOn = subsume(inner);
            if (!goOn)
                break;
            // subsume() has replaced entry, so the next step reads the entry of the type just
            // moved to.
            e = entry;
        }
    } catch (...) {
        // Any exception leaves the item without an entry and not terminal, so it is not settled
        // and a later simplify() tries again.
        entry = nullptr;
        terminal = false;
    }
    // A type bound at run time or a created type still being built may
    // change under the same index: those are simplified afresh every time.
    settled = terminal && entry != nullptr && boundData == nullptr && (!created || constructed);

    if (wcharSeen && index.module() == 0) {
        const unsigned code = PrimitiveType::spelled(index.index());
        // A wchar_t typedef seen on the walk maps a primitive whose spelled code lies in the first
        // set to wchar2 and one in the second set to wchar4; any other code stays as it is.
        if (code == 129 || code == 133 || code == 145) {
            index = EvaluatorTypeIndex(unsigned(PrimitiveType::wchar2));
            changed = true;
        } else if (code == 130 || code == 134 || code == 146) {
            index = EvaluatorTypeIndex(unsigned(PrimitiveType::wchar4));
            changed = true;
        }
    }

    // A tag-supplied name of a class, group or structure is prefixed with the aggregate keyword.
    // Example: keyword K with name "node" gives "K node", and an empty name gives K alone.
    if (fromTag && entry != nullptr && tagCount == 0 &&
        (entry->leaf == TE_CLASS || entry->leaf == TE_GROUP || entry->leaf == TE_STRUCT)) {
        const char* keyword = aggregateKeyword(*this, entry);
        ByteString text(reinterpret_cast<const unsigned char*>(keyword), static_cast<unsigned>(std::strlen(keyword)));
        if (!name.empty())
            text += ByteString(reinterpret_cast<const unsigned char*>(" "), 1) + name;
        name = text;
    }
    // A pointer to shared and an unfolded pointer report no change unless an earlier layer or the
    // wchar remap set it.
    return changed;
}
