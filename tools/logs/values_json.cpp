// JSON values: an array of objects, each a row, its keys parameter names and
// its values texts, numbers or booleans. Read as events (SAX), so that a key
// given twice in a row, which a document reader would quietly let the later
// one win, is an error, and so is anything nested.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "tools/logs/values_file.h"

namespace logs {

namespace {

using Json = nlohmann::json;

// The depth tells what an event means: 0 is outside the array, 1 between rows, 2 inside a row. A
// callback that returns false stops the parser and leaves in error_ what is to follow the path.
// Rows are written straight into the caller's ValuesFile, which must outlive the reader, as must
// the characters behind the text.
class RowsReader : public nlohmann::json_sax<Json> {
public:
    RowsReader(std::string_view text, ValuesFile& file) : text_(text), file_(file) {}

    bool null() override { return fail("null is not a value (give a text, a number or a boolean)"); }
    bool boolean(bool value) override {
        ParameterValue v{ParameterValue::Kind::boolean, value ? "true" : "false"};
        v.boolean = value;
        return put(std::move(v));
    }
    // The text is made from the integer, not from the double, which cannot hold every large one:
    // 9007199254740993 keeps its digits in the text while the number becomes 9007199254740992.
    bool number_integer(number_integer_t value) override { return number(double(value), std::to_string(value)); }
    bool number_unsigned(number_unsigned_t value) override { return number(double(value), std::to_string(value)); }
    bool number_float(number_float_t value, const string_t& spelled) override { return number(value, spelled); }
    bool string(string_t& value) override { return put(ParameterValue{ParameterValue::Kind::text, std::move(value)}); }
    bool binary(binary_t&) override { return fail("binary data is not a value"); }

    bool start_object(std::size_t) override {
        if (depth_ == 0) return top();
        if (depth_ == 2) return fail("a nested object (give a text, a number or a boolean)");
        ++depth_;
        file_.rows.push_back(ValuesRow{});
        // The check for a repeated key is per row, so its set starts afresh here; columns_ lives
        // on, because columns are shared by the rows.
        keys_.clear();
        return true;
    }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override {
        if (depth_ == 1) return row("is an array, not an object");
        if (depth_ == 2) return fail("a nested array (give a text, a number or a boolean)");
        ++depth_;
        return true;
    }
    bool end_array() override {
        --depth_;
        return true;
    }
    // Sets the column that the next value goes to. After {"A":1}, the row {"B":2,"A":3} adds B as
    // column 1 and finds A again at 0, so its values are stored as 3, 2 whatever order its keys
    // have.
    bool key(string_t& name) override {
        if (name.empty()) return row("has an empty key");
        if (!keys_.insert(name).second) return row("has the key \"" + name + "\" twice");
        // The size before the push is the new column's index; emplace leaves a known name's index
        // as it was.
        const auto [known, added] = columns_.emplace(name, file_.columns.size());
        if (added) file_.columns.push_back(name);
        column_ = known->second;
        key_ = name;
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) override {
        // Of the library's message, its wording of the fault is kept, after
        // the line where it was found; not its place (given here as the
        // line) nor the bytes it last read (which may not be text).
        const std::size_t before = std::min(position > 0 ? position - 1 : 0, text_.size());
        // The character last read is left out of the count, so a line break that is itself the
        // fault is reported on the line it ends.
        const auto line = 1 + std::count(text_.begin(), text_.begin() + std::ptrdiff_t(before), '\n');
        std::string what = error.what();
        // Without "column" in the message the inner find gives npos, the outer one finds nothing,
        // and the message stays whole.
        if (const std::size_t colon = what.find(": ", what.find("column")); colon != std::string::npos)
            what = what.substr(colon + 2);
        if (const std::size_t read = what.find("; last read"); read != std::string::npos) what.resize(read);
        // The message starts with a colon because the path is put directly before it:
        // "values.json:3: not JSON: ...".
        std::string message(1, ':');
        message += std::to_string(line);
        message += ": not JSON: ";
        message += what;
        error_ = std::move(message);
        return false;
    }

    const std::string& error() const { return error_; }

private:
    bool top() { return fail("the file is not an array of objects (JSON)"); }

    bool number(double value, std::string spelled) {
        ParameterValue v{ParameterValue::Kind::number, std::move(spelled)};
        v.number = value;
        return put(std::move(v));
    }

    // A row's list grows only as far as the column being filled; the columns skipped on the way
    // stay without a value.
    bool put(ParameterValue value) {
        if (depth_ == 0) return top();
        if (depth_ == 1) return row("is not an object");
        ValuesRow& row = file_.rows.back();
        if (row.values.size() <= column_) row.values.resize(column_ + 1);
        row.values[column_] = std::move(value);
        return true;
    }

    // At depth 1 the faulty element has not been added to the rows, so its number is one past
    // their count; inside a row, the last one added is meant.
    bool row(const std::string& what) {
        error_ = ": row " + std::to_string(file_.rows.size() + (depth_ == 1 ? 1 : 0)) + " " + what;
        return false;
    }

    // Also names the key when inside a row; key_ is then the key whose value was just refused.
    bool fail(const std::string& what) {
        if (depth_ == 0) error_ = ": " + what;
        else if (depth_ == 1) error_ = ": row " + std::to_string(file_.rows.size() + 1) + ": " + what;
        else error_ = ": row " + std::to_string(file_.rows.size()) + ", \"" + key_ + "\": " + what;
        return false;
    }

    std::string_view text_;
    ValuesFile& file_;
    int depth_ = 0;
    std::unordered_map<std::string, std::size_t> columns_;
    std::unordered_set<std::string> keys_;
    std::size_t column_ = 0;
    std::string key_;
    std::string error_;
};

}  // namespace

ValuesFile parseValuesJson(std::string_view text, const std::string& path) {
    ValuesFile file;
    file.path = path;
    RowsReader reader(text, file);
    if (!Json::sax_parse(text.begin(), text.end(), &reader) || !reader.error().empty())
        throw ValuesFileError(path + reader.error());
    // An empty array is refused, but [{}] is one row without columns and passes.
    if (file.rows.empty()) throw ValuesFileError(path + ": no rows of values in the array");
    // A row read before a later row brought in a new column is too short. Afterwards each row has
    // one entry per column, so it can be indexed by column without a check.
    for (ValuesRow& row : file.rows) row.values.resize(file.columns.size());
    return file;
}

}  // namespace logs
