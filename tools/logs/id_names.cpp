#include "tools/logs/id_names.h"

#include "forms/variable_name.h"
#include "tools/logs/block_render.h"

namespace logs {

std::string foldedName(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

std::string UniqueNames::take(std::string name, std::size_t cleanedLength) {
    std::string key = foldedName(name);
    if (held_.count(key) != 0) {
        // Every suffix below the next one is held for good: many names of
        // one base never walk the suffixes from 2 again.
        int32_t& suffix = nextSuffix_.try_emplace(key, 2).first->second;
        do {
            forms::suffixName(name, cleanedLength, suffix++);
        } while (held_.count(key = foldedName(name)) != 0);
    }
    held_.insert(std::move(key));
    return name;
}

std::string idVariableName(UniqueNames& names, std::u16string_view text) {
    const std::string cleaned = "id" + cleanedName(text);
    std::string name(forms::cutName(cleaned));
    const std::size_t length = name.size();
    return names.take(std::move(name), length);
}

}  // namespace logs
