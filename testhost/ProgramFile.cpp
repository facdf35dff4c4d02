/*
 * Reads a program file's text into a TestHost and returns the program's variables. The first
 * non-blank line picks the language; later lines that are neither blank nor comments are kept with
 * their line numbers and handed to the COBOL reader or the C-like declaration reader. Before the
 * readers run, read creates the "program" file context and the "main" function context. Afterwards
 * it adds a frame at main unless frame lines stopped elsewhere, then rewrites the host's version
 * record. A process-wide atomic flag supplies the default of Options::plainRecords.
 */
#include "testhost/ProgramFile.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "testhost/CDeclarationReader.h"
#include "testhost/CobolEntryReader.h"
#include "testhost/DebuggeeLayout.h"
#include "testhost/TestHost.h"

// The line is 0 for errors tied to no line, such as bad options or an unreadable file.
ProgramFileError::ProgramFileError(int line, const std::string& what) : std::runtime_error(what), line_(line) {}

namespace {

// Atomic so that threads may set and read it; Options takes its plainRecords default from it when
// constructed.
std::atomic<bool> plainByDefault{false};

// Bytes are cast to unsigned char because std::isspace on a negative char is undefined; "  x \t"
// gives "x".
std::string trimmed(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

bool startsWith(const std::string& s, const char* prefix)
{
    // rfind starting at position 0 can only match at the start, so this tests a prefix without
    // scanning the rest.
    return s.rfind(prefix, 0) == 0;
}

} // namespace

ProgramFile ProgramFile::read(const std::string& text, TestHost& host, const Options& options)
{
    // Options are checked before any context is added, so a bad option leaves the host unchanged.
    if (options.bits != 32 && options.bits != 64)
        throw ProgramFileError(0, "the address size is 32 or 64 bits");
    if (options.section < 1 || options.section > 255)
        throw ProgramFileError(0, "the section is 1 to 255");

    ProgramFile program;
    std::vector<std::pair<int, std::string>> lines;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines are counted too, so error numbers match the file's own lines.
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string t = trimmed(line);
        if (t.empty())
            continue;
        // An empty language_ means the language line is still unread; comment rules do not apply
        // yet, so a leading comment line is an error.
        if (program.language_.empty()) {
            std::istringstream words(t);
            std::string keyword, language, rest;
            // A third word makes rest non-empty and is rejected; "language C" lowers to "c", code
            // 1.
            words >> keyword >> language >> rest;
            if (keyword != "language" || language.empty() || !rest.empty())
                throw ProgramFileError(number, "the first line is \"language c|c++|cobol|fortran|upc\"");
            std::transform(language.begin(), language.end(), language.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            static const std::pair<const char*, int> languages[] = {
                {"c", 1}, {"c++", 2}, {"cobol", 6}, {"fortran", 11}, {"upc", 15}};
            for (const auto& [name, code] : languages)
                if (language == name) {
                    program.language_ = name;
                    program.languageCode_ = code;
                }
            if (program.language_.empty())
                throw ProgramFileError(number, "unknown language \"" + language + "\" (c, c++, cobol, fortran or upc)");
            continue;
        }
        const bool cobol = program.language_ == "cobol";
        const bool fortran = program.language_ == "fortran";
        // Comments are recognised only at the start of the trimmed line, while the untrimmed line
        // is kept for the readers.
        if (cobol ? startsWith(t, "*") : (startsWith(t, "//") || startsWith(t, "#") || (fortran && startsWith(t, "!"))))
            continue;
        lines.emplace_back(number, line);
    }
    // Here number counts every line read, so an all-blank file names its last line.
    if (program.language_.empty())
        throw ProgramFileError(number, "an empty program file: the first line is \"language c|c++|cobol|fortran|upc\"");

    const bool caseless = program.language_ == "cobol" || program.language_ == "fortran";
    const UBYTE2 locationType = options.bits == 64 ? 4 : 0;
    LCC_Eval_Context_Info& unit = host.addContext("program", CS2_FILE);
    LCC_Eval_Context_Info& main = host.addContext("main", CS2_FUNCTION, &unit);
    for (LCC_Eval_Context_Info* c : {&unit, &main}) {
        c->locationType = locationType;
        c->codePage = options.codePage;
        c->caseInsensitive = caseless;
    }
    program.context_ = &main;
    bool framed = false;
    bool hexadecimalFloating = false;

    // The mark is taken before the layout adds records, so plainRecords can work from the point
    // before this program's records.
    const HostRecordStore::Mark mark = host.records().mark();
    DebuggeeLayout layout(host, options.bits, options.codePage, options.section);
    if (program.language_ == "cobol") {
        CobolEntryReader(layout, program, main).read(lines);
    } else {
        CDeclarationReader reader(layout, program, unit);
        reader.setMainContext(&main);
        reader.setPlainRecords(options.plainRecords);
        reader.read(lines);
        hexadecimalFloating = reader.hexadecimalFloating();
        // A stopped context means frame lines were given; expressions are then evaluated in the
        // innermost frame, and main gets no frame of its own.
        if (const LCC_Eval_Context_Info* stopped = reader.stoppedContext()) {
            program.context_ = stopped;
            framed = true;
        }
    }
    // Without frame lines the program stopped in main.
    if (!framed)
        host.addFrame(&main, 0x7FF00000, options.bits);
    if (options.plainRecords)
        host.records().plainRecords(mark);
    // The version record says the program's floating forms, except where
    // the host fills the reserved fields with zeros (plain records).
    DBG_VERSION_RECORD version = host.version();
    version.floatingForms =
        options.plainRecords
            ? 0
            : static_cast<UBYTE1>(DBG_FloatingFormsGiven | (hexadecimalFloating ? DBG_CFloatingHexadecimal : 0));
    // So does it say that it names integers as declared.
    version.integerSpellings = options.plainRecords ? 0 : static_cast<UBYTE1>(DBG_IntegerSpellingsGiven);
    host.setVersion(version);
    return program;
}

bool ProgramFile::plainRecordsByDefault()
{
    return plainByDefault.load();
}

void ProgramFile::setPlainRecordsByDefault(bool plain)
{
    plainByDefault.store(plain);
}

ProgramFile ProgramFile::readFile(const std::string& path, TestHost& host, const Options& options)
{
    // A folder opens as a stream that reads nothing: it is named as such,
    // not taken for an empty program file.
    std::error_code error;
    // The error_code form does not throw; if the check fails it returns false, and the open below
    // reports the file.
    if (std::filesystem::is_directory(path, error))
        throw ProgramFileError(0, "cannot read " + path + ": it is a folder, not a program file");
    // Binary mode keeps carriage returns, which read strips line by line.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ProgramFileError(0, "cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return read(text.str(), host, options);
}

const ProgramFile::Variable* ProgramFile::find(const std::string& name) const
{
    // The first match in declaration order wins, so among same-named variables of different scopes
    // the earliest is returned.
    for (const Variable& v : variables_)
        if (v.name == name)
            return &v;
    return nullptr;
}

const ProgramFile::Variable* ProgramFile::find(const std::string& name, const std::string& scope, int frame) const
{
    // The frame defaults to -1, which matches only variables in static storage.
    for (const Variable& v : variables_)
        if (v.name == name && v.scope == scope && v.frame == frame)
            return &v;
    return nullptr;
}

const ProgramFile::SqlVariable* ProgramFile::findSql(const std::string& name) const
{
    for (const SqlVariable& v : sqlVariables_)
        if (v.name == name)
            return &v;
    return nullptr;
}
