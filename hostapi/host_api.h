// The whole host plug-in interface in one include.
#pragma once

#include "hostapi/action_control_suite.h"
#include "hostapi/alias_path_suite.h"
#include "hostapi/basic_suite.h"
#include "hostapi/descriptor_suite.h"
#include "hostapi/handle_suite.h"
#include "hostapi/host_names.h"
#include "hostapi/host_string_suite.h"
#include "hostapi/list_suite.h"
#include "hostapi/message.h"
#include "hostapi/reference_suite.h"
#include "hostapi/types.h"

// Suites the plug-in acquires and releases but never calls; their tables stay opaque.
extern "C" {
struct PropertySuite;
struct BufferSuite;
struct AuxiliarySuite;
struct FileListSuite;
struct UiHooksSuite;
struct PatternsSuite;
}

// The versions the plug-in acquires them in, in the same order.
inline constexpr int32_t propertySuiteVersion = 1;
inline constexpr int32_t bufferSuiteVersion = 1;
inline constexpr int32_t auxiliarySuiteVersion = 1;
inline constexpr int32_t fileListSuiteVersion = 5;
inline constexpr int32_t uiHooksSuiteVersion = 3;
inline constexpr int32_t patternsSuiteVersion = 1;
