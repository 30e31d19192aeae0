/*
 * Builds one script out of many events: a head, the step functions, and a main part that calls
 * them in order. The constructor writes the head at once. render turns one block into a Step from
 * its parameters alone, and add takes the steps in event order, since the calls run in the order
 * they were added. Where ids are shared, functions wait until finish, because the declarations
 * that precede them are complete only after the last step; until then markers hold the places of
 * the id names. With inline ids, add passes each function straight to the sink. finish is called
 * once, last.
 */
#include "tools/logs/combined_script.h"

#include "forms/statements.h"
#include "forms/variable_name.h"
#include "tools/logs/block_summary.h"
#include "tools/logs/comment_text.h"
#include "tools/logs/literal_text.h"
#include "tools/logs/step_kinds.h"

#ifndef TRACEWELL_VERSION
// Has to be a string literal: the constructor joins it to the text before it at compile time.
#define TRACEWELL_VERSION ""
#endif

namespace logs {

namespace {

namespace codes = simhost::codes;

// The name of the dialog mode parameter; no parameter of a value takes it
// (shadowsScriptName).
constexpr std::string_view modeParameter = forms::dialogModeVariable;

// A four-character code and a runtime name of one text are two ids. Made in
// `key`, whose room is kept from id to id.
std::u16string& idKey(std::u16string& key, const StepIds::Id& id) {
    // The kind takes exactly one unit at the front, so the text "Mk" gives "cMk" or "sMk" and keys
    // of different kinds never meet.
    key.assign(1, id.fourCharCode ? u'c' : u's');
    return key += id.text;
}

// The main part's argument for an id: the script's variable, or where each
// function declares its own ids, the id's expression.
void appendIdArgument(std::string& out, TypeId id, ScriptKind kind, StepIds* ids,
                      const simhost::RuntimeIdRegistry& runtimeIds) {
    // A null `ids` means inline ids. Otherwise a marker goes out, because the name depends on the
    // ids of other steps and is known only in add.
    if (ids) out += ids->marker(id, [&] { return typeIdText(id, runtimeIds); });
    else appendIdExpression(out, kind, typeIdText(id, runtimeIds), id >= firstFourCharCode);
}

// A parameter holds an element of a reference or else a value: without an element, `value` is
// dereferenced and must be set.
void appendArgument(std::string& out, const StepParameter& parameter, ScriptKind kind, StepIds* ids,
                    const simhost::RuntimeIdRegistry& runtimeIds) {
    if (const simhost::ReferenceElement* element = parameter.element) {
        // A form that is neither a name nor enumerated is written as its integer.
        if (element->form == codes::formName) appendValueLiteral(out, simhost::Value::makeText(element->name), kind);
        else if (element->form == codes::formEnumerated) appendIdArgument(out, element->enumValue, kind, ids, runtimeIds);
        else appendInteger(out, element->integer);
        return;
    }
    const simhost::Value& v = *parameter.value;
    // Enumerated values and both kinds of class are ids, so they go the way of ids; a literal
    // would bypass the shared declarations.
    if (v.type == codes::enumerated) appendIdArgument(out, v.enumValue, kind, ids, runtimeIds);
    else if (v.type == codes::typeClass || v.type == codes::globalClass) appendIdArgument(out, v.classId, kind, ids, runtimeIds);
    else appendValueLiteral(out, v, kind);
}

}  // namespace

// The index keeps names apart even where two texts clean or cut down to the same one: "make" at 7
// and at 12 gives "step7_make" and "step12_make".
std::string stepName(uint64_t index, std::u16string_view eventIdText) {
    // The first sum is "step", the 20 digits of the largest 64-bit index, the underscore and the
    // kept text. The second leaves room for a suffix after a kept text with one character before
    // it.
    static_assert(4 + 20 + 1 + keptText <= forms::maxNameLength &&
                  1 + keptText + forms::maxSuffixLength <= forms::maxNameLength);
    std::string cleaned = cleanedName(eventIdText);
    if (cleaned.size() > keptText) cleaned.resize(keptText);
    return "step" + std::to_string(index) + "_" + cleaned;
}

// Arguments a and b give "f( a, b );" in JavaScript, "Call f( a, b )" in VBScript and "f( a, b )"
// in Python; none give "f()". VBScript needs Call, as it rejects a parenthesised list of several
// arguments without it.
std::string stepCall(ScriptKind kind, const std::string& function, const std::vector<std::string>& arguments) {
    std::string pass;
    for (const std::string& argument : arguments) pass += (pass.empty() ? "( " : ", ") + argument;
    pass += pass.empty() ? "()" : " )";
    if (kind == ScriptKind::JavaScript) return function + pass + ";";
    if (kind == ScriptKind::VBScript) return "Call " + function + pass;
    return function + pass;
}

CombinedScript::CombinedScript(const ScriptOptions& options, const std::string& source, const std::string& selection,
                               TextSink sink)
    : options_(options), sink_(std::move(sink)) {
    // Present only where ids are shared; add and finish test it to choose between holding
    // functions back and writing them directly.
    if (!options_.inlineIds) functions_.emplace();
    std::string out;
    const std::string from = "Events of " + commentText(source) + " (" + commentText(selection) +
                             "), combined by tracewell-logs " TRACEWELL_VERSION;
    if (options_.kind == ScriptKind::JavaScript) {
        out += "// " + from + "\r\n\r\n";
    } else if (options_.kind == ScriptKind::VBScript) {
        out += "REM " + from + "\r\n";
        for (const std::string_view line : forms::vbPreamble) (out += line) += "\r\n";
        out += "\r\n";
    } else {
        out += "# " + from + "\r\n";
        out += "# Python 3 with pywin32, through the editor's automation server. Run, it\r\n";
        out += "# connects and runs the steps in order; imported, it runs nothing, and the\r\n";
        out += "# importer sets objApp before it calls a step:\r\n";
        out += "#     steps.objApp = " + std::string(forms::pyApplication) + "\r\n";
        if (!options_.inlineIds) out += "#     steps.declareIds()\r\n";
        out += "import pythoncom\r\nimport win32com.client\r\n\r\n";
        // Defined at module level from the start; the main part or an importer gives it a value
        // later.
        out += "objApp = None\r\n";
        out += std::string(forms::commentStart.py) + std::string(forms::dialogModeRemark) + "\r\n";
        out += std::string(forms::dialogModeSetting) + "\r\n\r\n";
    }
    sink_(out);
}

CombinedScript::Step CombinedScript::render(const ScriptOptions& options, uint64_t index, const ParsedBlock& block,
                                            const simhost::RuntimeIdRegistry& runtimeIds, Language language,
                                            const StepKind* stepKind) {
    const ScriptKind kind = options.kind;
    const simhost::Event& event = block.event;
    const std::u16string eventText = typeIdText(event.id, runtimeIds);
    const std::u16string* readable = options.names ? options.names->nameFor(eventText) : nullptr;
    const std::string name = stepKind ? stepKind->name : stepName(index, readable ? *readable : eventText);
    // Steps of one kind share a function, written by the kind's first step. The later ones yield
    // just a call, so that first step has to be added before them.
    const bool writesFunction = !stepKind || stepKind->first == index;
    std::optional<StepParameters> parameters;
    // A kind gets parameters even when options.parameters is off, since its one function serves
    // steps with different values.
    if (stepKind && event.descriptor)
        parameters.emplace(*event.descriptor, runtimeIds, options.picks, options.parameters, stepKind->differs, name,
                           options.names);
    else if (options.parameters && event.descriptor)
        parameters.emplace(*event.descriptor, runtimeIds, options.picks, options.names);
    // Belongs to this step alone: its markers refer to this list, and add translates them into
    // script-wide names.
    StepIds ids;
    StepIds* const shared = options.inlineIds ? nullptr : &ids;
    // The earlier form, with inline ids, calls with the block's own mode.
    const bool modeParameter_ = !options.inlineIds || options.dialogs;
    const DialogMode recorded = block.dialogMode.value_or(DialogMode::no);

    RenderOptions render;
    render.counters = renderCounters(event, language, block.counters);
    render.wholeBlock = false;
    render.indent = 4;
    // An empty list counts as no parameters, so the renderer and the loop below see the same null.
    render.parameters = parameters && !parameters->list().empty() ? &*parameters : nullptr;
    render.ids = shared;
    render.names = options.names;
    if (modeParameter_ && kind == ScriptKind::JavaScript) render.dialogMode = modeParameter;
    std::string body;
    // For a later step of a kind nothing is rendered, so `ids` then holds just the ids its
    // arguments use.
    if (writesFunction) renderEvent(event, runtimeIds, kind, render, [&](std::string_view text) { body += text; });

    Step step;
    std::string list;
    std::vector<std::string> passed;
    auto pass = [&](std::string argument, const StepParameter* parameter) {
        // The row copies the argument before the move below empties it. A null parameter stands
        // for the dialog mode, which goes in without a name and as text.
        if (options.values)
            step.row.arguments.push_back({parameter ? parameter->name : std::string(),
                                          parameter ? parameterType(*parameter) : ParameterType::text, argument});
        passed.push_back(std::move(argument));
    };
    if (render.parameters)
        for (const StepParameter& parameter : parameters->list()) {
            if (!list.empty()) list += ", ";
            list += parameter.name;
            std::string argument;
            appendArgument(argument, parameter, kind, shared, runtimeIds);
            pass(std::move(argument), &parameter);
        }
    // The mode comes last in both the parameter list and the call; Python allows no parameter
    // without a default after one that has it.
    if (modeParameter_) {
        if (!list.empty()) list += ", ";
        list += modeParameter;
        // Python's parameter has the recorded mode for a default; the others
        // take it from the main part (VBScript has no defaults, and
        // JavaScript's own line stands in the function).
        if (kind == ScriptKind::Python) list += std::string(" = ") + std::string(dialogModeExpression(recorded, false));
        // options.dialogs overrides the mode in the call alone; the default inside the function
        // stays the recorded one.
        pass(std::string(dialogModeExpression(options.dialogs.value_or(recorded), kind == ScriptKind::JavaScript)), nullptr);
    }
    const std::string open = list.empty() ? "()" : "( " + list + " )";
    step.call = stepCall(kind, name, passed);
    if (options.values) {
        step.row.index = index;
        step.row.function = name;
    }

    // What the step does, in the table's words; escaped, no name or text can
    // end the comment.
    if (options.names)
        step.function = std::string(forms::commentStart.in(forms::Dialect(int(kind)))) + "step " + std::to_string(index) +
                        ": " + commentText(stepSummary(event, runtimeIds, *options.names)) + "\r\n";
    if (kind == ScriptKind::JavaScript) {
        step.function += "function " + name + open + " {\r\n";
        if (modeParameter_)
            step.function += std::string("    if ( ") + std::string(modeParameter) + " === undefined ) " +
                             std::string(modeParameter) + " = " + std::string(dialogModeExpression(recorded, true)) +
                             ";\r\n";
    } else if (kind == ScriptKind::VBScript) {
        step.function += "Sub " + name + open + "\r\n";
    } else {
        step.function += "def " + name + open + ":\r\n";
    }
    step.function += body;
    step.function += kind == ScriptKind::JavaScript ? "}\r\n\r\n" : kind == ScriptKind::VBScript ? "End Sub\r\n\r\n" : "\r\n";
    // A later step of a kind: its call alone.
    if (!writesFunction) step.function.clear();
    // The order matters: add builds its list of names in this order, and the markers in the
    // function and the call are resolved against it.
    step.ids = ids.ids();
    return step;
}

void CombinedScript::add(Step step) {
    if (!functions_) {
        sink_(step.function);
        calls_.push_back(std::move(step.call));
        if (options_.values) rowCalls_.push_back(std::move(step.row));
        return;
    }
    // The script-wide name of each of the step's ids, declared where it is new.
    std::vector<const std::string*> names;
    // Holds pointers into `ids_` while the loop goes on adding to it, so entries there must stay
    // in place.
    names.reserve(step.ids.size());
    for (StepIds::Id& id : step.ids) {
        std::u16string& key = idKey(key_, id);
        const IdNames<std::u16string>::Entry* entry = ids_.find(key);
        if (!entry) {
            // Looked up before the next line moves the id's text away.
            const std::u16string* readable = options_.names ? options_.names->nameFor(id.text) : nullptr;
            entry = &ids_.add(key, std::move(id.text), readable);
            std::string& out = idDeclarations_;
            if (options_.kind == ScriptKind::VBScript) out += "DIM " + entry->name + "\r\n";
            // The declarations stand inside declareIds, where an assignment without "global" would
            // make a local that the steps never see. The trailing four spaces indent the
            // assignment appended next.
            if (options_.kind == ScriptKind::Python) out += "    global " + entry->name + "\r\n    ";
            appendIdDeclaration(out, options_.kind, entry->name, entry->text, id.fourCharCode);
            out += "\r\n";
        }
        names.push_back(&entry->name);
    }
    // Markers are replaced before the function is stored, so finish can replay the text as it is.
    functions_->writeInto([&](std::string& out) { replaceMarkers(out, step.function, names); });
    std::string call;
    replaceMarkers(call, step.call, names);
    calls_.push_back(std::move(call));
    if (options_.values) {
        // The row's arguments were copied in render with their markers still in them, so they need
        // the same replacement as the call.
        for (CallArgument& argument : step.row.arguments) {
            std::string named;
            replaceMarkers(named, argument.recorded, names);
            argument.recorded = std::move(named);
        }
        rowCalls_.push_back(std::move(step.row));
    }
}

void CombinedScript::finish() {
    const ScriptKind kind = options_.kind;
    if (functions_) {
        std::string out;
        if (kind == ScriptKind::JavaScript) {
            out = "// The ids the steps use.\r\n" + idDeclarations_ + "\r\n";
        } else if (kind == ScriptKind::VBScript) {
            out = "REM The ids the steps use.\r\n" + idDeclarations_ + "\r\n";
        } else {
            // objApp gives the ids: they are declared once it is set.
            out = "# The ids the steps use, once objApp is set.\r\ndef declareIds():\r\n" +
                  (idDeclarations_.empty() ? std::string("    pass\r\n") : idDeclarations_) + "\r\n";
        }
        // Declarations go out ahead of the functions held back, which in turn precede the calls.
        sink_(out);
        functions_->replay(sink_);
    }
    std::string out;
    if (kind == ScriptKind::Python) {
        // Only when run as a script, never on import.
        out += "# The events in order.\r\nif __name__ == \"__main__\":\r\n";
        // Has to come before declareIds, which needs objApp. It also gives the "if" a body when
        // there are no steps.
        out += "    objApp = " + std::string(forms::pyApplication) + "\r\n";
        if (functions_) out += "    declareIds()\r\n";
        // The last argument is the indent: 4 under Python's "if", 0 for the other two, whose calls
        // stand at the top level.
        if (options_.values) out += valuesMain(kind, rowCalls_, *options_.values, 4);
        else for (const std::string& call : calls_) out += "    " + call + "\r\n";
        sink_(out);
        return;
    }
    out += kind == ScriptKind::JavaScript ? "// The events in order.\r\n" : "REM The events in order.\r\n";
    if (options_.values) out += valuesMain(kind, rowCalls_, *options_.values, 0);
    else for (const std::string& call : calls_) out += call + "\r\n";
    sink_(out);
}

}  // namespace logs
