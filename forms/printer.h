// Printer: one script block of one event, in one language, written straight
// into its bytes. A line is given whole, as its pieces from its start to its
// end (the system's own text, names, numbers, literals of host text); the
// printer reserves the line's room once, from what each piece says it can
// take at most, and writes the indentation of the current level, the pieces
// and the CR LF line end into it. No caller counts bytes or writes a line end.
//
// The room is checked in every build type: text and names are exactly what
// they say and are copied as they are; every other piece (numbers, literals,
// data values, the arguments made of several parts) writes into a room of
// its own most, each of its writes checked against that room's end first.
// A piece that takes more than it said throws RoomExceeded before a byte
// lands past its room, and the line is not kept: the event is dropped.
// Every byte is ASCII: host text goes in only through the literal pieces,
// which escape everything else.
#pragma once

#include <cstring>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>
#include <type_traits>

#include "forms/byte_buffer.h"
#include "forms/decimal_digits.h"
#include "forms/script_language.h"
#include "forms/statements.h"

namespace forms {

static_assert(int32_t(ScriptLanguage::JavaScript) == int32_t(Dialect::JavaScript) &&
              int32_t(ScriptLanguage::VBScript) == int32_t(Dialect::VBScript));

// A line's pieces took more than the room the line reserved for them: a
// fault of this code, never of the data. The event is given up.
class RoomExceeded : public std::exception {
public:
    const char* what() const noexcept override;
};

// A piece whose bytes are exactly its most (see Room::place).
template <class Piece>
concept ExactPiece = requires { requires std::remove_cvref_t<Piece>::exact; };

// The room one line reserved: where its next byte goes and where the room
// ends. Pieces write through it; each write is one comparison with the end.
// Its owner keeps Printer::slack bytes past the end, which only the tail of
// the last sixteen-byte step of an indentation or a name may reach.
class Room {
public:
    Room(char* at, char* end) : at_(at), end_(end) {}

    FORMS_INLINE void copy(const char* from, std::size_t count) {
        ensure(count);
        ByteBuffer::copyBytes(at_, from, count);
        at_ += count;
    }
    FORMS_INLINE void copy(std::string_view text) { copy(text.data(), text.size()); }
    // `count` bytes from `from`, which can be read in whole sixteen-byte
    // steps past them (a name's array): copied sixteen at a time, the last
    // step's tail landing in the slack past the room (see Printer::slack) or
    // under the next piece.
    FORMS_INLINE void copyWords(const char* from, std::size_t count) {
        ensure(count);
        for (std::size_t i = 0; i < count; i += 16) std::memcpy(at_ + i, from + i, 16);
        at_ += count;
    }
    // At most eight bytes from a word of eight readable bytes, copied whole
    // (the tail into the slack or under the next piece).
    FORMS_INLINE void copyWord(const char* from, std::size_t count) {
        ensure(count);
        std::memcpy(at_, from, 8);
        at_ += count;
    }
    // A formatter that writes at most `most` bytes from the pointer it is
    // given (fixed-size stores past its text included) and returns where its
    // text ends.
    template <class Write>
    void write(std::size_t most, Write&& write) {
        ensure(most);
        char* const end = write(at_);
        if (end < at_ || std::size_t(end - at_) > most) exceeded();
        at_ = end;
    }
    char* at() const { return at_; }

    // One piece of a line. A piece whose bytes are exactly its most (text
    // and names, marked `exact`) is copied as it is: the line's room holds
    // it by construction. Any other piece writes into a room of its own
    // most, so that whatever it takes beyond its word is caught, and it
    // cannot eat the room of the pieces after it.
    //
    // The line reserved the sum of its pieces' most, every exact piece moves
    // on by its most and every other one is held within its own, so each
    // piece finds its most left when its turn comes: its own room is taken
    // without a check of its own.
    template <class Piece>
    FORMS_INLINE void place(const Piece& piece) {
        // Read before the piece's stores, which may alias it.
        const std::size_t most = piece.most();
        if constexpr (ExactPiece<Piece>) {
            piece.putExact(at_);
            at_ += most;
        } else {
            Room own(at_, at_ + most);
            piece.put(own);
            at_ = own.at_;
        }
    }
    // The printer's own bytes of a line, counted in its room by the printer:
    // its indentation, sixteen spaces at a time, and its line end.
    FORMS_INLINE void indentation(std::size_t count) {
        static constexpr char sixteen[] = "                ";
        std::memcpy(at_, sixteen, 16);
        for (std::size_t i = 16; i < count; i += 16) std::memcpy(at_ + i, sixteen, 16);
        at_ += count;
    }
    FORMS_INLINE void lineEnd() {
        std::memcpy(at_, "\r\n", 2);
        at_ += 2;
    }
    // The last check of a line: it kept within its room.
    FORMS_INLINE void checkWithin() const {
        if (at_ > end_) exceeded();
    }

private:
    FORMS_INLINE void ensure(std::size_t count) const {
        if (count > std::size_t(end_ - at_)) exceeded();
    }
    [[noreturn]] static void exceeded();

    char* at_;
    char* end_;
};

// The pieces of a line. A piece is any type with `most()`, the most bytes it
// can take, and `put(Room&)`; text, names and integers are made pieces by
// `piece` below, so a line reads as what it holds.
struct Text {
    std::string_view text;
    static constexpr bool exact = true;
    std::size_t most() const { return text.size(); }
    FORMS_INLINE void put(Room& room) const { room.copy(text); }
    FORMS_INLINE void putExact(char* at) const { ByteBuffer::copyBytes(at, text.data(), text.size()); }
};

// A constant of the statements (forms/statements.h) as a piece whose length
// is part of its type, so that its copy folds into a move or two wherever the
// line is written; `word<...>()` makes one.
template <std::size_t N>
struct Word {
    const char* text;
    static constexpr bool exact = true;
    static constexpr std::size_t most() { return N; }
    FORMS_INLINE void put(Room& room) const { room.copy(text, N); }
    FORMS_INLINE void putExact(char* at) const { ByteBuffer::copyBytes(at, text, N); }
};
template <const std::string_view& Constant>
constexpr Word<Constant.size()> word() {
    return {Constant.data()};
}
// One dialect's spelling of a Spelling.
template <const Spelling& Constant, Dialect In>
constexpr auto word() {
    constexpr std::string_view text = Constant.in(In);
    return Word<text.size()>{text.data()};
}
// A put method's name in one dialect.
template <const PutMethod& Method, Dialect In>
constexpr auto word() {
    constexpr std::string_view text = Method.name.in(In);
    return Word<text.size()>{text.data()};
}

// "%d", formatted once where it is made: the lines of both languages copy
// the same digits, in one sixteen-byte step (the tail into the room's slack
// or under the next piece).
class Integer {
public:
    FORMS_INLINE Integer(int32_t value) {
        const bool negative = value < 0;
        digits_[0] = '-';
        const uint32_t magnitude = negative ? 0u - uint32_t(value) : uint32_t(value);
        length_ = uint8_t(std::size_t(negative) + writeDecimal(magnitude, digits_ + std::size_t(negative)));
    }

    // One more, from the digits as they are: a part's index, written on line
    // after line, is counted up instead of formatted again. For a value from
    // zero up (a count's digits are never negative).
    FORMS_INLINE void increment() {
        std::size_t i = length_;
        while (i > 0 && digits_[i - 1] == '9') digits_[--i] = '0';
        if (i > 0) {
            ++digits_[i - 1];
            return;
        }
        // All nines: one digit more, a one and zeros.
        digits_[length_++] = '0';
        digits_[0] = '1';
    }

    std::string_view view() const { return {digits_, length_}; }
    static constexpr bool exact = true;
    std::size_t most() const { return length_; }
    FORMS_INLINE void put(Room& room) const { room.copyWords(digits_, length_); }
    FORMS_INLINE void putExact(char* at) const { std::memcpy(at, digits_, 16); }

private:
    // A sign and at most ten digits, in the sixteen bytes copied whole.
    char digits_[16];
    uint8_t length_;
};

inline Text piece(std::string_view text) { return {text}; }
template <std::size_t N>
Text piece(const char (&text)[N]) {
    return {std::string_view(text, N - 1)};
}
inline Integer piece(int32_t value) { return {value}; }
template <class Piece>
    requires requires(const Piece& p, Room& room) {
        { p.most() } -> std::convertible_to<std::size_t>;
        p.put(room);
    }
const Piece& piece(const Piece& p) {
    return p;
}

class Printer {
public:
    // Starts the block with its header line. The bytes live in storage kept
    // for the language between events (see BlockStorage), so a large event
    // does not pay for fresh pages again and again.
    explicit Printer(ScriptLanguage language);
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    ScriptLanguage language() const { return language_; }
    bool isJavaScript() const { return language_ == ScriptLanguage::JavaScript; }
    // ScriptLanguage numbers its languages as Dialect does.
    Dialect dialect() const { return Dialect(int32_t(language_)); }
    int level() const { return level_; }

    // One indentation level deeper for the lines written while it lives.
    class Indent {
    public:
        explicit Indent(Printer& printer) : printer_(printer) { ++printer_.level_; }
        ~Indent() { --printer_.level_; }
        Indent(const Indent&) = delete;
        Indent& operator=(const Indent&) = delete;

    private:
        Printer& printer_;
    };

    // One line of the given pieces, at the current level.
    template <class... Pieces>
    FORMS_INLINE void line(const Pieces&... pieces) {
        writeLine(piece(pieces)...);
    }

    // Room for `more` bytes ahead of the lines of a long value, so that the
    // block grows once instead of doubling its way there (and a block of many
    // megabytes is not copied on the way). Only a hint: each line still
    // reserves and checks its own room.
    void expect(std::size_t more) { bytes_.reserve(bytes_.size() + more); }

    std::string_view boolean(bool value) const;

    // Closes the block with its empty line; the bytes stay the printer's.
    std::string_view finish();
    // What the block holds so far.
    std::string_view view() const { return bytes_.view(); }
    const ByteBuffer& bytes() const { return bytes_; }

    static constexpr std::string_view lineEnd{"\r\n"};
    // Bytes the buffer holds past every line's room, for the sixteen-byte
    // steps of an indentation and of a name (Room::indentation, Name).
    static constexpr std::size_t slack = 16;

private:
    // Inlined where the line is written, so that the lengths of its own
    // text are constants there and each copy is a move or two.
    template <class... Pieces>
    FORMS_INLINE void writeLine(const Pieces&... pieces) {
        const std::size_t indentation = std::size_t(level_) * 4;
        const std::size_t most = indentation + (pieces.most() + ... + lineEnd.size());
        char* const start = bytes_.room(most + slack);
        Room room(start, start + most);
        room.indentation(indentation);
        (room.place(pieces), ...);
        room.lineEnd();
        room.checkWithin();
        bytes_.commit(std::size_t(room.at() - start));
    }

    ScriptLanguage language_;
    ByteBuffer bytes_;
    int level_ = 0;
};

// The storage of one block per language, kept between events up to a cap:
// above it the memory goes back to the system, so the host does not carry a
// large event's block for the rest of its life.
namespace BlockStorage {
inline constexpr std::size_t keptCapacity = 8 * 1024 * 1024;
ByteBuffer take(ScriptLanguage language);
void giveBack(ScriptLanguage language, ByteBuffer&& bytes) noexcept;
}  // namespace BlockStorage

}  // namespace forms
