// tracewell-logs check: renders each block's event again and compares.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/logs/block_batches.h"
#include "tools/logs/block_parse.h"
#include "tools/logs/block_render.h"
#include "tools/logs/commands.h"

namespace logs {

namespace {

void report(const LogReader& reader, const Block& block, uint64_t line, const std::string& what) {
    std::fprintf(stdout, "%s:%llu: block %llu: %s\n", reader.path().c_str(),
                 static_cast<unsigned long long>(block.firstLine + line - 1),
                 static_cast<unsigned long long>(block.index), what.c_str());
}

// Compares the rendering, piece by piece, with the block. Each piece ends on
// a line end, so the line the first difference falls in is whole in it.
struct Comparison {
    std::string_view block;
    std::size_t position = 0;
    bool differs = false;
    std::size_t at = 0;        // offset of the first difference in the block
    std::size_t column = 0;    // and in its line, from 0: the same in both lines
    std::string expectedLine;  // the rendered line there

    void take(std::string_view piece) {
        if (differs) return;
        const std::string_view here = block.substr(std::min(position, block.size()), piece.size());
        if (here != piece) {
            std::size_t k = 0;
            while (k < here.size() && here[k] == piece[k]) ++k;
            differs = true;
            at = position + k;
            const std::size_t before = k == 0 ? std::string_view::npos : piece.rfind("\r\n", k - 1);
            const std::size_t lineStart = before == std::string_view::npos ? 0 : before + 2;
            const std::size_t lineEnd = piece.find("\r\n", k);
            expectedLine = std::string(piece.substr(lineStart, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - lineStart));
            column = k - lineStart;
        }
        position += piece.size();
    }
};

// How much of a line a report shows, and how much of it before the column
// where it departs from what the plug-in writes.
constexpr std::size_t shownBytes = 100;
constexpr std::size_t shownBefore = 40;

// The line from byte `from` on, at most shownBytes of it, with "..." where
// it goes on; bytes outside printable ASCII escaped.
std::string shown(std::string_view line, std::size_t from = 0) {
    std::string out = from > 0 && from < line.size() ? "..." : "";
    for (char c : line.substr(std::min(from, line.size()), shownBytes)) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F) {
            out += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        }
    }
    if (line.size() > from + shownBytes) out += "...";
    return out;
}

// Where two lines that part at `column` are shown from: from their start when
// that keeps the column in sight, else from a little before it, the same in
// both so that the difference stands at the same place.
std::size_t shownFrom(std::size_t column) { return column + shownBefore < shownBytes ? 0 : column - shownBefore; }

// The block's line `line` (from 1), without its line end.
std::string_view lineAt(std::string_view block, uint64_t line) {
    std::size_t at = 0;
    for (uint64_t k = 1; k < line && at != std::string_view::npos; ++k) {
        at = block.find("\r\n", at);
        if (at != std::string_view::npos) at += 2;
    }
    if (at == std::string_view::npos || at > block.size()) return {};
    const std::size_t end = block.find("\r\n", at);
    return block.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
}

// What check finds in one block: nothing, or a report line.
struct CheckJob {
    explicit CheckJob(Block&& b) : block(std::move(b)) {}
    Block block;
    bool faulty = false;
    uint64_t line = 0;
    std::string what;
    std::vector<BlockWarning> warnings;
};

void checkBlock(CheckJob& job, Language language, Worker& worker) {
    const Block& block = job.block;
    ParsedBlock parsed = parseBlock(block.bytes, language, worker.runtimeIds);
    job.warnings = std::move(parsed.warnings);
    if (!parsed.ok) {
        job.faulty = true;
        job.line = parsed.errorLine;
        job.what = parsed.error + ": \"" + shown(lineAt(block.bytes, parsed.errorLine)) + "\"";
        return;
    }
    Comparison comparison;
    comparison.block = block.bytes;
    RenderOptions options;
    options.counters = renderCounters(parsed.writtenEvent(), language, parsed.counters);
    options.twins = &parsed.twins;
    try {
        renderEvent(parsed.writtenEvent(), worker.runtimeIds,
                    language == Language::JavaScript ? ScriptKind::JavaScript : ScriptKind::VBScript, options,
                    [&](std::string_view piece) { comparison.take(piece); });
    } catch (const Unrenderable& e) {
        job.faulty = true;
        job.line = 1;
        job.what = std::string("the block holds ") + e.what() + ", for which the plug-in writes no block";
        return;
    }
    if (!comparison.differs && comparison.position != block.bytes.size()) {
        comparison.differs = true;
        comparison.at = comparison.position;
    }
    if (!comparison.differs) return;
    job.faulty = true;
    const std::string_view bytes = block.bytes;
    uint64_t line = 1;
    for (std::size_t p = bytes.find("\r\n"); p != std::string_view::npos && p + 2 <= comparison.at; p = bytes.find("\r\n", p + 2)) ++line;
    // The bytes before the difference are as rendered: the line starts where
    // the rendered one does.
    const std::size_t lineStart = comparison.at - comparison.column;
    const std::size_t lineEnd = bytes.find("\r\n", lineStart);
    const std::string_view found = bytes.substr(lineStart, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - lineStart);
    const std::string column = "column " + std::to_string(comparison.column + 1) + ": ";
    const std::size_t from = shownFrom(comparison.column);
    job.line = line;
    if (comparison.at >= bytes.size())
        job.what = column + "the block is cut short: the plug-in writes \"" + shown(comparison.expectedLine, from) + "\" here";
    else if (comparison.expectedLine.empty() && comparison.position >= bytes.size())
        job.what = "the line is not one the plug-in writes here: \"" + shown(found) + "\"";
    else
        job.what = column + "the line is \"" + shown(found, from) + "\" where the plug-in writes \"" +
                   shown(comparison.expectedLine, from) + "\"";
}

}  // namespace

int checkLog(LogReader& reader) {
    std::vector<Worker> workers(workerCount());
    uint64_t blocks = 0, faulty = 0;
    forEachBlock<CheckJob>(
        reader, workers, [](const Block&) { return true; },
        [&](CheckJob& job, Worker& worker) {
            checkBlock(job, reader.language(), worker);
            job.block.bytes = std::string();
        },
        [&](CheckJob& job) {
            ++blocks;
            for (const BlockWarning& warning : job.warnings) report(reader, job.block, warning.line, warning.what);
            if (!job.faulty) return;
            ++faulty;
            report(reader, job.block, job.line, job.what);
        });
    std::printf("%llu of %llu blocks as the plug-in writes them\n",
                static_cast<unsigned long long>(blocks - faulty), static_cast<unsigned long long>(blocks));
    return faulty == 0 ? 0 : 1;
}

}  // namespace logs
