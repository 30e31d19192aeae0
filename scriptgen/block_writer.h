// BlockWriter: one script block of one event, in one language, written
// straight into its bytes. Callers say what a line holds, from its start to
// its end, in the order it appears; the writer lays it out: the indentation
// of the current level, the header line, the CR LF line ends and the closing
// empty line. Every byte is ASCII: host text goes in only through the literal
// appenders, which escape everything else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "basix/string.h"
#include "scriptgen/byte_buffer.h"
#include "scriptgen/script_language.h"

class BlockWriter {
public:
    // Starts the block with its header line. The bytes live in storage kept
    // for the language between events (see BlockStorage), so a large event
    // does not pay for fresh pages again and again.
    explicit BlockWriter(ScriptLanguage language);
    ~BlockWriter();
    BlockWriter(const BlockWriter&) = delete;
    BlockWriter& operator=(const BlockWriter&) = delete;

    ScriptLanguage language() const { return language_; }
    bool isJavaScript() const { return language_ == ScriptLanguage::JavaScript; }
    int level() const { return level_; }
    // The spaces that start a line at the current level.
    std::size_t indentation() const { return std::size_t(level_) * 4; }

    // One indentation level deeper for the lines written while it lives.
    class Indent {
    public:
        explicit Indent(BlockWriter& writer) : writer_(writer) { ++writer_.level_; }
        ~Indent() { --writer_.level_; }
        Indent(const Indent&) = delete;
        Indent& operator=(const Indent&) = delete;

    private:
        BlockWriter& writer_;
    };

    // A line: its indentation first, its line end last.
    BlockWriter& startLine() {
        bytes_.appendSpaces(std::size_t(level_) * 4);
        return *this;
    }
    BlockWriter& endLine() {
        bytes_.append(lineEnd);
        return *this;
    }
    // A whole line of the system's own text.
    BlockWriter& line(std::string_view text) { return startLine().text(text).endLine(); }

    // The system's own text, ASCII.
    BlockWriter& text(std::string_view text) {
        bytes_.append(text.data(), text.size());
        return *this;
    }
    // A variable name, ASCII by construction.
    BlockWriter& name(const Basix::String& name);
    // "%d".
    BlockWriter& integer(int32_t value);
    // "%lf"; a non-finite value is NaN, Infinity or -Infinity. VBScript has
    // no literal for one: its callers turn such a line into a comment.
    BlockWriter& floating(double value);
    // true/false in JavaScript, True/False in VBScript.
    BlockWriter& boolean(bool value);

    // Literals of host text (see literals.h).
    BlockWriter& jsLiteral(const Basix::String& text);
    BlockWriter& vbTextLiteral(const Basix::String& text, std::size_t start = 0,
                               std::size_t count = std::size_t(-1));
    BlockWriter& vbIdentifierLiteral(const Basix::String& text);

    // The bytes of a line, or of the part of one, that takes at most `most`
    // bytes, written through a cursor (see ByteBuffer::Cursor): for the lines
    // that every key writes. The line end is the cursor's `put(lineEnd)`.
    ByteBuffer::Cursor cursor(std::size_t most) { return ByteBuffer::Cursor(bytes_, most); }
    static constexpr std::string_view lineEnd{"\r\n"};

    // Room for `more` bytes ahead of a long value, so it grows the buffer once.
    void reserve(std::size_t more) { bytes_.reserve(bytes_.size() + more); }
    // The buffer itself, for writers of long runs of values.
    ByteBuffer& bytes() { return bytes_; }

    // Closes the block with its empty line; the bytes stay the writer's.
    std::string_view finish();

private:
    ScriptLanguage language_;
    ByteBuffer bytes_;
    int level_ = 0;
};

// A variable name (ASCII by construction) at a cursor: room for
// `name.length()` bytes.
inline ByteBuffer::Cursor& putName(ByteBuffer::Cursor& at, const Basix::String& name) {
    name.visit([&](const auto* units, std::size_t n) {
        if constexpr (sizeof *units == 1) {
            at.put(reinterpret_cast<const char*>(units), n);
        } else {
            for (std::size_t i = 0; i < n; ++i) {
                const char unit = char(units[i]);
                at.put(&unit, 1);
            }
        }
    });
    return at;
}

// The storage of one block per language, kept between events up to a cap:
// above it the memory goes back to the system, so the host does not carry a
// large event's block for the rest of its life.
namespace BlockStorage {
inline constexpr std::size_t keptCapacity = 8 * 1024 * 1024;
ByteBuffer take(ScriptLanguage language);
void giveBack(ScriptLanguage language, ByteBuffer&& bytes) noexcept;
}  // namespace BlockStorage
