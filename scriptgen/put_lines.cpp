/*
 * Leaves one comment line in each script block where a value cannot be put, so the script still
 * runs past it.
 */
#include "scriptgen/put_lines.h"

#include "forms/type_code_text.h"

void skipUnknownType(const PutTarget& target, TypeId type, EventScripts& out) {
    char room[forms::typeCodeTextCapacity];
    const std::string_view code = forms::typeCodeText(type, room);
    // Both passes write the same pieces in the same order; only the comment start depends on the
    // block's dialect.
    for (forms::Printer* block : {&out.js, &out.vb}) {
        const std::string_view comment = forms::commentStart.in(block->dialect());
        if (target.key) {
            block->line(comment, target.owner, forms::skippedStart, *target.key, forms::skippedType, code,
                        forms::skippedEnd);
        } else {
            block->line(comment, target.owner, forms::skippedStart, forms::skippedItem,
                        forms::Integer{int32_t(target.index)}, forms::skippedType, code, forms::skippedEnd);
        }
    }
}
