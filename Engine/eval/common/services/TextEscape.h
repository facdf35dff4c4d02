#ifndef NORVEXA_SERVICES_TEXTESCAPE_H
#define NORVEXA_SERVICES_TEXTESCAPE_H

#include <cstdint>
#include <string>
#include <string_view>

// Text bound for the host's display never carries a character without a
// printable form: a line feed would break the host's view, an escape byte
// would reach a terminal as a control sequence. Such a character is shown as
// \xNN (two lower-case hexadecimal digits of each byte the debuggee stores
// for it) in the C family and Fortran, and as "." in COBOL. The forms are
// made here only, for values and for any other text handed to the host.
class TextEscape {
public:
    enum class Style {
        escapes, // \xNN for each stored byte, a backslash doubled
        dots     // "." for the character
    };

    // The style of text in the current language: dots in COBOL, else
    // escapes.
    static Style currentStyle();

    // Whether a character (a Unicode code point) has a printable form: not
    // a C0 or C1 control, not DEL, not a line or paragraph separator, not a
    // character that turns the direction of the text around, not a lone
    // surrogate and not beyond Unicode.
    static bool printable(std::uint32_t codePoint);
    // Whether UTF-8 text consists of whole characters that are all
    // printable.
    static bool printableUtf8(std::string_view utf8);

    // Appends the form of a character that has no printable form, stored in
    // the debuggee as the bytes given.
    static void appendUnprintable(std::string& out, const unsigned char* stored, std::size_t count, Style style);
    // Appends a character converted to UTF-8 (converted) from its stored
    // bytes: as it is when printable, else by appendUnprintable. In the
    // escapes style a backslash is doubled, and a double quote is written \"
    // when the text is quoted, so that the text reads back to its bytes.
    static void appendCharacter(std::string& out, std::string_view converted, const unsigned char* stored,
                                std::size_t count, Style style, bool quoted = false);

    // Whether the text of a character is a hexadecimal escape (\xNN, one or
    // more): C reads every hexadecimal digit after it as part of it.
    static bool isHexEscape(std::string_view shown) { return shown.size() > 2 && shown[0] == '\\' && shown[1] == 'x'; }

    // UTF-8 text with every character that has no printable form (and every
    // byte that is not part of a whole UTF-8 character) replaced: the bytes
    // of its UTF-8 form as \xNN each, or one "." for it. Backslashes stay
    // as they are: text that was never a value (a message, an expression's
    // text) needs no reading back.
    static std::string sanitizedUtf8(std::string_view utf8, Style style);
};

#endif
