#include "bench/bench_host.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

#include "hostapi/host_names.h"
#include "plugin/plugin_main.h"

namespace bench {

namespace {

// The logs go where the plug-in looks for the desktop; TMPDIR picks the disk.
std::string makeDesktop() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tracewell-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a desktop folder");
    setenv("XDG_DESKTOP_DIR", pattern.c_str(), 1);
    return pattern;
}

void truncateFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd >= 0) ::close(fd);
}

}  // namespace

BenchHost::BenchHost()
    : desktop_(makeDesktop()),
      jsLog_(desktop_ + "/TracewellJS.log"),
      vbLog_(desktop_ + "/TracewellVB.log") {
    // A long run would otherwise keep every host call in memory.
    host_.setCallLog(false);
    if (host_.callPluginMain(PluginMain, hostnames::interfaceCaller, hostnames::startupSelector) != 0)
        throw std::runtime_error("the plug-in did not start");
    const auto notifiers = host_.notifiers();
    if (notifiers.size() != 1) throw std::runtime_error("the plug-in registered no notifier");
    notifier_ = notifiers.front();
    truncateLogs();
}

BenchHost::~BenchHost() {
    host_.callPluginMain(PluginMain, hostnames::interfaceCaller, hostnames::shutdownSelector);
    unsetenv("XDG_DESKTOP_DIR");
    std::error_code ignored;
    std::filesystem::remove_all(desktop_, ignored);
}

DescriptorHandle BenchHost::lend(simhost::Descriptor descriptor) {
    return host_.lendDescriptor(std::move(descriptor));
}

void BenchHost::endLoan(DescriptorHandle descriptor) { host_.endLoan(descriptor); }

void BenchHost::truncateLogs() const {
    truncateFile(jsLog_);
    truncateFile(vbLog_);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void appendBaseline(const std::string& path, const std::string& block) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return;
    std::size_t written = 0;
    while (written < block.size()) {
        const ssize_t n = ::write(fd, block.data() + written, block.size() - written);
        if (n <= 0) break;
        written += std::size_t(n);
    }
    ::close(fd);
}

}  // namespace bench
