/*
 * Writes the script text that runs a list of step calls once for each row of a values file.
 * slotsOf matches columns to arguments first and refuses those that name nothing or clash. The map
 * it gives is the layout both halves of the script share: each row's literals are written in the
 * map's order, and the calls fetch them by position in that order, so the map must not change in
 * between. appendCell turns a cell into a literal by the argument's ParameterType, and an argument
 * without a usable cell keeps its recorded literal.
 */
#include "tools/logs/values_main.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <optional>
#include <utility>

#include "basix/utf8.h"
#include "tools/logs/combined_script.h"
#include "tools/logs/comment_text.h"
#include "tools/logs/literal_text.h"

namespace logs {

namespace {

namespace codes = simhost::codes;

// The columns that give one argument its value: the one that names its step
// too wins over the one that names the parameter alone.
struct SlotColumns {
    // Indexes into the file's columns, from 0. Both can be set, and both are kept because the
    // choice is made for each row: an empty cell under the first falls back on the second.
    std::optional<std::size_t> ofStep, ofName;
};
// By the call and the argument, in the order the script passes them.
using Slots = std::map<std::pair<std::size_t, std::size_t>, SlotColumns>;

std::string qualifiedName(const StepCall& call, const CallArgument& argument) {
    return call.function + "." + argument.name;
}

// The call a column names with "STEP.NAME" (STEP the function's name or
// "stepN"), and the name after the dot; none when STEP is no step's.
std::optional<std::pair<std::size_t, std::string>> stepOf(const std::vector<StepCall>& calls, const std::string& column) {
    // The last dot divides the column, so "step5.Rds" gives "step5" and "Rds". A parameter whose
    // own name has a dot is matched by its bare name alone.
    const std::size_t dot = column.rfind('.');
    if (dot == std::string::npos) return std::nullopt;
    const std::string step = column.substr(0, dot);
    // The number in "stepN" is the call's own index, while the result holds its position in
    // `calls`; the two need not be equal.
    for (std::size_t i = 0; i < calls.size(); ++i)
        if (step == calls[i].function || step == "step" + std::to_string(calls[i].index))
            return std::make_pair(i, column.substr(dot + 1));
    return std::nullopt;
}

// Calls `each` with the position of every argument of that name. Arguments without a name, such as
// the dialog mode's, are passed over, so an empty column name cannot reach them.
template <class Each>
void eachNamed(const StepCall& call, const std::string& name, const Each& each) {
    for (std::size_t j = 0; j < call.arguments.size(); ++j)
        if (!call.arguments[j].name.empty() && call.arguments[j].name == name) each(j);
}

// Works in two passes: the first refuses a column that names nothing, the second records which
// columns feed which argument. An argument that no column names gets no slot.
Slots slotsOf(const std::vector<StepCall>& calls, const ValuesFile& file) {
    std::vector<std::string> listed;
    for (const StepCall& call : calls)
        for (const CallArgument& argument : call.arguments)
            if (!argument.name.empty()) listed.push_back(qualifiedName(call, argument));
    // A column counts as known if either reading of it finds an argument, the same two readings
    // the second pass uses. Only the qualified names are listed in the error, though a bare name
    // is accepted too.
    checkValuesColumns(file, listed, [&](const std::string& column) {
        bool named = false;
        if (const auto step = stepOf(calls, column)) eachNamed(calls[step->first], step->second, [&](std::size_t) { named = true; });
        for (const StepCall& call : calls) eachNamed(call, column, [&](std::size_t) { named = true; });
        return named;
    });
    Slots slots;
    for (std::size_t column = 0; column < file.columns.size(); ++column) {
        const std::string& name = file.columns[column];
        if (const auto step = stepOf(calls, name)) {
            eachNamed(calls[step->first], step->second, [&](std::size_t j) {
                // Indexing creates the slot on first use; the reference then serves both the test
                // and the assignment.
                std::optional<std::size_t>& ofStep = slots[{step->first, j}].ofStep;
                // Different spellings can meet here: "step5.Rds" and "step5_GsnB.Rds" name the
                // same argument, and neither could be preferred.
                if (ofStep)
                    throw ValuesFileError(file.path + ": columns " + std::to_string(*ofStep + 1) + " and " +
                                          std::to_string(column + 1) + " both name " +
                                          qualifiedName(calls[step->first], calls[step->first].arguments[j]));
                ofStep = column;
            });
        }
        // A bare name fills a slot in every call that has such a parameter, so one column may feed
        // several steps.
        for (std::size_t i = 0; i < calls.size(); ++i)
            eachNamed(calls[i], name, [&](std::size_t j) { slots[{i, j}].ofName = column; });
    }
    return slots;
}

// The wording completes "takes ..." in the error for a refused cell; text and path share the
// default.
const char* typeWanted(ParameterType type) {
    switch (type) {
    case ParameterType::integer: return "a whole number from -2147483648 to 2147483647";
    case ParameterType::number: return "a number";
    case ParameterType::boolean: return "true or false";
    case ParameterType::id: return "an id (a four-character code or a runtime name)";
    default: return "a text";
    }
}

// The cell's number, from a number or from a text that spells one.
std::optional<double> numberOf(const ParameterValue& cell) {
    // A quoted "12" in JSON thus serves a numeric parameter as well as a plain 12. A boolean is
    // never taken for a number.
    if (cell.kind == ParameterValue::Kind::number) return cell.number;
    double number = 0;
    if (cell.kind == ParameterValue::Kind::text && readValuesNumber(cell.text, number)) return number;
    return std::nullopt;
}

// The literal of `cell` for a parameter of `type`; false where it cannot
// take the cell.
bool appendCell(std::string& out, const ParameterValue& cell, ParameterType type, ScriptKind kind) {
    // Each case checks the cell before it appends, so `out` is unchanged when the result is false.
    switch (type) {
    case ParameterType::integer: {
        const std::optional<double> number = numberOf(cell);
        // The range must be tested before the cast, since converting a double outside int32_t is
        // undefined. 3.0 passes as 3; 2.5 is refused because floor gives 2.
        if (!number || *number != std::floor(*number) || *number < -2147483648.0 || *number > 2147483647.0) return false;
        appendValueLiteral(out, simhost::Value::makeInteger(int32_t(*number)), kind);
        return true;
    }
    case ParameterType::number: {
        const std::optional<double> number = numberOf(cell);
        if (!number || !std::isfinite(*number)) return false;
        // Six decimals, as the blocks write doubles, where they hold the
        // value; else the shortest form that reads back as it (1e-09): the
        // value in the file is the value passed, never a rounded one.
        std::string fixed;
        appendValueLiteral(fixed, simhost::Value::makeFloat(*number), kind);
        // 0.5 written as 0.500000 reads back equal and is kept. 0.1234567 would become 0.123457,
        // which reads back as another number, so the shortest form is written.
        if (std::strtod(fixed.c_str(), nullptr) == *number) {
            out += fixed;
        } else {
            char shortest[32];
            // to_chars writes no terminating null, so the end it returns bounds the append. The
            // shortest form of a double needs at most 24 characters, which fit.
            const std::to_chars_result written = std::to_chars(std::begin(shortest), std::end(shortest), *number);
            out.append(shortest, written.ptr);
        }
        return true;
    }
    case ParameterType::boolean: {
        // A boolean cell brings its value along; a text has to spell one, and then replaces this
        // start value. Numbers are refused, 0 and 1 included.
        bool boolean = cell.boolean;
        if (cell.kind == ParameterValue::Kind::number) return false;
        if (cell.kind == ParameterValue::Kind::text && !readValuesBoolean(cell.text, boolean)) return false;
        appendValueLiteral(out, simhost::Value::makeBoolean(boolean), kind);
        return true;
    }
    case ParameterType::text:
    case ParameterType::path: {
        // The cell's spelling is used whatever its kind, so a number or a boolean can fill a text
        // parameter too.
        std::u16string text = Basix::utf8::decode(cell.text);
        const simhost::Value value = type == ParameterType::text ? simhost::Value::makeText(std::move(text))
                                                                 : simhost::Value::makePath(std::move(text), codes::path);
        // What a recorded value could not be passed as (a text VBScript
        // builds in parts) cannot be passed from a file either.
        if (!isParameterValue(value)) return false;
        appendValueLiteral(out, value, kind);
        return true;
    }
    case ParameterType::id: {
        // Up to four characters of printable ASCII are a code, blanks added
        // as the logs show them without ("Ys" is "Ys  "); any other text is
        // a runtime name.
        std::u16string text = Basix::utf8::decode(cell.text);
        // An empty text would come out as a code of four blanks; valuesMain keeps empty cells from
        // getting here.
        bool code = text.size() <= 4;
        for (char16_t c : text) code = code && c >= 0x20 && c < 0x7F;
        if (code) text.resize(4, u' ');
        appendIdExpression(out, kind, text, code);
        return true;
    }
    }
    return false;
}

// A missing key and an empty text both mean that the cell gives nothing. The number 0, false and a
// text of blanks are values.
bool isEmpty(const std::optional<ParameterValue>& cell) {
    return !cell || (cell->kind == ParameterValue::Kind::text && cell->text.empty());
}

// Gives "values.csv:4: row 3" where the line is known and "values.json: row 3" where it is 0.
std::string rowPlace(const ValuesFile& file, std::size_t row) {
    const uint64_t line = file.rows[row].line;
    return file.path + (line ? ":" + std::to_string(line) : std::string()) + ": row " + std::to_string(row + 1);
}

}  // namespace

ParameterType parameterType(const StepParameter& parameter) {
    // A reference element decides before the value is looked at: a name is a text, an enumerated
    // form an id, any other form a whole number. Without an element, `value` is dereferenced and
    // so must be set.
    if (const simhost::ReferenceElement* element = parameter.element) {
        if (element->form == codes::formName) return ParameterType::text;
        if (element->form == codes::formEnumerated) return ParameterType::id;
        return ParameterType::integer;
    }
    switch (parameter.value->type) {
    case codes::integer: return ParameterType::integer;
    case codes::floating:
    case codes::unitFloat: return ParameterType::number;
    case codes::boolean: return ParameterType::boolean;
    case codes::alias:
    case codes::path: return ParameterType::path;
    case codes::enumerated:
    case codes::typeClass:
    case codes::globalClass: return ParameterType::id;
    default: return ParameterType::text;
    }
}

std::string valuesMain(ScriptKind kind, const std::vector<StepCall>& calls, const ValuesFile& file,
                       std::size_t indent) {
    // Done before any text is built, so a bad column is reported ahead of a bad cell.
    const Slots slots = slotsOf(calls, file);
    const bool js = kind == ScriptKind::JavaScript, vb = kind == ScriptKind::VBScript;
    const std::string in(indent, ' '), body(indent + 4, ' ');

    // Each row's values, in the order of the slots.
    std::string rows;
    for (std::size_t row = 0; row < file.rows.size(); ++row) {
        const std::vector<std::optional<ParameterValue>>& cells = file.rows[row].values;
        std::string values;
        for (const auto& [at, columns] : slots) {
            const CallArgument& argument = calls[at.first].arguments[at.second];
            if (!values.empty()) values += ", ";
            std::optional<std::size_t> column;
            // With 10 under "Rds" and an empty cell under "step5.Rds", step5 gets 10; if both are
            // empty, it gets the recorded literal. The indexing relies on each row having an entry
            // for every column.
            if (columns.ofStep && !isEmpty(cells[*columns.ofStep])) column = columns.ofStep;
            else if (columns.ofName && !isEmpty(cells[*columns.ofName])) column = columns.ofName;
            if (!column) {
                // The recorded literal still takes its place in the row; leaving it out would
                // shift the later values to the wrong arguments.
                values += argument.recorded;
                continue;
            }
            const ParameterValue& cell = *cells[*column];
            if (!appendCell(values, cell, argument.type, kind))
                throw ValuesFileError(rowPlace(file, row) + ", column " + std::to_string(*column + 1) + " (\"" +
                                      commentText(file.columns[*column]) + "\"): " + calls[at.first].function +
                                      "'s parameter " + argument.name + " takes " + typeWanted(argument.type) +
                                      (argument.type == ParameterType::text || argument.type == ParameterType::path
                                           ? " of at most 1000 VBScript terms; this one has more"
                                           : "; \"" + commentText(cell.text) + "\" is not one"));
        }
        // In VBScript a row is a call of its own, such as Call runSteps( Array( 1, 2 ) ); in the
        // other two it is an element of a list. A row without values is still written, so the
        // steps run for it as well.
        if (vb) rows += in + "Call runSteps( Array(" + (values.empty() ? ")" : " " + values + " )") + " )\r\n";
        else rows += body + (values.empty() ? "[]" : "[ " + values + " ]") + (row + 1 < file.rows.size() ? ",\r\n" : "\r\n");
    }

    // The calls, each slot's argument taken from the row.
    std::string steps;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        std::vector<std::string> passed;
        for (std::size_t j = 0; j < calls[i].arguments.size(); ++j) {
            const auto slot = slots.find({i, j});
            if (slot == slots.end()) {
                passed.push_back(calls[i].arguments[j].recorded);
                continue;
            }
            // The slot's position in the map is its index in the row, from 0 in all three
            // languages. With slots for argument 1 of call 0 and argument 0 of call 2, the latter
            // reads values[1], or values(1) in VBScript.
            const std::string k = std::to_string(std::distance(slots.begin(), slot));
            passed.push_back(vb ? "values(" + k + ")" : "values[" + k + "]");
        }
        steps += body + stepCall(kind, calls[i].function, passed) + "\r\n";
    }

    std::string named;
    // The names are listed in slot order, so a reader of the script can tell which value of a row
    // belongs to which parameter.
    for (const auto& [at, columns] : slots)
        named += (named.empty() ? "" : ", ") + qualifiedName(calls[at.first], calls[at.first].arguments[at.second]);
    const std::string comment = js ? "// " : vb ? "REM " : "# ";
    std::string out = in + comment + "Once for each row of " + commentText(file.path) + "; a row's values: " +
                      (named.empty() ? std::string("none") : named) + ".\r\n";
    if (js) {
        out += "var rows = [\r\n" + rows + "];\r\n";
        out += "for ( var row = 0; row < rows.length; row++ ) {\r\n    var values = rows[row];\r\n" + steps + "}\r\n";
    } else if (vb) {
        out += "Sub runSteps( values )\r\n" + steps + "End Sub\r\n\r\n" + rows;
    } else {
        out += in + "rows = [\r\n" + rows + in + "]\r\n";
        // A Python loop needs a body, so without any calls it gets a pass.
        out += in + "for values in rows:\r\n" + (steps.empty() ? body + "pass\r\n" : steps);
    }
    return out;
}

}  // namespace logs
