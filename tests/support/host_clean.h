// Whether a run left the simulated host clean: every object it handed out has
// come back (a second return is itself a violation) and it saw no misuse of
// its interface. Every test that ends with a clean host means this.
#pragma once

#include <string>

#include "simhost/sim_host.h"

// What is still out, by kind.
inline std::string describeOutstanding(const simhost::Outstanding& counts) {
    return "descriptors " + std::to_string(counts.descriptors) + ", lists " +
           std::to_string(counts.lists) + ", references " + std::to_string(counts.references) +
           ", host strings " + std::to_string(counts.hostStrings) + ", aliases " +
           std::to_string(counts.aliases);
}

// What is wrong with the host, empty when it is clean: what is still out,
// then each violation it saw. Plain text, so that the sweeps and fuzz cases
// can pass it on as their verdict and the fixtures can expect it empty.
inline std::string whyHostNotClean(const simhost::SimHost& host) {
    std::string problem;
    if (const simhost::Outstanding left = host.outstanding(); left.total() != 0)
        problem = "objects the host handed out were not given back (" + describeOutstanding(left) + ")";
    for (const std::string& violation : host.violations()) {
        if (!problem.empty()) problem += "; ";
        problem += "host rule broken: " + violation;
    }
    return problem;
}
