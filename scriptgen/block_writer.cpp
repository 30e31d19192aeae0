/*
 * Builds a script block in a buffer borrowed from a process-wide slot for its language. The
 * constructor takes the buffer and writes the header, the appenders add at its end, and finish
 * closes the block. The destructor then hands the memory back for the next event.
 */
#include "scriptgen/block_writer.h"

#include <charconv>
#include <cstring>

#include "scriptgen/fixed_number.h"
#include "scriptgen/literals.h"

namespace {

constexpr std::string_view headerRule = " =======================================================";

ByteBuffer keptStorage[2];

}  // namespace

ByteBuffer BlockStorage::take(ScriptLanguage language) {
    // The move leaves the slot with no capacity, so a second writer alive in the same language
    // shares no bytes.
    ByteBuffer bytes = std::move(keptStorage[int(language)]);
    bytes.clear();
    return bytes;
}

void BlockStorage::giveBack(ScriptLanguage language, ByteBuffer&& bytes) noexcept {
    if (bytes.capacity() > keptCapacity) return;  // freed with `bytes`
    bytes.clear();
    keptStorage[int(language)] = std::move(bytes);
}

BlockWriter::BlockWriter(ScriptLanguage language)
    : language_(language), bytes_(BlockStorage::take(language)) {
    text(isJavaScript() ? "//" : "REM").text(headerRule).endLine();
}

BlockWriter::~BlockWriter() { BlockStorage::giveBack(language_, std::move(bytes_)); }

BlockWriter& BlockWriter::name(const Basix::String& name) {
    ByteBuffer::Cursor at = cursor(name.length());
    putName(at, name);
    return *this;
}

BlockWriter& BlockWriter::integer(int32_t value) {
    // Sign and ten digits at most, written in place.
    constexpr std::size_t longest = 11;
    char* const at = bytes_.room(longest);
    // The longest value, -2147483648, fills all 11 bytes, so the conversion cannot run out of
    // room; -42 commits 3.
    bytes_.commit(std::size_t(std::to_chars(at, at + longest, value).ptr - at));
    return *this;
}

BlockWriter& BlockWriter::floating(double value) {
    char digits[fixedNumberCapacity];
    bytes_.append(digits, writeFixedNumber(value, digits));
    return *this;
}

BlockWriter& BlockWriter::boolean(bool value) {
    using namespace std::string_view_literals;
    if (isJavaScript()) return text(value ? "true"sv : "false"sv);
    return text(value ? "True"sv : "False"sv);
}

BlockWriter& BlockWriter::jsLiteral(const Basix::String& text) {
    appendJsLiteral(bytes_, text);
    return *this;
}

BlockWriter& BlockWriter::vbTextLiteral(const Basix::String& text, std::size_t start, std::size_t count) {
    appendVbTextLiteral(bytes_, text, start, count);
    return *this;
}

BlockWriter& BlockWriter::vbIdentifierLiteral(const Basix::String& text) {
    appendVbIdentifierLiteral(bytes_, text);
    return *this;
}

// Call it once, as each call adds another line end. The view points into the writer's buffer, so
// use it before the writer is destroyed or appended to.
std::string_view BlockWriter::finish() {
    endLine();
    return bytes_.view();
}
