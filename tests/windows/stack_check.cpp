// Measures the stack the shipped DLL uses for the deepest nesting the
// translators accept: an event nested to the limit is recorded using well
// under a quarter of a one-megabyte thread stack, and one level more is dropped.
//
// Usage: tracewell-stack-check PATH\Tracewell.8li
// Prints "ok - <case>" or "FAIL - <case>: <details>"; the exit code is the
// number of failed cases.
#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <string>

#include "hostapi/host_api.h"
#include "scriptgen/translate.h"
#include "simhost/sim_host.h"
#include "tests/support/host_clean.h"

namespace {

using simhost::Descriptor;
using simhost::List;
using simhost::Reference;
using simhost::ReferenceElement;
using simhost::Value;


// The heaviest leaf the translators meet: a reference with a name element,
// beside a text, a path and raw data.
Descriptor leaf() {
    return Descriptor()
        .add(fourCharCode("Refs"), Value::makeReference(Reference().add(
                                       ReferenceElement::makeName(fourCharCode("Lyr "), u"a \"name\"\r\n"))))
        .add(fourCharCode("Text"), Value::makeText(u"text\r"))
        .add(fourCharCode("Path"), Value::makePath(u"C:\\a\\b"))
        .add(fourCharCode("Data"), Value::makeData({1, 2, 3}));
}

// An event descriptor (level 1) whose deepest value stands at `levels`,
// alternating nested descriptors and lists on the way down.
Descriptor nested(int levels) {
    // The leaf descriptor holds a reference one level below it.
    Value inner = Value::makeObject(fourCharCode("Leaf"), leaf());
    int depth = levels - 1;  // the level of the leaf descriptor
    for (int level = depth - 1; level >= 2; --level) {
        if (level % 2 == 0) {
            inner = Value::makeList(List().add(inner));
        } else {
            inner = Value::makeObject(fourCharCode("Obj "), Descriptor().add(fourCharCode("Next"), inner));
        }
    }
    return Descriptor().add(fourCharCode("Top "), inner);
}

std::string jsLogPath() {
    char desktop[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, CSIDL_DESKTOP, nullptr, 0, desktop);
    return std::string(desktop) + "\\TracewellJS.log";
}

long long fileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

struct Delivery {
    simhost::SimHost* host;
    simhost::Event event;
    std::size_t used;
};

constexpr unsigned char paint = 0xA5;
constexpr std::size_t quarterMegabyte = 256 * 1024;

// Stack painting: fill the unused part of this thread's stack with a pattern,
// run the delivery, and see how far down the pattern was overwritten. Wine
// commits a thread's whole stack up front, so every byte can be painted.
__attribute__((noinline)) std::size_t deliverAndMeasure(Delivery& delivery) {
    const auto* tib = reinterpret_cast<const NT_TIB*>(NtCurrentTeb());
    auto* top = static_cast<unsigned char*>(__builtin_frame_address(0));
    auto* limit = static_cast<unsigned char*>(tib->StackLimit);
    MEMORY_BASIC_INFORMATION region{};
    VirtualQuery(limit, &region, sizeof region);
    if (region.State != MEM_COMMIT || (region.Protect & PAGE_GUARD)) return SIZE_MAX;
    unsigned char* low = limit + 4096;
    unsigned char* high = top - 512;  // leave this frame alone
    for (volatile unsigned char* p = low; p < high; ++p) *p = paint;
    delivery.host->deliver(delivery.event);
    unsigned char* deepest = low;
    while (deepest < high && *deepest == paint) ++deepest;
    return std::size_t(top - deepest);
}

DWORD WINAPI deliverOnThread(void* parameter) {
    auto* delivery = static_cast<Delivery*>(parameter);
    delivery->used = deliverAndMeasure(*delivery);
    return 0;
}

// Delivers the event on a thread of its own; false when the thread died.
bool deliverOnThread(simhost::SimHost& host, simhost::Event event, std::size_t& used) {
    Delivery delivery{&host, std::move(event), 0};
    HANDLE thread = CreateThread(nullptr, 0, deliverOnThread, &delivery, 0, nullptr);
    if (!thread) return false;
    WaitForSingleObject(thread, INFINITE);
    DWORD code = 1;
    GetExitCodeThread(thread, &code);
    CloseHandle(thread);
    used = delivery.used;
    return code == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tracewell-stack-check PATH\\Tracewell.8li\n");
        return 2;
    }
    HMODULE library = LoadLibraryA(argv[1]);
    auto pluginMain = library ? reinterpret_cast<PluginMainFunction>(reinterpret_cast<void*>(GetProcAddress(library, "PluginMain"))) : nullptr;
    if (!pluginMain) {
        std::printf("FAIL - load %s\n", argv[1]);
        return 1;
    }
    simhost::SimHost host;
    if (host.callPluginMain(pluginMain, hostnames::interfaceCaller, hostnames::startupSelector) != 0) {
        std::printf("FAIL - start-up\n");
        return 1;
    }
    int failures = 0;
    const std::string log = jsLogPath();
    struct Case {
        const char* what;
        int levels;
        bool recorded;
    };
    const Case cases[] = {
        {"nesting at the limit is recorded", forms::maxNestingLevel, true},
        {"nesting one past the limit is dropped", forms::maxNestingLevel + 1, false},
    };
    for (const Case& c : cases) {
        const long long before = fileSize(log);
        std::size_t used = 0;
        const bool survived = deliverOnThread(host, simhost::Event{fourCharCode("Deep"), nested(c.levels)}, used);
        const bool recorded = fileSize(log) > before;
        const std::string hostProblem = whyHostNotClean(host);
        if (survived && recorded == c.recorded && hostProblem.empty() && used < quarterMegabyte / 2) {
            std::printf("ok - %s, using %zu bytes of stack\n", c.what, used);
        } else {
            std::printf("FAIL - %s: thread %s, block %s, host %s, %zu bytes of stack\n",
                        c.what, survived ? "returned" : "died", recorded ? "written" : "not written",
                        hostProblem.empty() ? "clean" : hostProblem.c_str(), used);
            ++failures;
        }
    }
    host.callPluginMain(pluginMain, hostnames::interfaceCaller, hostnames::shutdownSelector);
    return failures;
}
