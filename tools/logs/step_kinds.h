// --reuse: the steps of a combined script that are one kind of step share one
// function. A kind is an event id and a structure: the same keys in the same
// order, the same types, classes, units and enumeration types, the same list
// lengths and reference forms, at every depth; its steps differ only in
// values a parameter can carry (step_parameters.h). A value no parameter can
// carry (NaN, a long text, raw data) is part of the structure, so that steps
// which differ in one are of other kinds. The function takes the values the
// kind's steps differ in; the rest stays in its body.
//
// The parameters are known only once every step is seen, so the script reads
// the log twice: first the shapes alone (no rendering), then the steps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/action_model.h"
#include "tools/logs/dialog_mode.h"
#include "tools/logs/id_names.h"

namespace logs {

class NamesTable;

// A structure past this is a kind of its own: the table of kinds keeps each
// structure whole, and a step of megabytes of data is seldom repeated.
inline constexpr std::size_t maxStructureBytes = 64 << 10;

struct StepShape {
    // Empty: the step is a kind of its own.
    std::string structure;
    // Each value a parameter can carry, in the order the blocks write them,
    // as bytes that are equal exactly where the values are.
    std::vector<std::string> values;
    // The cleaned name of the key nearest above each of them.
    std::vector<std::string> keys;
    std::u16string eventId;
};

// `mode`: the recorded dialog mode, where the function takes none and runs
// with it (then steps of other modes are other kinds). With `names`, the
// kind's name is made of the readable names of its event id and key.
StepShape stepShape(const simhost::Event& event, const simhost::RuntimeIdRegistry& runtimeIds,
                    std::optional<DialogMode> mode, const NamesTable* names = nullptr);

struct StepKind {
    uint64_t first = 0;  // the block index of its first step: it writes the function
    uint64_t steps = 0;
    // By place among the values a parameter can carry: whether the steps differ in it.
    std::vector<bool> differs;
    // The function's name: the event id's cleaned text, and "_" and the key
    // above the first value the steps differ in ("GsnB_Rds"); "run_" before
    // it where it would read as another name of the scripts (an id
    // variable, a step function, a word of a language); "_2", "_3" where two
    // kinds would get one name, ignoring case.
    std::string name;
};

class StepKinds {
public:
    // The steps in the order of the script.
    void add(uint64_t index, StepShape shape);
    // Names the kinds; after it, find() may be called from any thread.
    void finish();
    // The kind of several steps that `structure` is; null for a kind of one.
    const StepKind* find(const std::string& structure) const;

private:
    struct Held {
        StepKind kind;
        // Of the first step, until finish().
        std::vector<std::string> values;
        std::vector<std::string> keys;
        std::u16string eventId;
    };
    std::unordered_map<std::string, Held> kinds_;
    std::vector<Held*> order_;  // by first step: the first kind of a name keeps it
};

}  // namespace logs
