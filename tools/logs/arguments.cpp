// The command line of tracewell-logs and its help. See docs/logs-tool.md.
#include "tools/logs/arguments.h"

#include <optional>
#include <string>
#include <utility>

#include "sysio/code_page.h"
#include "sysio/command_line.h"

namespace logs {

namespace {

// A row here is what makes a command exist: parseArguments refuses a name that commandHelp() does
// not find, and the help texts print the rows in this order. The last field only decides whether
// the command's own help includes the SELECT part; parseArguments has its own test for who may use
// those options, so the two must agree.
const CommandHelp commandHelps[] = {
    {"list", "list [LOG]",
     "  list LOG      one line per block: its index (from 1), the event's id text,\n"
     "                the block's first line number, its size in bytes, the step's\n"
     "                target (HstS by index 3) and a few main values, tab-separated\n",
     false},
    {"check", "check [LOG [OTHER]]",
     "  check LOG     reports every block that is not exactly as the plug-in writes it,\n"
     "                with its line number, and a file not in the plug-in's form (its\n"
     "                encoding, the first line end that is not CR LF); then the first\n"
     "                block where LOG and OTHER (else the other log beside LOG) carry\n"
     "                other events; exit 0 when all is as the plug-in writes it, 1 otherwise\n",
     false},
    {"session", "session [SELECT] [-o FILE] [LOG]",
     "  session LOG   the events of the blocks as a session file for tracewell-replay\n",
     true},
    {"script", "script --lang js|vb|py [SELECT] [--params [KEY,...]] [--values FILE] [--dialogs all|error|no] [--inline-ids] [--reuse] [--names FILE] [-o FILE] [LOG]",
     "  script LOG    one runnable script of the events: --lang js (JavaScript),\n"
     "                vb (VBScript) or py (Python 3 with pywin32). --lang=js works\n"
     "                too, in any case; vbs is vb. The ids are declared once, at the\n"
     "                top, and each event's function takes its dialog mode last.\n"
     "  --params      every value of each event, at any depth (texts, numbers,\n"
     "                booleans, unit values, enumeration values, paths, classes, a\n"
     "                reference's names and indexes) becomes a parameter of its\n"
     "                function; --params KEY,... only those under these keys (a code\n"
     "                or runtime name, or a path from the top: FlSt.Colr.RedV, Lst.0).\n"
     "                The value follows --params only when more arguments follow it;\n"
     "                --params=KEY,... always takes it\n"
     "  --values FILE run the steps once for each row of FILE (CSV with a header\n"
     "                of parameter names, or JSON: an array of objects), its values\n"
     "                in place of the recorded ones; implies --params. A column\n"
     "                names a parameter of every step that has it (Rds) or of one\n"
     "                step (step5.Rds, step5_GsnB.Rds); an empty cell keeps the\n"
     "                recorded value\n"
     "  --dialogs M   call every step with dialog mode M: all, error or no (else each\n"
     "                with the mode its block recorded)\n"
     "  --inline-ids  each function declares its own ids, as the blocks do\n"
     "  --reuse       steps of one event id and one structure (keys, types, classes,\n"
     "                units, list lengths, reference forms), differing only in\n"
     "                values, share one function (GsnB_Rds) whose parameters are the\n"
     "                values they differ in; the main part calls it once per step\n"
     "  --names FILE  readable names for the ids, one ID NAME per line (# comments;\n"
     "                quote an item with blanks: \"Lyr \" Layer): the id variables,\n"
     "                parameters and functions are named after them, and each\n"
     "                step gets a comment that sums it up in them\n",
     true},
};

// The help pieces are joined as they stand, so the blank line at the end of this one and of
// logHelp is what separates it from the next.
const char* const selectHelp =
    "SELECT (session and script; applied in this order):\n"
    "  --events LIST   blocks by index, as list shows them: 3-7,12\n"
    "  --only IDS      only events with these id texts: GsnB,SvDc\n"
    "  --skip IDS      leave out events with these id texts: Slct,Hstn\n"
    "                  (--only and --skip: an ID:CLASS item matches only events\n"
    "                  whose target, the first element of their null reference, is\n"
    "                  of that class: slct:HstS is a history step, not a layer)\n"
    "  --skip-noise    leave out the ids of the noise file, one ID or ID:CLASS per\n"
    "                  line (# comments): TracewellNoise.txt beside the log\n"
    "  --noise FILE    the noise file to use (and --skip-noise); a log need not\n"
    "                  have the ids it lists\n"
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
    "  --encoding CP   the code page of a log an editor saved in one (1252, cp1252,\n"
    "                  windows-1252); a byte-order mark or UTF-16 is found by itself,\n"
    "                  and a log is otherwise read as UTF-8\n"
    "\n";

const char* const closingHelp =
    "Exit status: 0 when every selected step is in the output (check: every block\n"
    "and the file are as the plug-in writes them, and the two logs carry the same\n"
    "events); 1 when the output was written but left something out, each reported:\n"
    "a block that cannot be read, an event the plug-in writes no block for, a gap\n"
    "in the variable numbers no session record can take (check: some blocks or the\n"
    "file are not as the plug-in writes them, or the logs part); 2 when nothing was\n"
    "written: a missing, unreadable or empty log, one that is not Tracewell's, bytes\n"
    "its encoding does not have, a selection of\n"
    "what the log does not have, an output that cannot be written, or a wrong\n"
    "command line.\n";

// The languages --lang takes, in any case: each name a user may reach for.
struct LanguageName {
    // Must be lower case, because languageOf lowers the user's text before it compares.
    const char* name;
    const char* language;
};
constexpr LanguageName languageNames[] = {
    {"js", "js"}, {"javascript", "js"}, {"jscript", "js"}, {"vb", "vb"},     {"vbs", "vb"},
    {"vbscript", "vb"}, {"py", "py"},   {"python", "py"},  {"pywin32", "py"},
};

// Gives js, vb or py, or an empty string for an unknown name, which the caller turns into a usage
// error. For example, "VBS" becomes "vbs" and then "vb".
std::string languageOf(const std::string& given) {
    std::string lower = given;
    // Only the ASCII letters A to Z are lowered, so the outcome does not depend on the locale;
    // other bytes stay as they are and match no entry.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    for (const LanguageName& entry : languageNames)
        if (lower == entry.name) return entry.language;
    return std::string();
}

}  // namespace

// The first row gets "usage: " and later rows seven blanks, the same width, so the command lines
// stay aligned.
std::string usageText() {
    std::string text;
    for (const CommandHelp& command : commandHelps)
        text += std::string(text.empty() ? "usage: " : "       ") + "tracewell-logs " + command.usage + "\n";
    // The help switches are a macro that expands to a string literal, which the compiler joins
    // with its neighbours; a variable in that place would not compile.
    return text + "       tracewell-logs [COMMAND] " SYSIO_HELP_SWITCHES "| --version\n";
}

std::string helpText() {
    std::string text = usageText() + "\nReads the logs Tracewell writes (TracewellJS.log, TracewellVB.log).\n\n";
    for (const CommandHelp& command : commandHelps) text += command.about;
    return text + "\n" + selectHelp + logHelp + closingHelp;
}

// Help for one command: its usage line and description, the SELECT part only where the row asks
// for it, then the parts on logs and exit status that helpText() prints too.
std::string commandHelpText(const CommandHelp& command) {
    std::string text = std::string("usage: tracewell-logs ") + command.usage + "\n\n" + command.about + "\n";
    if (command.selects) text += selectHelp;
    return text + logHelp + closingHelp;
}

// The pointer leads into the static table, so it stays valid and the caller must not free it.
// Names match exactly, case included; null means there is no such command.
const CommandHelp* commandHelp(const std::string& name) {
    for (const CommandHelp& command : commandHelps)
        if (name == command.name) return &command;
    return nullptr;
}

// Reads the command from argv[1] and then the options and logs in whatever order they come. A
// wrong command line ends in a thrown UsageError, so a returned value has passed the checks here,
// unless help is set. A help switch or --version in first place counts as an unknown command, so
// the caller has to deal with those beforehand.
Arguments parseArguments(int argc, char** argv) {
    Arguments a;
    if (argc < 2) throw UsageError{"no command given"};
    a.command = argv[1];
    if (!commandHelp(a.command)) throw UsageError{"unknown command \"" + a.command + "\""};
    // For list and check this is false, so the selection options match no branch below and end as
    // unknown options.
    const bool selects = a.command == "session" || a.command == "script";
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        // Help returns at once: later arguments are not looked at, and the final check for --lang
        // is skipped. Mistakes before the switch have already thrown, and a switch that an earlier
        // option took as its value does not get here.
        if (sysio::isHelpSwitch(arg)) {
            a.help = true;
            return a;
        }
        // --name=VALUE is --name VALUE.
        std::optional<std::string> joined;
        // Only the first '=' splits, and only after a leading "--": --params=a=b carries the value
        // "a=b", while a log named a=b.log stays whole. From here on arg is the bare option name,
        // which the comparisons and the error messages rely on.
        if (const std::size_t equals = arg.find('='); arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            joined = arg.substr(equals + 1);
            arg.resize(equals);
        }
        // Fetches the current option's value, so a branch may call it once at most. Without a
        // joined value it moves i on, which keeps the loop from reading that argument again; the
        // next argument is taken whatever it looks like, even with a leading dash.
        auto value = [&]() -> std::string {
            // Emptying joined marks the value as used, which the check at the end of the loop body
            // depends on.
            if (joined) return *std::exchange(joined, std::nullopt);
            if (i + 1 >= argc) throw UsageError{arg + " needs a value"};
            return argv[++i];
        };
        // The parse functions return false on bad input and leave the message for the user in
        // here.
        std::string error;
        if (selects && arg == "--events") {
            if (!parseRanges(value(), a.selection, error)) throw UsageError{error};
        } else if (selects && arg == "--skip") {
            if (!parseSkip(value(), a.selection, error)) throw UsageError{error};
        } else if (selects && arg == "--only") {
            if (!parseOnly(value(), a.selection, error)) throw UsageError{error};
        } else if (selects && arg == "--last") {
            if (!parseLast(value(), a.selection, error)) throw UsageError{error};
        } else if (selects && arg == "--skip-noise") {
            a.selection.skipNoise = true;
        } else if (selects && arg == "--noise") {
            a.selection.noiseFile = value();
            // Catches --noise= and an empty argument, which value() passes on as they are.
            if (a.selection.noiseFile.empty()) throw UsageError{"--noise needs a file"};
            a.selection.skipNoise = true;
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
            // The keys follow unless what follows is an option or the log.
            const bool keysFollow = joined || (i + 2 < argc && argv[i + 1][0] != '-');
            // The && keeps value() from running, and so from consuming an argument, when no keys
            // follow. In "script --lang js --params my.log" i is 4 and argc 6, so 6 < 6 fails and
            // my.log is left to be the log; with "--params Rds my.log" argc is 7 and Rds is taken
            // as the keys.
            if (keysFollow && !parseParameterPicks(value(), a.picks, error)) throw UsageError{error};
        } else if (a.command == "script" && arg == "--values") {
            a.values = value();
            if (a.values.empty()) throw UsageError{"--values needs a file"};
            a.parameters = true;
        } else if (arg == "--encoding") {
            // Not tied to a command, unlike the options around it: all four accept --encoding.
            const std::string given = value();
            const std::optional<uint32_t> codePage = sysio::codePageNamed(given);
            if (!codePage) throw UsageError{"--encoding " + given + ": a code page is a number, cpN or windows-N (1252, cp1252)"};
            a.codePage = *codePage;
        } else if (a.command == "script" && arg == "--dialogs") {
            const std::string given = value();
            a.dialogs = dialogModeNamed(given);
            if (!a.dialogs) throw UsageError{"--dialogs " + given + ": the mode is all, error or no"};
        } else if (a.command == "script" && arg == "--inline-ids") {
            a.inlineIds = true;
        } else if (a.command == "script" && arg == "--reuse") {
            a.reuse = true;
        } else if (a.command == "script" && arg == "--names") {
            a.namesFile = value();
            if (a.namesFile.empty()) throw UsageError{"--names needs a file"};
        } else if (arg.size() > 1 && arg[0] == '-') {
            // An option that belongs to another command ends here as well: "list --reuse" reports
            // --reuse as unknown for list. A single "-" is too short for this test and is taken as
            // a log name.
            throw UsageError{"unknown option " + arg + " for " + a.command};
        } else if (a.command == "check" && !a.log.empty() && a.otherLog.empty()) {
            // Only check takes a second log. The first name falls through to the last branch
            // because log is still empty, the second lands here, and a third finds both filled and
            // is refused below.
            a.otherLog = arg;
        } else if (!a.log.empty()) {
            throw UsageError{"one log at a time: " + a.log + " and " + arg};
        } else {
            a.log = arg;
        }
        // A joined value still present means that no branch asked for it, as in --collapse=yes.
        // This has to come after the whole chain, since value() is what clears it.
        if (joined) throw UsageError{arg + " takes no value"};
    }
    // Can only be tested after the loop, because --lang may stand anywhere after the command.
    if (a.command == "script" && a.language.empty()) throw UsageError{"script needs --lang js, vb or py"};
    return a;
}

}  // namespace logs
