// Fortran declarations of program files and Fortran arrays: bounds of their
// own (lower bound 1 unless given), stored column by column, each dimension
// a descriptor array record whose bounds and byte stride are constants.

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "testhost/CDeclarationParts.h"
#include "testhost/CDeclarationReader.h"
#include "testhost/DecimalImages.h"
#include "testhost/DebuggeeLayout.h"
#include "testhost/DwarfExpression.h"
#include "testhost/TestHost.h"

using namespace cdeclaration;

namespace {

// Rounds n up to the next multiple of unit. For example, n 5 and unit 4 give (5 + 3) / 4 * 4 = 8.
// A unit of 0 returns n unchanged instead of dividing by zero.
std::uint64_t roundUp(std::uint64_t n, std::uint64_t unit)
{
    return unit == 0 ? n : (n + unit - 1) / unit * unit;
}

// Returns a lower-case copy so that keywords and names compare without regard to case. Passing
// each byte through unsigned char keeps std::tolower defined for bytes above 127.
std::string lowered(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

} // namespace

// Only peeks and consumes nothing. It answers true for a type keyword, and for "double" only when
// the next word is "precision" or "complex". A bare "type" counts whether it opens a derived type
// definition or a type(name) reference.
bool CDeclarationReader::startsFortranDeclaration() const
{
    if (cursor_.peek().kind != Token::Word)
        return false;
    const std::string word = lowered(cursor_.peek().text);
    if (word == "integer" || word == "real" || word == "logical" || word == "character" || word == "complex" ||
        word == "type")
        return true;
    if (word != "double" || cursor_.peek(1).kind != Token::Word)
        return false;
    const std::string second = lowered(cursor_.peek(1).text);
    return second == "precision" || second == "complex";
}

// integer, integer(kind=N), integer(N), integer*N; real and logical the
// same; double precision; character, character(len=N), character(N),
// character*N.
CDeclarationReader::TypeP CDeclarationReader::fortranType()
{
    const int line = cursor_.peek().line;
    std::string word = lowered(cursor_.next().text);
    // type(name) must name a derived type already registered in tags_ under "type " plus the
    // lower-cased name. The shared Type recorded there is returned, not a copy.
    if (word == "type") {
        // type(name): a derived type defined before.
        expect("(");
        const std::string name = lowered(identifier("a derived type's name"));
        expect(")");
        auto known = tags_.find("type " + name);
        if (known == tags_.end())
            fail(line, "unknown derived type " + name);
        return known->second;
    }
    // The default kind is 4 for integer, real, logical and complex. Double raises it to 8. For
    // character the number is the length, defaulting to 1.
    std::uint64_t kind = 4;
    if (word == "double") {
        // double precision, double complex
        word = lowered(cursor_.next().text) == "complex" ? "complex" : "double";
        kind = 8;
    }
    const bool isCharacter = word == "character";
    if (isCharacter)
        kind = 1;
    // Reads one decimal token as a kind or length. The token must parse to its end, not overflow,
    // be nonzero and not exceed programSizeLimit, or reading fails at the declaration's line.
    // errno is cleared first because strtoull only sets it on overflow.
    auto number = [&](const char* what) {
        if (cursor_.peek().kind != Token::Number)
            fail(line, std::string(what) + " expected after " + word);
        const std::string text = cursor_.next().text;
        char* end = nullptr;
        errno = 0;
        const unsigned long long n = std::strtoull(text.c_str(), &end, 10);
        if (*end != '\0' || errno == ERANGE || n == 0 || n > programSizeLimit)
            fail(line, "bad " + std::string(what) + " " + text);
        return static_cast<std::uint64_t>(n);
    };
    const char* what = isCharacter ? "a length" : "a kind";
    // The kind != 8 test also keeps double complex from taking a suffix, since its word is now
    // "complex". So only the single-word types read "*N" or "(N)".
    if (word != "double" && kind != 8) {
        if (accept("*")) {
            kind = number(what);
        } else if (accept("(")) {
            // Peeking one token past "(" tells "(kind=8)" from "(8)". Only when "=" follows is a
            // key read, and it must be len for character and kind for the rest. For example,
            // character(len=10) gives kind 10.
            if (cursor_.peek(1).kind == Token::Punct && cursor_.peek(1).text == "=") {
                const std::string key = lowered(identifier(what));
                if (key != (isCharacter ? "len" : "kind"))
                    fail(line, "\"" + key + "\" in the type of " + word);
                expect("=");
            }
            kind = number(what);
            expect(")");
        }
    }
    auto t = std::make_shared<Type>();
    // Fills the shared t as a scalar with the given type code and size. Alignment is the size
    // capped at 8, so a real of kind 16 is 16 bytes aligned to 8.
    auto primitiveOf = [&](Type::Kind k, unsigned code, std::uint64_t size, bool isSigned) {
        t->kind = k;
        t->index = TYPE_INDEX{0, code};
        t->size = size;
        t->align = static_cast<unsigned>(std::min<std::uint64_t>(size, 8));
        t->isSigned = isSigned;
        return t;
    };
    // Each type accepts only the kinds its switch lists. Any other kind breaks out to the failure
    // at the end; integer*3, for example, fails with "no integer of kind 3".
    if (word == "integer") {
        switch (kind) {
        case 1: return primitiveOf(Type::Integer, 128, 1, true);
        case 2: return primitiveOf(Type::Integer, 129, 2, true);
        case 4: return primitiveOf(Type::Integer, 130, 4, true);
        case 8: return primitiveOf(Type::Integer, 155, 8, true);
        default: break;
        }
    } else if (word == "real" || word == "double") {
        switch (kind) {
        case 4: return primitiveOf(Type::Floating, 136, 4, true);
        case 8: return primitiveOf(Type::Floating, 137, 8, true);
        case 16: return primitiveOf(Type::Floating, 138, 16, true);
        default: break;
        }
    } else if (word == "complex") {
        // A pair of reals of the kind: laid out as an array of two.
        UBYTE2 code = 0;
        // The complex code depends only on the kind. A kind outside 4, 8 and 16 leaves code 0 and
        // falls through to the failure.
        switch (kind) {
        case 4: code = 140; break;
        case 8: code = 141; break;
        case 16: code = 142; break;
        default: break;
        }
        if (code != 0) {
            auto part = std::make_shared<Type>();
            // primitiveOf fills t as a real of the same kind, with the same code real of that kind
            // gets. It is copied into part before t is replaced by the array of two. So complex(8)
            // is two 8-byte reals, 16 bytes, aligned to 8.
            primitiveOf(Type::Floating, kind == 4 ? 136 : kind == 8 ? 137 : 138, kind, true);
            *part = *t;
            t = std::make_shared<Type>();
            t->kind = Type::Array;
            t->target = part;
            t->count = 2;
            t->size = 2 * kind;
            t->align = part->align;
            t->index = TYPE_INDEX{0, code};
            return t;
        }
    } else if (word == "logical") {
        switch (kind) {
        case 1: return primitiveOf(Type::Boolean, 144, 1, false);
        case 2: return primitiveOf(Type::Boolean, 145, 2, false);
        case 4: return primitiveOf(Type::Boolean, 146, 4, false);
        case 8: return primitiveOf(Type::Boolean, 157, 8, false);
        default: break;
        }
    } else {
        // Every word not matched above is character, whose kind is its length. It becomes an array
        // of that many one-byte characters, blank padded, with its record from the host store's
        // arrayType. For example, character(len=10) is 10 bytes with count 10 and alignment 1.
        auto character = std::make_shared<Type>();
        character->kind = Type::Character;
        character->index = TYPE_INDEX{0, 132};
        character->size = character->align = 1;
        character->isSigned = false;
        t->kind = Type::Array;
        t->target = character;
        t->count = t->size = kind;
        t->align = 1;
        t->blankPadded = true;
        t->index = layout_.host().records().arrayType(TYPE_INDEX{0, 132}, static_cast<UBYTE4>(kind));
        return t;
    }
    // Reached only when no branch above returned a type for the word and kind read.
    fail(line, "no " + word + " of kind " + std::to_string(kind));
}

// TYPE [::] name[(bounds)] [= value], ...  one declaration to a line, ";"
// optional; a bound is "upper" (lower 1) or "lower:upper".
void CDeclarationReader::fortranDeclaration()
{
    const int line = cursor_.peek().line;
    // "type" followed by "(" is a type(name) reference that fortranType reads. Any other "type"
    // opens a derived type definition, which is the whole declaration.
    if (lowered(cursor_.peek().text) == "type" &&
        !(cursor_.peek(1).kind == Token::Punct && cursor_.peek(1).text == "(")) {
        fortranDerivedType();
        return;
    }
    const TypeP base = fortranType();
    bool pointer = false;
    bool allocatable = false;
    // Attributes follow the type, each after a comma. Save and intent are taken only inside a
    // procedure (scope_ set), where save makes the variable a static local; outside a procedure
    // they fail like any unknown attribute.
    while (accept(",")) {
        const std::string attribute = lowered(identifier("an attribute"));
        if (attribute == "pointer") {
            pointer = true;
        } else if (attribute == "allocatable") {
            allocatable = true;
        } else if (attribute == "save" && scope_ != nullptr) {
            staticLocal_ = true;
        } else if (attribute == "intent" && scope_ != nullptr) {
            // intent(in), intent(out), intent(inout): no change to the storage.
            expect("(");
            const std::string intent = lowered(identifier("in, out or inout"));
            if (intent != "in" && intent != "out" && intent != "inout")
                fail(line, "intent(" + intent + ") is no intent");
            expect(")");
        } else {
            fail(line, "the attribute " + attribute + " is not read");
        }
    }
    if (pointer && allocatable)
        fail(line, "a variable both POINTER and ALLOCATABLE");
    // Pointers and allocatables are refused inside a procedure, so fortranPointer and
    // fortranAllocatable only ever see declarations outside one.
    if ((pointer || allocatable) && scope_ != nullptr)
        fail(line, "a POINTER or ALLOCATABLE inside a procedure is not read: declare it outside");
    // "::" arrives as two ":" tokens, so a first ":" must be followed by a second.
    if (accept(":"))
        expect(":");
    for (;;) {
        const int nameLine = cursor_.peek().line;
        const std::string name = identifier("a variable name");
        std::vector<std::pair<std::int64_t, std::uint64_t>> bounds;
        bool deferred = false;
        // An allocatable's "(" is always consumed here. Deferred shape "(:)" is read whole and
        // must be rank 1. A "(" followed by numbers is left to the bound loop below, which an
        // allocatable enters without a second "(".
        if (allocatable) {
            // (:) or (:, :): not allocated.
            if (!accept("("))
                fail(nameLine, "an ALLOCATABLE is an array: its bounds expected after " + name);
            if (cursor_.peek().kind == Token::Punct && cursor_.peek().text == ":") {
                deferred = true;
                unsigned rank = 0;
                do {
                    expect(":");
                    ++rank;
                } while (accept(","));
                expect(")");
                if (rank != 1)
                    fail(nameLine, "an ALLOCATABLE of rank " + std::to_string(rank) + " is not read");
            }
        }
        if (pointer) {
            std::string target;
            // "=> x" arrives as the tokens "=" and ">". "=> null()" clears the target so the
            // pointer is defined as not associated.
            if (accept("=")) {
                expect(">");
                target = identifier("a variable or null() after =>");
                if (lowered(target) == "null") {
                    expect("(");
                    expect(")");
                    target.clear();
                }
            }
            fortranPointer(name, base, target, nameLine);
        } else if (allocatable && deferred) {
            fortranAllocatable(name, base, bounds, nullptr, nameLine);
        }
        // A pointer or an unallocated allocatable takes no bounds or initial value. A comma moves
        // on to the next name in the same declaration.
        if (pointer || (allocatable && deferred)) {
            if (accept(","))
                continue;
            // The declaration ends at ";", at the end of input, or where the next token lies on
            // another line than the declaration's first. Anything else on that line fails.
            if (!accept(";") && cursor_.peek().kind != Token::End && cursor_.peek().line == line)
                fail(line, "the end of the declaration expected before \"" + cursor_.peek().text + "\"");
            return;
        }
        if (allocatable || accept("(")) {
            // A leading "-" is its own token, so strtoll parses only the digits. The
            // programSizeLimit check is made on the magnitude before the sign is applied.
            auto bound = [&]() {
                const bool negative = accept("-");
                if (cursor_.peek().kind != Token::Number)
                    fail(nameLine, "a bound of " + name + " expected");
                const std::string text = cursor_.next().text;
                char* end = nullptr;
                errno = 0;
                const long long n = std::strtoll(text.c_str(), &end, 10);
                if (*end != '\0' || errno == ERANGE || n > static_cast<long long>(programSizeLimit))
                    fail(nameLine, "bad bound " + text + " of " + name);
                return negative ? -n : n;
            };
            // "5" gives lower 1 and extent 5. "-2:3" gives lower -2 and extent 3 - (-2) + 1 = 6.
            // Each dimension is stored as (lower, extent) in the order written.
            do {
                std::int64_t lower = 1;
                std::int64_t upper = bound();
                if (accept(":")) {
                    lower = upper;
                    upper = bound();
                }
                if (upper < lower)
                    fail(nameLine, "the bounds " + std::to_string(lower) + ":" + std::to_string(upper) + " of " + name +
                                       " hold no element");
                bounds.emplace_back(lower, static_cast<std::uint64_t>(upper - lower + 1));
            } while (accept(","));
            expect(")");
        }
        std::unique_ptr<Init> init;
        if (accept("="))
            init = fortranInitialiser(base, nameLine);
        // An allocatable with explicit bounds counts as allocated, so it must have initial values
        // for the elements that fortranAllocatable lays out.
        if (allocatable) {
            if (init == nullptr)
                fail(nameLine, "an allocated ALLOCATABLE takes its values: " + name);
            fortranAllocatable(name, base, bounds, init.get(), nameLine);
        } else {
            // A scalar keeps the shared base type. Each array variable gets a type of its own,
            // built from its bounds.
            const TypeP type = bounds.empty() ? base : fortranArray(base, bounds, nameLine);
            define(name, type, init.get(), nameLine);
        }
        if (accept(","))
            continue;
        if (!accept(";") && cursor_.peek().kind != Token::End && cursor_.peek().line == line)
            fail(line, "the end of the declaration expected before \"" + cursor_.peek().text + "\"");
        return;
    }
}

std::unique_ptr<CDeclarationReader::Init> CDeclarationReader::fortranInitialiser(const TypeP& base, int nameLine)
{
    std::unique_ptr<Init> init;
    // A derived type's tag is "type " plus its name, so substr(5) is the bare name. The
    // constructor is recognised only when that name is followed by "("; for example, point(1, 2)
    // gives a list of 1 then 2 in member order.
    if (base->kind == Type::Struct && lowered(cursor_.peek().text) == base->tag.substr(5) &&
        cursor_.peek(1).kind == Token::Punct && cursor_.peek(1).text == "(") {
        // name(value, ...): the structure constructor, members in order.
        cursor_.next();
        expect("(");
        init = std::make_unique<Init>();
        init->kind = Init::List;
        init->line = nameLine;
        if (!accept(")")) {
            do
                init->items.push_back(initialiser());
            while (accept(","));
            expect(")");
        }
    } else if (base->index.module == 0 && base->index.index >= 140 && base->index.index <= 142 &&
               cursor_.peek().kind == Token::Punct && (cursor_.peek().text == "[" || cursor_.peek().text == "(/")) {
        // [(real, imaginary), ...]: an array's values, each a complex one
        const std::string close = cursor_.next().text == "[" ? "]" : "/)";
        init = std::make_unique<Init>();
        init->kind = Init::List;
        init->line = nameLine;
        if (!accept(close)) {
            do
                init->items.push_back(fortranInitialiser(base, nameLine));
            while (accept(","));
            expect(close);
        }
    } else if (base->index.module == 0 && base->index.index >= 140 && base->index.index <= 142 && accept("(")) {
        // (real, imaginary)
        init = std::make_unique<Init>();
        init->kind = Init::List;
        init->line = nameLine;
        init->items.push_back(initialiser());
        expect(",");
        init->items.push_back(initialiser());
        expect(")");
    } else {
        // Any other value is read by the general initialiser reader.
        init = initialiser();
    }
    return init;
}

CDeclarationReader::TypeP
CDeclarationReader::fortranArray(const TypeP& element,
                                 const std::vector<std::pair<std::int64_t, std::uint64_t>>& bounds, int line)
{
    // Each extent is checked before it is multiplied in, so neither the element count nor count
    // times element size can pass programSizeLimit. A zero-sized element skips the second test.
    std::uint64_t total = 1;
    for (const auto& [lower, extent] : bounds) {
        if (extent > programSizeLimit / total ||
            (element->size != 0 && total * extent > programSizeLimit / element->size))
            fail(line, tooLarge("an array of " + std::to_string(total) + " x " + std::to_string(extent) + " elements"));
        total *= extent;
    }
    // Each dimension's byte stride: the first's the element's size, each
    // next one's the previous stride times the previous extent.
    std::vector<std::uint64_t> strides(bounds.size());
    // For example, real(4) a(3,5) gives strides 4 and 4 * 3 = 12 bytes.
    std::uint64_t stride = element->size;
    for (size_t k = 0; k < bounds.size(); ++k) {
        strides[k] = stride;
        stride *= bounds[k].second;
    }
    // The record of the last dimension holds the array: its element is the
    // array of the dimensions before it, down to the first, whose element
    // is the scalar. Each record carries its dimension's number and the
    // rank of the array it describes.
    HostRecordStore& records = layout_.host().records();
    TYPE_INDEX inner = element->index;
    for (size_t k = 0; k < bounds.size(); ++k) {
        HostRecordStore::FortranBlocks blocks;
        const auto [lower, extent] = bounds[k];
        // The bounds become constant expressions. For lower -2 and extent 6 they are -2 and -2 + 6
        // - 1 = 3.
        blocks.lowerBound = dwarf::Builder().constS(lower).bytes();
        blocks.upperBound = dwarf::Builder().constS(lower + static_cast<std::int64_t>(extent) - 1).bytes();
        blocks.stride = dwarf::Builder().constU(strides[k]).bytes();
        blocks.dimension = static_cast<UBYTE2>(k + 1);
        // The data lies at the variable itself.
        blocks.dataLocation = dwarf::Builder().pushObjectAddress().bytes();
        // Each record wraps the one made before, so the record for dimension 1 wraps the scalar
        // element and the last loop's record is the outermost.
        inner = records.fortranDescArrayType(inner, blocks, static_cast<UBYTE2>(k + 1));
    }
    // The type keeps the flat element count, total size and the element as target, plus the bounds
    // for later use. Its index is the outermost record.
    auto t = std::make_shared<Type>();
    t->kind = Type::Array;
    t->size = element->size * total;
    t->align = element->align;
    t->target = element;
    t->count = total;
    t->fortranBounds = bounds;
    t->index = inner;
    return t;
}

void CDeclarationReader::fortranPointer(const std::string& name, const TypeP& target, const std::string& associated,
                                        int line)
{
    // Complex and character types are also built as Type::Array, so neither can be a pointer's
    // target.
    if (target->kind == Type::Array)
        fail(line, "a POINTER to an array or a CHARACTER is not read: " + name);
    const unsigned width = layout_.pointerBytes();
    // The variable holds the target's address; 0 when not associated.
    HostRecordStore::FortranBlocks blocks;
    // The data location reads a pointer-width address stored at the variable. The same expression
    // serves as the association test, so a stored 0 reads as not associated.
    blocks.dataLocation = dwarf::Builder().pushObjectAddress().derefSize(static_cast<std::uint8_t>(width)).bytes();
    blocks.association = blocks.dataLocation;
    auto t = std::make_shared<Type>();
    t->kind = Type::Pointer;
    t->target = target;
    t->size = t->align = width;
    t->index = layout_.host().records().fortranPointerType(target->index, blocks);
    // An unassociated pointer is pointer-width zero bytes. Otherwise its image is built as the
    // address of the named variable, like an AddressOf initialiser.
    if (associated.empty()) {
        defineImage(name, t, std::vector<std::uint8_t>(width, 0), line);
        return;
    }
    Init init;
    init.kind = Init::AddressOf;
    init.text = associated;
    init.line = line;
    defineImage(name, t, pointerImage(*t, init, line), line);
}

void CDeclarationReader::fortranAllocatable(const std::string& name, const TypeP& element,
                                            const std::vector<std::pair<std::int64_t, std::uint64_t>>& bounds,
                                            const Init* init, int line)
{
    // Only rank 1 is described, so all stride and bound blocks below come from the first
    // dimension.
    if (bounds.size() > 1)
        fail(line, "an ALLOCATABLE of rank " + std::to_string(bounds.size()) + " is not read");
    const unsigned width = layout_.pointerBytes();
    // The variable holds the address of the elements; 0 when not allocated.
    HostRecordStore::FortranBlocks blocks;
    blocks.dataLocation = dwarf::Builder().pushObjectAddress().derefSize(static_cast<std::uint8_t>(width)).bytes();
    blocks.allocation = blocks.dataLocation;
    // Unallocated, the word stays zero with lower 1 and extent 0, so the upper bound written is 1
    // + 0 - 1 = 0.
    std::vector<std::uint8_t> word(width, 0);
    std::int64_t lower = 1;
    std::uint64_t extent = 0;
    if (!bounds.empty()) {
        lower = bounds[0].first;
        extent = bounds[0].second;
        // The elements, laid out apart from the variable.
        const TypeP elements = fortranArray(element, bounds, line);
        const std::uint64_t offset = layout_.place(image(*elements, init, line), elements->align);
        word = decimalimage::binary(static_cast<std::int64_t>(layout_.address(offset)), width);
    }
    blocks.lowerBound = dwarf::Builder().constS(lower).bytes();
    blocks.upperBound = dwarf::Builder().constS(lower + static_cast<std::int64_t>(extent) - 1).bytes();
    // With one dimension the stride is simply the element's size.
    blocks.stride = dwarf::Builder().constU(element->size).bytes();
    blocks.dimension = 1;
    auto t = std::make_shared<Type>();
    t->kind = Type::Pointer;
    t->target = element;
    t->size = t->align = width;
    t->index = layout_.host().records().fortranDescArrayType(element->index, blocks, 1);
    defineImage(name, t, word, line);
}

// type [::] name, its components one to a line (a type, "::" optional,
// names with bounds of their own), end type [name]: laid out as a C
// structure of the same members is.
void CDeclarationReader::fortranDerivedType()
{
    // Consumes the "type" keyword that fortranDeclaration only peeked at.
    const int line = cursor_.next().line; // type
    if (accept(":"))
        expect(":");
    const std::string name = lowered(identifier("a derived type's name"));
    if (tags_.count("type " + name))
        fail(line, "derived type " + name + " defined twice");
    auto type = std::make_shared<Type>();
    type->kind = Type::Struct;
    type->tag = "type " + name;
    type->keyword = "struct";
    for (;;) {
        if (cursor_.peek().kind == Token::End)
            fail(line, "end type expected for " + name);
        // "end type" closes the definition. An optional name is read only if it is on the same
        // line, and it must match the type's name.
        if (lowered(cursor_.peek().text) == "end" && lowered(cursor_.peek(1).text) == "type") {
            const int endLine = cursor_.next().line;
            cursor_.next();
            if (cursor_.peek().kind == Token::Word && cursor_.peek().line == endLine &&
                lowered(cursor_.next().text) != name)
                fail(endLine, "end type of another name than " + name);
            break;
        }
        const int memberLine = cursor_.peek().line;
        if (!startsFortranDeclaration())
            fail(memberLine, "a component of " + name + " expected");
        const TypeP base = fortranType();
        if (accept(":"))
            expect(":");
        for (;;) {
            const std::string member = identifier("a component name");
            // Every earlier component is compared by name as written. The names are not
            // lower-cased.
            for (const Type::Member& m : type->members)
                if (m.name == member)
                    fail(memberLine, "component " + member + " declared twice");
            std::vector<std::pair<std::int64_t, std::uint64_t>> bounds;
            if (accept("(")) {
                do {
                    const bool negative = accept("-");
                    if (cursor_.peek().kind != Token::Number)
                        fail(memberLine, "a bound of " + member + " expected");
                    std::int64_t lower = 1;
                    // A sign is applied after the digits are parsed. The check below refuses an
                    // empty range and any extent above 65536 (upper - lower must stay under
                    // 0x10000).
                    std::int64_t upper = std::strtoll(cursor_.next().text.c_str(), nullptr, 10) * (negative ? -1 : 1);
                    if (accept(":")) {
                        lower = upper;
                        const bool negativeUpper = accept("-");
                        if (cursor_.peek().kind != Token::Number)
                            fail(memberLine, "a bound of " + member + " expected");
                        upper = std::strtoll(cursor_.next().text.c_str(), nullptr, 10) * (negativeUpper ? -1 : 1);
                    }
                    if (upper < lower || upper - lower >= 0x10000)
                        fail(memberLine, "bad bounds of " + member);
                    bounds.emplace_back(lower, static_cast<std::uint64_t>(upper - lower + 1));
                } while (accept(","));
                expect(")");
            }
            const TypeP t = bounds.empty() ? base : fortranArray(base, bounds, memberLine);
            // bits holds the size so far in bits. After a 1-byte logical, bits is 8, so a real(4)
            // goes at roundUp(1, 4) = 4 and bits becomes (4 + 4) * 8 = 64.
            const std::uint64_t offset = roundUp((type->bits + 7) / 8, t->align);
            if (t->size > programSizeLimit - offset)
                fail(memberLine, tooLarge("derived type " + name));
            type->members.push_back({member, t, offset});
            type->bits = (offset + t->size) * 8;
            // The structure's alignment is the largest alignment among its members.
            type->align = std::max(type->align, t->align);
            if (!accept(","))
                break;
        }
        accept(";");
    }
    // The type is registered only after "end type", so no component can be of the type being
    // defined. It is then handed to finishAggregate as a C aggregate is.
    tags_["type " + name] = type;
    finishAggregate(*type);
}
