#include "scriptgen/line_list.h"

#include <string_view>

void LineList::appendLine(const ScriptLine& line) { lines_.push_back(Basix::String(line.text())); }

void LineList::appendLine(ScriptLine&& line) { lines_.push_back(std::move(line.text())); }

void LineList::appendPresetLine(const char* text, int level) {
    ScriptLine line(level, language_);
    line.appendText(text);
    appendLine(std::move(line));
}

bool LineList::markDeclared(const Basix::String& name) {
    // Names are ASCII identifiers by construction; fold ASCII case only.
    // Most fit the buffer on the stack; a longer one is folded on the heap.
    char local[64];
    std::string longer;
    char* folded = local;
    if (name.length() > sizeof local) {
        longer.resize(name.length());
        folded = longer.data();
    }
    for (std::size_t i = 0; i < name.length(); ++i) {
        char16_t unit = name[i];
        if (unit >= u'A' && unit <= u'Z') unit = char16_t(unit - u'A' + u'a');
        folded[i] = unit < 0x80 ? char(unit) : '?';
    }
    return declared_.insert(std::string_view(folded, name.length()));
}

bool LineList::DeclaredNames::insert(std::string_view name) {
    uint64_t hash = 0xCBF29CE484222325ull;  // FNV-1a
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;

    // Nothing is allocated for a list that never declares a name.
    if (starts.empty()) starts.push_back(0);
    const std::size_t count = starts.size() - 1;
    // Kept at most half full, so probes stay short.
    if (slots.size() < 2 * (count + 1)) {
        std::vector<uint32_t> grown(slots.empty() ? 16 : slots.size() * 2, 0);
        for (const uint32_t entry : slots) {
            if (entry == 0) continue;
            const std::string_view old(text.data() + starts[entry - 1], starts[entry] - starts[entry - 1]);
            uint64_t h = 0xCBF29CE484222325ull;
            for (const char c : old) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
            std::size_t at = h & (grown.size() - 1);
            while (grown[at] != 0) at = (at + 1) & (grown.size() - 1);
            grown[at] = entry;
        }
        slots.swap(grown);
    }
    std::size_t at = hash & (slots.size() - 1);
    while (const uint32_t entry = slots[at]) {
        const std::string_view known(text.data() + starts[entry - 1], starts[entry] - starts[entry - 1]);
        if (known == name) return false;
        at = (at + 1) & (slots.size() - 1);
    }
    text += name;
    starts.push_back(uint32_t(text.size()));
    slots[at] = uint32_t(count + 1);
    return true;
}
