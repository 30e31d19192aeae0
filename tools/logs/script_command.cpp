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
#include "tools/logs/spool.h"
#include "tools/logs/step_kinds_read.h"
#include "tools/logs/user_file.h"
#include "tools/logs/values_file.h"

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
    // The values file is read whole before anything is written: a fault in
    // it leaves the output as it was.
    std::optional<ValuesFile> values;
    if (!a.values.empty()) {
        refuseUserFileAsOutput(a.output, a.values, "the values file");
        values = readValuesFile(a.values);
    }
    std::optional<NamesTable> names;
    if (!a.namesFile.empty()) names = loadNames(a.namesFile, a.output);
    std::optional<LogContents> contents;
    if (checkSelectionAfter(reader, a.selection)) contents.emplace();
    // --reuse: the kinds first, before the output is opened.
    std::optional<StepKinds> kinds;
    if (a.reuse) kinds.emplace(readStepKinds(reader, a, names ? &*names : nullptr));
    OutputFile output(a.output);
    ScriptOptions options;
    options.kind = kind;
    options.inlineIds = a.inlineIds;
    options.parameters = a.parameters;
    options.picks = a.picks;
    options.dialogs = a.dialogs;
    options.values = values ? &*values : nullptr;
    options.names = names ? &*names : nullptr;
    // Which columns name parameters is known once every step is read: until
    // then the script is held back, so that a values file that does not fit
    // leaves standard output empty too.
    std::optional<Spool> held;
    if (values) held.emplace();
    const TextSink sink = [&](std::string_view text) {
        if (held) held->write(text);
        else output.write(text);
    };
    // Each step's ids (and with values, its call's arguments), from its
    // worker to its place in order (Selected carries the texts only); steps
    // that --collapse or --last drop go when a later one takes its place.
    struct Handed {
        std::vector<StepIds::Id> ids;
        StepCall row;
    };
    Alone idsHeld;
    std::map<uint64_t, Handed> stepIds;
    CombinedScript script(options, shownLog, selectionText(a.selection), sink);
    const uint64_t unreadable = readSelected(
        reader, a.selection, contents ? &*contents : nullptr,
        [&](Selected& s, Worker& worker) {
            try {
                const StepKind* kind =
                    kinds ? kinds->find(stepShape(s.parsed.event, worker.runtimeIds, shapeMode(a, s.parsed)).structure) : nullptr;
                CombinedScript::Step step =
                    CombinedScript::render(options, s.block.index, s.parsed, worker.runtimeIds, reader.language(), kind);
                s.text = std::move(step.function);
                s.call = std::move(step.call);
                if (!step.ids.empty() || values)
                    idsHeld.run([&] { stepIds[s.block.index] = Handed{std::move(step.ids), std::move(step.row)}; });
            } catch (const Unrenderable& e) {
                s.parsed.ok = false;
                s.parsed.errorLine = 1;
                s.parsed.error = std::string("it holds ") + e.what() + ", for which the plug-in writes no block";
            }
            if (!a.selection.collapse) s.parsed.event = simhost::Event{};
        },
        [&](Selected& s) {
            CombinedScript::Step step{std::move(s.text), std::move(s.call), {}, {}};
            idsHeld.run([&] {
                const auto end = stepIds.upper_bound(s.block.index);
                if (end != stepIds.begin() && std::prev(end)->first == s.block.index) {
                    step.ids = std::move(std::prev(end)->second.ids);
                    step.row = std::move(std::prev(end)->second.row);
                }
                stepIds.erase(stepIds.begin(), end);
            });
            script.add(std::move(step));
        });
    script.finish();
    finishSelectionCheck(reader, a.selection, contents ? &*contents : nullptr);
    if (held) held->replay([&](std::string_view text) { output.write(text); });
    return finished(output, a, "script", unreadable != 0);
}

}  // namespace logs
