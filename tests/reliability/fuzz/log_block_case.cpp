#include "tests/reliability/fuzz/log_block_case.h"

#include <algorithm>
#include <exception>
#include <string_view>

#include "tools/logs/block_parse.h"
#include "tools/logs/block_render.h"

namespace reliability {

namespace {

using logs::Language;
using logs::ScriptKind;

// The block's text rendered from what it read, or false when the event is
// one the plug-in writes no block for.
bool rendered(const logs::ParsedBlock& parsed, const simhost::RuntimeIdRegistry& runtimeIds, Language language,
              ScriptKind kind, std::string& out) {
    logs::RenderOptions options;
    options.counters = logs::renderCounters(parsed.writtenEvent(), language, parsed.counters);
    options.twins = &parsed.twins;
    try {
        logs::renderEvent(parsed.writtenEvent(), runtimeIds, kind, options,
                          [&](std::string_view piece) { out.append(piece); });
    } catch (const logs::Unrenderable&) {
        return false;
    }
    return true;
}

uint64_t linesOf(std::string_view block) {
    return uint64_t(std::count(block.begin(), block.end(), '\n') + std::count(block.begin(), block.end(), '\r')) + 1;
}

std::string check(std::string_view block, Language language) {
    simhost::RuntimeIdRegistry runtimeIds;
    logs::Counters declared{};
    logs::scanCounters(block, language, &declared);
    std::u16string idText;
    const bool hasId = logs::eventIdText(block, language, idText);

    const logs::ParsedBlock parsed = logs::parseBlock(block, language, runtimeIds);
    if (!parsed.ok) {
        if (parsed.error.empty()) return "a block refused without a reason";
        if (parsed.errorLine == 0 || parsed.errorLine > linesOf(block))
            return "a block refused at line " + std::to_string(parsed.errorLine) + ", outside it: " + parsed.error;
        return {};
    }
    if (hasId != parsed.firstIdText.has_value() || (hasId && idText != *parsed.firstIdText))
        return "eventIdText and parseBlock read different first ids";

    std::string own;
    const ScriptKind ownKind = language == Language::JavaScript ? ScriptKind::JavaScript : ScriptKind::VBScript;
    for (const ScriptKind kind : {ScriptKind::JavaScript, ScriptKind::VBScript, ScriptKind::Python}) {
        std::string text;
        if (!rendered(parsed, runtimeIds, language, kind, text)) return {};
        if (kind == ownKind) own = std::move(text);
    }

    // What check compares a block with is itself a block that check passes:
    // it reads, and renders again to the very same bytes. Not always at once:
    // the rendering writes what the plug-in would, which keeps only the first
    // bytes of a long runtime id's name, and a name cut inside a character is
    // read back longer and cut again, until what is left of it is stable.
    for (int round = 0; round < 4; ++round) {
        const logs::ParsedBlock again = logs::parseBlock(own, language, runtimeIds);
        if (!again.ok)
            return "the rendering of a block read does not read: line " + std::to_string(again.errorLine) + ": " +
                   again.error;
        std::string next;
        if (!rendered(again, runtimeIds, language, ownKind, next)) return "the rendering of a block read is unrenderable";
        if (next == own) return {};
        own = std::move(next);
    }
    return "the rendering of a block read renders otherwise every time it is read again";
}

}  // namespace

std::string runLogBlockCase(const uint8_t* data, std::size_t size) {
    if (size == 0) return {};
    const Language language = data[0] & 1 ? Language::VBScript : Language::JavaScript;
    const std::string_view block(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        return check(block, language);
    } catch (const std::exception& error) {
        return std::string("the reader let out an exception: ") + error.what();
    } catch (...) {
        return "the reader let out something that is not an exception";
    }
}

}  // namespace reliability
