// tracewell-logs script: one runnable script of the events.
#include <optional>
#include <string>
#include <utility>

#include "tools/logs/block_render.h"
#include "tools/logs/combined_script.h"
#include "tools/logs/commands.h"
#include "tools/logs/selected_blocks.h"

namespace logs {

int writeScript(LogReader& reader, const Arguments& a, const std::string& shownLog) {
    const ScriptKind kind = a.language == "js" ? ScriptKind::JavaScript : a.language == "vb" ? ScriptKind::VBScript : ScriptKind::Python;
    std::optional<LogContents> contents;
    if (checkSelectionAfter(reader, a.selection)) contents.emplace();
    OutputFile output(a.output);
    CombinedScript script(kind, a.parameters, shownLog, selectionText(a.selection),
                          [&](std::string_view text) { output.write(text); });
    const uint64_t unreadable = readSelected(
        reader, a.selection, contents ? &*contents : nullptr,
        [&](Selected& s, Worker& worker) {
            try {
                CombinedScript::Step step = CombinedScript::render(kind, a.parameters, s.block.index, s.parsed, worker.runtimeIds, reader.language());
                s.text = std::move(step.function);
                s.call = std::move(step.call);
            } catch (const Unrenderable& e) {
                s.parsed.ok = false;
                s.parsed.errorLine = 1;
                s.parsed.error = std::string("it holds ") + e.what() + ", for which the plug-in writes no block";
            }
            if (!a.selection.collapse) s.parsed.event = simhost::Event{};
        },
        [&](Selected& s) { script.add(CombinedScript::Step{std::move(s.text), std::move(s.call)}); });
    script.finish();
    finishSelectionCheck(reader, a.selection, contents ? &*contents : nullptr);
    return finished(output, a, "script", unreadable != 0);
}

}  // namespace logs
