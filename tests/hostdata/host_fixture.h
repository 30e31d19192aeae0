// A simulated host whose suites the data access layer reaches through
// `hostSuites`, acquired from the host's broker as the plug-in frame does.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hostdata/holders.h"
#include "hostdata/host_suites.h"
#include "simhost/sim_host.h"
#include "tests/support/host_clean.h"

namespace simhost {
void PrintTo(const Outstanding& counts, std::ostream* out);
}

class HostFixture : public ::testing::Test {
protected:
    HostFixture();
    ~HostFixture() override;
    // Every object the layer took has come back, and the host saw no misuse.
    void TearDown() override;

    // How often (suite, slot) was called since the host was made.
    std::size_t callsTo(simhost::SuiteId suite, int slot) const;
    // The calls made after the first `from` calls.
    std::vector<simhost::HostCall> callsAfter(std::size_t from) const;

    simhost::SimHost host;
};

// Points one suite of `hostSuites` at a copy of the host's table in which
// one slot is replaced (null: the slot is missing), for as long as it lives.
// Calls through the other slots still reach the simulated host.
class SlotOverride {
public:
    SlotOverride(simhost::SuiteId suite, int slot, ReservedSlot replacement);
    ~SlotOverride();
    SlotOverride(const SlotOverride&) = delete;
    SlotOverride& operator=(const SlotOverride&) = delete;

private:
    const void** target_;
    const void* original_;
    std::vector<ReservedSlot> table_;
};

// Takes one suite out of `hostSuites` for as long as it lives.
class SuiteWithdrawn {
public:
    explicit SuiteWithdrawn(simhost::SuiteId suite);
    ~SuiteWithdrawn();
    SuiteWithdrawn(const SuiteWithdrawn&) = delete;
    SuiteWithdrawn& operator=(const SuiteWithdrawn&) = delete;

private:
    const void** target_;
    const void* original_;
};

template <class Function>
ReservedSlot asSlot(Function* function) {
    return reinterpret_cast<ReservedSlot>(function);
}

std::string describe(const std::vector<simhost::HostCall>& calls);
