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

// A clash's suffix for `n`: "_2" for 2, written into `room` (of at least
// maxSuffixLength + 1 bytes; the bytes after the suffix are left as they are).
template <std::size_t N>
    requires(N > maxSuffixLength)
std::string_view suffixText(int32_t n, char (&room)[N]) {
    room[0] = '_';
    return {room, std::size_t(std::to_chars(room + 1, room + N, n).ptr - room)};
}

// How many characters of an id's cleaned name of `cleanedLength` stand
// before a suffix of `suffixLength`: all, or as many as leave it room.
constexpr std::size_t keptBeforeSuffix(std::size_t cleanedLength, std::size_t suffixLength) {
    return cleanedLength + suffixLength <= maxNameLength ? cleanedLength : maxNameLength - suffixLength;
}

// Turns `name`, which starts with an id's cleaned name of `cleanedLength`
// characters (cut or not), into that name with the suffix `n`, cut to fit.
// Suffixes only grow, so `name` can be given again for the next one.
inline void suffixName(std::string& name, std::size_t cleanedLength, int32_t n) {
    char room[maxSuffixLength + 1];
    const std::string_view suffix = suffixText(n, room);
    name.resize(keptBeforeSuffix(cleanedLength, suffix.size()));
    name += suffix;
}

}  // namespace forms
