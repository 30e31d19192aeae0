/*
 * Feeds short CSV and JSON texts to parseValuesText and compares the outcome with one expected
 * string per case. A parsed file is flattened by described, and a thrown ValuesFileError becomes
 * text with "error " in front, so accepted and refused inputs share one kind of table and one
 * loop. CSV and JSON both go in under the name v.txt, so the format has to be told from the text
 * itself. The last test leaves parsing aside and checks column names against lists of parameters.
 */
#include <string>

#include <gtest/gtest.h>

#include "tools/logs/values_file.h"

namespace {

using namespace logs;

// The columns, then each row as NAME=KIND:TEXT (n number, b boolean, t text;
// "-" for a key the row does not have), rows separated by " | ".
std::string described(const ValuesFile& file) {
    std::string out;
    for (const std::string& column : file.columns) out += (out.empty() ? "" : ",") + column;
    for (const ValuesRow& row : file.rows) {
        out += " |";
        for (std::size_t i = 0; i < row.values.size(); ++i) {
            out += " " + file.columns[i] + "=";
            // An absent key prints a bare "-", while a text that is a hyphen prints "t:-" and an
            // empty text "t:", so the three cannot be confused in an expected string.
            if (!row.values[i]) {
                out += "-";
                continue;
            }
            const ParameterValue& v = *row.values[i];
            out += v.kind == ParameterValue::Kind::number ? "n:" : v.kind == ParameterValue::Kind::boolean ? "b:" : "t:";
            out += v.text;
            // Adds to the output only when the converted number disagrees with its text, so a
            // correct row stays short: "-3e2" gives -300.000000 on both sides. std::to_string
            // keeps six decimals, so a smaller difference goes unseen.
            if (v.kind == ParameterValue::Kind::number && std::to_string(v.number) != std::to_string(std::stod(v.text)))
                out += "(number " + std::to_string(v.number) + ")";
            // Of the accepted spellings only "true" and "TRUE" may give true; "FALSE" must give
            // false.
            if (v.kind == ParameterValue::Kind::boolean && v.boolean != (v.text == "true" || v.text == "TRUE"))
                out += "(boolean wrong)";
        }
    }
    return out;
}

std::string parsedOrError(const std::string& text) {
    try {
        return described(parseValuesText(text, "v.txt"));
    } catch (const ValuesFileError& e) {
        // Other exception types are not caught here, so they fail the test instead of passing for
        // a refusal.
        return std::string("error ") + e.what();
    }
}

struct Case {
    const char* what;
    std::string text;
    std::string expected;
};

template <std::size_t N>
void checkAll(const Case (&cases)[N]) {
    // EXPECT rather than ASSERT lets the remaining cases run after a mismatch, and c.what tells
    // which one failed.
    for (const Case& c : cases) EXPECT_EQ(parsedOrError(c.text), c.expected) << c.what;
}

TEST(ValuesFile, ReadsCsv) {
    // The byte-order mark is a literal of its own because a hexadecimal escape takes in every hex
    // digit after it: written in one piece, "\xBF" would swallow the "a" of the header.
    const Case cases[] = {
        {"LF, typed values", "Rds,Nm,CpyO\n2.5,Sky,true\n-3e2,\"4\",FALSE\n",
         "Rds,Nm,CpyO | Rds=n:2.5 Nm=t:Sky CpyO=b:true | Rds=n:-3e2 Nm=t:4 CpyO=b:FALSE"},
        {"CR LF, no line end at the end", "a,b\r\n1,x\r\n2,y", "a,b | a=n:1 b=t:x | a=n:2 b=t:y"},
        {"a byte-order mark", "\xEF\xBB\xBF" "a\n1\n", "a | a=n:1"},
        {"quotes, commas, line breaks and \"\" in a quoted field", "a,b\n\"x, \"\"y\"\"\r\nz\",\"\"\n",
         "a,b | a=t:x, \"y\"\r\nz b=t:"},
        {"quoted numbers and booleans stay texts", "a,b\n\"007\",\"true\"\n", "a,b | a=t:007 b=t:true"},
        {"not numbers: blanks, hexadecimal, inf, a lone sign or point", "a,b,c,d,e,f\n 1,0x10,inf,-,.,1e\n",
         "a,b,c,d,e,f | a=t: 1 b=t:0x10 c=t:inf d=t:- e=t:. f=t:1e"},
        {"empty fields are empty texts; blank lines are skipped", "a,b\n\n,\n\n", "a,b | a=t: b=t:"},
        {"UTF-8 texts", "Nm\n\xC3\xA9t\xC3\xA9\n", "Nm | Nm=t:\xC3\xA9t\xC3\xA9"},
    };
    checkAll(cases);
}

TEST(ValuesFile, RefusesBadCsv) {
    const Case cases[] = {
        {"ragged row", "a,b\n1,2\n3\n", "error v.txt:3: row 2 has 1 fields where the header has 2"},
        {"a row too long", "a\n1,2\n", "error v.txt:2: row 1 has 2 fields where the header has 1"},
        {"duplicate header name", "a,b,a\n1,2,3\n", "error v.txt:1: column 3 of the header, \"a\", repeats column 1"},
        {"empty header name", "a,,c\n1,2,3\n", "error v.txt:1: column 2 of the header has no name"},
        {"header alone", "a,b\r\n", "error v.txt: no rows of values under the header"},
        {"empty file", "", "error v.txt: the file is empty"},
        {"blanks alone", " \r\n\n", "error v.txt: the file is empty"},
        {"unclosed quote names its first line", "a\n\"x\n\ny\n", "error v.txt:2: a quoted field that is not closed by the end of the file"},
        {"text after a closing quote", "a\n\"x\"y\n", "error v.txt:2: text after the closing quote of a field (a quote in a field is written \"\")"},
        {"a quote inside an unquoted field", "a\nx\"y\n", "error v.txt:2: a quote inside a field that does not start with one"},
        {"a CR alone", "a\r1\r", "error v.txt:1: a CR that is not followed by LF"},
        {"not UTF-8", "a\n\xFF\n", "error v.txt:2: a field that is not UTF-8 text"},
        {"UTF-16", std::string("\xFF\xFE" "a\0", 4), "error v.txt: the file is UTF-16; values files are UTF-8"},
    };
    checkAll(cases);
}

TEST(ValuesFile, ReadsJson) {
    // A column's place is set by the first row that has it: "b" first appears in row 2, so it
    // follows "a" even though row 2 lists it first, and row 1 shows it as absent. The long integer
    // is 2^64 - 1, which a double cannot hold exactly; its text still has every digit.
    const Case cases[] = {
        {"values of each kind", R"([{"Rds": 2.5, "Nm": "Sky", "CpyO": true, "N": 3}])",
         "Rds,Nm,CpyO,N | Rds=n:2.5 Nm=t:Sky CpyO=b:true N=n:3"},
        {"rows with other keys: the columns as they first appear, absent keys none",
         "\xEF\xBB\xBF [ {\"a\": 1}, {\"b\": \"x\", \"a\": -2} ]", "a,b | a=n:1 b=- | a=n:-2 b=t:x"},
        {"a number keeps its spelling", R"([{"a": 1.50e1, "b": 18446744073709551615}])",
         "a,b | a=n:1.50e1 b=n:18446744073709551615"},
        {"escapes in texts", R"([{"a": "x\"\n\u00e9"}])", "a | a=t:x\"\n\xC3\xA9"},
    };
    checkAll(cases);
}

TEST(ValuesFile, RefusesBadJson) {
    const Case cases[] = {
        {"not an array", R"({"a": 1})", "error v.txt: the file is not an array of objects (JSON)"},
        {"a row not an object", R"([{"a": 1}, 2])", "error v.txt: row 2 is not an object"},
        {"a row an array", R"([[1]])", "error v.txt: row 1 is an array, not an object"},
        {"a nested object", R"([{"a": 1}, {"a": {"b": 1}}])",
         "error v.txt: row 2, \"a\": a nested object (give a text, a number or a boolean)"},
        {"a nested array", R"([{"a": [1]}])", "error v.txt: row 1, \"a\": a nested array (give a text, a number or a boolean)"},
        {"null", R"([{"a": null}])", "error v.txt: row 1, \"a\": null is not a value (give a text, a number or a boolean)"},
        {"a key twice", R"([{"a": 1, "a": 2}])", "error v.txt: row 1 has the key \"a\" twice"},
        {"an empty key", R"([{"": 1}])", "error v.txt: row 1 has an empty key"},
        {"no rows", "[ ]", "error v.txt: no rows of values in the array"},
    };
    checkAll(cases);
    // Syntax errors name the line where they are found.
    EXPECT_EQ(parsedOrError("[\n{\"a\": 1},\n{\"a\" 2}\n]"),
              "error v.txt:3: not JSON: syntax error while parsing object separator - unexpected number literal; expected ':'");
    // The parser's own wording is matched in full here and above, so a change in that wording
    // fails these two checks.
    EXPECT_EQ(parsedOrError("[{\"a\": \"\xFF\"}]"),
              "error v.txt:1: not JSON: syntax error while parsing value - invalid string: ill-formed UTF-8 byte");
}

TEST(ValuesFile, ColumnsMustNameParameters) {
    const ValuesFile file = parseValuesText("Rds,SvTo\n1,x\n", "v.csv");
    // Neither the order of the columns nor a parameter without a column, here CpyO, is an error.
    EXPECT_NO_THROW(checkValuesColumns(file, {"SvTo", "Rds", "CpyO"}));
    struct ParameterCase {
        std::vector<std::string> parameters;
        const char* expected;
    };
    // Names are compared with case, so "rds" does not serve "Rds". With no parameters both columns
    // are wrong, and the message names the first.
    const ParameterCase cases[] = {
        {{"rds", "SvTo"}, "v.csv: column 1, \"Rds\", names no parameter of the steps; their parameters: rds, SvTo"},
        {{"Rds"}, "v.csv: column 2, \"SvTo\", names no parameter of the steps; their parameters: Rds"},
        {{}, "v.csv: column 1, \"Rds\", names no parameter of the steps; they have none"},
    };
    for (const ParameterCase& c : cases) {
        try {
            checkValuesColumns(file, c.parameters);
            ADD_FAILURE() << c.expected;
        } catch (const ValuesFileError& e) {
            EXPECT_EQ(std::string(e.what()), c.expected);
        }
    }
}

}  // namespace
