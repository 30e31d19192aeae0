// tracewell-replay: plays a recorded session through the simulated host into
// the plug-in library, as the host application would, so that the plug-in
// writes its two logs.
//
// Everything that can be wrong with the input is found before the plug-in is
// touched: the whole session is read and checked first, so a bad file
// delivers no event and leaves the logs alone. Only its bytes are kept; each
// event is built again from them as it is delivered, so a long session never
// holds more than one event's model.
//
// The plug-in says nothing when a block is lost, as it must inside the host.
// The tool can tell: it counts the blocks each log gained against the events
// it delivered, less those the plug-in drops by its rules (found in the
// session beforehand), and says which log fell short and why.

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hostapi/host_names.h"
#include "model/session_file.h"
#include "simhost/sim_host.h"
#include "sysio/command_line.h"
#include "sysio/text_out.h"
#include "tools/replay/desktop_folder.h"
#include "tools/replay/log_check.h"
#include "tools/replay/number_keeper.h"
#include "tools/replay/plugin_library.h"
#include "tools/replay/rule_drops.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

constexpr int exitDone = 0;
constexpr int exitPluginFailed = 1;
constexpr int exitBadInput = 2;
constexpr int exitBlocksMissing = 3;

// What names standard input where a file name would stand.
const char* const standardInputName = "<stdin>";

const char* const usage =
    "usage: tracewell-replay [--desktop DIR] [--plugin FILE] SESSION.json\n"
    "       tracewell-replay --help | --version\n"
    "  SESSION.json   the session to replay; - reads it from standard input\n"
    "  --desktop DIR  the folder the plug-in writes its logs into, created when missing;\n"
    "                 the plug-in is given it as the desktop it asks for, and no\n"
    "                 setting of the user's changes (default: the user's desktop)\n"
    "  --plugin FILE  the plug-in library (default: the one beside this program)\n"
    "  " SYSIO_HELP_SWITCHES "prints this and exits\n"
    "  --version      prints the version and exits\n"
    "exit status:\n"
    "  0  every block was written: one per event in each log ('Ntfy' events leave none)\n"
    "  1  the plug-in could not be loaded, has no PluginMain, or refused to start\n"
    "  2  the command line is wrong, or the session cannot be read or is invalid\n"
    "     (nothing is delivered and no log is touched)\n"
    "  3  blocks are missing from a log: it could not be written (no desktop folder,\n"
    "     a folder that is missing or not writable, a read-only log, a log that is\n"
    "     not a regular file, a full disk), or the plug-in dropped the event by its\n"
    "     rules (nested past its limit, a path value the host gives no alias for, a\n"
    "     reference with no element or a form outside the seven); or a log grew by\n"
    "     more blocks than this replay wrote, as another writer appended meanwhile\n";

void complain(const std::string& message) { sysio::writeText(stderr, "tracewell-replay: " + message + "\n"); }

struct CommandLine {
    std::optional<std::string> desktop;
    std::optional<std::string> plugin;
    std::optional<std::string> session;
    bool help = false;
    bool version = false;
    std::string error;  // non-empty: the command line is wrong
};

CommandLine parseCommandLine(int argc, char** argv) {
    CommandLine line;
    bool optionsEnded = false;
    for (int i = 1; i < argc && line.error.empty(); ++i) {
        const std::string_view arg = argv[i];
        // "--name VALUE" or "--name=VALUE"; false when `arg` is not that option.
        auto option = [&](std::string_view name, std::optional<std::string>& into) {
            std::optional<std::string> value;
            if (arg == name) {
                if (i + 1 >= argc) {
                    line.error = std::string(name) + " needs a value";
                    return true;
                }
                value = argv[++i];
            } else if (arg.size() > name.size() && arg.substr(0, name.size()) == name &&
                       arg[name.size()] == '=') {
                value = std::string(arg.substr(name.size() + 1));
            } else {
                return false;
            }
            if (into) line.error = std::string(name) + " is given twice";
            else if (value->empty()) line.error = std::string(name) + " needs a non-empty value";
            else into = std::move(value);
            return true;
        };
        if (!optionsEnded && sysio::isHelpSwitch(arg)) {
            line.help = true;
            continue;
        }
        if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            if (arg == "--") optionsEnded = true;
            else if (sysio::isHelpSwitch(arg)) line.help = true;
            else if (arg == "--version") line.version = true;
            else if (!option("--desktop", line.desktop) && !option("--plugin", line.plugin))
                line.error = "unknown option " + std::string(arg);
            continue;
        }
        if (line.session) line.error = "only one session file can be replayed at a time";
        else line.session = std::string(arg);
    }
    if (line.error.empty() && !line.help && !line.version && !line.session) line.error = "no session file given";
    return line;
}

// What a replay did with a numbersTaken record standing before the event
// at `place` (from 0) of `events`.
std::string numbersTakenText(const simhost::NumbersTaken& taken, size_t place, size_t events) {
    std::string text = "Numbers taken";
    const char* separator = ": ";
    for (size_t k = 0; k < simhost::numberKindCount; ++k) {
        if (taken.counts[k] == 0) continue;
        text += separator + std::to_string(taken.counts[k]) + " " + simhost::numberKindNames[k];
        separator = ", ";
    }
    if (taken.none()) text += ": none";
    text += place < events ? " before event " + std::to_string(place + 1) : " after the last event";
    const uint64_t keepers = replay::keeperCount(taken);
    return text + " (a numbersTaken record, not an event: the numbers a recorded run took there without a block; "
                  "the plug-in took them in " + std::to_string(keepers) + " event" + (keepers == 1 ? "" : "s") +
           " of the replay's own that it drops, and no log owes a block for them)";
}

}  // namespace

static int run(int argc, char** argv) {
    sysio::standardStreamsAsBytes();
    const CommandLine line = parseCommandLine(argc, argv);
    if (line.help && line.error.empty()) {
        std::fputs(usage, stdout);
        return exitDone;
    }
    if (line.version && line.error.empty()) {
        std::fputs("tracewell-replay " TRACEWELL_VERSION "\n", stdout);
        return exitDone;
    }
    if (!line.error.empty()) {
        complain(line.error);
        std::fputs(usage, stderr);
        return exitBadInput;
    }

    const bool fromStandardInput = *line.session == "-";
    const std::string sessionName = fromStandardInput ? standardInputName : *line.session;
    std::optional<simhost::CheckedSession> session;
    try {
        if (fromStandardInput) {
#ifdef _WIN32
            _setmode(_fileno(stdin), _O_BINARY);  // the bytes as they are: no CR LF folding, no end at ^Z
#endif
            session = simhost::checkSessionStream(stdin, sessionName);
        } else {
            session = simhost::checkSessionFile(sessionName);
        }
    } catch (const simhost::SessionFileError& error) {
        complain(error.what());
        return exitBadInput;
    } catch (const std::exception& error) {
        complain(sessionName + ": " + error.what());
        return exitBadInput;
    }

    // Before the library is loaded, so that the plug-in sees the folder from
    // its first call on.
    if (line.desktop) {
        if (auto problem = replay::overrideDesktopFolder(*line.desktop)) {
            complain(*problem);
            return exitBadInput;
        }
    }

    const std::string pluginPath = line.plugin ? *line.plugin : replay::defaultPluginPath();
    replay::PluginLibrary library(pluginPath);
    if (!library.loaded()) {
        complain("cannot load the plug-in " + pluginPath + ": " + library.error());
        return exitPluginFailed;
    }
    const PluginMainFunction pluginMain = library.pluginMain();
    if (!pluginMain) {
        complain("cannot use the plug-in " + pluginPath + ": " + library.error());
        return exitPluginFailed;
    }
    if (auto problem = replay::answerDesktopLookup(library.handle())) {
        complain("cannot use the plug-in " + pluginPath + ": " + *problem);
        return exitPluginFailed;
    }

    // Each log's length before the first event, so that only the blocks this
    // replay adds are counted, whatever the logs held already.
    const replay::LogWatch logs[] = {replay::LogWatch(replay::Log::JavaScript),
                                     replay::LogWatch(replay::Log::VBScript)};
    size_t expectedBlocks = 0;
    std::vector<replay::RuleDrop> drops;

    std::vector<std::string> numbersTaken;
    size_t violations = 0;
    std::string firstViolation;
    simhost::CutPaths cutPaths;
    {
        simhost::SimHost host(session->runtimeIds());
        host.setCallLog(false);  // a long session would otherwise keep every call
        const int32_t started =
            host.callPluginMain(pluginMain, hostnames::interfaceCaller, hostnames::startupSelector);
        if (started != 0) {
            complain("the plug-in " + pluginPath + " refused to start (result " + std::to_string(started) + ")");
            return exitPluginFailed;
        }
        size_t place = 0;
        session->forEachItem(
            [&](const simhost::Event& event) {
                if (event.id != replay::notifyEvent) ++expectedBlocks;
                if (const auto rule = replay::ruleDrop(event)) drops.push_back({place, event.id, *rule});
                ++place;
                host.deliver(event);
            },
            [&](const simhost::NumbersTaken& taken) {
                replay::forEachKeeper(taken, [&](const simhost::Event& keeper) { host.deliver(keeper); });
                numbersTaken.push_back(numbersTakenText(taken, place, session->eventCount()));
            });
        host.callPluginMain(pluginMain, hostnames::interfaceCaller, hostnames::shutdownSelector);
        violations = host.violations().size();
        if (violations) firstViolation = host.violations().front();
        cutPaths = host.cutPaths();
    }

    sysio::writeText(stdout, "Replayed " + std::to_string(session->eventCount()) + " event" +
                                 (session->eventCount() == 1 ? "" : "s") + " from " + sessionName + ".\n");
    for (const std::string& line : numbersTaken) sysio::writeText(stdout, line + "\n");
    const std::optional<std::string> jsLog = replay::logPath(replay::Log::JavaScript);
    const std::optional<std::string> vbLog = replay::logPath(replay::Log::VBScript);
    if (!replay::pluginDesktop()) {
#ifdef _WIN32
        std::printf("No desktop folder is known, so the plug-in wrote its logs to the root of drive C:\n");
#else
        std::printf("No desktop folder is known (neither XDG_DESKTOP_DIR nor HOME is set), "
                    "so the plug-in had nowhere to write its logs.\n");
#endif
    }
    if (jsLog && vbLog) {
        sysio::writeText(stdout, "JavaScript log: " + *jsLog + "\n");
        sysio::writeText(stdout, "VBScript log:   " + *vbLog + "\n");
    }
    if (violations)
        complain("warning: the plug-in broke the host's rules " + std::to_string(violations) +
                 " time" + (violations == 1 ? "" : "s") + "; the first: " + firstViolation);
    if (cutPaths.count) complain("warning: " + replay::cutPathsText(cutPaths));

    std::string written = "Blocks written:";
    std::vector<std::string> shortfalls;
    bool whole = true;
    for (const replay::LogWatch& log : logs) {
        const replay::LogTally tally = replay::tallyLog(log, expectedBlocks, drops.size());
        written += (log.log() == replay::Log::JavaScript ? " " : ", ") + tally.summary;
        if (!tally.complaint.empty()) shortfalls.push_back(tally.complaint);
        whole = whole && tally.whole;
    }
    std::printf("%s.\n", written.c_str());
    if (!drops.empty()) complain(replay::ruleDropsText(drops, expectedBlocks, session->runtimeIds()));
    for (const std::string& shortfall : shortfalls) complain(shortfall);
    return whole ? exitDone : exitBlocksMissing;
}

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    return sysio::runWithUtf8Arguments(argc, argv, "tracewell-replay", exitBadInput, run);
}
#else
int main(int argc, char** argv) { return run(argc, argv); }
#endif
