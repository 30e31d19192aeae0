// Writes an event as the plug-in writes its blocks (docs/script-forms.md), in
// JavaScript or VBScript, and as the same statements in Python for the
// editor's automation server. `check` compares a block with the rendering of
// the event read from it; `script` builds on the same lines.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/action_model.h"
#include "tools/logs/block_parse.h"

namespace logs {

class NamesTable;
class StepIds;
class StepParameters;

enum class ScriptKind { JavaScript, VBScript, Python };

// Receives the rendered text in pieces, each ending on a line end.
using TextSink = std::function<void(std::string_view)>;

struct RenderOptions {
    // The number of the first desc, list, ref, data and text variable; in
    // JavaScript, data numbers that only VBScript shows are counted too.
    Counters counters{1, 1, 1, 1, 1};
    // The whole block (header, VBScript preamble, empty last line) or only the
    // statements, for the body of a function.
    bool wholeBlock = true;
    // Blanks before every line, for a function body.
    std::size_t indent = 0;
    // The parameters that stand for values (a combined script's step); none
    // keeps every value.
    const StepParameters* parameters = nullptr;
    // Set: ids are markers for the script that declares them once
    // (step_ids.h), and the body declares none.
    StepIds* ids = nullptr;
    // The call's dialog mode argument; empty: the block's own.
    std::string_view dialogMode;
    // Ids written with the text of another (ParsedBlock::twins).
    const IdTwins* twins = nullptr;
    // Readable names the id variables a body declares are named after.
    const NamesTable* names = nullptr;
};

// An event the plug-in writes no block for (a path with no file behind it, a
// reference element of a form no script method puts).
struct Unrenderable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void renderEvent(const simhost::Event& event, const simhost::RuntimeIdRegistry& runtimeIds, ScriptKind kind,
                 const RenderOptions& options, const TextSink& sink);

// The counters to render `event` with so that its variables get the numbers
// the block read as `parsed` shows: the data numbers that the JavaScript
// block skips (values only VBScript builds in parts) are counted back.
Counters renderCounters(const simhost::Event& event, Language language, const Counters& parsed);

// The text of an id as the blocks write it, and its cleaned variable-name
// part (without "id").
std::u16string typeIdText(TypeId id, const simhost::RuntimeIdRegistry& runtimeIds);
std::string cleanedName(std::u16string_view text);

// A literal of the value in the script language, as the main part of a
// combined script passes it to a parameter.
void appendValueLiteral(std::string& out, const simhost::Value& value, ScriptKind kind);
// The expression of an id (charIDToTypeID( "Rds " ) and the like), and the
// statement that declares a variable of it (VBScript's DIM apart).
void appendIdExpression(std::string& out, ScriptKind kind, std::u16string_view text, bool fourCharCode);
void appendIdDeclaration(std::string& out, ScriptKind kind, std::string_view name, std::u16string_view text,
                         bool fourCharCode);

}  // namespace logs
