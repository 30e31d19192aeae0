#include "plugin/plugin_main.h"

#include <new>

#include "basix/init_term.h"
#include "hostapi/host_names.h"
#include "hostapi/message.h"
#include "hostdata/host_suites.h"
#include "plugin/frame_state.h"
#include "plugin/suite_table.h"
#include "recording/event_forms.h"
#include "recording/on_host_event.h"

namespace frame {

const BasicSuite* basicSuite = nullptr;
PluginRef pluginRef = nullptr;
bool notifierAdded = false;
void (*registryBuilder)() = createEventFormRegistry;

}  // namespace frame

namespace {

// The listener's user data: the product writes no event-specific forms.
ListenerData listenerData;

}  // namespace

namespace {

// The host's own comparison decides; without a broker, a compare slot or
// either name nothing is equal, so nothing runs.
bool hostNamesEqual(const char* a, const char* b) {
    const BasicSuite* broker = frame::basicSuite;
    if (broker == nullptr || broker->isEqual == nullptr || a == nullptr || b == nullptr) return false;
    return broker->isEqual(a, b) != 0;
}

// Keeps the runtime's own text out of what a failed allocation reports.
class AllocationFailure : public std::bad_alloc {
public:
    const char* what() const noexcept override { return "bad allocation"; }
};

int32_t dispatch(const char* caller, const char* selector, const void* message) {
    const auto* record = static_cast<const HostMessage*>(message);
    frame::basicSuite = record != nullptr ? record->basicSuite : nullptr;
    frame::pluginRef = record != nullptr ? record->pluginRef : nullptr;

    if (hostNamesEqual(caller, hostnames::interfaceCaller)) {
        if (hostNamesEqual(selector, hostnames::startupSelector)) return pluginStartup();
        if (hostNamesEqual(selector, hostnames::shutdownSelector)) pluginShutdown();
        return 0;
    }
    if (hostNamesEqual(caller, hostnames::accessCaller) &&
        hostNamesEqual(selector, hostnames::reloadSelector)) {
        std::set_new_handler(allocationFailureHandler);
    }
    return 0;
}

}  // namespace

extern "C" TRACEWELL_EXPORT int32_t PluginMain(const char* caller, const char* selector,
                                                void* message) {
    // The host cannot take an exception across this boundary; whatever its
    // kind, it becomes the frame's one failure code.
    try {
        return dispatch(caller, selector, message);
    } catch (...) {
        return frameFailureResult;
    }
}

int32_t pluginStartup() {
    const BrokerResult result = acquireSuites(frame::basicSuite);
    Basix::InitTerm::init();
    if (result == 0) {
        // The listener reaches the suites through the table acquired above;
        // its user data gives it no event-specific forms.
        addNotifier(frame::pluginRef, allEventsCode, onHostEvent, &listenerData);
        frame::notifierAdded = true;
    }
    frame::registryBuilder();
    return result;
}

void pluginShutdown() {
    if (eventFormRegistry != nullptr) destroyEventFormRegistry();
    if (frame::notifierAdded) {
        removeNotifier(frame::pluginRef, allEventsCode);
        frame::notifierAdded = false;
    }
    releaseSuites(frame::basicSuite);
}

void addNotifier(PluginRef plugin, TypeId event, NotifierCallback callback, void* userData) {
    const ActionControlSuite* suite = actionControlSuite();
    if (suite == nullptr || suite->addNotifier == nullptr) return;
    // A host that refuses the notifier leaves the plug-in loaded and silent;
    // there is nobody to tell.
    static_cast<void>(suite->addNotifier(plugin, event, callback, userData));
}

void removeNotifier(PluginRef plugin, TypeId event) {
    const ActionControlSuite* suite = actionControlSuite();
    if (suite == nullptr || suite->removeNotifier == nullptr) return;
    static_cast<void>(suite->removeNotifier(plugin, event));
}

void allocationFailureHandler() { throw AllocationFailure(); }
