/*
 * Keeps every record, text, block and list the simulated host hands out, in containers whose
 * elements do not move as more are added: deques for texts, blocks, entries and symbol lists, and
 * heap blobs for list nodes and other fixed-size records. Type entries are numbered from 1 in
 * creation order under the module word kModule, and type() maps an index back to its entry. A
 * builder that owns a list first makes the list's nodes with keep, then the list entry, then its
 * own entry. Symbols come from newSymbol, which sets the kind and name, and the typed helpers fill
 * the rest. plainRecords, given a mark taken earlier, clears the extension fields of the records
 * made since then.
 */
#include "testhost/HostRecordStore.h"

#include <cstring>

const char* HostRecordStore::text(const std::string& s)
{
    // texts_ is a deque, so the c_str pointers of earlier strings survive later pushes; each call
    // keeps its own copy, even of a text already held.
    texts_.push_back(s);
    return texts_.back().c_str();
}

const DwarfBlock* HostRecordStore::dwarfBlock(const std::vector<UBYTE1>& bytes)
{
    // The block is the DwarfLocString head up to its first field, followed by the bytes; for 3
    // bytes it is offsetof(DwarfLocString, first) + 3 long with a length field of 3.
    std::vector<UBYTE1> block(offsetof(DwarfLocString, first) + bytes.size(), 0);
    // The head is value-initialised, so any padding copied into the block is zero.
    DwarfLocString head{};
    head.length = static_cast<UBYTE2>(bytes.size());
    std::memcpy(block.data(), &head, offsetof(DwarfLocString, first));
    if (!bytes.empty())
        std::memcpy(block.data() + offsetof(DwarfLocString, first), bytes.data(), bytes.size());
    blocks_.push_back(std::move(block));
    // The vector is never changed after this, so the pointer into its data stays valid.
    return reinterpret_cast<const DwarfBlock*>(blocks_.back().data());
}

const UBYTE1* HostRecordStore::bytes(const std::vector<UBYTE1>& bytes)
{
    // Each call stores its own copy. The length fields set beside the returned pointer come from
    // the caller's vector size, so the appended zero is not counted.
    blocks_.push_back(bytes);
    blocks_.back().push_back(0); // never hand out a null pointer for an empty block
    return blocks_.back().data();
}

const TNdependingOn* HostRecordStore::dependingOn(UBYTE4 minimum, UBYTE4 maximum, const std::string& countName,
                                                  const std::vector<UBYTE1>& countExpression)
{
    // keep hands out a zero-filled blob, so the fields not set below read as zero.
    TNdependingOn& r = keep<TNdependingOn>();
    r.minimumCount = minimum;
    r.maximumCount = maximum;
    r.countName = text(countName);
    r.countExpression = bytes(countExpression);
    r.countExpressionLength = static_cast<UBYTE4>(countExpression.size());
    return &r;
}

_TYPE_ENTRY& HostRecordStore::newType(UBYTE4 leaf, TYPE_INDEX* index)
{
    // The entry is value-initialised, and types_ is a deque, so references to earlier entries stay
    // valid while new entries are added.
    _TYPE_ENTRY& e = types_.emplace_back();
    e.leaf = leaf;
    // Indexes count from 1: the first entry made is {kModule, 1}, so an index of 0 never names an
    // entry.
    if (index != nullptr)
        *index = TYPE_INDEX{kModule, static_cast<UBYTE4>(types_.size())};
    return e;
}

_TYPE_ENTRY* HostRecordStore::type(TYPE_INDEX index) const
{
    // Rejects another module's word, index 0 and any index past the last entry; with two entries,
    // {kModule, 3} gives null.
    if (index.module != kModule || index.index == 0 || index.index > types_.size())
        return nullptr;
    // The store owns its entries as mutable, so this const lookup hands out a pointer the caller
    // may write through.
    return const_cast<_TYPE_ENTRY*>(&types_[index.index - 1]);
}

void HostRecordStore::nameType(const std::string& name, TYPE_INDEX index)
{
    // A later registration of the same name replaces the earlier one.
    typeNames_[name] = index;
}

_TYPE_ENTRY* HostRecordStore::typeByName(const std::string& name) const
{
    auto it = typeNames_.find(name);
    return it == typeNames_.end() ? nullptr : type(it->second);
}

TYPE_INDEX HostRecordStore::integerType(UBYTE4 bitLength, bool isUnsigned, UBYTE1 bitOffset, bool isBool)
{
    TYPE_INDEX t;
    TNinteger& r = newType(TE_INTEGER, &t).integer;
    // A bool gets both the Unsigned and Bool bits whatever isUnsigned says; any other integer gets
    // exactly one of Unsigned or Signed.
    r.flags = isBool ? TNinteger_Unsigned | TNinteger_Bool : isUnsigned ? TNinteger_Unsigned : TNinteger_Signed;
    r.bitLength = bitLength;
    r.bitOffset = bitOffset;
    return t;
}

TYPE_INDEX HostRecordStore::pointerType(TYPE_INDEX target, unsigned bytes)
{
    TYPE_INDEX t;
    TNpointer& r = newType(TE_POINTER, &t).pointer;
    // Any width other than 8 is recorded as 4 bytes.
    r.flags = bytes == 8 ? TNpointer_Bytes8 : TNpointer_Bytes4;
    r.target = target;
    r.name = text("");
    return t;
}

TYPE_INDEX HostRecordStore::referenceType(TYPE_INDEX referent, bool addressOf)
{
    TYPE_INDEX t;
    TNreference& r = newType(TE_REFERENCE, &t).reference;
    r.referent = referent;
    r.flags = addressOf ? TNreference_AddressOf : 0;
    return t;
}

TYPE_INDEX HostRecordStore::arrayType(TYPE_INDEX element, UBYTE4 byteSize)
{
    TYPE_INDEX t;
    TNarray& r = newType(TE_ARRAY, &t).array;
    r.size.byteSize = byteSize;
    r.elementType = element;
    r.name = text("");
    return t;
}

TYPE_INDEX HostRecordStore::typedefType(const std::string& name, TYPE_INDEX aliased)
{
    TYPE_INDEX t;
    TNtypedef& r = newType(TE_TYPEDEF, &t).typedef_;
    r.aliasedType = aliased;
    r.name = text(name);
    // Unlike enumType and classType, this registers the name even when it is empty.
    nameType(name, t);
    return t;
}

TYPE_INDEX HostRecordStore::namedTag(const std::string& name, TYPE_INDEX named)
{
    TYPE_INDEX t;
    TNnamedtag& r = newType(TE_NAMEDTAG, &t).namedtag;
    r.namedType = named;
    r.name = text(name);
    return t;
}

TYPE_INDEX HostRecordStore::enumType(const std::string& name, TYPE_INDEX underlying,
                                     const std::vector<Enumerator>& enumerators)
{
    const TNenumeratorNode* first = nullptr;
    TNenumeratorNode* last = nullptr;
    for (const Enumerator& e : enumerators) {
        TNenumeratorNode& node = keep<TNenumeratorNode>();
        node.name = text(e.name);
        // The 64-bit value is split into two words: 5 gives value 5 and valueHigh 0, and -1 gives
        // 0xFFFFFFFF in both.
        node.value = static_cast<UBYTE4>(static_cast<UBYTE8>(e.value));
        node.valueHigh = static_cast<UBYTE4>(static_cast<UBYTE8>(e.value) >> 32);
        (last ? last->next : first) = &node;
        last = &node;
    }
    TYPE_INDEX list;
    // The list entry is made just before the enum, so its index is the enum's minus one; with no
    // enumerators its first node is null.
    TNlist& l = newType(TE_LIST, &list).list;
    l.kind = TE_LIST_ENUMERATORS;
    l.first.enumerators = first;
    TYPE_INDEX t;
    TNenum& r = newType(TE_ENUM, &t).enumeration;
    r.underlyingType = underlying;
    r.name = text(name);
    r.enumeratorList = list;
    if (!name.empty())
        nameType(name, t);
    return t;
}

TYPE_INDEX HostRecordStore::typeList(const std::vector<TYPE_INDEX>& types)
{
    const TNtypeListNode* first = nullptr;
    TNtypeListNode* last = nullptr;
    for (TYPE_INDEX type : types) {
        TNtypeListNode& node = keep<TNtypeListNode>();
        node.type = type;
        (last ? last->next : first) = &node;
        last = &node;
    }
    TYPE_INDEX t;
    // An empty vector gives a list entry whose first node is null.
    TNlist& l = newType(TE_LIST, &t).list;
    l.kind = TE_LIST_TYPES;
    l.first.types = first;
    return t;
}

TYPE_INDEX HostRecordStore::classType(const ClassSpec& spec)
{
    std::vector<TYPE_INDEX> fields;
    // The field list holds the base records first, then the members, then the nested types, each
    // group in the order given.
    for (const Base& b : spec.bases) {
        TYPE_INDEX t;
        TNbaseclass& r = newType(TE_BASECLASS, &t).baseclass;
        r.baseType = b.type;
        r.location.offset = b.offset;
        r.attributes = b.attributes;
        fields.push_back(t);
    }
    for (const Member& m : spec.members) {
        TYPE_INDEX t;
        TNclassmember& r = newType(TE_MEMBER, &t).member;
        r.memberType = m.type;
        r.name = text(m.name);
        r.name2 = text("");
        r.classChar = m.classChar;
        r.levelNumber = m.levelNumber;
        // A static member is located by its storage name; otherwise a non-empty DWARF location is
        // used, and the offset only when the location is empty.
        if (m.isStatic) {
            r.flags |= TNclassmember_Static;
            r.location.storageName = text(m.storageName);
        } else if (!m.location.empty()) {
            r.flags |= TNclassmember_LocationIsExpression;
            r.location.expression = bytes(m.location);
            r.expressionLength = static_cast<UBYTE4>(m.location.size());
        } else {
            r.location.offset = m.offset;
        }
        fields.push_back(t);
    }
    for (TYPE_INDEX nested : spec.nestedTypes)
        fields.push_back(nested);
    TYPE_INDEX list = typeList(fields);
    TYPE_INDEX t;
    TNclass& r = newType(spec.leaf, &t).klass;
    // isStruct adds TNclass_Struct to the caller's flags and never removes bits the caller already
    // set.
    r.flags = spec.flags | (spec.isStruct ? TNclass_Struct : 0);
    r.size.byteSize = spec.byteSize;
    r.memberCount = static_cast<UBYTE2>(fields.size());
    r.fieldList = list;
    r.name = text(spec.name);
    r.name2 = text(spec.name2);
    // A nonzero module word marks an enclosing class; the default TYPE_INDEX{} leaves the class
    // unnested.
    if (spec.enclosingClass.module != 0) {
        r.flags |= TNclass_Nested;
        r.enclosingClass = spec.enclosingClass;
    }
    if (!spec.name.empty())
        nameType(spec.name, t);
    return t;
}

TYPE_INDEX HostRecordStore::structType(const StructSpec& spec)
{
    std::vector<TYPE_INDEX> types;
    const TNnameListNode* first = nullptr;
    TNnameListNode* last = nullptr;
    for (size_t i = 0; i < spec.members.size(); ++i) {
        types.push_back(spec.members[i].second);
        TNnameListNode& node = keep<TNnameListNode>();
        node.name = text(spec.members[i].first);
        // offsets may be shorter than members; a member without an offset gets 0.
        node.offset = static_cast<UBYTE4>(i < spec.offsets.size() ? spec.offsets[i] : 0);
        (last ? last->next : first) = &node;
        last = &node;
    }
    // The type list is made after the name nodes but before the names list entry, so the struct's
    // member types and member names are two separate list entries.
    TYPE_INDEX typeListIndex = typeList(types);
    TYPE_INDEX names;
    TNlist& l = newType(TE_LIST, &names).list;
    l.kind = TE_LIST_NAMES;
    l.first.names = first;
    TYPE_INDEX t;
    TNstruct& r = newType(TE_STRUCT, &t).structure;
    r.byteSize = spec.byteSize;
    r.memberTypes = typeListIndex;
    r.memberNames = names;
    return t;
}

TYPE_INDEX HostRecordStore::functionType(TYPE_INDEX returnType, const std::vector<TYPE_INDEX>& parameters, UBYTE4 leaf)
{
    TYPE_INDEX list = typeList(parameters);
    TYPE_INDEX t;
    // The leaf chosen by the caller becomes the entry's kind, while the record is always filled
    // through the function member.
    TNfunction& r = newType(leaf, &t).function;
    r.returnType = returnType;
    r.parameterList = list;
    r.name = text("");
    return t;
}

TYPE_INDEX HostRecordStore::packedDecimalType(UBYTE1 precision, signed char scale, bool isSigned, const char* picture)
{
    TYPE_INDEX t;
    TNpacked_decimal& r = newType(TE_PACKED_DECIMAL, &t).packed;
    r.precision = precision;
    // A negative scale gives that many decimal places and any other scale gives none: scale -2
    // gives 2.
    r.decimalPlaces = scale < 0 ? static_cast<UBYTE1>(-scale) : 0;
    r.flags = isSigned ? TN_DecimalSigned : 0;
    // Two digits a byte plus a half-byte for the sign: precision 5 gives 3 bytes, and precision 4
    // also gives 3.
    r.byteLength = static_cast<UBYTE1>(precision / 2 + 1);
    r.scale = scale;
    // Without a picture the field stays null rather than pointing to an empty text.
    r.picture = picture ? text(picture) : nullptr;
    return t;
}

namespace {

// Zoned and national decimal records share their layout; a national digit
// or separate sign takes two bytes.
template <class Record>
void fillSignedDigits(Record& r, UBYTE1 precision, signed char scale, bool isSigned, TN_DecimalSign sign,
                      unsigned bytesPerCharacter)
{
    r.precision = precision;
    r.decimalPlaces = scale < 0 ? static_cast<UBYTE1>(-scale) : 0;
    r.signKind = sign;
    r.flags = isSigned ? TN_DecimalSigned : 0;
    const bool separate = sign == TN_SignLeadingSeparate || sign == TN_SignTrailingSeparate;
    // National with a trailing separate sign and precision 5 gives 2 × (5 + 1) = 12 bytes; zoned
    // with no separate sign and precision 5 gives 5.
    r.byteLength = static_cast<UBYTE1>(bytesPerCharacter * (precision + (separate ? 1 : 0)));
    r.scale = scale;
}

} // namespace

TYPE_INDEX HostRecordStore::zonedDecimalType(UBYTE1 precision, signed char scale, bool isSigned, TN_DecimalSign sign,
                                             const char* picture)
{
    TYPE_INDEX t;
    TNzoned_decimal& r = newType(TE_ZONED_DECIMAL, &t).zoned;
    fillSignedDigits(r, precision, scale, isSigned, sign, 1);
    r.picture = picture ? text(picture) : nullptr;
    return t;
}

TYPE_INDEX HostRecordStore::nationalDecimalType(UBYTE1 precision, signed char scale, bool isSigned, TN_DecimalSign sign,
                                                const char* picture)
{
    TYPE_INDEX t;
    TNnational_decimal& r = newType(TE_NATIONAL_DECIMAL, &t).nationalDecimal;
    fillSignedDigits(r, precision, scale, isSigned, sign, 2);
    r.picture = picture ? text(picture) : nullptr;
    return t;
}

TYPE_INDEX HostRecordStore::binaryType(UBYTE1 byteLength, UBYTE1 precision, signed char scale, bool isSigned)
{
    TYPE_INDEX t;
    TNfixed_point_binary& r = newType(TE_FIXED_POINT_BINARY, &t).binary;
    r.flags = isSigned ? TN_BinarySigned : 0;
    r.byteLength = byteLength;
    r.precision = precision;
    r.scale = scale;
    return t;
}

TYPE_INDEX HostRecordStore::charstringType(UBYTE4 length, UBYTE4 leaf, UBYTE4 flags)
{
    TYPE_INDEX t;
    _TYPE_ENTRY& e = newType(leaf, &t);
    // The length goes into the record of the leaf given; a DBCS string has no flags word here, so
    // flags are ignored for it.
    if (leaf == TE_DBCS_STRING) {
        e.dbcsString.length = length;
    } else if (leaf == TE_NATIONAL_STRING) {
        e.nationalString.size.length = length;
        e.nationalString.flags = flags;
    } else {
        e.charstring.size.length = length;
        e.charstring.flags = flags;
    }
    return t;
}

TYPE_INDEX HostRecordStore::basedType(const std::string& pointerName)
{
    TYPE_INDEX t;
    newType(TE_BASED, &t).based.pointerName = text(pointerName);
    return t;
}

TYPE_INDEX HostRecordStore::fileDescriptorType(const std::string& name)
{
    TYPE_INDEX t;
    newType(TE_FILE_DESCRIPTOR, &t).fileDescriptor.name = text(name);
    return t;
}

_SYMBOL_ENTRY& HostRecordStore::newSymbol(UBYTE4 kind, const std::string& name)
{
    _SYMBOL_ENTRY& s = symbols_.emplace_back();
    s.header.kind = kind;
    s.header.name = text(name);
    return s;
}

_SYMBOL_ENTRY& HostRecordStore::staticVariable(const std::string& name, TYPE_INDEX type, UBYTE4 section, UBYTE8 offset,
                                               UBYTE1 level)
{
    _SYMBOL_ENTRY& s = newSymbol(SE_STATIC, name);
    s.statics.section = section;
    // The 64-bit offset is split into low and high words.
    s.statics.offsetLow = static_cast<UBYTE4>(offset);
    s.statics.offsetHigh = static_cast<UBYTE4>(offset >> 32);
    s.statics.type = type;
    s.statics.displayName = text(name);
    s.statics.mangledName = text(name);
    s.statics.level = level;
    return s;
}

_SYMBOL_ENTRY& HostRecordStore::automaticVariable(const std::string& name, TYPE_INDEX type, std::int64_t frameOffset,
                                                  UBYTE1 level)
{
    _SYMBOL_ENTRY& s = newSymbol(SE_AUTOMATIC, name);
    // The low word keeps the signed offset and the high word the upper half of its
    // two's-complement form: -16 gives low -16 and high 0xFFFFFFFF.
    s.automatic.frameOffsetLow = static_cast<BYTE4>(frameOffset);
    s.automatic.frameOffsetHigh = static_cast<UBYTE4>(static_cast<UBYTE8>(frameOffset) >> 32);
    s.automatic.type = type;
    s.automatic.attributeD = 1;
    s.automatic.level = level;
    return s;
}

_SYMBOL_ENTRY& HostRecordStore::qualifiedName(const std::string& name, const _SYMBOL_ENTRY& parent, UBYTE1 level)
{
    _SYMBOL_ENTRY& s = newSymbol(SE_QUALIFIED_NAME, name);
    // Only the parent's address is stored, so the parent must be a symbol that outlives this one,
    // as every entry in symbols_ does.
    s.qualified.parent = &parent;
    s.qualified.level = level;
    return s;
}

_SYMBOL_ENTRY& HostRecordStore::sqlHostVariable(const std::string& name, const SqlVariable& v)
{
    _SYMBOL_ENTRY& s = newSymbol(SE_SQL_HOST_VARIABLE, name);
    s.sqlhostvariable.sqlType = v.sqlType;
    s.sqlhostvariable.length = v.length;
    s.sqlhostvariable.maxLength = v.maxLength;
    s.sqlhostvariable.addressLow = static_cast<UBYTE4>(v.address);
    s.sqlhostvariable.addressHigh = static_cast<UBYTE4>(v.address >> 32);
    s.sqlhostvariable.addressWidth = v.addressWidth;
    s.sqlhostvariable.elementCount = v.elementCount;
    s.sqlhostvariable.ccsid = v.ccsid;
    return s;
}

_SYMBOL_ENTRY& HostRecordStore::dwarfVariable(const std::string& name, TYPE_INDEX type,
                                              const std::vector<UBYTE1>& location)
{
    _SYMBOL_ENTRY& s = newSymbol(SE_DWARF_LOCATION, name);
    s.typed.type = type;
    s.typed.u.location = bytes(location);
    s.typed.locationLength = static_cast<UBYTE4>(location.size());
    return s;
}

_SYMBOL_ENTRY& HostRecordStore::registerVariable(const std::string& name, TYPE_INDEX type,
                                                 const std::string& registerName)
{
    _SYMBOL_ENTRY& s = newSymbol(SE_REGISTER, name);
    s.typed.type = type;
    s.typed.u.registerName = text(registerName);
    return s;
}

_SYMBOL_ENTRY& HostRecordStore::constant(const std::string& name, TYPE_INDEX type, const void* value)
{
    _SYMBOL_ENTRY& s = newSymbol(SE_CONSTANT, name);
    s.typed.type = type;
    s.typed.u.value = value;
    return s;
}

_SYMBOL_ENTRY& HostRecordStore::typeName(const std::string& name, TYPE_INDEX type)
{
    _SYMBOL_ENTRY& s = newSymbol(SE_TYPE_NAME, name);
    s.typed.type = type;
    return s;
}

_SYMBOL_ENTRY& HostRecordStore::function(const std::string& name, TYPE_INDEX type, UBYTE4 section, UBYTE8 offset)
{
    _SYMBOL_ENTRY& s = newSymbol(SE_FUNCTION, name);
    s.function.section = section;
    s.function.offsetLow = static_cast<UBYTE4>(offset);
    s.function.offsetHigh = static_cast<UBYTE4>(offset >> 32);
    s.function.type = type;
    s.function.plainName = text(name);
    s.function.mangledName = text(name);
    return s;
}

_SYMBOL_ENTRY& HostRecordStore::memberFunction(const std::string& name, TYPE_INDEX klass, TYPE_INDEX result)
{
    TYPE_INDEX type{};
    // f stays valid while functionType adds its list and procedure entries, because types_ is a
    // deque. The member-function type entry is made before them, so its index is lower than
    // theirs.
    _TYPE_ENTRY& f = newType(TE_MEMBERFUNCTION, &type);
    f.memberfunction.functionType = functionType(result, {});
    _SYMBOL_ENTRY& s = newSymbol(SE_MEMBER_FUNCTION, name);
    s.memberfunction.type = type;
    s.memberfunction.classType = klass;
    s.memberfunction.functionName = text(name);
    return s;
}

_SYMBOL_ENTRY& HostRecordStore::threadStaticVariable(const std::string& name, TYPE_INDEX type, UBYTE8 offset)
{
    _SYMBOL_ENTRY& s = newSymbol(SE_THREAD_STATIC, name);
    s.threadstatic.offsetLow = static_cast<UBYTE4>(offset);
    s.threadstatic.offsetHigh = static_cast<UBYTE4>(offset >> 32);
    s.threadstatic.type = type;
    s.threadstatic.displayName = text(name);
    s.threadstatic.mangledName = text(name);
    return s;
}

_SYMBOL_ENTRY& HostRecordStore::commonBlockMember(const std::string& name, TYPE_INDEX type, UBYTE4 section,
                                                  UBYTE8 offset)
{
    _SYMBOL_ENTRY& s = newSymbol(SE_COMMON_MEMBER, name);
    s.commonmember.offsetLow = static_cast<UBYTE4>(offset);
    s.commonmember.offsetHigh = static_cast<UBYTE4>(offset >> 32);
    s.commonmember.section = section;
    s.commonmember.type = type;
    return s;
}

SYMBOL_LIST* HostRecordStore::symbolList(const std::vector<_SYMBOL_ENTRY*>& entries)
{
    // One list per set of entries: a host answering searches for ever
    // (a fuzz run) keeps as many lists as there are different answers.
    auto known = listsByEntries_.find(entries);
    // The same entries in the same order give back the same pointer; the same entries in another
    // order make a new list.
    if (known != listsByEntries_.end())
        return known->second;
    std::vector<_SYMBOL_ENTRY*>& list = lists_.emplace_back(entries);
    // The null terminator is appended only to the stored copy; the map key is the entries without
    // it.
    list.push_back(nullptr);
    // The pointer into an element of lists_ stays valid, since lists_ is a deque and the stored
    // vector is never changed again.
    listsByEntries_.emplace(entries, list.data());
    return list.data();
}

void HostRecordStore::plainRecords(const Mark& since)
{
    // Only entries from the mark's counts onward are changed, so records made before the mark keep
    // their extension fields.
    for (std::size_t i = since.types; i < types_.size(); ++i) {
        _TYPE_ENTRY& e = types_[i];
        switch (e.leaf) {
        case TE_INTEGER: e.integer.flags &= ~UBYTE4(TNinteger_Bool); break;
        case TE_ARRAY:
            std::memset(e.array.dependingOn.reserved, 0, sizeof e.array.dependingOn.reserved);
            e.array.flags &= ~UBYTE4(TNarray_HoldsDependingOn);
            break;
        case TE_CLASS:
        case TE_GROUP:
            // TE_GROUP entries are cleared through the same class record as TE_CLASS entries.
            e.klass.maximumSize = 0;
            e.klass.flags &= ~UBYTE4(TNclass_HoldsDependingOnItem);
            break;
        case TE_MEMBER: e.member.levelNumber = 0; break;
        default: break;
        }
    }
    for (std::size_t i = since.symbols; i < symbols_.size(); ++i) {
        _SYMBOL_ENTRY& s = symbols_[i];
        // Only the level number is cleared, and only for the three symbol kinds that carry one;
        // every other kind is left as it is.
        switch (s.kind) {
        case SE_AUTOMATIC: s.automatic.level = 0; break;
        case SE_STATIC: s.statics.level = 0; break;
        case SE_QUALIFIED_NAME: s.qualified.level = 0; break;
        default: break;
        }
    }
}
