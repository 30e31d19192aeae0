// The plug-in library as the host sees it: a file loaded at run time whose only
// way in is its exported PluginMain.
#pragma once

#include <string>

#include "hostapi/message.h"

namespace replay {

class PluginLibrary {
public:
    // Loads the library at `path` (UTF-8). On failure the library is not loaded and
    // error() says why.
    explicit PluginLibrary(const std::string& path);
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    // The loaded library as the system names it (HMODULE, or dlopen's handle).
    void* handle() const { return handle_; }
    // The export "PluginMain", or null (and error() says why).
    PluginMainFunction pluginMain();
    const std::string& error() const { return error_; }

private:
    void* handle_ = nullptr;
    std::string error_;
};

// The plug-in built beside this executable: Tracewell.so, or Tracewell.8li on Windows.
std::string defaultPluginPath();

}  // namespace replay
