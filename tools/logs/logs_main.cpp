// tracewell-logs: reads the plug-in's logs back. See docs/logs-tool.md.
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "sysio/command_line.h"
#include "sysio/files.h"
#include "sysio/text_out.h"
#include "tools/logs/arguments.h"
#include "tools/logs/commands.h"
#include "tools/logs/log_reader.h"
#include "tools/logs/noise_file.h"
#include "tools/logs/output_file.h"

namespace {

using namespace logs;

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
        LogReader given(a.log, a.codePage);
        // The other log of the pair, where the log given has the plug-in's
        // name for its language: the one beside it.
        const Language otherLanguage = given.language() == Language::JavaScript ? Language::VBScript : Language::JavaScript;
        std::string beside;
        if (fileName(a.log) == logFileName(given.language()) && sysio::pathExists(siblingLog(a.log, otherLanguage)))
            beside = siblingLog(a.log, otherLanguage);
        if (a.command == "list") return listLog(given);
        if (a.command == "check") return checkLog(given, a.otherLog.empty() ? beside : a.otherLog, !a.otherLog.empty());
        // Each command reads the log it is given; session of the JavaScript
        // log also reads the VBScript log beside for the numbers the
        // JavaScript log does not show. -o naming any of them, or the other
        // log of the pair, is refused before anything is written.
        const std::string vbBeside = given.language() == Language::JavaScript && a.command == "session" ? beside : std::string();
        std::vector<std::string> inputs{a.log};
        if (!vbBeside.empty()) inputs.push_back(vbBeside);
        refuseInputAsOutput(a.output, inputs, beside.empty() ? std::vector<std::string>{} : std::vector<std::string>{beside});
        loadNoise(a.selection, a.log, a.output);
        if (a.command == "session") return writeSessionFile(given, a, vbBeside);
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
