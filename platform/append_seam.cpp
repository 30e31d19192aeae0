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

AppendFault appendFaultFor(const std::string& path, std::string_view block) {
    const AppendHook& current = hook();
    if (!current) return AppendFault{};
    return current(path, block);
}

}  // namespace platform
