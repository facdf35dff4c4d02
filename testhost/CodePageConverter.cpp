/*
 * Maps a code page name to an iconv encoding name and converts text between that page and UTF-8,
 * UTF-16 or wchar_t. iconvName reduces the name to its trailing number and caches the chosen iconv
 * name for each number under a mutex. convert picks the direction from its conversion code and
 * runs runIconv over the whole input into a buffer that grows as needed. It then copies as much as
 * fits into the target and returns the full length. convert and runIconv are compiled only off
 * Windows.
 */
#include "testhost/CodePageConverter.h"

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <map>
#include <mutex>
#include <vector>

#if !defined(_WIN32)
#include <iconv.h>
#endif

namespace codepage {

namespace {

// Whether iconv converts from the page of that name (on Windows, whose
// tables are named as CPnnn, every name is left to the tables).
bool iconvKnows(const std::string& name)
{
#if defined(_WIN32)
    (void)name;
    return true;
#else
    iconv_t cd = iconv_open("UTF-8", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    iconv_close(cd);
    return true;
#endif
}

} // namespace

std::string iconvName(const char* codePage)
{
    // A null or empty name falls back to CP1047.
    std::string name = codePage != nullptr ? codePage : "";
    if (name.empty())
        return "CP1047";
    size_t end = name.size();
    size_t begin = end;
    // Scans back over trailing digits; a name not ending in a digit yields an empty string, which
    // convert treats as failure.
    while (begin > 0 && name[begin - 1] >= '0' && name[begin - 1] <= '9')
        --begin;
    if (begin == end)
        return "";
    // iconv spells pages below 100 with three digits ("CP037").
    std::string digits = name.substr(begin);
    // For example, "IBM-0037" gives "0037", trimmed to "037", and "IBM-37" gives "37", padded to
    // "037".
    while (digits.size() > 3 && digits[0] == '0')
        digits.erase(0, 1);
    if (digits.size() < 3)
        digits = std::string(3 - digits.size(), '0') + digits;
    // CCSID 1200 is UTF-16, big-endian like all the debuggee's data.
    if (digits == "1200")
        return "UTF-16BE";
    // iconv knows a page or two by another alias only (277 as
    // EBCDIC-CP-DK); the answer for each number is kept.
    static const std::map<std::string, std::string> aliases = {{"277", "EBCDIC-CP-DK"}};
    static std::mutex lock;
    static std::map<std::string, std::string> known;
    const std::lock_guard<std::mutex> hold(lock);
    auto found = known.find(digits);
    if (found == known.end()) {
        std::string iconvName = "CP" + digits;
        const auto alias = aliases.find(digits);
        // The alias replaces the CP name only when the CP name fails to open and the alias opens.
        // Otherwise the CP name is cached even if iconv rejects it, and later conversions fail.
        if (!iconvKnows(iconvName) && alias != aliases.end() && iconvKnows(alias->second))
            iconvName = alias->second;
        found = known.emplace(digits, iconvName).first;
    }
    return found->second;
}

#if !defined(_WIN32)
namespace {

// Converts all of the input; false on failure.
bool runIconv(const char* to, const char* from, const void* source, size_t length, std::vector<char>& out)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    std::vector<char> in(static_cast<const char*>(source), static_cast<const char*>(source) + length);
    char* inp = in.data();
    size_t inLeft = in.size();
    // Starts with four output bytes per input byte plus 16. On E2BIG the buffer doubles and the
    // loop resumes from where inp and inLeft were left.
    out.assign(length * 4 + 16, 0);
    size_t used = 0;
    bool ok = true;
    for (;;) {
        char* outp = out.data() + used;
        size_t outLeft = out.size() - used;
        // Once input is used up, or for empty input, the pointers are null, which makes this a
        // flush call.
        size_t r = iconv(cd, inLeft ? &inp : nullptr, inLeft ? &inLeft : nullptr, &outp, &outLeft);
        used = out.size() - outLeft;
        if (r != static_cast<size_t>(-1)) {
            if (inLeft == 0) {
                // Flush any shift state (a closing shift-in).
                outp = out.data() + used;
                outLeft = out.size() - used;
                // If the flush runs out of room, the buffer doubles and the loop repeats the
                // flush, since inLeft is already zero.
                if (iconv(cd, nullptr, nullptr, &outp, &outLeft) == static_cast<size_t>(-1) && errno == E2BIG) {
                    out.resize(out.size() * 2);
                    continue;
                }
                used = out.size() - outLeft;
                break;
            }
            continue;
        }
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        // Any other error, such as an invalid or incomplete sequence, returns false.
        ok = false;
        break;
    }
    iconv_close(cd);
    out.resize(used);
    return ok;
}

} // namespace

std::int32_t convert(const char* codePage, int conversion, const void* source, std::uint16_t sourceLength, void* target,
                     std::uint16_t targetRoom)
{
    std::string page = iconvName(codePage);
    if (page.empty() || (source == nullptr && sourceLength != 0))
        return -1;
    const char* from = nullptr;
    const char* to = nullptr;
    // Conversion 1 yields UTF-16 in the host's own byte order.
    static const char* const utf16 = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? "UTF-16LE" : "UTF-16BE";
    // Code 0 converts UTF-8 to the page, 1 the page to UTF-16, 2 the page to UTF-8 and 3 the page
    // to wchar_t; any other code returns -1.
    switch (conversion) {
    case 0:
        from = "UTF-8";
        to = page.c_str();
        break;
    case 1:
        from = page.c_str();
        to = utf16;
        break;
    case 2:
        from = page.c_str();
        to = "UTF-8";
        break;
    case 3:
        from = page.c_str();
        to = "WCHAR_T";
        break;
    default: return -1;
    }
    std::vector<char> out;
    if (!runIconv(to, from, source, sourceLength, out))
        return -1;
    if (conversion == 3) {
        // Adds one zero element as a terminator, counted in the result. With a 4-byte wchar_t, 12
        // output bytes give 4 elements.
        size_t elements = out.size() / sizeof(wchar_t) + 1;
        std::vector<wchar_t> wide(elements, 0);
        std::memcpy(wide.data(), out.data(), out.size() - out.size() % sizeof(wchar_t));
        size_t n = elements < targetRoom ? elements : targetRoom;
        if (target != nullptr && n != 0)
            std::memcpy(target, wide.data(), n * sizeof(wchar_t));
        return static_cast<std::int32_t>(elements);
    }
    // Output is cut to targetRoom without error, and a null target only measures. The returned
    // full length lets the caller detect truncation.
    size_t n = out.size() < targetRoom ? out.size() : targetRoom;
    if (target != nullptr && n != 0)
        std::memcpy(target, out.data(), n);
    return static_cast<std::int32_t>(out.size());
}

#endif

} // namespace codepage
