// Unique variable names: the id variables of one block or of a whole
// combined script, and the parameters of a step. Each distinct thing its own
// name, with "_2", "_3" where names would clash ignoring ASCII case (as
// VBScript compares them). Hash tables: one event may hold hundreds of
// thousands of ids.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "model/action_model.h"

namespace logs {

// Names are ASCII identifiers; VBScript folds ASCII case only.
std::string foldedName(std::string_view name);

// Hands out names unique ignoring case: a name given as it is when it is
// free, else with the lowest suffix free after the base's cleaned part.
class UniqueNames {
public:
    // `name` starts with its cleaned part of `cleanedLength` characters.
    std::string take(std::string name, std::size_t cleanedLength);
    // Whether `name` is held, ignoring case.
    bool holds(std::string_view name) const { return held_.count(foldedName(name)) != 0; }

private:
    std::unordered_set<std::string> held_;
    // Per base name, the suffix to try next: every lower one is held.
    std::unordered_map<std::string, int32_t> nextSuffix_;
};

// The name of an id's variable: "id" and its cleaned text, cut to VBScript's
// bound, unique in `names`.
std::string idVariableName(UniqueNames& names, std::u16string_view text);

// The id variables of one event or script, by a key of the id.
template <class Key>
class IdNames {
public:
    struct Entry {
        std::string name;
        std::u16string text;
    };

    const Entry* find(const Key& id) const {
        const auto found = entries_.find(id);
        return found == entries_.end() ? nullptr : &found->second;
    }

    // The entry of `id`, new to the table, with `text` its text; its
    // variable named after `readable` (a names table's name) where given.
    const Entry& add(const Key& id, std::u16string text, const std::u16string* readable = nullptr) {
        std::string name = idVariableName(names_, readable ? *readable : text);
        return entries_.emplace(id, Entry{std::move(name), std::move(text)}).first->second;
    }

private:
    std::unordered_map<Key, Entry> entries_;
    UniqueNames names_;
};

}  // namespace logs
