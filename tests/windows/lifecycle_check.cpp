// Drives the built plug-in library through PluginMain with a broker of its
// own, the way the host would, and checks which host calls each lifecycle
// step makes. Every scenario starts from a freshly loaded library.
//
// Usage: tracewell-lifecycle-check PATH\Tracewell.8li
// Prints "ok - <scenario>" or "FAIL - <scenario>: <details>" per scenario;
// the exit code is the number of failed scenarios.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "hostapi/host_api.h"

namespace {

// Our own copy of the suites the plug-in must ask for, in its order.
struct ExpectedSuite {
    const char* name;
    int32_t version;
};
// The scenarios count on this order and length: the action control suite stands at index 2, so a
// failure there means three acquisitions and two releases, and main relies on 13 suites with 12 as
// the last index. Adding, moving or removing a row changes those numbers too.
const ExpectedSuite expectedSuites[] = {
    {hostnames::handleSuite, 2},        {hostnames::propertySuite, 1},
    {hostnames::actionControlSuite, 3}, {hostnames::descriptorSuite, 3},
    {hostnames::referenceSuite, 3},     {hostnames::listSuite, 2},
    {hostnames::bufferSuite, 1},        {hostnames::auxiliarySuite, 1},
    {hostnames::hostStringSuite, 1},    {hostnames::aliasPathSuite, 4},
    {hostnames::fileListSuite, 5},      {hostnames::uiHooksSuite, 3},
    {hostnames::patternsSuite, 1},
};

// The acquire, release and notifier callbacks append one entry per call, in the order the calls
// come. compare() holds this list against the expected one, so a missing, extra or reordered call
// fails the scenario.
std::vector<std::string> calls;
// While this is null every acquisition succeeds; otherwise acquireSuite refuses the suite of this
// name.
const char* failingAcquisition = nullptr;
constexpr BrokerResult acquisitionError = 0x2D31;  // any non-zero code the host might use

// Suites the plug-in only holds: a table of empty slots is enough.
ReservedSlot opaqueSuite[64] = {};

BasicSuite broker;
HostMessage message;

std::string describe(const char* what, const char* name, int32_t version) {
    return std::string(what) + " " + name + " " + std::to_string(version);
}

// Wrong arguments do not make the call fail; they change the recorded text, so compare() reports
// the mismatch in words.
HostResult addNotifier(PluginRef plugin, TypeId event, NotifierCallback callback, void* userData) {
    // The user data is the plug-in's own (its listener's data), opaque here.
    const bool asExpected = plugin == message.pluginRef && event == fourCharCode("All ") &&
                            callback != nullptr && userData != nullptr;
    calls.push_back(asExpected ? "addNotifier" : "addNotifier with unexpected arguments");
    return 0;
}

HostResult removeNotifier(PluginRef plugin, TypeId event) {
    const bool asExpected = plugin == message.pluginRef && event == fourCharCode("All ");
    calls.push_back(asExpected ? "removeNotifier" : "removeNotifier with unexpected arguments");
    return 0;
}

ActionControlSuite actionControl = [] {
    ActionControlSuite suite{};
    suite.addNotifier = addNotifier;
    suite.removeNotifier = removeNotifier;
    return suite;
}();

// The request is recorded before the failure test, so a refused suite still counts as an
// acquisition although no release matches it. On refusal the out pointer stays untouched. An
// unexpected name is served like the opaque suites, and compare() catches it afterwards.
BrokerResult acquireSuite(const char* name, int32_t version, const void** suite) {
    calls.push_back(describe("acquire", name, version));
    if (failingAcquisition != nullptr && std::strcmp(name, failingAcquisition) == 0)
        return acquisitionError;
    *suite = std::strcmp(name, hostnames::actionControlSuite) == 0
                 ? static_cast<const void*>(&actionControl)
                 : static_cast<const void*>(opaqueSuite);
    return 0;
}

BrokerResult releaseSuite(const char* name, int32_t version) {
    calls.push_back(describe("release", name, version));
    return 0;
}

// Turns strcmp's 0 for equal strings into 1. These calls are not recorded, so they never count in
// a scenario.
int32_t isEqual(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// Owns one load of the DLL for the length of a scenario block. The destructor gives the module
// reference back, so that the next block can load the library with its globals reset. Copying is
// deleted because two owners would free the same handle twice.
struct Library {
    HMODULE module = nullptr;
    PluginMainFunction pluginMain = nullptr;

    explicit Library(const char* path) : module(LoadLibraryA(path)) {
        // A failed load and a missing export both leave pluginMain null, so one test in main
        // covers both.
        if (module != nullptr)
            pluginMain = reinterpret_cast<PluginMainFunction>(
                reinterpret_cast<void*>(GetProcAddress(module, "PluginMain")));
    }
    ~Library() {
        if (module != nullptr) FreeLibrary(module);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    int32_t call(const char* selector) {
        return pluginMain(hostnames::interfaceCaller, selector, &message);
    }
};

std::vector<std::string> acquisitions(size_t count) {
    std::vector<std::string> out;
    for (size_t i = 0; i < count; ++i)
        out.push_back(describe("acquire", expectedSuites[i].name, expectedSuites[i].version));
    return out;
}

// Both ends are inclusive: releases(0, 1, true) gives suite 1 and then suite 0, the order of a
// rollback.
std::vector<std::string> releases(size_t first, size_t last, bool reverse) {
    std::vector<std::string> out;
    for (size_t i = first; i <= last; ++i)
        out.push_back(describe("release", expectedSuites[i].name, expectedSuites[i].version));
    if (reverse) std::reverse(out.begin(), out.end());
    return out;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

int failures = 0;

void report(const char* scenario, const std::string& problem) {
    if (problem.empty()) {
        std::printf("ok - %s\n", scenario);
    } else {
        std::printf("FAIL - %s: %s\n", scenario, problem.c_str());
        ++failures;
    }
}

// An empty string means the step passed, which is what report() tests for. A wrong result and
// wrong calls are both reported when both occur.
std::string compare(int32_t result, int32_t expectedResult, const std::vector<std::string>& expectedCalls) {
    std::string problem;
    if (result != expectedResult)
        problem += "result " + std::to_string(result) + ", expected " + std::to_string(expectedResult) + "; ";
    if (calls != expectedCalls) {
        problem += "calls [";
        for (const std::string& c : calls) problem += c + "; ";
        problem += "] expected [";
        for (const std::string& c : expectedCalls) problem += c + "; ";
        problem += "]";
    }
    return problem;
}

// Runs before each scenario step, so that the list holds only what that step calls. It leaves the
// plug-in's own state alone, which lets a shut-down be checked against the start-up before it.
void reset() {
    calls.clear();
    failingAcquisition = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tracewell-lifecycle-check LIBRARY\n");
        return 2;
    }
    broker.acquireSuite = acquireSuite;
    broker.releaseSuite = releaseSuite;
    broker.isEqual = isEqual;
    message.pluginRef = reinterpret_cast<PluginRef>(&message);
    message.basicSuite = &broker;

    {
        // A failed load ends the run here, since the scenarios below call through pluginMain
        // unchecked. The braces unload the library again before the first scenario.
        Library library(argv[1]);
        if (library.pluginMain == nullptr) {
            std::printf("FAIL - load: cannot load %s or find PluginMain\n", argv[1]);
            return 1;
        }
    }

    {
        Library library(argv[1]);
        reset();
        // Has to follow reset(), which would clear it.
        failingAcquisition = hostnames::actionControlSuite;
        const int32_t result = library.call(hostnames::startupSelector);
        report("start-up failing at the third suite rolls back and adds no notifier",
               compare(result, acquisitionError, acquisitions(3) + releases(0, 1, true)));

        // The same library stays loaded, so this shut-down meets whatever state the failed
        // start-up left behind.
        reset();
        const int32_t after = library.call(hostnames::shutdownSelector);
        report("shut-down after a failed start-up calls nothing", compare(after, 0, {}));
    }
    {
        Library library(argv[1]);
        reset();
        const int32_t result = library.call(hostnames::shutdownSelector);
        report("shut-down without start-up calls nothing", compare(result, 0, {}));
    }
    {
        Library library(argv[1]);
        reset();
        const int32_t started = library.call(hostnames::startupSelector);
        report("start-up acquires all thirteen suites and adds the notifier",
               compare(started, 0, acquisitions(13) + std::vector<std::string>{"addNotifier"}));

        reset();
        const int32_t stopped = library.call(hostnames::shutdownSelector);
        report("shut-down removes the notifier and releases in table order",
               compare(stopped, 0, std::vector<std::string>{"removeNotifier"} + releases(0, 12, false)));

        reset();
        const int32_t again = library.call(hostnames::shutdownSelector);
        report("a second shut-down calls nothing", compare(again, 0, {}));
    }
    {
        Library library(argv[1]);
        reset();
        // Library::call fixes the caller and the message, so these two calls go to pluginMain
        // directly. With no reset between them, a host call from either lands in the same list,
        // and the OR below is 0 only when both results are.
        const int32_t result = library.pluginMain(hostnames::accessCaller, hostnames::startupSelector, &message);
        const int32_t noMessage = library.pluginMain(hostnames::interfaceCaller, hostnames::startupSelector, nullptr);
        report("start-up under the access caller or without a message does nothing",
               compare(result | noMessage, 0, {}));
    }
    return failures;
}
