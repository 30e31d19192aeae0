// The two put lines of one descriptor key or list item, written side by side
// into the event's blocks: each argument goes into both lines as it comes.
#pragma once

#include <string_view>

#include <cstdint>

#include "basix/string.h"
#include "hostapi/types.h"
#include "scriptgen/event_scripts.h"
#include "scriptgen/value_parts.h"

// Whose put lines these are: a descriptor key (with the key's id variable) or
// a list item (by position).
struct PutTarget {
    const Basix::String& owner;        // desc1, list1
    const Basix::String* key;          // the key's id variable; null for a list item
    uint32_t index;                    // the item's position, for a list item
};

class PutLines {
public:
    // Starts both lines: "{owner}.{jsMethod}( " and "Call {owner}.{vbMethod}( ",
    // followed by the key argument for a descriptor. Whether VBScript can
    // write the value is known before its line starts: where it cannot (a
    // non-finite double), its line is a comment.
    PutLines(EventScripts& out, const PutTarget& target, std::string_view jsMethod, std::string_view vbMethod,
             bool vbExpressible = true);

    PutLines& name(const Basix::String& variable);
    PutLines& integer(int32_t value);
    PutLines& floating(double value);
    PutLines& boolean(bool value);
    // Values that may have been built beforehand (buildText, buildData).
    PutLines& text(const Basix::String& text, const BuiltValue& built);
    PutLines& path(const Basix::String& path, const BuiltValue& built);
    PutLines& data(const Basix::String& bytes, const BuiltValue& built);

    // Closes both calls and ends their lines.
    void finish();

    // In place of a put line: a comment in each language naming the key or
    // item and the type code that no script method can put.
    static void skipUnknownType(const PutTarget& target, TypeId type, EventScripts& out);

private:
    void separate();
    // The same argument, after its separator, in both lines.
    template <class Argument>
    PutLines& argument(const Argument& both);

    BlockWriter& js_;
    BlockWriter& vb_;
    bool needsSeparator_ = false;
    bool vbExpressible_;
};
