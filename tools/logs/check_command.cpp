// tracewell-logs check: renders each block's event again and compares; the
// file's own form (encoding, line ends) is compared too, and the events with
// those of the other log, block by block.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/session_file.h"
#include "tools/logs/block_batches.h"
#include "tools/logs/block_parse.h"
#include "tools/logs/block_render.h"
#include "tools/logs/commands.h"
#include "tools/logs/log_place.h"
#include "tools/logs/selection.h"

namespace logs {

namespace {

void report(const LogReader& reader, const Block& block, uint64_t line, const std::string& what, uint64_t column = 0) {
    std::fprintf(stdout, "%s: block %llu: %s\n", logPlace(reader.path(), block.firstLine + line - 1, column).c_str(),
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

// What check finds in one block: nothing, or a report line; and, where the
// other log has a block of the same index, whether it carries another event.
struct CheckJob {
    explicit CheckJob(Block&& b) : block(std::move(b)) {}
    Block block;
    uint64_t lastLine = 0;
    bool faulty = false;
    uint64_t line = 0;
    uint64_t column = 0;  // of a block that cannot be read, where known
    std::string what;
    std::vector<BlockWarning> warnings;
    std::optional<Block> other;
    std::string parting;  // how the other block's event differs; empty: it does not, or they cannot be compared
};

// Where two texts part, each shown from a little before.
std::string partingAt(std::string_view mine, std::string_view theirs, const char* what) {
    std::size_t k = 0;
    while (k < mine.size() && k < theirs.size() && mine[k] == theirs[k]) ++k;
    const std::size_t from = k > shownBefore ? k - shownBefore : 0;
    return std::string(what) + " \"" + shown(theirs, from) + "\" where this one has \"" + shown(mine, from) + "\"";
}

// Compares the events of the two blocks of one index, when both can be read.
void compareWithOther(CheckJob& job, const ParsedBlock& parsed, Language language, Language otherLanguage, Worker& worker) {
    Block& other = *job.other;
    // A block read whole gives its first id already; the other one is read
    // only when its event can be compared.
    std::optional<ParsedBlock> theirs;
    if (parsed.ok) theirs = parseBlock(other.bytes, otherLanguage, worker.runtimeIds);
    std::u16string id, otherId;
    const bool hasId = parsed.firstIdText ? (id = *parsed.firstIdText, true) : eventIdText(job.block.bytes, language, id);
    const bool otherHasId = theirs && theirs->firstIdText ? (otherId = *theirs->firstIdText, true)
                                                          : eventIdText(other.bytes, otherLanguage, otherId);
    if (otherHasId && hasId && id != otherId) {
        job.parting = "is the event \"" + shownId(otherId) + "\" where this one is \"" + shownId(id) + "\"";
        return;
    }
    if (!parsed.ok) return;
    other.bytes = std::string();
    if (!theirs->ok) return;
    const std::string mine = simhost::writeEvent(parsed.event, worker.runtimeIds);
    const std::string line = simhost::writeEvent(theirs->event, worker.runtimeIds);
    if (mine != line) job.parting = partingAt(mine, line, "gives the event");
}

void checkBlock(CheckJob& job, Language language, const Language* otherLanguage, Worker& worker) {
    const Block& block = job.block;
    job.lastLine = block.firstLine + uint64_t(std::count(block.bytes.begin(), block.bytes.end(), '\n'));
    if (!block.bytes.empty() && block.bytes.back() == '\n') --job.lastLine;
    ParsedBlock parsed = parseBlock(block.bytes, language, worker.runtimeIds);
    if (job.other && otherLanguage) compareWithOther(job, parsed, language, *otherLanguage, worker);
    job.warnings = std::move(parsed.warnings);
    if (!parsed.ok) {
        job.faulty = true;
        job.line = parsed.errorLine;
        job.column = parsed.errorColumn;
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
    const std::size_t from = shownFrom(comparison.column);
    job.line = line;
    job.column = comparison.column + 1;
    if (comparison.at >= bytes.size() && comparison.expectedLine.empty())
        job.what = "the block is cut short: it ends without its empty last line";
    else if (comparison.at >= bytes.size())
        job.what = "the block is cut short: the plug-in writes \"" + shown(comparison.expectedLine, from) + "\" here";
    else if (comparison.expectedLine.empty() && comparison.position >= bytes.size())
        job.what = "the line is not one the plug-in writes here: \"" + shown(found) + "\"", job.column = 0;
    else
        job.what = "the line is \"" + shown(found, from) + "\" where the plug-in writes \"" +
                   shown(comparison.expectedLine, from) + "\"";
}

}  // namespace

int checkLog(LogReader& reader, const std::string& otherPath, bool otherGiven) {
    std::vector<Worker> workers(workerCount());
    uint64_t blocks = 0, faulty = 0;
    // The form of the file: the plug-in writes ASCII, each line ended by CR LF.
    bool departs = false;
    if (!reader.text().encodingDeparture().empty()) {
        departs = true;
        std::printf("%s:1: %s; the plug-in writes ASCII\n", reader.path().c_str(), reader.text().encodingDeparture().c_str());
    }
    bool lineEndShown = false;
    auto showLineEnd = [&](uint64_t upTo) {
        const uint64_t line = reader.text().otherLineEnd();
        if (lineEndShown || line == 0 || line > upTo) return;
        lineEndShown = departs = true;
        std::printf("%s:%llu: the line ends in %s; the plug-in ends every line in CR LF (the first line that does not)\n",
                    reader.path().c_str(), static_cast<unsigned long long>(line), reader.text().otherLineEndName());
    };
    // The other log, read in step: only its blocks' events are compared, up
    // to the first block where they part.
    std::unique_ptr<LogReader> other;
    bool parted = false;
    if (!otherPath.empty()) {
        try {
            other = std::make_unique<LogReader>(otherPath, reader.codePage());
        } catch (const LogError& e) {
            if (otherGiven) throw;
            parted = true;
            std::printf("%s: not compared with the log beside: %s\n", reader.path().c_str(), e.message.c_str());
        }
    }
    const Language otherLanguage = other ? other->language() : reader.language();
    bool otherEnded = false;
    forEachJob<CheckJob>(
        reader, workers,
        [&](Block&& block) -> std::optional<CheckJob> {
            CheckJob job(std::move(block));
            if (other && !otherEnded) {
                Block theirs;
                if (other->next(theirs)) {
                    job.other = std::move(theirs);
                } else {
                    otherEnded = true;
                }
            }
            return job;
        },
        [&](CheckJob& job, Worker& worker) {
            checkBlock(job, reader.language(), other ? &otherLanguage : nullptr, worker);
            job.block.bytes = std::string();
            if (job.other) job.other->bytes = std::string();
        },
        [&](CheckJob& job) {
            ++blocks;
            showLineEnd(job.lastLine);
            for (const BlockWarning& warning : job.warnings) report(reader, job.block, warning.line, warning.what);
            if (job.faulty) {
                ++faulty;
                report(reader, job.block, job.line, job.what, job.column);
            }
            if (!other || parted) return;
            const std::string theirs = "block " + std::to_string(job.block.index) + " of " + other->path();
            if (!job.other) {
                parted = true;
                report(reader, job.block, 1,
                       "the logs part here: " + other->path() + " ends after block " + std::to_string(job.block.index - 1));
            } else if (!job.parting.empty()) {
                parted = true;
                report(reader, job.block, 1,
                       "the logs part here: " + theirs + " (line " + std::to_string(job.other->firstLine) + ") " + job.parting);
            }
        });
    showLineEnd(UINT64_MAX);
    if (other && !parted && !otherEnded) {
        Block theirs;
        if (other->next(theirs)) {
            parted = true;
            std::printf("%s:%llu: block %llu: the logs part here: %s ends after block %llu\n", other->path().c_str(),
                        static_cast<unsigned long long>(theirs.firstLine), static_cast<unsigned long long>(theirs.index),
                        reader.path().c_str(), static_cast<unsigned long long>(blocks));
        }
    }
    std::printf("%llu of %llu blocks as the plug-in writes them\n",
                static_cast<unsigned long long>(blocks - faulty), static_cast<unsigned long long>(blocks));
    return faulty == 0 && !departs && !parted ? 0 : 1;
}

}  // namespace logs
