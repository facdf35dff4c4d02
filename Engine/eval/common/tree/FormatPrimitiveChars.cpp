#include "tree/FormatPrimitive.h"

#include <cstdio>
#include <cwchar>
#include <vector>

#include "services/EvaluationEnvironment.h"
#include "services/SVC.h"
#include "services/TextEscape.h"

namespace {

std::wstring escape(unsigned long long code, int minDigits)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "\\x%0*llx", minDigits, code);
    return std::wstring(buffer, buffer + std::char_traits<char>::length(buffer));
}

// One EBCDIC byte in the environment's code page as wide characters. The
// host answers how many elements the text takes, its terminator counted: no
// answer (0 or less) gives the escape; an answer beyond the room converts
// again into room enough.
std::wstring converted(unsigned char c)
{
    std::vector<wchar_t> buffer(5, 0);
    BYTE4 answer =
        SVC::ExprEbcdicConvert(&c, 1, buffer.data(), static_cast<UBYTE2>(buffer.size()), nullptr, Conv_ToWide);
    if (answer > static_cast<BYTE4>(buffer.size()) && answer < 0x10000) {
        buffer.assign(static_cast<std::size_t>(answer), 0);
        answer = SVC::ExprEbcdicConvert(&c, 1, buffer.data(), static_cast<UBYTE2>(buffer.size()), nullptr, Conv_ToWide);
    }
    if (answer <= 0 || answer > static_cast<BYTE4>(buffer.size()))
        return escape(c, 2);
    std::wstring text(buffer.data(), static_cast<std::size_t>(answer - 1));
    std::size_t nul = text.find(L'\0');
    if (nul != std::wstring::npos)
        text.resize(nul);
    return text;
}

// A character without a printable form (a control of the host's set, C0,
// DEL or C1, and the like) is never shown raw: a line feed or an escape
// sequence in a value would break the host's view.
bool isControl(const std::wstring& text)
{
    if (text.empty())
        return true;
    for (wchar_t w : text)
        if (!TextEscape::printable(static_cast<std::uint32_t>(w)))
            return true;
    return false;
}

// Whether a wide character survives a trip to the native multibyte encoding
// and back.
bool roundTrips(unsigned long long code)
{
    if (code > 0x10FFFF)
        return false;
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    std::size_t n = std::wcrtomb(bytes, static_cast<wchar_t>(code), &state);
    if (n == static_cast<std::size_t>(-1))
        return false;
    wchar_t back = 0;
    std::mbstate_t state2{};
    std::size_t m = std::mbrtowc(&back, bytes, n, &state2);
    return m == n && static_cast<unsigned long long>(back) == code;
}

} // namespace

std::wstring FormatPrimitive::formatSBCScharOther(unsigned char c)
{
    static const wchar_t* const named[] = {L"\\a", L"\\b", L"\\t", L"\\n", L"\\v", L"\\f", L"\\r"};
    if (c >= 0x20 && c < 0x7F)
        return std::wstring(1, static_cast<wchar_t>(c));
    if (c >= 7 && c <= 13)
        return named[c - 7];
    return escape(c, 2);
}

std::wstring FormatPrimitive::formatSBCSchar(unsigned char c)
{
    if (isCobolLanguage()) {
        if (c == 0)
            return L".";
        std::wstring text = converted(c);
        return isControl(text) ? L"." : text;
    }
    if (c < 0x20) {
        switch (c) {
        case 0x05: return L"\\t";
        case 0x0C: return L"\\f";
        case 0x0D: return L"\\r";
        case 0x15: return L"\\n";
        case 0x16: return L"\\b";
        default: return escape(c, 2);
        }
    }
    if (c == 0x2F)
        return L"\\a";
    // The quotes and the backslash are escaped by the character the byte
    // is in the code page: a page's backslash need not be X'E0', and X'E0'
    // of such a page is a character of its own.
    std::wstring text = converted(c);
    if (text == L"'")
        return L"\\'";
    if (text == L"\"")
        return L"\\\"";
    if (text == L"\\")
        return L"\\\\";
    return isControl(text) ? escape(c, 2) : text;
}

// A wide character holds its wide code (UCS-4, or UTF-16 where wchar_t is 2
// bytes), never an EBCDIC byte: L'a' is 97 and shows as a.
std::wstring FormatPrimitive::formatDBCSchar(unsigned long long c)
{
    if (isCobolLanguage())
        return formatDBCScharOther(c);
    static const wchar_t* const named[] = {L"\\a", L"\\b", L"\\t", L"\\n", L"\\v", L"\\f", L"\\r"};
    if (c >= 7 && c <= 13)
        return named[c - 7];
    switch (c) {
    case '\'': return L"\\'";
    case '"': return L"\\\"";
    case '\\': return L"\\\\";
    default: break;
    }
    if ((c >= 0x20 && c < 0x7F) ||
        (c > 0x7F && c <= 0x10FFFF && TextEscape::printable(static_cast<std::uint32_t>(c)) && roundTrips(c)))
        return std::wstring(1, static_cast<wchar_t>(c));
    return escape(c, 1);
}

// A control character (7 to 13 by its name) is never shown raw; in COBOL
// it shows as a full stop.
std::wstring FormatPrimitive::formatDBCScharOther(unsigned long long c)
{
    const bool printable = c <= 0x10FFFF && TextEscape::printable(static_cast<std::uint32_t>(c));
    if (isCobolLanguage()) {
        if (!printable)
            return L".";
        return std::wstring(1, static_cast<wchar_t>(c));
    }
    static const wchar_t* const named[] = {L"\\a", L"\\b", L"\\t", L"\\n", L"\\v", L"\\f", L"\\r"};
    if (c >= 7 && c <= 13)
        return named[c - 7];
    bool shown = c == '"' || c == '?' || c == '\\' || c == '\'' || (c >= 32 && c < 127) ||
                 (c > 127 && printable && roundTrips(c));
    if (shown)
        return std::wstring(1, static_cast<wchar_t>(c));
    return escape(c, 1);
}
