/*
 * Finds or makes the types the evaluator creates, reusing the newest equal type already in the
 * current environment's created list before constructing a new one. Each constructor numbers its
 * type by its position in that list and appends it there at once; the form built from an index and
 * an entry then stands in for that index instead. Most finders walk the list from the newest type
 * with a match of their own. Lookups by index and by pointer target go through the environment's
 * CreatedTypeIndex. Static types live in one locked, process-wide table and take their indices in
 * a reserved module.
 */
#include "types/CreatedTypeItem.h"

#include <cinttypes>
#include <cstring>
#include <mutex>
#include <vector>

#include "HostRecordAccess.h"
#include "services/EvaluationEnvironment.h"
#include "services/InvalidOp.h"
#include "services/SVC.h"
#include "types/CreatedAlphaNumericEditedTypeItem.h"
#include "types/CreatedArrayTypeItem.h"
#include "types/CreatedBuiltinProcedureTypeItem.h"
#include "types/CreatedClassTypeItem.h"
#include "types/CreatedClassmemberTypeItem.h"
#include "types/CreatedListTypeItem.h"
#include "types/CreatedPointerTypeItem.h"
#include "types/CreatedReferenceTypeItem.h"
#include "types/CreatedCharstringTypeItem.h"
#include "types/CreatedDbcsEditedTypeItem.h"
#include "types/CreatedDbcsStringTypeItem.h"
#include "types/CreatedExternalFloatTypeItem.h"
#include "types/CreatedFixedPointBinaryTypeItem.h"
#include "types/CreatedIndexDataItemTypeItem.h"
#include "types/CreatedIndexNameTypeItem.h"
#include "types/CreatedNationalDecimalTypeItem.h"
#include "types/CreatedNationalEditedTypeItem.h"
#include "types/CreatedNationalExternalFloatTypeItem.h"
#include "types/CreatedNationalNumericEditedTypeItem.h"
#include "types/CreatedNationalStringTypeItem.h"
#include "types/CreatedNumericEditedTypeItem.h"
#include "types/CreatedPackedDecimalTypeItem.h"
#include "types/CreatedSharedTypeItem.h"
#include "types/CreatedTypeIndex.h"
#include "types/CreatedZonedDecimalTypeItem.h"
#include "types/DataItemRecord.h"
#include "types/PrimitiveType.h"

namespace {

// Module of types numbered by their position in the created list; CreatedTypeIndex tests the same
// value to know which types need no key of their own index.
constexpr std::uint32_t createdModule = 0xFFFFFFFFu;
// Module of indices into the static table below: the index part is the slot number.
constexpr std::uint32_t staticModule = 0xFFFFFFFEu;

// The process-wide static types. Two host threads may make or read them at
// once, so the table is locked.
std::mutex& staticTypesLock()
{
    // A function-local static, so it is built on first use whatever the order in which static
    // objects are initialised.
    static std::mutex lock;
    return lock;
}

// Slot i holds the entry of static index i, or null once forgotten; it is read or changed only
// while staticTypesLock() is held.
std::vector<const _TYPE_ENTRY*>& staticTypes()
{
    static std::vector<const _TYPE_ENTRY*> types;
    return types;
}

// Gives an empty string for a type without a valid name, so the trace call always gets a string.
const char* shortName(const TypeItem& type)
{
    return type.hasValidName() ? reinterpret_cast<const char*>(type.cachedName().data()) : "";
}

// The newest created type of the current environment for which match holds.
template <class Match>
const TypeItem* newestCreated(Match match)
{
    // Taken by reference: a type made by match joins this list but is never tested, since the loop
    // bound is read once before the first test.
    const List<CreatedTypeItem*>& list = EvaluationEnvironment::currentRep()->createdTypes();
    // Counts down from the newest: with three types the positions tested are 2, 1 and 0, so a
    // newer equal type hides an older one.
    for (unsigned i = list.count(); i > 0; --i) {
        CreatedTypeItem* candidate = list[i - 1];
        if (candidate != nullptr && match(*candidate))
            return candidate;
    }
    return nullptr;
}

// The newest created type of the current environment whose key of that kind
// is key and for which match holds; the same answer as newestCreated's for
// a match that only types of that key pass.
template <class Match>
const TypeItem* newestKeyed(CreatedTypeIndex::Key kind, const TYPE_INDEX& key, Match match)
{
    // The index takes its candidates before the first test, so a match that makes or looks up
    // types does not upset this search.
    EvaluationEnvironment* env = EvaluationEnvironment::currentRep();
    return env->createdTypeIndex().newest(env->createdTypes(), kind, key, match);
}

// The newest created type whose entry is a record of the same leaf that
// DataItemRecord::same accepts.
template <class Record>
const TypeItem* newestWithRecord(const Record& wanted)
{
    // The leaf is tested before the cast, so only an entry of the wanted leaf is read as a Record;
    // a type without a host entry never matches.
    return newestCreated([&](const CreatedTypeItem& c) {
        const _TYPE_ENTRY* e = c.typeEntry();
        return e != nullptr && e->leaf == wanted.leaf &&
               DataItemRecord::same(*reinterpret_cast<const Record*>(e), wanted);
    });
}

template <class Record>
const TypeItem* newestWithString(const Record& wanted, bool first, bool second, bool third)
{
    // The same bit layout as setStringKinds: first and third set give 5. A type matches only when
    // all three kinds agree as well as the record.
    std::uint8_t kinds = std::uint8_t((first ? 1 : 0) | (second ? 2 : 0) | (third ? 4 : 0));
    return newestCreated([&](const CreatedTypeItem& c) {
        const _TYPE_ENTRY* e = c.typeEntry();
        return e != nullptr && e->leaf == wanted.leaf && c.stringKindBits() == kinds &&
               DataItemRecord::same(*reinterpret_cast<const Record*>(e), wanted);
    });
}

template <class Made, class Record>
const TypeItem* findOrMake(const Record& record)
{
    // A type made by an earlier call with an equal record is returned, so repeated requests share
    // one type.
    if (const TypeItem* found = newestWithRecord(record))
        return found;
    // The new type appends itself to the created list in the base constructor, so the next lookup
    // finds it.
    return new Made(record);
}

template <class Made, class Record>
const TypeItem* findOrMakeString(const Record& record, bool first, bool second, bool third)
{
    if (const TypeItem* found = newestWithString(record, first, second, third))
        return found;
    return new Made(record, first, second, third);
}

} // namespace

// ---------------------------------------------------------------------------
// Construction

CreatedTypeItem::CreatedTypeItem()
{
    // The record is zeroed before any field is set, so a derived type sees zeros in every field it
    // leaves alone.
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    EvaluationEnvironment* env = EvaluationEnvironment::currentRep();
    // The own index is the count before this type is added, which is the position it is about to
    // take: with four types listed it becomes {createdModule, 4}.
    TYPE_INDEX own{createdModule, env->createdTypes().count()};
    index = own;
    unsimplifiedIndex = own;
    created = true;
    // Joins the list while still under construction: constructed stays false until
    // finishConstruction, so the index leaves it pending and every lookup tests it meanwhile.
    env->addCreatedType(this);
}

CreatedTypeItem::CreatedTypeItem(const TYPE_INDEX& typeIndex, const _TYPE_ENTRY* typeEntry) : CreatedTypeItem()
{
    // This form stands for the index it was made for: the finders look it up
    // by that index.
    index = typeIndex;
    unsimplifiedIndex = typeIndex;
    entry = typeEntry;
    EvaluationEnvironment* env = EvaluationEnvironment::currentRep();
    // Only the module-0 bool1 primitive in a COBOL environment counts as a COBOL boolean.
    cobolBool = typeIndex.module == 0 && typeIndex.index == PrimitiveType::bool1 &&
                env->language() == EvaluationEnvironment::languageCOBOL;
    // Ends construction here, since this form has no derived constructor to do it.
    finishConstruction();
}

CreatedTypeItem::~CreatedTypeItem() = default;

void CreatedTypeItem::finishConstruction()
{
    try {
        flags.set(*this);
    } catch (...) {
        // The flags stay uncomputed; their next reader meets the failure.
    }
    // Set even when the flags failed, so the index stops treating the type as under construction
    // and keys it.
    constructed = true;
}

void CreatedTypeItem::setName(const TypeItem& from, const char* text)
{
    // A null text is stored as the empty string, and the name counts as valid either way.
    setNameText(text != nullptr ? text : "");
    nameValid = true;
    prefixLength = from.prefixLength;
}

void CreatedTypeItem::simplifyBase()
{
    // simplify() runs as it would for a type not made by the evaluator; the created flag is put
    // back to its former value afterwards.
    bool wasCreated = created;
    created = false;
    simplify();
    created = wasCreated;
}

void CreatedTypeItem::setStringKinds(bool first, bool second, bool third)
{
    // Bit 1 for first, 2 for second, 4 for third: the value newestWithString compares.
    stringKinds = std::uint8_t((first ? 1 : 0) | (second ? 2 : 0) | (third ? 4 : 0));
}

// ---------------------------------------------------------------------------
// By index

const TypeItem* CreatedTypeItem::findSynthesizedType(const TYPE_INDEX& typeIndex)
{
    // Only indices of the created module can name a synthesized type; any other gives null without
    // touching the index.
    if (typeIndex.module != createdModule)
        return nullptr;
    EvaluationEnvironment* env = EvaluationEnvironment::currentRep();
    return env->createdTypeIndex().newestOfIndex(env->createdTypes(), typeIndex);
}

const TypeItem* CreatedTypeItem::findType(const TYPE_INDEX& typeIndex, const TypeItem* sharedBase)
{
    // Without a shared base the answer is the newest type whose unsimplified index is typeIndex,
    // in any module.
    if (sharedBase == nullptr || !sharedBase->hasFlag(TypeFlags::upcShared)) {
        EvaluationEnvironment* env = EvaluationEnvironment::currentRep();
        return env->createdTypeIndex().newestOfIndex(env->createdTypes(), typeIndex);
    }
    // The plain type is found or made first; any failure doing so gives null rather than an
    // exception.
    const TypeItem* plain = nullptr;
    try {
        plain = findOrCreateType(typeIndex, nullptr);
    } catch (...) {
        plain = nullptr;
    }
    if (plain == nullptr)
        return nullptr;
    // Shared qualifiers are not keyed by the index they qualify, so the whole list is walked; the
    // block factor must equal the base's.
    return newestCreated([&](const CreatedTypeItem& c) {
        try {
            if (!c.hasFlag(TypeFlags::upcShared) || !c.sameBlockFactor(*sharedBase))
                return false;
            // A shared qualifier made over this very type: the same shared
            // type, so that pointers to it are the same pointer type.
            const _TYPE_ENTRY* e = c.typeEntry();
            if (e == nullptr)
                e = &c.inlineEntry();
            if (e->leaf == TE_UPC_SHARED && typeIndexEqual(TYPE_INDEX(e->upcshared.qualifiedType), typeIndex))
                return true;
            // Otherwise a shared type matches when its index and cached name equal those of the
            // plain type.
            return c.typeIndex() == plain->typeIndex() && c.cachedName() == plain->cachedName();
        } catch (...) {
            return false;
        }
    });
}

const TypeItem* CreatedTypeItem::findOrCreateType(const TYPE_INDEX& typeIndex, const TypeItem* sharedBase)
{
    // Creates only when no type is found, so a second call with the same arguments returns the
    // first call's type.
    if (const TypeItem* found = findType(typeIndex, sharedBase))
        return found;
    return createType(typeIndex, sharedBase);
}

const TypeItem* CreatedTypeItem::createType(const TYPE_INDEX& typeIndex, const TypeItem* sharedBase)
{
    if (sharedBase != nullptr && sharedBase->hasFlag(TypeFlags::upcShared)) {
        // The shared type takes its block factor from the base.
        unsigned blockElements = sharedBase->sharedBlockElements();
        TypeItem plain(typeIndex);
        return new CreatedSharedTypeItem(plain, blockElements);
    }
    // The entry is had before the type joins the list, so that a failing
    // host leaves nothing half made behind.
    const _TYPE_ENTRY* e = nullptr;
    // Module 0 keeps a null entry; a static index reads the table, where a forgotten slot also
    // gives null.
    if (typeIndex.module == staticModule)
        e = getStaticType(typeIndex);
    else if (typeIndex.module != 0)
        e = SVC::ExprGetTypeEntry(EvaluationEnvironment::currentRep()->context(), typeIndex);
    // Made with typeIndex as its own index, so a later findType with that index finds it through
    // the index's own-index key.
    return new CreatedTypeItem(typeIndex, e);
}

const _TYPE_ENTRY* CreatedTypeItem::getStaticType(const TYPE_INDEX& typeIndex)
{
    if (typeIndex.module != staticModule)
        return nullptr;
    // The lock covers only the read of the slot: the entry is used after it is released.
    std::lock_guard<std::mutex> guard(staticTypesLock());
    const std::vector<const _TYPE_ENTRY*>& types = staticTypes();
    // An index past the table gives null rather than reading out of range.
    return typeIndex.index < types.size() ? types[typeIndex.index] : nullptr;
}

TYPE_INDEX CreatedTypeItem::makeStaticType(const _TYPE_ENTRY* typeEntry)
{
    std::lock_guard<std::mutex> guard(staticTypesLock());
    // Linear search over all slots; a null entry is never matched, so each registration of null
    // takes a slot of its own.
    std::vector<const _TYPE_ENTRY*>& types = staticTypes();
    // An entry made static again keeps its index: owners that register
    // their entry on every request do not grow the table.
    for (std::size_t i = 0; i < types.size(); ++i)
        if (types[i] == typeEntry && typeEntry != nullptr)
            return TYPE_INDEX{staticModule, static_cast<UBYTE4>(i)};
    // When the table is full nothing is added and an InvalidOp is thrown.
    if (types.size() >= staticTypeLimit)
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__, "Too many static types");
    types.push_back(typeEntry);
    // The index is the new slot: a table of three slots after the push gives index 2.
    return TYPE_INDEX{staticModule, static_cast<UBYTE4>(types.size() - 1)};
}

void CreatedTypeItem::forgetStaticType(const _TYPE_ENTRY* typeEntry) noexcept
{
    // A null entry returns at once without taking the lock.
    if (typeEntry == nullptr)
        return;
    // Each slot holding the entry is emptied; since makeStaticType reuses an entry's slot, there
    // is at most one.
    std::lock_guard<std::mutex> guard(staticTypesLock());
    // The slot stays, empty: its index is never given to another entry, so
    // an index kept somewhere can never reach a different type.
    for (const _TYPE_ENTRY*& slot : staticTypes())
        if (slot == typeEntry)
            slot = nullptr;
}

const TypeItem* CreatedTypeItem::findDecoratedType(const TypeItem& type)
{
    const _TYPE_ENTRY* e = type.typeEntry();
    // Only a decoration entry is accepted; any other, or a type without an entry, throws.
    if (e == nullptr || e->leaf != TE_DECORATION)
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Find decorated type for %s", shortName(type));
    // The decorated type is the modifier's inner type, found or made with no shared base.
    TYPE_INDEX inner = e->modifier.type;
    if (const TypeItem* found = findType(inner, nullptr))
        return found;
    return createType(inner, nullptr);
}

// ---------------------------------------------------------------------------
// Data-item types

const TypeItem* CreatedTypeItem::findType(const TNpacked_decimal& r)
{
    // These finders never make a type: each answers the newest created type of the record's leaf
    // that DataItemRecord::same accepts, or null.
    return newestWithRecord(r);
}
const TypeItem* CreatedTypeItem::findType(const TNzoned_decimal& r)
{
    return newestWithRecord(r);
}
const TypeItem* CreatedTypeItem::findType(const TNnational_decimal& r)
{
    return newestWithRecord(r);
}
const TypeItem* CreatedTypeItem::findType(const TNfixed_point_binary& r)
{
    return newestWithRecord(r);
}
const TypeItem* CreatedTypeItem::findType(const TNindex_name& r)
{
    return newestWithRecord(r);
}
const TypeItem* CreatedTypeItem::findType(const TNindex_data_item& r)
{
    return newestWithRecord(r);
}
const TypeItem* CreatedTypeItem::findType(const TNexternal_float& r)
{
    return newestWithRecord(r);
}
const TypeItem* CreatedTypeItem::findType(const TNalpha_numeric_edited& r)
{
    return newestWithRecord(r);
}
const TypeItem* CreatedTypeItem::findType(const TNnational_external_float& r)
{
    return newestWithRecord(r);
}
const TypeItem* CreatedTypeItem::findType(const TNnational_edited& r)
{
    return newestWithRecord(r);
}
const TypeItem* CreatedTypeItem::findType(const TNdbcs_edited& r)
{
    return newestWithRecord(r);
}
const TypeItem* CreatedTypeItem::findType(const TNnumeric_edited& r)
{
    return newestWithRecord(r);
}
const TypeItem* CreatedTypeItem::findType(const TNnational_numeric_edited& r)
{
    return newestWithRecord(r);
}
const TypeItem* CreatedTypeItem::findType(const TNcharstring& r, bool a, bool b, bool c)
{
    // String finders also require the three kind flags to match, encoded as in setStringKinds.
    return newestWithString(r, a, b, c);
}
const TypeItem* CreatedTypeItem::findType(const TNnational_string& r, bool a, bool b, bool c)
{
    return newestWithString(r, a, b, c);
}
const TypeItem* CreatedTypeItem::findType(const TNdbcs_string& r, bool a, bool b, bool c)
{
    return newestWithString(r, a, b, c);
}

const TypeItem* CreatedTypeItem::findOrCreatePackedDecimalType(const TNpacked_decimal& r)
{
    // The findOrCreate forms with a record find an equal type first and only then build one from
    // the record.
    return findOrMake<CreatedPackedDecimalTypeItem>(r);
}

const TypeItem* CreatedTypeItem::findOrCreatePackedDecimalType(unsigned char precision, signed char scale,
                                                               bool isSigned, const char* picture)
{
    // The forms with fields build the record through DataItemRecord and then go the record path,
    // so both forms reuse the same types.
    return findOrCreatePackedDecimalType(DataItemRecord::packedDecimal(precision, scale, isSigned, picture));
}

const TypeItem* CreatedTypeItem::makePackedDecimalType(unsigned char precision, unsigned char places)
{
    // The lookup record is built from precision and places alone; the type found is one whose
    // record equals it.
    if (const TypeItem* found = newestWithRecord(DataItemRecord::packedDecimal(precision, places)))
        return found;
    // Made from precision and places directly; a later call with the same arguments finds it only
    // if its record equals the lookup record above.
    return new CreatedPackedDecimalTypeItem(precision, places);
}

const TypeItem* CreatedTypeItem::findOrCreateZonedDecimalType(const TNzoned_decimal& r)
{
    return findOrMake<CreatedZonedDecimalTypeItem>(r);
}

const TypeItem* CreatedTypeItem::findOrCreateZonedDecimalType(unsigned char precision, signed char scale, bool isSigned,
                                                              const char* picture, TN_DecimalSign sign)
{
    return findOrCreateZonedDecimalType(DataItemRecord::zonedDecimal(precision, scale, isSigned, picture, sign));
}

const TypeItem* CreatedTypeItem::makeZonedDecimalType(unsigned char precision, unsigned char places)
{
    if (const TypeItem* found = newestWithRecord(DataItemRecord::zonedDecimal(precision, places)))
        return found;
    return new CreatedZonedDecimalTypeItem(precision, places);
}

const TypeItem* CreatedTypeItem::findOrCreateNationalDecimalType(const TNnational_decimal& r)
{
    return findOrMake<CreatedNationalDecimalTypeItem>(r);
}

const TypeItem* CreatedTypeItem::findOrCreateNationalDecimalType(unsigned char precision, signed char scale,
                                                                 bool isSigned, const char* picture,
                                                                 TN_DecimalSign sign)
{
    return findOrCreateNationalDecimalType(DataItemRecord::nationalDecimal(precision, scale, isSigned, picture, sign));
}

const TypeItem* CreatedTypeItem::makeNationalDecimalType(unsigned char precision, unsigned char places)
{
    if (const TypeItem* found = newestWithRecord(DataItemRecord::nationalDecimal(precision, places)))
        return found;
    return new CreatedNationalDecimalTypeItem(precision, places);
}

const TypeItem* CreatedTypeItem::findOrCreateFixedPointBinaryType(const TNfixed_point_binary& r)
{
    return findOrMake<CreatedFixedPointBinaryTypeItem>(r);
}

const TypeItem* CreatedTypeItem::findOrCreateFixedPointBinaryType(unsigned char precision, signed char scale,
                                                                  bool isSigned, const char* picture)
{
    return findOrCreateFixedPointBinaryType(DataItemRecord::fixedPointBinary(precision, scale, isSigned, picture));
}

const TypeItem* CreatedTypeItem::findOrCreateIndexNameType(const TNindex_name& r)
{
    return findOrMake<CreatedIndexNameTypeItem>(r);
}

// The two lengths go into an index-name record, then the record path.
const TypeItem* CreatedTypeItem::findOrCreateIndexNameType(unsigned char byteLength, unsigned int elementLength)
{
    return findOrCreateIndexNameType(DataItemRecord::indexName(byteLength, elementLength));
}

const TypeItem* CreatedTypeItem::findOrCreateIndexDataItemType(const TNindex_data_item& r)
{
    return findOrMake<CreatedIndexDataItemTypeItem>(r);
}

const TypeItem* CreatedTypeItem::findOrCreateIndexDataItemType(unsigned char byteLength)
{
    return findOrCreateIndexDataItemType(DataItemRecord::indexDataItem(byteLength));
}

const TypeItem* CreatedTypeItem::findOrCreateNumericEditedType(const TNnumeric_edited& r)
{
    return findOrMake<CreatedNumericEditedTypeItem>(r);
}

const TypeItem* CreatedTypeItem::findOrCreateNumericEditedType(unsigned int length, unsigned char precision,
                                                               signed char scale, const char* picture)
{
    // The leaf is passed to the shared builder, which serves both the numeric-edited and national
    // numeric-edited records.
    return findOrCreateNumericEditedType(
        DataItemRecord::numericEdited<TNnumeric_edited>(TE_NUMERIC_EDITED, length, precision, scale, picture));
}

const TypeItem* CreatedTypeItem::findOrCreateNationalNumericEditedType(const TNnational_numeric_edited& r)
{
    return findOrMake<CreatedNationalNumericEditedTypeItem>(r);
}

const TypeItem* CreatedTypeItem::findOrCreateNationalNumericEditedType(unsigned int length, unsigned char precision,
                                                                       signed char scale, const char* picture)
{
    return findOrCreateNationalNumericEditedType(DataItemRecord::numericEdited<TNnational_numeric_edited>(
        TE_NATIONAL_NUMERIC_EDITED, length, precision, scale, picture));
}

const TypeItem* CreatedTypeItem::findOrCreateAlphaNumericEditedType(const TNalpha_numeric_edited& r)
{
    return findOrMake<CreatedAlphaNumericEditedTypeItem>(r);
}

const TypeItem* CreatedTypeItem::findOrCreateAlphaNumericEditedType(unsigned int length, const char* picture)
{
    return findOrCreateAlphaNumericEditedType(
        DataItemRecord::edited<TNalpha_numeric_edited>(TE_ALPHA_NUMERIC_EDITED, length, picture));
}

const TypeItem* CreatedTypeItem::findOrCreateNationalEditedType(const TNnational_edited& r)
{
    return findOrMake<CreatedNationalEditedTypeItem>(r);
}

const TypeItem* CreatedTypeItem::findOrCreateNationalEditedType(unsigned int length, const char* picture)
{
    return findOrCreateNationalEditedType(
        DataItemRecord::edited<TNnational_edited>(TE_NATIONAL_EDITED, length, picture));
}

const TypeItem* CreatedTypeItem::findOrCreateDbcsEditedType(const TNdbcs_edited& r)
{
    return findOrMake<CreatedDbcsEditedTypeItem>(r);
}

const TypeItem* CreatedTypeItem::findOrCreateDbcsEditedType(unsigned int length, const char* picture)
{
    return findOrCreateDbcsEditedType(DataItemRecord::edited<TNdbcs_edited>(TE_DBCS_EDITED, length, picture));
}

const TypeItem* CreatedTypeItem::findOrCreateExternalFloatType(const TNexternal_float& r)
{
    return findOrMake<CreatedExternalFloatTypeItem>(r);
}

const TypeItem* CreatedTypeItem::findOrCreateExternalFloatType(unsigned int length, const char* picture)
{
    return findOrCreateExternalFloatType(DataItemRecord::edited<TNexternal_float>(TE_EXTERNAL_FLOAT, length, picture));
}

const TypeItem* CreatedTypeItem::findOrCreateNationalExternalFloatType(const TNnational_external_float& r)
{
    return findOrMake<CreatedNationalExternalFloatTypeItem>(r);
}

const TypeItem* CreatedTypeItem::findOrCreateNationalExternalFloatType(unsigned int length, const char* picture)
{
    return findOrCreateNationalExternalFloatType(
        DataItemRecord::edited<TNnational_external_float>(TE_NATIONAL_EXTERNAL_FLOAT, length, picture));
}

const TypeItem* CreatedTypeItem::findOrCreateCharstringType(const TNcharstring& r, bool a, bool b, bool c)
{
    return findOrMakeString<CreatedCharstringTypeItem>(r, a, b, c);
}

const TypeItem* CreatedTypeItem::findOrCreateCharstringType(unsigned int length, bool a, bool b, bool c,
                                                            const char* picture)
{
    // The record carries length and picture; the three flags travel beside it and are compared
    // separately.
    return findOrCreateCharstringType(DataItemRecord::string<TNcharstring>(TE_CHARSTRING, length, picture), a, b, c);
}

const TypeItem* CreatedTypeItem::findOrCreateNationalStringType(const TNnational_string& r, bool a, bool b, bool c)
{
    return findOrMakeString<CreatedNationalStringTypeItem>(r, a, b, c);
}

const TypeItem* CreatedTypeItem::findOrCreateNationalStringType(unsigned int length, bool a, bool b, bool c,
                                                                const char* picture)
{
    return findOrCreateNationalStringType(
        DataItemRecord::string<TNnational_string>(TE_NATIONAL_STRING, length, picture), a, b, c);
}

const TypeItem* CreatedTypeItem::findOrCreateDbcsStringType(const TNdbcs_string& r, bool a, bool b, bool c)
{
    return findOrMakeString<CreatedDbcsStringTypeItem>(r, a, b, c);
}

const TypeItem* CreatedTypeItem::findOrCreateDbcsStringType(unsigned int length, bool a, bool b, bool c,
                                                            const char* picture)
{
    // DBCS strings use a builder of their own rather than the generic string one.
    return findOrCreateDbcsStringType(DataItemRecord::dbcsString(length, picture), a, b, c);
}

// ---------------------------------------------------------------------------
// Arrays, pointers, references, classes, members, procedures

namespace {

// The short name of a type for a trace line (only made while tracing).
const char* traceName(const TypeItem& type)
{
    try {
        return type.shortTypeName();
    } catch (const InvalidOp&) {
        return "??";
    }
}

bool sameText(const char* a, const char* b)
{
    // Two nulls count as equal; a null and any text, even an empty one, do not.
    if (a == nullptr || b == nullptr)
        return a == b;
    return std::strcmp(a, b) == 0;
}

} // namespace

const TypeItem* CreatedTypeItem::findArrayElement(const TypeItem& arrayType, const TypeItem* qualifier)
{
    const _TYPE_ENTRY* e = arrayType.typeEntry();
    // An array type without a host entry throws rather than being searched.
    if (e == nullptr)
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    if (SVC::tracing())
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "for array %s", traceName(arrayType));
    TYPE_INDEX element{};
    switch (e->leaf) {
    case TE_ARRAY:
    case TE_VUM_ARRAY:
    case TE_F90_DESC_ARRAY:
    // The four array leaves share one way of reading the element index; any other leaf throws.
    case TE_COBOL_TABLE: element = typeEntryElementType(*e); break;
    default: throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    }
    // A qualifier counts only when it is UPC shared; the element is then found or made as a shared
    // type with its block factor.
    const TypeItem* base = (qualifier != nullptr && qualifier->hasFlag(TypeFlags::upcShared)) ? qualifier : nullptr;
    return findOrCreateType(element, base);
}

const TypeItem* CreatedTypeItem::findArrayType(const TypeItem& element, std::uint64_t count)
{
    const EvaluatorTypeIndex& elementIndex = element.typeIndex();
    // Index {0, 0} is refused as an element, as it is for pointees, references and procedure
    // results below.
    if (elementIndex.module() == 0 && elementIndex.index() == 0)
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    if (SVC::tracing())
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Find array %s[%" PRIu64 "]", traceName(element), count);
    // For example, an 8-byte element with a count of 0x20000000 exceeds 0xFFFFFFFF / 8 and throws;
    // an element of size 0 always gives size 0.
    const std::uint64_t elementSize = element.typeSize();
    // The array record holds a 32-bit size: an array that does not fit is
    // refused rather than made with a truncated size.
    if (elementSize != 0 && count > 0xFFFFFFFFull / elementSize)
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__, "Array too large");
    // Cannot overflow after the check above, so the cast keeps the full product.
    const std::uint32_t byteSize = static_cast<std::uint32_t>(elementSize * count);
    // A candidate is a plain created array of the same byte size whose size is not dynamic and
    // that is not shared; the element is compared last because it builds a TypeItem.
    const TypeItem* found = newestCreated([&](const CreatedTypeItem& c) {
        const _TYPE_ENTRY* e = c.typeEntry();
        if (e == nullptr || e->leaf != TE_ARRAY || e->array.size.byteSize != byteSize || arraySizeIsDynamic(e->array) ||
            c.hasFlag(TypeFlags::upcShared))
            return false;
        TypeItem candidateElement(TYPE_INDEX(e->array.elementType));
        return candidateElement == element;
    });
    if (found != nullptr)
        return found;
    return new CreatedArrayTypeItem(byteSize, element);
}

const TypeItem* CreatedTypeItem::findPointerType(const TypeItem& pointee)
{
    const EvaluatorTypeIndex& pointeeIndex = pointee.typeIndex();
    if (pointeeIndex.module() == 0 && pointeeIndex.index() == 0)
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    if (SVC::tracing())
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Find pointer to %s", traceName(pointee));
    // A shared pointee leads to a pointer to shared, which is kept apart from private pointers
    // throughout.
    const bool shared = pointee.hasFlag(TypeFlags::upcShared);
    if (!shared && pointee.typeEntry() == nullptr && !pointee.hasFlag(TypeFlags::pointer) &&
        !pointee.hasFlag(TypeFlags::modifier) && EvaluationEnvironment::currentRep()->addressSize() != 8) {
        // A primitive without entry, pointer or modifier flags is pointed to through the primitive
        // pointer form: its index with PrimitiveType::pointerBit set, in module 0. With 8-byte
        // addresses a pointer record is made instead.
        return findOrCreateType(TYPE_INDEX{0, pointeeIndex.index() | PrimitiveType::pointerBit}, nullptr);
    }
    // A candidate's target must simplify to the pointee's index: only the
    // pointers keyed by that index are tested.
    const_cast<TypeItem&>(pointee).simplify();
    // Read after the simplify above, and the caller's pointee stays simplified after this call.
    const EvaluatorTypeIndex& simplifiedPointee = pointee.typeIndex();
    // The key packs module and index as CreatedTypeIndex stores it for a pointer's simplified
    // target.
    const TYPE_INDEX pointeeKey{simplifiedPointee.module(), simplifiedPointee.index()};
    const TypeItem* found =
        newestKeyed(CreatedTypeIndex::Key::pointerTarget, pointeeKey, [&](const CreatedTypeItem& c) {
            // A created pointer to a primitive that simplification folded into
            // the pointer-to-primitive form still holds its record.
            const _TYPE_ENTRY* e = c.typeEntry();
            if (e == nullptr)
                e = &c.inlineEntry();
            // A pointer with bound type data is never reused.
            if (e->leaf != TE_POINTER || c.boundTypeData() != nullptr)
                return false;
            // A pointer to shared data is no private pointer to the same
            // type, nor one of another block factor.
            if (c.hasFlag(TypeFlags::pointerToShared) != shared)
                return false;
            if (shared) {
                // A pointer made straight over the pointee's unsimplified index is accepted
                // without resolving its target.
                if (typeIndexEqual(TYPE_INDEX(e->pointer.target), pointee.unsimplifiedTypeIndex()))
                    return true;
                // Otherwise the target must be a created type of the same block factor that
                // compares equal to the pointee.
                const TypeItem* target = findSynthesizedType(TYPE_INDEX(e->pointer.target));
                return target != nullptr && target->sameBlockFactor(pointee) && !(*target != pointee);
            }
            // A private pointer matches when its target, built from the stored index, compares
            // equal to the pointee.
            TypeItem target(TYPE_INDEX(e->pointer.target));
            return !(target != pointee);
        });
    if (found != nullptr)
        return found;
    if (shared) {
        // A pointer to this very shared type, whatever its target's key, or
        // to the shared qualifier made over it with the same block factor.
        found = newestCreated([&](const CreatedTypeItem& c) {
            const _TYPE_ENTRY* e = c.typeEntry();
            if (e == nullptr)
                e = &c.inlineEntry();
            // The second walk looks only at pointers to shared without bound data.
            if (e->leaf != TE_POINTER || c.boundTypeData() != nullptr || !c.hasFlag(TypeFlags::pointerToShared))
                return false;
            if (typeIndexEqual(TYPE_INDEX(e->pointer.target), pointee.unsimplifiedTypeIndex()))
                return true;
            const auto* target =
                static_cast<const CreatedTypeItem*>(findSynthesizedType(TYPE_INDEX(e->pointer.target)));
            if (target == nullptr)
                return false;
            const _TYPE_ENTRY* q = target->typeEntry();
            if (q == nullptr)
                q = &target->inlineEntry();
            // A failure reading the block factor counts as no match rather than ending the search.
            try {
                return q->leaf == TE_UPC_SHARED &&
                       typeIndexEqual(TYPE_INDEX(q->upcshared.qualifiedType), pointee.unsimplifiedTypeIndex()) &&
                       target->hasFlag(TypeFlags::upcShared) &&
                       target->sharedBlockElements() == pointee.sharedBlockElements();
            } catch (const InvalidOp&) {
                return false;
            }
        });
        if (found != nullptr)
            return found;
    }
    // The pointee was simplified above: a private pointer takes its target
    // from it rather than make it again.
    if (!shared && pointee.boundTypeData() == nullptr)
        return new CreatedPointerTypeItem(pointee, pointee);
    // Reached for a shared pointee, or for a private one with bound type data.
    const _TYPE_ENTRY* pe = pointee.typeEntry();
    // A private pointee with bound data, or one that is already a shared qualifier entry, is
    // pointed to directly.
    if (!shared || (pe != nullptr && pe->leaf == TE_UPC_SHARED))
        return new CreatedPointerTypeItem(pointee);
    // A shared pointee without a qualifier entry gets one found or made with its own block factor,
    // and the pointer targets that qualifier.
    return new CreatedPointerTypeItem(*findOrCreateSharedType(pointee, pointee.sharedBlockElements()));
}

const TypeItem* CreatedTypeItem::findOrCreateSharedType(const TypeItem& type, unsigned blockElements)
{
    // A shared type is reused when its block factor and unsimplified index both equal the
    // requested ones; a failure reading the factor is no match.
    const TypeItem* found = newestCreated([&](const CreatedTypeItem& c) {
        try {
            return c.hasFlag(TypeFlags::upcShared) && c.sharedBlockElements() == blockElements &&
                   typeIndexEqual(c.unsimplifiedTypeIndex(), type.unsimplifiedTypeIndex());
        } catch (const InvalidOp&) {
            return false;
        }
    });
    return found != nullptr ? found : new CreatedSharedTypeItem(type, blockElements);
}

namespace {

const TypeItem* findOrMakeReference(const TypeItem& type, bool addressOf, const char* function, unsigned line)
{
    // function and line come from the public caller, so traces and thrown errors name it rather
    // than this helper.
    const EvaluatorTypeIndex& typeIndex = type.typeIndex();
    if (typeIndex.module() == 0 && typeIndex.index() == 0)
        throw InvalidOp(InvalidOp::RTRC_Other, function, line);
    if (SVC::tracing())
        SVC::fTrace(function, line, "Find reference to %s", traceName(type));
    const bool shared = type.hasFlag(TypeFlags::upcShared);
    // A reference matches on its referent's unsimplified index, its address-of bit and its shared
    // flag, so the two reference kinds never share a type.
    const TypeItem* found = newestCreated([&](const CreatedTypeItem& c) {
        const _TYPE_ENTRY* e = c.typeEntry();
        return e != nullptr && e->leaf == TE_REFERENCE &&
               typeIndexEqual(e->reference.referent, type.unsimplifiedTypeIndex()) &&
               ((e->reference.flags & TNreference_AddressOf) != 0) == addressOf &&
               c.hasFlag(TypeFlags::upcShared) == shared;
    });
    if (found != nullptr)
        return found;
    // The new reference records addressOf, so the next call of the same kind finds it.
    return new CreatedReferenceTypeItem(type, addressOf);
}

} // namespace

const TypeItem* CreatedTypeItem::findReferenceType(const TypeItem& type)
{
    return findOrMakeReference(type, false, __PRETTY_FUNCTION__, __LINE__);
}

const TypeItem* CreatedTypeItem::findAddressOfReferenceType(const TypeItem& type)
{
    return findOrMakeReference(type, true, __PRETTY_FUNCTION__, __LINE__);
}

const TypeItem* CreatedTypeItem::findDereferencedType(const TypeItem& type)
{
    // Only a type flagged as a pointer can be dereferenced here; any other throws.
    if (!type.hasFlag(TypeFlags::pointer))
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    // Returns the type that dereference(0u) yields; nothing is created or searched for here.
    return &type.dereference(0u);
}

const TypeItem* CreatedTypeItem::findF90PointeeType(const TypeItem& type)
{
    if (SVC::tracing())
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Find F90 Pointer type for %s", traceName(type));
    // Both the pointer and the Fortran descriptor flags are needed.
    if (!type.hasFlag(TypeFlags::pointer) || !type.hasFlag(TypeFlags::fortranDescriptor))
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    return &type.pointee();
}

const TypeItem* CreatedTypeItem::findType(const char* className)
{
    // A null or empty name gives null without any search.
    if (className == nullptr || *className == '\0')
        return nullptr;
    // Every failure inside, from the walk or the host, ends in null rather than an exception.
    try {
        const TypeItem* found = newestCreated([&](const CreatedTypeItem& c) {
            const _TYPE_ENTRY* e = c.typeEntry();
            return e != nullptr && e->leaf == TE_CLASS &&
                   (sameText(e->klass.name, className) || sameText(e->klass.name2, className));
        });
        if (found != nullptr)
            return found;
        // A created class is tried first under either of its two names; only then is the host
        // asked by name.
        const TYPE_ENTRY* e = SVC::Expr2GetTypeByName(EvaluationEnvironment::currentRep()->context(), className, 0);
        // Only a host class with at least one member gives a new type; otherwise the answer is
        // null.
        if (e != nullptr && e->leaf == TE_CLASS && e->klass.memberCount != 0)
            return new CreatedClassTypeItem(e->klass);
    } catch (...) {
    }
    return nullptr;
}

const TypeItem* CreatedTypeItem::findOrCreateType(const TNclassmember& member)
{
    // The flags must already be equal for a match, so these two bits describe both the candidate
    // and the member.
    const bool staticBit = (member.flags & TNclassmember_Static) != 0;
    const bool expressionBit = (member.flags & TNclassmember_LocationIsExpression) != 0;
    const TypeItem* found = newestCreated([&](const CreatedTypeItem& c) {
        const _TYPE_ENTRY* e = c.typeEntry();
        if (e == nullptr || e->leaf != member.leaf)
            return false;
        const TNclassmember& r = e->member;
        if (r.flags != member.flags || r.attributes != member.attributes || r.classChar != member.classChar ||
            !sameText(r.name != nullptr ? r.name : "", member.name != nullptr ? member.name : ""))
            return false;
        // A member with both bits set never matches, so each such request makes a new type.
        if (staticBit && expressionBit)
            return false;
        if (staticBit)
            return sameText(r.location.storageName, member.location.storageName);
        if (expressionBit) {
            if (r.expressionLength != member.expressionLength)
                return false;
            // Equal lengths of zero match without reading either expression.
            if (r.expressionLength == 0)
                return true;
            // When either expression is null they match only if both are.
            if (r.location.expression == nullptr || member.location.expression == nullptr)
                return r.location.expression == member.location.expression;
            return std::memcmp(r.location.expression, member.location.expression, r.expressionLength) == 0;
        }
        // A member at a plain offset matches on offset and expression length.
        return r.location.offset == member.location.offset && r.expressionLength == member.expressionLength;
    });
    if (found != nullptr)
        return found;
    return new CreatedClassmemberTypeItem(member);
}

const TypeItem* CreatedTypeItem::findBuiltinProcedureType(const TypeItem& result, const char* name, unsigned first,
                                                          unsigned second, const List<TYPE_INDEX>& arguments)
{
    const EvaluatorTypeIndex& resultIndex = result.typeIndex();
    if (resultIndex.module() == 0 && resultIndex.index() == 0)
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    const char* procedureName = name != nullptr ? name : "";
    if (SVC::tracing())
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Find builtin %s", procedureName);
    // A builtin matches on its two counts, its name through TypeItem::strcmp_i and its return
    // type; the argument list takes no part in the match.
    const TypeItem* found = newestCreated([&](const CreatedTypeItem& c) {
        const _TYPE_ENTRY* e = c.typeEntry();
        if (e == nullptr || e->leaf != TE_BUILTIN_PROCEDURE || e->function.count1 != first ||
            e->function.count2 != second)
            return false;
        // A null stored name is compared as empty, as a null requested name was made empty above.
        if (TypeItem::strcmp_i(e->function.name != nullptr ? e->function.name : "", procedureName) != 0)
            return false;
        TypeItem candidateResult(TYPE_INDEX(e->function.returnType));
        return candidateResult == result;
    });
    if (found != nullptr)
        return found;
    // No arguments give the index {0, 0}; otherwise a new list type holds them.
    TYPE_INDEX argumentList{0, 0};
    // The list joins the created list before the procedure, so it sits at the earlier position,
    // and each call makes a list of its own.
    if (arguments.count() != 0)
        argumentList = (new CreatedListTypeItem(arguments))->unsimplifiedTypeIndex();
    // The procedure keeps the name given, or an empty one when the name was null.
    return new CreatedBuiltinProcedureTypeItem(result, procedureName, first, second, argumentList);
}
