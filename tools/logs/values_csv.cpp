// CSV as RFC 4180 has it: fields separated by commas, records by CR LF (LF
// alone too), a field in double quotes holding commas, line breaks and ""
// for a quote. Blank lines are skipped; an empty value of a file of one
// column is written "".
#include <cctype>
#include <charconv>
#include <unordered_map>

#include "sysio/utf16.h"
#include "tools/logs/values_file.h"

namespace logs {

namespace {

// Whether the field was quoted outlives the parsing: it keeps a quoted 12 a text, and a line
// holding only "" from being taken as blank.
struct Field {
    std::string text;
    bool quoted = false;
};

// `line` is where the record starts, which is not always the line before plus one, since a quoted
// field may run over several lines.
struct Record {
    uint64_t line = 0;
    std::vector<Field> fields;
};

// Reads forward once, a record per call. It holds a view of the text and a reference to the path,
// so both must outlive it.
class CsvReader {
public:
    CsvReader(std::string_view text, const std::string& path) : text_(text), path_(path) {}

    // The next record, or false at the end.
    bool next(Record& record) {
        while (at_ < text_.size()) {
            record = Record{line_, {}};
            for (;;) {
                // Runs again after each comma, even at the end of the text, so "a," gives two
                // fields, the second empty.
                record.fields.push_back(field());
                if (at_ < text_.size() && text_[at_] == ',') {
                    ++at_;
                    continue;
                }
                lineEnd();
                break;
            }
            const bool blank = record.fields.size() == 1 && !record.fields[0].quoted && record.fields[0].text.empty();
            if (!blank) return true;
        }
        return false;
    }

    [[noreturn]] void fail(uint64_t line, const std::string& what) const {
        throw ValuesFileError(path_ + ":" + std::to_string(line) + ": " + what);
    }

private:
    Field field() {
        Field f;
        if (at_ < text_.size() && text_[at_] == '"') {
            f.quoted = true;
            // Kept because `line_` moves on with each line break inside the quotes; the error
            // should name the line of the opening quote, not the last line of the file.
            const uint64_t start = line_;
            for (++at_;; ++at_) {
                if (at_ >= text_.size()) fail(start, "a quoted field that is not closed by the end of the file");
                const char c = text_[at_];
                if (c == '"') {
                    // A doubled quote is one quote of the text, so "a""b" reads as a"b. The extra
                    // step here and the loop's own pass over both characters.
                    if (at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
                        f.text += '"';
                        ++at_;
                        continue;
                    }
                    ++at_;
                    break;
                }
                if (c == '\n') ++line_;
                f.text += c;
            }
            if (at_ < text_.size() && text_[at_] != ',' && text_[at_] != '\r' && text_[at_] != '\n')
                fail(line_, "text after the closing quote of a field (a quote in a field is written \"\")");
        } else {
            for (; at_ < text_.size() && text_[at_] != ',' && text_[at_] != '\r' && text_[at_] != '\n'; ++at_) {
                if (text_[at_] == '"') fail(line_, "a quote inside a field that does not start with one");
                f.text += text_[at_];
            }
        }
        if (!sysio::utf16Of(f.text)) fail(line_, "a field that is not UTF-8 text");
        return f;
    }

    // field() stops only at a comma, a line break or the end, and next() has dealt with the comma,
    // so what stands here is CR, LF or nothing. A last record without a line break is therefore
    // accepted.
    void lineEnd() {
        if (at_ >= text_.size()) return;
        if (text_[at_] == '\r') {
            if (at_ + 1 >= text_.size() || text_[at_ + 1] != '\n') fail(line_, "a CR that is not followed by LF");
            ++at_;
        }
        ++at_;
        ++line_;
    }

    std::string_view text_;
    const std::string& path_;
    std::size_t at_ = 0;
    uint64_t line_ = 1;
};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: tolower is undefined for a negative char, which a byte of UTF-8 text past
    // ASCII can be.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

ParameterValue valueOf(Field&& field) {
    ParameterValue value;
    // The text is kept for booleans and numbers too, so what the user typed stays available beside
    // the value read from it.
    value.text = std::move(field.text);
    if (field.quoted) return value;
    if (readValuesBoolean(value.text, value.boolean)) {
        value.kind = ParameterValue::Kind::boolean;
    } else if (readValuesNumber(value.text, value.number)) {
        value.kind = ParameterValue::Kind::number;
    }
    return value;
}

}  // namespace

bool readValuesBoolean(std::string_view text, bool& value) {
    if (!equalsIgnoringCase(text, "true") && !equalsIgnoringCase(text, "false")) return false;
    value = equalsIgnoringCase(text, "true");
    return true;
}

// Checks the spelling by hand first, because from_chars alone would also take "inf" and "nan".
// "1.", ".5" and "+1.5e3" (1500) pass; ".", "1e" and "1 " do not.
bool readValuesNumber(std::string_view text, double& value) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9') digits = true;
        else if (text[i] == '.' && !point) point = true;
        else break;
    }
    if (!digits) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        const std::size_t exponent = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        if (i == exponent) return false;
    }
    if (i != text.size()) return false;
    // from_chars does not accept a leading plus, so it is stepped over. Reading text[0] is fine,
    // as a digit has been found by now.
    const char* from = text.data() + (text[0] == '+' ? 1 : 0);
    const auto result = std::from_chars(from, text.data() + text.size(), value);
    // A number out of double's range, such as 1e999, fails here and so remains a text in
    // valueOf().
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

ValuesFile parseValuesCsv(std::string_view text, const std::string& path) {
    ValuesFile file;
    file.path = path;
    CsvReader reader(text, path);
    Record record;
    // A file of nothing but blank lines ends here too, since next() skips them.
    if (!reader.next(record)) throw ValuesFileError(path + ": the file is empty");
    std::unordered_map<std::string, std::size_t> columns;
    for (std::size_t i = 0; i < record.fields.size(); ++i) {
        std::string& name = record.fields[i].text;
        if (name.empty()) reader.fail(record.line, "column " + std::to_string(i + 1) + " of the header has no name");
        // The map holds its own copy of the name, so the name can be moved into the file's columns
        // below. Names are compared exactly: "A" and "a" are two columns.
        if (const auto [known, added] = columns.emplace(name, i); !added)
            reader.fail(record.line, "column " + std::to_string(i + 1) + " of the header, \"" + name + "\", repeats column " +
                                         std::to_string(known->second + 1));
        file.columns.push_back(std::move(name));
    }
    while (reader.next(record)) {
        const std::size_t row = file.rows.size() + 1;
        if (record.fields.size() != file.columns.size())
            reader.fail(record.line, "row " + std::to_string(row) + " has " + std::to_string(record.fields.size()) +
                                         " fields where the header has " + std::to_string(file.columns.size()));
        ValuesRow values{record.line, {}};
        for (Field& field : record.fields) values.values.emplace_back(valueOf(std::move(field)));
        file.rows.push_back(std::move(values));
    }
    if (file.rows.empty()) throw ValuesFileError(path + ": no rows of values under the header");
    return file;
}

}  // namespace logs
