/*
 * Splits the text of one COBOL statement or expression into an array of tokens for the COBOL
 * lexer, ending it with an end-of-text token that the returned count includes. preprocess skips
 * blanks and calls get once per token; get picks a form from the first one to three characters,
 * and its helpers scan names, quoted sequences, hex digits and numbers by moving one shared
 * position pointer. Literal tokens get their types from the debugger services, and numbers are
 * typed by their digit counts. Reserved words are found by a binary search of a sorted table. Scan
 * errors throw EE_ParseException with a position in the text, or with a copy of the literal kept
 * in the services' arena.
 */
#include "frontend/Cobol_Preprocessor.h"

#include <array>
#include <cstring>
#include <string>

#include "frontend/EE_DebuggerServices.h"
#include "frontend/EE_Exception.h"
#include "frontend/EE_ParseException.h"
#include "frontend/EE_StorageArena.h"

namespace {

// Each byte gets a set of class bits that can overlap: a decimal digit is also a hex digit, and
// 0-7 are also octal digits.
constexpr std::array<std::uint32_t, 256> makeCharClasses()
{
    // Bytes not set below stay 0 and belong to no class, so the NUL that ends the text is neither
    // blank nor part of a name.
    std::array<std::uint32_t, 256> t{};
    t[' '] = Cobol_Preprocessor::Blank;
    t['\t'] = Cobol_Preprocessor::Blank;
    for (int c = 'A'; c <= 'Z'; ++c)
        t[c] |= Cobol_Preprocessor::NameChar;
    for (int c = 'a'; c <= 'z'; ++c)
        t[c] |= Cobol_Preprocessor::NameChar;
    // Every byte from 0x80 through 0xFD counts as a name character, so the bytes of a multibyte
    // UTF-8 letter continue a name.
    for (int c = 0x80; c <= 0xFD; ++c)
        t[c] |= Cobol_Preprocessor::NameChar;
    for (int c = '0'; c <= '9'; ++c)
        t[c] |= Cobol_Preprocessor::HexDigit | Cobol_Preprocessor::Digit;
    for (int c = '0'; c <= '7'; ++c)
        t[c] |= Cobol_Preprocessor::OctalDigit;
    for (int c = 'A'; c <= 'F'; ++c)
        t[c] |= Cobol_Preprocessor::HexDigit;
    for (int c = 'a'; c <= 'f'; ++c)
        t[c] |= Cobol_Preprocessor::HexDigit;
    // These bytes may continue a name but never start one; the hyphen is why HIGH-VALUE scans as
    // one word.
    for (int c : {int('-'), int('_'), 0x0E, 0x0F})
        t[c] |= Cobol_Preprocessor::NameContinue;
    return t;
}

// Filled at build time: shared by every scanner on every thread and never
// changed.
constexpr std::array<std::uint32_t, 256> charClasses = makeCharClasses();

// Folds only ASCII A-Z; every other byte, bytes of 0x80 and above included, maps to itself.
constexpr std::array<unsigned char, 256> makeLowerTable()
{
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return t;
}

constexpr std::array<unsigned char, 256> lowerTable = makeLowerTable();

// The cast keeps bytes of 0x80 and above from indexing the table with a negative value.
bool isClass(char c, std::uint32_t bits)
{
    return (charClasses[static_cast<unsigned char>(c)] & bits) != 0;
}

bool isBlank(char c)
{
    return isClass(c, Cobol_Preprocessor::Blank);
}
bool isDigit(char c)
{
    return isClass(c, Cobol_Preprocessor::Digit);
}
bool isHex(char c)
{
    return isClass(c, Cobol_Preprocessor::HexDigit);
}
bool isLetter(char c)
{
    return isClass(c, Cobol_Preprocessor::NameChar);
}
// The bytes a name may hold after its first: letters, digits and the continuation bytes.
bool isNamePart(char c)
{
    return isClass(c, Cobol_Preprocessor::NameChar | Cobol_Preprocessor::Digit | Cobol_Preprocessor::NameContinue);
}
bool isDelimiter(char c)
{
    return c == '\'' || c == '"';
}
// A byte that may start a name after a shift-out.
bool startsAfterShiftOut(char c)
{
    // A shift-out counts as a name start only when one of these follows it; get checks that with
    // its next byte.
    return isLetter(c) || isDigit(c);
}

// Sorted by name (checked by the tests). Kind 134 marks the reserved words
// of forms the grammar does not take (class and sign conditions, relations
// written in words, ROUNDED, SET ... UP BY and DOWN BY): the grammar refuses
// them as not supported.
const Cobol_Preprocessor::ReservedWord reserved[] = {{"address", 7, 0, 127},
                                                     {"all", 3, 0, 101},
                                                     {"alphabetic", 10, 0, 134},
                                                     {"alphabetic-lower", 16, 0, 134},
                                                     {"alphabetic-upper", 16, 0, 134},
                                                     {"and", 3, 0, 37},
                                                     {"by", 2, 0, 130},
                                                     {"call", 4, 0, 128},
                                                     {"compute", 7, 0, 113},
                                                     {"content", 7, 0, 132},
                                                     {"down", 4, 0, 134},
                                                     {"equal", 5, 0, 134},
                                                     {"false", 5, 0, 12},
                                                     {"greater", 7, 0, 134},
                                                     {"high-value", 10, 0, 120},
                                                     {"high-values", 11, 0, 103},
                                                     {"in", 2, 0, 104},
                                                     {"is", 2, 0, 134},
                                                     {"length", 6, 0, 133},
                                                     {"less", 4, 0, 134},
                                                     {"low-value", 9, 0, 121},
                                                     {"low-values", 10, 0, 105},
                                                     {"move", 4, 0, 111},
                                                     {"negative", 8, 0, 134},
                                                     {"not", 3, 0, 40},
                                                     {"null", 4, 0, 122},
                                                     {"nulls", 5, 0, 106},
                                                     {"numeric", 7, 0, 134},
                                                     {"of", 2, 0, 107},
                                                     {"or", 2, 0, 38},
                                                     {"positive", 8, 0, 134},
                                                     {"quote", 5, 0, 123},
                                                     {"quotes", 6, 0, 108},
                                                     {"reference", 9, 0, 131},
                                                     {"rounded", 7, 0, 134},
                                                     {"set", 3, 0, 119},
                                                     {"space", 5, 0, 124},
                                                     {"spaces", 6, 0, 109},
                                                     {"than", 4, 0, 134},
                                                     {"to", 2, 0, 112},
                                                     {"true", 4, 0, 25},
                                                     {"up", 2, 0, 134},
                                                     {"using", 5, 0, 129},
                                                     {"zero", 4, 0, 125},
                                                     {"zeroes", 6, 0, 110},
                                                     {"zeros", 5, 0, 110}};

// The row count comes from the array itself, so adding a row needs no other change.
constexpr unsigned reservedRows = sizeof reserved / sizeof reserved[0];

// The token kinds of the literal forms.
constexpr unsigned HexAlphanumericLiteral = 102;
// These kinds are distinct from EE_Token::Literal; checkLiteralKind accepts all of them.
constexpr unsigned DbcsLiteral = 114;
constexpr unsigned AddressLiteral = 115;
constexpr unsigned NationalLiteral = 116;
constexpr unsigned HexNationalLiteral = 117;
constexpr unsigned NullTerminatedLiteral = 118;

// The most significant digits a fixed-point literal may have: as many as a
// data item or an intermediate result holds.
constexpr unsigned MaxFixedPointDigits = 31;
// The most decimal places such a literal may have when the zeros that start
// its fraction are not counted: as many as two intermediate results' digits.
constexpr unsigned MaxLiteralPlaces = 2 * MaxFixedPointDigits;

// Sets the token's spelling from its first character to the cursor when the
// scan of one token ends, normally or by an exception.
struct SpellingGuard {
    // The cursor is held by reference, so the destructor sees where the scan finally stopped.
    SpellingGuard(EE_Token& token, const char* first, const char*& cursor) : token(token), first(first), cursor(cursor)
    {}
    // This runs during stack unwinding too, so a token whose scan threw still spans every byte
    // consumed before the throw.
    ~SpellingGuard()
    {
        token.spelling = first;
        token.length = static_cast<unsigned>(cursor - first);
    }
    SpellingGuard(const SpellingGuard&) = delete;
    SpellingGuard& operator=(const SpellingGuard&) = delete;

    EE_Token& token;
    const char* first;
    const char*& cursor;
};

} // namespace

// Reads the compile-time class table for callers outside this file.
std::uint32_t Cobol_Preprocessor::charClass(unsigned char c)
{
    return charClasses[c];
}

// Gives the table and its row count through rows, so a caller can walk the rows in their sorted
// order.
const Cobol_Preprocessor::ReservedWord* Cobol_Preprocessor::reservedWords(unsigned& rows)
{
    rows = reservedRows;
    return reserved;
}

const unsigned char* Cobol_Preprocessor::CharTable()
{
    return lowerTable.data();
}

// Compares at most n bytes with ASCII case folded and returns the difference of the first unequal
// folded bytes. It stops early only when both strings end together, so "OF" and "of" compare 0.
int Cobol_Preprocessor::strnicmp(const char* a, const char* b, unsigned int n)
{
    for (unsigned i = 0; i < n; ++i) {
        int ca = lowerTable[static_cast<unsigned char>(a[i])];
        int cb = lowerTable[static_cast<unsigned char>(b[i])];
        if (ca != cb)
            return ca - cb;
        if (ca == 0)
            return 0;
    }
    return 0;
}

// Binary search over the sorted rows; kind is written only on a match, so a caller presets the
// kind it wants when nothing matches.
bool Cobol_Preprocessor::findReservedWord(const char* word, unsigned length, unsigned& kind)
{
    unsigned low = 0;
    unsigned high = reservedRows;
    while (low < high) {
        unsigned middle = (low + high) / 2;
        const ReservedWord& row = reserved[middle];
        // Only the common prefix is compared; when that prefix is equal the shorter word sorts
        // first. For "high-value" against "high-values", 10 bytes match and 10 < 11 gives -1, so
        // the search moves to the lower half.
        unsigned common = length < row.length ? length : row.length;
        int order = strnicmp(word, row.name, common);
        if (order == 0 && length == row.length) {
            kind = row.kind;
            return true;
        }
        if (order == 0)
            order = length < row.length ? -1 : 1;
        if (order < 0)
            high = middle;
        else
            low = middle + 1;
    }
    return false;
}

// A null text is read as an empty one, so the first scan throws a syntax error instead of reading
// through null.
Cobol_Preprocessor::Cobol_Preprocessor(const char* text, EE_DebuggerServices& services)
    : services(services), text(text != nullptr ? text : ""), length(0)
{
    // length counts the terminating NUL; preprocess checks its token count against it.
    length = static_cast<unsigned>(std::strlen(this->text)) + 1;
}

// count receives the number of tokens written, the end token included, which is the count the
// lexer works from.
void Cobol_Preprocessor::preprocess(EE_Token* tokens, unsigned& count)
{
    const char* p = text;
    while (isBlank(*p))
        ++p;
    // A text of only blanks names nothing to evaluate and is refused as incomplete.
    if (*p == '\0')
        throw EE_ParseException(EE_ParseException::SyntaxError, ""); // nothing to evaluate: incomplete

    unsigned n = 0;
    while (*p != '\0') {
        // Every token takes at least one character, so the bound is never
        // reached; the check guards the array all the same.
        if (n + 1 >= length)
            throw EE_Exception(EE_Exception::InternalFailure);
        get(tokens[n++], p);
        while (isBlank(*p))
            ++p;
    }
    // The end token is cleared with preset before its kind is set, so none of its fields keeps an
    // older value.
    EE_Token& end = tokens[n++];
    end.preset();
    end.kind = EE_Token::EndOfText;
    count = n;
}

// position is moved past the token. On every exit, normal or thrown, the guard sets the token's
// spelling from the first byte through the final position.
void Cobol_Preprocessor::get(EE_Token& token, const char*& position)
{
    // A token returns with this kind only when the scan starts at the end of the text.
    token.kind = EE_Token::NoToken;
    const char* start = position;
    const char*& p = position;
    SpellingGuard guard(token, start, p);
    char c = *p;

    if (c == '\0')
        return;

    // A quoted literal: n counts the characters of its value, a doubled delimiter giving one, so
    // 'IT''S' gives 4. The flag passed after n records whether the delimiter was a double quote.
    if (isDelimiter(c)) {
        const char* body = p + 1;
        unsigned n = scanSequence(p, c);
        token.kind = EE_Token::Literal;
        token.type = services.findOrCreateCharstringTypeDescriptor(EE_TypeDescriptor::AlphanumericString, n, c == '"',
                                                                   false, false, body);
        checkLiteralKind(token);
        return;
    }

    // A token of one character.
    auto single = [&](unsigned kind) {
        ++p;
        token.kind = kind;
    };
    switch (c) {
    case '(': return single(EE_Token::LeftParen);
    case ')': return single(EE_Token::RightParen);
    case ',': return single(EE_Token::Comma);
    case ':': return single(EE_Token::Colon);
    case ';': return single(EE_Token::CobolSemicolon);
    case '/': return single(EE_Token::Slash);
    case '=': return single(EE_Token::Assign);
    // Two stars make the power operator; one star is multiplication.
    case '*':
        ++p;
        if (*p == '*') {
            ++p;
            token.kind = EE_Token::CobolPower;
        } else {
            token.kind = EE_Token::Star;
        }
        return;
    case '<':
    case '>':
        ++p;
        if (*p == '=') {
            ++p;
            token.kind = c == '<' ? EE_Token::LessEqual : EE_Token::GreaterEqual;
        } else {
            token.kind = c == '<' ? EE_Token::Less : EE_Token::Greater;
        }
        return;
    case '+':
    case '-':
        // A sign directly followed by a digit or a point starts a signed number, so -5 is one
        // literal while - 5 is an operator and a number. A sign and a point with no digit fail in
        // fractionTail.
        if (isDigit(p[1]) || p[1] == '.') {
            Number number;
            number.start = start;
            number.signWritten = true;
            ++p;
            numberTail(token, p, number);
            return;
        }
        ++p;
        token.kind = c == '+' ? EE_Token::Plus : EE_Token::Minus;
        return;
    case '.':
        // A point starts a number only when a digit follows it, as in .5; otherwise it is the
        // separate point token.
        if (isDigit(p[1])) {
            Number number;
            number.start = start;
            numberTail(token, p, number);
            return;
        }
        ++p;
        token.kind = EE_Token::Dot;
        return;
    // An @ must be followed by a name start, or by a shift-out and a name start. The name's
    // spelling keeps the @ because the guard counts from the first byte.
    case '@': {
        const char* after = p + 1;
        if (!(startsAfterShiftOut(*after) || (*after == ShiftOut && startsAfterShiftOut(after[1])))) {
            // Moving the position past the @ makes the failed token's spelling cover it; the error
            // position is the byte after it.
            p = after;
            throw EE_ParseException(EE_ParseException::SyntaxError, after);
        }
        ++p;
        scanName(p);
        token.kind = EE_Token::Identifier;
        return;
    }
    default: break;
    }

    // The letters that open a literal form when a delimiter follows.
    char upper = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    char next = p[1];
    // G, a delimiter and a shift-out open a DBCS literal that carries its shift codes.
    if (upper == 'G' && isDelimiter(next) && p[2] == ShiftOut) {
        char delimiter = next;
        p += 2;
        const char* body = p;
        // The bytes from the shift-out through the next shift-in.
        scanSequence(p, ShiftIn);
        // The length counts every byte from the shift-out through the shift-in, both included.
        unsigned n = static_cast<unsigned>(p - body);
        // The shift-in must be followed at once by the same delimiter that opened the literal.
        if (*p != delimiter)
            throw EE_ParseException(EE_ParseException::SyntaxError, p);
        ++p;
        token.kind = DbcsLiteral;
        token.type = services.findOrCreateDbcsStringTypeDescriptor(EE_TypeDescriptor::DbcsString, n, delimiter == '"',
                                                                   false, false, body);
        checkLiteralKind(token);
        return;
    }
    // Without a shift-out, the literal counts as DBCS only when some byte before the closing
    // delimiter is 0x80 or above.
    if (upper == 'G' && isDelimiter(next)) {
        // DBCS characters typed alone (the host's text is UTF-8): the
        // conversion to a code page with DBCS characters supplies the shift
        // codes, which the literal's value then drops.
        const char* end = p + 2;
        bool wide = false;
        for (; *end != '\0' && *end != next; ++end)
            wide = wide || static_cast<unsigned char>(*end) >= 0x80;
        // The value's length is the byte count between the delimiters.
        if (wide && *end == next) {
            const char* body = p + 2;
            p = end + 1;
            token.kind = DbcsLiteral;
            token.type = services.findOrCreateDbcsStringTypeDescriptor(
                EE_TypeDescriptor::DbcsString, static_cast<unsigned>(end - body), next == '"', false, false, body);
            checkLiteralKind(token);
            return;
        }
        // A DBCS literal without its shift codes: refused saying what the
        // form needs, not taken for the data name G before a literal.
        const std::string written(p, static_cast<std::size_t>(end - p) + (*end != '\0' ? 1 : 0));
        const std::string text = written + dbcsLiteralForm;
        char* kept = new (services.storageArena()) char[text.size() + 1];
        std::memcpy(kept, text.c_str(), text.size() + 1);
        throw EE_ParseException(EE_ParseException::SyntaxError, kept);
    }
    // H and a delimiter give an address literal, typed as a pointer to void; scanHexDigits checks
    // the digits and the closing delimiter.
    if (upper == 'H' && isDelimiter(next)) {
        ++p;
        scanHexDigits(p, next, start);
        token.kind = AddressLiteral;
        token.type = services.pointerToVoidTypeDescriptor();
        checkLiteralKind(token);
        return;
    }
    // N and a delimiter give a national literal whose length is the character count from
    // scanSequence.
    if (upper == 'N' && isDelimiter(next)) {
        ++p;
        const char* body = p + 1;
        unsigned n = scanSequence(p, next);
        token.kind = NationalLiteral;
        token.type = services.findOrCreateNationalStringTypeDescriptor(EE_TypeDescriptor::NationalString, n,
                                                                       next == '"', false, false, body);
        checkLiteralKind(token);
        return;
    }
    // NX literal: the digits must come in groups of 4, and the length passed is half the digit
    // count, so NX'0041' has 4 digits and gives 2.
    if (upper == 'N' && (next == 'X' || next == 'x') && isDelimiter(p[2])) {
        char delimiter = p[2];
        p += 2;
        unsigned digits = scanHexDigits(p, delimiter, start, 4);
        token.kind = HexNationalLiteral;
        token.type = services.findOrCreateNationalStringTypeDescriptor(EE_TypeDescriptor::NationalString, digits / 2,
                                                                       delimiter == '"', true, false, nullptr);
        checkLiteralKind(token);
        return;
    }
    // X literal: the digits must come in pairs, and the length is half the digit count, so X'C1C2'
    // gives 2.
    if (upper == 'X' && isDelimiter(next)) {
        ++p;
        unsigned digits = scanHexDigits(p, next, start, 2);
        token.kind = HexAlphanumericLiteral;
        token.type = services.findOrCreateCharstringTypeDescriptor(EE_TypeDescriptor::AlphanumericString, digits / 2,
                                                                   next == '"', true, false, nullptr);
        checkLiteralKind(token);
        return;
    }
    // Z literal: the length counts one byte more than the characters written, so Z'AB' gives 3,
    // and the flag after the hex flag is set.
    if (upper == 'Z' && isDelimiter(next)) {
        ++p;
        const char* body = p + 1;
        unsigned n = scanSequence(p, next);
        token.kind = NullTerminatedLiteral;
        token.type = services.findOrCreateCharstringTypeDescriptor(EE_TypeDescriptor::AlphanumericString, n + 1,
                                                                   next == '"', false, true, body);
        checkLiteralKind(token);
        return;
    }

    // A leading digit starts either a number or a data name; the byte after the digits decides
    // which.
    if (isDigit(c)) {
        const char* digits = p;
        while (isDigit(*p))
            ++p;
        // 1E+75: no data name holds a plus sign; a floating literal without
        // the point its mantissa needs.
        if ((*p == 'E' || *p == 'e') && p[1] == '+' && isDigit(p[2])) {
            // The text kept for the error runs from the token's first byte through the exponent
            // digits, and is copied into the arena so the exception can hold it.
            const char* end = p + 2;
            while (isDigit(*end))
                ++end;
            const auto length = static_cast<std::size_t>(end - start);
            char* kept = new (services.storageArena()) char[length + 1];
            std::memcpy(kept, start, length);
            kept[length] = '\0';
            throw EE_ParseException(EE_ParseException::FloatWithoutPoint, kept);
        }
        // A point, or a byte that cannot continue a name, makes this a number; the position goes
        // back so numberTail counts the digits again.
        if (*p == '.' || !isNamePart(*p)) {
            Number number;
            number.start = start;
            p = digits;
            numberTail(token, p, number);
            return;
        }
        // A data name that begins with digits: it needs a letter somewhere.
        scanName(p);
        bool letter = false;
        for (const char* q = start; q < p; ++q)
            if (isLetter(*q))
                letter = true;
        // A digit-started word with no letter, such as 12-34, cannot be a data name and is
        // reported as an unknown symbol.
        if (!letter)
            throw EE_ParseException(EE_ParseException::NoSuchSymbol, start);
        token.kind = EE_Token::Identifier;
        return;
    }

    if (isLetter(c) || (c == ShiftOut && startsAfterShiftOut(next))) {
        scanName(p);
        // The kind stays Identifier unless findReservedWord finds the word, since it writes kind
        // only on a match.
        unsigned kind = EE_Token::Identifier;
        findReservedWord(start, static_cast<unsigned>(p - start), kind);
        token.kind = kind;
        return;
    }

    // No form starts with this byte; the error names its position.
    throw EE_ParseException(EE_ParseException::SyntaxError, p);
}

void Cobol_Preprocessor::scanName(const char*& p)
{
    while (isNamePart(*p))
        ++p;
}

// Counts the integer digits; a point hands the rest to fractionTail, and only a signed number can
// reach the exponent check below, because an unsigned 1E5 is scanned as a name.
void Cobol_Preprocessor::numberTail(EE_Token& token, const char*& p, Number& number)
{
    while (isDigit(*p)) {
        ++p;
        ++number.integerDigits;
    }
    if (*p == '.') {
        ++p;
        fractionTail(token, p, number);
        return;
    }
    // +1E5: a floating literal's mantissa needs its point (+1.0E5).
    if (number.signWritten && (*p == 'E' || *p == 'e')) {
        floatTail(p, number);
        // The error text runs from the sign through the exponent and is copied into the arena for
        // the exception.
        const auto length = static_cast<std::size_t>(p - number.start);
        char* kept = new (services.storageArena()) char[length + 1];
        std::memcpy(kept, number.start, length);
        kept[length] = '\0';
        throw EE_ParseException(EE_ParseException::FloatWithoutPoint, kept);
    }
    // number.end marks the byte after the last digit; fixedPointTail reads back from it to find
    // trailing zeros.
    number.end = p;
    fixedPointTail(token, number);
}

void Cobol_Preprocessor::fractionTail(EE_Token& token, const char*& p, Number& number)
{
    while (isDigit(*p)) {
        ++p;
        ++number.fractionDigits;
    }
    // A sign and a point alone are no number.
    if (number.integerDigits + number.fractionDigits == 0)
        throw EE_ParseException(EE_ParseException::SyntaxError, p);
    // An exponent is accepted after a fraction, so 1.5E3 is a floating literal.
    if (*p == 'E' || *p == 'e')
        floatTail(p, number);
    number.end = p;
    fixedPointTail(token, number);
}

// Steps over the E and an optional sign; at least one exponent digit must follow, so 1.5E is
// refused at the byte after the E.
void Cobol_Preprocessor::floatTail(const char*& p, Number& number)
{
    ++p;
    if (*p == '+' || *p == '-')
        ++p;
    if (!isDigit(*p))
        throw EE_ParseException(EE_ParseException::SyntaxError, p);
    while (isDigit(*p))
        ++p;
    number.floating = true;
}

void Cobol_Preprocessor::fixedPointTail(EE_Token& token, Number& number)
{
    token.kind = EE_Token::Literal;
    if (number.floating) {
        token.type = services.doubleTypeDescriptor();
        checkLiteralKind(token);
        return;
    }
    unsigned digits = number.integerDigits + number.fractionDigits;
    // Only a literal of more than 31 digits is retyped; a shorter literal keeps its zeros in its
    // digit count.
    if (digits > MaxFixedPointDigits) {
        // Leading zeros and zeros at the end of the fraction hold no digit
        // of the value: a literal that has no more than 31 others is typed
        // by those (its value is read without the zeros).
        const char* first = number.start;
        // Skips the sign or point at the start so that the leading-zero count starts at the first
        // digit.
        while (first < number.end && !isDigit(*first))
            ++first;
        unsigned leading = 0;
        while (leading < number.integerDigits && first[leading] == '0')
            ++leading;
        unsigned trailing = 0;
        while (trailing < number.fractionDigits && number.end[-1 - static_cast<int>(trailing)] == '0')
            ++trailing;
        // Example: 30 zeros then 12.50 has 32 integer and 2 fraction digits, 34 in all; removing
        // 30 leading and 1 trailing zero leaves 2 and 1, so 3 digits with a scale of -1.
        number.integerDigits -= leading;
        number.fractionDigits -= trailing;
        digits = number.integerDigits + number.fractionDigits;
        // A literal made only of zeros still gets one integer digit, so it is typed with one digit
        // and not zero.
        if (digits == 0) {
            number.integerDigits = 1;
            digits = 1;
        }
        // Without integer digits the zeros that start the fraction hold no
        // digit either (0.000...001 has one): the literal is typed by the
        // digits after them, its scale keeping the places, as a data item
        // with P positions left of its digits is (VPP9).
        if (digits > MaxFixedPointDigits && number.integerDigits == 0 && number.fractionDigits <= MaxLiteralPlaces) {
            const char* point = number.start;
            while (point < number.end && *point != '.')
                ++point;
            unsigned zeros = 0;
            while (zeros < number.fractionDigits && point[1 + zeros] == '0')
                ++zeros;
            // Example: a fraction of 45 digits, 20 of them leading zeros, becomes 25 digits; the
            // scale below stays -45.
            if (number.fractionDigits - zeros <= MaxFixedPointDigits)
                digits = number.fractionDigits - zeros;
        }
    }
    // More digits than an item or an intermediate result holds: the literal
    // is a floating-point value, which only an operation in floating point
    // may take (the analysis refuses it in a fixed-point one, naming the
    // limit).
    if (digits > MaxFixedPointDigits) {
        token.type = services.doubleTypeDescriptor();
        checkLiteralKind(token);
        return;
    }
    // Example: 123.45 gives 5 digits and scale -2 as fixed-point binary; 19 or more digits are
    // typed as packed decimal.
    EE_TypeDescriptor::Kind kind = digits < 19 ? EE_TypeDescriptor::FixedPointBinary : EE_TypeDescriptor::PackedDecimal;
    token.type = services.findOrCreateFixedPointTypeDescriptor(kind, digits, -static_cast<int>(number.fractionDigits),
                                                               number.signWritten, EE_DecimalSignNone);
    checkLiteralKind(token);
}

// Scans a delimited sequence and returns its character count, each doubled delimiter counting as
// one. The position ends past the closing delimiter, and a text that ends first is a syntax error
// at its NUL.
unsigned Cobol_Preprocessor::scanSequence(const char*& p, char delimiter)
{
    // With the shift-in as delimiter the scan starts inside the sequence.
    if (delimiter != ShiftIn)
        ++p;
    unsigned n = 0;
    for (;;) {
        if (*p == '\0')
            throw EE_ParseException(EE_ParseException::SyntaxError, p);
        if (*p == delimiter) {
            if (delimiter != ShiftIn && p[1] == delimiter) {
                p += 2;
                ++n;
                continue;
            }
            ++p;
            if (delimiter == ShiftIn)
                ++n; // the shift-in belongs to the sequence
            return n;
        }
        ++p;
        ++n;
    }
}

// Like scanSequence, but the count is in characters: a backslash escape counts as one, and other
// characters are measured by the services' mblen, a result below 1 being taken as 1.
unsigned Cobol_Preprocessor::scanMBSequence(const char*& p, char delimiter)
{
    ++p;
    unsigned n = 0;
    for (;;) {
        if (*p == '\0')
            throw EE_ParseException(EE_ParseException::SyntaxError, p);
        if (*p == delimiter) {
            if (p[1] == delimiter) {
                p += 2;
                ++n;
                continue;
            }
            ++p;
            return n;
        }
        if (*p == '\\') {
            scanEscapeSequence(p);
            ++n;
            continue;
        }
        // The step stops at the NUL even when mblen claims more bytes, so the next pass reports
        // the unterminated sequence.
        int bytes = services.mblen(p);
        if (bytes < 1)
            bytes = 1;
        // Never step over the end of the text.
        for (int i = 0; i < bytes && *p != '\0'; ++i)
            ++p;
        ++n;
    }
}

// Accepts only the escape letters listed below; any other byte after the backslash is a syntax
// error at that byte. An escape that ends the text is also refused, because no closing delimiter
// can follow.
void Cobol_Preprocessor::scanEscapeSequence(const char*& p)
{
    ++p;
    switch (*p) {
    case '"':
    case '\'':
    case '?':
    case '\\':
    case 'a':
    case 'b':
    case 'f':
    case 'n':
    case 'r':
    case 't':
    case 'v':
        ++p;
        if (*p == '\0')
            throw EE_ParseException(EE_ParseException::SyntaxError, p);
        return;
    default: throw EE_ParseException(EE_ParseException::SyntaxError, p);
    }
}

// Called with the position on the opening delimiter, which is skipped first. The result is the
// count of hex digits, which must be a multiple of unit; example: X'ABC' has 3 digits, 3 % 2 is 1,
// so the literal is refused, with the text X'ABC' kept in the arena as the error's text.
unsigned Cobol_Preprocessor::scanHexDigits(const char*& p, char delimiter, const char* start, unsigned unit)
{
    ++p;
    unsigned digits = 0;
    while (isHex(*p)) {
        ++p;
        ++digits;
    }
    // A byte that is neither a hex digit nor the closing delimiter makes the literal bad; the
    // error names the literal from its first byte.
    if (*p != delimiter)
        throw EE_ParseException(EE_ParseException::BadLiteral, start);
    ++p;
    // A digit left over would be lost: the literal is refused, named alone.
    if (digits % unit != 0) {
        const auto length = static_cast<std::size_t>(p - start);
        char* literal = new (services.storageArena()) char[length + 1];
        std::memcpy(literal, start, length);
        literal[length] = '\0';
        throw EE_ParseException(EE_ParseException::BadHexLiteral, literal);
    }
    return digits;
}

// Each branch of get that makes a literal ends here; a kind outside these literal forms, TRUE and
// FALSE throws an internal failure instead of handing the grammar a typed token of another kind.
void Cobol_Preprocessor::checkLiteralKind(const EE_Token& token)
{
    switch (token.kind) {
    case EE_Token::Literal:
    case HexAlphanumericLiteral:
    case DbcsLiteral:
    case AddressLiteral:
    case NationalLiteral:
    case HexNationalLiteral:
    case NullTerminatedLiteral:
    case EE_Token::KwFalse:
    case EE_Token::KwTrue: return;
    default: throw EE_Exception(EE_Exception::InternalFailure);
    }
}
