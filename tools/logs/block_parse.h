// Reads a block back into the event it was written for. The block is run as
// a tiny interpreter runs a script: each statement the plug-in writes
// (declarations, puts, the parts of a large value, the call) does to the
// event what it would do in the editor, so the reading follows the block's
// own variables instead of guessing at its layout. Whether the block is laid
// out exactly as the plug-in writes it is a separate question: render the
// event again and compare (block_render.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "simhost/action_model.h"
#include "tools/logs/log_reader.h"

namespace logs {

// The variable counters of a block: the first number each kind (desc, list,
// ref, data, text) has in the block, 0 when the kind does not appear.
enum class Counter { desc, list, ref, data, text };
using Counters = std::array<int32_t, 5>;

struct ParsedBlock {
    bool ok = false;
    // When not ok: the block's line at fault (from 1, the header being 1) and what is wrong.
    uint64_t errorLine = 0;
    std::string error;
    simhost::Event event;
    Counters counters{};
};

// Reads `block` (its bytes from the header on). Runtime ids are registered in
// `runtimeIds` by their names as the plug-in's host would give them (UTF-8).
ParsedBlock parseBlock(std::string_view block, Language language, simhost::RuntimeIdRegistry& runtimeIds);

// The text of the event's id, read from the block's first declaration alone
// (for listing); false when that line is not an id declaration of ours.
bool eventIdText(std::string_view block, Language language, std::u16string& text);

}  // namespace logs

namespace logs {

// The first number of each variable kind in the block and how many the block
// declares, found from its declaration lines alone (faster than reading it).
// JavaScript declares no text variables, and data only past 4,096 bytes.
Counters scanCounters(std::string_view block, Language language, Counters* declared = nullptr);

// How many numbers of each kind the plug-in takes for `event`.
Counters countersTaken(const simhost::Event& event);

}  // namespace logs
