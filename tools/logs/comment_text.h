// Text from outside (a log's file name, a selection) inside a comment of a
// combined script. A line break there would end the comment and make the rest
// of the text code, and each language breaks lines at other characters
// (JavaScript also at U+2028 and U+2029), so the text is written in printable
// ASCII alone, the same in every language:
//   printable ASCII as it is, a backslash as "\\";
//   controls (CR, LF, tab, ...) and DEL as "\xHH";
//   every other character as "\u{H...}", its code point in hex (a byte that
//   is not part of valid UTF-8 as the character of its own value).
#pragma once

#include <string>
#include <string_view>

namespace logs {

void appendCommentText(std::string& out, std::string_view text);
std::string commentText(std::string_view text);

}  // namespace logs
