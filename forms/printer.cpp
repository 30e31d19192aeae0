#include "forms/printer.h"

namespace forms {

namespace {

ByteBuffer keptStorage[2];

// The header line of each language, spelled with its lengths as constants so
// that it is a few moves.
template <Dialect In>
void headerLine(Printer& printer) {
    printer.line(word<commentMarker, In>(), word<headerRule>());
}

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
    if (isJavaScript()) headerLine<Dialect::JavaScript>(*this);
    else headerLine<Dialect::VBScript>(*this);
}

Printer::~Printer() { BlockStorage::giveBack(language_, std::move(bytes_)); }

std::string_view Printer::boolean(bool value) const { return booleanValue(dialect(), value); }

std::string_view Printer::finish() {
    // The closing empty line has no indentation, whatever level is open.
    bytes_.append(lineEnd);
    return bytes_.view();
}

}  // namespace forms
