// SPDX-License-Identifier: MIT
// The program setup file reader.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "fuzz/FuzzSupport.h"
#include "search/ProgramSetup.h"

namespace {

bool read_one(ProgramSetup& s, std::istream& in) {
    return s.read_setup(in) == 1;
}
void write_one(const ProgramSetup& s, std::ostream& out) {
    s.write_setup(out);
}

std::string setup_bytes(const ProgramSetup& s) {
    std::ostringstream out;
    write_one(s, out);
    return out.str();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Building a setup record makes its folders: keep them out of the user's,
    // inside the temporary folder the run was given.
    static std::string folder;
    const char* tmp = std::getenv("TMPDIR");
    folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/quindle-fuzz-XXXXXX";
    if (mkdtemp(folder.data())) {
        const char* path = folder.c_str();
        setenv("XDG_CONFIG_HOME", path, 1);
        setenv("TMPDIR", path, 1);
        // Replays run in every test run: leave no folder behind.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ProgramSetup untouched;
    static const std::string untouched_bytes = setup_bytes(untouched);
    ProgramSetup s = untouched;
    std::istringstream in(as_text(data, size));
    if (!read_one(s, in)) {
        if (setup_bytes(s) != untouched_bytes ||
            s.schedule().next_time() != untouched.schedule().next_time())
            fuzz_failure("a refused file changed the setup");
        return 0;
    }
    check_round_trip(s, read_one, write_one);
    return 0;
}
