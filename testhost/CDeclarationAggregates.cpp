// Structures, unions, classes and enumerations of program files: their
// layout as a big-endian compiler makes it, and their host records.

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "testhost/CDeclarationParts.h"
#include "testhost/CDeclarationReader.h"
#include "testhost/DebuggeeLayout.h"
#include "testhost/TestHost.h"

using namespace cdeclaration;

namespace {

std::uint64_t roundUp(std::uint64_t n, std::uint64_t unit)
{
    return (n + unit - 1) / unit * unit;
}

std::string described(const CDeclarationReader::Type& type)
{
    return type.keyword + (type.tag.empty() ? std::string(" without tag") : " " + type.tag);
}

using EmptyPart = CDeclarationReader::Type::EmptyPart;

// More subobjects of empty classes than a program file is meant to hold in
// one object (an array of objects that each hold several of them).
constexpr std::size_t emptyPartLimit = std::size_t{1} << 16;

// Appends the subobjects of empty classes of an object of type t at offset
// at; false when they would be more than emptyPartLimit.
bool emptyPartsOf(const CDeclarationReader::Type& t, std::uint64_t at, std::vector<EmptyPart>& out)
{
    using Type = CDeclarationReader::Type;
    if (t.kind == Type::Struct) {
        for (const EmptyPart& p : t.emptyParts)
            out.push_back({at + p.offset, p.stride, p.count, p.type});
        return out.size() <= emptyPartLimit;
    }
    if (t.kind != Type::Array || t.target == nullptr)
        return true;
    std::vector<EmptyPart> element;
    if (!emptyPartsOf(*t.target, 0, element))
        return false;
    for (const EmptyPart& p : element) {
        // One object per element: a row of them, an element's size apart.
        if (p.count == 1) {
            out.push_back({at + p.offset, t.target->size, t.count, p.type});
            continue;
        }
        if (t.count > emptyPartLimit)
            return false;
        for (std::uint64_t k = 0; k < t.count; ++k) {
            out.push_back({at + k * t.target->size + p.offset, p.stride, p.count, p.type});
            if (out.size() > emptyPartLimit)
                return false;
        }
    }
    return out.size() <= emptyPartLimit;
}

// Whether an object of one row lies where an object of the same class in the
// other row lies.
bool meets(const EmptyPart& a, const EmptyPart& b)
{
    if (a.type != b.type)
        return false;
    const EmptyPart& fewer = a.count <= b.count ? a : b;
    const EmptyPart& more = &fewer == &a ? b : a;
    for (std::uint64_t k = 0; k < fewer.count; ++k) {
        const std::uint64_t at = fewer.offset + k * fewer.stride;
        if (at < more.offset)
            continue;
        const std::uint64_t distance = at - more.offset;
        if (distance == 0 ||
            (more.count > 1 && more.stride != 0 && distance % more.stride == 0 && distance / more.stride < more.count))
            return true;
    }
    return false;
}

bool anyMeets(const std::vector<EmptyPart>& placed, const std::vector<EmptyPart>& candidate)
{
    for (const EmptyPart& c : candidate)
        for (const EmptyPart& p : placed)
            if (meets(c, p))
                return true;
    return false;
}

} // namespace

// The offset of a base or member of type part in type, from start on in
// steps of step bytes: the first where no subobject of an empty class in it
// lies where one of the same class already lies in type (g++ lays out so,
// as the C++ ABI of x86-64 and of the big-endian target bids). Its
// subobjects of empty classes join type's.
std::uint64_t CDeclarationReader::placeApart(Type& type, const Type& part, std::uint64_t start, std::uint64_t step,
                                             int line)
{
    std::vector<EmptyPart> parts;
    if (!emptyPartsOf(part, 0, parts))
        fail(line, "too many objects of empty classes in " + described(type));
    std::uint64_t offset = start;
    std::vector<EmptyPart> shifted;
    for (;;) {
        shifted.clear();
        for (const EmptyPart& p : parts)
            shifted.push_back({offset + p.offset, p.stride, p.count, p.type});
        if (!anyMeets(type.emptyParts, shifted))
            break;
        offset += step;
    }
    type.emptyParts.insert(type.emptyParts.end(), shifted.begin(), shifted.end());
    if (type.emptyParts.size() > emptyPartLimit)
        fail(line, "too many objects of empty classes in " + described(type));
    return offset;
}

namespace {} // namespace

CDeclarationReader::TypeP CDeclarationReader::aggregateSpecifier(const std::string& keyword)
{
    const int line = cursor_.peek().line;
    std::string tag;
    if (cursor_.peek().kind == Token::Word)
        tag = cursor_.next().text;
    const bool hasBases = isCpp() && cursor_.peek().kind == Token::Punct && cursor_.peek().text == ":";
    if (!hasBases && !accept("{")) {
        if (tag.empty())
            fail("a " + keyword + " needs a tag or members");
        auto known = tags_.find(tag);
        if (known == tags_.end())
            fail(line, "unknown " + keyword + " " + tag);
        // struct and class name the same kind of type; union and enum not.
        const std::string& was = known->second->keyword;
        if ((was == "union") != (keyword == "union") || was == "enum")
            fail(line, tag + " is a " + was + ", not a " + keyword);
        return known->second;
    }
    if (!tag.empty() && tags_.count(tag))
        fail(line, keyword + " " + tag + " defined twice");
    auto type = std::make_shared<Type>();
    type->kind = Type::Struct;
    type->tag = tag;
    type->keyword = keyword;
    if (hasBases) {
        accept(":");
        for (;;) {
            while (accept("public") || accept("protected") || accept("private")) {
            }
            if (accept("virtual"))
                fail("virtual base classes are not supported");
            const std::string name = identifier("a base class");
            auto base = tags_.find(name);
            if (base == tags_.end() || base->second->kind != Type::Struct || base->second->keyword == "union")
                fail(line, "unknown base class " + name);
            const TypeP& b = base->second;
            // A base without data takes no room (as C++ compilers lay it out)
            // unless another object of its class lies at its first place:
            // then it goes where the data ends. One that is no POD lends its
            // tail padding.
            const std::uint64_t dataEnd = roundUp((type->bits + 7) / 8, b->align);
            std::uint64_t offset = 0;
            if (b->empty) {
                std::vector<EmptyPart> parts;
                if (!emptyPartsOf(*b, 0, parts))
                    fail(line, "too many objects of empty classes in " + described(*type));
                offset = anyMeets(type->emptyParts, parts) ? placeApart(*type, *b, dataEnd, b->align, line)
                                                           : placeApart(*type, *b, 0, b->align, line);
            } else {
                offset = placeApart(*type, *b, dataEnd, b->align, line);
            }
            type->members.push_back({"", b, offset, 0, 0, true});
            if (!b->empty)
                type->bits = (offset + (b->pod ? b->size : b->dataSize)) * 8;
            type->sizeFloor = std::max(type->sizeFloor, offset + b->size);
            if (b->empty)
                type->emptyBasesEnd = std::max(type->emptyBasesEnd, offset + b->size);
            type->align = std::max(type->align, b->align);
            type->pod = false;
            if (!accept(","))
                break;
        }
        expect("{");
    }
    // The tag names the type from here on, incomplete until its closing
    // brace: its members may point to it.
    type->complete = false;
    if (!tag.empty())
        tags_[tag] = type;
    members(*type);
    finishAggregate(*type);
    return type;
}

void CDeclarationReader::members(Type& type)
{
    const bool isUnion = type.keyword == "union";
    // Data that is not public makes a C++ class no POD.
    bool isPublic = type.keyword != "class";
    while (!accept("}")) {
        if (isCpp() && cursor_.peek(1).kind == Token::Punct && cursor_.peek(1).text == ":" &&
            cursor_.peek().kind == Token::Word &&
            (cursor_.peek().text == "public" || cursor_.peek().text == "protected" ||
             cursor_.peek().text == "private")) {
            isPublic = cursor_.next().text == "public";
            expect(":");
            continue;
        }
        bool isStatic = false;
        const int specifierLine = cursor_.peek().line;
        while (cursor_.peek().kind == Token::Word &&
               (cursor_.peek().text == "static" || cursor_.peek().text == "const" || cursor_.peek().text == "volatile"))
            isStatic = cursor_.next().text == "static" || isStatic;
        if (isStatic && !isCpp())
            fail(specifierLine, "a static member of a " + type.keyword + ": only C++ classes have static members");
        if (isStatic && type.tag.empty())
            fail(specifierLine, "a static member of a " + type.keyword + " without a name");
        const TypeP memberBase = typeSpecifier();
        for (;;) {
            TypeP t = memberBase;
            while (accept("*"))
                t = pointerTo(t);
            const int memberLine = cursor_.peek().line;
            if (t->kind == Type::Void)
                fail(memberLine, "a void member: only a pointer points to void");
            std::string name;
            if (!(cursor_.peek().kind == Token::Punct && cursor_.peek().text == ":"))
                name = identifier("a member name");
            for (const Type::Member& m : type.members)
                if (!name.empty() && m.name == name)
                    fail(memberLine, "member " + name + " declared twice");
            for (const Type::StaticMember& m : type.staticMembers)
                if (m.name == name)
                    fail(memberLine, "member " + name + " declared twice");
            if (isStatic) {
                staticMember(type, t, name, memberLine);
            } else if (accept(":")) {
                bitField(type, t, name, memberLine);
                if (!isPublic && !name.empty())
                    type.pod = false;
            } else {
                const std::vector<std::uint64_t> counts = dimensions(false, memberLine);
                if (!counts.empty())
                    t = arrayOfDimensions(t, counts, memberLine);
                const Type* innermost = t.get();
                while (innermost->kind == Type::Array)
                    innermost = innermost->target.get();
                if (innermost->kind == Type::Struct && !innermost->complete)
                    fail(memberLine, "member " + name + " of an incomplete " + innermost->keyword);
                std::uint64_t offset = 0;
                if (isUnion) {
                    if (!emptyPartsOf(*t, 0, type.emptyParts) || type.emptyParts.size() > emptyPartLimit)
                        fail(memberLine, "too many objects of empty classes in " + described(type));
                } else {
                    offset = placeApart(type, *t, roundUp((type.bits + 7) / 8, t->align), t->align, memberLine);
                }
                if (t->size > programSizeLimit - offset)
                    fail(memberLine, tooLarge(described(type)));
                type.members.push_back({name, t, offset});
                type.bits = std::max(type.bits, (offset + t->size) * 8);
                const Type* element = t.get();
                while (element->kind == Type::Array)
                    element = element->target.get();
                if (!isPublic || !element->pod)
                    type.pod = false;
                type.align = std::max(type.align, t->align);
            }
            if (accept(";"))
                break;
            expect(",");
        }
    }
}

// A static data member takes no room in the object. Its storage, the
// variable Class::name, is made by its definition outside the class, or
// here by an initialiser in the class (static const int k = 5;).
void CDeclarationReader::staticMember(Type& type, TypeP t, const std::string& name, int line)
{
    if (cursor_.peek().kind == Token::Punct && cursor_.peek().text == ":")
        fail(line, "the static member " + name + " cannot be a bit field");
    const std::vector<std::uint64_t> counts = dimensions(false, line);
    if (!counts.empty())
        t = arrayOfDimensions(t, counts, line);
    const Type* innermost = t.get();
    while (innermost->kind == Type::Array)
        innermost = innermost->target.get();
    if (innermost->kind == Type::Struct && !innermost->complete && innermost != &type)
        fail(line, "member " + name + " of an incomplete " + innermost->keyword);
    type.staticMembers.push_back({name, t, line, false, type.members.size()});
    if (accept("=")) {
        auto init = std::shared_ptr<Init>(initialiser());
        pendingStatics_.push_back({type.tag + "::" + name, t, init, line});
        type.staticMembers.back().defined = true;
    }
}

// A bit field takes the next bits of the aggregate unless they would cross
// the end of a unit of its declared type: then it starts the next unit, as a
// field of width 0 makes the next one start. Its host record is an integer
// of its width at its bit offset from the most significant bit of that
// unit, the member's offset the unit's first byte.
void CDeclarationReader::bitField(Type& type, const TypeP& declared, const std::string& name, int line)
{
    if (cursor_.peek().kind != Token::Number)
        fail(line, "the width of a bit field expected");
    const long long width = std::strtoll(cursor_.next().text.c_str(), nullptr, 0);
    if (declared->kind != Type::Integer && declared->kind != Type::Character && declared->kind != Type::Boolean)
        fail(line, "the bit field " + (name.empty() ? std::string("without name") : name) + " needs an integer type");
    const std::uint64_t unitBits = declared->size * 8;
    if (width < 0 || static_cast<std::uint64_t>(width) > unitBits)
        fail(line, "the bit field " + name + " is wider than its type");
    const bool isUnion = type.keyword == "union";
    if (width == 0) {
        if (!name.empty())
            fail(line, "the bit field " + name + " has width 0");
        if (!isUnion)
            type.bits = roundUp(type.bits, unitBits);
        return;
    }
    const auto w = static_cast<std::uint64_t>(width);
    std::uint64_t position = isUnion ? 0 : type.bits;
    if (position / unitBits != (position + w - 1) / unitBits)
        position = roundUp(position, unitBits);
    type.bits = std::max(type.bits, position + w);
    if (position / 8 + declared->size > programSizeLimit)
        fail(line, tooLarge(described(type)));
    if (name.empty())
        return; // padding
    type.align = std::max(type.align, declared->align);
    const std::uint64_t unit = position / unitBits * declared->size;
    auto field = std::make_shared<Type>(*declared);
    field->index =
        layout_.host().records().integerType(static_cast<UBYTE4>(w), !declared->isSigned,
                                             static_cast<UBYTE1>(position - unit * 8), declared->kind == Type::Boolean);
    type.members.push_back({name, field, unit, static_cast<unsigned>(w), position});
}

void CDeclarationReader::finishAggregate(Type& type)
{
    const bool hasData = std::any_of(type.members.begin(), type.members.end(),
                                     [](const Type::Member& m) { return !m.isBase || !m.type->empty; });
    if (!hasData && !isCpp())
        fail("a " + type.keyword + " without members");
    type.empty = !hasData;
    type.dataSize = hasData ? std::max((type.bits + 7) / 8, type.emptyBasesEnd) : 0;
    type.size = roundUp(std::max(type.dataSize, type.sizeFloor), type.align);
    if (type.size == 0)
        type.size = 1; // an empty C++ class still has an address of its own
    if (type.empty)
        type.emptyParts.insert(type.emptyParts.begin(), EmptyPart{0, 1, 1, &type});
    HostRecordStore::ClassSpec spec;
    spec.name = type.tag;
    spec.byteSize = static_cast<UBYTE4>(type.size);
    spec.isStruct = type.keyword != "class";
    // The members in the order of their declarations, static ones among
    // them, as a compiler's records give them.
    auto statics = type.staticMembers.begin();
    auto addStatics = [&](std::size_t before) {
        for (; statics != type.staticMembers.end() && statics->position <= before; ++statics)
            spec.members.push_back(HostRecordStore::Member{.name = statics->name,
                                                           .type = statics->type->index,
                                                           .isStatic = true,
                                                           .storageName = type.tag + "::" + statics->name});
    };
    for (std::size_t k = 0; k < type.members.size(); ++k) {
        addStatics(k);
        const Type::Member& m = type.members[k];
        if (m.isBase)
            spec.bases.push_back(HostRecordStore::Base{m.type->index, static_cast<UBYTE4>(m.offset), 0});
        else
            spec.members.push_back(HostRecordStore::Member{m.name, m.type->index, static_cast<UBYTE4>(m.offset)});
    }
    addStatics(type.members.size());
    HostRecordStore& records = layout_.host().records();
    type.index = records.classType(spec);
    type.complete = true;
    for (TYPE_INDEX pointer : type.pointersWhileIncomplete)
        records.type(pointer)->pointer.target = type.index;
    type.pointersWhileIncomplete.clear();
    // Static members initialised in the class get their storage now that
    // the class, which they may be of, is complete.
    std::vector<PendingStatic> pending;
    pending.swap(pendingStatics_);
    for (const PendingStatic& p : pending)
        define(p.storage, p.type, p.init.get(), p.line);
}

// enum tag { name [= value], ... }: the type of gcc's choice for the values
// (unsigned int when none is negative, int, else a 64-bit integer: unsigned
// when none is negative); each enumerator a constant of the enumeration.
CDeclarationReader::TypeP CDeclarationReader::enumSpecifier()
{
    const int line = cursor_.peek().line;
    std::string tag;
    if (cursor_.peek().kind == Token::Word)
        tag = cursor_.next().text;
    if (!accept("{")) {
        if (tag.empty())
            fail("an enum needs a tag or enumerators");
        auto known = tags_.find(tag);
        if (known == tags_.end())
            fail(line, "unknown enum " + tag);
        if (known->second->keyword != "enum")
            fail(line, tag + " is a " + known->second->keyword + ", not an enum");
        return known->second;
    }
    if (!tag.empty() && tags_.count(tag))
        fail(line, "enum " + tag + " defined twice");
    std::vector<HostRecordStore::Enumerator> enumerators;
    std::int64_t next = 0;
    bool past = false; // the previous value was the largest there is
    while (!accept("}")) {
        const int enumeratorLine = cursor_.peek().line;
        const std::string name = identifier("an enumerator");
        if (enumerators_.count(name) || declared_.count(name) || typedefs_.count(name))
            fail(enumeratorLine, name + " declared twice");
        if (accept("=")) {
            const bool negative = accept("-");
            if (cursor_.peek().kind == Token::Word && enumerators_.count(cursor_.peek().text)) {
                next = enumerators_.at(cursor_.next().text);
            } else {
                if (cursor_.peek().kind != Token::Number)
                    fail(enumeratorLine, "the value of " + name + " expected");
                const std::string text = cursor_.next().text;
                char* end = nullptr;
                errno = 0;
                const unsigned long long magnitude = std::strtoull(text.c_str(), &end, 0);
                if (*end != '\0' || errno == ERANGE || magnitude > 0x7FFFFFFFFFFFFFFFull)
                    fail(enumeratorLine, "bad value " + text + " of " + name);
                next = static_cast<std::int64_t>(magnitude);
            }
            if (negative)
                next = -next;
        } else if (past) {
            fail(enumeratorLine, "the value of " + name + " overflows");
        }
        enumerators_[name] = next;
        enumerators.push_back({name, next});
        past = next == std::numeric_limits<std::int64_t>::max();
        if (!past)
            ++next;
        if (!accept(",")) {
            expect("}");
            break;
        }
    }
    if (enumerators.empty())
        fail(line, "an enum without enumerators");
    std::int64_t low = 0, high = 0;
    for (const auto& e : enumerators) {
        low = std::min(low, e.value);
        high = std::max(high, e.value);
    }
    auto type = std::make_shared<Type>();
    type->kind = Type::Integer;
    type->tag = tag;
    type->keyword = "enum";
    unsigned code = 130;
    if (low >= 0 && high <= 0xFFFFFFFFll) {
        code = 134;
        type->size = 4;
        type->isSigned = false;
    } else if (low >= -0x80000000ll && high <= 0x7FFFFFFFll) {
        type->size = 4;
    } else {
        code = low >= 0 ? 156 : 155;
        type->size = 8;
        type->isSigned = low < 0;
    }
    type->align = static_cast<unsigned>(type->size);
    HostRecordStore& records = layout_.host().records();
    type->index = records.enumType(tag, TYPE_INDEX{0, code}, enumerators);
    TestHost& host = layout_.host();
    for (const auto& e : enumerators) {
        // The constant's value as the host keeps it: a 64-bit word in its
        // own byte order. In C an enumerator is an int, as C types it,
        // unless its value needs the enumeration's wider type; in C++ it is
        // of its enumeration's type.
        const auto value = static_cast<std::uint64_t>(e.value);
        std::vector<UBYTE1> word(sizeof value);
        std::memcpy(word.data(), &value, sizeof value);
        const bool isInt = e.value >= -0x80000000ll && e.value <= 0x7FFFFFFFll;
        const TYPE_INDEX constantType = isCpp() ? type->index : TYPE_INDEX{0, isInt ? 130u : code};
        host.declare(context_, records.constant(e.name, constantType, records.bytes(word)));
    }
    if (!tag.empty())
        tags_[tag] = type;
    return type;
}
