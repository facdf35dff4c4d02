/*
 * Tests whether an expression text can take a member, subscript or dereference without
 * parentheses, and strips a COBOL level number from a member name. A table of 256 flags, built at
 * compile time, marks the identifier characters. isSimpleName scans the text once, tracking the
 * depth of parentheses and brackets and whether a parenthesised group has just closed.
 */
#include "api/SimpleName.h"

#include <array>

namespace {

// Every byte not listed stays false, so any byte above 127 ends a simple name when it falls
// outside a group.
constexpr std::array<bool, 256> identifierCharacters()
{
    std::array<bool, 256> table{};
    const char* characters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_@#$.";
    for (const char* c = characters; *c != '\0'; ++c)
        table[static_cast<unsigned char>(*c)] = true;
    return table;
}

constexpr std::array<bool, 256> identifier = identifierCharacters();

} // namespace

bool isSimpleName(const unsigned char* text)
{
    if (text == nullptr)
        return true;
    unsigned parentheses = 0;
    unsigned brackets = 0;
    // A group in parentheses followed by a name, or the leading group
    // followed by another, is a cast ((shape&)t, (T)(x)): a member or an
    // element after it would be taken by its operand alone.
    bool leading = false;
    bool closed = false;
    for (const unsigned char* c = text; *c != '\0'; ++c) {
        if (parentheses > 0) {
            if (*c == '(')
                ++parentheses;
            else if (*c == ')')
                closed = --parentheses == 0;
        } else if (brackets == 0) {
            // This runs just after a group closes: "(T)x" fails on x and "(T)(x)" fails on the
            // second group, while "(a).b" and "f(x)(y)" stay simple.
            if (closed && ((identifier[*c] && *c != '.') || (leading && *c == '(')))
                return false;
            closed = false;
            if (*c == '[') {
                brackets = 1;
            } else if (*c == '(') {
                parentheses = 1;
                leading = c == text;
            } else if (!identifier[*c]) {
                return false;
            }
        } else if (*c == '[') {
            ++brackets;
        } else if (*c == ']') {
            --brackets;
        }
    }
    return true;
}

std::string withoutLevel(const std::string& member)
{
    std::string::size_type digits = 0;
    while (digits < member.size() && member[digits] >= '0' && member[digits] <= '9')
        ++digits;
    // "05 FLD" has two digits and a space, giving FLD. A text of digits alone, digits not followed
    // by a space, or digits followed only by spaces comes back unchanged.
    if (digits == 0 || digits >= member.size() || member[digits] != ' ')
        return member;
    const std::string::size_type name = member.find_first_not_of(' ', digits);
    return name == std::string::npos ? member : member.substr(name);
}
