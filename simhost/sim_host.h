// The simulated host: the suite broker and all thirteen suites as real function
// tables over the in-memory action model, with the host's ownership rules
// enforced and accounted, the event notifier, and fault injection.
//
// One SimHost is active at a time in a process; the suite functions, which are
// plain C functions as the host's are, reach it through a process-wide
// pointer. Creating a second one while the first lives throws. Hosts can be
// created and destroyed any number of times; all accounting starts afresh
// with each.
//
// Misuse never crashes the host: a call with an unknown, freed or wrong-kind
// handle, a null out-pointer, a second free, or a free of the host's own event
// descriptor is recorded as a violation and answered with an error result.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "hostapi/host_api.h"
#include "model/action_model.h"

namespace simhost {

// The broker and the thirteen suites, in the order a plug-in acquires them.
enum class SuiteId : uint8_t {
    broker,
    handle,
    property,
    actionControl,
    descriptor,
    reference,
    list,
    buffer,
    auxiliary,
    hostString,
    aliasPath,
    fileList,
    uiHooks,
    patterns,
};

struct SuiteInfo {
    SuiteId id;
    const char* registrationName;
    int32_t version;
    const char* shortName;  // for call logs and violation texts, e.g. "descriptorSuite"
};

// The thirteen acquirable suites with the versions the broker hands out.
const std::array<SuiteInfo, 13>& suiteTable();
// The short name of any suite, the broker included ("basicSuite").
const char* suiteName(SuiteId suite);

// The function tables themselves, for tests that want to call a suite without
// going through the broker. Calls through them are logged, counted and
// checked like any other.
const BasicSuite* basicSuite();
const HandleSuite* handleSuite();
const ActionControlSuite* actionControlSuite();
const DescriptorSuite* descriptorSuite();
const ReferenceSuite* referenceSuite();
const ListSuite* listSuite();
const HostStringSuite* hostStringSuite();
const AliasPathSuite* aliasPathSuite();
// The table of any suite (the six acquired-only ones are tables of reserved
// slots that record a violation when called).
const void* suiteFunctions(SuiteId suite);

// Results the host gives. Every failure of an action-data slot is one of these.
namespace results {
inline constexpr HostResult badParameter = -50;  // unknown, freed or wrong handle; null out-pointer
inline constexpr HostResult missing = -1700;     // no such key, index or element data
inline constexpr HostResult wrongType = -1701;   // the value is not of the type asked for
inline constexpr HostResult tooSmall = -1702;    // the caller's buffer cannot hold the text
inline constexpr HostResult unknownId = -1703;   // no runtime name for this identifier
inline constexpr HostResult injected = -1799;    // a fault that a test asked for
inline constexpr HostResult noHost = -1798;      // a suite called while no SimHost exists

inline constexpr BrokerResult suiteUnknown = -1;   // no suite of that name
inline constexpr BrokerResult suiteVersion = -2;   // the suite exists, not in that version
inline constexpr BrokerResult suiteNotHeld = -3;   // released more often than acquired
inline constexpr BrokerResult brokerInjected = -4; // the k-th-call or slot fault hit the broker
}  // namespace results

// One call into a host table, as the call log keeps it. The broker's slots
// count like any suite's.
struct HostCall {
    SuiteId suite;
    int slot;

    friend bool operator==(const HostCall&, const HostCall&) = default;
};

// Objects handed to the caller and not yet given back.
struct Outstanding {
    size_t descriptors = 0;
    size_t lists = 0;
    size_t references = 0;
    size_t hostStrings = 0;
    size_t aliases = 0;

    size_t handles() const { return descriptors + lists + references; }
    size_t total() const { return handles() + hostStrings + aliases; }

    friend bool operator==(const Outstanding&, const Outstanding&) = default;
};

// Paths the caller took no more of than a cut answer: aliases given back
// while the latest path answer for them held only part of the path.
struct CutPaths {
    size_t count = 0;
    size_t longestUnits = 0;  // the longest such path
    int32_t room = 0;         // the room of the latest answer for that one

    friend bool operator==(const CutPaths&, const CutPaths&) = default;
};

// What the host gets wrong, on a test's request. Every field can be changed
// at any time; the defaults are a host that behaves.
struct Faults {
    // The k-th host call (1 = this host's first call, counted like
    // SimHost::callCount) fails: it returns its failure result and writes
    // nothing. A failing free, release or dispose still takes the object back:
    // the caller gave it back once, which is all it can do.
    std::optional<uint64_t> failCall;
    // Every call of these (suite, slot) pairs fails the same way.
    std::set<std::pair<SuiteId, int>> failSlots;
    // The broker refuses to acquire or to release these suites with the given
    // code; a suite whose release was refused stays held.
    std::map<SuiteId, BrokerResult> failAcquire;
    std::map<SuiteId, BrokerResult> failRelease;
    // The byte that getBoolean writes for true, and hasKey for a present key.
    uint8_t trueByte = 1;
    uint8_t presentByte = 1;
    // hostString length reports 0 units for every string.
    bool zeroStringLengths = false;
    // hostString copy fails for every string.
    bool failStringCopies = false;
    // getAlias succeeds but gives no alias handle for every path value.
    bool noAliasHandles = false;
    // typeIdToStringId gives every identifier, known or not, a 500-byte name
    // without a zero byte: the bytes 'A' + i % 26.
    bool longRuntimeNames = false;
};

// A registered event notifier.
struct Notifier {
    PluginRef plugin;
    TypeId event;
    NotifierCallback callback;
    void* userData;
};

class SimHost {
public:
    SimHost();
    explicit SimHost(RuntimeIdRegistry runtimeIds);
    ~SimHost();
    SimHost(const SimHost&) = delete;
    SimHost& operator=(const SimHost&) = delete;

    // The host that the suite functions currently reach, or null.
    static SimHost* active();

    // The message record for PluginMain: the plug-in reference and the broker.
    HostMessage* message();
    PluginRef pluginRef() const;
    // Calls `pluginMain` with this host's message record.
    int32_t callPluginMain(PluginMainFunction pluginMain, const char* caller,
                           const char* selector);

    RuntimeIdRegistry& runtimeIds();
    TypeId registerRuntimeId(const std::string& name);

    // Reports `event` to every notifier registered for its id or for 'All ',
    // in the order they were added, as the host does: the event id, a handle
    // to the event's descriptor (owned by the host, gone once deliver
    // returns) or null, options 0, and the notifier's user data. With no
    // notifier it does nothing.
    void deliver(const Event& event);
    std::vector<Notifier> notifiers() const;

    // Handles for tests that call the suites directly. `lend` gives a
    // descriptor the host keeps owning, as an event's (end the loan with
    // `endLoan`); the `give` calls hand out objects owned by the caller, as
    // the reads do, which must come back through their suite's free slot.
    DescriptorHandle lendDescriptor(Descriptor descriptor);
    void endLoan(DescriptorHandle descriptor);
    DescriptorHandle giveDescriptor(Descriptor descriptor);
    ListHandle giveList(List list);
    ReferenceHandle giveReference(Reference reference);  // its first element
    HostString giveString(std::u16string text);
    AliasHandle giveAlias(std::u16string path);

    // Accounting.
    Outstanding outstanding() const;
    // Everything ever handed to the caller, given back or not.
    Outstanding issued() const;
    const std::vector<std::string>& violations() const;
    CutPaths cutPaths() const;
    // Calls into any host table since this host was made.
    uint64_t callCount() const;
    // Benchmarks: when on, the host adds up the time spent inside its calls
    // (the plug-in's time minus this is the plug-in's own).
    void setCallTiming(bool on);
    uint64_t callNanos() const;
    const std::vector<HostCall>& calls() const;
    // The call log can be switched off for long replays; the count goes on.
    void setCallLog(bool on);
    // How many acquisitions of `suite` have not been released.
    int held(SuiteId suite) const;
    // Suites with at least one acquisition not released.
    size_t suitesHeld() const;

    Faults& faults();

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace simhost
