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
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <unordered_map>
#include <vector>

#include "forms/statements.h"
#include "model/action_model.h"
#include "tools/logs/dialog_mode.h"
#include "tools/logs/log_reader.h"

namespace logs {

// The variable counters of a block: the first number each kind (desc, list,
// ref, data, text) has in the block, 0 when the kind does not appear.
using Counter = forms::NumberedKind;
using Counters = std::array<int32_t, std::size(forms::numberedPrefixes)>;

// Ids the block declares under two variables though their text is one (the
// host gave two ids one name, or names that read as one text): each (the id
// the reading gives the later variable, the id of the text).
// Each twin id with the id of its text.
using IdTwins = std::unordered_map<TypeId, TypeId>;

// Something the plug-in writes but the editor reads otherwise: the line (from
// 1, the header being 1) and what.
struct BlockWarning {
    uint64_t line = 0;
    std::string what;
};

struct ParsedBlock {
    bool ok = false;
    // When not ok: the block's line at fault (from 1, the header being 1),
    // the column there (from 1, in bytes; 0 when the fault is the block's as
    // a whole) and what is wrong.
    uint64_t errorLine = 0;
    uint64_t errorColumn = 0;
    std::string error;
    // The event as the editor takes the block: one id per text, and of a key
    // put twice in one descriptor the later value, in the place of the first.
    simhost::Event event;
    Counters counters{};
    // Where that differs from the block, the event as the block writes it,
    // each twin variable its own id, rendered with `twins` to compare.
    std::optional<simhost::Event> asWritten;
    IdTwins twins;
    std::vector<BlockWarning> warnings;
    // The dialog mode the block's call passes, where the reading records it;
    // none reads as DialogMode::no, the one the plug-in writes.
    std::optional<DialogMode> dialogMode;
    // The text of the block's first id declaration: what eventIdText gives,
    // without reading the block again.
    std::optional<std::u16string> firstIdText;

    const simhost::Event& writtenEvent() const { return asWritten ? *asWritten : event; }
};

// How deep the values of a block may nest (each parenthesis, sign and call
// within a call a level), far past what an edit writes: the reader recurses
// by level, and a block of any depth must not run it out of stack.
inline constexpr int maxExpressionDepth = 200;

// Reads `block` (its bytes from the header on). Runtime ids are registered in
// `runtimeIds` by their names as the plug-in's host would give them (UTF-8).
ParsedBlock parseBlock(std::string_view block, Language language, simhost::RuntimeIdRegistry& runtimeIds);

// The text of the event's id, read from the block's first id declaration
// (for listing); false when the block cannot be read up to one.
bool eventIdText(std::string_view block, Language language, std::u16string& text);

// The first number of each variable kind in the block and how many the block
// declares, found from the lines that start with a declaration of a name of
// a kind alone (faster than reading it).
// JavaScript declares no text variables, and data only past 4,096 bytes.
// It reads the declarations with the reader's words; the number gaps of a
// log (number_gaps.h) are found from it.
Counters scanCounters(std::string_view block, Language language, Counters* declared = nullptr);

}  // namespace logs
