// Every text that belongs to the host's plug-in interface: the caller names of
// PluginMain and the registration names of the thirteen suites.
//
// These are placeholders that the simulated host shares with the plug-in. A
// build for the real host takes these texts from the host's own plug-in
// interface; nothing else changes.
#pragma once

namespace hostnames {

inline constexpr const char* interfaceCaller = "tracewell.placeholder.caller.interface";
inline constexpr const char* accessCaller = "tracewell.placeholder.caller.access";

inline constexpr const char* startupSelector = "Startup";
inline constexpr const char* shutdownSelector = "Shutdown";
inline constexpr const char* reloadSelector = "Reload";

inline constexpr const char* handleSuite = "tracewell.placeholder.suite.handle";
inline constexpr const char* propertySuite = "tracewell.placeholder.suite.property";
inline constexpr const char* actionControlSuite = "tracewell.placeholder.suite.action-control";
inline constexpr const char* descriptorSuite = "tracewell.placeholder.suite.descriptor";
inline constexpr const char* referenceSuite = "tracewell.placeholder.suite.reference";
inline constexpr const char* listSuite = "tracewell.placeholder.suite.list";
inline constexpr const char* bufferSuite = "tracewell.placeholder.suite.buffer";
inline constexpr const char* auxiliarySuite = "tracewell.placeholder.suite.auxiliary";
inline constexpr const char* hostStringSuite = "tracewell.placeholder.suite.host-string";
inline constexpr const char* aliasPathSuite = "tracewell.placeholder.suite.alias-path";
inline constexpr const char* fileListSuite = "tracewell.placeholder.suite.file-list";
inline constexpr const char* uiHooksSuite = "tracewell.placeholder.suite.ui-hooks";
inline constexpr const char* patternsSuite = "tracewell.placeholder.suite.patterns";

}  // namespace hostnames
