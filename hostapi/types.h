// Basic value and handle types of the host's plug-in interface.
#pragma once

#include <cstdint>

extern "C" {

// A host identifier. From 0x20202020 upward a four-character code, first
// character in the most significant byte; below that a runtime identifier
// that the host maps to a string name.
typedef uint32_t TypeId;

// Result of every action-data suite operation: 0 for success.
typedef int16_t HostResult;

// Result of the suite broker's operations: 0 for success.
typedef int32_t BrokerResult;

// Opaque host objects. Null always means "none".
typedef struct HostDescriptorObject* DescriptorHandle;
typedef struct HostListObject* ListHandle;
typedef struct HostReferenceObject* ReferenceHandle;
typedef struct HostStringObject* HostString;
typedef struct HostAliasObject** AliasHandle;
typedef struct HostPluginObject* PluginRef;

// The host calls this for every event it reports to a registered notifier, on its
// own thread, one call at a time; no exception may leave it.
// descriptor: the event's parameters, lent by the host for this call only and never
// freed by the callee; null for an event without parameters.
// options: a host value the plug-in does not interpret.
// userData: the value given when the notifier was added.
typedef void (*NotifierCallback)(TypeId event, DescriptorHandle descriptor,
                                 intptr_t options, void* userData);

}  // extern "C"

// Four-character code from its text, first character most significant.
constexpr TypeId fourCharCode(const char (&code)[5]) {
    return (TypeId(uint8_t(code[0])) << 24) | (TypeId(uint8_t(code[1])) << 16) |
           (TypeId(uint8_t(code[2])) << 8) | TypeId(uint8_t(code[3]));
}

// Identifiers below this value are runtime identifiers.
constexpr TypeId firstFourCharCode = 0x20202020u;
