// A million small events (a quarter of that under AddressSanitizer) through
// the plug-in library as the host loads it
// (dlopen and PluginMain), with the simulated host started afresh and the
// logs deleted every 10,000 events. Whatever the plug-in keeps from one event
// to the next must not grow: the resident size after the last event stays
// within a few megabytes of the size after the first thousand.
#include <dlfcn.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hostapi/host_names.h"
#include "simhost/sim_host.h"
#include "tests/reliability/log_blocks.h"
#include "tests/reliability/process_memory.h"
#include "tests/support/host_clean.h"
#include "tests/support/temp_desktop.h"

#ifdef TRACEWELL_UNDER_ASAN
// Freed memory is held back for a while to catch late uses; over a million
// events that would look like growth, so the soak holds back none.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=0"; }
#endif

namespace {

using simhost::Descriptor;
using simhost::Value;

constexpr uint64_t MiB = 1024 * 1024;
// A million in the plain build. Under AddressSanitizer every event costs some
// twenty times as much, so that build soaks a quarter of them, which still
// lets LeakSanitizer see whatever an event leaves behind.
constexpr int events = reliability::underAddressSanitizer ? 250000 : 1000000;
constexpr int round = 10000;

class PluginLibrary {
public:
    explicit PluginLibrary(const char* path) : handle_(::dlopen(path, RTLD_NOW | RTLD_LOCAL)) {}
    ~PluginLibrary() {
        if (handle_) ::dlclose(handle_);
    }
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    PluginMainFunction pluginMain() const {
        return handle_ ? reinterpret_cast<PluginMainFunction>(::dlsym(handle_, "PluginMain")) : nullptr;
    }

private:
    void* handle_;
};

// A few keys each, as most real events have.
std::vector<simhost::Event> smallEvents() {
    return {
        {fourCharCode("GsnB"), Descriptor().add(fourCharCode("Rds "), Value::makeUnitFloat(fourCharCode("#Pxl"), 2.5))},
        {fourCharCode("setd"),
         Descriptor()
             .add(fourCharCode("null"), Value::makeReference(simhost::Reference().add(
                                            simhost::ReferenceElement::makeName(fourCharCode("Lyr "), u"Layer 1"))))
             .add(fourCharCode("T   "), Value::makeText(u"new \"name\""))},
        {fourCharCode("Mk  "),
         Descriptor()
             .add(fourCharCode("Nw  "), Value::makeEnumerated(fourCharCode("Ordn"), fourCharCode("Trgt")))
             .add(fourCharCode("Cnt "), Value::makeInteger(3))
             .add(fourCharCode("Bool"), Value::makeBoolean(true))},
        {fourCharCode("Rdrw"), std::nullopt},
    };
}

TEST(Soak, AMillionEventsLeaveTheResidentSizeFlat) {
    PluginLibrary library(TRACEWELL_PLUGIN_PATH);
    const PluginMainFunction pluginMain = library.pluginMain();
    ASSERT_NE(pluginMain, nullptr) << ::dlerror();
    TempDesktop desktop;
    const std::vector<simhost::Event> kinds = smallEvents();

    uint64_t afterFirstThousand = 0, afterLast = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int delivered = 0; delivered < events;) {
        simhost::SimHost host;
        host.setCallLog(false);
        ASSERT_EQ(host.callPluginMain(pluginMain, hostnames::interfaceCaller, hostnames::startupSelector), 0);
        for (int i = 0; i < round; ++i, ++delivered) {
            host.deliver(kinds[delivered % kinds.size()]);
            if (delivered + 1 == 1000) afterFirstThousand = reliability::residentBytes();
        }
        ASSERT_EQ(host.callPluginMain(pluginMain, hostnames::interfaceCaller, hostnames::shutdownSelector), 0);
        ASSERT_EQ(whyHostNotClean(host), "") << "after " << delivered << " events";

        if (delivered == events) {
            afterLast = reliability::residentBytes();
            // The last round's logs hold one whole block per event.
            for (ScriptLanguage language : {ScriptLanguage::JavaScript, ScriptLanguage::VBScript}) {
                const auto& log = language == ScriptLanguage::JavaScript ? desktop.jsLog() : desktop.vbLog();
                const auto blocks = reliability::splitLog(TempDesktop::read(log), language);
                ASSERT_TRUE(blocks) << log;
                ASSERT_EQ(blocks->size(), std::size_t(round)) << log;
                EXPECT_EQ(reliability::blockProblem(blocks->back(), language), "") << log;
            }
        }
        if (std::getenv("TRACEWELL_SOAK_TRACE"))
            std::printf("%d: %.2f MiB\n", delivered, double(reliability::residentBytes()) / MiB);
        std::filesystem::remove(desktop.jsLog());
        std::filesystem::remove(desktop.vbLog());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    RecordProperty("resident_after_1000", std::to_string(afterFirstThousand));
    RecordProperty("resident_after_last", std::to_string(afterLast));
    std::printf("%d events in %.1f s: resident %.2f MiB after the first thousand, %.2f MiB after the last\n",
                events, seconds, double(afterFirstThousand) / MiB, double(afterLast) / MiB);
    ASSERT_GT(afterFirstThousand, 0u);
    EXPECT_LE(afterLast, afterFirstThousand + 4 * MiB);
}

}  // namespace
