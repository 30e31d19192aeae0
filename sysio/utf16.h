// UTF-8 text and the UTF-16 form Windows takes, both ways, through the
// tree's one UTF-8 codec. Unlike that codec's lenient decoding (a stray byte
// becomes a unit of its own value), both directions here refuse what they
// cannot carry exactly: a path turned into another path would open another
// file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sysio {

// None when `text` is not UTF-8.
std::optional<std::u16string> utf16Of(std::string_view text);

// None when `units` hold an unpaired surrogate, which UTF-8 cannot spell.
std::optional<std::string> utf8Of(std::u16string_view units);

#ifdef _WIN32
// The same, in the character type of the Windows calls.
std::optional<std::wstring> wideOf(std::string_view text);
std::optional<std::string> utf8Of(std::wstring_view units);
#endif

}  // namespace sysio
