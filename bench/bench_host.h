// The plug-in started inside the simulated host as the host starts it, with
// its logs on a fresh desktop folder on the local disk (on Windows the
// desktop the shell reports, which must not hold the logs yet; they are
// removed at the end). Events are handed to
// the callback that the plug-in registered, with a descriptor the host lends,
// exactly as the host delivers them; the loan is made once, outside any
// timing, since building the host's copy is the host's cost.
#pragma once

#include <cstdint>
#include <string>

#include "simhost/sim_host.h"

namespace bench {

class BenchHost {
public:
    BenchHost();
    ~BenchHost();
    BenchHost(const BenchHost&) = delete;
    BenchHost& operator=(const BenchHost&) = delete;

    // The host keeps owning the descriptor until endLoan.
    DescriptorHandle lend(simhost::Descriptor descriptor);
    void endLoan(DescriptorHandle descriptor);

    // The plug-in's own work for one event: from delivery to the return.
    void deliver(TypeId event, DescriptorHandle descriptor) {
        notifier_.callback(event, descriptor, 0, notifier_.userData);
    }

    const std::string& jsLog() const { return jsLog_; }
    const std::string& vbLog() const { return vbLog_; }
    // Cuts both logs back to nothing (the files stay, as a log between events does).
    void truncateLogs() const;

    simhost::SimHost& host() { return host_; }

private:
    std::string desktop_;
    std::string jsLog_;
    std::string vbLog_;
    simhost::SimHost host_;
    simhost::Notifier notifier_{};
};

// The whole content of a file.
std::string readFile(const std::string& path);

// The physical limit of one event: its two blocks appended to their files
// with one open for appending, one write and one close each, as the plug-in
// does (without the plug-in's lock around the write).
void appendBaseline(const std::string& path, const std::string& block);

}  // namespace bench
