// LineList: the finished lines of one script block, in one language. Every
// generator appends to it; the log writer writes it out as one block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "basix/string.h"
#include "scriptgen/script_line.h"
#include "scriptgen/type_id_names.h"

// The lines of a list, in chunks that never move once they are full: a list
// of a hundred thousand lines grows without copying the lines it already has
// into fresh memory again and again. The first chunk grows like a vector, so
// a small event's list is one small allocation.
class Lines {
public:
    static constexpr std::size_t chunkLines = 1024;

    void push_back(Basix::String&& line) {
        if (chunks_.empty() || chunks_.back().size() == chunkLines) addChunk();
        chunks_.back().push_back(std::move(line));
        ++size_;
    }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Basix::String& operator[](std::size_t i) { return chunks_[i / chunkLines][i % chunkLines]; }
    const Basix::String& operator[](std::size_t i) const {
        return chunks_[i / chunkLines][i % chunkLines];
    }

    class const_iterator {
    public:
        const_iterator(const Lines& lines, std::size_t at) : lines_(&lines), at_(at) {}
        const Basix::String& operator*() const { return (*lines_)[at_]; }
        const_iterator& operator++() {
            ++at_;
            return *this;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.at_ == b.at_; }

    private:
        const Lines* lines_;
        std::size_t at_;
    };
    const_iterator begin() const { return {*this, 0}; }
    const_iterator end() const { return {*this, size_}; }

private:
    void addChunk() {
        chunks_.emplace_back();
        chunks_.back().reserve(chunks_.size() == 1 ? 64 : chunkLines);
    }

    std::vector<std::vector<Basix::String>> chunks_;
    std::size_t size_ = 0;
};

class LineList {
public:
    explicit LineList(ScriptLanguage language) : language_(language) {}

    // Stores a copy of the line's text as the new last line.
    void appendLine(const ScriptLine& line);
    // Takes the line's text over without a copy.
    void appendLine(ScriptLine&& line);
    // Builds a line of `level` in the list's language from an ASCII literal.
    void appendPresetLine(const char* text, int level);

    ScriptLanguage language() const { return language_; }
    const Lines& lines() const { return lines_; }
    // Hands the lines over and leaves the list empty.
    Lines takeLines() { return std::exchange(lines_, Lines()); }

    // The event's id variable names. Both blocks of an event share them, and
    // the VBScript list keeps them: VBScript refuses a script that declares
    // one name twice, so it needs to know which id is new to the block.
    TypeIdNames& typeIdNames() { return typeIdNames_; }

private:
    ScriptLanguage language_;
    Lines lines_;
    TypeIdNames typeIdNames_;
};
