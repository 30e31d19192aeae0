#include "tools/logs/combined_script.h"

#include <set>
#include <unordered_map>
#include <unordered_set>

#include "forms/statements.h"
#include "forms/variable_name.h"

#include "tools/logs/comment_text.h"

#ifndef TRACEWELL_VERSION
#define TRACEWELL_VERSION ""
#endif

namespace logs {

namespace {

std::string folded(std::string name) {
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return name;
}

// Words of the three languages, and the names the scripts use, folded: a
// parameter never takes one of them.
const std::set<std::string>& reservedNames() {
    static const std::set<std::string> names = {
        // JavaScript
        "break", "case", "catch", "class", "const", "continue", "debugger", "default", "delete", "do", "else",
        "enum", "export", "extends", "false", "finally", "for", "function", "if", "implements", "import", "in",
        "instanceof", "interface", "let", "new", "null", "package", "private", "protected", "public", "return",
        "static", "super", "switch", "this", "throw", "true", "try", "typeof", "var", "void", "while", "with",
        "yield", "arguments", "eval", "undefined", "nan", "infinity", "string", "file", "math", "object",
        "array", "actiondescriptor", "actionlist", "actionreference", "dialogmodes", "executeaction",
        "charidtotypeid", "stringidtotypeid", "app",
        // VBScript
        "and", "byref", "byval", "call", "dim", "each", "elseif", "empty", "end", "eqv", "erase", "error",
        "exit", "explicit", "get", "goto", "imp", "is", "let", "like", "loop", "me", "mod", "next", "not",
        "nothing", "on", "option", "or", "preserve", "property", "randomize", "redim", "rem", "resume", "select",
        "set", "step", "stop", "sub", "then", "to", "until", "wend", "xor", "chr", "chrw", "join", "array",
        "createobject", "vbcr", "vblf", "objapp", "dialogmode", "wscript", "err",
        // Python
        "as", "assert", "async", "await", "def", "del", "elif", "except", "from", "global", "lambda",
        "none", "nonlocal", "pass", "raise", "bytes", "float", "win", "win_com", "pythoncom", "print"};
    return names;
}

bool shadowsScriptName(const std::string& name) {
    const std::string f = folded(name);
    // "id...", "desc1" and the like are the block's own variables; a VBScript
    // name starts with a letter.
    return f.empty() || f[0] < 'a' || f[0] > 'z' || f.compare(0, 2, "id") == 0 || f.compare(0, 4, "step") == 0 || reservedNames().count(f) != 0;
}

}  // namespace

// The cleaned text a function or parameter name keeps: short enough to read,
// and, with "step", an index of up to 20 digits and "_" before it, or "p"
// before and a suffix after it, within VBScript's bound.
constexpr std::size_t keptText = 60;
static_assert(4 + 20 + 1 + keptText <= forms::maxNameLength && 1 + keptText + forms::maxSuffixLength <= forms::maxNameLength);

std::string stepName(uint64_t index, std::u16string_view eventIdText) {
    std::string cleaned = cleanedName(eventIdText);
    if (cleaned.size() > keptText) cleaned.resize(keptText);
    return "step" + std::to_string(index) + "_" + cleaned;
}

std::vector<std::string> parameterNames(const simhost::Descriptor& descriptor,
                                        const simhost::RuntimeIdRegistry& runtimeIds) {
    std::vector<std::string> names(descriptor.entries.size());
    std::unordered_set<std::string> held;
    // Per base name, the suffix to try next: every lower one is held.
    std::unordered_map<std::string, int32_t> nextSuffix;
    for (std::size_t i = 0; i < descriptor.entries.size(); ++i) {
        const auto& [key, value] = descriptor.entries[i];
        if (!isParameterValue(value)) continue;
        std::string base = cleanedName(typeIdText(key, runtimeIds));
        if (base.size() > keptText) base.resize(keptText);
        if (shadowsScriptName(base)) base = "p" + base;
        std::string name = base;
        std::string heldAs = folded(name);
        if (held.count(heldAs) != 0) {
            int32_t& suffix = nextSuffix.try_emplace(heldAs, 2).first->second;
            do {
                forms::suffixName(name, base.size(), suffix++);
            } while (held.count(heldAs = folded(name)) != 0);
        }
        held.insert(std::move(heldAs));
        names[i] = std::move(name);
    }
    return names;
}

CombinedScript::CombinedScript(ScriptKind kind, bool parameters, const std::string& source,
                               const std::string& selection, TextSink sink)
    : kind_(kind), parameters_(parameters), sink_(std::move(sink)) {
    std::string out;
    const std::string from = "Events of " + commentText(source) + " (" + commentText(selection) +
                             "), combined by tracewell-logs " TRACEWELL_VERSION;
    if (kind_ == ScriptKind::JavaScript) {
        out += "// " + from + "\r\n\r\n";
    } else if (kind_ == ScriptKind::VBScript) {
        out += "REM " + from + "\r\n";
        for (const std::string_view line : forms::vbPreamble) (out += line) += "\r\n";
        out += "\r\n";
    } else {
        out += "# " + from + "\r\n";
        out += "# Python 3 with pywin32, through the editor's automation server. Run, it\r\n";
        out += "# connects and runs the steps in order; imported, it runs nothing, and the\r\n";
        out += "# importer sets objApp before it calls a step:\r\n";
        out += "#     steps.objApp = " + std::string(forms::pyApplication) + "\r\n";
        out += "import pythoncom\r\nimport win32com.client\r\n\r\n";
        out += "objApp = None\r\n";
        out += std::string(forms::commentStart.py) + std::string(forms::dialogModeRemark) + "\r\n";
        out += std::string(forms::dialogModeSetting) + "\r\n\r\n";
    }
    sink_(out);
}

CombinedScript::Step CombinedScript::render(ScriptKind kind, bool withParameters, uint64_t index,
                                            const ParsedBlock& block, const simhost::RuntimeIdRegistry& runtimeIds,
                                            Language language) {
    const simhost::Event& event = block.event;
    const std::string name = stepName(index, typeIdText(event.id, runtimeIds));
    std::vector<std::string> parameters;
    if (withParameters && event.descriptor) parameters = parameterNames(*event.descriptor, runtimeIds);

    std::string list, values;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].empty()) continue;
        if (!list.empty()) list += ", ", values += ", ";
        list += parameters[i];
        appendValueLiteral(values, event.descriptor->entries[i].second, kind);
    }
    const std::string open = list.empty() ? "()" : "( " + list + " )";
    const std::string pass = values.empty() ? "()" : "( " + values + " )";

    Step step;
    if (kind == ScriptKind::JavaScript) {
        step.function = "function " + name + open + " {\r\n";
        step.call = name + pass + ";";
    } else if (kind == ScriptKind::VBScript) {
        step.function = "Sub " + name + open + "\r\n";
        step.call = "Call " + name + pass;
    } else {
        step.function = "def " + name + open + ":\r\n";
        step.call = name + pass;
    }

    RenderOptions options;
    options.counters = renderCounters(event, language, block.counters);
    options.wholeBlock = false;
    options.indent = 4;
    options.parameters = parameters.empty() ? nullptr : &parameters;
    renderEvent(event, runtimeIds, kind, options, [&](std::string_view text) { step.function += text; });
    step.function += kind == ScriptKind::JavaScript ? "}\r\n\r\n" : kind == ScriptKind::VBScript ? "End Sub\r\n\r\n" : "\r\n";
    return step;
}

void CombinedScript::add(Step step) {
    sink_(step.function);
    calls_.push_back(std::move(step.call));
}

void CombinedScript::finish() {
    std::string out;
    if (kind_ == ScriptKind::Python) {
        // Only when run as a script, never on import.
        out += "# The events in order.\r\nif __name__ == \"__main__\":\r\n";
        out += "    objApp = " + std::string(forms::pyApplication) + "\r\n";
        for (const std::string& call : calls_) out += "    " + call + "\r\n";
        sink_(out);
        return;
    }
    out += kind_ == ScriptKind::JavaScript ? "// The events in order.\r\n" : "REM The events in order.\r\n";
    for (const std::string& call : calls_) out += call + "\r\n";
    sink_(out);
}

}  // namespace logs
