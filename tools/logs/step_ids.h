// The ids of one step of a combined script that declares its ids once, at
// its top. Steps are rendered side by side, before the script knows which
// names its ids get (the first step to use a name keeps it), so a step's
// text holds a marker where an id's variable goes, and the script puts in
// the script-wide name when the step takes its place. The markers are
// control characters, which no rendered line holds otherwise: every
// literal escapes them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/action_model.h"

namespace logs {

class StepIds {
public:
    static constexpr char open = '\x01';
    static constexpr char close = '\x02';

    struct Id {
        bool fourCharCode;
        std::u16string text;
    };

    // The marker of `id`, whose text `text()` gives (asked once per id).
    template <class Text>
    std::string marker(TypeId id, const Text& text) {
        auto [at, added] = index_.try_emplace(id, uint32_t(ids_.size()));
        if (added) ids_.push_back(Id{id >= firstFourCharCode, text()});
        return open + std::to_string(at->second) + close;
    }

    // In the order the step first uses them.
    const std::vector<Id>& ids() const { return ids_; }

private:
    std::unordered_map<TypeId, uint32_t> index_;
    std::vector<Id> ids_;
};

// Appends `text` to `out` with each marker replaced by the name of its id.
void replaceMarkers(std::string& out, std::string_view text, const std::vector<const std::string*>& names);

}  // namespace logs
