/*
 * Tests two platform services: a shared loader that finds an entry point in a library, and a
 * message server that reads a message catalogue for a locale. The loader is tried in four ways: by
 * bare library name, through the directory in NORVEXA_LIBRARY_PATH, by full path, and through the
 * system search after a directory that does not exist. Every failure is expected to give null
 * rather than throw. The catalogue tests read the built catalogue and point NORVEXA_CATALOG_DIR at
 * a temporary tree. That tree checks the fallback from a language-and-region locale to its
 * language directory, and that locale or catalogue names cannot reach outside it. ScopedEnv puts
 * each environment variable back when its test ends, so the tests do not affect each other.
 */
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "PortableEnvironment.h"

#include <plomkit/Engine_Loader.h>
#include <plomkit/XPG4MsgServer.h>

namespace {

using ProbeFunction = int (*)();

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    // The old value is copied before setenv runs, because the pointer getenv returned may be
    // overwritten by it. had_ separates a variable that was unset from one set to empty, so the
    // destructor can unset it instead of restoring an empty value.
    ScopedEnv(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name passed in must outlive the object; every caller here
    // passes a string literal.
    const char* name_;
    bool had_ = false;
    std::string old_;
};

// Every call goes through the one loader that instance() returns, and null names reach the
// FileName and EncodedString constructors as they are, which the null case below relies on.
void* load(const wchar_t* library, const wchar_t* entry)
{
    return Engine_Loader::instance().loadEntryPoint(FileName(library), EncodedString(entry));
}

TEST(Engine_Loader, BareNameFindsTheLibraryBesideTheUtilityLibrary)
{
    ScopedEnv noPath("NORVEXA_LIBRARY_PATH", "");
    // The variable is set to empty rather than unset, so the library must be found beside the
    // utility library; the probe's entry is expected to return 4711.
    auto probe = reinterpret_cast<ProbeFunction>(load(L"norvexa_loadertest", L"norvexaLoaderProbe"));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe(), 4711);
    EXPECT_EQ(&Engine_Loader::instance(), &Engine_Loader::instance());
}

TEST(Engine_Loader, DirectoryFromTheEnvironmentAndFullPaths)
{
    ScopedEnv path("NORVEXA_LIBRARY_PATH", NORVEXA_TEST_LIBDIR);
    EXPECT_NE(load(L"norvexa_loadertest", L"norvexaLoaderProbe"), nullptr);
    std::wstring full = std::filesystem::path(NORVEXA_TEST_LIBDIR "/" NORVEXA_TEST_LIBFILE).wstring();
    EXPECT_NE(load(full.c_str(), L"norvexaLoaderProbe"), nullptr);
}

TEST(Engine_Loader, DefaultSearchPathIsTriedLast)
{
    // The configured directory does not exist, so finding strlen in the C runtime shows that the
    // system search still runs after it.
    ScopedEnv path("NORVEXA_LIBRARY_PATH", "/nonexistent-directory");
#if defined(_WIN32)
    EXPECT_NE(load(L"msvcrt", L"strlen"), nullptr);
#else
    EXPECT_NE(load(L"libc.so.6", L"strlen"), nullptr);
#endif
}

TEST(Engine_Loader, AbsentLibraryOrEntryGivesNullWithoutThrowing)
{
    // The variable starts out non-null, so the check after the call proves that load wrote null
    // instead of leaving it untouched.
    void* entry = reinterpret_cast<void*>(1);
    EXPECT_NO_THROW(entry = load(L"norvexa_no_such_library", L"norvexaLoaderProbe"));
    EXPECT_EQ(entry, nullptr);
    EXPECT_EQ(load(L"norvexa_loadertest", L"noSuchEntry"), nullptr);
    EXPECT_EQ(load(L"", L"strlen"), nullptr);
    EXPECT_EQ(load(L"norvexa_loadertest", L""), nullptr);
    EXPECT_EQ(load(nullptr, nullptr), nullptr);
}

std::string utf8(const EncodedString& s)
{
    ByteString bytes = s.asUTF8();
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.length());
}

TEST(XPG4MsgServer, ReadsTheBuiltCatalogue)
{
    XPG4MsgServer server(EncodedString(L"en_US"), "rmq");
    ASSERT_TRUE(server.isOpen());
    EXPECT_EQ(utf8(server.getMessage(1, 29)), "$$$$0029E Division by zero.");
    // A message number the catalogue lacks still gives text, and that text names both the number
    // and the catalogue.
    std::string missing = utf8(server.getMessage(1, 9999));
    EXPECT_NE(missing.find("9999"), std::string::npos);
    EXPECT_NE(missing.find("rmq"), std::string::npos);
}

TEST(XPG4MsgServer, LocaleDirectoriesAndTheOverride)
{
    namespace fs = std::filesystem;
    // The process id keeps concurrent runs of this test from sharing one directory.
    fs::path dir = fs::temp_directory_path() / ("norvexa-catalogue-" + std::to_string(getpid()));
    fs::create_directories(dir / "de");
    const fs::path built = NORVEXA_TEST_CATALOG;
    fs::copy_file(built, dir / "de" / built.filename(), fs::copy_options::overwrite_existing);
    ScopedEnv catalogues("NORVEXA_CATALOG_DIR", dir.string());

    // de_DE falls back to the language directory.
    XPG4MsgServer german(EncodedString(L"de_DE.UTF-8"), "rmq");
    EXPECT_TRUE(german.isOpen());
    // No catalogue for en_US under the override: not open, still answers.
    XPG4MsgServer english(EncodedString(L"en_US"), "rmq");
    EXPECT_FALSE(english.isOpen());
    EXPECT_NE(utf8(english.getMessage(1, 4)).find("not available"), std::string::npos);
    // A locale text never becomes a path outside the catalogue directory.
    fs::create_directories(dir / "de" / "x");
    // The directory de/x exists, so joined as a path this text would lead back to a real
    // directory; the server must still refuse it.
    XPG4MsgServer escaping(EncodedString(L"x/../../de"), "rmq");
    EXPECT_FALSE(escaping.isOpen());
    XPG4MsgServer badName(EncodedString(L"de"), "../de/rmq");
    EXPECT_FALSE(badName.isOpen());
    fs::remove_all(dir);
}

} // namespace
