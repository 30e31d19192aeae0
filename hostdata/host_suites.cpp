#include "hostdata/host_suites.h"

// Zero-initialised at load: until the plug-in frame has acquired the suites,
// every call counts as failed and nothing reaches the host.
HostSuites hostSuites;
