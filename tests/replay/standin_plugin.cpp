// A stand-in for the plug-in library, for testing the replay tool without the
// real one: it starts and stops as the plug-in does (through the broker and
// the notifier) and, for every event but 'Ntfy', appends a block of just its
// header line and the closing empty line to each log in the desktop folder
// ($XDG_DESKTOP_DIR, else $HOME/Desktop). When TRACEWELL_STANDIN_TRACE
// names a file, it appends one line per call it gets there, so a test can see
// what was delivered and in which order. TRACEWELL_STANDIN_REFUSE=N makes
// start-up return N. TRACEWELL_STANDIN_EXTRA=N appends N more blocks to each
// log per event, as another writer appending at the same time would.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "hostapi/host_api.h"

namespace {

const BasicSuite* broker = nullptr;
PluginRef plugin = nullptr;
const ActionControlSuite* control = nullptr;
const DescriptorSuite* descriptors = nullptr;

void trace(const char* format, unsigned long a = 0, long b = 0) {
    const char* path = std::getenv("TRACEWELL_STANDIN_TRACE");
    if (!path || !*path) return;
    if (FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, format, a, b);
        std::fputc('\n', file);
        std::fclose(file);
    }
}

void appendHeaderBlocks() {
    std::string folder;
    if (const char* xdg = std::getenv("XDG_DESKTOP_DIR"); xdg && *xdg) folder = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) folder = std::string(home) + "/Desktop";
    else return;
    const std::string rule(55, '=');
    const char* extra = std::getenv("TRACEWELL_STANDIN_EXTRA");
    const int blocks = 1 + (extra ? std::atoi(extra) : 0);
    const struct {
        const char* file;
        const char* marker;
    } logs[] = {{"/TracewellJS.log", "// "}, {"/TracewellVB.log", "REM "}};
    for (const auto& log : logs) {
        if (FILE* file = std::fopen((folder + log.file).c_str(), "ab")) {
            for (int i = 0; i < blocks; ++i) std::fputs((log.marker + rule + "\r\n\r\n").c_str(), file);
            std::fclose(file);
        }
    }
}

extern "C" void onEvent(TypeId event, DescriptorHandle descriptor, intptr_t, void*) {
    int32_t keys = -1;  // -1: the event came without a descriptor
    if (descriptor && descriptors->getCount(descriptor, &keys) != 0) keys = -2;
    trace("event %08lx %ld", (unsigned long)event, long(keys));
    if (event != fourCharCode("Ntfy")) appendHeaderBlocks();
}

int32_t startup() {
    if (const char* refuse = std::getenv("TRACEWELL_STANDIN_REFUSE"); refuse && *refuse) {
        trace("refused");
        return int32_t(std::atoi(refuse));
    }
    const void* suite = nullptr;
    if (BrokerResult r = broker->acquireSuite(hostnames::actionControlSuite, 3, &suite); r != 0) return r;
    control = static_cast<const ActionControlSuite*>(suite);
    if (BrokerResult r = broker->acquireSuite(hostnames::descriptorSuite, 3, &suite); r != 0) return r;
    descriptors = static_cast<const DescriptorSuite*>(suite);
    control->addNotifier(plugin, fourCharCode("All "), onEvent, nullptr);
    trace("startup");
    return 0;
}

void shutdown() {
    if (control) {
        control->removeNotifier(plugin, fourCharCode("All "));
        broker->releaseSuite(hostnames::actionControlSuite, 3);
    }
    if (descriptors) broker->releaseSuite(hostnames::descriptorSuite, 3);
    control = nullptr;
    descriptors = nullptr;
    trace("shutdown");
}

}  // namespace

#ifdef _WIN32
#define STANDIN_EXPORT __declspec(dllexport)
#else
#define STANDIN_EXPORT __attribute__((visibility("default")))
#endif

extern "C" STANDIN_EXPORT int32_t PluginMain(const char* caller, const char* selector, void* message) {
    auto* record = static_cast<HostMessage*>(message);
    broker = record->basicSuite;
    plugin = record->pluginRef;
    if (!broker->isEqual(caller, hostnames::interfaceCaller)) return 0;
    if (broker->isEqual(selector, hostnames::startupSelector)) return startup();
    if (broker->isEqual(selector, hostnames::shutdownSelector)) shutdown();
    return 0;
}
