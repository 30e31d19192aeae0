/*
 * Holds the bookkeeping behind the suite functions: the pointer to the active host, the handles it
 * has issued, the counts of objects out and back, and the recorded violations. A suite call gets
 * the state from activeState() and enters through beginCall(), which sets the call site that
 * violation() later names. It then checks handles with use() and returns objects with takeBack().
 * The suites' reads and the lend and give methods here all issue through give(), so the accounting
 * is the same whichever way an object goes out.
 */
#include "simhost/sim_host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "simhost/host_state.h"

namespace simhost {

namespace {

// The two pointers change together: set at the end of the constructor, nulled in the destructor. A
// suite call therefore finds either a complete state or none.
SimHost* activeHost = nullptr;
SimHost::State* activeHostState = nullptr;

uintptr_t tokenOf(const void* handle) { return reinterpret_cast<uintptr_t>(handle); }

template <typename Handle>
Handle handleOf(uintptr_t token) {
    return reinterpret_cast<Handle>(token);
}

size_t& counterOf(Outstanding& counts, HandleKind kind) {
    switch (kind) {
    case HandleKind::descriptor: return counts.descriptors;
    case HandleKind::list: return counts.lists;
    case HandleKind::reference: return counts.references;
    case HandleKind::hostString: return counts.hostStrings;
    // These two leave the switch for the return below it. The plug-in entry never touches the
    // alias count, because it is issued as host-owned and give() skips the counters for such
    // entries.
    case HandleKind::alias:
    case HandleKind::plugin: break;
    }
    return counts.aliases;
}

}  // namespace

SimHost::State* activeState() { return activeHostState; }

std::string hexText(uintptr_t value) {
    // Room for "0x", two hex digits a byte and the closing zero: 2 + 16 + 1 = 19 characters where
    // a pointer has 8 bytes.
    char text[2 + 2 * sizeof value + 1];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

// Returns true when a fault hits this call. The count goes up before the comparison, so failCall =
// 1 hits the first call, and a faulted call is still counted and logged.
bool SimHost::State::beginCall(const CallSite& site) {
    current = site;
    ++callCount;
    if (callLog) calls.push_back({site.suite, site.slot});
    return (faults.failCall && *faults.failCall == callCount) ||
           faults.failSlots.count({site.suite, site.slot}) != 0;
}

void SimHost::State::violation(const std::string& what) {
    std::string text = suiteName(current.suite);
    // Slot -1 marks work of the host outside any slot, so no number is written: endLoan gives
    // "basicSuite (endLoan): not a lent descriptor: 0x10".
    if (current.slot >= 0) text += " slot " + std::to_string(current.slot);
    text += " (";
    text += current.name;
    text += "): ";
    text += what;
    violations.push_back(std::move(text));
}

uintptr_t SimHost::State::give(HandleEntry entry) {
    // Both values are read before the entry is moved into the table. Counting comes after issue(),
    // so an exception there leaves the counters as they were.
    const HandleKind kind = entry.kind;
    const bool counted = !entry.hostOwned;
    const uintptr_t token = handles.issue(std::move(entry));
    if (counted) {
        ++counterOf(outstanding, kind);
        ++counterOf(issued, kind);
    }
    return token;
}

// The token must be live, counted by give() and of this kind, which callers establish with use()
// first. The counter is unsigned and not checked here, so an extra return would wrap it to a huge
// number.
void SimHost::State::takeBack(uintptr_t token, HandleKind kind) {
    if (kind == HandleKind::alias) {
        const HandleEntry* entry = handles.find(token);
        if (entry != nullptr && entry->pathCutAt > 0) {
            ++cutPaths.count;
            // The strict comparison keeps the first of equally long paths. Cut paths of 300, 280
            // and 300 units give count 3, longest 300, and the room of the first.
            if (entry->text.size() > cutPaths.longestUnits) {
                cutPaths.longestUnits = entry->text.size();
                cutPaths.room = entry->pathCutAt;
            }
        }
    }
    handles.retire(token);
    --counterOf(outstanding, kind);
}

// Checks for null, then for the token's status, then for its kind. Each failure records one
// violation and returns null, so the calling slot only has to answer with its error result.
HandleEntry* SimHost::State::use(const void* handle, HandleKind kind) {
    const uintptr_t token = tokenOf(handle);
    if (token == 0) {
        violation(std::string("null ") + handleKindName(kind));
        return nullptr;
    }
    HandleKind issuedAs{};
    switch (handles.status(token)) {
    case HandleTable::Status::foreign:
        violation(std::string("unknown ") + handleKindName(kind) + " " + hexText(token));
        return nullptr;
    case HandleTable::Status::freed:
        // The message names the kind the token was issued as, which can differ from the kind this
        // slot expected.
        handles.kindOf(token, issuedAs);
        violation(std::string(handleKindName(issuedAs)) + " " + hexText(token) +
                  " used after it was given back");
        return nullptr;
    case HandleTable::Status::live: break;
    }
    // The status was live, so the entry is there and needs no null check.
    HandleEntry* entry = handles.find(token);
    if (entry->kind != kind) {
        violation(hexText(token) + " is a " + handleKindName(entry->kind) + ", not a " +
                  handleKindName(kind));
        return nullptr;
    }
    return entry;
}

SimHost::SimHost() : SimHost(RuntimeIdRegistry{}) {}

SimHost::SimHost(RuntimeIdRegistry runtimeIds) {
    // Checked before anything is built. A constructor that throws runs no destructor, so the first
    // host stays active.
    if (activeHost != nullptr)
        throw std::logic_error("a SimHost is already active in this process");
    state_ = std::make_unique<State>();
    state_->runtimeIds = std::move(runtimeIds);
    HandleEntry plugin;
    plugin.kind = HandleKind::plugin;
    // Host-owned keeps the reference out of the totals, so a new host starts at zero. Being in the
    // handle table, it is reported as the wrong kind when passed as a descriptor, not as unknown.
    plugin.hostOwned = true;
    state_->plugin = handleOf<PluginRef>(state_->give(std::move(plugin)));
    state_->message.pluginRef = state_->plugin;
    state_->message.basicSuite = simhost::basicSuite();
    // Published last: an exception in the steps above leaves no pointer to a half-built host.
    activeHost = this;
    activeHostState = state_.get();
}

SimHost::~SimHost() {
    // The state itself is destroyed after this body, so the pointers are already null by then.
    activeHost = nullptr;
    activeHostState = nullptr;
}

SimHost* SimHost::active() { return activeHost; }

// The record lives in the state, so the pointer holds until this host is destroyed.
HostMessage* SimHost::message() { return &state_->message; }

PluginRef SimHost::pluginRef() const { return state_->plugin; }

int32_t SimHost::callPluginMain(PluginMainFunction pluginMain, const char* caller,
                                const char* selector) {
    return pluginMain(caller, selector, &state_->message);
}

RuntimeIdRegistry& SimHost::runtimeIds() { return state_->runtimeIds; }

TypeId SimHost::registerRuntimeId(const std::string& name) {
    return state_->runtimeIds.registerName(name);
}

void SimHost::deliver(const Event& event) {
    // The matching notifiers are copied first, so a callback that adds or removes registrations
    // does not disturb the loop. Its change takes effect from the next delivery.
    std::vector<Notifier> targets;
    for (const Notifier& n : state_->notifiers)
        if (n.event == codes::allEvents || n.event == event.id) targets.push_back(n);
    if (targets.empty()) return;

    DescriptorHandle descriptor = nullptr;
    // All targets of one event share this single handle.
    if (event.descriptor) descriptor = lendDescriptor(*event.descriptor);
    for (const Notifier& n : targets) {
        try {
            n.callback(event.id, descriptor, 0, n.userData);
        } catch (...) {
            // The callback's own suite calls have moved the current site, so it is set again
            // before the violation is written. The remaining targets are still called.
            state_->current = {SuiteId::broker, -1, "deliver"};
            state_->violation("an exception left the notifier callback");
        }
    }
    // The host is done with the event: its descriptor is gone, and a plug-in
    // that kept the handle finds it freed.
    if (descriptor != nullptr) state_->handles.retire(tokenOf(descriptor));
}

std::vector<Notifier> SimHost::notifiers() const { return state_->notifiers; }

DescriptorHandle SimHost::lendDescriptor(Descriptor descriptor) {
    HandleEntry entry;
    entry.kind = HandleKind::descriptor;
    entry.hostOwned = true;
    entry.descriptor = std::make_shared<const Descriptor>(std::move(descriptor));
    return handleOf<DescriptorHandle>(state_->give(std::move(entry)));
}

void SimHost::endLoan(DescriptorHandle descriptor) {
    HandleEntry* entry = state_->handles.find(tokenOf(descriptor));
    // A descriptor the caller owns is refused too and stays in the table; it has to come back
    // through its free slot to be counted as returned.
    if (entry == nullptr || entry->kind != HandleKind::descriptor || !entry->hostOwned) {
        state_->current = {SuiteId::broker, -1, "endLoan"};
        state_->violation("not a lent descriptor: " + hexText(tokenOf(descriptor)));
        return;
    }
    state_->handles.retire(tokenOf(descriptor));
}

DescriptorHandle SimHost::giveDescriptor(Descriptor descriptor) {
    HandleEntry entry;
    entry.kind = HandleKind::descriptor;
    entry.descriptor = std::make_shared<const Descriptor>(std::move(descriptor));
    return handleOf<DescriptorHandle>(state_->give(std::move(entry)));
}

ListHandle SimHost::giveList(List list) {
    HandleEntry entry;
    entry.kind = HandleKind::list;
    entry.list = std::make_shared<const List>(std::move(list));
    return handleOf<ListHandle>(state_->give(std::move(entry)));
}

ReferenceHandle SimHost::giveReference(Reference reference) {
    // A reference without elements gets a null handle and is not counted, matching the suite
    // reads, which answer "missing" for one.
    if (reference.elements.empty()) return nullptr;
    HandleEntry entry;
    entry.kind = HandleKind::reference;
    entry.reference = std::make_shared<const Reference>(std::move(reference));
    return handleOf<ReferenceHandle>(state_->give(std::move(entry)));
}

HostString SimHost::giveString(std::u16string text) {
    HandleEntry entry;
    entry.kind = HandleKind::hostString;
    entry.text = std::move(text);
    return handleOf<HostString>(state_->give(std::move(entry)));
}

AliasHandle SimHost::giveAlias(std::u16string path) {
    HandleEntry entry;
    entry.kind = HandleKind::alias;
    // The path goes into the same field as a host string's text; takeBack() measures it there, in
    // UTF-16 units.
    entry.text = std::move(path);
    return handleOf<AliasHandle>(state_->give(std::move(entry)));
}

Outstanding SimHost::outstanding() const { return state_->outstanding; }

Outstanding SimHost::issued() const { return state_->issued; }

const std::vector<std::string>& SimHost::violations() const { return state_->violations; }

CutPaths SimHost::cutPaths() const { return state_->cutPaths; }

uint64_t SimHost::callCount() const { return state_->callCount; }

const std::vector<HostCall>& SimHost::calls() const { return state_->calls; }

void SimHost::setCallLog(bool on) { state_->callLog = on; }

void SimHost::setCallTiming(bool on) {
    state_->timeCalls = on;
    // Measured once and kept, so switching timing off and on again does not repeat the loop unless
    // the result was zero.
    if (on && state_->clockNanos == 0) {
        // The least of many back-to-back readings: the part of every timed
        // call that is the clock's, not the host's.
        using Clock = std::chrono::steady_clock;
        double least = 1e9;
        for (int i = 0; i < 1000; ++i) {
            const auto a = Clock::now();
            const auto b = Clock::now();
            least = std::min(least, double(std::chrono::duration_cast<std::chrono::nanoseconds>(b - a).count()));
        }
        state_->clockNanos = least;
    }
}

// Takes one clock cost off for each timed call. With 20 ns for 1000 calls, 50000 ns becomes 30000,
// while 15000 ns gives 0 instead of wrapping below zero.
uint64_t SimHost::callNanos() const {
    const double clock = state_->clockNanos * double(state_->timedCalls);
    return state_->callNanos > clock ? state_->callNanos - uint64_t(clock) : 0;
}

int SimHost::held(SuiteId suite) const { return state_->held[static_cast<size_t>(suite)]; }

size_t SimHost::suitesHeld() const {
    size_t count = 0;
    for (int h : state_->held)
        if (h > 0) ++count;
    return count;
}

Faults& SimHost::faults() { return state_->faults; }

}  // namespace simhost
