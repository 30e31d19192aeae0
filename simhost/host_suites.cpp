// The function tables the simulated host hands out. Every slot is a plain C
// function that finds the active host, logs and counts the call, applies the
// faults a test asked for, checks every handle and pointer it is given, and
// writes its out-values only when it succeeds.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <optional>
#include <utility>

#include "simhost/host_state.h"
#include "simhost/sim_host.h"

namespace simhost {

namespace {

using State = SimHost::State;

// A handle is a number dressed as a pointer. It is never dereferenced, only turned back into the
// token that the handle table is keyed by.
uintptr_t tokenOf(const void* handle) { return reinterpret_cast<uintptr_t>(handle); }

// The inverse of tokenOf: gives a token the pointer type that the suite signature asks for. The
// caller must pick the type that matches the kind of the entry.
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
    // The active host is looked up anew on each call, since the C signatures carry no context
    // argument.
    State* state = activeState();
    // Without a host the body does not run and nothing is logged or counted, because the log
    // itself lives in the state.
    if (state == nullptr) return orphaned.value_or(failure);
    // The slots are called through C function pointers, so no exception may leave here. Logging is
    // inside the block too, because it can allocate.
    try {
        // Runs before the body, so that a call that a fault stops is still logged and counted, and
        // so that violations found in the body are filed under this call.
        const bool faulted = state->beginCall(site);
        // An ordinary faulted call stops before its body, so its handles are not checked and its
        // out-values stay unwritten.
        if (faulted && !givesBack) return failure;
        if (state->timeCalls) {
            // Only the body is measured; the logging in beginCall is already done. The clock's own
            // cost is still included, which is why the state keeps clockNanos beside the sum. A
            // body that throws adds nothing.
            const auto start = std::chrono::steady_clock::now();
            const R result = body(*state);
            state->callNanos += uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                             std::chrono::steady_clock::now() - start)
                                             .count());
            // Reached with a fault only by calls that give an object back. The body has done its
            // work by now, but its answer is dropped, so the caller sees a failure although the
            // handle is gone.
            return faulted ? failure : result;
        }
        const R result = body(*state);
        return faulted ? failure : result;
    } catch (...) {
        // The host ran out of memory: the call fails as any other would.
        return failure;
    }
}

// The form used by slots that answer a HostResult. It fixes the two failure codes, so that a test
// can tell an injected fault from a call made when no host exists.
template <typename Body>
HostResult dataCall(const CallSite& site, Body&& body, bool givesBack = false) {
    return hostCall<HostResult>(site, results::injected, std::forward<Body>(body), givesBack,
                                results::noHost);
}

// Stops at the first null, so one call records at most one violation of this sort even when
// several out-pointers are missing. The callers test the handle first and skip this check when the
// handle is bad.
bool outsPresent(State& state, std::initializer_list<const void*> outs) {
    for (const void* out : outs)
        if (out == nullptr) {
            state.violation("null out-pointer");
            return false;
        }
    return true;
}

// An empty list means that any type will do. getType and getForm rely on this, because they must
// answer whatever the value is.
bool typeIn(TypeId type, std::initializer_list<TypeId> types) {
    return types.size() == 0 || std::find(types.begin(), types.end(), type) != types.end();
}

const Descriptor& contentOf(const std::shared_ptr<const Descriptor>& d) {
    static const Descriptor empty;
    return d ? *d : empty;
}

// The same for lists: a null list reads as one with no items, so its count is 0 and every index is
// missing.
const List& contentOf(const std::shared_ptr<const List>& l) {
    static const List empty;
    return l ? *l : empty;
}

// The same for references. Writes::reference uses the empty result to refuse a handle, and
// readElement to answer missing.
const std::vector<ReferenceElement>& elementsOf(const std::shared_ptr<const Reference>& r) {
    static const std::vector<ReferenceElement> none;
    return r ? r->elements : none;
}

// A read of the value under a descriptor key or at a list position: checks
// the handle, the out-pointers, the presence and the type, then lets `write`
// store the out-values.
template <typename Write>
HostResult readDescriptorValue(const CallSite& site, DescriptorHandle descriptor, TypeId key,
                               std::initializer_list<TypeId> types,
                               std::initializer_list<const void*> outs, Write&& write) {
    // The order of the checks decides the answer when several things are wrong: a bad handle or
    // null out-pointer comes before a missing key, and a missing key before a wrong type. Only the
    // first two are violations; missing and wrongType are normal answers that a caller may probe
    // for.
    return dataCall(site, [&](State& s) -> HostResult {
        HandleEntry* entry = s.use(descriptor, HandleKind::descriptor);
        if (entry == nullptr || !outsPresent(s, outs)) return results::badParameter;
        // Asks the entry and not the descriptor, because the entry builds and keeps an index for
        // large descriptors. With equal keys the first one answers.
        const Value* value = entry->find(key);
        if (value == nullptr) return results::missing;
        if (!typeIn(value->type, types)) return results::wrongType;
        // The type has been checked by now, so the writer may read the member that belongs to it.
        // It can still fail, as a reference without elements does.
        return write(s, *value);
    });
}

template <typename Write>
HostResult readListValue(const CallSite& site, ListHandle list, uint32_t index,
                         std::initializer_list<TypeId> types,
                         std::initializer_list<const void*> outs, Write&& write) {
    // Follows the same order of checks as the descriptor read, with a position in place of a key.
    return dataCall(site, [&](State& s) -> HostResult {
        HandleEntry* entry = s.use(list, HandleKind::list);
        if (entry == nullptr || !outsPresent(s, outs)) return results::badParameter;
        const std::vector<Value>& items = contentOf(entry->list).items;
        // Positions count from 0: in a list of three items 2 is the last, and 3 answers missing
        // without a violation, so a caller may walk until the end is reported.
        if (index >= items.size()) return results::missing;
        const Value& value = items[index];
        if (!typeIn(value.type, types)) return results::wrongType;
        return write(s, value);
    });
}

// A read of a reference element; `forms` empty means any form.
template <typename Write>
HostResult readElement(const CallSite& site, ReferenceHandle element,
                       std::initializer_list<TypeId> forms,
                       std::initializer_list<const void*> outs, Write&& write) {
    // The handle stands for one element of a reference, not for the whole chain, so the form is
    // checked on that element alone.
    return dataCall(site, [&](State& s) -> HostResult {
        HandleEntry* entry = s.use(element, HandleKind::reference);
        if (entry == nullptr || !outsPresent(s, outs)) return results::badParameter;
        const auto& elements = elementsOf(entry->reference);
        // Also covers an entry whose reference is null, since elementsOf then gives an empty
        // vector and even element 0 is out of range.
        if (entry->element >= elements.size()) return results::missing;
        const ReferenceElement& e = elements[entry->element];
        if (!typeIn(e.form, forms)) return results::wrongType;
        // The entry is passed along with the element because getContainer needs the shared
        // reference and the position to step onwards.
        return write(s, *entry, e);
    });
}

// Handing out nested objects: each read gives a new caller-owned handle.
DescriptorHandle newDescriptor(State& s, std::shared_ptr<const Descriptor> d) {
    // The new entry shares the nested descriptor instead of copying it, so it stays readable after
    // the handle of its parent is freed. Reading the same key twice gives two handles, and each
    // has to be freed.
    HandleEntry entry;
    entry.kind = HandleKind::descriptor;
    // A null descriptor becomes an empty one, so the caller gets a live handle with a count of 0.
    entry.descriptor = d ? std::move(d) : std::make_shared<const Descriptor>();
    return handleOf<DescriptorHandle>(s.give(std::move(entry)));
}

// Works as newDescriptor does: the list is shared, and a null list is replaced by an empty one.
ListHandle newList(State& s, std::shared_ptr<const List> l) {
    HandleEntry entry;
    entry.kind = HandleKind::list;
    entry.list = l ? std::move(l) : std::make_shared<const List>();
    return handleOf<ListHandle>(s.give(std::move(entry)));
}

// Each element handle holds the whole reference and differs only in its position. Freeing one
// therefore leaves the handles to the other elements usable. Callers make sure that the position
// is in range.
ReferenceHandle newElement(State& s, std::shared_ptr<const Reference> r, size_t element) {
    HandleEntry entry;
    entry.kind = HandleKind::reference;
    entry.reference = std::move(r);
    entry.element = element;
    return handleOf<ReferenceHandle>(s.give(std::move(entry)));
}

// Takes the text by value, so the handle owns its own copy and does not depend on the value it was
// read from.
HostString newString(State& s, std::u16string text) {
    HandleEntry entry;
    entry.kind = HandleKind::hostString;
    entry.text = std::move(text);
    return handleOf<HostString>(s.give(std::move(entry)));
}

// The path is kept in the same field that host strings use for their text; the kind is what keeps
// the two apart when a handle is checked.
AliasHandle newAlias(State& s, std::u16string path) {
    HandleEntry entry;
    entry.kind = HandleKind::alias;
    entry.text = std::move(path);
    return handleOf<AliasHandle>(s.give(std::move(entry)));
}

// The writes shared by descriptor and list reads of the same value type.
struct Writes {
    // These functions check neither type nor pointers. They count on readDescriptorValue and
    // readListValue having done so, and each reads just the members that its type sets.
    static HostResult integer(const Value& v, int32_t* out) { *out = v.integer; return 0; }
    static HostResult number(const Value& v, double* out) { *out = v.number; return 0; }
    // The number is passed on as stored, with its unit beside it; nothing is converted.
    static HostResult unitFloat(const Value& v, TypeId* unit, double* out) {
        *unit = v.unit;
        *out = v.number;
        return 0;
    }
    // The byte for true comes from the fault settings, so a test can choose it. A caller has to
    // test for nonzero and not compare with 1.
    static HostResult boolean(State& s, const Value& v, uint8_t* out) {
        *out = v.boolean ? s.faults.trueByte : 0;
        return 0;
    }
    // Gives the caller a new handle that must be freed with the list suite's free.
    static HostResult list(State& s, const Value& v, ListHandle* out) {
        *out = newList(s, v.list);
        return 0;
    }
    static HostResult object(State& s, const Value& v, TypeId* objectClass,
                             DescriptorHandle* out) {
        // The handle is made before either out-value is written. If it runs out of memory, the
        // call fails with both out-values untouched.
        DescriptorHandle object = newDescriptor(s, v.object);
        *objectClass = v.classId;
        *out = object;
        return 0;
    }
    // An enumerated value is a pair: the value is handed out together with the type it belongs to.
    static HostResult enumerated(const Value& v, TypeId* enumType, TypeId* enumValue) {
        *enumType = v.enumType;
        *enumValue = v.enumValue;
        return 0;
    }
    // Hands out element 0; the rest of the chain is reached by calling getContainer on it.
    static HostResult reference(State& s, const Value& v, ReferenceHandle* out) {
        // A reference without elements names nothing the host could hand out.
        if (elementsOf(v.reference).empty()) return results::missing;
        *out = newElement(s, v.reference, 0);
        return 0;
    }
    static HostResult valueClass(const Value& v, TypeId* out) { *out = v.classId; return 0; }
    // A value without a path, or a host told to give no alias handles, answers success with a null
    // handle. The caller must therefore test the handle as well as the result.
    static HostResult alias(State& s, const Value& v, AliasHandle* out) {
        *out = v.path && !s.faults.noAliasHandles ? newAlias(s, *v.path) : nullptr;
        return 0;
    }
    // An empty text still gives a live handle, which has to be released like any other.
    static HostResult text(State& s, const Value& v, HostString* out) {
        *out = newString(s, v.text);
        return 0;
    }
    // The size is held to the largest int32_t, so that the signed out-value cannot turn negative.
    static HostResult dataLength(const Value& v, int32_t* out) {
        *out = static_cast<int32_t>(std::min<size_t>(v.data.size(), INT32_MAX));
        return 0;
    }
    // No capacity is passed, so the caller must bring a buffer with room for all the bytes, having
    // asked for the length first.
    static HostResult data(const Value& v, void* buffer) {
        // An empty vector may have a null data pointer, which memcpy does not accept even for zero
        // bytes.
        if (!v.data.empty()) std::memcpy(buffer, v.data.data(), v.data.size());
        return 0;
    }
};


// ---------------------------------------------------------------------------
// Reserved slots: a plug-in that calls one has a wrong table layout.

template <SuiteId S, int N>
void reservedSlot() {
    // Each pair of suite and slot is its own function, so the log and the violation name the exact
    // slot that was hit, although the call itself passes nothing that would tell. The answer of
    // hostCall is dropped, since the slot returns nothing.
    hostCall<int>({S, N, "reserved"}, 0, [](State& s) {
        s.violation("reserved slot called");
        return 0;
    });
}

template <SuiteId S, typename Table, size_t... I>
void fillReserved(Table& table, std::index_sequence<I...>) {
    const ReservedSlot slots[] = {&reservedSlot<S, int(I)>...};
    // Stops the build if a table gains a member that is not a pointer-sized slot. The positions
    // would then no longer line up, and the copy below would not fill the table exactly.
    static_assert(sizeof slots == sizeof(Table), "a suite table is all pointer-sized slots");
    // Copied as bytes because the members of a table are function pointers of differing types,
    // which cannot be assigned from a ReservedSlot one by one.
    std::memcpy(static_cast<void*>(&table), slots, sizeof slots);
}

// The starting point for the suite tables: every slot first reports its own misuse, and the caller
// then overwrites those that the host really answers. A slot that is left out records a violation
// when called, where a null pointer would crash.
template <SuiteId S, typename Table>
Table reservedTable() {
    // Left uninitialised here; fillReserved overwrites all of its bytes before it is read.
    Table table;
    fillReserved<S>(table, std::make_index_sequence<sizeof(Table) / sizeof(void*)>{});
    return table;
}

// The suites a plug-in acquires and never calls.
struct OpaqueSuite {
    // These suites have no typed members, so only the eight positions matter, and a call to one of
    // them is recorded as a reserved call.
    ReservedSlot slots[8];
};

}  // namespace

// ---------------------------------------------------------------------------
// The slots. C linkage, as the host's own functions have.

extern "C" {

// Broker ---------------------------------------------------------------------

static const SuiteInfo* findSuite(const char* name) {
    // Names are compared byte for byte, case included. strcmp needs a real string, so both callers
    // turn away a null name first. The pointer returned leads into a static table and stays valid.
    for (const SuiteInfo& info : suiteTable())
        if (std::strcmp(info.registrationName, name) == 0) return &info;
    return nullptr;
}

// The checks go from name to version to injected fault, and only a full success writes the
// out-value and counts the suite as held. On failure the caller's pointer keeps its old value.
static BrokerResult brokerAcquire(const char* name, int32_t version, const void** suite) {
    return hostCall<BrokerResult>(
        {SuiteId::broker, 0, "acquireSuite"}, results::brokerInjected, [&](State& s) {
            // One violation is recorded even when both pointers are null; the name is then the one
            // reported.
            if (name == nullptr || suite == nullptr) {
                s.violation(name == nullptr ? "null suite name" : "null out-pointer");
                return results::suiteUnknown;
            }
            const SuiteInfo* info = findSuite(name);
            if (info == nullptr) return results::suiteUnknown;
            // The version must match exactly: a request for version 2 of a suite listed as 3
            // fails, and so does one for 4.
            if (info->version != version) return results::suiteVersion;
            // A test can make one suite fail with a code of its own choosing, unlike the general
            // fault in hostCall, which always answers brokerInjected. It returns before the count
            // is raised, so nothing has to be released.
            if (auto fault = s.faults.failAcquire.find(info->id); fault != s.faults.failAcquire.end())
                return fault->second;
            *suite = suiteFunctions(info->id);
            // Holding is counted, not flagged: a suite acquired twice has to be released twice.
            // The id serves as the index, so the ids in the suite table must stay below the 14
            // counters of held.
            ++s.held[static_cast<size_t>(info->id)];
            return BrokerResult{0};
        });
}

// Finds the suite by the same name and version as the acquire did. A mismatch is answered without
// touching any count.
static BrokerResult brokerRelease(const char* name, int32_t version) {
    return hostCall<BrokerResult>(
        {SuiteId::broker, 1, "releaseSuite"}, results::brokerInjected, [&](State& s) {
            if (name == nullptr) {
                s.violation("null suite name");
                return results::suiteUnknown;
            }
            const SuiteInfo* info = findSuite(name);
            if (info == nullptr) return results::suiteUnknown;
            if (info->version != version) return results::suiteVersion;
            int& held = s.held[static_cast<size_t>(info->id)];
            // Releasing more often than acquiring is a violation. Stopping here also keeps the
            // count from going below 0.
            if (held == 0) {
                s.violation(std::string(info->shortName) + " released but not held");
                return results::suiteNotHeld;
            }
            // An injected failure leaves the count as it was, so the suite still counts as held
            // afterwards.
            if (auto fault = s.faults.failRelease.find(info->id); fault != s.faults.failRelease.end())
                return fault->second;
            --held;
            return BrokerResult{0};
        });
}

// Answers 1 for equal and 0 for different, the reverse of the sense of strcmp. A null name, an
// injected fault and a missing host answer 0 too.
static int32_t brokerIsEqual(const char* a, const char* b) {
    return hostCall<int32_t>({SuiteId::broker, 2, "isEqual"}, 0, [&](State& s) {
        if (a == nullptr || b == nullptr) {
            s.violation("null name");
            return 0;
        }
        return std::strcmp(a, b) == 0 ? 1 : 0;
    });
}

// Handle suite ---------------------------------------------------------------

static HostResult handleDispose(AliasHandle handle) {
    // The last argument marks the call as giving its object back: under a fault the alias is still
    // taken back and the caller gets the injected error. Disposing of it again after such an error
    // would be a violation.
    return dataCall(
        {SuiteId::handle, 2, "dispose"},
        [&](State& s) -> HostResult {
            // use has already recorded what is wrong with the handle, so only the answer is left
            // to give. takeBack must not run for a token that is not a live alias.
            if (s.use(handle, HandleKind::alias) == nullptr) return results::badParameter;
            s.takeBack(tokenOf(handle), HandleKind::alias);
            return 0;
        },
        true);
}

// Action control suite ---------------------------------------------------------

static HostResult controlTypeIdToStringId(TypeId id, char* buffer, uint32_t capacity) {
    // Writes a byte string into the caller's buffer. The result is 0 for a cut name as well, so a
    // caller learns of a cut only by finding no zero byte within the capacity.
    return dataCall({SuiteId::actionControl, 3, "typeIdToStringId"}, [&](State& s) -> HostResult {
        if (!outsPresent(s, {buffer})) return results::badParameter;
        std::string name;
        // Overrides the lookup with 500 letters running from A to Z over and over, so that a test
        // can overrun a caller's buffer. It applies to unknown ids too, which then succeed.
        if (s.faults.longRuntimeNames) {
            for (int i = 0; i < 500; ++i) name.push_back(char('A' + i % 26));
        } else if (const std::string* known = s.runtimeIds.nameOf(id)) {
            name = *known;
        } else {
            return results::unknownId;
        }
        // Comes after the lookup, so an unknown id answers unknownId even with a capacity of 0.
        if (capacity == 0) return results::tooSmall;
        // The name fills the buffer without a zero byte when it is as long as
        // the capacity or longer.
        const size_t written = std::min<size_t>(name.size(), capacity);
        // For "abc" a capacity of 2 gives "ab", 3 gives "abc" without a zero byte, and 4 adds the
        // zero byte at index 3.
        std::memcpy(buffer, name.data(), written);
        if (written < capacity) buffer[written] = '\0';
        return 0;
    });
}

// A notifier is identified by its plug-in and event together. The callback and userData are only
// stored here, not called.
static HostResult controlAddNotifier(PluginRef plugin, TypeId event, NotifierCallback callback,
                                     void* userData) {
    return dataCall({SuiteId::actionControl, 4, "addNotifier"}, [&](State& s) -> HostResult {
        if (s.use(plugin, HandleKind::plugin) == nullptr) return results::badParameter;
        // A null callback is refused before the list is touched, so an earlier entry for the same
        // event keeps its callback.
        if (callback == nullptr) {
            s.violation("null callback");
            return results::badParameter;
        }
        for (Notifier& n : s.notifiers)
            if (n.plugin == plugin && n.event == event) {
                // Adding again for the same plug-in and event replaces the callback and its data
                // in place, so there is never more than one entry for a pair and one remove is
                // enough.
                n.callback = callback;
                n.userData = userData;
                return 0;
            }
        s.notifiers.push_back({plugin, event, callback, userData});
        return 0;
    });
}

// Looks for the same pair of plug-in and event that addNotifier keeps unique; the callback plays
// no part in the match.
static HostResult controlRemoveNotifier(PluginRef plugin, TypeId event) {
    return dataCall({SuiteId::actionControl, 5, "removeNotifier"}, [&](State& s) -> HostResult {
        if (s.use(plugin, HandleKind::plugin) == nullptr) return results::badParameter;
        auto found = std::find_if(s.notifiers.begin(), s.notifiers.end(), [&](const Notifier& n) {
            return n.plugin == plugin && n.event == event;
        });
        // Removing what was never added is answered, not recorded: a plug-in
        // whose add failed may still remove.
        if (found == s.notifiers.end()) return results::missing;
        // Erasing one entry is enough because the pair cannot occur twice. The entries behind it
        // move up, so the order of the others is kept.
        s.notifiers.erase(found);
        return 0;
    });
}

// Descriptor suite -------------------------------------------------------------

static HostResult descFree(DescriptorHandle descriptor) {
    // Frees this handle only. Handles to nested objects read from it share their content and stay
    // live until they are freed themselves.
    return dataCall(
        {SuiteId::descriptor, 1, "free"},
        [&](State& s) -> HostResult {
            HandleEntry* entry = s.use(descriptor, HandleKind::descriptor);
            if (entry == nullptr) return results::badParameter;
            // Descriptors are the one kind checked for this in a free call, because an event's
            // descriptor is lent to the caller and not given. The refusal comes before takeBack,
            // so the handle stays live and usable.
            if (entry->hostOwned) {
                s.violation("the host's own descriptor " + hexText(tokenOf(descriptor)) +
                            " freed by the caller");
                return results::badParameter;
            }
            s.takeBack(tokenOf(descriptor), HandleKind::descriptor);
            return 0;
        },
        true);
}

// The empty type list accepts any value, so this can be asked before choosing the getter that
// fits. A missing key is still reported as missing.
static HostResult descGetType(DescriptorHandle d, TypeId key, TypeId* type) {
    return readDescriptorValue({SuiteId::descriptor, 2, "getType"}, d, key, {}, {type},
                               [&](State&, const Value& v) {
                                   *type = v.type;
                                   return HostResult{0};
                               });
}

// Walks the entries in their stored order, together with getCount. With equal keys each entry has
// its own index, while a read by key reaches only the first of them.
static HostResult descGetKey(DescriptorHandle d, uint32_t index, TypeId* key) {
    return dataCall({SuiteId::descriptor, 3, "getKey"}, [&](State& s) -> HostResult {
        HandleEntry* entry = s.use(d, HandleKind::descriptor);
        if (entry == nullptr || !outsPresent(s, {key})) return results::badParameter;
        const auto& entries = contentOf(entry->descriptor).entries;
        if (index >= entries.size()) return results::missing;
        *key = entries[index].first;
        return 0;
    });
}

// A missing key is a successful answer of 0 here, not the missing result that the getters give.
// The byte for present comes from the fault settings, so callers must test for nonzero.
static HostResult descHasKey(DescriptorHandle d, TypeId key, uint8_t* present) {
    return dataCall({SuiteId::descriptor, 4, "hasKey"}, [&](State& s) -> HostResult {
        HandleEntry* entry = s.use(d, HandleKind::descriptor);
        if (entry == nullptr || !outsPresent(s, {present})) return results::badParameter;
        *present = entry->find(key) != nullptr ? s.faults.presentByte : 0;
        return 0;
    });
}

// Counts entries and not distinct keys, which makes it the upper bound for the index of getKey.
static HostResult descGetCount(DescriptorHandle d, int32_t* count) {
    return dataCall({SuiteId::descriptor, 5, "getCount"}, [&](State& s) -> HostResult {
        HandleEntry* entry = s.use(d, HandleKind::descriptor);
        if (entry == nullptr || !outsPresent(s, {count})) return results::badParameter;
        *count = static_cast<int32_t>(contentOf(entry->descriptor).entries.size());
        return 0;
    });
}

// The stored type must be exactly integer: a floating value under the key answers wrongType and is
// not rounded.
static HostResult descGetInteger(DescriptorHandle d, TypeId key, int32_t* value) {
    return readDescriptorValue({SuiteId::descriptor, 22, "getInteger"}, d, key, {codes::integer},
                               {value}, [&](State&, const Value& v) { return Writes::integer(v, value); });
}

// Accepts plain floating values only; a number with a unit has to be read with getUnitFloat, so
// its unit cannot be lost unnoticed.
static HostResult descGetFloat(DescriptorHandle d, TypeId key, double* value) {
    return readDescriptorValue({SuiteId::descriptor, 23, "getFloat"}, d, key, {codes::floating},
                               {value}, [&](State&, const Value& v) { return Writes::number(v, value); });
}

// Both out-pointers are checked before anything is written, so a caller that does not want the
// unit must still pass a place for it.
static HostResult descGetUnitFloat(DescriptorHandle d, TypeId key, TypeId* unit, double* value) {
    return readDescriptorValue({SuiteId::descriptor, 24, "getUnitFloat"}, d, key,
                               {codes::unitFloat}, {unit, value}, [&](State&, const Value& v) {
                                   return Writes::unitFloat(v, unit, value);
                               });
}

// The writer needs the state here because the byte for true is a setting of the host.
static HostResult descGetBoolean(DescriptorHandle d, TypeId key, uint8_t* value) {
    return readDescriptorValue({SuiteId::descriptor, 27, "getBoolean"}, d, key, {codes::boolean},
                               {value},
                               [&](State& s, const Value& v) { return Writes::boolean(s, v, value); });
}

// Each successful call creates another list handle that the caller has to free, even when the same
// key is read again.
static HostResult descGetList(DescriptorHandle d, TypeId key, ListHandle* list) {
    return readDescriptorValue({SuiteId::descriptor, 28, "getList"}, d, key, {codes::list}, {list},
                               [&](State& s, const Value& v) { return Writes::list(s, v, list); });
}

// Plain and global objects are read alike; only getType tells a caller which of the two was
// stored.
static HostResult descGetObject(DescriptorHandle d, TypeId key, TypeId* objectClass,
                                DescriptorHandle* object) {
    return readDescriptorValue({SuiteId::descriptor, 29, "getObject"}, d, key,
                               {codes::object, codes::globalObject}, {objectClass, object},
                               [&](State& s, const Value& v) {
                                   return Writes::object(s, v, objectClass, object);
                               });
}

// Success writes the type and the value together; any failure leaves both untouched.
static HostResult descGetEnumerated(DescriptorHandle d, TypeId key, TypeId* enumType,
                                    TypeId* enumValue) {
    return readDescriptorValue({SuiteId::descriptor, 31, "getEnumerated"}, d, key,
                               {codes::enumerated}, {enumType, enumValue},
                               [&](State&, const Value& v) {
                                   return Writes::enumerated(v, enumType, enumValue);
                               });
}

// The result is a handle to the first element. A stored reference that has no elements answers
// missing, just as an absent key does.
static HostResult descGetReference(DescriptorHandle d, TypeId key, ReferenceHandle* reference) {
    return readDescriptorValue({SuiteId::descriptor, 32, "getReference"}, d, key,
                               {codes::reference}, {reference}, [&](State& s, const Value& v) {
                                   return Writes::reference(s, v, reference);
                               });
}

// Both class types keep their id in the same member, so one getter serves the two.
static HostResult descGetClass(DescriptorHandle d, TypeId key, TypeId* valueClass) {
    return readDescriptorValue({SuiteId::descriptor, 33, "getClass"}, d, key,
                               {codes::typeClass, codes::globalClass}, {valueClass},
                               [&](State&, const Value& v) { return Writes::valueClass(v, valueClass); });
}

// Values of type alias and of type path both come out as alias handles, to be disposed of through
// the handle suite. The handle may be null although the call succeeds.
static HostResult descGetAlias(DescriptorHandle d, TypeId key, AliasHandle* alias) {
    return readDescriptorValue({SuiteId::descriptor, 35, "getAlias"}, d, key,
                               {codes::alias, codes::path}, {alias},
                               [&](State& s, const Value& v) { return Writes::alias(s, v, alias); });
}

// The text is not written into a caller's buffer but handed out as a host string, which is then
// measured, copied and released through the host string suite.
static HostResult descGetString(DescriptorHandle d, TypeId key, HostString* text) {
    return readDescriptorValue({SuiteId::descriptor, 42, "getString"}, d, key, {codes::text},
                               {text},
                               [&](State& s, const Value& v) { return Writes::text(s, v, text); });
}

// Meant to be asked before getData, which takes no size. An empty block is a success with length
// 0.
static HostResult descGetDataLength(DescriptorHandle d, TypeId key, int32_t* length) {
    return readDescriptorValue({SuiteId::descriptor, 44, "getDataLength"}, d, key,
                               {codes::rawData}, {length},
                               [&](State&, const Value& v) { return Writes::dataLength(v, length); });
}

// The only check on the buffer is that it is not null, and this holds for empty data too, where
// nothing is written.
static HostResult descGetData(DescriptorHandle d, TypeId key, void* buffer) {
    return readDescriptorValue({SuiteId::descriptor, 45, "getData"}, d, key, {codes::rawData},
                               {buffer},
                               [&](State&, const Value& v) { return Writes::data(v, buffer); });
}

// List suite ---------------------------------------------------------------------

static HostResult listFree(ListHandle list) {
    // Has no test for host-owned lists, because newList, which makes the list handles, leaves
    // hostOwned false.
    return dataCall(
        {SuiteId::list, 1, "free"},
        [&](State& s) -> HostResult {
            if (s.use(list, HandleKind::list) == nullptr) return results::badParameter;
            s.takeBack(tokenOf(list), HandleKind::list);
            return 0;
        },
        true);
}

// Items of one list may differ in type, so the type has to be asked for each position.
static HostResult listGetType(ListHandle l, uint32_t index, TypeId* type) {
    return readListValue({SuiteId::list, 2, "getType"}, l, index, {}, {type},
                         [&](State&, const Value& v) {
                             *type = v.type;
                             return HostResult{0};
                         });
}

// The bound for the index of the other list calls: a count of 3 allows 0 to 2.
static HostResult listGetCount(ListHandle l, int32_t* count) {
    return dataCall({SuiteId::list, 3, "getCount"}, [&](State& s) -> HostResult {
        HandleEntry* entry = s.use(l, HandleKind::list);
        if (entry == nullptr || !outsPresent(s, {count})) return results::badParameter;
        *count = static_cast<int32_t>(contentOf(entry->list).items.size());
        return 0;
    });
}

// Shares its writer with the descriptor getter, so a value reads the same from a list as from
// under a key.
static HostResult listGetInteger(ListHandle l, uint32_t index, int32_t* value) {
    return readListValue({SuiteId::list, 17, "getInteger"}, l, index, {codes::integer}, {value},
                         [&](State&, const Value& v) { return Writes::integer(v, value); });
}

static HostResult listGetFloat(ListHandle l, uint32_t index, double* value) {
    return readListValue({SuiteId::list, 18, "getFloat"}, l, index, {codes::floating}, {value},
                         [&](State&, const Value& v) { return Writes::number(v, value); });
}

// Items keep their own units, so a list may mix them and the unit has to be read for each item.
static HostResult listGetUnitFloat(ListHandle l, uint32_t index, TypeId* unit, double* value) {
    return readListValue({SuiteId::list, 19, "getUnitFloat"}, l, index, {codes::unitFloat},
                         {unit, value},
                         [&](State&, const Value& v) { return Writes::unitFloat(v, unit, value); });
}

static HostResult listGetBoolean(ListHandle l, uint32_t index, uint8_t* value) {
    return readListValue({SuiteId::list, 22, "getBoolean"}, l, index, {codes::boolean}, {value},
                         [&](State& s, const Value& v) { return Writes::boolean(s, v, value); });
}

// A nested list gets its own handle and outlives the handle of the outer one; freeing either
// leaves the other live.
static HostResult listGetList(ListHandle l, uint32_t index, ListHandle* nested) {
    return readListValue({SuiteId::list, 23, "getList"}, l, index, {codes::list}, {nested},
                         [&](State& s, const Value& v) { return Writes::list(s, v, nested); });
}

// The descriptor handle is the caller's to free, through the descriptor suite and not the list
// suite.
static HostResult listGetObject(ListHandle l, uint32_t index, TypeId* objectClass,
                                DescriptorHandle* object) {
    return readListValue({SuiteId::list, 24, "getObject"}, l, index,
                         {codes::object, codes::globalObject}, {objectClass, object},
                         [&](State& s, const Value& v) {
                             return Writes::object(s, v, objectClass, object);
                         });
}

static HostResult listGetEnumerated(ListHandle l, uint32_t index, TypeId* enumType,
                                    TypeId* enumValue) {
    return readListValue({SuiteId::list, 26, "getEnumerated"}, l, index, {codes::enumerated},
                         {enumType, enumValue}, [&](State&, const Value& v) {
                             return Writes::enumerated(v, enumType, enumValue);
                         });
}

// The element handed out belongs to the reference stored in this item; its position within that
// reference starts at 0, whatever the index in the list.
static HostResult listGetReference(ListHandle l, uint32_t index, ReferenceHandle* reference) {
    return readListValue({SuiteId::list, 27, "getReference"}, l, index, {codes::reference},
                         {reference},
                         [&](State& s, const Value& v) { return Writes::reference(s, v, reference); });
}

static HostResult listGetClass(ListHandle l, uint32_t index, TypeId* valueClass) {
    return readListValue({SuiteId::list, 28, "getClass"}, l, index,
                         {codes::typeClass, codes::globalClass}, {valueClass},
                         [&](State&, const Value& v) { return Writes::valueClass(v, valueClass); });
}

// As with descriptors, a success can come with a null alias, so the out-value needs a test of its
// own.
static HostResult listGetAlias(ListHandle l, uint32_t index, AliasHandle* alias) {
    return readListValue({SuiteId::list, 30, "getAlias"}, l, index, {codes::alias, codes::path},
                         {alias},
                         [&](State& s, const Value& v) { return Writes::alias(s, v, alias); });
}

static HostResult listGetDataLength(ListHandle l, uint32_t index, int32_t* length) {
    return readListValue({SuiteId::list, 34, "getDataLength"}, l, index, {codes::rawData},
                         {length},
                         [&](State&, const Value& v) { return Writes::dataLength(v, length); });
}

// Copies the whole block of one item, so the buffer must be sized for that item and not for an
// earlier, shorter one.
static HostResult listGetData(ListHandle l, uint32_t index, void* buffer) {
    return readListValue({SuiteId::list, 35, "getData"}, l, index, {codes::rawData}, {buffer},
                         [&](State&, const Value& v) { return Writes::data(v, buffer); });
}

// Creates a new host string on each read, so a loop over a list has to release one string per
// item.
static HostResult listGetString(ListHandle l, uint32_t index, HostString* text) {
    return readListValue({SuiteId::list, 37, "getString"}, l, index, {codes::text}, {text},
                         [&](State& s, const Value& v) { return Writes::text(s, v, text); });
}

// Reference suite -----------------------------------------------------------------

static HostResult refFree(ReferenceHandle element) {
    // Ends the handle to one element. Handles obtained from it with getContainer are separate and
    // each needs its own free.
    return dataCall(
        {SuiteId::reference, 1, "free"},
        [&](State& s) -> HostResult {
            if (s.use(element, HandleKind::reference) == nullptr) return results::badParameter;
            s.takeBack(tokenOf(element), HandleKind::reference);
            return 0;
        },
        true);
}

// Works for every form, and its answer tells which of the getters below will accept the element.
static HostResult refGetForm(ReferenceHandle r, TypeId* form) {
    return readElement({SuiteId::reference, 2, "getForm"}, r, {}, {form},
                       [&](State&, HandleEntry&, const ReferenceElement& e) {
                           *form = e.form;
                           return HostResult{0};
                       });
}

// The class is kept beside the form, so it can be read whatever the form is.
static HostResult refGetDesiredClass(ReferenceHandle r, TypeId* desiredClass) {
    return readElement({SuiteId::reference, 3, "getDesiredClass"}, r, {}, {desiredClass},
                       [&](State&, HandleEntry&, const ReferenceElement& e) {
                           *desiredClass = e.desiredClass;
                           return HostResult{0};
                       });
}

// Index, identifier and offset share one integer member. The form check is what stops an
// identifier from being read as an index.
static HostResult refGetIndex(ReferenceHandle r, int32_t* index) {
    return readElement({SuiteId::reference, 13, "getIndex"}, r, {codes::formIndex}, {index},
                       [&](State&, HandleEntry&, const ReferenceElement& e) {
                           *index = e.integer;
                           return HostResult{0};
                       });
}

static HostResult refGetIdentifier(ReferenceHandle r, int32_t* identifier) {
    return readElement({SuiteId::reference, 14, "getIdentifier"}, r, {codes::formIdentifier},
                       {identifier}, [&](State&, HandleEntry&, const ReferenceElement& e) {
                           *identifier = e.integer;
                           return HostResult{0};
                       });
}

// An offset is signed and is passed on as stored.
static HostResult refGetOffset(ReferenceHandle r, int32_t* offset) {
    return readElement({SuiteId::reference, 15, "getOffset"}, r, {codes::formOffset}, {offset},
                       [&](State&, HandleEntry&, const ReferenceElement& e) {
                           *offset = e.integer;
                           return HostResult{0};
                       });
}

// Needs the enumerated form, where the element is named by a type and a value instead of a number
// or a name.
static HostResult refGetEnumerated(ReferenceHandle r, TypeId* enumType, TypeId* enumValue) {
    return readElement({SuiteId::reference, 16, "getEnumerated"}, r, {codes::formEnumerated},
                       {enumType, enumValue}, [&](State&, HandleEntry&, const ReferenceElement& e) {
                           *enumType = e.enumType;
                           *enumValue = e.enumValue;
                           return HostResult{0};
                       });
}

static HostResult refGetProperty(ReferenceHandle r, TypeId* property) {
    return readElement({SuiteId::reference, 17, "getProperty"}, r, {codes::formProperty},
                       {property}, [&](State&, HandleEntry&, const ReferenceElement& e) {
                           *property = e.property;
                           return HostResult{0};
                       });
}

// Steps outwards along the chain. With three elements, element 0 gives a handle to 1 and 1 a
// handle to 2, while 2 answers success with a null handle, which ends the walk. The handle passed
// in stays live, so a walk has to free each one it was given.
static HostResult refGetContainer(ReferenceHandle r, ReferenceHandle* container) {
    return readElement({SuiteId::reference, 18, "getContainer"}, r, {}, {container},
                       [&](State& s, HandleEntry& entry, const ReferenceElement&) {
                           const size_t next = entry.element + 1;
                           *container = next < elementsOf(entry.reference).size()
                                            ? newElement(s, entry.reference, next)
                                            : nullptr;
                           return HostResult{0};
                       });
}

// The name comes out as a new host string, independent of the element, so the element may be freed
// first.
static HostResult refGetName(ReferenceHandle r, HostString* name) {
    return readElement({SuiteId::reference, 20, "getName"}, r, {codes::formName}, {name},
                       [&](State& s, HandleEntry&, const ReferenceElement& e) {
                           *name = newString(s, e.name);
                           return HostResult{0};
                       });
}

// Host string suite ---------------------------------------------------------------

static HostResult stringRelease(HostString text) {
    // Takes the string back even under an injected fault, so a caller must not repeat a release
    // that failed in that way.
    return dataCall(
        {SuiteId::hostString, 13, "release"},
        [&](State& s) -> HostResult {
            if (s.use(text, HandleKind::hostString) == nullptr) return results::badParameter;
            s.takeBack(tokenOf(text), HandleKind::hostString);
            return 0;
        },
        true);
}

// The answer is a plain number with no room for an error code, so faults, bad handles and empty
// strings all give 0. The count is in UTF-16 units and leaves out the closing zero that copy adds.
static uint32_t stringLength(HostString text) {
    return hostCall<uint32_t>({SuiteId::hostString, 17, "length"}, 0, [&](State& s) -> uint32_t {
        HandleEntry* entry = s.use(text, HandleKind::hostString);
        if (entry == nullptr || s.faults.zeroStringLengths) return 0;
        return static_cast<uint32_t>(entry->text.size());
    });
}

static int32_t stringCopy(HostString text, char16_t* buffer, uint32_t capacity, int32_t) {
    return hostCall<int32_t>({SuiteId::hostString, 18, "copy"}, results::injected,
                             [&](State& s) -> int32_t {
                                 HandleEntry* entry = s.use(text, HandleKind::hostString);
                                 if (entry == nullptr || !outsPresent(s, {buffer}))
                                     return results::badParameter;
                                 // This fault belongs to copying alone and is applied after the
                                 // handle and buffer checks, so misuse is still recorded while it
                                 // is on.
                                 if (s.faults.failStringCopies) return results::injected;
                                 const std::u16string& units = entry->text;
                                 // Unlike the alias path, a string is never cut: 5 units need a
                                 // capacity of 6, and with 5 nothing is written.
                                 if (capacity < units.size() + 1) return results::tooSmall;
                                 std::copy(units.begin(), units.end(), buffer);
                                 buffer[units.size()] = u'\0';
                                 return 0;
                             });
}

// Alias path suite ------------------------------------------------------------------

static HostResult aliasPathOf(AliasHandle alias, char16_t* buffer, int32_t capacity) {
    // Writes into the caller's buffer, with a capacity counted in UTF-16 units and not in bytes.
    return dataCall({SuiteId::aliasPath, 19, "pathOfAlias"}, [&](State& s) -> HostResult {
        HandleEntry* entry = s.use(alias, HandleKind::alias);
        if (entry == nullptr || !outsPresent(s, {buffer})) return results::badParameter;
        // The capacity is signed, so this also turns away negative values before the conversion to
        // size_t below, where they would become huge.
        if (capacity < 1) return results::tooSmall;
        // A path longer than the buffer is cut so that the zero unit still fits.
        const size_t units = std::min<size_t>(entry->text.size(), size_t(capacity) - 1);
        // A path of 10 units with a capacity of 5 gives 4 units and a zero, and the call still
        // succeeds. A result that fills the buffer may therefore be a cut path.
        std::copy_n(entry->text.begin(), units, buffer);
        buffer[units] = u'\0';
        return 0;
    });
}

}  // extern "C"

// ---------------------------------------------------------------------------
// The tables.

namespace {

// Starts from zeroed slots and not from reserved ones; each of its named slots is assigned here.
BasicSuite makeBasic() {
    BasicSuite table{};
    table.acquireSuite = brokerAcquire;
    table.releaseSuite = brokerRelease;
    table.isEqual = brokerIsEqual;
    return table;
}

// Only dispose is answered; any other slot of this table keeps recording a violation.
HandleSuite makeHandle() {
    auto table = reservedTable<SuiteId::handle, HandleSuite>();
    table.dispose = handleDispose;
    return table;
}

// Assigning by member name puts each function at the position that the table's declaration gives
// it, so the order of these lines does not matter.
ActionControlSuite makeActionControl() {
    auto table = reservedTable<SuiteId::actionControl, ActionControlSuite>();
    table.typeIdToStringId = controlTypeIdToStringId;
    table.addNotifier = controlAddNotifier;
    table.removeNotifier = controlRemoveNotifier;
    return table;
}

// A getter written above takes effect only through its line here; without it the slot would go on
// reporting a reserved call.
DescriptorSuite makeDescriptor() {
    auto table = reservedTable<SuiteId::descriptor, DescriptorSuite>();
    table.free = descFree;
    table.getType = descGetType;
    table.getKey = descGetKey;
    table.hasKey = descHasKey;
    table.getCount = descGetCount;
    table.getInteger = descGetInteger;
    table.getFloat = descGetFloat;
    table.getUnitFloat = descGetUnitFloat;
    table.getBoolean = descGetBoolean;
    table.getList = descGetList;
    table.getObject = descGetObject;
    table.getEnumerated = descGetEnumerated;
    table.getReference = descGetReference;
    table.getClass = descGetClass;
    table.getAlias = descGetAlias;
    table.getString = descGetString;
    table.getDataLength = descGetDataLength;
    table.getData = descGetData;
    return table;
}

// Mirrors the descriptor table, with positions in place of keys.
ListSuite makeList() {
    auto table = reservedTable<SuiteId::list, ListSuite>();
    table.free = listFree;
    table.getType = listGetType;
    table.getCount = listGetCount;
    table.getInteger = listGetInteger;
    table.getFloat = listGetFloat;
    table.getUnitFloat = listGetUnitFloat;
    table.getBoolean = listGetBoolean;
    table.getList = listGetList;
    table.getObject = listGetObject;
    table.getEnumerated = listGetEnumerated;
    table.getReference = listGetReference;
    table.getClass = listGetClass;
    table.getAlias = listGetAlias;
    table.getDataLength = listGetDataLength;
    table.getData = listGetData;
    table.getString = listGetString;
    return table;
}

// The getters for single forms sit beside getForm, which a caller uses to choose between them.
ReferenceSuite makeReference() {
    auto table = reservedTable<SuiteId::reference, ReferenceSuite>();
    table.free = refFree;
    table.getForm = refGetForm;
    table.getDesiredClass = refGetDesiredClass;
    table.getIndex = refGetIndex;
    table.getIdentifier = refGetIdentifier;
    table.getOffset = refGetOffset;
    table.getEnumerated = refGetEnumerated;
    table.getProperty = refGetProperty;
    table.getContainer = refGetContainer;
    table.getName = refGetName;
    return table;
}

// The three calls belong together: length sizes the buffer, copy fills it and release gives the
// handle back.
HostStringSuite makeHostString() {
    auto table = reservedTable<SuiteId::hostString, HostStringSuite>();
    table.release = stringRelease;
    table.length = stringLength;
    table.copy = stringCopy;
    return table;
}

// Works on the handles that getAlias gives out; disposing of them is left to the handle suite.
AliasPathSuite makeAliasPath() {
    auto table = reservedTable<SuiteId::aliasPath, AliasPathSuite>();
    table.pathOfAlias = aliasPathOf;
    return table;
}

// Every suite id gets its own static table, so a stray call is logged under the suite it was made
// on and not under a shared one.
template <SuiteId S>
const OpaqueSuite* opaqueSuite() {
    static const OpaqueSuite table = reservedTable<S, OpaqueSuite>();
    return &table;
}

}  // namespace

// The one list that acquire, release and suiteName search. The broker is absent because it is what
// a plug-in acquires the others through. The number in each row is the version that a request has
// to match exactly.
const std::array<SuiteInfo, 13>& suiteTable() {
    static const std::array<SuiteInfo, 13> table{{
        {SuiteId::handle, hostnames::handleSuite, 2, "handleSuite"},
        {SuiteId::property, hostnames::propertySuite, 1, "propertySuite"},
        {SuiteId::actionControl, hostnames::actionControlSuite, 3, "actionControlSuite"},
        {SuiteId::descriptor, hostnames::descriptorSuite, 3, "descriptorSuite"},
        {SuiteId::reference, hostnames::referenceSuite, 3, "referenceSuite"},
        {SuiteId::list, hostnames::listSuite, 2, "listSuite"},
        {SuiteId::buffer, hostnames::bufferSuite, 1, "bufferSuite"},
        {SuiteId::auxiliary, hostnames::auxiliarySuite, 1, "auxiliarySuite"},
        {SuiteId::hostString, hostnames::hostStringSuite, 1, "hostStringSuite"},
        {SuiteId::aliasPath, hostnames::aliasPathSuite, 4, "aliasPathSuite"},
        {SuiteId::fileList, hostnames::fileListSuite, 5, "fileListSuite"},
        {SuiteId::uiHooks, hostnames::uiHooksSuite, 3, "uiHooksSuite"},
        {SuiteId::patterns, hostnames::patternsSuite, 1, "patternsSuite"},
    }};
    return table;
}

// The broker is answered first because the table has no row for it. The names are short ones for
// messages, not the registration names that a plug-in asks for.
const char* suiteName(SuiteId suite) {
    if (suite == SuiteId::broker) return "basicSuite";
    for (const SuiteInfo& info : suiteTable())
        if (info.id == suite) return info.shortName;
    return "unknownSuite";
}

// The table is built on first use and then shared by all hosts in the process. It holds no state
// of a host, since the slots look up the active one on each call.
const BasicSuite* basicSuite() {
    static const BasicSuite table = makeBasic();
    return &table;
}

const HandleSuite* handleSuite() {
    static const HandleSuite table = makeHandle();
    return &table;
}

const ActionControlSuite* actionControlSuite() {
    static const ActionControlSuite table = makeActionControl();
    return &table;
}

const DescriptorSuite* descriptorSuite() {
    static const DescriptorSuite table = makeDescriptor();
    return &table;
}

const ReferenceSuite* referenceSuite() {
    static const ReferenceSuite table = makeReference();
    return &table;
}

const ListSuite* listSuite() {
    static const ListSuite table = makeList();
    return &table;
}

const HostStringSuite* hostStringSuite() {
    static const HostStringSuite table = makeHostString();
    return &table;
}

const AliasPathSuite* aliasPathSuite() {
    static const AliasPathSuite table = makeAliasPath();
    return &table;
}

// Gives the untyped pointer that acquire hands to the plug-in, which must cast it back to the
// table type of that suite. The pointer for a suite is the same on every call.
const void* suiteFunctions(SuiteId suite) {
    switch (suite) {
    case SuiteId::broker: return basicSuite();
    case SuiteId::handle: return handleSuite();
    // Suites that are only acquired get a table of reserved slots, so acquiring them works and any
    // call into them is recorded.
    case SuiteId::property: return opaqueSuite<SuiteId::property>();
    case SuiteId::actionControl: return actionControlSuite();
    case SuiteId::descriptor: return descriptorSuite();
    case SuiteId::reference: return referenceSuite();
    case SuiteId::list: return listSuite();
    case SuiteId::buffer: return opaqueSuite<SuiteId::buffer>();
    case SuiteId::auxiliary: return opaqueSuite<SuiteId::auxiliary>();
    case SuiteId::hostString: return hostStringSuite();
    case SuiteId::aliasPath: return aliasPathSuite();
    case SuiteId::fileList: return opaqueSuite<SuiteId::fileList>();
    case SuiteId::uiHooks: return opaqueSuite<SuiteId::uiHooks>();
    case SuiteId::patterns: return opaqueSuite<SuiteId::patterns>();
    }
    // Reached only by a value that is none of the cases above. There is no default case, so a
    // compiler can warn when a new suite id is left out.
    return nullptr;
}

}  // namespace simhost
