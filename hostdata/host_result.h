// Left only for the notifier calls of plugin/plugin_main.cpp, which ignore the
// host's answer; the layer's reads say the same with readKeepingDefaults
// (hostdata/host_call.h). Goes once those two calls stop using it.
#pragma once

#include <cstdint>

inline void checkHostResult(int32_t) noexcept {}
