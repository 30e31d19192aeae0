// Points the plug-in's suite pointers at a fresh simulated host for one test,
// and checks afterwards that every object the host handed out came back
// exactly once and that the host saw no misuse.
#pragma once

#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/suites_on_sim_host.h"
#include "basix/string.h"
#include "forms/printer.h"
#include "tests/support/block_lines.h"
#include "tests/support/host_clean.h"
#include "simhost/sim_host.h"

class SimHostTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(whyHostNotClean(host), ""); }

    SuitesOnSimHost suites;
    simhost::SimHost host;
};

inline std::string utf8(const Basix::String& text) {
    std::string out;
    text.encodeTo(out);
    return out;
}

// The lines of a block with the numbered variables renumbered from 1 in the
// order they first appear, per kind, as a fresh process would number them.
inline std::vector<std::string> renumbered(const forms::Printer& block) {
    static const std::regex variable(R"(\b(desc|list|ref|data|text)([0-9]+)\b)");
    std::vector<std::pair<std::string, std::string>> seen;
    int counts[5] = {0, 0, 0, 0, 0};
    std::vector<std::string> out;
    for (const std::string& text : blockLines(block)) {
        std::string result;
        auto last = text.cbegin();
        for (std::sregex_iterator it(text.begin(), text.end(), variable), end; it != end; ++it) {
            result.append(last, (*it)[0].first);
            const std::string name = it->str();
            std::string mapped;
            for (const auto& [from, to] : seen)
                if (from == name) mapped = to;
            if (mapped.empty()) {
                const std::string kind = (*it)[1];
                const int k = kind == "desc" ? 0 : kind == "list" ? 1 : kind == "ref" ? 2 : kind == "data" ? 3 : 4;
                mapped = kind + std::to_string(++counts[k]);
                seen.emplace_back(name, mapped);
            }
            result += mapped;
            last = (*it)[0].second;
        }
        result.append(last, text.cend());
        out.push_back(result);
    }
    return out;
}
