#include "tools/logs/combined_script.h"

#include "forms/variable_name.h"
#include "tools/logs/block_summary.h"
#include "tools/logs/comment_text.h"
#include "tools/logs/literal_text.h"

#ifndef TRACEWELL_VERSION
#define TRACEWELL_VERSION ""
#endif

namespace logs {

namespace {

namespace codes = simhost::codes;

// The name of the dialog mode parameter; no parameter of a value takes it
// (shadowsScriptName).
constexpr std::string_view modeParameter = "dialogMode";

// A four-character code and a runtime name of one text are two ids.
std::u16string idKey(const StepIds::Id& id) { return (id.fourCharCode ? u'c' : u's') + id.text; }

// The main part's argument for an id: the script's variable, or where each
// function declares its own ids, the id's expression.
void appendIdArgument(std::string& out, TypeId id, ScriptKind kind, StepIds* ids,
                      const simhost::RuntimeIdRegistry& runtimeIds) {
    if (ids) out += ids->marker(id, [&] { return typeIdText(id, runtimeIds); });
    else appendIdExpression(out, kind, typeIdText(id, runtimeIds), id >= firstFourCharCode);
}

void appendArgument(std::string& out, const StepParameter& parameter, ScriptKind kind, StepIds* ids,
                    const simhost::RuntimeIdRegistry& runtimeIds) {
    if (const simhost::ReferenceElement* element = parameter.element) {
        if (element->form == codes::formName) appendValueLiteral(out, simhost::Value::makeText(element->name), kind);
        else if (element->form == codes::formEnumerated) appendIdArgument(out, element->enumValue, kind, ids, runtimeIds);
        else appendInteger(out, element->integer);
        return;
    }
    const simhost::Value& v = *parameter.value;
    if (v.type == codes::enumerated) appendIdArgument(out, v.enumValue, kind, ids, runtimeIds);
    else if (v.type == codes::typeClass || v.type == codes::globalClass) appendIdArgument(out, v.classId, kind, ids, runtimeIds);
    else appendValueLiteral(out, v, kind);
}

}  // namespace

std::string stepName(uint64_t index, std::u16string_view eventIdText) {
    static_assert(4 + 20 + 1 + keptText <= forms::maxNameLength &&
                  1 + keptText + forms::maxSuffixLength <= forms::maxNameLength);
    std::string cleaned = cleanedName(eventIdText);
    if (cleaned.size() > keptText) cleaned.resize(keptText);
    return "step" + std::to_string(index) + "_" + cleaned;
}

CombinedScript::CombinedScript(const ScriptOptions& options, const std::string& source, const std::string& selection,
                               TextSink sink)
    : options_(options), sink_(std::move(sink)) {
    if (!options_.inlineIds) functions_.emplace();
    std::string out;
    const std::string from = "Events of " + commentText(source) + " (" + commentText(selection) +
                             "), combined by tracewell-logs " TRACEWELL_VERSION;
    if (options_.kind == ScriptKind::JavaScript) {
        out += "// " + from + "\r\n\r\n";
    } else if (options_.kind == ScriptKind::VBScript) {
        out += "REM " + from + "\r\n";
        out += "DIM objApp\r\nSET objApp = CreateObject(\"Lumavex.Application\")\r\n";
        out += "REM Use dialog mode 3 for show no dialogs\r\nDIM dialogMode\r\ndialogMode = 3\r\n\r\n";
    } else {
        out += "# " + from + "\r\n";
        out += "# Python 3 with pywin32, through the editor's automation server. Run, it\r\n";
        out += "# connects and runs the steps in order; imported, it runs nothing, and the\r\n";
        out += "# importer sets objApp before it calls a step:\r\n";
        out += "#     steps.objApp = win32com.client.Dispatch(\"Lumavex.Application\")\r\n";
        if (!options_.inlineIds) out += "#     steps.declareIds()\r\n";
        out += "import pythoncom\r\nimport win32com.client\r\n\r\n";
        out += "objApp = None\r\n";
        out += "# Use dialog mode 3 for show no dialogs\r\ndialogMode = 3\r\n\r\n";
    }
    sink_(out);
}

CombinedScript::Step CombinedScript::render(const ScriptOptions& options, uint64_t index, const ParsedBlock& block,
                                            const simhost::RuntimeIdRegistry& runtimeIds, Language language) {
    const ScriptKind kind = options.kind;
    const simhost::Event& event = block.event;
    const std::u16string eventText = typeIdText(event.id, runtimeIds);
    const std::u16string* readable = options.names ? options.names->nameFor(eventText) : nullptr;
    const std::string name = stepName(index, readable ? *readable : eventText);
    std::optional<StepParameters> parameters;
    if (options.parameters && event.descriptor)
        parameters.emplace(*event.descriptor, runtimeIds, options.picks, options.names);
    StepIds ids;
    StepIds* const shared = options.inlineIds ? nullptr : &ids;
    // The earlier form, with inline ids, calls with the block's own mode.
    const bool modeParameter_ = !options.inlineIds || options.dialogs;
    const DialogMode recorded = block.dialogMode.value_or(DialogMode::no);

    RenderOptions render;
    render.counters = renderCounters(event, language, block.counters);
    render.wholeBlock = false;
    render.indent = 4;
    render.parameters = parameters && !parameters->list().empty() ? &*parameters : nullptr;
    render.ids = shared;
    render.names = options.names;
    if (modeParameter_ && kind == ScriptKind::JavaScript) render.dialogMode = modeParameter;
    std::string body;
    renderEvent(event, runtimeIds, kind, render, [&](std::string_view text) { body += text; });

    std::string list, values;
    auto next = [&] {
        if (!list.empty()) list += ", ", values += ", ";
    };
    if (render.parameters)
        for (const StepParameter& parameter : parameters->list()) {
            next();
            list += parameter.name;
            appendArgument(values, parameter, kind, shared, runtimeIds);
        }
    if (modeParameter_) {
        next();
        list += modeParameter;
        // Python's parameter has the recorded mode for a default; the others
        // take it from the main part (VBScript has no defaults, and
        // JavaScript's own line stands in the function).
        if (kind == ScriptKind::Python) list += std::string(" = ") + std::string(dialogModeExpression(recorded, false));
        values += dialogModeExpression(options.dialogs.value_or(recorded), kind == ScriptKind::JavaScript);
    }
    const std::string open = list.empty() ? "()" : "( " + list + " )";
    const std::string pass = values.empty() ? "()" : "( " + values + " )";

    Step step;
    // What the step does, in the table's words; escaped, no name or text can
    // end the comment.
    if (options.names)
        step.function = std::string(kind == ScriptKind::JavaScript ? "// " : kind == ScriptKind::VBScript ? "REM " : "# ") +
                        "step " + std::to_string(index) + ": " +
                        commentText(stepSummary(event, runtimeIds, *options.names)) + "\r\n";
    if (kind == ScriptKind::JavaScript) {
        step.function += "function " + name + open + " {\r\n";
        if (modeParameter_)
            step.function += std::string("    if ( ") + std::string(modeParameter) + " === undefined ) " +
                             std::string(modeParameter) + " = " + std::string(dialogModeExpression(recorded, true)) +
                             ";\r\n";
        step.call = name + pass + ";";
    } else if (kind == ScriptKind::VBScript) {
        step.function += "Sub " + name + open + "\r\n";
        step.call = "Call " + name + pass;
    } else {
        step.function += "def " + name + open + ":\r\n";
        step.call = name + pass;
    }
    step.function += body;
    step.function += kind == ScriptKind::JavaScript ? "}\r\n\r\n" : kind == ScriptKind::VBScript ? "End Sub\r\n\r\n" : "\r\n";
    step.ids = ids.ids();
    return step;
}

void CombinedScript::add(Step step) {
    if (!functions_) {
        sink_(step.function);
        calls_.push_back(std::move(step.call));
        return;
    }
    // The script-wide name of each of the step's ids, declared where it is new.
    std::vector<const std::string*> names;
    names.reserve(step.ids.size());
    for (StepIds::Id& id : step.ids) {
        std::u16string key = idKey(id);
        const IdNames<std::u16string>::Entry* entry = ids_.find(key);
        if (!entry) {
            const std::u16string* readable = options_.names ? options_.names->nameFor(id.text) : nullptr;
            entry = &ids_.add(key, std::move(id.text), readable);
            std::string& out = idDeclarations_;
            if (options_.kind == ScriptKind::VBScript) out += "DIM " + entry->name + "\r\n";
            if (options_.kind == ScriptKind::Python) out += "    global " + entry->name + "\r\n    ";
            appendIdDeclaration(out, options_.kind, entry->name, entry->text, id.fourCharCode);
            out += "\r\n";
        }
        names.push_back(&entry->name);
    }
    std::string text;
    text.reserve(step.function.size());
    replaceMarkers(text, step.function, names);
    functions_->write(text);
    std::string call;
    replaceMarkers(call, step.call, names);
    calls_.push_back(std::move(call));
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
        sink_(out);
        functions_->replay(sink_);
    }
    std::string out;
    if (kind == ScriptKind::Python) {
        // Only when run as a script, never on import.
        out += "# The events in order.\r\nif __name__ == \"__main__\":\r\n";
        out += "    objApp = win32com.client.Dispatch(\"Lumavex.Application\")\r\n";
        if (functions_) out += "    declareIds()\r\n";
        for (const std::string& call : calls_) out += "    " + call + "\r\n";
        sink_(out);
        return;
    }
    out += kind == ScriptKind::JavaScript ? "// The events in order.\r\n" : "REM The events in order.\r\n";
    for (const std::string& call : calls_) out += call + "\r\n";
    sink_(out);
}

}  // namespace logs
