// tracewell-logs list: one line per block.
#include <cstdio>
#include <string>

#include "tools/logs/block_parse.h"
#include "tools/logs/commands.h"
#include "tools/logs/selection.h"

namespace logs {

int listLog(LogReader& reader) {
    Block block;
    while (reader.next(block)) {
        std::u16string id;
        std::string text = "?";
        if (eventIdText(block.bytes, reader.language(), id)) {
            // Controls (a tab, a line break) would break the columns: escaped.
            std::u16string escaped;
            for (char16_t unit : id) {
                if (unit >= 0x20 && unit != 0x7F) {
                    escaped += unit;
                    continue;
                }
                char escape[8];
                std::snprintf(escape, sizeof escape, unit == u'\n' ? "\\n" : unit == u'\r' ? "\\r" : "\\x%02X", unsigned(unit));
                for (const char* p = escape; *p; ++p) escaped += char16_t(*p);
            }
            text = shownId(escaped);
        }
        std::printf("%llu\t%s\t%llu\t%llu\n", static_cast<unsigned long long>(block.index), text.c_str(),
                    static_cast<unsigned long long>(block.firstLine), static_cast<unsigned long long>(block.bytes.size()));
    }
    return 0;
}

}  // namespace logs
