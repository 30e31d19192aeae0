#include "scriptgen/put_lines.h"

namespace {

// 'ABCD' (0x41424344) for a printable code, 0x00000001 for any other.
std::string_view typeCodeText(TypeId type, char (&room)[20]) {
    const char bytes[4] = {char(type >> 24), char(type >> 16), char(type >> 8), char(type)};
    bool printable = true;
    for (char byte : bytes) printable = printable && byte >= 0x20 && byte <= 0x7E;
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    std::size_t n = 0;
    if (printable) {
        room[n++] = '\'';
        for (char byte : bytes) room[n++] = byte;
        room[n++] = '\'';
        room[n++] = ' ';
        room[n++] = '(';
    }
    room[n++] = '0';
    room[n++] = 'x';
    for (int i = 0; i < 8; ++i) room[n++] = hexDigits[(type >> (28 - 4 * i)) & 0xF];
    if (printable) room[n++] = ')';
    return {room, n};
}

}  // namespace

void skipUnknownType(const PutTarget& target, TypeId type, EventScripts& out) {
    char room[20];
    const std::string_view code = typeCodeText(type, room);
    for (forms::Printer* block : {&out.js, &out.vb}) {
        const std::string_view comment = block->isJavaScript() ? "// " : "REM ";
        if (target.key) {
            block->line(comment, target.owner, ": skipped ", *target.key, ", a value of type ", code,
                        " that no script method puts");
        } else {
            block->line(comment, target.owner, ": skipped item ", forms::Integer{int32_t(target.index)},
                        ", a value of type ", code, " that no script method puts");
        }
    }
}
