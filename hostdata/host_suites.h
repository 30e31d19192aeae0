// The process-wide suite pointers through which every host call goes. The
// suite table of the plug-in frame fills them at start-up and empties them at
// shut-down; this layer only reads them. A null pointer (suite not held) or a
// null slot makes the call count as failed: nothing is called.
#pragma once

#include "hostapi/host_api.h"

struct HostSuites {
    const void* handle = nullptr;
    const void* property = nullptr;
    const void* actionControl = nullptr;
    const void* descriptor = nullptr;
    const void* reference = nullptr;
    const void* list = nullptr;
    const void* buffer = nullptr;
    const void* auxiliary = nullptr;
    const void* hostString = nullptr;
    const void* aliasPath = nullptr;
    const void* fileList = nullptr;
    const void* uiHooks = nullptr;
    const void* patterns = nullptr;
};

// One instance per process.
extern HostSuites hostSuites;

inline const HandleSuite* handleSuite() { return static_cast<const HandleSuite*>(hostSuites.handle); }
inline const ActionControlSuite* actionControlSuite() {
    return static_cast<const ActionControlSuite*>(hostSuites.actionControl);
}
inline const DescriptorSuite* descriptorSuite() {
    return static_cast<const DescriptorSuite*>(hostSuites.descriptor);
}
inline const ReferenceSuite* referenceSuite() {
    return static_cast<const ReferenceSuite*>(hostSuites.reference);
}
inline const ListSuite* listSuite() { return static_cast<const ListSuite*>(hostSuites.list); }
inline const HostStringSuite* hostStringSuite() {
    return static_cast<const HostStringSuite*>(hostSuites.hostString);
}
inline const AliasPathSuite* aliasPathSuite() {
    return static_cast<const AliasPathSuite*>(hostSuites.aliasPath);
}
