#include "frontend/Cobol_Lexer.h"

#include <string>

#include "frontend/EE_DebuggerServices.h"
#include "frontend/EE_Exception.h"
#include "frontend/EE_MemberAccessList.h"
#include "frontend/EE_ParseException.h"
#include "frontend/EE_Parser.h"
#include "frontend/EE_StorageArena.h"
#include "frontend/EE_String.h"

namespace {

constexpr unsigned OfKind = 107;

bool isDigitChar(char c)
{
    return c >= '0' && c <= '9';
}

// Digits, E, an optional minus and digits (1E75, 2E-3): a floating literal
// written without a point, when no data item has that name.
bool looksLikeFloatWithoutPoint(const char* name)
{
    const char* p = name;
    while (isDigitChar(*p))
        ++p;
    if (p == name || *p++ != 'E')
        return false;
    if (*p == '-')
        ++p;
    const char* exponent = p;
    while (isDigitChar(*p))
        ++p;
    return p != exponent && *p == '\0';
}
constexpr unsigned InKind = 104;

// The upper-case form of a data name's spelling: full-width a-z (UTF-8
// EF BD 81..9A) become full-width A-Z (EF BC A1..BA), a-z become A-Z.
EE_String upperName(const char* spelling, unsigned length, EE_StorageArena& arena, bool fullWidth)
{
    const Cobol_Lexer::UCharTable& tables = Cobol_Lexer::caseTables();
    std::string text(spelling, length);
    for (unsigned i = 0; i < length; ++i) {
        unsigned char byte = static_cast<unsigned char>(spelling[i]);
        if (fullWidth && i >= 2 && static_cast<unsigned char>(spelling[i - 2]) == 0xEF &&
            static_cast<unsigned char>(spelling[i - 1]) == 0xBD) {
            unsigned char mapped = tables.dbcsUpper[byte];
            if (mapped != byte) {
                text[i - 1] = static_cast<char>(0xBC);
                text[i] = static_cast<char>(mapped);
                continue;
            }
        }
        text[i] = static_cast<char>(tables.upper[byte]);
    }
    EE_String out(text.data(), text.size(), &arena);
    return out;
}

// The verbs of COBOL statements other than MOVE, COMPUTE, SET and CALL: no
// data item can be named so, and a text that starts with one is a statement
// the expressions do not have.
bool isOtherStatement(const EE_String& word)
{
    static const char* const verbs[] = {
        "ACCEPT",  "ADD",        "ALLOCATE", "ALTER",     "CANCEL",   "CLOSE",  "CONTINUE", "DELETE",   "DISPLAY",
        "DIVIDE",  "ENTRY",      "EVALUATE", "EXEC",      "EXIT",     "FREE",   "GENERATE", "GO",       "GOBACK",
        "IF",      "INITIALIZE", "INITIATE", "INSPECT",   "INVOKE",   "JSON",   "MERGE",    "MULTIPLY", "OPEN",
        "PERFORM", "READ",       "RELEASE",  "RETURN",    "REWRITE",  "SEARCH", "SORT",     "START",    "STOP",
        "STRING",  "SUBTRACT",   "SUPPRESS", "TERMINATE", "UNSTRING", "WRITE",  "XML"};
    const std::string text(word.data(), word.length());
    for (const char* verb : verbs)
        if (text == verb)
            return true;
    return false;
}

} // namespace

Cobol_Lexer::UCharTable::UCharTable()
{
    for (unsigned c = 0; c < 256; ++c) {
        upper[c] = static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        dbcsUpper[c] = static_cast<unsigned char>(c >= 0x81 && c <= 0x9A ? c + 0x20 : c);
    }
}

const Cobol_Lexer::UCharTable& Cobol_Lexer::caseTables()
{
    // Made once, under the runtime's guard for statics, and never changed.
    static const UCharTable tables;
    return tables;
}

Cobol_Lexer::Cobol_Lexer(EE_Token* tokens, EE_DebuggerServices& services, EE_Parser& parser, unsigned int count)
    : dbgServices(&services),
      driver(&parser),
      cursor(nullptr),
      lexed(nullptr),
      slots(count + 1),
      count(count),
      current(nullptr),
      last(nullptr)
{
    EE_StorageArena& arena = services.storageArena();
    cursor = new (arena) Cursor{tokens, tokens};
    lexed = new (arena) EE_Token[slots];
    for (unsigned i = 0; i < slots; ++i)
        lexed[i].preset();
    current = lexed;
    last = lexed;
}

EE_Token* Cobol_Lexer::firstToken()
{
    current = lexed;
    last = lexed;
    cursor->current = cursor->first;
    lexToken();
    return current;
}

void Cobol_Lexer::advance()
{
    if (current + 1 >= lexed + slots)
        throw EE_Exception(EE_Exception::InternalFailure);
    if (current + 1 <= last) {
        ++current;
        return;
    }
    if (current != last)
        throw EE_Exception(EE_Exception::InternalFailure);
    ++current;
    last = current;
    // Past the end token the input stays on it: the grammar sees the end again
    // and nothing is read beyond the scanned tokens.
    if (cursor->current->kind != EE_Token::EndOfText && cursor->current + 1 < cursor->first + count)
        ++cursor->current;
    lexToken();
}

void Cobol_Lexer::lexToken()
{
    *current = *cursor->current;
    if (current->kind == EE_Token::Identifier) {
        EE_Name* name = expectId(nullptr);
        --cursor->current;
        current->kind = EE_Token::OtherName;
        current->value = name;
    }
    last = current;
}

EE_Name* Cobol_Lexer::expectId(EE_DeclarationStore* scope)
{
    EE_StorageArena& arena = dbgServices->storageArena();
    EE_Token* input = cursor->current;
    // Kept in the arena: it is the position text of a failed lookup.
    EE_String* name = new (arena) EE_String(upperName(input->spelling, input->length, arena, true), &arena);

    EE_Token* end = cursor->first + count;
    ++cursor->current;
    EE_MemberAccessList* qualifiers = new (arena) EE_MemberAccessList(arena);
    while (cursor->current < end && (cursor->current->kind == OfKind || cursor->current->kind == InKind)) {
        ++cursor->current;
        if (cursor->current >= end || cursor->current->kind != EE_Token::Identifier)
            throw EE_ParseException(EE_ParseException::NoSuchSymbol, name->data());
        EE_Token* qualifier = cursor->current;
        qualifiers->append(upperName(qualifier->spelling, qualifier->length, arena, false));
        ++cursor->current;
    }

    EE_Name* found = dbgServices->lookup(*name, *qualifiers, scope);
    if (found != nullptr)
        return found;
    if (input == cursor->first && qualifiers->first == nullptr && isOtherStatement(*name))
        throw EE_ParseException(EE_ParseException::UnsupportedStatement, name->data());
    // FUNCTION is a reserved word: it starts an intrinsic function, which the
    // expressions do not have, and names no data item.
    if (qualifiers->first == nullptr && std::string(name->data(), name->length()) == "FUNCTION") {
        const std::string at = std::string(input->spelling) + " (intrinsic functions are not supported)";
        throw EE_ParseException(EE_ParseException::SyntaxError,
                                (new (arena) EE_String(at.data(), at.size(), &arena))->data());
    }
    if (qualifiers->first != nullptr) {
        // A qualifier that names nothing is the name not defined; a name
        // defined elsewhere is not in its qualifiers.
        std::string written;
        for (EE_MemberAccessList::Link* q = qualifiers->first; q != nullptr; q = q->next) {
            if (!resolvesAlone(q->qualifier, scope))
                throw EE_ParseException(
                    EE_ParseException::NoSuchSymbol,
                    (new (arena) EE_String(q->qualifier.data(), q->qualifier.length(), &arena))->data());
            if (!written.empty())
                written += " OF ";
            written.append(q->qualifier.data(), q->qualifier.length());
        }
        if (resolvesAlone(*name, scope))
            throw EE_ParseException(EE_ParseException::NotInQualifier, name->data(),
                                    (new (arena) EE_String(written.data(), written.size(), &arena))->data());
    }
    // Digits, E and digits name nothing here: written as a floating literal
    // without the point its mantissa needs.
    if (qualifiers->first == nullptr && looksLikeFloatWithoutPoint(name->data()))
        throw EE_ParseException(EE_ParseException::FloatWithoutPoint, name->data());
    throw EE_ParseException(EE_ParseException::NoSuchSymbol, name->data());
}

bool Cobol_Lexer::resolvesAlone(const EE_String& name, EE_DeclarationStore* scope)
{
    EE_StorageArena& arena = dbgServices->storageArena();
    EE_String* alone = new (arena) EE_String(name.data(), name.length(), &arena);
    EE_MemberAccessList* none = new (arena) EE_MemberAccessList(arena);
    try {
        return dbgServices->lookup(*alone, *none, scope) != nullptr;
    } catch (const EE_ParseException& e) {
        // Several items of the name, or one the program has not allocated.
        return e.code == EE_ParseException::AmbiguousSymbol || e.code == EE_ParseException::NotAllocated;
    }
}
