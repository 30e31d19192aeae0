// ActionControlSuite: runtime identifiers' names and the notifiers.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "simhost/suite_support.h"

namespace simhost {

using namespace suites;

// C linkage, as the host's own functions have.
extern "C" {

static HostResult controlTypeIdToStringId(TypeId id, char* buffer, uint32_t capacity) {
    return dataCall({SuiteId::actionControl, 3, "typeIdToStringId"}, [&](State& s) -> HostResult {
        if (!outsPresent(s, {buffer})) return results::badParameter;
        std::string name;
        if (s.faults.longRuntimeNames) {
            for (int i = 0; i < 500; ++i) name.push_back(char('A' + i % 26));
        } else if (const std::string* known = s.runtimeIds.nameOf(id)) {
            name = *known;
        } else {
            return results::unknownId;
        }
        if (capacity == 0) return results::tooSmall;
        // The name fills the buffer without a zero byte when it is as long as
        // the capacity or longer.
        const size_t written = std::min<size_t>(name.size(), capacity);
        std::memcpy(buffer, name.data(), written);
        if (written < capacity) buffer[written] = '\0';
        return 0;
    });
}

static HostResult controlAddNotifier(PluginRef plugin, TypeId event, NotifierCallback callback,
                                     void* userData) {
    return dataCall({SuiteId::actionControl, 4, "addNotifier"}, [&](State& s) -> HostResult {
        if (s.use(plugin, HandleKind::plugin) == nullptr) return results::badParameter;
        if (callback == nullptr) {
            s.violation("null callback");
            return results::badParameter;
        }
        for (Notifier& n : s.notifiers)
            if (n.plugin == plugin && n.event == event) {
                n.callback = callback;
                n.userData = userData;
                return 0;
            }
        s.notifiers.push_back({plugin, event, callback, userData});
        return 0;
    });
}

static HostResult controlRemoveNotifier(PluginRef plugin, TypeId event) {
    return dataCall({SuiteId::actionControl, 5, "removeNotifier"}, [&](State& s) -> HostResult {
        if (s.use(plugin, HandleKind::plugin) == nullptr) return results::badParameter;
        auto found = std::find_if(s.notifiers.begin(), s.notifiers.end(), [&](const Notifier& n) {
            return n.plugin == plugin && n.event == event;
        });
        // Removing what was never added is answered, not recorded: a plug-in
        // whose add failed may still remove.
        if (found == s.notifiers.end()) return results::missing;
        s.notifiers.erase(found);
        return 0;
    });
}

}  // extern "C"

const ActionControlSuite* actionControlSuite() {
    static const ActionControlSuite suite = [] {
        auto table = reservedTable<SuiteId::actionControl, ActionControlSuite>();
        table.typeIdToStringId = controlTypeIdToStringId;
        table.addNotifier = controlAddNotifier;
        table.removeNotifier = controlRemoveNotifier;
        return table;
    }();
    return &suite;
}

}  // namespace simhost
