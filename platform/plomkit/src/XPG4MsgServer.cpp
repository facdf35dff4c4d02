/*
 * Finds a named message catalogue for a locale and serves its messages by set and number. The
 * constructor builds candidate paths from search directories and locale subdirectories and keeps
 * the first catalogue that opens. getMessage looks messages up under a mutex. When the catalogue
 * or the message is missing, it returns a placeholder naming the set, number and catalogue.
 */
#include <plomkit/XPG4MsgServer.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "LibraryFiles.h"
#include "MessageCatalogue.h"

#ifndef PLOMKIT_CATALOG_DIR
#define PLOMKIT_CATALOG_DIR ""
#endif

using namespace plomkit_detail;

namespace {

// A locale text may name only letters, digits, "_", "-", "." and "@"; anything
// else (a "/" or "..") must not reach a file name.
bool safeLocale(const std::string& locale)
{
    // A leading dot is refused, so neither ".." nor a hidden name can start a path;
    // "de_DE.UTF-8@euro" passes.
    if (locale.empty() || locale[0] == '.')
        return false;
    for (char c : locale) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
                  c == '.' || c == '@';
        if (!ok)
            return false;
    }
    return true;
}

// The directories the catalogue is looked for in, each with its final
// separator.
std::vector<std::string> catalogueDirectories(const void* caller)
{
    std::vector<std::string> dirs;
    // A non-empty environment setting replaces every other directory.
    if (const char* env = std::getenv("NORVEXA_CATALOG_DIR"); env && *env) {
        dirs.push_back(env);
    } else {
        // Beside the libraries first, so that a copy of the shipped set
        // reads its own catalogue; then the build's catalogue directory.
        dirs.push_back(moduleDirectory(caller));
        // The address of a function in this file locates the module that holds this code.
        dirs.push_back(moduleDirectory(reinterpret_cast<const void*>(&safeLocale)));
        if (*PLOMKIT_CATALOG_DIR != '\0')
            dirs.push_back(PLOMKIT_CATALOG_DIR);
    }
    for (std::string& dir : dirs)
        if (!dir.empty() && dir.back() != '/' && dir.back() != directorySeparator())
            dir += directorySeparator();
    return dirs;
}

} // namespace

// Kept out of line so that the return address read below belongs to the code constructing the
// server.
__attribute__((noinline)) XPG4MsgServer::XPG4MsgServer(const EncodedString& locale, const char* catalogueName)
    : catalogue_(nullptr), name_(catalogueName ? catalogueName : "")
{
    // A name with a directory part or ".." opens nothing and leaves the server closed.
    if (name_.empty() || hasDirectory(name_) || name_.find("..") != std::string::npos)
        return;
    const void* caller = __builtin_return_address(0);
    std::string file = name_ + MessageCatalogue::fileSuffix();

    ByteString localeBytes = locale.asUTF8();
    std::string localeText(reinterpret_cast<const char*>(localeBytes.data()), localeBytes.length());
    std::vector<std::string> subdirectories;
    if (safeLocale(localeText)) {
        subdirectories.push_back(localeText + directorySeparator());
        // For "de_DE.UTF-8" the subdirectories tried are "de_DE.UTF-8", then "de", each with a
        // separator, then none.
        auto cut = localeText.find_first_of("_.@");
        if (cut != std::string::npos && cut != 0)
            subdirectories.push_back(localeText.substr(0, cut) + directorySeparator());
    }
    subdirectories.push_back("");
    for (const std::string& dir : catalogueDirectories(caller)) {
        if (dir.empty())
            continue;
        for (const std::string& subdirectory : subdirectories) {
            // All subdirectories of one directory are tried before the next directory; the first
            // catalogue that opens ends the search.
            catalogue_ = MessageCatalogue::open(dir + subdirectory + file).release();
            if (isOpen())
                return;
        }
    }
}

XPG4MsgServer::~XPG4MsgServer()
{
    delete catalogue_;
}

EncodedString XPG4MsgServer::getMessage(int set, int id)
{
    char fallback[96];
    // snprintf cuts the placeholder at 95 characters when the catalogue name is long.
    std::snprintf(fallback, sizeof fallback, "(message %d.%d of catalogue %s is not available)", set, id,
                  name_.c_str());
    if (!isOpen())
        return EncodedString(fallback, Encoding_UTF8);
    std::string text;
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (!catalogue_->find(set, id, text))
            text = fallback;
    }
    return EncodedString(text.c_str(), Encoding_UTF8);
}
