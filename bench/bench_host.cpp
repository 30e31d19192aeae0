/*
 * Starts the plug-in in the simulated host with its two logs in a known folder, and undoes this at
 * destruction. The folder is settled before the plug-in starts, and the log paths are derived from
 * it once. Startup must leave one registered notifier, through which events are later delivered.
 * The system-specific work sits in helpers with the same signatures on Windows and elsewhere, so
 * the class itself is written once. Reading a log back and appending the baseline block are free
 * functions that need only a path.
 */
#include "bench/bench_host.h"

#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#include <shlobj.h>
#else
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#endif

#include "hostapi/host_names.h"
#include "platform/platform.h"
#include "plugin/plugin_main.h"

namespace bench {

namespace {

// The constructor picks these by index, 0 for jsLog_ and 1 for vbLog_, so their order matters.
const char* const logNames[] = {platform::javaScriptLogName, platform::vbScriptLogName};

#ifdef _WIN32

// Paths are UTF-8 here, as in the plug-in, and meet the system as UTF-16.
std::wstring wide(const std::string& text) {
    // MultiByteToWideChar treats a length of zero as an error, so empty text is answered here.
    // Otherwise the first call only counts the units and the second fills the string; a failed
    // count gives an empty result.
    if (text.empty()) return std::wstring();
    const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring result(std::size_t(units > 0 ? units : 0), L'\0');
    if (units > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), result.data(), units);
    return result;
}

std::string utf8(const wchar_t* text) {
    const int units = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    // With a length of -1 the count includes the terminator: 0 means failure and 1 an empty text.
    // For "logs" it is 5, and four characters remain after the pop_back.
    if (units <= 1) return std::string();
    std::string result(std::size_t(units), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), units, nullptr, nullptr);
    result.pop_back();  // the terminator the conversion counted
    return result;
}

// The plug-in writes to the desktop the shell reports, and no setting of the
// process moves it: the logs go there. They must not be there already, or the
// benchmark would cut a user's logs to nothing (bench/wine_bench.sh runs in a
// fresh profile of its own).
std::string makeDesktop() {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_DESKTOP, nullptr, 0, path)))
        throw std::runtime_error("the shell reports no desktop folder");
    const std::string desktop = utf8(path);
    // With an empty folder name the paths built below would begin with a backslash and point to
    // the root of the current drive.
    if (desktop.empty()) throw std::runtime_error("the desktop folder's name is not UTF-16");
    for (const char* name : logNames) {
        const std::string log = desktop + "\\" + name;
        // Anything that has attributes counts as present, a folder of that name included.
        if (GetFileAttributesW(wide(log).c_str()) != INVALID_FILE_ATTRIBUTES)
            throw std::runtime_error(log + " exists; the benchmark would overwrite it: move it away, or run "
                                           "the benchmark under a profile of its own");
    }
    return desktop;
}

std::string logPath(const std::string& desktop, const char* name) { return desktop + "\\" + name; }

void truncateFile(const std::string& path) {
    // CREATE_ALWAYS empties an existing file and creates a missing one. The sharing flags allow
    // for another handle that is open for reading or writing.
    const HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

void removeDesktop(const std::string& desktop) {
    // The folder is the user's; only the logs are ours.
    for (const char* name : logNames) DeleteFileW(wide(logPath(desktop, name)).c_str());
}

#else

// The logs go where the plug-in looks for the desktop; TMPDIR picks the disk.
std::string makeDesktop() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tracewell-bench-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` must be writable and holds the real folder
    // name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a desktop folder");
    // The variable belongs to the whole process and must be set before the plug-in is started.
    // setenv copies the value, so the string can go its own way.
    setenv("XDG_DESKTOP_DIR", pattern.c_str(), 1);
    return pattern;
}

std::string logPath(const std::string& desktop, const char* name) { return desktop + "/" + name; }

void truncateFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd >= 0) ::close(fd);
}

void removeDesktop(const std::string& desktop) {
    unsetenv("XDG_DESKTOP_DIR");
    // With an error code remove_all reports a failed removal instead of throwing, which matters
    // because the destructor calls this.
    std::error_code ignored;
    std::filesystem::remove_all(desktop, ignored);
}

#endif

}  // namespace

// Members are initialised in the order of their declaration, so desktop_ is ready when both log
// paths are built from it.
BenchHost::BenchHost()
    : desktop_(makeDesktop()),
      jsLog_(logPath(desktop_, logNames[0])),
      vbLog_(logPath(desktop_, logNames[1])) {
    // A long run would otherwise keep every host call in memory.
    host_.setCallLog(false);
    if (host_.callPluginMain(PluginMain, hostnames::interfaceCaller, hostnames::startupSelector) != 0)
        throw std::runtime_error("the plug-in did not start");
    const auto notifiers = host_.notifiers();
    // Several notifiers are refused as well as none, since deliver calls a single callback.
    if (notifiers.size() != 1) throw std::runtime_error("the plug-in registered no notifier");
    notifier_ = notifiers.front();
    // Drops whatever startup may have logged and leaves both files in place, so the first delivery
    // appends to empty logs.
    truncateLogs();
}

BenchHost::~BenchHost() {
    // Runs while the folder still exists, so that anything written during shutdown is removed with
    // the rest. The result is not examined.
    host_.callPluginMain(PluginMain, hostnames::interfaceCaller, hostnames::shutdownSelector);
    removeDesktop(desktop_);
}

// Taken by value and moved on, so a caller that moves a large descriptor in causes no copy at this
// step.
DescriptorHandle BenchHost::lend(simhost::Descriptor descriptor) {
    return host_.lendDescriptor(std::move(descriptor));
}

void BenchHost::endLoan(DescriptorHandle descriptor) { host_.endLoan(descriptor); }

void BenchHost::truncateLogs() const {
    truncateFile(jsLog_);
    truncateFile(vbLog_);
}

#ifdef _WIN32

std::string readFile(const std::string& path) {
    std::string content;
    const HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return content;
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0) {
        content.resize(std::size_t(size.QuadPart));
        std::size_t got = 0;
        while (got < content.size()) {
            const std::size_t left = content.size() - got;
            DWORD n = 0;
            // ReadFile takes a 32-bit length, so a big file needs several calls: of 5368709120
            // bytes the first asks for 4294967295 and a later one for what is left.
            if (!ReadFile(file, content.data() + got, DWORD(left < MAXDWORD ? left : MAXDWORD), &n, nullptr) ||
                n == 0)
                break;
            got += n;
        }
        // If reading stopped early, this cuts off the zero bytes that the first resize put in.
        content.resize(got);
    }
    CloseHandle(file);
    return content;
}

void appendBaseline(const std::string& path, const std::string& block) {
    // Opened for appending only, as the plug-in opens its logs.
    const HANDLE file = CreateFileW(wide(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    // One call per block keeps the baseline at a single write; a block too long for a DWORD is not
    // written.
    if (block.size() <= MAXDWORD) WriteFile(file, block.data(), DWORD(block.size()), &written, nullptr);
    CloseHandle(file);
}

#else

std::string readFile(const std::string& path) {
    // If the file cannot be opened, both iterators compare equal at once and the result is empty,
    // as in the Windows version.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void appendBaseline(const std::string& path, const std::string& block) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return;
    std::size_t written = 0;
    // write may accept fewer bytes than it was offered, so the loop continues from where it
    // stopped; usually one pass is enough. An error or a zero result ends it.
    while (written < block.size()) {
        const ssize_t n = ::write(fd, block.data() + written, block.size() - written);
        if (n <= 0) break;
        written += std::size_t(n);
    }
    ::close(fd);
}

#endif

}  // namespace bench
