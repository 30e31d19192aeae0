// tracewell-logs: reads the plug-in's logs back. See docs/logs-tool.md.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <unordered_set>
#include <memory>
#include <string>
#include <vector>

#include <optional>
#include <utility>

#include "platform/platform.h"
#include "model/session_file.h"
#include "sysio/command_line.h"
#include "sysio/files.h"
#include "sysio/text_out.h"
#include "sysio/utf16.h"
#include "tools/logs/block_batches.h"
#include "tools/logs/block_parse.h"
#include "tools/logs/block_render.h"
#include "tools/logs/combined_script.h"
#include "tools/logs/literal_text.h"
#include "tools/logs/log_reader.h"
#include "tools/logs/output_file.h"
#include "tools/logs/number_gaps.h"
#include "tools/logs/selection.h"

namespace {

using namespace logs;

// Each command's line of the usage and its part of the help.
struct CommandHelp {
    const char* name;
    const char* usage;
    const char* about;
    bool selects;  // takes SELECT and -o
};

const CommandHelp commandHelps[] = {
    {"list", "list [LOG]",
     "  list LOG      one line per block: its index (from 1), the event's id text,\n"
     "                the block's first line number and its size in bytes, tab-separated\n",
     false},
    {"check", "check [LOG]",
     "  check LOG     reports every block that is not exactly as the plug-in writes it,\n"
     "                with its line number; exit 0 when all are, 1 otherwise\n",
     false},
    {"session", "session [SELECT] [-o FILE] [LOG]",
     "  session LOG   the events of the blocks as a session file for tracewell-replay;\n"
     "                the values come from the JavaScript log (beside LOG, when LOG is\n"
     "                the VBScript log)\n",
     true},
    {"script", "script --lang js|vb|py [SELECT] [--params] [-o FILE] [LOG]",
     "  script LOG    one runnable script of the events: --lang js (JavaScript),\n"
     "                vb (VBScript) or py (Python 3 with pywin32); with --params, each\n"
     "                event's top-level text, number, boolean and path values become\n"
     "                parameters of its function. --lang=js works too, in any case;\n"
     "                vbs is vb\n",
     true},
};

const char* const selectHelp =
    "SELECT (session and script; applied in this order):\n"
    "  --events LIST   blocks by index, as list shows them: 3-7,12\n"
    "  --only IDS      only events with these id texts: GsnB,SvDc\n"
    "  --skip IDS      leave out events with these id texts: Slct,Hstn\n"
    "  --collapse      of consecutive events that are the same edit (the same id\n"
    "                  and the same keys, types, classes and references at every\n"
    "                  depth; only values differ), keep only the last\n"
    "  --last N        only the last N events\n"
    "  An index past the log's last block, or an id no block has, is an error\n"
    "  (exit 2) that says how many blocks the log has, or the nearest ids it has.\n"
    "\n"
    "  -o FILE         (session and script) write to FILE, not to standard output;\n"
    "                  FILE is never a log the command reads (that is refused), and an\n"
    "                  existing FILE is replaced only once the whole output is written\n"
    "\n";

const char* const logHelp =
    "LOG is the log to read. Without it, the command reads the JavaScript log where\n"
    "the plug-in writes it (the desktop), else the VBScript log there, and names the\n"
    "file it read on standard error. An option's value follows it (--lang js) or\n"
    "is joined to it by '=' (--lang=js).\n"
    "\n";

const char* const closingHelp =
    "Exit status: 0 when every selected step is in the output (check: every block\n"
    "is as the plug-in writes it); 1 when the output was written but left something\n"
    "out, each reported: a block that cannot be read, an event the plug-in writes\n"
    "no block for, a gap in the variable numbers no session record can take (check:\n"
    "some blocks are not as the plug-in writes them); 2 when nothing was written: a\n"
    "missing, unreadable or empty log, one that is not Tracewell's, a selection of\n"
    "what the log does not have, an output that cannot be written, or a wrong\n"
    "command line.\n";

std::string usageText() {
    std::string text;
    for (const CommandHelp& command : commandHelps)
        text += std::string(text.empty() ? "usage: " : "       ") + "tracewell-logs " + command.usage + "\n";
    return text + "       tracewell-logs [COMMAND] " SYSIO_HELP_SWITCHES "| --version\n";
}

std::string helpText() {
    std::string text = usageText() + "\nReads the logs Tracewell writes (TracewellJS.log, TracewellVB.log).\n\n";
    for (const CommandHelp& command : commandHelps) text += command.about;
    return text + "\n" + selectHelp + logHelp + closingHelp;
}

std::string commandHelpText(const CommandHelp& command) {
    std::string text = std::string("usage: tracewell-logs ") + command.usage + "\n\n" + command.about + "\n";
    if (command.selects) text += selectHelp;
    return text + logHelp + closingHelp;
}

const CommandHelp* commandHelp(const std::string& name) {
    for (const CommandHelp& command : commandHelps)
        if (name == command.name) return &command;
    return nullptr;
}

// The languages --lang takes, in any case: each name a user may reach for.
struct LanguageName {
    const char* name;
    const char* language;
};
constexpr LanguageName languageNames[] = {
    {"js", "js"}, {"javascript", "js"}, {"jscript", "js"}, {"vb", "vb"},     {"vbs", "vb"},
    {"vbscript", "vb"}, {"py", "py"},   {"python", "py"},  {"pywin32", "py"},
};

std::string languageOf(const std::string& given) {
    std::string lower = given;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    for (const LanguageName& entry : languageNames)
        if (lower == entry.name) return entry.language;
    return std::string();
}

struct UsageError {
    std::string message;
};

struct Arguments {
    std::string command;
    bool help = false;  // the command's help, nothing else
    std::string log;
    std::string output;
    std::string language;
    bool parameters = false;
    Selection selection;
};

Arguments parseArguments(int argc, char** argv) {
    Arguments a;
    if (argc < 2) throw UsageError{"no command given"};
    a.command = argv[1];
    if (!commandHelp(a.command)) throw UsageError{"unknown command \"" + a.command + "\""};
    const bool selects = a.command == "session" || a.command == "script";
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        if (sysio::isHelpSwitch(arg)) {
            a.help = true;
            return a;
        }
        // --name=VALUE is --name VALUE.
        std::optional<std::string> joined;
        if (const std::size_t equals = arg.find('='); arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            joined = arg.substr(equals + 1);
            arg.resize(equals);
        }
        auto value = [&]() -> std::string {
            if (joined) return *std::exchange(joined, std::nullopt);
            if (i + 1 >= argc) throw UsageError{arg + " needs a value"};
            return argv[++i];
        };
        std::string error;
        if (selects && arg == "--events") {
            if (!parseRanges(value(), a.selection, error)) throw UsageError{error};
        } else if (selects && arg == "--skip") {
            if (!parseSkip(value(), a.selection, error)) throw UsageError{error};
        } else if (selects && arg == "--only") {
            if (!parseOnly(value(), a.selection, error)) throw UsageError{error};
        } else if (selects && arg == "--last") {
            if (!parseLast(value(), a.selection, error)) throw UsageError{error};
        } else if (selects && arg == "--collapse") {
            a.selection.collapse = true;
        } else if (selects && arg == "-o") {
            a.output = value();
        } else if (a.command == "script" && arg == "--lang") {
            const std::string given = value();
            a.language = languageOf(given);
            if (a.language.empty()) throw UsageError{"--lang " + given + ": the language is js, vb or py"};
        } else if (a.command == "script" && arg == "--params") {
            a.parameters = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw UsageError{"unknown option " + arg + " for " + a.command};
        } else if (!a.log.empty()) {
            throw UsageError{"one log at a time: " + a.log + " and " + arg};
        } else {
            a.log = arg;
        }
        if (joined) throw UsageError{arg + " takes no value"};
    }
    if (a.command == "script" && a.language.empty()) throw UsageError{"script needs --lang js, vb or py"};
    return a;
}

std::string utf8(const std::u16string& text) {
    if (std::optional<std::string> bytes = sysio::utf8Of(text)) return std::move(*bytes);
    std::string out;
    for (char16_t unit : text) out += unit < 0x80 ? char(unit) : '?';
    return out;
}

void report(const LogReader& reader, const Block& block, uint64_t line, const std::string& what) {
    std::fprintf(stdout, "%s:%llu: block %llu: %s\n", reader.path().c_str(),
                 static_cast<unsigned long long>(block.firstLine + line - 1),
                 static_cast<unsigned long long>(block.index), what.c_str());
}

int listLog(LogReader& reader) {
    Block block;
    while (reader.next(block)) {
        std::u16string id;
        std::string text = "?";
        if (eventIdText(block.bytes, reader.language(), id)) {
            // Controls (a tab, a line break) would break the columns: escaped.
            std::u16string shownId;
            for (char16_t unit : id) {
                if (unit >= 0x20 && unit != 0x7F) {
                    shownId += unit;
                    continue;
                }
                char escape[8];
                std::snprintf(escape, sizeof escape, unit == u'\n' ? "\\n" : unit == u'\r' ? "\\r" : "\\x%02X", unsigned(unit));
                for (const char* p = escape; *p; ++p) shownId += char16_t(*p);
            }
            text = utf8(shownId);
        }
        std::printf("%llu\t%s\t%llu\t%llu\n", static_cast<unsigned long long>(block.index), text.c_str(),
                    static_cast<unsigned long long>(block.firstLine), static_cast<unsigned long long>(block.bytes.size()));
    }
    return 0;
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

// One selected block read by a worker, with what the command makes of it.
struct Selected {
    explicit Selected(Block&& b) : block(std::move(b)) {}
    Block block;
    ParsedBlock parsed;
    const simhost::RuntimeIdRegistry* runtimeIds = nullptr;
    std::string text;  // the event's session line, or the script's step
    std::string call;
};

// Reads the selected blocks of the JavaScript log (the one given, or the one
// beside the VBScript log given): `make(Selected&, Worker&)` runs on a
// worker for each block read, `emit(Selected&)` in order for those that
// --collapse and --last keep. Returns the number of blocks that could not be
// read (reported, and left out).
template <class Make, class Emit>
uint64_t readSelected(LogReader& reader, const Selection& selection, LogContents* contents, Make make, Emit emit) {
    std::vector<Worker> workers(workerCount());
    SelectionQueue<Selected> queue(selection, [&](Selected& s) { emit(s); });
    uint64_t unreadable = 0;
    std::unordered_set<std::u16string> seen;
    // A block whose id cannot be read is taken, and reported as unreadable.
    auto wanted = [&](const Block& block) {
        std::u16string id;
        const bool hasId = (contents || selection.selectsIds()) && eventIdText(block.bytes, reader.language(), id);
        if (contents) {
            contents->blocks = block.index;
            if (hasId && seen.insert(id).second) contents->ids.push_back(id);
        }
        if (!selection.wanted(block.index)) return false;
        return !selection.selectsIds() || !hasId || selection.keptId(id);
    };
    auto work = [&](Selected& s, Worker& worker) {
        s.parsed = parseBlock(s.block.bytes, reader.language(), worker.runtimeIds);
        s.runtimeIds = &worker.runtimeIds;
        if (s.parsed.ok) make(s, worker);
        // Only the results are kept from here on, not the block's text.
        s.block.bytes = std::string();
    };
    forEachBlock<Selected>(reader, workers, wanted, work, [&](Selected& s) {
        for (const BlockWarning& warning : s.parsed.warnings)
            std::fprintf(stderr, "tracewell-logs: %s:%llu: block %llu: %s\n", reader.path().c_str(),
                         static_cast<unsigned long long>(s.block.firstLine + warning.line - 1),
                         static_cast<unsigned long long>(s.block.index), warning.what.c_str());
        if (!s.parsed.ok) {
            ++unreadable;
            std::fprintf(stderr, "tracewell-logs: %s:%llu: block %llu left out: %s\n", reader.path().c_str(),
                         static_cast<unsigned long long>(s.block.firstLine + s.parsed.errorLine - 1),
                         static_cast<unsigned long long>(s.block.index), s.parsed.error.c_str());
            return;
        }
        queue.push(std::move(s), [](const Selected& a, const Selected& b) {
            return sameTarget(a.parsed.event, *a.runtimeIds, b.parsed.event, *b.runtimeIds);
        });
    });
    queue.finish();
    return unreadable;
}

// A selection that names a block or an event id the log does not have.
struct SelectionError {
    std::string message;
};

// Reads the log through once before anything is written, where the selection
// names blocks or ids: a fault in it then leaves no output at all. A log
// that is not a regular file (a pipe) can be read only once; its contents
// are gathered as it is read, and true says so.
bool checkSelectionAfter(const LogReader& reader, const Selection& selection) {
    if (selection.ranges.empty() && !selection.selectsIds()) return false;
    std::error_code error;
    if (!std::filesystem::is_regular_file(reader.path(), error)) return true;
    const std::string fault = selectionFault(selection, readLogContents(reader.path()));
    if (!fault.empty()) throw SelectionError{reader.path() + ": " + fault};
    return false;
}

// The end of the check of a log read once: before the output is committed.
void finishSelectionCheck(const LogReader& reader, const Selection& selection, const LogContents* contents) {
    if (!contents) return;
    const std::string fault = selectionFault(selection, *contents);
    if (!fault.empty()) throw SelectionError{reader.path() + ": " + fault};
}

// The end of session and script: the output in place, or exit 2 when it
// could not be written whole (and then a file at -o is left as it was); else
// exit 1 when something of the log was left out.
int finished(OutputFile& output, const Arguments& a, const char* what, bool leftOut) {
    if (!output.commit()) {
        std::fprintf(stderr, "tracewell-logs: %s: cannot write the %s: %s\n", a.output.empty() ? "<stdout>" : a.output.c_str(),
                     what, output.error().c_str());
        return 2;
    }
    return leftOut ? 1 : 0;
}

int writeSessionFile(LogReader& reader, const Arguments& a, LogReader* vbReader) {
    std::optional<LogContents> contents;
    if (checkSelectionAfter(reader, a.selection)) contents.emplace();
    OutputFile output(a.output);
    bool any = false;
    auto write = [&](std::string_view item) {
        output.write(any ? simhost::sessionText::between : simhost::sessionText::head);
        output.write(simhost::sessionText::indent);
        output.write(item);
        any = true;
    };
    const NumberGaps gaps = a.selection.any() ? NumberGaps{} : numberGaps(reader.path(), vbReader ? vbReader->path() : std::string());
    for (const std::string& message : gaps.refused) std::fprintf(stderr, "tracewell-logs: %s\n", message.c_str());
    auto record = gaps.records.begin();
    const uint64_t unreadable = readSelected(
        reader, a.selection, contents ? &*contents : nullptr,
        [&](Selected& s, Worker& worker) {
            s.text = simhost::writeEvent(s.parsed.event, worker.runtimeIds);
            // With --collapse the event is compared with the next; otherwise
            // only its text is needed from here on.
            if (!a.selection.collapse) s.parsed.event = simhost::Event{};
        },
        [&](Selected& s) {
            // Also the records of blocks left out as unreadable, in their place.
            for (; record != gaps.records.end() && record->first <= s.block.index; ++record)
                write(simhost::writeNumbersTaken(record->second));
            write(s.text);
        });
    // Those after the last block read.
    for (; record != gaps.records.end(); ++record) write(simhost::writeNumbersTaken(record->second));
    output.write(any ? simhost::sessionText::tail : simhost::sessionText::empty);
    finishSelectionCheck(reader, a.selection, contents ? &*contents : nullptr);
    return finished(output, a, "session", unreadable != 0 || !gaps.refused.empty());
}

int writeScript(LogReader& reader, const Arguments& a, const std::string& shownLog) {
    const ScriptKind kind = a.language == "js" ? ScriptKind::JavaScript : a.language == "vb" ? ScriptKind::VBScript : ScriptKind::Python;
    std::optional<LogContents> contents;
    if (checkSelectionAfter(reader, a.selection)) contents.emplace();
    OutputFile output(a.output);
    CombinedScript script(kind, a.parameters, shownLog, selectionText(a.selection),
                          [&](std::string_view text) { output.write(text); });
    const uint64_t unreadable = readSelected(
        reader, a.selection, contents ? &*contents : nullptr,
        [&](Selected& s, Worker& worker) {
            try {
                CombinedScript::Step step = CombinedScript::render(kind, a.parameters, s.block.index, s.parsed, worker.runtimeIds, reader.language());
                s.text = std::move(step.function);
                s.call = std::move(step.call);
            } catch (const Unrenderable& e) {
                s.parsed.ok = false;
                s.parsed.errorLine = 1;
                s.parsed.error = std::string("it holds ") + e.what() + ", for which the plug-in writes no block";
            }
            if (!a.selection.collapse) s.parsed.event = simhost::Event{};
        },
        [&](Selected& s) { script.add(CombinedScript::Step{std::move(s.text), std::move(s.call)}); });
    script.finish();
    finishSelectionCheck(reader, a.selection, contents ? &*contents : nullptr);
    return finished(output, a, "script", unreadable != 0);
}

// The log read when none is given: where the plug-in writes them, found as
// the plug-in finds it; the JavaScript log, else the VBScript log.
std::string logWhereThePluginWrites() {
    const std::optional<std::string> folder = platform::logFolder();
    if (!folder)
        throw LogError{"no LOG given, and no desktop folder is known to look for the logs in "
                       "(neither XDG_DESKTOP_DIR nor HOME is set)"};
    const std::string js = *folder + logFileName(Language::JavaScript);
    const std::string vb = *folder + logFileName(Language::VBScript);
    for (const std::string& path : {js, vb})
        if (sysio::pathExists(path)) return path;
    throw LogError{"no LOG given, and there is no log where the plug-in writes them: neither " + js + " nor " + vb +
                   " exists"};
}

std::string fileName(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

static int run(int argc, char** argv) {
    // The outputs are the same bytes on every system: no CR added before LF.
    sysio::standardStreamsAsBytes();
    if (argc == 2 && sysio::isHelpSwitch(argv[1])) {
        std::fputs(helpText().c_str(), stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("tracewell-logs %s\n", TRACEWELL_VERSION);
        return 0;
    }
    Arguments a;
    try {
        a = parseArguments(argc, argv);
    } catch (const UsageError& e) {
        sysio::writeText(stderr, "tracewell-logs: " + e.message + "\n" + usageText());
        return 2;
    }
    if (a.help) {
        std::fputs(commandHelpText(*commandHelp(a.command)).c_str(), stdout);
        return 0;
    }
    try {
        if (a.log.empty()) {
            a.log = logWhereThePluginWrites();
            sysio::writeText(stderr, "tracewell-logs: reading " + a.log + "\n");
        }
        LogReader given(a.log);
        if (a.command == "list") return listLog(given);
        if (a.command == "check") return checkLog(given);
        // Every log the command reads, the one beside included: -o naming
        // any of them is refused before anything is written.
        std::vector<std::string> inputs{a.log};
        if (given.language() == Language::VBScript) inputs.push_back(siblingLog(a.log, Language::JavaScript));
        else if (a.command == "session") inputs.push_back(siblingLog(a.log, Language::VBScript));
        refuseInputAsOutput(a.output, inputs);
        // The values come from the JavaScript log, whose literals keep them exactly.
        if (given.language() == Language::VBScript) {
            const std::string jsLog = siblingLog(a.log, Language::JavaScript);
            LogReader reader(jsLog);
            if (reader.language() != Language::JavaScript)
                throw LogError{jsLog + ": not the JavaScript log: its blocks are VBScript"};
            return a.command == "session" ? writeSessionFile(reader, a, &given) : writeScript(reader, a, fileName(jsLog));
        }
        if (a.command == "session") {
            // The VBScript log beside shows the numbers the JavaScript one hides.
            std::unique_ptr<LogReader> vb;
            try {
                vb = std::make_unique<LogReader>(siblingLog(a.log, Language::VBScript));
                if (vb->language() != Language::VBScript) vb.reset();
            } catch (const LogError&) {
            }
            return writeSessionFile(given, a, vb.get());
        }
        return writeScript(given, a, fileName(a.log));
    } catch (const LogError& e) {
        sysio::writeText(stderr, "tracewell-logs: " + e.message + "\n");
        return 2;
    } catch (const OutputError& e) {
        sysio::writeText(stderr, "tracewell-logs: " + e.message + "\n");
        return 2;
    } catch (const SelectionError& e) {
        sysio::writeText(stderr, "tracewell-logs: " + e.message + "\n");
        return 2;
    } catch (const std::exception& e) {
        sysio::writeText(stderr, std::string("tracewell-logs: ") + e.what() + "\n");
        return 2;
    }
}

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) { return sysio::runWithUtf8Arguments(argc, argv, "tracewell-logs", 2, run); }
#else
int main(int argc, char** argv) { return run(argc, argv); }
#endif
