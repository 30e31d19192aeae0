// tracewell-logs list: one line per block.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tools/logs/block_batches.h"
#include "tools/logs/block_parse.h"
#include "tools/logs/block_summary.h"
#include "tools/logs/commands.h"
#include "tools/logs/selection.h"

namespace logs {

namespace {

// One block and its line of the list, made on a worker.
struct Listed {
    explicit Listed(Block&& b) : block(std::move(b)) {}
    Block block;
    std::string line;
};

// The id from the block's first declaration, so that a block that cannot be
// read still shows it (a block read whole gives it already); controls (a
// tab, a line break) would break the columns: escaped.
std::string shownIdColumn(const Block& block, Language language, const ParsedBlock& parsed) {
    std::u16string id;
    if (parsed.firstIdText) id = *parsed.firstIdText;
    else if (!eventIdText(block.bytes, language, id)) return "?";
    std::u16string escaped;
    for (char16_t unit : id) {
        if (unit >= 0x20 && unit != 0x7F) {
            escaped += unit;
            continue;
        }
        char escape[8];
        std::snprintf(escape, sizeof escape, unit == u'\n' ? "\\n" : unit == u'\r' ? "\\r" : "\\x%02X", unsigned(unit));
        for (const char* p = escape; *p; ++p) escaped += char16_t(*p);
    }
    return shownId(escaped);
}

}  // namespace

int listLog(LogReader& reader) {
    std::vector<Worker> workers(workerCount());
    forEachBlock<Listed>(
        reader, workers, [](const Block&) { return true; },
        [&](Listed& l, Worker& worker) {
            const Block& b = l.block;
            // A block that cannot be read shows no target and no values.
            const ParsedBlock parsed = parseBlock(b.bytes, reader.language(), worker.runtimeIds);
            l.line = std::to_string(b.index) + '\t' + shownIdColumn(b, reader.language(), parsed) + '\t' +
                     std::to_string(b.firstLine) + '\t' + std::to_string(b.bytes.size()) + '\t';
            if (parsed.ok) {
                l.line += targetSummary(parsed.event, worker.runtimeIds);
                l.line += '\t';
                l.line += valuesSummary(parsed.event, worker.runtimeIds);
            } else {
                l.line += '\t';
            }
            l.line += '\n';
            l.block.bytes = std::string();
        },
        [](Listed& l) { std::fputs(l.line.c_str(), stdout); });
    return 0;
}

}  // namespace logs
