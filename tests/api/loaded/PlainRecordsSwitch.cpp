// The suite runs the answer tables a second time over plain host records
// (api.loaded.plain): with NORVEXA_PLAIN_RECORDS set to 1, every program file
// this test program reads is built as a host that fills only the host
// format's own fields builds it (ProgramFile::Options::plainRecords).

#include <cstdlib>
#include <cstring>

#include "testhost/ProgramFile.h"

namespace {

const bool plainRecords = [] {
    const char* value = std::getenv("NORVEXA_PLAIN_RECORDS");
    const bool plain = value != nullptr && std::strcmp(value, "1") == 0;
    ProgramFile::setPlainRecordsByDefault(plain);
    return plain;
}();

} // namespace
