// Names and trace text of a type.
#include "types/TypeItem.h"
#include "types/AggregateKeyword.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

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
#include "types/TypeCache.h"
#include "types/TypeDepthGuard.h"
#include "types/TypeItemSupport.h"
#include "types/IntegerRecordSign.h"

#include <plomkit/ThreadOwned.h>

using namespace TypeItemSupport;

// ===========================================================================
// Names

namespace {

// Copies exactly length() bytes into the string, so the result never depends on a terminating null
// in the ByteString.
std::string textOf(const ByteString& b)
{
    return std::string(reinterpret_cast<const char*>(b.data()), b.length());
}

// The name of a primitive code (pointer forms with "*"), as the current
// language shows it.
std::string primitiveText(unsigned code)
{
    if (code > 255)
        return "??";
    // The pointer bit is stripped so that the lookup uses the base code; a code with pointerBit
    // set gets the base code's name followed by "*".
    const unsigned base = code & ~unsigned(PrimitiveType::pointerBit);
    const bool pointerForm = (code & PrimitiveType::pointerBit) != 0;
    // In COBOL a few base codes take their names from this fixed table before any PrimitiveType
    // lookup; these return at once, so they never get the pointer star.
    if (inCobol()) {
        switch (base) {
        case 136: return "COMP-1";
        case 137: return "COMP-2";
        case 144:
        case 145:
        case 146:
        case 157: return "CONDITION-NAME";
        case 196: return "COMP1";
        case 197: return "COMP2";
        default: break;
        }
    }
    const PrimitiveType* p = PrimitiveType::find(base);
    const char* text = nullptr;
    if (p != nullptr)
        text = (!inCobol() && addressSize() == 8 && p->name8 != nullptr) ? p->name8 : p->name;
    std::string result = text != nullptr ? text : "??";
    if (pointerForm)
        result += "*";
    return result;
}

// A number in decimal between two texts.
std::string numberText(const char* before, long long value, const char* after = "")
{
    // For example, numberText("[", 4, "]") gives "[4]" and numberText("", -2, ":") gives "-2:".
    return before + std::to_string(value) + after;
}

} // namespace

// The checks run in a fixed order: COBOL group words first, then "union", then "class" for a class
// leaf whose flags lack TNclass_Struct, and otherwise "struct". With a null entry, only the COBOL
// words, "union" or "struct" can come back.
const char* aggregateKeyword(const TypeItem& type, const _TYPE_ENTRY* e)
{
    if (inCobol())
        return type.isNationalGroup() ? "NATIONAL GROUP" : "GROUP";
    bool unionType = false;
    // If isUnion throws InvalidOp, the type counts as not a union and falls through to the class
    // or struct choice.
    try {
        unionType = type.isUnion();
    } catch (const InvalidOp&) {
    }
    if (unionType)
        return "union";
    if (e != nullptr && isClassLeaf(e->leaf) && !(e->klass.flags & TNclass_Struct))
        return "class";
    return "struct";
}

// Though the method is const, it overwrites the cached name and prefixLength. The prefix is the
// number of leading characters, the keyword, that shortTypeName skips.
void TypeItem::setDisplayName(const std::string& text, std::uint16_t prefix) const
{
    name = ByteString(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned>(text.size()));
    prefixLength = prefix;
}

// Null, empty, and names that begin with two underscores all yield the fallback; for example,
// "__anon" gives the fallback. text[1] is read only after text[0] was '_', so it is never past the
// end.
const char* TypeItem::makeName(const char* text, const char* fallback) const
{
    if (text == nullptr || *text == '\0' || (text[0] == '_' && text[1] == '_'))
        return fallback;
    return text;
}

// When one string is a prefix of the other, the shorter sorts first and the result is -1 or 1.
// Otherwise the result is the difference of the lowered characters; for example, "Abc" against
// "abd" gives 'c' - 'd' = -1.
int TypeItem::strcmp_i(const char* first, const char* second)
{
    for (;; ++first, ++second) {
        if (*first == '\0')
            return *second == '\0' ? 0 : -1;
        if (*second == '\0')
            return 1;
        const int a = std::tolower(static_cast<unsigned char>(*first));
        const int b = std::tolower(static_cast<unsigned char>(*second));
        if (a != b)
            return a - b;
    }
}

// The attribute goes in before the first comma of the current name, or at the end if there is no
// comma, and prefixLength is kept. For example, "integer" plus ", pointer" gives "integer,
// pointer", while "a, b" plus ", c" gives "a, c, b".
void TypeItem::addTypeAttribute(const ByteString& text) const
{
    std::string current = textOf(name);
    const std::string attribute = textOf(text);
    const std::string::size_type comma = current.find(',');
    if (comma == std::string::npos)
        current += attribute;
    else
        current.insert(comma, attribute);
    setDisplayName(current, prefixLength);
}

const char* TypeItem::primitiveTypeName(unsigned int code) const
{
    // The name is built only once. Later calls return the cached name whatever code they pass,
    // until nameValid is cleared; the prefix is 0 because a primitive has no keyword.
    if (!nameValid) {
        nameValid = true;
        setDisplayName(primitiveText(code), 0);
    }
    return reinterpret_cast<const char*>(name.data());
}

namespace {

// The environment whose cache keeps the names of host structures, outside
// COBOL; null for a created or static type, whose entry is not the host's.
EvaluationEnvironment* structureNameCache(bool created, std::uint32_t module, const _TYPE_ENTRY* e)
{
    // Null, meaning no caching, is returned for a created type, a missing entry, the created or
    // static module, or COBOL. Otherwise the current environment is returned, which may itself be
    // null.
    if (created || e == nullptr || module == createdModule || module == staticModule || inCobol())
        return nullptr;
    return EvaluationEnvironment::currentOrNull();
}

} // namespace

// The name has the form "keyword name" with the keyword length as its prefix; for example, "struct
// point" has prefix 6, so shortTypeName yields "point".
const char* TypeItem::structureTypeName() const
{
    const _TYPE_ENTRY* e = typeEntry();
    // The name of a host structure is made once per environment: asking
    // whether it is a union walks its members.
    EvaluationEnvironment* cache = structureNameCache(created, index.module(), e);
    if (cache != nullptr) {
        // The cache is keyed by both the entry and the language, so one entry can hold a different
        // name per language.
        if (const TypeCache::StructureName* known = cache->typeCache().structureName(e, cache->language())) {
            setDisplayName(known->text, known->prefix);
            return reinterpret_cast<const char*>(name.data());
        }
    }
    const char* own = "";
    // Here name2 is preferred over name, the reverse of cppTypeName. Entries that are not class
    // leaves get the bare keyword.
    if (e != nullptr && isClassLeaf(e->leaf))
        own = makeName(e->klass.name2, makeName(e->klass.name, ""));
    // Passing a null entry means the keyword can only be "union", "struct" or a COBOL group word,
    // never "class".
    std::string keyword = aggregateKeyword(*this, nullptr);
    std::string text = keyword;
    if (*own != '\0')
        text += std::string(" ") + own;
    setDisplayName(text, static_cast<std::uint16_t>(keyword.size()));
    if (cache != nullptr)
        cache->typeCache().keepStructureName(e, cache->language(), text, static_cast<std::uint16_t>(keyword.size()));
    return reinterpret_cast<const char*>(name.data());
}

const char* TypeItem::cppTypeName() const
{
    const _TYPE_ENTRY* e = typeEntry();
    if (e != nullptr && e->leaf == TE_BASECLASS) {
        if (typeIndexEmpty(e->baseclass.baseType)) {
            setDisplayName("??", 0);
        } else {
            const TypeItem& base = typeOf(e->baseclass.baseType);
            setDisplayName(base.demangledTypeName(), base.prefixLength);
        }
        return reinterpret_cast<const char*>(name.data());
    }
    if (e == nullptr || !isClassLeaf(e->leaf)) {
        setDisplayName("??", 0);
        return reinterpret_cast<const char*>(name.data());
    }
    std::string keyword;
    // Here name is preferred over name2, and the entry is passed so that a class leaf without
    // TNclass_Struct reads "class".
    std::string own = makeName(e->klass.name, makeName(e->klass.name2, ""));
    keyword = aggregateKeyword(*this, e);
    if (inCobol() && own == "??")
        own.clear();
    std::string text = keyword;
    if (!own.empty())
        text += " " + own;
    setDisplayName(text, static_cast<std::uint16_t>(keyword.size()));
    // A shared type gets its block suffix appended to the name just built.
    if (hasFlag(TypeFlags::upcShared))
        const_cast<TypeItem*>(this)->appendSharedSuffix(sharedBlockElements());
    return reinterpret_cast<const char*>(name.data());
}

const char* TypeItem::pointerTypeName() const
{
    const _TYPE_ENTRY* e = typeEntry();
    if (e == nullptr || e->leaf != TE_POINTER || typeIndexEmpty(e->pointer.target)) {
        setDisplayName("??*", 0);
    } else {
        const TypeItem& target = typeOf(e->pointer.target);
        // A pointer to shared data: "int shared [4] *".
        const char* star = target.hasFlag(TypeFlags::upcShared) ? " *" : "*";
        // The pointer keeps its target's prefix length, so shortTypeName also strips the target's
        // keyword, for example "struct point*" becomes "point*".
        setDisplayName(std::string(target.demangledTypeName()) + star, target.prefixLength);
    }
    return reinterpret_cast<const char*>(name.data());
}

const char* TypeItem::referenceTypeName(int) const
{
    const _TYPE_ENTRY* e = typeEntry();
    // In COBOL a reference carries no "&", so its name equals its referent's name.
    const char* suffix = inCobol() ? "" : "&";
    if (e == nullptr || e->leaf != TE_REFERENCE || typeIndexEmpty(e->reference.referent)) {
        setDisplayName(std::string("??") + suffix, 0);
    } else {
        const TypeItem& target = typeOf(e->reference.referent);
        setDisplayName(std::string(target.demangledTypeName()) + suffix, target.prefixLength);
    }
    return reinterpret_cast<const char*>(name.data());
}

const char* TypeItem::fortranTypeName() const
{
    // A Fortran pointer or allocatable is named by its target with the
    // attribute as Fortran declares it: "integer, pointer".
    const _TYPE_ENTRY* e = typeEntry();
    TYPE_INDEX target = e != nullptr ? typeEntryInnerType(*e) : emptyTypeIndex();
    if (typeIndexEmpty(target)) {
        setDisplayName("??", 0);
    } else {
        const TypeItem& t = typeOf(target);
        setDisplayName(t.demangledTypeName(), t.prefixLength);
    }
    // Going through addTypeAttribute places the attribute before any comma already in the target's
    // name. The lengths 9 and 13 are the byte counts of the literal texts.
    if (e != nullptr && e->leaf == TE_F90_POINTER)
        addTypeAttribute(ByteString(reinterpret_cast<const unsigned char*>(", pointer"), 9));
    else if (e != nullptr && e->leaf == TE_F90_ALLOCATABLE)
        addTypeAttribute(ByteString(reinterpret_cast<const unsigned char*>(", allocatable"), 13));
    return reinterpret_cast<const char*>(name.data());
}

std::string TypeItem::arrayDimensionsText(const _TYPE_ENTRY& e) const
{
    switch (e.leaf) {
    case TE_ARRAY: {
        // The count is the total size divided by the element size; for example, size 48 with
        // 4-byte elements gives "[12]", or " OCCURS 12" in COBOL. A zero element size leaves the
        // count out, which avoids dividing by zero.
        const unsigned elementSize = typeOf(e.array.elementType).typeSize();
        if (elementSize == 0)
            return inCobol() ? " OCCURS" : "[]";
        const long long count = static_cast<long long>(typeSize() / elementSize);
        return inCobol() ? numberText(" OCCURS ", count) : numberText("[", count, "]");
    }
    case TE_COBOL_TABLE: {
        Dimension d;
        // If getDimension throws, the count is treated as unknown, which gives a bare " OCCURS".
        try {
            getDimension(d);
        } catch (const InvalidOp&) {
            d.countUnknown = true;
        }
        return d.countUnknown ? std::string(" OCCURS") : numberText(" OCCURS ", d.count);
    }
    case TE_F90_DESC_ARRAY: {
        // One bound pair per dimension in the declared order (the records
        // may run from the last dimension to the first), ":" where the
        // bounds are not known now (deferred or not allocated).
        std::uint64_t objectValue = 0;
        // When boundObjectAddress supplies an address, descriptorDimension can read the current
        // bounds from that object; otherwise it is passed null.
        const std::uint64_t* object = boundObjectAddress(objectValue) ? &objectValue : nullptr;
        std::vector<std::pair<unsigned, std::string>> bounds;
        const TypeItem* t = this;
        const _TYPE_ENTRY* te = &e;
        // The loop walks the chain of nested descriptor-array entries. The step limit throws
        // InvalidOp instead of looping forever on a chain that refers back to itself.
        for (unsigned steps = 0; te != nullptr && te->leaf == TE_F90_DESC_ARRAY; ++steps) {
            if (steps >= TypeDepthGuard::limit)
                throw InvalidOp::unresolvableType(__PRETTY_FUNCTION__, __LINE__);
            Dimension d;
            bool known = false;
            try {
                t->descriptorDimension(te->f90descarray.dimension, d, object);
                // Bounds count as known only when the count is known and the array is both
                // allocated and associated; a throw leaves them unknown.
                known = !d.countUnknown && d.allocated && d.associated;
            } catch (const InvalidOp&) {
            }
            bounds.emplace_back(te->f90descarray.dimension,
                                known ? numberText("", d.lower, ":") + numberText("", d.lower + d.count - 1) : ":");
            t = &typeOf(te->f90descarray.elementType);
            te = t->typeEntry();
        }
        // Sorting by dimension number restores the declared order; stable_sort keeps entries with
        // equal numbers in the order they were walked.
        std::stable_sort(bounds.begin(), bounds.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::string text = "(";
        for (const auto& [dimension, bound] : bounds)
            text += (text.size() > 1 ? "," : "") + bound;
        return text + ")";
    }
    default: return "";
    }
}

const char* TypeItem::arrayTypeName() const
{
    const _TYPE_ENTRY* e = typeEntry();
    if (e == nullptr) {
        setDisplayName("??", 0);
        return reinterpret_cast<const char*>(name.data());
    }
    // The innermost element: descriptor arrays show all their dimensions
    // at once.
    TYPE_INDEX elementIndex = typeEntryElementType(*e);
    if (e->leaf == TE_F90_DESC_ARRAY) {
        // The search goes down to the innermost element that is not a descriptor array, so the
        // element name carries no partial dimensions; arrayDimensionsText then adds all of them
        // together.
        for (unsigned steps = 0;; ++steps) {
            if (steps >= TypeDepthGuard::limit)
                throw InvalidOp::unresolvableType(__PRETTY_FUNCTION__, __LINE__);
            const _TYPE_ENTRY* inner = entryOf(elementIndex);
            if (inner == nullptr || inner->leaf != TE_F90_DESC_ARRAY)
                break;
            elementIndex = TYPE_INDEX(inner->f90descarray.elementType);
        }
    }
    if (typeIndexEmpty(elementIndex)) {
        setDisplayName("??", 0);
        return reinterpret_cast<const char*>(name.data());
    }
    const TypeItem& element = typeOf(elementIndex);
    std::string elementName = element.demangledTypeName();
    // A vector array is named "vector " followed by its element's name, with prefix 0.
    if (e->leaf == TE_VUM_ARRAY) {
        setDisplayName("vector " + elementName, 0);
        return reinterpret_cast<const char*>(name.data());
    }
    const std::string dimension = arrayDimensionsText(*e);
    std::string text;
    // C declarators put the outer dimension first: an array of int[4]
    // is int[3][4].
    const _TYPE_ENTRY* ee = element.typeEntry();
    // For example, an element named "int[4]" under an outer count of 3 has its bracket at position
    // 3, which gives "int" + "[3]" + "[4]". The search starts after the element's prefix, and this
    // splicing happens only for C arrays of arrays.
    const std::string::size_type bracket = (e->leaf == TE_ARRAY && !inCobol() && ee != nullptr && ee->leaf == TE_ARRAY)
                                               ? elementName.find('[', element.prefixLength)
                                               : std::string::npos;
    if (bracket != std::string::npos)
        text = elementName.substr(0, bracket) + dimension + elementName.substr(bracket);
    else
        text = elementName + dimension;
    // The array keeps its element's prefix length, so shortTypeName strips the element's keyword.
    setDisplayName(text, element.prefixLength);
    return reinterpret_cast<const char*>(name.data());
}

// The text is appended to out rather than replacing it, and the method recurses through pointer,
// reference, array, function and base-class targets. The guard bounds that recursion.
ByteString& TypeItem::primitiveName(ByteString& out) const
{
    TypeDepthGuard guard(__PRETTY_FUNCTION__, __LINE__);
    auto append = [&out](const std::string& text) {
        out += ByteString(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned>(text.size()));
    };
    // Module 0 means index.index() is itself a primitive code, so no entry is looked up.
    const _TYPE_ENTRY* e = index.module() == 0 ? nullptr : typeEntry();
    if (e == nullptr) {
        append(index.module() == 0 ? std::string(primitiveTypeName(index.index())) : std::string("??"));
        return out;
    }
    auto digitsAndPlaces = [&](const char* what, unsigned digits, unsigned places) {
        append(std::string(what) + "(" + std::to_string(digits) + "," + std::to_string(places) + ")");
    };
    switch (e->leaf) {
    case TE_INTEGER:
        // A bit-field integer shows as kind and width; for example, a signed 3-bit record gives
        // "int:3". The bool flag takes precedence over signedness.
        append(numberText(bitFieldIsBool(e->integer.flags)    ? "bool:"
                          : integerRecordIsSigned(e->integer) ? "int:"
                                                              : "unsigned:",
                          static_cast<long long>(e->integer.bitLength)));
        break;
    case TE_POINTER:
        typeOf(e->pointer.target).primitiveName(out);
        append("*");
        break;
    case TE_REFERENCE:
        typeOf(e->reference.referent).primitiveName(out);
        append("&");
        break;
    case TE_ARRAY: {
        // The innermost element, then one count per level, outermost first.
        std::string counts;
        const TypeItem* t = this;
        const _TYPE_ENTRY* te = e;
        // For int[3][4], the outer level contributes "[3]" and the inner "[4]", and the innermost
        // element's name goes before them; COBOL uses "(3)(4)". A zero element size gives a count
        // of 0.
        for (unsigned steps = 0; te != nullptr && te->leaf == TE_ARRAY; ++steps) {
            if (steps >= TypeDepthGuard::limit)
                throw InvalidOp::unresolvableType(__PRETTY_FUNCTION__, __LINE__);
            const TypeItem& element = typeOf(te->array.elementType);
            const unsigned elementSize = element.typeSize();
            const long long count = elementSize != 0 ? static_cast<long long>(t->typeSize() / elementSize) : 0;
            counts += inCobol() ? numberText("(", count, ")") : numberText("[", count, "]");
            t = &element;
            te = element.typeEntry();
        }
        t->primitiveName(out);
        append(counts);
        break;
    }
    case TE_FUNCTION:
    case TE_METHOD:
    case TE_PROCEDURE:
    case TE_BUILTIN_PROCEDURE:
        typeOf(e->function.returnType).primitiveName(out);
        append("()");
        break;
    case TE_MEMBERFUNCTION: append(std::string(makeName(e->memberfunction.name, "memberFunction")) + "()"); break;
    case TE_BASECLASS: typeOf(e->baseclass.baseType).primitiveName(out); break;
    case TE_MEMBER: append(e->member.name != nullptr ? e->member.name : ""); break;
    case TE_CLASS:
    // A class or group uses name, then name2, and falls back to its aggregate keyword.
    case TE_GROUP: append(makeName(e->klass.name, makeName(e->klass.name2, aggregateKeyword(*this, e)))); break;
    case TE_STRUCT: append(aggregateKeyword(*this, e)); break;
    case TE_ENUM:
    case TE_ENUM2: append(makeName(e->enumeration.name, "enum")); break;
    case TE_PACKED_DECIMAL: digitsAndPlaces("decimal", e->packed.precision, e->packed.decimalPlaces); break;
    case TE_ZONED_DECIMAL: digitsAndPlaces("zoned decimal", e->zoned.precision, e->zoned.decimalPlaces); break;
    case TE_NATIONAL_DECIMAL:
        digitsAndPlaces("national decimal", e->nationalDecimal.precision, e->nationalDecimal.decimalPlaces);
        break;
    case TE_FIXED_POINT_BINARY:
        // A negative scale becomes the number of places, and zero or a positive scale gives 0; for
        // example, precision 9 with scale -2 gives "binary(9,2)".
        digitsAndPlaces("binary", e->binary.precision, e->binary.scale < 0 ? unsigned(-e->binary.scale) : 0u);
        break;
    case TE_CHARSTRING: append("string()"); break;
    case TE_NATIONAL_STRING: append("national string()"); break;
    case TE_INDEX_NAME: append("index name()"); break;
    case TE_INDEX_DATA_ITEM: append("index data item()"); break;
    case TE_EXTERNAL_FLOAT: append("external float()"); break;
    case TE_ALPHA_NUMERIC_EDITED: append("alphanumeric edited()"); break;
    case TE_NUMERIC_EDITED: append("numeric edited()"); break;
    case TE_NATIONAL_EXTERNAL_FLOAT: append("national external float()"); break;
    case TE_NATIONAL_EDITED: append("national edited()"); break;
    case TE_NATIONAL_NUMERIC_EDITED: append("national numeric edited()"); break;
    case TE_DBCS_STRING: append("DBCS string()"); break;
    case TE_DBCS_EDITED: append("DBCS edited()"); break;
    default: append("??"); break;
    }
    return out;
}

const char* TypeItem::demangledTypeNameInt(unsigned int nameOptions) const
{
    // The cached name counts only for the same nameOptions; any other value forces a rebuild.
    if (nameFlags != nameOptions)
        nameValid = false;
    else if (nameValid)
        return reinterpret_cast<const char*>(name.data());
    TypeDepthGuard guard(__PRETTY_FUNCTION__, __LINE__);
    // Whether the name already carries the shared suffix of a shared type.
    bool suffixed = false;
    const _TYPE_ENTRY* e = index.module() == 0 ? nullptr : typeEntry();
    if (e == nullptr) {
        if (index.module() == 0)
            primitiveTypeName(index.index());
        else
            setDisplayName("??", 0);
    } else {
        switch (e->leaf) {
        case TE_CLASS:
        case TE_GROUP:
            // For classes and groups, C++ goes through cppTypeName, which can say "class"; other
            // languages use structureTypeName, whose result may be cached per environment.
            if (!inCobol() && EvaluationEnvironment::currentRep()->language() == EvaluationEnvironment::languageCPP) {
                cppTypeName();
            } else {
                // The structure's own name; shared data of it takes the
                // shared suffix below.
                structureTypeName();
            }
            break;
        case TE_STRUCT: structureTypeName(); break;
        case TE_UPC_SHARED: {
            // Shared data is named as the type it qualifies, with its
            // block factor after it.
            const TypeItem& qualified = typeOf(e->upcshared.qualifiedType);
            // Shared data takes the qualified type's name and prefix; its block suffix is added
            // after the switch.
            setDisplayName(qualified.demangledTypeName(), qualified.prefixLength);
            break;
        }
        case TE_BASECLASS: cppTypeName(); break;
        case TE_POINTER: pointerTypeName(); break;
        case TE_REFERENCE: referenceTypeName(0); break;
        case TE_ARRAY:
        case TE_VUM_ARRAY:
        case TE_F90_DESC_ARRAY:
        case TE_COBOL_TABLE: arrayTypeName(); break;
        case TE_F90_POINTER:
        case TE_F90_ALLOCATABLE: fortranTypeName(); break;
        // Every other leaf is named from the record by primitiveName, with prefix 0.
        default: {
            ByteString text;
            primitiveName(text);
            setDisplayName(textOf(text), 0);
            break;
        }
        }
    }
    if (!suffixed && hasFlag(TypeFlags::upcShared))
        const_cast<TypeItem*>(this)->appendSharedSuffix(sharedBlockElements());
    // The options are recorded with the name, so a later call with the same options returns it
    // unchanged.
    nameFlags = nameOptions;
    nameValid = true;
    return reinterpret_cast<const char*>(name.data());
}

// The conditions mirror the branches of demangledTypeNameInt that call structureTypeName: no bound
// data, no valid name yet, settled, an entry present, not a primitive, not COBOL, and either a
// struct or a class or group outside C++.
bool TypeItem::nameMadeFromRecordAlone() const
{
    if (boundData != nullptr || nameValid || !settled || entry == nullptr || index.module() == 0 || inCobol())
        return false;
    if (entry->leaf == TE_STRUCT)
        return true;
    if (entry->leaf == TE_CLASS || entry->leaf == TE_GROUP)
        return EvaluationEnvironment::currentRep()->language() != EvaluationEnvironment::languageCPP;
    return false;
}

const char* TypeItem::demangledTypeName(unsigned int nameOptions, bool force) const
{
    // A bound type is named through its actual type, and the name is cached on that item, not on
    // this one.
    const TypeItem* t = boundData != nullptr ? boundData->actualType() : this;
    if (nameOptions == 0) {
        try {
            // An option value of 0 means the type's rank is used; if rankOf throws, 0 is kept.
            nameOptions = t->rankOf();
        } catch (const InvalidOp&) {
            nameOptions = 0;
        }
    }
    // Setting force rebuilds even a valid cached name.
    if (!force && t->nameValid && t->nameFlags == nameOptions)
        return reinterpret_cast<const char*>(t->name.data());
    return t->demangledTypeNameInt(nameOptions);
}

const char* TypeItem::demangledTypeNameReset()
{
    TypeItem* t = boundData != nullptr ? const_cast<TypeItem*>(boundData->actualType()) : this;
    // The old name is returned only if it was valid, and the cache is then marked invalid so that
    // the next request rebuilds it.
    const char* old = t->nameValid ? reinterpret_cast<const char*>(t->name.data()) : nullptr;
    t->nameValid = false;
    return old;
}

const char* TypeItem::shortTypeName() const
{
    const char* full = demangledTypeName(0, false);
    const TypeItem* t = boundData != nullptr ? boundData->actualType() : this;
    const std::size_t length = std::strlen(full);
    // The prefix is clamped to the length, and spaces after it are skipped; for example, "struct
    // point" with prefix 6 gives "point".
    std::size_t skip = t->prefixLength < length ? t->prefixLength : length;
    while (skip < length && full[skip] == ' ')
        ++skip;
    return full + skip;
}

const char* TypeItem::format() const
{
    // The text is held in the string that threadOwned returns rather than in a local, so the
    // pointer returned below outlives this call.
    std::string& text = threadOwned<std::string>([] {});
    // Module 0 with index 0 is reported as "<invalid>" without any attempt at naming.
    if (index.module() == 0 && index.index() == 0)
        return "<invalid>";
    std::string shown;
    try {
        shown = demangledTypeName(0, false);
    } catch (const InvalidOp&) {
        shown = "??";
    }
    text = "\"" + shown + "\" = ";
    if (created)
        text += ">created<";
    // The index is printed as a signed 32-bit value. For example, a type named "struct point" with
    // index 7 that is not created prints "\"struct point\" =  type = 7".
    text += numberText(" type = ", static_cast<long long>(static_cast<std::int32_t>(index.index())));
    return text.c_str();
}
