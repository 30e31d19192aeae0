// How long a script variable's name may be, and where an id's name is cut to
// keep within it. The plug-in and tracewell-logs both name ids through this,
// so a log's names and their rendering again agree byte for byte.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace forms {

// VBScript takes identifiers of at most 255 characters. JavaScript would take
// longer ones, but an id keeps one name in both blocks of its event.
inline constexpr std::size_t maxNameLength = 255;

// The longest suffix a clash can add: "_" and a positive int32_t.
inline constexpr std::size_t maxSuffixLength = 11;

// The part of an id's cleaned name (ASCII, "id" included) that stands before
// a suffix of `suffixLength` characters (0: none) so that the whole name keeps
// within maxNameLength. A name that fits is itself; a longer one keeps its
// first characters. Cutting again for each suffix, instead of once for the
// longest, leaves every name that fits as it always was.
constexpr std::string_view cutName(std::string_view cleaned, std::size_t suffixLength = 0) {
    const std::size_t room = maxNameLength - suffixLength;
    return cleaned.size() <= room ? cleaned : cleaned.substr(0, room);
}

// `cleaned` with the suffix `n` (n >= 2), cut to fit, into `name`; returns
// how many characters of `cleaned` it kept.
inline std::size_t suffixedName(std::string_view cleaned, int32_t n, std::string& name) {
    char suffix[maxSuffixLength + 1] = {'_'};
    const std::size_t length = std::size_t(std::to_chars(suffix + 1, suffix + sizeof suffix, n).ptr - suffix);
    const std::string_view head = cutName(cleaned, length);
    name.assign(head);
    name.append(suffix, length);
    return head.size();
}

}  // namespace forms
