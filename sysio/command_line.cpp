/*
 * Arguments are copied into owned strings, and an array of pointers to them, ended by a null, is
 * built last, so a tool can take them as main() would. On Windows they are converted from UTF-16
 * first, and a failed conversion ends the run with a message before the tool's own function is
 * called.
 */
#include "sysio/command_line.h"

#include "sysio/text_out.h"
#include "sysio/utf16.h"

namespace sysio {

CommandLine::CommandLine(int argc, char** argv) : items_(argv, argv + argc) { point(); }

#ifdef _WIN32
CommandLine::CommandLine(int argc, wchar_t** argv) {
    for (int i = 0; i < argc; ++i) {
        std::optional<std::string> text = utf8Of(std::wstring_view(argv[i]));
        // Only the first bad argument is reported; each one still gets an empty item, so later
        // arguments keep their index.
        if (!text && error_.empty())
            error_ = "argument " + std::to_string(i) + " cannot be read: it holds an unpaired surrogate, which UTF-8 cannot spell";
        items_.push_back(text ? std::move(*text) : std::string());
    }
    point();
}

int runWithUtf8Arguments(int argc, wchar_t** argv, const char* program, int badCommandLine, int (*run)(int, char**)) {
    CommandLine line(argc, argv);
    if (!line.error().empty()) {
        writeText(stderr, std::string(program) + ": " + line.error() + "\n");
        return badCommandLine;
    }
    return run(line.argc(), line.argv());
}
#endif

void CommandLine::point() {
    pointers_.clear();
    // The pointers lead into the strings of items_, so this must follow the last push_back:
    // growing the vector can move the strings and leave them dangling.
    for (std::string& item : items_) pointers_.push_back(item.data());
    pointers_.push_back(nullptr);
}

bool isHelpSwitch(std::string_view arg) {
#ifdef _WIN32
    if (arg == "/?") return true;
#endif
    return arg == "--help" || arg == "-h";
}

}  // namespace sysio
