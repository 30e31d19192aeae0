// tracewell-logs script: one runnable script of the events.
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/logs/block_render.h"
#include "tools/logs/combined_script.h"
#include "tools/logs/commands.h"
#include "tools/logs/names_table.h"
#include "tools/logs/selected_blocks.h"

#ifdef TRACEWELL_LOGS_THREADS
#include <mutex>
#endif

namespace logs {

namespace {

// Runs `f` alone among the workers (where the tool reads on one thread, it
// is alone anyway).
class Alone {
public:
    template <class F>
    void run(const F& f) {
#ifdef TRACEWELL_LOGS_THREADS
        const std::lock_guard<std::mutex> lock(mutex_);
#endif
        f();
    }

private:
#ifdef TRACEWELL_LOGS_THREADS
    std::mutex mutex_;
#endif
};

}  // namespace

int writeScript(LogReader& reader, const Arguments& a, const std::string& shownLog) {
    const ScriptKind kind = a.language == "js" ? ScriptKind::JavaScript : a.language == "vb" ? ScriptKind::VBScript : ScriptKind::Python;
    std::optional<NamesTable> names;
    if (!a.namesFile.empty()) names = loadNames(a.namesFile, a.output);
    std::optional<LogContents> contents;
    if (checkSelectionAfter(reader, a.selection)) contents.emplace();
    OutputFile output(a.output);
    ScriptOptions options;
    options.kind = kind;
    options.inlineIds = a.inlineIds;
    options.parameters = a.parameters;
    options.picks = a.picks;
    options.dialogs = a.dialogs;
    options.names = names ? &*names : nullptr;
    // Each step's ids, from its worker to its place in order (Selected
    // carries the texts only); steps that --collapse or --last drop go when a
    // later one takes its place.
    Alone idsHeld;
    std::map<uint64_t, std::vector<StepIds::Id>> stepIds;
    CombinedScript script(options, shownLog, selectionText(a.selection),
                          [&](std::string_view text) { output.write(text); });
    const uint64_t unreadable = readSelected(
        reader, a.selection, contents ? &*contents : nullptr,
        [&](Selected& s, Worker& worker) {
            try {
                CombinedScript::Step step = CombinedScript::render(options, s.block.index, s.parsed, worker.runtimeIds, reader.language());
                s.text = std::move(step.function);
                s.call = std::move(step.call);
                if (!step.ids.empty()) idsHeld.run([&] { stepIds[s.block.index] = std::move(step.ids); });
            } catch (const Unrenderable& e) {
                s.parsed.ok = false;
                s.parsed.errorLine = 1;
                s.parsed.error = std::string("it holds ") + e.what() + ", for which the plug-in writes no block";
            }
            if (!a.selection.collapse) s.parsed.event = simhost::Event{};
        },
        [&](Selected& s) {
            CombinedScript::Step step{std::move(s.text), std::move(s.call), {}};
            idsHeld.run([&] {
                const auto end = stepIds.upper_bound(s.block.index);
                if (end != stepIds.begin() && std::prev(end)->first == s.block.index) step.ids = std::move(std::prev(end)->second);
                stepIds.erase(stepIds.begin(), end);
            });
            script.add(std::move(step));
        });
    script.finish();
    finishSelectionCheck(reader, a.selection, contents ? &*contents : nullptr);
    return finished(output, a, "script", unreadable != 0);
}

}  // namespace logs
