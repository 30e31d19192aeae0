// The command line as UTF-8 on every system. Windows hands a program's
// arguments to main() in the ANSI code page, where every character outside
// it is lost; the tools take them as UTF-16 instead (wmain) and see them as
// UTF-8 from then on, as POSIX gives them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sysio {

class CommandLine {
public:
    // POSIX: the arguments as they are.
    CommandLine(int argc, char** argv);
#ifdef _WIN32
    CommandLine(int argc, wchar_t** argv);
#endif
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    int argc() const { return int(items_.size()); }
    // argv[argc] is null, as main()'s is.
    char** argv() { return pointers_.data(); }
    // Non-empty when an argument cannot be spelled in UTF-8 (an unpaired
    // surrogate on Windows): it says which. Such an argument is left empty.
    const std::string& error() const { return error_; }

private:
    void point();

    std::vector<std::string> items_;
    std::vector<char*> pointers_;
    std::string error_;
};

// Asks for the help: --help and -h everywhere, and /? on Windows, where no
// file name can hold a '?' (elsewhere "/?" may name a file).
bool isHelpSwitch(std::string_view arg);
// The same switches for a help text, padded to 15 columns.
#ifdef _WIN32
#define SYSIO_HELP_SWITCHES "--help, -h, /? "
#else
#define SYSIO_HELP_SWITCHES "--help, -h     "
#endif

#ifdef _WIN32
// The body of a tool's wmain: runs `run` with the UTF-8 arguments, or, when
// one cannot be read, says so on standard error as `program` and returns
// `badCommandLine`.
int runWithUtf8Arguments(int argc, wchar_t** argv, const char* program, int badCommandLine, int (*run)(int, char**));
#endif

}  // namespace sysio
