// The process's own memory figures from /proc/self/status, and a reset of
// its peak, for measuring what one piece of work took.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define TRACEWELL_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TRACEWELL_UNDER_ASAN 1
#endif
#endif

namespace reliability {

// AddressSanitizer pads every allocation and holds freed memory back for a
// while, so resident sizes measured under it say little about the code's own.
#ifdef TRACEWELL_UNDER_ASAN
inline constexpr bool underAddressSanitizer = true;
#else
inline constexpr bool underAddressSanitizer = false;
#endif

// A "Vm..." line of /proc/self/status in bytes; 0 when it cannot be read.
inline uint64_t statusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(field) + ":";
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, prefix.size(), prefix) == 0) return std::stoull(line.substr(prefix.size())) * 1024;
    return 0;
}

inline uint64_t residentBytes() { return statusBytes("VmRSS"); }
inline uint64_t peakResidentBytes() { return statusBytes("VmHWM"); }

// A whole file, read in one go (the logs of the extremes run to a gigabyte).
inline std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::string bytes(std::size_t(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), std::streamsize(bytes.size()));
    return bytes;
}

// Sets the peak back to the present size; false where the kernel offers no
// such reset.
inline bool resetPeakResident() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
}

}  // namespace reliability
