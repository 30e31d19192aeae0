// tracewell-logs' command line: the commands, their options and help texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tools/logs/dialog_mode.h"
#include "tools/logs/selection.h"
#include "tools/logs/step_parameters.h"

namespace logs {

// Each command's line of the usage and its part of the help.
struct CommandHelp {
    const char* name;
    const char* usage;
    const char* about;
    bool selects;  // takes SELECT and -o
};

// The command named `name`, or null when there is none.
const CommandHelp* commandHelp(const std::string& name);

std::string usageText();
std::string helpText();
std::string commandHelpText(const CommandHelp& command);

struct UsageError {
    std::string message;
};

struct Arguments {
    std::string command;
    bool help = false;  // the command's help, nothing else
    std::string log;
    std::string otherLog;   // check: the log LOG is compared with
    uint32_t codePage = 0;  // --encoding; 0: none given
    std::string output;
    std::string language;
    bool parameters = false;
    ParameterPicks picks;  // with parameters: which ones
    bool inlineIds = false;
    bool reuse = false;  // one function per kind of step (step_kinds.h)
    std::string namesFile;  // --names: the table of readable names
    std::optional<DialogMode> dialogs;
    std::string values;  // --values: the values file; it implies parameters
    Selection selection;
};

// Throws UsageError for a command line tracewell-logs does not take.
Arguments parseArguments(int argc, char** argv);

}  // namespace logs
