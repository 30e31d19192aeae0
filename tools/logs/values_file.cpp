/*
 * Turns the text of a values file into rows by handing it to the CSV or the JSON parser, and holds
 * the resulting columns against a script's parameters. Reading needs no parameters; the check is a
 * separate call, made on a finished ValuesFile. Problems leave as ValuesFileError, so a caller
 * never gets a partly read file.
 */
#include "tools/logs/values_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "sysio/files.h"
#include "tools/logs/user_file.h"

namespace logs {

ValuesFile parseValuesText(std::string_view text, const std::string& path) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (text.substr(0, bom.size()) == bom) text.remove_prefix(bom.size());
    // A text shorter than the mark is no special case: substr gives what there is, and that
    // compares unequal.
    if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF")
        throw ValuesFileError(path + ": the file is UTF-16; values files are UTF-8");
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) throw ValuesFileError(path + ": the file is empty");
    // The parser gets the text with its leading blanks, so that line breaks before the first
    // bracket still count in the line a JSON error names.
    return text[first] == '[' || text[first] == '{' ? parseValuesJson(text, path) : parseValuesCsv(text, path);
}

ValuesFile readValuesFile(const std::string& path) {
    std::string error;
    const std::optional<std::string> text = readUserFile(path, "the values file", error);
    if (!text) throw ValuesFileError(error);
    return parseValuesText(*text, path);
}

void checkValuesColumns(const ValuesFile& file, const std::vector<std::string>& parameters) {
    // The names must match exactly, case included; the lambda selects the overload below.
    checkValuesColumns(file, parameters, [&](const std::string& name) {
        return std::find(parameters.begin(), parameters.end(), name) != parameters.end();
    });
}

void checkValuesColumns(const ValuesFile& file, const std::vector<std::string>& parameters,
                        const std::function<bool(const std::string&)>& names) {
    for (std::size_t column = 0; column < file.columns.size(); ++column) {
        const std::string& name = file.columns[column];
        if (names(name)) continue;
        std::string message = file.path + ": column " + std::to_string(column + 1) + ", \"" + name +
                              "\", names no parameter of the steps; ";
        if (parameters.empty()) throw ValuesFileError(message + "they have none");
        message += "their parameters: ";
        for (std::size_t i = 0; i < parameters.size(); ++i) message += (i ? ", " : "") + parameters[i];
        throw ValuesFileError(message);
    }
}

}  // namespace logs
