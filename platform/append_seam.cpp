#include "platform/append_seam.h"

#include <utility>

namespace platform {

namespace {

AppendHook& hook() {
    static AppendHook current;
    return current;
}

}  // namespace

void setAppendHookForTesting(AppendHook next) { hook() = std::move(next); }

bool hasAppendHook() noexcept { return bool(hook()); }

AppendFault appendFaultFor(std::string_view path, std::string_view block) noexcept {
    const AppendHook& current = hook();
    if (!current) return AppendFault{};
    try {
        return current(path, block);
    } catch (...) {
        // A test's hook that fails is a log that cannot be opened.
        AppendFault refused;
        refused.refuseOpen = true;
        return refused;
    }
}

}  // namespace platform
