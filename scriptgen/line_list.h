// LineList: the finished lines of one script block, in one language. Every
// generator appends to it; the log writer writes it out as one block.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "basix/string.h"
#include "scriptgen/script_line.h"

class LineList {
public:
    // Room for a small event's lines from the start.
    explicit LineList(ScriptLanguage language) : language_(language) { lines_.reserve(64); }

    // Stores a copy of the line's text as the new last line.
    void appendLine(const ScriptLine& line);
    // Takes the line's text over without a copy.
    void appendLine(ScriptLine&& line);
    // Builds a line of `level` in the list's language from an ASCII literal.
    void appendPresetLine(const char* text, int level);

    ScriptLanguage language() const { return language_; }
    const std::vector<Basix::String>& lines() const { return lines_; }
    // Hands the lines over and leaves the list empty.
    std::vector<Basix::String> takeLines() { return std::move(lines_); }

    // VBScript refuses a script that declares one name twice, so a VBScript
    // list remembers the names declared in it (compared without regard to
    // case, as VBScript compares names). True when `name` was new.
    bool markDeclared(const Basix::String& name);

private:
    // The declared names, folded, in one buffer, found through an open
    // addressing table of their positions: one insertion is a hash and a
    // probe, without an allocation of its own.
    struct DeclaredNames {
        std::string text;                     // the names one after another
        std::vector<uint32_t> starts{0};      // name i is text[starts[i], starts[i + 1])
        std::vector<uint32_t> slots;          // name index + 1, 0 for a free slot
        bool insert(const std::string& name);
    };

    ScriptLanguage language_;
    std::vector<Basix::String> lines_;
    DeclaredNames declared_;
};
