/*
 * Reads a file of C, C++ or Fortran declarations and turns them into a debuggee's static storage,
 * type records and symbols. `read` first calls `tokenise`, which splits the numbered lines into
 * tokens held by `cursor_` and ends them with an End token. It then calls `declaration` until that
 * End token. `declaration` hands each statement to the typedef, type-specifier, variable or
 * function paths. Variables go through `define`, which builds their bytes, places them with
 * `layout_` and declares them to the test host. The reader shares the maps `tags_`, `typedefs_`,
 * `declared_` and `enumerators_`, so later declarations see earlier ones. Once every declaration
 * is read, `read` checks static members and makes the tag names visible.
 */
#include "testhost/CDeclarationReader.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

#include "testhost/CDeclarationParts.h"
#include "testhost/DebuggeeLayout.h"
#include "testhost/ProgramFile.h"
#include "testhost/TestHost.h"

using namespace cdeclaration;

namespace {

// How deep initialiser lists may nest.
constexpr unsigned initialiserDepthLimit = 256;

// The tokeniser matches each entry by its first character alone, so every entry is a single
// character. The two-character Fortran brackets are recognised before this table is searched.
const char* const punctuation[] = {"{", "}", "[", "]", "(", ")", ";", ",", "=", "*", "&", "-", "+", ":", ">"};

// Undoes one escape at text[i] (after the backslash); returns the character
// and whether it was given by number.
std::pair<std::string, bool> unescape(const std::string& text, size_t& i, int line)
{
    // On return `i` points past everything the escape used, including any digits.
    const char c = text[i++];
    switch (c) {
    case 'n': return {"\n", false};
    case 't': return {"\t", false};
    case 'r': return {"\r", false};
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7': {
        // Takes at most three octal digits in all. For example `\101` gives 1*64+0*8+1 = 65, while
        // `\777` gives 511 and is rejected.
        unsigned v = static_cast<unsigned>(c - '0');
        for (int k = 0; k < 2 && i < text.size() && text[i] >= '0' && text[i] <= '7'; ++k)
            v = v * 8 + static_cast<unsigned>(text[i++] - '0');
        if (v > 255)
            throw ProgramFileError(line, "octal escape out of range");
        return {std::string(1, static_cast<char>(v)), true};
    }
    // Takes at most two hex digits, so the value is at most 255. For example `\x4F` gives 4*16+15
    // = 79. A third hex digit is left behind as an ordinary character.
    case 'x': {
        unsigned v = 0;
        int n = 0;
        while (i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])) && n < 2) {
            const char h = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i++])));
            v = v * 16 + static_cast<unsigned>(h <= '9' ? h - '0' : h - 'a' + 10);
            ++n;
        }
        if (n == 0)
            throw ProgramFileError(line, "\\x without hexadecimal digits");
        return {std::string(1, static_cast<char>(v)), true};
    }
    // These escapes stand for the character after the backslash.
    case '\\':
    case '\'':
    case '"':
    case '?': return {std::string(1, c), false};
    default: throw ProgramFileError(line, std::string("unknown escape \\") + c);
    }
}

// Works on a copy. Each character goes through unsigned char so that tolower's argument stays in
// range.
std::string lowered(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

} // namespace

// Keeps references only, so the layout, program and context must outlive the reader.
CDeclarationReader::CDeclarationReader(DebuggeeLayout& layout, ProgramFile& program, LCC_Eval_Context_Info& context)
    : layout_(layout), program_(program), context_(context)
{}

CDeclarationReader::~CDeclarationReader()
{
    // An aggregate that points to itself holds itself through its members:
    // let go of them so that its type is freed.
    for (auto& [tag, type] : tags_)
        type->members.clear();
}

// Compares the program's language string. Any other language string makes both this test and
// `isFortran` false.
bool CDeclarationReader::isCpp() const
{
    return program_.language() == "c++";
}

bool CDeclarationReader::isFortran() const
{
    return program_.language() == "fortran";
}

// Reports the error at the line of the current token. Both overloads throw and never return.
void CDeclarationReader::fail(const std::string& what) const
{
    fail(cursor_.peek().line, what);
}

void CDeclarationReader::fail(int line, const std::string& what) const
{
    throw ProgramFileError(line, what);
}

// Converts through the layout and turns its invalid_argument into a ProgramFileError at `line`.
// Because `fail` always throws, control never runs off the end of the catch.
std::vector<std::uint8_t> CDeclarationReader::ebcdic(const std::string& text, int line) const
{
    try {
        return layout_.ebcdic(text);
    } catch (const std::invalid_argument& x) {
        fail(line, x.what());
    }
}

// Each line is scanned on its own, so no token spans lines. A quote left open at the end of a line
// is an unterminated literal.
void CDeclarationReader::tokenise(const std::vector<std::pair<int, std::string>>& lines)
{
    // Clears any earlier tokens, so each call starts from an empty token list.
    cursor_.tokens().clear();
    int lastLine = 0;
    for (const auto& [line, text] : lines) {
        lastLine = line;
        size_t i = 0;
        while (i < text.size()) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if (std::isspace(c)) {
                ++i;
                continue;
            }
            // This is checked only where a token would start, so `//` or `!` inside a quoted
            // literal stays part of the literal.
            if (text.compare(i, 2, "//") == 0 || (c == '!' && isFortran()))
                break;
            Token t;
            t.line = line;
            if (c == '.' && isFortran()) {
                // Fortran's logical constants.
                const std::string rest = lowered(text.substr(i, 7));
                const char* word = rest.rfind(".true.", 0) == 0    ? "true"
                                   : rest.rfind(".false.", 0) == 0 ? "false"
                                                                   : nullptr;
                // A `.` that starts no logical constant must start a number such as `.5`, which
                // the number branch below reads.
                if (word == nullptr && !(i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))))
                    fail(line, "unexpected character '.'");
                if (word != nullptr) {
                    t.kind = Token::Word;
                    t.text = word;
                    i += t.text.size() + 2;
                    cursor_.tokens().push_back(t);
                    continue;
                }
            }
            // Identifiers and keywords both become Word tokens; later code tells them apart by
            // their text.
            if (std::isalpha(c) || c == '_') {
                const size_t b = i;
                while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'))
                    ++i;
                t.kind = Token::Word;
                t.text = text.substr(b, i - b);
            } else if (std::isdigit(c) ||
                       (c == '.' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])))) {
                const size_t b = i;
                while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '.' ||
                                           ((text[i] == '+' || text[i] == '-') &&
                                            (text[i - 1] == 'e' || text[i - 1] == 'E' ||
                                             (isFortran() && (text[i - 1] == 'd' || text[i - 1] == 'D' ||
                                                              text[i - 1] == 'q' || text[i - 1] == 'Q'))) &&
                                            text.compare(b, 2, "0x") != 0 && text.compare(b, 2, "0X") != 0)))
                    ++i;
                t.kind = Token::Number;
                t.text = text.substr(b, i - b);
            } else if (c == '\'' || c == '"') {
                const char quote = static_cast<char>(c);
                ++i;
                std::string contents;
                bool closed = false;
                while (i < text.size()) {
                    if (text[i] == quote) {
                        // Fortran writes its quote twice inside a character
                        // constant.
                        if (isFortran() && i + 1 < text.size() && text[i + 1] == quote) {
                            contents += quote;
                            i += 2;
                            continue;
                        }
                        closed = true;
                        ++i;
                        break;
                    }
                    // Fortran has no escapes: a backslash is itself.
                    if (text[i] == '\\' && !isFortran()) {
                        ++i;
                        if (i >= text.size())
                            break;
                        auto [s, raw] = unescape(text, i, line);
                        contents += s;
                        // Records whether the escape just read was given by number. Only Char
                        // tokens, which hold one character, depend on this.
                        t.rawByte = raw;
                    } else {
                        contents += text[i++];
                    }
                }
                if (!closed)
                    fail(line, std::string("unterminated ") + (quote == '\'' ? "character" : "string") + " literal");
                // Fortran quotes its character constants either way.
                t.kind = quote == '\'' && !isFortran() ? Token::Char : Token::String;
                if (t.kind == Token::Char) {
                    // One character: one byte, or one UTF-8 sequence.
                    const unsigned char lead = contents.empty() ? 0 : static_cast<unsigned char>(contents[0]);
                    // Finds the length from the UTF-8 lead byte. For example `é` stored with lead
                    // byte 0xC3 must be 2 bytes, while `ab` has lead byte below 0x80 so its
                    // expected length is 1, and its 2 bytes are rejected. A character given by
                    // number must be exactly 1 byte.
                    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
                    if (contents.empty() || contents.size() != (t.rawByte ? 1 : length))
                        fail(line, "a character literal holds one character");
                }
                t.text = contents;
            } else if (isFortran() && i + 1 < text.size() &&
                       ((text[i] == '(' && text[i + 1] == '/') || (text[i] == '/' && text[i + 1] == ')'))) {
                // An array constructor's brackets of the older spelling, (/ ... /).
                t.kind = Token::Punct;
                t.text = text.substr(i, 2);
                i += 2;
            } else {
                bool found = false;
                for (const char* p : punctuation)
                    if (text[i] == p[0]) {
                        t.kind = Token::Punct;
                        t.text = p;
                        ++i;
                        found = true;
                        break;
                    }
                if (!found)
                    fail(line, std::string("unexpected character '") + text[i] + "'");
            }
            cursor_.tokens().push_back(t);
        }
    }
    Token end;
    end.line = lastLine;
    cursor_.tokens().push_back(end);
}

void CDeclarationReader::read(const std::vector<std::pair<int, std::string>>& lines)
{
    // Order matters here: all tokens exist before any parsing, and frames and the static-member
    // check come only after every declaration is read.
    tokenise(lines);
    while (cursor_.peek().kind != Token::End)
        declaration();
    // An unclosed scope is reported at the line where it was opened, not at the end of the file.
    if (scope_ != nullptr) {
        const Scope& open = *scope_;
        fail(open.line, isFortran() ? "end expected for " + scopeName(open) + " before the end of the file"
                                    : "\"}\" expected for " + scopeName(open) + " before the end of the file");
    }
    buildFrames();
    // A static member declared in its class and defined nowhere has no
    // storage: the program would not link.
    const Type::StaticMember* undefined = nullptr;
    std::string undefinedClass;
    for (const auto& [tag, type] : tags_)
        for (const Type::StaticMember& m : type->staticMembers)
            if (!m.defined && (undefined == nullptr || m.line < undefined->line)) {
                undefined = &m;
                undefinedClass = tag;
            }
    if (undefined != nullptr)
        fail(undefined->line,
             "the static member " + undefinedClass + "::" + undefined->name + " is declared but never defined");
    // A tag names its type in expressions (sizeof(struct S), casts), unless
    // a variable has the same name: the host's search would find the type
    // first and hide the variable.
    TestHost& host = layout_.host();
    // Done last, so that every variable and typedef name is already known.
    for (const auto& [tag, type] : tags_)
        if (declared_.count(tag) == 0 && typedefs_.count(tag) == 0)
            host.declare(context_, host.records().typeName(tag, type->index));
}

// Only Punct and Word tokens match. A string literal with the same text never does. The token is
// consumed only on a match.
bool CDeclarationReader::accept(const std::string& text)
{
    if ((cursor_.peek().kind == Token::Punct || cursor_.peek().kind == Token::Word) && cursor_.peek().text == text) {
        cursor_.next();
        return true;
    }
    return false;
}

void CDeclarationReader::expect(const std::string& text)
{
    if (!accept(text))
        fail(cursor_.peek().kind == Token::End ? "\"" + text + "\" expected at the end of the file"
                                               : "\"" + text + "\" expected before \"" + cursor_.peek().text + "\"");
}

// Any Word is accepted, keywords included; the caller gets its text and the token is consumed.
std::string CDeclarationReader::identifier(const char* what)
{
    if (cursor_.peek().kind != Token::Word)
        fail(std::string(what) + " expected" +
             (cursor_.peek().kind == Token::End ? "" : " before \"" + cursor_.peek().text + "\""));
    return cursor_.next().text;
}

void CDeclarationReader::declaration()
{
    // Dispatch order: procedure statements first, then Fortran declarations, UPC declarations, the
    // `floating` directive, `typedef`, and last the general declaration.
    if (procedureStatement())
        return;
    if (isFortran() && startsFortranDeclaration()) {
        fortranDeclaration();
        return;
    }
    if (isUpc() && upcDeclaration())
        return;
    // `floating hexadecimal;` or `floating ieee;` sets `hexFloating_`. This changes the codes
    // `primitive` picks for float, double and long double, but only for types read after it.
    if (!isFortran() && cursor_.peek().kind == Token::Word && cursor_.peek().text == "floating" &&
        cursor_.peek(1).kind == Token::Word) {
        cursor_.next();
        const int line = cursor_.peek().line;
        const std::string form = cursor_.next().text;
        if (form != "hexadecimal" && form != "ieee")
            fail(line, "floating hexadecimal; or floating ieee; expected");
        hexFloating_ = form == "hexadecimal";
        expect(";");
        return;
    }
    if (accept("typedef")) {
        // A name for a type, found by expressions too (sizeof, casts).
        const TypeP base = typeSpecifier();
        for (;;) {
            TypeP t = base;
            while (accept("*"))
                t = pointerTo(t);
            const int line = cursor_.peek().line;
            const std::string name = identifier("a type name");
            const std::vector<std::uint64_t> counts = dimensions(false, line);
            if (!counts.empty())
                t = arrayOfDimensions(t, counts, line);
            // A typedef name may not reuse the name of any typedef, variable or enumerator.
            if (typedefs_.count(name) || declared_.count(name) || enumerators_.count(name))
                fail(line, name + " declared twice");
            typedefs_[name] = t;
            TestHost& host = layout_.host();
            host.declare(context_, host.records().typeName(name, t->index));
            if (accept(";"))
                return;
            expect(",");
        }
    }
    const Token& first = cursor_.peek();
    // Worked out before `typeSpecifier` consumes the keyword. A bare `struct S;` or `struct S
    // {...};` is allowed, but `int;` is not.
    const bool tagged = first.kind == Token::Word && (first.text == "struct" || first.text == "union" ||
                                                      first.text == "enum" || (first.text == "class" && isCpp()));
    const int line = cursor_.peek().line;
    const TypeP base = typeSpecifier();
    if (!isFortran() && startsFunctionDefinition()) {
        functionDefinition(base, line);
        return;
    }
    if (accept(";")) {
        if (!tagged)
            fail("a declaration without a name");
        return;
    }
    // `variable` reads each declarator. A comma continues the list, and anything other than `;` or
    // `,` fails through `expect`.
    for (;;) {
        variable(base);
        if (accept(";"))
            return;
        if (!accept(","))
            expect(";");
    }
}

CDeclarationReader::TypeP CDeclarationReader::typeSpecifier()
{
    const int line = cursor_.peek().line;
    // Leading qualifiers and `static` are skipped and have no effect on the type.
    while (accept("const") || accept("volatile") || accept("static")) {
    }
    if (accept("struct"))
        return aggregateSpecifier("struct");
    if (accept("union"))
        return aggregateSpecifier("union");
    if (isCpp() && accept("class"))
        return aggregateSpecifier("class");
    if (accept("enum"))
        return enumSpecifier();
    if (cursor_.peek().kind == Token::Word) {
        // Typedef names are tried before C++ tag names, so a typedef wins when both have the same
        // name.
        auto named = typedefs_.find(cursor_.peek().text);
        if (named != typedefs_.end()) {
            cursor_.next();
            return named->second;
        }
        // In C++ a class, struct, union or enum name is a type name.
        auto tagged = tags_.find(cursor_.peek().text);
        if (isCpp() && tagged != tags_.end()) {
            cursor_.next();
            return tagged->second;
        }
    }
    if (accept("void")) {
        // Each `void` gets a fresh Type with the same fixed index.
        auto t = std::make_shared<Type>();
        t->kind = Type::Void;
        t->index = TYPE_INDEX{0, 151};
        return t;
    }
    std::string words;
    static const char* const typeWords[] = {"signed", "unsigned", "char",  "short", "int",
                                            "long",   "bool",     "_Bool", "float", "double"};
    // Collects the builtin type words and skips const and volatile among them, so `unsigned const
    // long` becomes `unsigned long`. The first other word stops the loop and is left for the
    // declarator's name.
    while (cursor_.peek().kind == Token::Word) {
        bool isTypeWord = false;
        for (const char* w : typeWords)
            if (cursor_.peek().text == w)
                isTypeWord = true;
        if (!isTypeWord) {
            if (cursor_.peek().text == "const" || cursor_.peek().text == "volatile") {
                cursor_.next();
                continue;
            }
            break;
        }
        words += (words.empty() ? "" : " ") + cursor_.next().text;
    }
    if (words.empty())
        fail(cursor_.peek().kind == Token::End ? "a type expected" : "unknown type \"" + cursor_.peek().text + "\"");
    return primitive(words, line);
}

CDeclarationReader::TypeP CDeclarationReader::primitive(const std::string& words, int line)
{
    // Count the words, whatever their order.
    int nSigned = 0, nUnsigned = 0, nChar = 0, nShort = 0, nInt = 0, nLong = 0, nBool = 0, nFloat = 0, nDouble = 0;
    size_t b = 0;
    while (b < words.size()) {
        size_t e = words.find(' ', b);
        if (e == std::string::npos)
            e = words.size();
        const std::string w = words.substr(b, e - b);
        b = e + 1;
        if (w == "signed")
            ++nSigned;
        else if (w == "unsigned")
            ++nUnsigned;
        else if (w == "char")
            ++nChar;
        else if (w == "short")
            ++nShort;
        else if (w == "int")
            ++nInt;
        else if (w == "long")
            ++nLong;
        else if (w == "bool" || w == "_Bool")
            ++nBool;
        else if (w == "float")
            ++nFloat;
        else if (w == "double")
            ++nDouble;
    }
    auto make = [](Type::Kind kind, unsigned code, unsigned size, bool isSigned) {
        auto t = std::make_shared<Type>();
        t->kind = kind;
        t->index = TYPE_INDEX{0, code};
        t->size = t->align = size;
        t->isSigned = isSigned;
        return t;
    };
    const bool wide = layout_.bits() == 64;
    const int sign = nSigned + nUnsigned;
    // Rejects repeated words such as `short short`, `long long long` or `signed unsigned`.
    if (sign > 1 || nShort > 1 || nInt > 1 || nChar > 1 || nLong > 2)
        fail(line, "bad type \"" + words + "\"");
    // `others` leaves out `int` and the sign words, so `bool`, `float` and `double` below must
    // stand alone.
    const int others = nChar + nShort + nLong + nBool + nFloat + nDouble;
    if (nBool == 1 && others == 1 && sign == 0 && nInt == 0)
        return make(Type::Boolean, 144, 1, false);
    if (nFloat == 1 && others == 1 && sign == 0 && nInt == 0)
        return make(Type::Floating, hexFloating_ ? 196 : 136, 4, true);
    if (nDouble == 1 && others == 1 && sign == 0 && nInt == 0)
        return make(Type::Floating, hexFloating_ ? 197 : 137, 8, true);
    // With the hexadecimal format, long double is 16 bytes aligned to 8 whatever the address
    // width.
    if (nDouble == 1 && nLong == 1 && others == 2 && sign == 0 && nInt == 0 && hexFloating_) {
        TypeP t = make(Type::Floating, 198, 16, true);
        t->align = 8;
        return t;
    }
    if (nDouble == 1 && nLong == 1 && others == 2 && sign == 0 && nInt == 0) {
        // With 4-byte addresses the 12-byte slot of the second long double
        // (an 80-bit extended value and two pad bytes), as a 32-bit compiler
        // lays it out.
        if (!wide) {
            TypeP t = make(Type::Floating, 139, 12, true);
            t->align = 4;
            return t;
        }
        // IEEE binary128, aligned as a big-endian 64-bit target aligns it.
        TypeP t = make(Type::Floating, 138, 16, true);
        t->align = 8;
        return t;
    }
    // `char` may take one sign word but no `int`. A word like `char int` passes no branch and
    // fails at the end.
    if (nChar == 1 && others == 1 && nInt == 0) {
        if (nSigned)
            return make(Type::Character, 128, 1, true);
        if (nUnsigned)
            return make(Type::Character, 132, 1, false);
        // Plain char, a type of its own in C++, is the built-in char (148);
        // it is unsigned on the target.
        return make(Type::Character, 148, 1, false);
    }
    // Integers follow. Plain, signed and unsigned `int` are all 4 bytes. `wide` means a 64-bit
    // layout.
    if (nBool + nFloat + nDouble + nChar == 0) {
        if (nShort == 1 && nLong == 0)
            return nUnsigned ? make(Type::Integer, 133, 2, false) : make(Type::Integer, 129, 2, true);
        if (nShort == 0 && nLong == 0)
            return nUnsigned ? make(Type::Integer, 134, 4, false) : make(Type::Integer, 130, 4, true);
        // long long of a 64-bit program, and long of a 32-bit one, have
        // indexes of their own, which name them as declared.
        if (nShort == 0 && nLong == 2 && wide && !plainRecords_)
            return nUnsigned ? make(Type::Integer, 153, 8, false) : make(Type::Integer, 152, 8, true);
        if (nShort == 0 && (nLong == 2 || wide))
            return nUnsigned ? make(Type::Integer, 156, 8, false) : make(Type::Integer, 155, 8, true);
        if (nShort == 0 && nLong == 1 && !plainRecords_)
            return nUnsigned ? make(Type::Integer, 135, 4, false) : make(Type::Integer, 131, 4, true);
        if (nShort == 0 && nLong == 1)
            return nUnsigned ? make(Type::Integer, 134, 4, false) : make(Type::Integer, 130, 4, true);
    }
    // Every combination left over lands here, such as `short long` or `signed float`.
    fail(line, "bad type \"" + words + "\"");
}

CDeclarationReader::TypeP CDeclarationReader::pointerTo(const TypeP& target)
{
    // Each call builds a new pointer Type. The record index comes from the target's index and the
    // layout's pointer width.
    auto t = std::make_shared<Type>();
    t->kind = Type::Pointer;
    t->size = t->align = layout_.pointerBytes();
    t->isSigned = false;
    t->target = target;
    t->index = layout_.host().records().pointerType(target->index, layout_.pointerBytes());
    // A pointer made while its struct is incomplete has its index kept in that struct's
    // `pointersWhileIncomplete` list.
    if (target->kind == Type::Struct && !target->complete)
        target->pointersWhileIncomplete.push_back(t->index);
    return t;
}

std::vector<std::uint64_t> CDeclarationReader::dimensions(bool firstMayBeOpen, int line)
{
    std::vector<std::uint64_t> counts;
    while (accept("[")) {
        if (cursor_.peek().kind == Token::Number) {
            // Base 0 accepts `0x10` as 16 and `010` as 8. A size of zero or less, or one above
            // `programSizeLimit`, is rejected.
            const long long n = std::strtoll(cursor_.next().text.c_str(), nullptr, 0);
            if (n <= 0 || static_cast<std::uint64_t>(n) > programSizeLimit)
                fail(line, "bad array size");
            counts.push_back(static_cast<std::uint64_t>(n));
        } else if (counts.empty() && firstMayBeOpen) {
            counts.push_back(0);
        } else {
            fail(line, "an array needs its size");
        }
        expect("]");
    }
    return counts;
}

CDeclarationReader::TypeP CDeclarationReader::arrayOfDimensions(const TypeP& element,
                                                                const std::vector<std::uint64_t>& counts, int line)
{
    if (isFortran()) {
        std::vector<std::pair<std::int64_t, std::uint64_t>> bounds;
        for (std::uint64_t n : counts)
            bounds.emplace_back(1, n);
        return fortranArray(element, bounds, line);
    }
    // Builds from the last dimension inward, so `int a[2][3]` becomes 2 arrays of 3 int: 24 bytes
    // when int is 4 bytes. In Fortran each count instead becomes bounds 1..n, in the order
    // written.
    TypeP t = element;
    for (size_t i = counts.size(); i-- > 0;)
        t = arrayOf(t, counts[i], line);
    return t;
}

CDeclarationReader::TypeP CDeclarationReader::arrayOf(const TypeP& element, std::uint64_t count, int line)
{
    // Dividing the limit instead of multiplying the sizes keeps the test from overflowing. For
    // 8-byte elements any count above programSizeLimit/8 is too large. Elements of size zero skip
    // the test.
    if (element->size != 0 && count > programSizeLimit / element->size)
        fail(line, tooLarge("an array of " + std::to_string(count) + " elements"));
    auto t = std::make_shared<Type>();
    t->kind = Type::Array;
    t->size = element->size * count;
    t->align = element->align;
    t->target = element;
    t->count = count;
    // The array record is found from the element's index and the array's total size in bytes.
    t->index = layout_.host().records().arrayType(element->index, static_cast<UBYTE4>(t->size));
    return t;
}

void CDeclarationReader::variable(const TypeP& base)
{
    TypeP type = base;
    while (accept("*"))
        type = pointerTo(type);
    const int line = cursor_.peek().line;
    std::string name = identifier("a variable name");
    // int S::cnt = 12; defines the storage of a static member.
    std::string member;
    // In C++, `Class::member` after the name defines a static member's storage instead of
    // declaring a new variable.
    if (isCpp() && cursor_.peek().kind == Token::Punct && cursor_.peek().text == ":" &&
        cursor_.peek(1).kind == Token::Punct && cursor_.peek(1).text == ":") {
        cursor_.next();
        cursor_.next();
        member = identifier("a static member's name");
    }
    std::vector<std::uint64_t> counts = dimensions(true, line);
    std::unique_ptr<Init> init;
    if (accept("="))
        init = initialiser();
    if (!counts.empty() && counts[0] == 0) {
        // The first dimension counted from the initialiser.
        if (!init)
            fail(line, "the array " + name + " needs a size or an initialiser");
        // `inner` is the number of elements in one slice of the first dimension, the product of
        // all the other counts.
        std::uint64_t inner = 1;
        for (size_t i = 1; i < counts.size(); ++i)
            inner *= counts[i];
        if (init->kind == Init::List) {
            const bool braced =
                init->items.empty() || init->items[0]->kind == Init::List || init->items[0]->kind == Init::String;
            // A flat list is split into slices: `int a[][3] = {1,2,3,4}` gives (4+2)/3 = 2 slices.
            // A braced or string list counts one slice per item, so `{{1,2,3},{4}}` also gives 2.
            // An empty `{}` gives 0 and is rejected below.
            counts[0] = braced ? init->items.size() : (init->items.size() + inner - 1) / inner;
        } else if (init->kind == Init::String && type->kind == Type::Character && counts.size() == 1) {
            // A char array sized by a string gets the string's EBCDIC bytes plus one terminating
            // byte. For example `"ab"` gives 3.
            counts[0] = ebcdic(init->text, line).size() + 1;
        } else {
            fail(line, "an array is initialised by a list");
        }
        if (counts[0] == 0)
            fail(line, "an array without elements");
    }
    if (!counts.empty())
        type = arrayOfDimensions(type, counts, line);
    if (!member.empty()) {
        // The storage is named `Class::member` and uses the type from the class's declaration.
        define(name + "::" + member, staticMemberDefinition(name, member, type, line), init.get(), line);
        return;
    }
    define(name, type, init.get(), line);
}

CDeclarationReader::TypeP CDeclarationReader::staticMemberDefinition(const std::string& className,
                                                                     const std::string& member, const TypeP& type,
                                                                     int line)
{
    auto tag = tags_.find(className);
    if (tag == tags_.end() || tag->second->kind != Type::Struct)
        fail(line, className + " is no class: " + className + "::" + member + " defines nothing");
    for (Type::StaticMember& m : tag->second->staticMembers) {
        if (m.name != member)
            continue;
        if (m.defined)
            fail(line, className + "::" + member + " defined twice");
        // The same type: the same record, or arrays of the same counts of
        // it, or pointers to it.
        const Type* a = type.get();
        const Type* b = m.type.get();
        while ((a->kind == Type::Array && b->kind == Type::Array && a->count == b->count) ||
               (a->kind == Type::Pointer && b->kind == Type::Pointer && a->target && b->target)) {
            a = a->target.get();
            b = b->target.get();
        }
        if (a->kind != b->kind || a->size != b->size || a->index.module != b->index.module ||
            a->index.index != b->index.index)
            fail(line, "the definition of " + className + "::" + member + " does not match its declaration (line " +
                           std::to_string(m.line) + ")");
        m.defined = true;
        // Returns the declared type, so the storage uses the class's own record.
        return m.type;
    }
    fail(line, className + " has no static member " + member);
}

void CDeclarationReader::define(const std::string& name, const TypeP& type, const Init* init, int line)
{
    // Inside a scope the name becomes a local. It is static when `staticLocal_` is set or, in
    // Fortran, when it has an initialiser.
    if (scope_ != nullptr) {
        // Fortran keeps an initialised local between calls (SAVE).
        defineLocal(name, type, init, line, staticLocal_ || (isFortran() && init != nullptr));
        return;
    }
    if (type->kind == Type::Void)
        fail(line, name + " is void: only a pointer points to void");
    if (declared_.count(name) || typedefs_.count(name) || enumerators_.count(name))
        fail(line, name + " declared twice");
    if (type->kind == Type::Struct && !type->complete)
        fail(line, name + " is of an incomplete type");
    // Compares the size with the space still left under `programSizeLimit`.
    if (type->size > programSizeLimit - layout_.used())
        fail(line, tooLarge(name));
    // `image` builds the bytes of the variable from its type and initialiser.
    defineImage(name, type, image(*type, init, line), line);
}

void CDeclarationReader::defineImage(const std::string& name, const TypeP& type, const std::vector<std::uint8_t>& bytes,
                                     int line)
{
    // Checks the name here as well, so this path also refuses a name already in use.
    if (declared_.count(name) || typedefs_.count(name) || enumerators_.count(name))
        fail(line, name + " declared twice");
    // `place` returns the section offset of the bytes, aligned to the type's alignment.
    const std::uint64_t offset = layout_.place(bytes, type->align);
    TestHost& host = layout_.host();
    _SYMBOL_ENTRY& entry = host.records().staticVariable(name, type->index, layout_.sectionNumber(), offset);
    // The storage of a static member (Class::name) is the program's, as a
    // compiler makes it: declared in the file, where the evaluator searches
    // for it.
    LCC_Eval_Context_Info& scope = name.find("::") != std::string::npos && context_.container != nullptr
                                       ? const_cast<LCC_Eval_Context_Info&>(*context_.container)
                                       : context_;
    host.declare(scope, entry);
    // Its linkage name gives its address too, as a linker's map does: a
    // result tree finds a static member's storage by that name.
    const std::uint64_t address = layout_.address(offset);
    host.setLinkAddress(name, 0,
                        EE_ADDR{layout_.bits(), static_cast<UBYTE4>(address), static_cast<UBYTE4>(address >> 32)});
    // `declared_` keeps the type and address for later checks on names. `read` uses it to decide
    // which tags to declare.
    declared_[name] = std::make_shared<Declared>(Declared{type, layout_.address(offset)});
    ProgramFile::Variable v;
    v.name = name;
    v.address = layout_.address(offset);
    v.size = type->size;
    v.type = type->index;
    v.symbol = &entry;
    program_.addVariable(v);
}

std::unique_ptr<CDeclarationReader::Init> CDeclarationReader::initialiser()
{
    auto init = std::make_unique<Init>();
    init->line = cursor_.peek().line;
    // Fortran lists are written `[ ... ]` or `(/ ... /)`, and each must close with its own
    // bracket. C and C++ lists use braces.
    const bool fortranList = isFortran() && cursor_.peek().kind == Token::Punct &&
                             (cursor_.peek().text == "[" || cursor_.peek().text == "(/");
    const bool oldSpelling = fortranList && cursor_.peek().text == "(/";
    if (accept("{") || (fortranList && accept(oldSpelling ? "(/" : "["))) {
        const std::string close = !fortranList ? "}" : oldSpelling ? "/)" : "]";
        // The depth limit bounds the recursion. `Nested` lowers the depth again on every way out
        // of this call, a throw included.
        if (initialiserDepth_ >= initialiserDepthLimit)
            fail(init->line, "initialiser lists nest deeper than " + std::to_string(initialiserDepthLimit));
        struct Nested {
            unsigned& depth;
            explicit Nested(unsigned& d) : depth(d) { ++depth; }
            ~Nested() { --depth; }
        } nested(initialiserDepth_);
        init->kind = Init::List;
        // An empty list is allowed.
        if (accept(close))
            return init;
        for (;;) {
            init->items.push_back(initialiser());
            if (accept(close))
                return init;
            if (!accept(",")) {
                const std::string expected = "\",\" or \"" + close + "\" expected";
                fail(cursor_.peek().kind == Token::End ? expected + " at the end of the file"
                                                       : expected + " before \"" + cursor_.peek().text + "\"");
            }
            // A trailing comma before the closing bracket is accepted.
            if (accept(close))
                return init;
        }
    }
    // Accepts `&name` or `&name[i]`; the index may be negative, as in `&a[-1]`.
    if (accept("&")) {
        init->kind = Init::AddressOf;
        init->text = identifier("a variable name after &");
        if (accept("[")) {
            const bool negative = accept("-");
            if (cursor_.peek().kind != Token::Number)
                fail("an index expected");
            init->indexed = true;
            init->index = std::strtoll(cursor_.next().text.c_str(), nullptr, 0) * (negative ? -1 : 1);
            expect("]");
        }
        return init;
    }
    const Token& t = cursor_.peek();
    if (t.kind == Token::Word && (t.text == "true" || t.text == "false")) {
        init->kind = Init::Bool;
        init->text = cursor_.next().text;
        return init;
    }
    if (t.kind == Token::Word && (t.text == "NULL" || t.text == "nullptr")) {
        cursor_.next();
        init->kind = Init::Null;
        return init;
    }
    // An enumerator stands for its number, stored as decimal text.
    if (t.kind == Token::Word && enumerators_.count(t.text)) {
        init->kind = Init::Number;
        init->text = std::to_string(enumerators_.at(cursor_.next().text));
        return init;
    }
    // Any other word is taken as a variable's name, marked as indexed.
    if (t.kind == Token::Word) {
        // An array's name stands for the address of its first element.
        init->kind = Init::AddressOf;
        init->text = cursor_.next().text;
        init->indexed = true;
        return init;
    }
    if (t.kind == Token::Char) {
        init->kind = Init::Char;
        init->rawByte = t.rawByte;
        init->text = cursor_.next().text;
        return init;
    }
    if (t.kind == Token::String) {
        init->kind = Init::String;
        init->text = cursor_.next().text;
        // Adjacent strings are joined: `"ab" "cd"` becomes `abcd`.
        while (cursor_.peek().kind == Token::String) // adjacent strings join
            init->text += cursor_.next().text;
        return init;
    }
    std::string sign;
    // A `-` is kept in the text and a `+` is dropped.
    if (accept("-"))
        sign = "-";
    else
        accept("+");
    // A character literal with no sign has already returned above, so only a signed one reaches
    // this check.
    if (cursor_.peek().kind == Token::Char && !sign.empty()) {
        fail("a sign before a character literal");
    }
    if (cursor_.peek().kind == Token::Word && enumerators_.count(cursor_.peek().text)) {
        const std::int64_t v = enumerators_.at(cursor_.next().text);
        init->kind = Init::Number;
        // A signed enumerator is negated, so `-E` with E equal to 3 gives `-3`.
        init->text = sign.empty() ? std::to_string(v) : std::to_string(-v);
        return init;
    }
    if (cursor_.peek().kind != Token::Number)
        fail(cursor_.peek().kind == Token::End ? "a value expected"
                                               : "a value expected before \"" + cursor_.peek().text + "\"");
    init->kind = Init::Number;
    // The number keeps its spelling with the sign in front; it is converted to a value later.
    init->text = sign + cursor_.next().text;
    return init;
}
