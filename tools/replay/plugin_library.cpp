/*
 * Loads a library from a path, looks up its PluginMain export and unloads it when the object goes
 * away. Failures are kept as text in error_ rather than thrown, so a caller checks loaded() and
 * then the pointer from pluginMain(). defaultPluginPath() supplies a path beside the running
 * executable.
 */
#include "tools/replay/plugin_library.h"

#include <filesystem>
#include <vector>

#include "sysio/files.h"

#ifdef _WIN32
#include <windows.h>

#include "sysio/utf16.h"
#else
#include <dlfcn.h>
#endif

namespace replay {

namespace {

#ifdef _WIN32
std::string lastWindowsError() {
    // Read first, because later system calls may overwrite the thread's last error.
    const DWORD code = GetLastError();
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = length ? std::string(text, length) : "error " + std::to_string(code);
    if (text) LocalFree(text);
    // System messages end in a line break, which would split the caller's one-line complaint.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message;
}
#endif

}  // namespace

PluginLibrary::PluginLibrary(const std::string& path) {
#ifdef _WIN32
    const std::optional<std::wstring> wide = sysio::wideOf(path);
    if (!wide) {
        error_ = "the path is not UTF-8";
        return;
    }
    handle_ = reinterpret_cast<void*>(LoadLibraryW(wide->c_str()));
    if (!handle_) error_ = lastWindowsError();
#else
    // A bare file name would send dlopen through the system's library path;
    // the user named a file, so look only there.
    const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    // RTLD_NOW resolves undefined functions at load, so a missing one fails here and not in the
    // middle of a replay; RTLD_LOCAL keeps the library's symbols from serving libraries loaded
    // later.
    handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error_ = why ? why : "cannot be loaded";
    }
#endif
}

// The pointer from pluginMain() and the value of handle() are dead after this, so the object must
// outlive their use.
PluginLibrary::~PluginLibrary() {
    if (!handle_) return;
#ifdef _WIN32
    FreeLibrary(reinterpret_cast<HMODULE>(handle_));
#else
    dlclose(handle_);
#endif
}

PluginMainFunction PluginLibrary::pluginMain() {
    if (!handle_) return nullptr;
#ifdef _WIN32
    FARPROC entry = GetProcAddress(reinterpret_cast<HMODULE>(handle_), "PluginMain");
    if (!entry) {
        error_ = "it has no export \"PluginMain\": " + lastWindowsError();
        return nullptr;
    }
    return reinterpret_cast<PluginMainFunction>(reinterpret_cast<void*>(entry));
#else
    // Clears an older error, so that the message read after dlsym belongs to this lookup.
    dlerror();
    void* entry = dlsym(handle_, "PluginMain");
    if (!entry) {
        const char* why = dlerror();
        error_ = std::string("it has no export \"PluginMain\"") + (why ? std::string(": ") + why : "");
        return nullptr;
    }
    return reinterpret_cast<PluginMainFunction>(entry);
#endif
}

std::string defaultPluginPath() {
    std::filesystem::path self;
#ifdef _WIN32
    // Room for the longest path Windows has; a name that fills it was cut.
    std::vector<wchar_t> buffer(32768);
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
    if (length > 0 && length < buffer.size()) self = std::wstring(buffer.data(), length);
    const char* name = "Tracewell.8li";
#else
    std::error_code ignored;
    self = std::filesystem::read_symlink("/proc/self/exe", ignored);
    const char* name = "Tracewell.so";
#endif
    // With the executable's place unknown, the bare name is returned; outside Windows the
    // constructor turns it into a file in the current directory.
    if (self.empty()) return name;
    return sysio::utf8Path(self.parent_path() / name).value_or(name);
}

}  // namespace replay
