// The two put lines of one descriptor key or list item, composed side by side.
#pragma once

#include <cstdint>

#include "basix/string.h"
#include "hostapi/types.h"
#include "scriptgen/line_list.h"
#include "scriptgen/script_line.h"

// Whose put lines these are: a descriptor key (with the key's id variable) or
// a list item (by position).
struct PutTarget {
    const Basix::String& owner;        // desc1, list1
    const Basix::String* key;          // the key's id variable; null for a list item
    uint32_t index;                    // the item's position, for a list item
};

class PutLines {
public:
    // Lines that build a large value go to the lists at once, ahead of the
    // put lines, which go there when they are finished.
    PutLines(const PutTarget& target, int level, LineList& jsLines, LineList& vbLines);

    // Starts the call: "{owner}.{jsMethod}( " and "Call {owner}.{vbMethod}( ",
    // followed by the key argument for a descriptor.
    PutLines& method(const char* jsMethod, const char* vbMethod);
    PutLines& name(const Basix::String& variable);
    PutLines& integer(int32_t value);
    PutLines& floating(double value);
    PutLines& boolean(bool value);
    PutLines& text(const Basix::String& text);
    PutLines& path(const Basix::String& path);
    PutLines& data(const Basix::String& bytes);

    // Closes both calls and appends them to their lists. A value VBScript
    // cannot write (a non-finite double) turns the VBScript line into a comment.
    void finish();

    // In place of a put line: a comment in each language naming the key or
    // item and the type code that no script method can put.
    static void skipUnknownType(const PutTarget& target, TypeId type, int level,
                                LineList& jsLines, LineList& vbLines);

private:
    void separate();

    ScriptLine js_;
    ScriptLine vb_;
    const PutTarget& target_;
    LineList& jsLines_;
    LineList& vbLines_;
    int level_;
    bool needsSeparator_ = false;
    bool vbInexpressible_ = false;
};
