// The representative sessions that the fault sweeps replay: every golden
// session and the sample session.
#pragma once

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace reliability {

inline std::vector<std::string> representativeSessions() {
    const std::filesystem::path source = TRACEWELL_SOURCE_DIR;
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(source / "tests" / "golden"))
        if (entry.path().extension() == ".json") paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    paths.push_back((source / "examples" / "sample-session.json").string());
    return paths;
}

// A session's name for test names: its file name without extension, in
// letters and digits only.
inline std::string sessionName(const std::string& path) {
    std::string name;
    for (char c : std::filesystem::path(path).stem().string())
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
}

}  // namespace reliability
