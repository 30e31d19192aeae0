// The Windows append against a disk that fills part-way, through the seam the
// native tests use: a block that does not fit whole leaves the log as it was
// before it, for a stop at every kind of place; one that fits lands whole
// after the earlier content.
//
// Usage: tracewell-append-check FOLDER
// Prints "ok - <case>" or "FAIL - <case>: <details>"; the exit code is the
// number of failed cases.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/append_seam.h"
#include "platform/platform.h"

namespace {

int failures = 0;

void check(bool ok, const std::string& name, const std::string& details = {}) {
    if (ok) {
        std::printf("ok - %s\n", name.c_str());
    } else {
        std::printf("FAIL - %s: %s\n", name.c_str(), details.c_str());
        ++failures;
    }
}

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tracewell-append-check FOLDER\n");
        return 2;
    }
    const std::string log = std::string(argv[1]) + "\\append-check.log";
    const platform::NativePath path = platform::nativePath(log);
    const std::string earlier = "// an earlier block\r\n\r\n";
    const std::string block = "// ======\r\nexecuteAction( idMk, undefined, DialogModes.NO );\r\n\r\n";

    for (std::size_t room : {std::size_t(0), std::size_t(1), block.size() / 2, block.size() - 1}) {
        const std::string name = "a block cut off after " + std::to_string(room) + " of " +
                                 std::to_string(block.size()) + " bytes leaves the log as it was";
        std::remove(log.c_str());
        const bool first = platform::appendBlock(path, earlier);
        platform::setAppendHookForTesting([room](std::string_view, std::string_view) {
            platform::AppendFault fault;
            fault.room = room;
            return fault;
        });
        const bool cut = platform::appendBlock(path, block);
        platform::setAppendHookForTesting({});
        const std::string after = contents(log);
        check(first && !cut && after == earlier, name,
              "append reported " + std::string(cut ? "success" : "failure") + ", log holds " +
                  std::to_string(after.size()) + " bytes");
    }
    const bool whole = platform::appendBlock(path, block);
    check(whole && contents(log) == earlier + block, "the next block that fits lands whole after the earlier one");
    std::remove(log.c_str());
    return failures;
}
