// tracewell-replay: plays a recorded session through the simulated host into
// the plug-in library, as the host application would, so that the plug-in
// writes its two logs.
//
// Everything that can be wrong with the input is found before the plug-in is
// touched: the whole session is read first, so a bad file delivers no event
// and leaves the logs alone.

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "hostapi/host_names.h"
#include "simhost/session_file.h"
#include "simhost/sim_host.h"
#include "tools/replay/desktop_folder.h"
#include "tools/replay/plugin_library.h"

namespace {

constexpr int exitDone = 0;
constexpr int exitPluginFailed = 1;
constexpr int exitBadInput = 2;

#ifdef _WIN32
constexpr char pathSeparator = '\\';
#else
constexpr char pathSeparator = '/';
#endif

const char* const usage =
    "usage: tracewell-replay [--desktop DIR] [--plugin FILE] SESSION.json\n"
    "  --desktop DIR  the folder the plug-in writes its logs into, created when missing\n"
    "                 (not on Windows, where the plug-in writes to the user's desktop)\n"
    "  --plugin FILE  the plug-in library (default: the one beside this program)\n";

void complain(const std::string& message) {
    std::fprintf(stderr, "tracewell-replay: %s\n", message.c_str());
}

struct CommandLine {
    std::optional<std::string> desktop;
    std::optional<std::string> plugin;
    std::optional<std::string> session;
    bool help = false;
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
        if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            if (arg == "--") optionsEnded = true;
            else if (arg == "--help" || arg == "-h") line.help = true;
            else if (!option("--desktop", line.desktop) && !option("--plugin", line.plugin))
                line.error = "unknown option " + std::string(arg);
            continue;
        }
        if (line.session) line.error = "only one session file can be replayed at a time";
        else line.session = std::string(arg);
    }
    if (line.error.empty() && !line.help && !line.session) line.error = "no session file given";
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLine line = parseCommandLine(argc, argv);
    if (line.help && line.error.empty()) {
        std::fputs(usage, stdout);
        return exitDone;
    }
    if (!line.error.empty()) {
        complain(line.error);
        std::fputs(usage, stderr);
        return exitBadInput;
    }

    simhost::Session session;
    try {
        session = simhost::loadSession(*line.session);
    } catch (const simhost::SessionFileError& error) {
        complain(error.what());
        return exitBadInput;
    } catch (const std::exception& error) {
        complain(*line.session + ": " + error.what());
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

    size_t violations = 0;
    std::string firstViolation;
    {
        simhost::SimHost host(session.runtimeIds);
        host.setCallLog(false);  // a long session would otherwise keep every call
        const int32_t started =
            host.callPluginMain(pluginMain, hostnames::interfaceCaller, hostnames::startupSelector);
        if (started != 0) {
            complain("the plug-in " + pluginPath + " refused to start (result " + std::to_string(started) + ")");
            return exitPluginFailed;
        }
        for (const simhost::Event& event : session.events) host.deliver(event);
        host.callPluginMain(pluginMain, hostnames::interfaceCaller, hostnames::shutdownSelector);
        violations = host.violations().size();
        if (violations) firstViolation = host.violations().front();
    }

    std::printf("Replayed %zu event%s from %s.\n", session.events.size(),
                session.events.size() == 1 ? "" : "s", line.session->c_str());
    if (auto desktop = replay::desktopFolder()) {
        std::printf("JavaScript log: %s%cTracewellJS.log\n", desktop->c_str(), pathSeparator);
        std::printf("VBScript log:   %s%cTracewellVB.log\n", desktop->c_str(), pathSeparator);
    } else {
#ifdef _WIN32
        std::printf("No desktop folder is known, so the plug-in wrote its logs to the root of drive C:\n");
        std::printf("JavaScript log: C:\\TracewellJS.log\n");
        std::printf("VBScript log:   C:\\TracewellVB.log\n");
#else
        std::printf("No desktop folder is known (neither XDG_DESKTOP_DIR nor HOME is set), "
                    "so the plug-in had nowhere to write its logs.\n");
#endif
    }
    if (violations)
        complain("warning: the plug-in broke the host's rules " + std::to_string(violations) +
                 " time" + (violations == 1 ? "" : "s") + "; the first: " + firstViolation);
    return exitDone;
}
