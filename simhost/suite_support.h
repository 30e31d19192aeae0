// What the suite files (*_suite.cpp, one per function table the simulated
// host hands out) share. Every slot is a plain C function that finds the
// active host, logs and counts the call, applies the faults a test asked for,
// checks every handle and pointer it is given, and writes its out-values only
// when it succeeds. Here: the wrapper every slot runs in, the checks of
// out-pointers and types, handing out nested objects, the writes shared by
// descriptor and list reads, and tables of reserved slots.
// Not for use outside simhost/.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "simhost/host_state.h"
#include "simhost/sim_host.h"

namespace simhost::suites {

using State = SimHost::State;

inline uintptr_t tokenOf(const void* handle) { return reinterpret_cast<uintptr_t>(handle); }

template <typename Handle>
Handle handleOf(uintptr_t token) {
    return reinterpret_cast<Handle>(token);
}

// Runs one host call. `failure` is what the slot answers when a fault hits
// it and also when no host exists, unless `orphaned` says otherwise. A call
// that gives an object back (`givesBack`) takes it back even when a fault
// makes it fail.
template <typename R, typename Body>
R hostCall(const CallSite& site, R failure, Body&& body, bool givesBack = false,
           std::optional<R> orphaned = std::nullopt) {
    State* state = activeState();
    if (state == nullptr) return orphaned.value_or(failure);
    try {
        if (state->timeCalls) {
            // The whole call is the host's, its bookkeeping included; what
            // reading the clock itself costs is taken off when it is asked.
            const auto start = std::chrono::steady_clock::now();
            const bool faulted = state->beginCall(site);
            const R result = faulted && !givesBack ? failure : body(*state);
            state->callNanos += uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                             std::chrono::steady_clock::now() - start)
                                             .count());
            ++state->timedCalls;
            return faulted ? failure : result;
        }
        const bool faulted = state->beginCall(site);
        if (faulted && !givesBack) return failure;
        const R result = body(*state);
        return faulted ? failure : result;
    } catch (...) {
        // The host ran out of memory: the call fails as any other would.
        return failure;
    }
}

template <typename Body>
HostResult dataCall(const CallSite& site, Body&& body, bool givesBack = false) {
    return hostCall<HostResult>(site, results::injected, std::forward<Body>(body), givesBack,
                                results::noHost);
}

// A slot that takes a caller-owned object back: the handle must be live and
// of `kind`. A fault makes the call fail but still takes the object back.
inline HostResult takeBackCall(const CallSite& site, const void* handle, HandleKind kind) {
    return dataCall(
        site,
        [&](State& s) -> HostResult {
            if (s.use(handle, kind) == nullptr) return results::badParameter;
            s.takeBack(tokenOf(handle), kind);
            return 0;
        },
        true);
}

inline bool outsPresent(State& state, std::initializer_list<const void*> outs) {
    for (const void* out : outs)
        if (out == nullptr) {
            state.violation("null out-pointer");
            return false;
        }
    return true;
}

inline bool typeIn(TypeId type, std::initializer_list<TypeId> types) {
    return types.size() == 0 || std::find(types.begin(), types.end(), type) != types.end();
}

inline const Descriptor& contentOf(const std::shared_ptr<const Descriptor>& d) {
    static const Descriptor empty;
    return d ? *d : empty;
}

inline const List& contentOf(const std::shared_ptr<const List>& l) {
    static const List empty;
    return l ? *l : empty;
}

inline const std::vector<ReferenceElement>& elementsOf(const std::shared_ptr<const Reference>& r) {
    static const std::vector<ReferenceElement> none;
    return r ? r->elements : none;
}

// Handing out nested objects: each read gives a new caller-owned handle.
inline DescriptorHandle newDescriptor(State& s, std::shared_ptr<const Descriptor> d) {
    HandleEntry entry;
    entry.kind = HandleKind::descriptor;
    entry.descriptor = d ? std::move(d) : std::make_shared<const Descriptor>();
    return handleOf<DescriptorHandle>(s.give(std::move(entry)));
}

inline ListHandle newList(State& s, std::shared_ptr<const List> l) {
    HandleEntry entry;
    entry.kind = HandleKind::list;
    entry.list = l ? std::move(l) : std::make_shared<const List>();
    return handleOf<ListHandle>(s.give(std::move(entry)));
}

inline ReferenceHandle newElement(State& s, std::shared_ptr<const Reference> r, size_t element) {
    HandleEntry entry;
    entry.kind = HandleKind::reference;
    entry.reference = std::move(r);
    entry.element = element;
    return handleOf<ReferenceHandle>(s.give(std::move(entry)));
}

inline HostString newString(State& s, std::u16string text) {
    HandleEntry entry;
    entry.kind = HandleKind::hostString;
    entry.text = std::move(text);
    return handleOf<HostString>(s.give(std::move(entry)));
}

inline AliasHandle newAlias(State& s, std::u16string path) {
    HandleEntry entry;
    entry.kind = HandleKind::alias;
    entry.text = std::move(path);
    return handleOf<AliasHandle>(s.give(std::move(entry)));
}

// The writes shared by descriptor and list reads of the same value type.
struct Writes {
    static HostResult integer(const Value& v, int32_t* out) { *out = v.integer; return 0; }
    static HostResult number(const Value& v, double* out) { *out = v.number; return 0; }
    static HostResult unitFloat(const Value& v, TypeId* unit, double* out) {
        *unit = v.unit;
        *out = v.number;
        return 0;
    }
    static HostResult boolean(State& s, const Value& v, uint8_t* out) {
        *out = v.boolean ? s.faults.trueByte : 0;
        return 0;
    }
    static HostResult list(State& s, const Value& v, ListHandle* out) {
        *out = newList(s, v.list);
        return 0;
    }
    static HostResult object(State& s, const Value& v, TypeId* objectClass,
                             DescriptorHandle* out) {
        DescriptorHandle object = newDescriptor(s, v.object);
        *objectClass = v.classId;
        *out = object;
        return 0;
    }
    static HostResult enumerated(const Value& v, TypeId* enumType, TypeId* enumValue) {
        *enumType = v.enumType;
        *enumValue = v.enumValue;
        return 0;
    }
    static HostResult reference(State& s, const Value& v, ReferenceHandle* out) {
        // A reference without elements names nothing the host could hand out.
        if (elementsOf(v.reference).empty()) return results::missing;
        *out = newElement(s, v.reference, 0);
        return 0;
    }
    static HostResult valueClass(const Value& v, TypeId* out) { *out = v.classId; return 0; }
    static HostResult alias(State& s, const Value& v, AliasHandle* out) {
        *out = v.path && !s.faults.noAliasHandles ? newAlias(s, *v.path) : nullptr;
        return 0;
    }
    static HostResult text(State& s, const Value& v, HostString* out) {
        *out = newString(s, v.text);
        return 0;
    }
    static HostResult dataLength(const Value& v, int32_t* out) {
        *out = static_cast<int32_t>(std::min<size_t>(v.data.size(), INT32_MAX));
        return 0;
    }
    static HostResult data(const Value& v, void* buffer) {
        if (!v.data.empty()) std::memcpy(buffer, v.data.data(), v.data.size());
        return 0;
    }
};

// ---------------------------------------------------------------------------
// Reserved slots: a plug-in that calls one has a wrong table layout.

template <SuiteId S, int N>
void reservedSlot() {
    hostCall<int>({S, N, "reserved"}, 0, [](State& s) {
        s.violation("reserved slot called");
        return 0;
    });
}

template <SuiteId S, typename Table, size_t... I>
void fillReserved(Table& table, std::index_sequence<I...>) {
    const ReservedSlot slots[] = {&reservedSlot<S, int(I)>...};
    static_assert(sizeof slots == sizeof(Table), "a suite table is all pointer-sized slots");
    std::memcpy(static_cast<void*>(&table), slots, sizeof slots);
}

template <SuiteId S, typename Table>
Table reservedTable() {
    Table table;
    fillReserved<S>(table, std::make_index_sequence<sizeof(Table) / sizeof(void*)>{});
    return table;
}

}  // namespace simhost::suites
