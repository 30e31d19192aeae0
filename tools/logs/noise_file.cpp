/*
 * Fills a selection's list of noise ids from a text file. loadNoise settles which file to use,
 * readNoiseFile reads it whole and parseNoiseText takes it line by line, dropping comment and
 * blanks before the item is checked and parsed. The first bad line throws, so a partly read list
 * never reaches the selection.
 */
#include "tools/logs/noise_file.h"

#include <cerrno>
#include <cstring>

#include "sysio/files.h"
#include "tools/logs/user_file.h"
#include "sysio/utf16.h"
#include "tools/logs/output_file.h"

namespace logs {

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// The line without its comment: from a '#' that starts it or follows a blank.
std::string_view withoutComment(std::string_view line) {
    // A '#' within an item belongs to it: "a#b" is kept whole, while "ab #c" leaves "ab " for
    // trimmed to finish.
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || blank(line[i - 1]))) return line.substr(0, i);
    return line;
}

// Why `item` is not one id of a line, or empty.
std::string itemFault(std::string_view item) {
    // The caller has already trimmed the item, so a blank found here lies between two parts of it.
    if (!sysio::utf16Of(item)) return "it is not UTF-8 text";
    for (const char c : item) {
        if (blank(c)) return "a blank inside the id (one ID or ID:CLASS per line)";
        if (c == ',') return "a comma (one ID or ID:CLASS per line)";
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "a control character";
    }
    return {};
}

}  // namespace

std::string noiseFileBeside(const std::string& logPath) {
    const std::size_t slash = logPath.find_last_of("/\\");
    // The separator is kept, so "logs/a.log" gives "logs/" and the file name; a path without one
    // gives the bare name, relative to the current folder.
    return (slash == std::string::npos ? std::string() : logPath.substr(0, slash + 1)) + noiseFileName;
}

std::vector<EventTarget> parseNoiseText(std::string_view text, const std::string& path) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (text.substr(0, bom.size()) == bom) text.remove_prefix(bom.size());
    std::vector<EventTarget> ids;
    for (std::size_t number = 1; !text.empty(); ++number) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view item = trimmed(withoutComment(line));
        // Skipped lines still count, as the number advances in the loop header, so errors show the
        // line as an editor does.
        if (item.empty()) continue;
        std::string why = itemFault(item);
        EventTarget target;
        // parseEventTarget runs only on an item without a fault, so a reason already found is not
        // overwritten.
        if (why.empty() && parseEventTarget(item, target, why)) {
            ids.push_back(std::move(target));
            continue;
        }
        throw NoiseFileError(path + ":" + std::to_string(number) + ": not an event id (ID or ID:CLASS): " + why);
    }
    return ids;
}

std::vector<EventTarget> readNoiseFile(const std::string& path) {
    std::string error;
    const std::optional<std::string> text = readUserFile(path, "the noise file", error);
    if (!text) throw NoiseFileError(error);
    return parseNoiseText(*text, path);
}

void loadNoise(Selection& selection, const std::string& logPath, const std::string& output) {
    if (!selection.skipNoise) return;
    const std::string path = selection.noiseFile.empty() ? noiseFileBeside(logPath) : selection.noiseFile;
    // Only the default path is tested here, to point the user to --noise; a missing file that was
    // named is left to the reading below.
    if (selection.noiseFile.empty() && !sysio::pathExists(path))
        throw NoiseFileError("--skip-noise: there is no noise file " + path + " (--noise FILE names another)");
    refuseUserFileAsOutput(output, path, "the noise file");
    // Replaces the list rather than adding to it, and leaves it as it was if reading throws.
    selection.noiseIds = readNoiseFile(path);
}

}  // namespace logs
