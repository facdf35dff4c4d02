/*
 * Reads COBOL data description entries, and SQL host variable lines, into the simulated host as
 * static storage with initial values and host type records. read first turns the lines into word,
 * quoted-literal and period tokens; entry then builds one tree of Entry records per 01 or 77 item,
 * nesting levels 02 to 49 by number and hanging level-88 condition names under the latest data
 * item. After all entries are read, each record is analysed (category, length, offsets and host
 * types, bottom-up) and then built (its image placed in memory and its names declared), in file
 * order. That order lets a REDEFINES record find the offset of the earlier record it redefines.
 * countTables runs last, because the size expressions of OCCURS DEPENDING ON tables read the
 * count's address, which build sets; SQL lines are placed and declared as soon as they are read.
 */
#include "testhost/CobolEntryReader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <optional>

#include "Engine/eval/common/services/CLocaleNumbers.h"
#include "testhost/DebuggeeLayout.h"
#include "testhost/DecimalImages.h"
#include "testhost/DwarfExpression.h"
#include "testhost/FloatImages.h"
#include "testhost/ProgramFile.h"
#include "testhost/TestHost.h"

// A token of the entry text: a word, a quoted literal with its prefix letter, or the period that
// ends an entry; End closes the stream and carries the last line's number, so an error at the end
// still names a line.
struct CobolEntryReader::Token {
    enum Kind {
        End,
        Word,
        Quoted,
        Period
    } kind = End;
    std::string text{}; // words in upper case; quoted: the contents
    char prefix = 0;    // quoted: 'X', 'N', 'G' or 0
    int line = 0;
};

// A value as clauses read it: number text, the characters of a quoted literal, hexadecimal digits,
// or a figurative constant (ZERO, SPACE, HIGH-VALUE, LOW-VALUE) that carries no text.
struct CobolEntryReader::Literal {
    enum Kind {
        Number,
        Text,
        Hex,
        Zero,
        Space,
        High,
        Low
    } kind = Number;
    std::string text{}; // number text, or the characters
    // Set from an N prefix; literal only sets it, and dbcs, for quoted tokens.
    bool national = false;
    bool dbcs = false; // G'..'
    int line = 0;
};

// One data description entry; the clauses fill the fields down to parent, and analyse and build
// fill the rest. children keep the reading order and hold both subordinate data items and level-88
// condition names.
struct CobolEntryReader::Entry {
    int line = 0;
    int level = 0;
    std::string name{};         // empty: FILLER
    std::string redefines{};    // REDEFINES: the item whose storage it shares
    Entry* redefined = nullptr; // that item, once found
    std::string picture{};
    enum Usage {
        Display,
        Binary,
        Packed,
        Comp1,
        Comp2,
        National,
        Index,
        Display1 // DISPLAY-1: DBCS
    } usage = Display;
    // Lets clauses refuse a second USAGE, and analyse refuse USAGE on a group.
    bool usageGiven = false;
    // These three flags come from SIGN [IS] LEADING or TRAILING [SEPARATE [CHARACTER]]; analyse
    // turns them into sign.
    bool signGiven = false;
    bool signLeading = false;
    bool signSeparate = false;
    bool justified = false;                // JUSTIFIED RIGHT
    // 0 means the entry is no table; size() then counts one occurrence. With OCCURS min TO max
    // this holds max.
    unsigned occurs = 0;                   // the most occurrences
    // Stays 0 unless OCCURS has TO; the size expression of countTables checks the count against
    // it.
    unsigned occursMin = 0;                // OCCURS min TO max
    std::string dependingOn{};             // OCCURS DEPENDING ON: the count's item
    std::vector<std::string> indexNames{}; // INDEXED BY
    std::optional<Literal> value{};
    // Each pair is a value and, for THRU or THROUGH, the high end of its range.
    std::vector<std::pair<Literal, std::optional<Literal>>> conditions{}; // level 88
    std::vector<std::unique_ptr<Entry>> children{};
    // Null for 01 and 77 records; a condition name's parent is its data item.
    Entry* parent = nullptr;

    // What analyse makes of it.
    enum Category {
        Group,
        Alphanumeric,
        AlphanumericEdited,
        Numeric,
        NumericEdited,
        ExternalFloat,
        NationalText,
        NationalEdited,
        DbcsText,
        DbcsEdited,
        Float,
        IndexItem
    } category = Group;
    // The digit positions: the 9s of a numeric picture, or the 9, Z, * and later floating symbols
    // of a numeric-edited one.
    unsigned digits = 0;
    // The power of ten of the last digit: S999V99 gives -2, 99PP gives 2, PP99 gives -4.
    int scale = 0;
    bool isSigned = false;
    TN_DecimalSign sign = TN_SignNone;
    // Bytes of one occurrence; for a group, the sum of its non-redefining children's sizes.
    std::uint32_t length = 0; // one occurrence
    TYPE_INDEX dataType{};    // one occurrence, without condition names
    TYPE_INDEX type{};        // as declared: with condition names, tables
    // A redefining item takes the offset of the item it redefines; a record's offset is where
    // layout placed its image.
    std::uint64_t offset = 0; // in its parent's occurrence; a record's, in the section
    // Set by build for a record and by declare for each subordinate item; a table's address is
    // that of its first occurrence.
    std::uint64_t address = 0;
    // Stays null for FILLER items and for the items of a FILLER record, which declare gives no
    // qualifier.
    _SYMBOL_ENTRY* symbol = nullptr;

    // Bytes of all occurrences: length 5 with OCCURS 10 gives 50.
    std::uint64_t size() const { return std::uint64_t(length) * (occurs ? occurs : 1); }
    bool isCondition() const { return level == 88; }
};

namespace {

// FILLER entries keep an empty name; error texts print them as FILLER.
std::string nameOf(const CobolEntryReader::Entry& e)
{
    return e.name.empty() ? std::string("FILLER") : e.name;
}

// The cast to unsigned char keeps toupper defined for bytes above 0x7F.
std::string upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// True for an optional sign, digits and at most one point with at least one digit: "+1.5" and "7."
// pass, "." and "1.2.3" do not.
bool isNumber(const std::string& s)
{
    size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    bool digit = false, point = false;
    for (; i < s.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(s[i])))
            digit = true;
        else if (s[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    // A sign or point alone has no digit and is no number.
    return digit;
}

// A floating-point literal: a mantissa as isNumber takes it, E and a signed
// or unsigned integer exponent (1.0E17, -2.5E-3).
bool isFloatNumber(const std::string& s)
{
    // Only the first E splits the text; "1.5E" has an empty exponent and fails.
    const size_t e = s.find('E');
    if (e == std::string::npos || !isNumber(s.substr(0, e)))
        return false;
    std::string exponent = s.substr(e + 1);
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-'))
        exponent.erase(0, 1);
    // At most four exponent digits, with one optional sign.
    return !exponent.empty() && exponent.size() <= 4 && exponent.find_first_not_of("0123456789") == std::string::npos;
}

// UTF-8 to UTF-16 big-endian.
std::vector<std::uint8_t> utf16(const std::string& text, int line)
{
    // Decodes each UTF-8 sequence to a code point and writes it as one big-endian 16-bit unit, or
    // as a surrogate pair above U+FFFF.
    std::vector<std::uint8_t> out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The sequence length from its lead byte; a continuation byte (0x80 to 0xBF) in lead
        // position gives 0 and an error.
        unsigned n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        if (n == 0 || i + n > text.size())
            throw ProgramFileError(line, "bad UTF-8 text");
        // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
        // for four.
        std::uint32_t cp = n == 1 ? c : c & (0x7F >> n);
        // Each following byte adds its low six bits.
        for (unsigned k = 1; k < n; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += n;
        auto unit = [&out](std::uint32_t u) {
            out.push_back(static_cast<std::uint8_t>(u >> 8));
            out.push_back(static_cast<std::uint8_t>(u));
        };
        // Example: U+1F600 less 0x10000 is 0xF600; its top ten bits 0x3D give the unit D83D and
        // its low ten bits 0x200 give DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            unit(0xD800 + (cp >> 10));
            unit(0xDC00 + (cp & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return out;
}

// Two hexadecimal digits make each byte: "C1F0" gives 0xC1, 0xF0; an odd count or a non-hex
// character is an error of the line.
std::vector<std::uint8_t> hexBytes(const std::string& hex, int line)
{
    if (hex.size() % 2 != 0)
        throw ProgramFileError(line, "X'" + hex + "' has an odd number of hexadecimal digits");
    std::vector<std::uint8_t> out;
    for (size_t i = 0; i < hex.size(); i += 2) {
        const std::string pair = hex.substr(i, 2);
        if (!std::isxdigit(static_cast<unsigned char>(pair[0])) || !std::isxdigit(static_cast<unsigned char>(pair[1])))
            throw ProgramFileError(line, "X'" + hex + "' holds a character that is no hexadecimal digit");
        out.push_back(static_cast<std::uint8_t>(std::strtoul(pair.c_str(), nullptr, 16)));
    }
    return out;
}

// The DBCS characters of text a code page converted: between a shift-out
// (0x0E) and a shift-in (0x0F), which the item does not hold. A page without
// DBCS characters, or a single-byte character in the text, gives none.
std::vector<std::uint8_t> dbcsCharacters(const std::vector<std::uint8_t>& converted, const std::string& literal,
                                         int line)
{
    // Walks the converted bytes keeping those between shift-out and shift-in; any byte outside
    // such a pair means the literal held a single-byte character.
    std::vector<std::uint8_t> out;
    bool inside = false;
    for (const std::uint8_t b : converted) {
        if (b == 0x0E && !inside)
            inside = true;
        else if (b == 0x0F && inside)
            inside = false;
        else if (inside)
            out.push_back(b);
        else
            throw ProgramFileError(line, literal + " holds a character that is no DBCS character of the program's "
                                                   "code page (DBCS items need a code page such as 930 or 939)");
    }
    // An unclosed shift-out, or an odd byte count, cannot be whole two-byte characters.
    if (inside || out.size() % 2 != 0)
        throw ProgramFileError(line, literal + ": bad DBCS text in the program's code page");
    return out;
}

// Expands repetitions: "S9(3)V9(2)" is "S999V99".
std::string expandPicture(const std::string& picture, int line)
{
    // Upper-cases each symbol and repeats the symbol before "(n)" to n copies in all; the count
    // must be 1 to 9999 and follow a symbol.
    std::string out;
    for (size_t i = 0; i < picture.size(); ++i) {
        if (picture[i] == '(') {
            const size_t close = picture.find(')', i);
            if (out.empty() || close == std::string::npos)
                throw ProgramFileError(line, "bad repetition in PIC " + picture);
            const std::string count = picture.substr(i + 1, close - i - 1);
            if (count.empty() || count.find_first_not_of("0123456789") != std::string::npos || count.size() > 4)
                throw ProgramFileError(line, "bad repetition in PIC " + picture);
            const unsigned n = static_cast<unsigned>(std::stoul(count));
            if (n == 0)
                throw ProgramFileError(line, "bad repetition in PIC " + picture);
            // The symbol already written counts once, so X(3) appends two more X's.
            out.append(n - 1, out.back());
            i = close;
        } else {
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(picture[i])));
        }
    }
    return out;
}

} // namespace

CobolEntryReader::CobolEntryReader(DebuggeeLayout& layout, ProgramFile& program, LCC_Eval_Context_Info& context)
    : layout_(layout), program_(program), context_(context)
{}

// Defined here, where Entry is complete, so the unique_ptrs of entries can be destroyed.
CobolEntryReader::~CobolEntryReader() = default;

// Errors name the line of the token the cursor stands on.
void CobolEntryReader::fail(const std::string& what) const
{
    throw ProgramFileError(cursor_.peek().line, what);
}

// Tokenises every line first, then reads entries until End, then analyses and builds each record,
// and only then gives counted tables their sizes.
void CobolEntryReader::read(const std::vector<std::pair<int, std::string>>& lines)
{
    int lastLine = 0;
    for (const auto& [line, text] : lines) {
        lastLine = line;
        size_t i = 0;
        while (i < text.size()) {
            if (std::isspace(static_cast<unsigned char>(text[i]))) {
                ++i;
                continue;
            }
            // "*>" ends the line's text, but only where a token would start; inside a word it
            // stays part of the word.
            if (text.compare(i, 2, "*>") == 0)
                break;
            Token t;
            t.line = line;
            char prefix = 0;
            // X, N or G directly before a quote is the literal's prefix; a letter before anything
            // else starts a word.
            if ((text[i] == 'X' || text[i] == 'x' || text[i] == 'N' || text[i] == 'n' || text[i] == 'G' ||
                 text[i] == 'g') &&
                i + 1 < text.size() && (text[i + 1] == '\'' || text[i + 1] == '"')) {
                prefix = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
                ++i;
            }
            if (text[i] == '\'' || text[i] == '"') {
                const char quote = text[i++];
                std::string contents;
                bool closed = false;
                while (i < text.size()) {
                    if (text[i] == quote) {
                        // A doubled quote inside the literal stands for one quote character and
                        // does not close it.
                        if (i + 1 < text.size() && text[i + 1] == quote) { // a doubled quote stands for one
                            contents += quote;
                            i += 2;
                            continue;
                        }
                        closed = true;
                        ++i;
                        break;
                    }
                    contents += text[i++];
                }
                if (!closed)
                    throw ProgramFileError(line, "unterminated literal");
                t.kind = Token::Quoted;
                t.text = contents;
                t.prefix = prefix;
                cursor_.tokens().push_back(t);
                continue;
            }
            // A word runs up to whitespace or a quote, so commas and periods stay inside it until
            // the checks below.
            const size_t b = i;
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) && text[i] != '\'' &&
                   text[i] != '"')
                ++i;
            std::string word = text.substr(b, i - b);
            bool period = false;
            // A trailing period becomes its own Period token, so "VALUE 5." gives the word 5 and a
            // period, while "1.5" keeps its point.
            if (word.size() > 1 && word.back() == '.') {
                word.pop_back();
                period = true;
            } else if (word == ".") {
                word.clear();
                period = true;
            }
            // One trailing comma or semicolon is dropped after the period, so "A,." yields A and a
            // period.
            if (!word.empty() && (word.back() == ',' || word.back() == ';')) // separators
                word.pop_back();
            // A word that was only a separator or a lone period adds no Word token.
            if (!word.empty()) {
                t.kind = Token::Word;
                t.text = word;
                cursor_.tokens().push_back(t);
            }
            if (period) {
                Token p;
                p.kind = Token::Period;
                p.line = line;
                cursor_.tokens().push_back(p);
            }
        }
    }
    // The End token lets peek stop every loop at the end of input.
    Token end;
    end.line = lastLine;
    cursor_.tokens().push_back(end);

    // Each call consumes one entry, one skipped DIVISION or SECTION header, or one SQL line,
    // through its period.
    while (cursor_.peek().kind != Token::End)
        entry();
    // analyse must precede build, which reads lengths and types; records are built in file order,
    // so a REDEFINES record finds its target's offset already set.
    for (const std::unique_ptr<Entry>& record : records_) {
        analyse(*record);
        build(*record);
    }
    // Runs after every record is built, since the size expressions read the count item's address.
    countTables();
}

// The item a REDEFINES names: the data item just before the entry at its
// level, or the item that one redefines in turn (several entries may
// redefine one item, one after the other).
CobolEntryReader::Entry* CobolEntryReader::redefinedItem(const Entry& e,
                                                         const std::vector<std::unique_ptr<Entry>>& before) const
{
    // The search skips condition names, which are children of the same parent; the nearest
    // preceding data item is the candidate.
    Entry* previous = nullptr;
    for (auto it = before.rbegin(); it != before.rend() && previous == nullptr; ++it)
        if (!(*it)->isCondition())
            previous = it->get();
    // When that item redefines another, its target is taken, so several entries in a row may
    // redefine one item. By this rule redefined always names an item that itself redefines
    // nothing.
    Entry* item = previous != nullptr && previous->redefined != nullptr ? previous->redefined : previous;
    // The target must have the entry's level and the name REDEFINES gives; names are compared in
    // upper case.
    if (item == nullptr || item->level != e.level || item->name != e.redefines)
        throw ProgramFileError(e.line, "REDEFINES " + e.redefines +
                                           ": the item redefined must be the data item just before, at the same level");
    return item;
}

// Compares word tokens in upper case, so callers pass upper-case words; consumes the token only on
// a match.
bool CobolEntryReader::acceptWord(const char* word)
{
    if (cursor_.peek().kind == Token::Word && upper(cursor_.peek().text) == word) {
        cursor_.next();
        return true;
    }
    return false;
}

// End counts as a period, so clause loops stop at the end of input and entry then reports the
// missing period.
bool CobolEntryReader::atPeriod() const
{
    return cursor_.peek().kind == Token::Period || cursor_.peek().kind == Token::End;
}

void CobolEntryReader::entry()
{
    const Token& first = cursor_.peek();
    if (first.kind != Token::Word)
        fail(first.kind == Token::Period ? "a period without an entry" : "a level number expected");
    const std::string head = upper(first.text);
    // An SQL line declares a host variable instead of a data entry.
    if (head == "SQL") {
        sqlLine();
        return;
    }
    // A header such as "WORKING-STORAGE SECTION." is skipped through its period.
    if (cursor_.peek(1).kind == Token::Word &&
        (upper(cursor_.peek(1).text) == "DIVISION" || upper(cursor_.peek(1).text) == "SECTION")) {
        while (!atPeriod())
            cursor_.next();
        cursor_.next();
        return;
    }
    // A level number is one or two digits; "05" and "5" both give level 5.
    if (head.empty() || head.size() > 2 || head.find_first_not_of("0123456789") != std::string::npos)
        fail("a level number expected before \"" + first.text + "\"");
    auto e = std::make_unique<Entry>();
    e->line = first.line;
    e->level = std::stoi(head);
    cursor_.next();
    if (!(e->level >= 1 && e->level <= 49) && e->level != 77 && e->level != 88)
        fail("level " + head + " is not 01 to 49, 77 or 88");
    // The word after the level is the entry's name unless it opens a clause, so "05 PIC X." is an
    // unnamed FILLER; the word FILLER is also stored as an empty name.
    if (cursor_.peek().kind == Token::Word) {
        static const char* const clauseWords[] = {"PIC",    "PICTURE", "USAGE", "VALUE",     "VALUES",
                                                  "OCCURS", "SIGN",    "JUST",  "JUSTIFIED", "REDEFINES"};
        const std::string word = upper(cursor_.peek().text);
        bool isClause = false;
        for (const char* c : clauseWords)
            isClause = isClause || word == c;
        if (!isClause) {
            e->name = word == "FILLER" ? "" : word;
            cursor_.next();
        }
    }
    if (e->name.empty() && (e->level == 77 || e->level == 88))
        throw ProgramFileError(e->line, "a level-" + std::to_string(e->level) + " entry needs a name");
    // Level 88 leaves REDEFINES to clauses, which refuses it because a condition name takes VALUE
    // only.
    if (e->level != 88 && acceptWord("REDEFINES")) {
        if (cursor_.peek().kind != Token::Word)
            fail("REDEFINES needs the name of the item it redefines");
        e->redefines = upper(cursor_.next().text);
    }
    clauses(*e);
    if (cursor_.peek().kind != Token::Period)
        fail("a period expected at the end of the entry");
    cursor_.next();

    Entry* raw = e.get();
    // A record starts a new nesting: the open list becomes just this record. After a 77 item, a
    // level 02 to 49 entry pops it and finds no record.
    if (e->level == 1 || e->level == 77) {
        if (!e->redefines.empty())
            e->redefined = redefinedItem(*e, records_);
        records_.push_back(std::move(e));
        open_.assign(1, raw);
        return;
    }
    // The condition name attaches to the last data entry read, which is always the back of the
    // open list.
    if (e->level == 88) {
        if (open_.empty())
            throw ProgramFileError(e->line, "a condition name without a data item");
        if (e->conditions.empty())
            throw ProgramFileError(e->line, "a condition name needs VALUE");
        Entry* item = open_.back();
        // The host gives a condition name as a name within its item, which
        // a FILLER cannot qualify.
        if (item->name.empty())
            throw ProgramFileError(e->line, "the condition name " + e->name +
                                                " of a FILLER item cannot be reached: name the item");
        e->parent = item;
        item->children.push_back(std::move(e));
        return;
    }
    // Levels 02 to 49 nest in the nearest open entry of a lower level.
    while (!open_.empty() && (open_.back()->level >= e->level || open_.back()->level == 77))
        open_.pop_back();
    if (open_.empty())
        throw ProgramFileError(e->line, "level " + std::to_string(e->level) + " outside a record (start one with 01)");
    e->parent = open_.back();
    // The item redefined is looked for among the parent's children read so far.
    if (!e->redefines.empty())
        e->redefined = redefinedItem(*e, e->parent->children);
    open_.back()->children.push_back(std::move(e));
    // The new entry stays open until an entry of its level or lower arrives.
    open_.push_back(raw);
}

// Reads clauses up to the entry's period, in any order; each keyword is checked case-insensitively
// and unknown words are errors.
void CobolEntryReader::clauses(Entry& e)
{
    while (!atPeriod()) {
        const Token& t = cursor_.peek();
        if (t.kind != Token::Word)
            fail("unexpected literal");
        const std::string word = upper(t.text);
        // A condition name takes VALUE or VALUES followed by values and THRU ranges up to the
        // period.
        if (e.level == 88) {
            if (word != "VALUE" && word != "VALUES")
                fail("a condition name takes VALUE only, not \"" + t.text + "\"");
            cursor_.next();
            // IS and ARE are optional noise words; the result is not needed.
            acceptWord("IS") || acceptWord("ARE");
            do {
                Literal low = literal("a condition value");
                std::optional<Literal> high;
                if (acceptWord("THRU") || acceptWord("THROUGH"))
                    high = literal("the high end of a range");
                e.conditions.emplace_back(low, high);
            } while (!atPeriod());
            continue;
        }
        cursor_.next();
        // The picture is stored expanded and upper-cased, so analyse sees S999V99 for S9(3)V99.
        if (word == "PIC" || word == "PICTURE") {
            acceptWord("IS");
            if (cursor_.peek().kind != Token::Word)
                fail("a picture string expected");
            if (!e.picture.empty())
                fail("PIC given twice");
            e.picture = expandPicture(cursor_.next().text, t.line);
            continue;
        }
        // USAGE is optional: COMP-3 alone is the same clause as USAGE IS COMP-3.
        std::string usage = word;
        if (word == "USAGE") {
            acceptWord("IS");
            if (cursor_.peek().kind != Token::Word)
                fail("a usage expected");
            usage = upper(cursor_.next().text);
        }
        static const std::pair<const char*, Entry::Usage> usages[] = {
            {"DISPLAY", Entry::Display},        {"COMP", Entry::Binary},
            {"COMPUTATIONAL", Entry::Binary},   {"COMP-4", Entry::Binary},
            {"COMPUTATIONAL-4", Entry::Binary}, {"BINARY", Entry::Binary},
            {"COMP-3", Entry::Packed},          {"COMPUTATIONAL-3", Entry::Packed},
            {"PACKED-DECIMAL", Entry::Packed},  {"COMP-1", Entry::Comp1},
            {"COMPUTATIONAL-1", Entry::Comp1},  {"COMP-2", Entry::Comp2},
            {"COMPUTATIONAL-2", Entry::Comp2},  {"NATIONAL", Entry::National},
            {"DISPLAY-1", Entry::Display1},     {"INDEX", Entry::Index}};
        bool isUsage = false;
        // A usage word given a second time, even with the same meaning, is refused.
        for (const auto& [name, u] : usages)
            if (usage == name) {
                if (e.usageGiven)
                    throw ProgramFileError(t.line, "USAGE given twice");
                e.usage = u;
                e.usageGiven = isUsage = true;
            }
        if (isUsage)
            continue;
        // A native binary keeps every value its bytes hold, not only those of
        // its picture; the host's binary record cannot say so, and read as
        // COMP its values would be cut to the picture's digits.
        if (usage == "COMP-5" || usage == "COMPUTATIONAL-5")
            throw ProgramFileError(t.line, usage + " (native binary) is not supported: the host's binary records "
                                                   "describe COMP items only");
        // Only after the word USAGE is an unknown word a usage error; otherwise it falls through
        // to the other clauses.
        if (word == "USAGE")
            throw ProgramFileError(t.line, "unknown usage " + usage);
        // Accepts both SIGN [IS] LEADING|TRAILING and LEADING or TRAILING alone, each optionally
        // SEPARATE [CHARACTER].
        if (word == "SIGN" || word == "LEADING" || word == "TRAILING") {
            std::string where = word;
            if (word == "SIGN") {
                acceptWord("IS");
                if (cursor_.peek().kind != Token::Word)
                    fail("LEADING or TRAILING expected");
                where = upper(cursor_.next().text);
            }
            if (where != "LEADING" && where != "TRAILING")
                throw ProgramFileError(t.line, "LEADING or TRAILING expected");
            e.signGiven = true;
            e.signLeading = where == "LEADING";
            if (acceptWord("SEPARATE")) {
                e.signSeparate = true;
                acceptWord("CHARACTER");
            }
            continue;
        }
        // The count must be a token of digits only; occursCount limits its value.
        if (word == "OCCURS") {
            if (cursor_.peek().kind != Token::Word ||
                cursor_.peek().text.find_first_not_of("0123456789") != std::string::npos)
                fail("OCCURS needs a count");
            if (e.occurs != 0)
                fail("OCCURS given twice");
            unsigned n = occursCount(cursor_.next());
            // With TO, the first number is the least and the second the most, and DEPENDING ON is
            // required.
            if (acceptWord("TO")) {
                // OCCURS min TO max [TIMES] DEPENDING ON item.
                if (cursor_.peek().kind != Token::Word ||
                    cursor_.peek().text.find_first_not_of("0123456789") != std::string::npos)
                    fail("OCCURS " + std::to_string(n) + " TO needs the most occurrences");
                e.occursMin = n;
                n = occursCount(cursor_.next());
                if (n < e.occursMin)
                    throw ProgramFileError(t.line, "OCCURS " + std::to_string(e.occursMin) + " TO " +
                                                       std::to_string(n) + ": the most is less than the least");
                acceptWord("TIMES");
                if (!acceptWord("DEPENDING"))
                    fail("OCCURS " + std::to_string(e.occursMin) + " TO " + std::to_string(n) + " needs DEPENDING ON");
                acceptWord("ON");
                if (cursor_.peek().kind != Token::Word)
                    fail("DEPENDING ON needs the name of the item holding the count");
                e.dependingOn = upper(cursor_.next().text);
            } else {
                acceptWord("TIMES");
                // DEPENDING without TO is refused with the form that is accepted.
                if (cursor_.peek().kind == Token::Word && upper(cursor_.peek().text) == "DEPENDING")
                    fail("OCCURS DEPENDING ON is written OCCURS min TO max DEPENDING ON item");
            }
            // A zero count, or a most of 0, leaves no occurrence and is refused.
            if (n == 0)
                throw ProgramFileError(t.line, "OCCURS 0");
            e.occurs = n;
            // INDEXED BY takes names up to the period or the next clause keyword, and needs at
            // least one.
            if (acceptWord("INDEXED")) {
                acceptWord("BY");
                static const char* const clauseWords[] = {"PIC",    "PICTURE", "USAGE", "VALUE",     "VALUES",
                                                          "OCCURS", "SIGN",    "JUST",  "JUSTIFIED", "REDEFINES"};
                while (cursor_.peek().kind == Token::Word) {
                    const std::string name = upper(cursor_.peek().text);
                    if (std::find_if(std::begin(clauseWords), std::end(clauseWords),
                                     [&](const char* w) { return name == w; }) != std::end(clauseWords))
                        break;
                    e.indexNames.push_back(name);
                    cursor_.next();
                }
                if (e.indexNames.empty())
                    fail("INDEXED BY needs an index name");
            }
            continue;
        }
        // Only VALUE, not VALUES, is a clause of a data item; VALUES there reaches the
        // unknown-clause error.
        if (word == "VALUE") {
            acceptWord("IS");
            e.value = literal("a value");
            continue;
        }
        // RIGHT is optional; analyse later allows JUSTIFIED on alphanumeric and national text
        // only.
        if (word == "JUSTIFIED" || word == "JUST") {
            if (e.justified)
                fail("JUSTIFIED given twice");
            acceptWord("RIGHT");
            e.justified = true;
            continue;
        }
        throw ProgramFileError(t.line, "unknown clause \"" + t.text + "\"");
    }
}

// A count of OCCURS: no table holds more occurrences than a program file
// holds bytes.
unsigned CobolEntryReader::occursCount(const Token& t)
{
    // Leading zeros are dropped first; "000" leaves no digits and gives 0, which the caller
    // refuses.
    const std::string digits = t.text.substr(std::min(t.text.find_first_not_of('0'), t.text.size()));
    // More than nine significant digits are refused before conversion, so stoull cannot overflow;
    // the value is then compared with the file size limit.
    if (digits.size() > 9 || (!digits.empty() && std::stoull(digits) > ProgramFile::sizeLimit))
        throw ProgramFileError(t.line, "OCCURS " + t.text + " is too large: a table holds at most " +
                                           std::to_string(ProgramFile::sizeLimit) + " occurrences");
    return digits.empty() ? 0u : static_cast<unsigned>(std::stoul(digits));
}

// Reads one value token: a quoted literal with its prefix, a number (upper-cased, so 1.5e3 is read
// as 1.5E3) or a figurative constant.
CobolEntryReader::Literal CobolEntryReader::literal(const char* what)
{
    const Token& t = cursor_.peek();
    Literal l;
    l.line = t.line;
    if (t.kind == Token::Quoted) {
        l.kind = t.prefix == 'X' ? Literal::Hex : Literal::Text;
        l.national = t.prefix == 'N';
        l.dbcs = t.prefix == 'G';
        l.text = t.text;
        cursor_.next();
        return l;
    }
    if (t.kind != Token::Word)
        fail(std::string(what) + " expected");
    const std::string word = upper(t.text);
    if (isNumber(word) || isFloatNumber(word)) {
        l.kind = Literal::Number;
        l.text = word;
    } else if (word == "ZERO" || word == "ZEROS" || word == "ZEROES") {
        l.kind = Literal::Zero;
    } else if (word == "SPACE" || word == "SPACES") {
        l.kind = Literal::Space;
    } else if (word == "HIGH-VALUE" || word == "HIGH-VALUES") {
        l.kind = Literal::High;
    } else if (word == "LOW-VALUE" || word == "LOW-VALUES") {
        l.kind = Literal::Low;
    } else {
        fail(std::string(what) + " expected before \"" + t.text + "\"");
    }
    cursor_.next();
    return l;
}

namespace {

// The bytes an SQL host variable of that code and declared length occupies
// (for the decimal codes the length holds precision and scale).
std::uint64_t sqlStorageSize(std::uint32_t code, std::uint32_t length)
{
    // Odd and even codes of a pair size alike because the low bit is cleared; for the two decimal
    // codes the precision sits in bits 8 to 15 of length.
    const std::uint64_t l = length;
    const std::uint64_t precision = (length >> 8) & 0xFF;
    switch (code & ~1u) {
    case 404:
    case 408:
    case 904: return l + 4;
    case 412: return 2 * l + 4;
    case 448:
    case 456:
    case 908:
    case 65984: return l + 2;
    case 464:
    case 472: return 2 * l + 2;
    case 468: return 2 * l;
    // Example: precision 7 gives 7 / 2 + 1 = 4 bytes here and 8 bytes for the other decimal code.
    case 484: return precision / 2 + 1;
    case 504: return precision + 1;
    default: return l;
    }
}

// The two codes whose LENGTH is read as a precision with an optional scale.
bool isDecimalSqlType(std::uint32_t code)
{
    return (code & ~1u) == 484 || (code & ~1u) == 504;
}

} // namespace

// Reads "SQL name TYPE code LENGTH n [m]" and then COUNT, CCSID and VALUE options, all on the SQL
// token's line, places the variable's storage and declares it.
void CobolEntryReader::sqlLine()
{
    const int line = cursor_.peek().line;
    cursor_.next();
    // Tokens after the line, or its period, end the statement.
    auto onLine = [&] {
        return cursor_.peek().kind != Token::End && cursor_.peek().line == line && cursor_.peek().kind != Token::Period;
    };
    // At most nine digits, so the value fits in 32 bits.
    auto number = [&](const char* what) -> std::uint32_t {
        if (!onLine() || cursor_.peek().kind != Token::Word ||
            cursor_.peek().text.find_first_not_of("0123456789") != std::string::npos || cursor_.peek().text.size() > 9)
            throw ProgramFileError(line, std::string(what) + " expected");
        return static_cast<std::uint32_t>(std::stoul(cursor_.next().text));
    };
    ProgramFile::SqlVariable v;
    if (!onLine() || cursor_.peek().kind != Token::Word)
        throw ProgramFileError(line, "SQL: a host variable name expected");
    v.name = upper(cursor_.next().text);
    if (!acceptWord("TYPE"))
        throw ProgramFileError(line, "SQL " + v.name + ": TYPE expected");
    v.sqlType = number("an SQL type code");
    if (!acceptWord("LENGTH"))
        throw ProgramFileError(line, "SQL " + v.name + ": LENGTH expected");
    const bool decimal = isDecimalSqlType(v.sqlType);
    v.length = number(decimal ? "a precision" : "a length");
    std::optional<std::uint32_t> second;
    if (onLine() && cursor_.peek().kind == Token::Word &&
        cursor_.peek().text.find_first_not_of("0123456789") == std::string::npos)
        second = number(decimal ? "a scale" : "a maximum length");
    if (decimal) {
        // LENGTH precision [scale]
        const std::uint32_t scale = second.value_or(0);
        if (v.length == 0 || v.length > 31 || scale > v.length)
            throw ProgramFileError(line, "SQL " + v.name +
                                             ": a decimal's precision is 1 to 31 and its scale at most the precision");
        // Packs precision and scale into one length: precision 9, scale 2 gives 0x0902.
        v.length = (v.length << 8) | scale;
        v.maximumLength = v.length;
    } else {
        // Without a second number the maximum length equals the length.
        v.maximumLength = second.value_or(v.length);
    }
    bool haveValue = false;
    // Options may come in any order; one given twice keeps its last value.
    while (onLine()) {
        if (acceptWord("COUNT")) {
            v.count = number("an element count");
            if (v.count == 0)
                throw ProgramFileError(line, "SQL " + v.name + ": COUNT 0");
        } else if (acceptWord("CCSID")) {
            const std::uint32_t ccsid = number("a CCSID");
            if (ccsid > 0xFFFF)
                throw ProgramFileError(line, "CCSID above 65535");
            v.ccsid = static_cast<std::uint16_t>(ccsid);
        } else if (acceptWord("VALUE")) {
            if (!onLine() || cursor_.peek().kind != Token::Quoted)
                throw ProgramFileError(line, "SQL " + v.name + ": VALUE X'..' or a quoted text expected");
            const Token& t = cursor_.next();
            // X'..' gives raw bytes, N'..' UTF-16, and any other quoted text the program's code
            // page.
            v.bytes = t.prefix == 'X'   ? hexBytes(t.text, line)
                      : t.prefix == 'N' ? utf16(t.text, line)
                                        : layout_.ebcdic(t.text);
            haveValue = true;
        } else {
            throw ProgramFileError(line, "SQL " + v.name + ": unexpected \"" + cursor_.peek().text + "\"");
        }
    }
    // A period on the same line is optional.
    if (cursor_.peek().kind == Token::Period && cursor_.peek().line == line)
        cursor_.next();
    if (!haveValue || v.bytes.empty())
        throw ProgramFileError(line, "SQL " + v.name + ": VALUE expected");
    if (program_.findSql(v.name) != nullptr)
        throw ProgramFileError(line, "SQL " + v.name + " declared twice");
    // The VALUE is the start of the storage; the rest holds zeros. A large
    // object of declared length 0 has room for its maximum length.
    const std::uint32_t room = decimal ? v.length : std::max(v.length, v.maximumLength);
    // A file reference's address is that of its name: the 12-byte header
    // (its length first) lies before it, and its VALUE starts with that
    // header.
    const std::uint64_t header = (v.sqlType & ~1u) == 65984 ? 12 : 0;
    // For the code with a header, the storage size already counts 2 of its 12 bytes, so 10 more
    // are added: room 100 gives 102 + 10 = 112 bytes, the name's address 12 bytes in with 100
    // after it.
    const std::uint64_t size =
        sqlStorageSize(v.sqlType, room) * (v.count ? v.count : 1) + (header != 0 ? header - 2 : 0);
    // Sizes are limited to 24 bits.
    if (size > 0xFFFFFF)
        throw ProgramFileError(line, "SQL " + v.name + " is too long");
    if (v.bytes.size() > size)
        throw ProgramFileError(line, "SQL " + v.name + ": VALUE is longer than its " + std::to_string(size) + " bytes");
    // Pads the VALUE with zeros to the whole storage.
    v.bytes.resize(static_cast<size_t>(size), 0);
    // Storage is 8-byte aligned; the declared address is past the header.
    v.storage = layout_.address(layout_.place(v.bytes, 8));
    v.address = v.storage + header;

    HostRecordStore::SqlVariable record;
    record.sqlType = v.sqlType;
    record.length = v.length;
    record.maxLength = v.maximumLength;
    record.address = v.address;
    record.addressWidth = layout_.bits();
    record.elementCount = v.count;
    record.ccsid = v.ccsid;
    // The symbol is made in the host's records, declared in the context and kept with the
    // program's SQL variables.
    _SYMBOL_ENTRY& symbol = layout_.host().records().sqlHostVariable(v.name, record);
    layout_.host().declare(context_, symbol);
    v.symbol = &symbol;
    program_.addSqlVariable(v);
}

namespace {

// The string record's flag of an item declared JUSTIFIED RIGHT.
constexpr UBYTE4 justifiedRight = 0x40;

// True when every character is in the set, and for an empty string.
bool onlyOf(const std::string& s, const char* set)
{
    return s.find_first_not_of(set) == std::string::npos;
}

size_t count(const std::string& s, char c)
{
    return static_cast<size_t>(std::count(s.begin(), s.end(), c));
}

} // namespace

// Works out an entry's category, length, host data type and declared type; a group first analyses
// its children and lays them out one after another. Level-88 children are left to conditionNames.
void CobolEntryReader::analyse(Entry& e)
{
    HostRecordStore& records = layout_.host().records();
    auto bad = [&e](const std::string& what) { throw ProgramFileError(e.line, what); };
    const std::string what = e.name.empty() ? std::string("FILLER") : e.name;
    std::vector<Entry*> data;
    for (const std::unique_ptr<Entry>& c : e.children)
        if (!c->isCondition())
            data.push_back(c.get());
    // A record, 01 or 77, cannot be a table.
    if ((e.level == 1 || e.level == 77) && e.occurs != 0)
        bad("OCCURS on a level-" + std::to_string(e.level) + " item");

    // An entry with data children is a group; its type is a class of its named children at their
    // offsets.
    if (!data.empty()) {
        if (e.level == 77)
            bad("a level-77 item has no subordinate items");
        if (!e.picture.empty() || e.usageGiven || e.signGiven || e.justified)
            bad("the group " + what + " takes no PIC, USAGE, SIGN or JUSTIFIED");
        if (e.value)
            bad("VALUE on the group " + what + " (give the values to its items)");
        e.category = Entry::Group;
        std::uint64_t offset = 0;
        HostRecordStore::ClassSpec spec;
        spec.name = e.name;
        spec.leaf = TE_GROUP;
        for (Entry* c : data) {
            analyse(*c);
            // A counted table, or a group holding one, must be the last data item of its group,
            // because its size varies with the count and nothing after it could have a fixed
            // offset.
            if (const Entry* table = countedTable(*c); table != nullptr && c != data.back())
                throw ProgramFileError(table->line, "the OCCURS DEPENDING ON table " + nameOf(*table) +
                                                        " is followed by other items of its record");
            if (c->redefined != nullptr) {
                // The redefining item shares the storage of the item it
                // redefines, from its first byte.
                checkRedefinition(*c);
                c->offset = c->redefined->offset;
            } else {
                // Non-redefining children follow each other; a redefining child does not advance
                // the offset, and checkRedefinition keeps it within its target.
                c->offset = offset;
                offset += c->size();
            }
            // Named children become members; the named items of a FILLER child are raised to this
            // group by fillerMembers.
            if (!c->name.empty())
                spec.members.push_back(HostRecordStore::Member{.name = c->name,
                                                               .type = c->type,
                                                               .offset = static_cast<UBYTE4>(c->offset),
                                                               .levelNumber = static_cast<UBYTE1>(c->level)});
            else
                fillerMembers(*c, c->offset, spec.members);
        }
        // A group's length must fit 24 bits.
        if (offset > 0xFFFFFFu)
            bad("the group " + what + " is too long");
        e.length = static_cast<std::uint32_t>(offset);
        spec.byteSize = e.length;
        e.dataType = records.classType(spec);
        // A group table's whole size, length times occurs, is checked against the file limit.
        if (e.size() > ProgramFile::sizeLimit)
            bad("the group " + what + " with its OCCURS is too long");
        // Condition names are attached to the occurrence's type before tableType makes the table,
        // so each occurrence carries them.
        const TYPE_INDEX declared = conditionNames(e);
        // A group table may not contain a counted table, since the host's sizes cover only one
        // level of variation.
        if (e.occurs != 0)
            for (Entry* c : data)
                if (const Entry* table = countedTable(*c))
                    throw ProgramFileError(table->line, "the OCCURS DEPENDING ON table " + nameOf(*table) +
                                                            " lies within the table " + what);
        e.type = tableType(e, declared);
        return;
    }

    const std::string& p = e.picture;
    const bool national = e.usage == Entry::National;
    // COMP-1, COMP-2 and INDEX items have fixed lengths of 4, 8 and 4 bytes and no picture.
    if (e.usage == Entry::Comp1 || e.usage == Entry::Comp2 || e.usage == Entry::Index) {
        if (!p.empty())
            bad(what + ": COMP-1, COMP-2 and INDEX items take no PIC");
        if (e.signGiven)
            bad(what + ": SIGN on an item without PIC");
        if (e.usage == Entry::Index) {
            e.category = Entry::IndexItem;
            e.length = 4;
            e.dataType = records.indexDataItemType(4);
        } else {
            e.category = Entry::Float;
            e.length = e.usage == Entry::Comp1 ? 4 : 8;
            e.dataType = TYPE_INDEX{0, e.usage == Entry::Comp1 ? 196u : 197u};
        }
    } else if (p.empty()) {
        bad(what + ": an elementary item needs PIC");
    } else if (onlyOf(p, "S9VP") && count(p, '9') > 0) {
        e.category = Entry::Numeric;
        e.isSigned = p[0] == 'S';
        // S may only open the picture and V may appear once: "9S9" and "S9V9V9" are refused.
        if (count(p, 'S') > (e.isSigned ? 1u : 0u) || count(p, 'V') > 1)
            bad(what + ": bad PIC " + p);
        e.digits = static_cast<unsigned>(count(p, '9'));
        const size_t firstNine = p.find('9'), lastNine = p.rfind('9');
        const size_t ps = count(p, 'P');
        const size_t v = p.find('V');
        // P's before all 9s (with any V before them) scale down: PP99 gives -(2 + 2) = -4. P's
        // after all 9s with no V after them scale up: 99PP gives 2.
        if (ps != 0) {
            const size_t firstP = p.find('P'), lastP = p.rfind('P');
            if (lastP < firstNine && (v == std::string::npos || v < firstP))
                e.scale = -static_cast<int>(ps + e.digits);
            else if (firstP > lastNine && (v == std::string::npos || v > lastP))
                e.scale = static_cast<int>(ps);
            else
                bad(what + ": bad P positions in PIC " + p);
        } else {
            // Without P the scale is minus the 9s after V: S999V99 gives -2.
            e.scale = v == std::string::npos ? 0 : -static_cast<int>(count(p.substr(v), '9'));
        }
        // At most 31 digits, and 18 for binary, which is held in at most 8 bytes.
        if (e.digits > 31 || (e.usage == Entry::Binary && e.digits > 18))
            bad(what + ": too many digits in PIC " + p);
        if (e.signGiven && (!e.isSigned || (e.usage != Entry::Display && !national)))
            bad(what + ": SIGN needs a signed DISPLAY or NATIONAL item");
        // A signed item without a SIGN clause has a trailing embedded sign.
        e.sign = !e.isSigned     ? TN_SignNone
                 : !e.signGiven  ? TN_SignTrailingEmbedded
                 : e.signLeading ? (e.signSeparate ? TN_SignLeadingSeparate : TN_SignLeadingEmbedded)
                                 : (e.signSeparate ? TN_SignTrailingSeparate : TN_SignTrailingEmbedded);
        const UBYTE1 digits = static_cast<UBYTE1>(e.digits);
        const signed char scale = static_cast<signed char>(e.scale);
        const char* picture = records.text(p);
        switch (e.usage) {
        case Entry::Binary:
            // Binary length by digits: 1 to 4 in 2 bytes, 5 to 9 in 4, 10 to 18 in 8.
            e.length = e.digits <= 4 ? 2 : e.digits <= 9 ? 4 : 8;
            e.dataType = records.binaryType(static_cast<UBYTE1>(e.length), digits, scale, e.isSigned);
            break;
        case Entry::Packed:
            // Packed holds two digits a byte with the sign in the last half: 5 digits give 3
            // bytes, and 4 digits give 3 too.
            e.length = e.digits / 2 + 1;
            e.dataType = records.packedDecimalType(digits, scale, e.isSigned, picture);
            break;
        case Entry::National:
            if (e.isSigned && !e.signSeparate)
                bad(what + ": a signed NATIONAL item needs SIGN ... SEPARATE");
            // Two bytes per digit, plus two for a separate sign: S9(3) SIGN LEADING SEPARATE is 8
            // bytes.
            e.length = 2 * (e.digits + (e.signSeparate ? 1 : 0));
            e.dataType = records.nationalDecimalType(digits, scale, e.isSigned, e.sign, picture);
            break;
        default:
            // Zoned decimal is one byte per digit plus one for a separate sign.
            e.length = e.digits + (e.signSeparate ? 1 : 0);
            e.dataType = records.zonedDecimalType(digits, scale, e.isSigned, e.sign, picture);
            break;
        }
    } else if (e.signGiven) {
        bad(what + ": SIGN needs a signed numeric PIC");
    } else if (e.usage == Entry::Display1 || (p.find('G') != std::string::npos && onlyOf(p, "GNB"))) {
        // DBCS: G (or N under DISPLAY-1) positions, two bytes each; with B
        // (a DBCS space) a DBCS-edited item.
        if (e.usage != Entry::Display && e.usage != Entry::Display1)
            bad(what + ": PIC " + p + " is DBCS (DISPLAY-1)");
        if (!onlyOf(p, "GNB") || p.find_first_of("GN") == std::string::npos)
            bad(what + ": bad PIC " + p + " for DISPLAY-1 (G, N and B)");
        e.length = static_cast<std::uint32_t>(2 * p.size());
        if (p.find('B') == std::string::npos) {
            e.category = Entry::DbcsText;
            _TYPE_ENTRY& t = records.newType(TE_DBCS_STRING, &e.dataType);
            t.dbcsString.length = e.length;
            t.dbcsString.picture = records.text(p);
        } else {
            e.category = Entry::DbcsEdited;
            _TYPE_ENTRY& t = records.newType(TE_DBCS_EDITED, &e.dataType);
            t.dbcsEdited.length = e.length;
            t.dbcsEdited.picture = records.text(p);
        }
    } else if (e.usage != Entry::Display && !national) {
        bad(what + ": PIC " + p + " is DISPLAY or NATIONAL");
    } else if (p.find('N') != std::string::npos && onlyOf(p, "NB0/") && !onlyOf(p, "N")) {
        // National-edited: N positions with B, 0 and / inserted.
        e.category = Entry::NationalEdited;
        e.length = static_cast<std::uint32_t>(2 * p.size());
        _TYPE_ENTRY& t = records.newType(TE_NATIONAL_EDITED, &e.dataType);
        t.nationalEdited.length = e.length;
        t.nationalEdited.picture = records.text(p);
    } else if (onlyOf(p, "N")) {
        e.category = Entry::NationalText;
        e.length = static_cast<std::uint32_t>(2 * p.size());
        e.dataType = records.charstringType(e.length, TE_NATIONAL_STRING, e.justified ? justifiedRight : 0);
    } else if (onlyOf(p, "AX9") && !national) {
        e.category = Entry::Alphanumeric;
        e.length = static_cast<std::uint32_t>(p.size());
        e.dataType = records.charstringType(e.length, TE_CHARSTRING, e.justified ? justifiedRight : 0);
    } else if (onlyOf(p, "AX9B0/") && p.find_first_of("AX") != std::string::npos && !national) {
        e.category = Entry::AlphanumericEdited;
        e.length = static_cast<std::uint32_t>(p.size());
        _TYPE_ENTRY& t = records.newType(TE_ALPHA_NUMERIC_EDITED, &e.dataType);
        t.alphaNumericEdited.length = e.length;
        t.alphaNumericEdited.picture = records.text(p);
    } else if (p.find('E') != std::string::npos && (p[0] == '+' || p[0] == '-') && onlyOf(p, "+-9.VE")) {
        e.category = Entry::ExternalFloat;
        e.length = static_cast<std::uint32_t>((p.size() - count(p, 'V')) * (national ? 2 : 1));
        _TYPE_ENTRY& t = records.newType(national ? TE_NATIONAL_EXTERNAL_FLOAT : TE_EXTERNAL_FLOAT, &e.dataType);
        t.externalFloat.length = e.length;
        t.externalFloat.picture = records.text(p);
    } else if (onlyOf(p, "9ZB0/,.+-*$CRDVP") && p.find_first_of("9Z*+-$") != std::string::npos) {
        e.category = Entry::NumericEdited;
        // Digit positions: 9, Z and *, and every floating insertion symbol
        // after the first of its string. CR or DB may only end the picture.
        const std::string tail = p.size() >= 2 ? p.substr(p.size() - 2) : "";
        const std::string body = tail == "CR" || tail == "DB" ? p.substr(0, p.size() - 2) : p;
        if (body.find_first_of("CRD") != std::string::npos)
            bad(what + ": bad PIC " + p);
        // P scales the value: P's that open the picture stand for places
        // after the point (PP99+ holds .0012), P's that end it for zeros
        // before the units (ZZ9PP holds 12300). P's elsewhere, or beside a
        // point, are refused (as COBOL compilers refuse them).
        const size_t ps = count(p, 'P');
        // leadingP holds when every P opens the picture; otherwise every P must close it, and no
        // point or V may appear with P.
        const bool leadingP = ps != 0 && p.find_first_not_of('P') == ps;
        if (ps != 0 &&
            ((!leadingP && p.find_last_not_of('P') != p.size() - ps - 1) || p.find_first_of(".V") != std::string::npos))
            bad(what + ": bad P positions in PIC " + p);
        unsigned digits = 0, fraction = 0;
        bool afterPoint = false;
        char lastFloating = 0;
        // Counts digit positions and those after the point. For $$$9.99 the first $ is the
        // currency sign, then two $ positions and the 9 make 3 digits, and .99 adds 2 fraction
        // digits.
        for (const char c : body) {
            if (c == '.' || c == 'V') {
                afterPoint = true;
                continue;
            }
            bool digit = c == '9' || c == 'Z' || c == '*';
            if (c == '+' || c == '-' || c == '$') {
                digit = lastFloating == c;
                lastFloating = c;
            }
            if (digit) {
                ++digits;
                if (afterPoint)
                    ++fraction;
            }
        }
        if (digits == 0 || digits + ps > 31)
            bad(what + ": bad PIC " + p);
        e.digits = digits;
        // ZZ9PP has 3 digits and scale 2, holding 12300 for 123; PP99+ has scale -(2 + 2) = -4.
        e.scale = ps == 0    ? -static_cast<int>(fraction)
                  : leadingP ? -static_cast<int>(ps + digits)
                             : static_cast<int>(ps);
        // V and P take no bytes: ZZ9PP is 3 bytes and $$$9.99 is 7.
        e.length = static_cast<std::uint32_t>((p.size() - count(p, 'V') - count(p, 'P')) * (national ? 2 : 1));
        _TYPE_ENTRY& t = records.newType(national ? TE_NATIONAL_NUMERIC_EDITED : TE_NUMERIC_EDITED, &e.dataType);
        t.numericEdited.length = e.length;
        t.numericEdited.precision = static_cast<UBYTE1>(digits);
        t.numericEdited.scale = static_cast<signed char>(e.scale);
        t.numericEdited.picture = records.text(p);
    } else {
        bad(what + ": bad PIC " + p);
    }
    if (e.justified && e.category != Entry::Alphanumeric && e.category != Entry::NationalText)
        bad(what + ": JUSTIFIED is for alphanumeric and national items (PIC X, A or N), not for " +
            (p.empty() ? std::string("a COMP-1, COMP-2 or INDEX item") : "PIC " + p));

    // Elementary items get their condition names and table type the same way groups do.
    const TYPE_INDEX declared = conditionNames(e);
    if (e.size() > ProgramFile::sizeLimit)
        bad(what + " with its OCCURS is too long");
    e.type = tableType(e, declared);
    // The initial value must fit the item.
    (void)encode(e, e.value ? &*e.value : nullptr);
}

namespace {

// The entry, or an item within it, that gives a VALUE (when values count)
// or is a table of OCCURS DEPENDING ON; null when none.
const CobolEntryReader::Entry* valueOrCountedTable(const CobolEntryReader::Entry& e, bool values)
{
    // Depth-first search, skipping condition names; with values false only counted tables are
    // looked for.
    if ((values && e.value) || !e.dependingOn.empty())
        return &e;
    for (const std::unique_ptr<CobolEntryReader::Entry>& c : e.children)
        if (const CobolEntryReader::Entry* found = !c->isCondition() ? valueOrCountedTable(*c, values) : nullptr)
            return found;
    return nullptr;
}

} // namespace

// A redefining item shares the storage of the item it redefines: it may
// not be longer, and its storage takes its initial bytes from that item
// (no VALUE within it); a table of variable length has no fixed storage to
// share.
void CobolEntryReader::checkRedefinition(const Entry& e)
{
    // Example: 01 A PIC X(4) followed by 01 B REDEFINES A PIC X(6) is refused, 6 bytes being more
    // than 4.
    const Entry& item = *e.redefined;
    const std::string what = nameOf(e) + " REDEFINES " + item.name;
    if (e.size() > item.size())
        throw ProgramFileError(e.line, what + ": " + std::to_string(e.size()) + " bytes are more than the " +
                                           std::to_string(item.size()) + " it redefines");
    // VALUE is refused only within the redefining item, while a counted table is refused on both
    // sides.
    for (const Entry* side : {&e, &item})
        if (const Entry* found = valueOrCountedTable(*side, side == &e))
            throw ProgramFileError(found->line, what + ": " +
                                                    (found->dependingOn.empty()
                                                         ? "VALUE within a redefining item"
                                                         : "an OCCURS DEPENDING ON table in the shared storage"));
}

// The item's type with its condition names (level 88), each value encoded
// as the item holds it; the item's own type when it has none.
TYPE_INDEX CobolEntryReader::conditionNames(const Entry& e)
{
    // The item's type, wrapped with a qualifier that lists each condition name's single values and
    // ranges.
    HostRecordStore& records = layout_.host().records();
    std::vector<HostRecordStore::Condition> conditions;
    const bool any = std::any_of(e.children.begin(), e.children.end(),
                                 [](const std::unique_ptr<Entry>& c) { return c->isCondition(); });
    if (!any)
        return e.dataType;
    // A group is alphanumeric: its values are text of its length.
    const TYPE_INDEX valueType = e.category == Entry::Group ? records.charstringType(e.length) : e.dataType;
    for (const std::unique_ptr<Entry>& c : e.children) {
        if (!c->isCondition())
            continue;
        HostRecordStore::Condition condition;
        condition.name = c->name;
        for (const auto& [low, high] : c->conditions) {
            // Each value is encoded as the item stores it: for PIC S9(3) COMP-3 the value 12
            // becomes its packed bytes.
            HostRecordStore::ConditionValue lowValue{valueType, encode(e, &low)};
            if (high)
                condition.ranges.emplace_back(lowValue, HostRecordStore::ConditionValue{valueType, encode(e, &*high)});
            else
                condition.values.push_back(lowValue);
        }
        // SET condition TO TRUE stores the first value of the clause, which
        // the evaluator takes from the single values first and from the
        // ranges only when there is none. The record keeps no order between
        // the two lists, so a clause that opens with a range (VALUES 0 THRU
        // 4, 11) also lists that range's low bound as its first single
        // value; the test of the condition is the same, as the bound lies in
        // the range.
        if (!c->conditions.empty() && c->conditions.front().second && !condition.values.empty())
            condition.values.insert(condition.values.begin(), condition.ranges.front().first);
        conditions.push_back(condition);
    }
    return conditions.empty() ? e.dataType : records.conditionQualifier(e.dataType, conditions);
}

// The named items of a FILLER group are members of the nearest named group
// (they are qualified by it, the FILLER having no name), each at its offset
// there. A FILLER table would leave them without their subscript.
void CobolEntryReader::fillerMembers(const Entry& filler, std::uint64_t offset,
                                     std::vector<HostRecordStore::Member>& members, const Entry* table)
{
    // The outermost FILLER table seen passes down the recursion, so a named item at any depth
    // within it is refused.
    if (table == nullptr && filler.occurs != 0)
        table = &filler;
    for (const std::unique_ptr<Entry>& c : filler.children) {
        if (c->isCondition())
            continue;
        if (c->name.empty()) {
            // Offsets add up through nested FILLERs: item X at 2 in a FILLER at 10 becomes a
            // member at 12 of the named group.
            fillerMembers(*c, offset + c->offset, members, table);
            continue;
        }
        if (table != nullptr)
            throw ProgramFileError(c->line, c->name + " lies within the FILLER table on line " +
                                                std::to_string(table->line) + ": name the table");
        members.push_back(HostRecordStore::Member{.name = c->name,
                                                  .type = c->type,
                                                  .offset = static_cast<UBYTE4>(offset + c->offset),
                                                  .levelNumber = static_cast<UBYTE1>(c->level)});
    }
}

// The type of the item as declared: its occurrence's, or a table of them. A
// table of OCCURS DEPENDING ON is an array whose size the host computes from
// the count in memory when it is used; countTables gives it (and its groups)
// that computation once every record is placed.
TYPE_INDEX CobolEntryReader::tableType(const Entry& e, TYPE_INDEX occurrence)
{
    // A table is an array of the occurrence type with its whole byte size: 10 occurrences of 5
    // bytes give an array of 50.
    HostRecordStore& records = layout_.host().records();
    if (e.occurs == 0)
        return occurrence;
    return records.arrayType(occurrence, static_cast<UBYTE4>(e.size()));
}

// The table of OCCURS DEPENDING ON that e is or holds, or null.
const CobolEntryReader::Entry* CobolEntryReader::countedTable(const Entry& e)
{
    // Depth-first, in reading order; the first counted table found is returned.
    if (!e.dependingOn.empty())
        return &e;
    for (const std::unique_ptr<Entry>& c : e.children)
        if (const Entry* table = countedTable(*c))
            return table;
    return nullptr;
}

namespace {

void collectItems(CobolEntryReader::Entry& e, bool inTable,
                  std::vector<std::pair<CobolEntryReader::Entry*, bool>>& out);

} // namespace

// Each table of OCCURS DEPENDING ON takes its count from the item it names:
// one unsigned integer item (binary, or DISPLAY of at most 9 digits) in no
// table. The table's size, and that of each group holding it (the table is
// the last item of each), is computed by the host from the count: count
// times the occurrence's length, plus the bytes before the table. A count
// outside OCCURS min TO max gives no size (the host's computation fails),
// so nothing of the table is read or written. The table's record also
// tells its bounds, the count's item and how to read the count, and a group
// that holds the count as well as the table its largest length.
void CobolEntryReader::countTables()
{
    // Collected depth-first across all records; the flag marks items within any table, including
    // the tables themselves.
    std::vector<std::pair<Entry*, bool>> items; // every data item, and whether it lies in a table
    for (const std::unique_ptr<Entry>& record : records_)
        collectItems(*record, false, items);
    HostRecordStore& records = layout_.host().records();
    for (const auto& entry : items) {
        Entry* const table = entry.first;
        if (table->dependingOn.empty())
            continue;
        const std::string what = "OCCURS DEPENDING ON " + table->dependingOn + " of " + nameOf(*table);
        Entry* object = nullptr;
        bool objectInTable = false;
        // The count is found by bare name across all records, so the name must be unique among all
        // data items.
        for (const auto& [item, itemInTable] : items) {
            if (item->name != table->dependingOn)
                continue;
            if (object != nullptr)
                throw ProgramFileError(table->line, what + ": " + table->dependingOn + " names more than one item");
            object = item;
            objectInTable = itemInTable;
        }
        if (object == nullptr)
            throw ProgramFileError(table->line, what + ": " + table->dependingOn + " is not declared");
        // The count may not be inside the table it counts.
        for (const Entry* up = object; up != nullptr; up = up->parent)
            if (up == table)
                throw ProgramFileError(table->line, what + ": the count lies within its own table");
        if (objectInTable)
            throw ProgramFileError(table->line, what + ": the count lies within a table");
        const bool binary = object->usage == Entry::Binary;
        const bool display = object->usage == Entry::Display && object->digits <= 9;
        // Refused: a signed, scaled, packed or national count, or a DISPLAY count of more than 9
        // digits.
        if (object->category != Entry::Numeric || object->scale != 0 || object->isSigned || (!binary && !display))
            throw ProgramFileError(table->line, what + ": the count must be an unsigned integer item, PIC 9(n) COMP "
                                                       "or PIC 9(n) of at most 9 digits");
        // Address size in bytes: 4 in a 32-bit program, 8 in a 64-bit one.
        const unsigned width = layout_.bits() / 8;
        // The host computes the count on a stack of address-sized values: a
        // wider count would be cut to its low bytes.
        if (binary && object->length > width)
            throw ProgramFileError(table->line, what + ": in a " + std::to_string(layout_.bits()) +
                                                    "-bit program the count holds at most " + std::to_string(width) +
                                                    " bytes (PIC 9(9) COMP)");
        // The count, on the stack.
        dwarf::Builder size;
        // A binary count is read as length bytes at its address.
        if (binary) {
            size.addr(object->address, width).derefSize(static_cast<std::uint8_t>(object->length));
        } else {
            // A DISPLAY count is built digit by digit from the low four bits of each byte: digits
            // 0, 4, 2 give 0, then 4, then 42.
            size.lit(0);
            for (unsigned k = 0; k < object->digits; ++k) // count = count * 10 + digit
                size.constU(10)
                    .op(dwarf::DW_OP_mul)
                    .addr(object->address + k, width)
                    .derefSize(1)
                    .const1u(0x0F)
                    .op(dwarf::DW_OP_and)
                    .plus();
        }
        // The bare count expression, before the range check, is kept for the table's depending-on
        // record.
        const std::vector<UBYTE1> count = size.bytes();
        // count < min or count > max: a read of address 0, which fails.
        size.op(dwarf::DW_OP_dup).constU(table->occurs).op(dwarf::DW_OP_gt);
        // bra pops the flag: nonzero jumps past the in-range code to the failing read; zero falls
        // into count times length.
        size.op(dwarf::DW_OP_over).constU(table->occursMin).op(dwarf::DW_OP_lt).op(dwarf::DW_OP_or);
        dwarf::Builder inRange;
        inRange.constU(table->length).op(dwarf::DW_OP_mul);
        dwarf::Builder outOfRange;
        outOfRange.lit(0).deref();
        // The skip is appended to the in-range code before that code's size is measured, so the
        // bra's distance covers the skip too.
        inRange.jump(dwarf::DW_OP_skip, static_cast<std::int16_t>(outOfRange.bytes().size()));
        size.jump(dwarf::DW_OP_bra, static_cast<std::int16_t>(inRange.bytes().size()));
        std::vector<UBYTE1> expression = size.bytes();
        expression.insert(expression.end(), inRange.bytes().begin(), inRange.bytes().end());
        expression.insert(expression.end(), outOfRange.bytes().begin(), outOfRange.bytes().end());

        // The table's array record gets the whole expression as its size, and is marked as holding
        // a depending-on record.
        TNarray& array = records.type(table->type)->array;
        array.flags |= TNarray_DynamicSize;
        array.size.sizeExpression = records.bytes(expression);
        array.sizeExpressionLength = static_cast<UBYTE4>(expression.size());
        array.flags |= TNarray_HoldsDependingOn;
        // That record gives the bounds, the count's name and the bare count expression.
        array.dependingOn.record = records.dependingOn(table->occursMin, table->occurs, table->dependingOn, count);
        std::uint64_t before = 0; // the bytes of each group before the table
        // Walks from the table up to its record; each group's size is the table's size plus the
        // bytes before the table in that group. Example: count N at 0 of record R, group G at 4
        // holding 2 bytes then table T of 3-byte occurrences: G is 3c + 2 and R is 3c + 6.
        for (const Entry* item = table; item->parent != nullptr; item = item->parent) {
            before += item->offset;
            std::vector<UBYTE1> groupSize = expression;
            // Adds the constant offset to the table's size expression.
            const std::vector<UBYTE1> plus = dwarf::Builder().plusUconst(before).bytes();
            groupSize.insert(groupSize.end(), plus.begin(), plus.end());
            TNclass& group = records.type(item->parent->dataType)->klass;
            group.flags |= TNclass_DynamicSize;
            group.size.sizeExpression = records.bytes(groupSize);
            group.sizeExpressionLength = static_cast<UBYTE4>(groupSize.size());
            // A group that holds the count too is moved into at its largest
            // length.
            for (const Entry* up = object->parent; up != nullptr; up = up->parent)
                if (up == item->parent) {
                    group.flags |= TNclass_HoldsDependingOnItem;
                    group.maximumSize = item->parent->length;
                }
        }
    }
}

namespace {

// Condition names and their subtrees are skipped; once an entry has OCCURS, it and all below it
// are marked as in a table.
void collectItems(CobolEntryReader::Entry& e, bool inTable, std::vector<std::pair<CobolEntryReader::Entry*, bool>>& out)
{
    if (e.isCondition())
        return;
    inTable = inTable || e.occurs != 0;
    out.emplace_back(&e, inTable);
    for (const std::unique_ptr<CobolEntryReader::Entry>& c : e.children)
        collectItems(*c, inTable, out);
}

// The scaled integer of a numeric literal for digits digits at scale.
std::string scaledInteger(const std::string& literal, unsigned digits, int scale, bool isSigned, int line,
                          const std::string& item)
{
    // Gives the value times ten to the minus scale as decimal digits, with "-" when negative.
    // Example: "12.5" at scale -2 gives "1250"; "12300" at scale 2 gives "123".
    std::string text = literal;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        text.erase(0, 1);
    const size_t point = text.find('.');
    std::string whole = point == std::string::npos ? text : text.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    // Trailing fraction zeros carry no value, so "1.50" fits one decimal place.
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    std::string result;
    if (scale <= 0) {
        const size_t places = static_cast<size_t>(-scale);
        if (fraction.size() > places)
            throw ProgramFileError(line, "VALUE " + literal + " has more decimal places than " + item);
        // The fraction is padded to the places: "3.1" at scale -3 gives "3" + "1" + "00" = "3100".
        result = whole + fraction + std::string(places - fraction.size(), '0');
    } else if (fraction.empty() && whole.find_first_not_of('0') == std::string::npos) {
        result = "0"; // zero is a multiple of every scale
    } else {
        const size_t zeros = static_cast<size_t>(scale);
        // At positive scale the literal must be whole and end in scale zeros: "12350" at scale 2,
        // and "50" at scale 3, are refused.
        if (!fraction.empty() || whole.size() < zeros ||
            whole.find_first_not_of('0', whole.size() - zeros) != std::string::npos)
            throw ProgramFileError(line, "VALUE " + literal + " is no multiple of the scale of " + item);
        result = whole.substr(0, whole.size() - zeros);
    }
    // Leading zeros do not count against the digits; an all-zero result becomes "0".
    const size_t first = result.find_first_not_of('0');
    result = first == std::string::npos ? "0" : result.substr(first);
    if (result.size() > digits)
        throw ProgramFileError(line, "VALUE " + literal + " does not fit " + item);
    // A negative zero is stored as zero and is accepted for an unsigned item.
    if (negative && result != "0") {
        if (!isSigned)
            throw ProgramFileError(line, "a negative VALUE for the unsigned " + item);
        result.insert(0, "-");
    }
    return result;
}

} // namespace

// The initial bytes of an elementary item, or of a group as text, for the value; without a value,
// zero for numeric, floating and index items and spaces for the rest. Errors name the value's
// line, or the entry's.
std::vector<std::uint8_t> CobolEntryReader::encode(const Entry& e, const Literal* value) const
{
    const int line = value ? value->line : e.line;
    const std::string what = e.name.empty() ? std::string("FILLER") : e.name;
    auto bad = [line](const std::string& text) -> std::vector<std::uint8_t> { throw ProgramFileError(line, text); };
    const Literal::Kind kind =
        value ? value->kind
              : (e.category == Entry::Numeric || e.category == Entry::Float || e.category == Entry::IndexItem
                     ? Literal::Zero
                     : Literal::Space);
    switch (e.category) {
    case Entry::Numeric: {
        if (kind != Literal::Number && kind != Literal::Zero)
            return bad("the numeric item " + what + " takes a numeric VALUE");
        // A floating-point literal cannot be scaled to fixed-point digits.
        if (kind == Literal::Number && value->text.find('E') != std::string::npos)
            return bad("VALUE " + value->text + " is a floating-point literal: the fixed-point item " + what +
                       " takes a fixed-point VALUE");
        const std::string scaled = kind == Literal::Zero ? "0"
                                                         : scaledInteger(value->text, e.digits, e.scale, e.isSigned,
                                                                         line, what + " (PIC " + e.picture + ")");
        switch (e.usage) {
        // Scaled text has at most 18 digits for binary, so stoll holds it.
        case Entry::Binary: return decimalimage::binary(std::stoll(scaled), e.length);
        case Entry::Packed: return decimalimage::packed(scaled, e.digits, e.isSigned);
        case Entry::National: return decimalimage::national(scaled, e.digits, e.isSigned, e.sign);
        default: return decimalimage::zoned(scaled, e.digits, e.isSigned, e.sign);
        }
    }
    case Entry::Float:
        // ZERO, or no VALUE, gives all-zero bytes.
        if (kind == Literal::Zero)
            return std::vector<std::uint8_t>(e.length, 0);
        if (kind == Literal::Hex) {
            // The stored image itself, exactly as long as the item.
            std::vector<std::uint8_t> image = hexBytes(value->text, line);
            if (image.size() != e.length)
                return bad("VALUE X'" + value->text + "' of " + what + " is not " + std::to_string(e.length) +
                           " bytes");
            return image;
        }
        if (kind != Literal::Number)
            return bad("the floating-point item " + what + " takes a numeric VALUE or X'..' of its bytes");
        try {
            // A fixed-point literal is rounded from its digits, as a MOVE of
            // it rounds them.
            if (value->text.find_first_of("Ee") == std::string::npos)
                return floatimage::hexadecimalFromDecimal(value->text, e.length);
            // The point is the decimal separator whatever the locale.
            char* end = nullptr;
            // errno is cleared first so ERANGE can only come from this conversion.
            errno = 0;
            const double number = clocale_numbers::toDouble(value->text.c_str(), &end);
            if (*end != '\0' || errno == ERANGE)
                throw std::invalid_argument(value->text);
            return floatimage::hexadecimal(number, e.length);
        } catch (const std::exception&) {
            return bad("VALUE " + value->text + " is out of the range of " + what);
        }
    case Entry::IndexItem:
        if (kind == Literal::Zero)
            return std::vector<std::uint8_t>(4, 0);
        // An integer of at most 10 characters, stored as 4 bytes of binary.
        if (kind != Literal::Number || value->text.find('.') != std::string::npos || value->text.size() > 10)
            return bad("the index item " + what + " takes an integer VALUE");
        return decimalimage::binary(std::stoll(value->text), 4);
    default: break;
    }
    // Text items: display ones in the code page, national ones in UTF-16,
    // DBCS ones as the code page's DBCS characters (without shift codes).
    const bool national =
        e.category == Entry::NationalText || e.category == Entry::NationalEdited || e.usage == Entry::National;
    const bool dbcs = e.category == Entry::DbcsText || e.category == Entry::DbcsEdited;
    const unsigned unit = national || dbcs ? 2 : 1;
    // The blank of each kind pads what a value leaves: a UTF-16 space for national items, the code
    // page's blank for display ones.
    std::vector<std::uint8_t> blank = national ? std::vector<std::uint8_t>{0x00, 0x20}
                                      : dbcs   ? std::vector<std::uint8_t>{0x40, 0x40}
                                               : std::vector<std::uint8_t>{layout_.blank()};
    std::vector<std::uint8_t> fill;
    std::vector<std::uint8_t> text;
    switch (kind) {
    case Literal::Number: return bad(what + " takes a quoted VALUE, not a number");
    case Literal::Space: fill = blank; break;
    case Literal::Zero:
        if (dbcs)
            return bad("the DBCS item " + what + " takes no ZERO");
        // National ZERO is the UTF-16 '0'; display ZERO is the code page's '0'.
        fill = national ? std::vector<std::uint8_t>{0x00, 0x30} : layout_.ebcdic("0");
        break;
    // HIGH-VALUE and LOW-VALUE fill each byte of each unit with 0xFF or 0x00.
    case Literal::High: fill = std::vector<std::uint8_t>(unit, 0xFF); break;
    case Literal::Low: fill = std::vector<std::uint8_t>(unit, 0x00); break;
    // X'..' gives raw bytes, padded with blanks like text.
    case Literal::Hex: text = hexBytes(value->text, line); break;
    case Literal::Text:
        if (dbcs && !value->dbcs)
            return bad(std::string(value->national ? "a national literal for" : "an alphanumeric literal for") +
                       " the DBCS item " + what + ", which takes G'..', SPACE, HIGH-VALUE, LOW-VALUE or X'..'");
        if (value->national && !national)
            return bad("a national literal for the alphanumeric item " + what);
        if (value->dbcs && !dbcs)
            return bad("a DBCS literal for the item " + what + ", which is not DBCS");
        try {
            text = national ? utf16(value->text, line)
                   : dbcs   ? dbcsCharacters(layout_.ebcdic(value->text), "G'" + value->text + "'", line)
                            : layout_.ebcdic(value->text);
        } catch (const std::invalid_argument& x) {
            return bad(x.what());
        }
        break;
    }
    std::vector<std::uint8_t> out;
    // A figurative constant repeats to the item's whole length: national ZERO in a 6-byte item
    // gives three 0x00 0x30 pairs.
    if (!fill.empty()) {
        while (out.size() < e.length)
            out.insert(out.end(), fill.begin(), fill.end());
        out.resize(e.length);
        return out;
    }
    // Text may not exceed the item; shorter text is padded with blanks on the right.
    if (text.size() > e.length)
        return bad("VALUE is longer than " + what + " (" + std::to_string(e.length) + " bytes)");
    out = text;
    while (out.size() < e.length)
        out.insert(out.end(), blank.begin(), blank.end());
    out.resize(e.length);
    return out;
}

void CobolEntryReader::fillImage(const Entry& e, std::vector<std::uint8_t>& image, std::uint64_t offset) const
{
    // Each non-redefining child is filled for every occurrence at its offset plus k times its
    // length, so all occurrences take the same VALUE; redefining children are skipped because
    // their bytes are those of the item they redefine.
    if (e.category == Entry::Group) {
        // A redefining item's bytes are those of the item it redefines.
        for (const std::unique_ptr<Entry>& c : e.children)
            if (!c->isCondition() && c->redefined == nullptr)
                for (unsigned k = 0; k < (c->occurs ? c->occurs : 1); ++k)
                    fillImage(*c, image, offset + c->offset + static_cast<std::uint64_t>(k) * c->length);
        return;
    }
    const std::vector<std::uint8_t> bytes = encode(e, e.value ? &*e.value : nullptr);
    // The caller's image is the record's length, and offset plus the encoded length stays within
    // it.
    std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<long>(offset));
}

void CobolEntryReader::build(Entry& record)
{
    // A record has no OCCURS, so its length is all its storage; it must fit what the file limit
    // leaves.
    if (record.length > ProgramFile::sizeLimit - layout_.used())
        throw ProgramFileError(record.line, (record.name.empty() ? std::string("FILLER") : record.name) +
                                                " would make the program larger than " +
                                                std::to_string(ProgramFile::sizeLimit >> 20) + " MiB");
    std::uint64_t offset = 0;
    // A redefining record places no image; it shares the earlier record's offset, which that
    // record's build has set.
    if (record.redefined != nullptr) {
        // A redefining record lies in the storage of the one it redefines.
        checkRedefinition(record);
        offset = record.redefined->offset;
    } else {
        // The image starts zeroed, is filled from the VALUEs and is placed 8-byte aligned.
        std::vector<std::uint8_t> image(record.length, 0);
        fillImage(record, image, 0);
        offset = layout_.place(image, 8);
    }
    record.offset = offset;
    const std::uint64_t address = layout_.address(offset);
    record.address = address;
    TestHost& host = layout_.host();
    // A named record becomes a static variable symbol of the section at its offset, declared in
    // the context and listed with the program's variables; a FILLER record gets no symbol.
    if (!record.name.empty()) {
        record.symbol = &host.records().staticVariable(record.name, record.type, layout_.sectionNumber(), offset,
                                                       static_cast<UBYTE1>(record.level));
        record.symbol->statics.attributeD = 1; // allocated
        host.declare(context_, *record.symbol);
        ProgramFile::Variable v;
        v.name = record.name;
        v.address = address;
        v.size = record.size();
        v.type = record.type;
        v.symbol = record.symbol;
        program_.addVariable(v);
    }
    // Subordinate items get their addresses and qualified names.
    declare(record, record.symbol, address);
    // Index names are searched through the whole record.
    indexNames(record);
}

// Each index name of a table (INDEXED BY) is storage of its own, outside the
// record: 4 bytes holding the byte offset of an occurrence (0, the first).
void CobolEntryReader::indexNames(const Entry& e)
{
    // Each index name gets 4 zero bytes, 4-byte aligned, with a type that records the table's
    // occurrence length.
    TestHost& host = layout_.host();
    for (const std::string& name : e.indexNames) {
        const std::vector<std::uint8_t> image(4, 0);
        const std::uint64_t offset = layout_.place(image, 4);
        const TYPE_INDEX type = host.records().indexNameType(4, e.length);
        _SYMBOL_ENTRY& symbol = host.records().staticVariable(name, type, layout_.sectionNumber(), offset, 1);
        symbol.statics.attributeD = 1; // allocated
        host.declare(context_, symbol);
        ProgramFile::Variable v;
        v.name = name;
        v.address = layout_.address(offset);
        v.size = 4;
        v.type = type;
        v.symbol = &symbol;
        program_.addVariable(v);
    }
    // Index names on any nested table are placed as well.
    for (const std::unique_ptr<Entry>& c : e.children)
        indexNames(*c);
}

void CobolEntryReader::declare(Entry& e, const _SYMBOL_ENTRY* parent, std::uint64_t address)
{
    // Children's addresses are the parent's address plus their offsets; a table's children get the
    // first occurrence's addresses.
    TestHost& host = layout_.host();
    for (const std::unique_ptr<Entry>& c : e.children) {
        if (c->isCondition()) {
            // Condition names are declared as names qualified by their item's symbol; those with
            // no qualifying symbol are skipped.
            if (parent == nullptr)
                continue;
            host.declare(context_, host.records().qualifiedName(c->name, *parent, 88));
            continue;
        }
        const std::uint64_t at = address + c->offset;
        c->address = at;
        const _SYMBOL_ENTRY* own = parent;
        // A named item under a qualifier gets a symbol qualified by it; a FILLER passes its own
        // qualifier down unchanged, so its named items are qualified by the nearest named
        // ancestor.
        if (!c->name.empty() && parent != nullptr) {
            c->symbol = &host.records().qualifiedName(c->name, *parent, static_cast<UBYTE1>(c->level));
            host.declare(context_, *c->symbol);
            own = c->symbol;
            ProgramFile::Variable v;
            v.name = c->name;
            v.address = at;
            v.size = c->size();
            v.type = c->type;
            v.symbol = c->symbol;
            v.topLevel = false;
            program_.addVariable(v);
        }
        // Recurse with this item's symbol, or the inherited one, as the qualifier of its children.
        declare(*c, own, at);
    }
}
