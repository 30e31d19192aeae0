#include "forms/printer.h"

namespace forms {

namespace {

ByteBuffer keptStorage[2];

}  // namespace

const char* RoomExceeded::what() const noexcept { return "a line took more than the room it reserved"; }

void Room::exceeded() { throw RoomExceeded(); }

ByteBuffer BlockStorage::take(ScriptLanguage language) {
    ByteBuffer bytes = std::move(keptStorage[int(language)]);
    bytes.clear();
    return bytes;
}

void BlockStorage::giveBack(ScriptLanguage language, ByteBuffer&& bytes) noexcept {
    if (bytes.capacity() > keptCapacity) return;  // freed with `bytes`
    bytes.clear();
    keptStorage[int(language)] = std::move(bytes);
}

Printer::Printer(ScriptLanguage language) : language_(language), bytes_(BlockStorage::take(language)) {
    line(commentMarker.in(dialect()), headerRule);
}

Printer::~Printer() { BlockStorage::giveBack(language_, std::move(bytes_)); }

std::string_view Printer::boolean(bool value) const { return booleanValue(dialect(), value); }

std::string_view Printer::finish() {
    // The closing empty line has no indentation, whatever level is open.
    bytes_.append(lineEnd);
    return bytes_.view();
}

}  // namespace forms
