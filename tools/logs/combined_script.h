// One runnable script of many events: a shared preamble once, the ids the
// steps use declared once, each event a function (a Sub in VBScript) named
// from its index and event id, and a main part that calls them in order.
// Each function takes its dialog mode last; with parameters, also the values
// of its event (step_parameters.h), and the main part passes the recorded
// values. With inline ids, each function declares its own ids, as the
// blocks do.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/logs/block_render.h"
#include "tools/logs/dialog_mode.h"
#include "tools/logs/id_names.h"
#include "tools/logs/names_table.h"
#include "tools/logs/spool.h"
#include "tools/logs/step_ids.h"
#include "tools/logs/step_parameters.h"
#include "tools/logs/values_file.h"
#include "tools/logs/values_main.h"

namespace logs {

struct StepKind;

struct ScriptOptions {
    ScriptKind kind = ScriptKind::JavaScript;
    // Each function declares its ids, as the blocks do; without dialogs and
    // parameters, the script of the earlier form.
    bool inlineIds = false;
    bool parameters = false;
    ParameterPicks picks;
    // The mode every step is called with; none: each its recorded one.
    std::optional<DialogMode> dialogs;
    // Set: the main part runs the steps once for each of its rows
    // (values_main.h); it takes parameters.
    const ValuesFile* values = nullptr;
    // Readable names (--names): the ids' variables, the parameters and the
    // functions are named after them, and each step has a comment that
    // sums it up in them.
    const NamesTable* names = nullptr;
};

class CombinedScript {
public:
    // `source` names the log read and `selection` the blocks taken, in the
    // script's first comment, escaped there as comment_text.h says.
    CombinedScript(const ScriptOptions& options, const std::string& source, const std::string& selection,
                   TextSink sink);

    // One event's function and its call in the main part; rendering one does
    // not touch the script, so steps can be rendered side by side. Both
    // texts hold markers of `ids` where ids are declared once.
    struct Step {
        std::string function;
        std::string call;
        std::vector<StepIds::Id> ids;
        // With values: the call's arguments one by one.
        StepCall row;
    };
    // A step of a `kind` of several (step_kinds.h) is a call of the kind's
    // function with the values its steps differ in; its first step also
    // writes the function.
    static Step render(const ScriptOptions& options, uint64_t index, const ParsedBlock& block,
                       const simhost::RuntimeIdRegistry& runtimeIds, Language language,
                       const StepKind* kind = nullptr);

    // Takes the step's function into the script; its call is kept for the
    // main part.
    void add(Step step);
    // The ids (where declared once), the functions held back for them, and
    // the main part.
    void finish();

private:
    const ScriptOptions& options_;
    TextSink sink_;
    std::vector<std::string> calls_;
    std::vector<StepCall> rowCalls_;  // with values
    // Where ids are declared once: their names by language-neutral key (a
    // four-character code or a runtime name, and its text), their
    // declarations, and the functions that wait for them.
    IdNames<std::u16string> ids_;
    std::u16string key_;  // of the id looked up
    std::string idDeclarations_;
    std::optional<Spool> functions_;
};

// The name of a step's function: "step12_Mk".
std::string stepName(uint64_t index, std::u16string_view eventIdText);
// The statement of the main part that calls a step's function.
std::string stepCall(ScriptKind kind, const std::string& function, const std::vector<std::string>& arguments);

}  // namespace logs
