// AliasPathSuite: the path an alias names.
#include <algorithm>
#include <cstdint>

#include "simhost/suite_support.h"

namespace simhost {

using namespace suites;

// C linkage, as the host's own functions have.
extern "C" {

static HostResult aliasPathOf(AliasHandle alias, char16_t* buffer, int32_t capacity) {
    return dataCall({SuiteId::aliasPath, 19, "pathOfAlias"}, [&](State& s) -> HostResult {
        HandleEntry* entry = s.use(alias, HandleKind::alias);
        if (entry == nullptr || !outsPresent(s, {buffer})) return results::badParameter;
        if (capacity < 1) return results::tooSmall;
        // As much of the path as fits; the zero unit only when there is room
        // left for it, so a caller tells a path that fills its buffer (and
        // may go on) from one that ends just inside it.
        const size_t units = std::min<size_t>(entry->text.size(), size_t(capacity));
        std::copy_n(entry->text.begin(), units, buffer);
        if (units < size_t(capacity)) buffer[units] = u'\0';
        entry->pathCutAt = units < entry->text.size() ? capacity : 0;
        return 0;
    });
}

}  // extern "C"

const AliasPathSuite* aliasPathSuite() {
    static const AliasPathSuite suite = [] {
        auto table = reservedTable<SuiteId::aliasPath, AliasPathSuite>();
        table.pathOfAlias = aliasPathOf;
        return table;
    }();
    return &suite;
}

}  // namespace simhost
