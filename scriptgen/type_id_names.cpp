#include "scriptgen/type_id_names.h"

#include "basix/number_text.h"

namespace {

// Names are ASCII identifiers by construction; VBScript folds ASCII case only.
std::string folded(const Basix::String& name) {
    std::string out(name.length(), '\0');
    for (std::size_t i = 0; i < name.length(); ++i) {
        char16_t unit = name[i];
        if (unit >= u'A' && unit <= u'Z') unit = char16_t(unit - u'A' + u'a');
        out[i] = unit < 0x80 ? char(unit) : '?';
    }
    return out;
}

}  // namespace

const Basix::String& TypeIdNames::nameFor(TypeId typeId, const Basix::String& cleaned, bool& first) {
    const auto known = names_.find(typeId);
    first = known == names_.end();
    if (!first) return known->second;

    Basix::String name = cleaned;
    std::string key = folded(name);
    if (held_.count(key) != 0) {
        int32_t& suffix = nextSuffix_.try_emplace(key, 2).first->second;
        do {
            name = cleaned;
            name += u'_';
            Basix::appendDecimal(name, suffix++);
        } while (held_.count(key = folded(name)) != 0);
    }
    held_.insert(std::move(key));
    return names_.emplace(typeId, std::move(name)).first->second;
}
