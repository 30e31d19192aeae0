// A values file: rows of parameter values, one run of a script's steps each,
// as CSV (a header of parameter names, then one row per line) or JSON (an
// array of objects, one per row). The reading knows nothing of a script:
// checkValuesColumns holds the columns against the parameters there are.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace logs {

struct ParameterValue {
    enum class Kind { text, number, boolean };
    Kind kind = Kind::text;
    // As the file spells it (UTF-8): the text, the number's digits, or
    // true/false; a parameter of text type takes it as it is ("007").
    std::string text;
    double number = 0.0;  // Kind::number
    bool boolean = false;  // Kind::boolean
};

struct ValuesRow {
    uint64_t line = 0;  // where the row starts (CSV); 0 for JSON
    // One per column; none where a JSON row has no key of the column.
    std::vector<std::optional<ParameterValue>> values;
};

struct ValuesFile {
    std::string path;
    std::vector<std::string> columns;  // parameter names, in the order they first appear
    std::vector<ValuesRow> rows;       // at least one
};

// A values file that cannot be read or used; the message names the file and,
// where it can, the line or the row (from 1) and what is wrong.
struct ValuesFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// JSON when the first character (after a UTF-8 byte-order mark and blanks) is
// '[' or '{', CSV otherwise. `path` names the file in errors. Throws
// ValuesFileError.
ValuesFile parseValuesText(std::string_view text, const std::string& path);
ValuesFile readValuesFile(const std::string& path);

// Throws ValuesFileError for the first column that names none of
// `parameters`, the message listing those there are.
void checkValuesColumns(const ValuesFile& file, const std::vector<std::string>& parameters);
// The same where a column may name a parameter in more ways than the names
// listed: `names` says whether one does.
void checkValuesColumns(const ValuesFile& file, const std::vector<std::string>& parameters,
                        const std::function<bool(const std::string&)>& names);

// A number as a spreadsheet writes one: a sign, digits with at most one
// point, an exponent; no blanks, no hexadecimal, no inf or nan. False for
// anything else, and for a number beyond a double's range.
bool readValuesNumber(std::string_view text, double& value);
// true or false, in any case.
bool readValuesBoolean(std::string_view text, bool& value);

// The two formats (values_csv.cpp, values_json.cpp); `text` without the
// byte-order mark.
ValuesFile parseValuesCsv(std::string_view text, const std::string& path);
ValuesFile parseValuesJson(std::string_view text, const std::string& path);

}  // namespace logs
