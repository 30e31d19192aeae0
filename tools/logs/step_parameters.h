// The parameters of a combined script's step (--params): the values of its
// event, at any depth of objects, lists and references, that its function
// takes instead of writing them. Each is named after the path of keys that
// leads to it (a list item or reference element by its index: "Lst_0"),
// cleaned as id variables are and unique in its function.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/action_model.h"

namespace logs {

class NamesTable;

// The cleaned text a function or parameter name keeps: short enough to read,
// and, with "step", an index of up to 20 digits and "_" before it, or "p"
// before and a suffix after it, within VBScript's bound.
inline constexpr std::size_t keptText = 60;

// What --params picks: every value, or those under the keys given, each a
// key (its code or runtime name: the values under it, at any depth) or a
// dotted path from the top ("FlSt.Colr.RedV", "Lst.0": the value there, and
// all under it).
struct ParameterPicks {
    std::vector<std::vector<std::u16string>> keys;  // empty: every value
};

// Reads "KEY[,KEY...]"; false, with `error` saying why, for an empty key.
bool parseParameterPicks(const std::string& text, ParameterPicks& picks, std::string& error);

// A value that a parameter stands for: a value of the descriptor, or a
// reference element's name, index, identifier, offset or enumeration value.
struct StepParameter {
    std::string name;
    const simhost::Value* value = nullptr;
    const simhost::ReferenceElement* element = nullptr;
};

class StepParameters {
public:
    // A key with a readable name in `names` names its part of the path by it.
    StepParameters(const simhost::Descriptor& descriptor, const simhost::RuntimeIdRegistry& runtimeIds,
                   const ParameterPicks& picks, const NamesTable* names = nullptr);
    // Also the values whose place among the values a parameter can carry
    // (counted in the order the blocks write them, picked or not) is set in
    // `also`: those in which the steps of a kind differ (step_kinds.h).
    // `picking` false: only those. No parameter takes `heldName` (the
    // function's own name), ignoring case.
    StepParameters(const simhost::Descriptor& descriptor, const simhost::RuntimeIdRegistry& runtimeIds,
                   const ParameterPicks& picks, bool picking, const std::vector<bool>& also,
                   const std::string& heldName, const NamesTable* names = nullptr);

    // The parameter of a value or reference element; null where it stays in
    // the body.
    const std::string* of(const void* leaf) const {
        if (index_.empty()) return nullptr;
        const auto found = index_.find(leaf);
        return found == index_.end() ? nullptr : &parameters_[found->second].name;
    }
    // In the order the function takes them.
    const std::vector<StepParameter>& list() const { return parameters_; }

private:
    std::vector<StepParameter> parameters_;
    std::unordered_map<const void*, std::size_t> index_;
};

// Whether a parameter can carry the value in every language: a text,
// number, boolean or path that VBScript writes in one expression, an
// enumeration value or a class. NaN, the infinities, long texts and raw
// data stay in the body.
bool isParameterValue(const simhost::Value& value);
bool isParameterElement(const simhost::ReferenceElement& element);

// Whether a name would shadow one the scripts use otherwise (an id or step
// variable, a word or object of one of the languages), ignoring case.
bool shadowsScriptName(const std::string& name);

}  // namespace logs
