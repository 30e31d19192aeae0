#include "scriptgen/value_parts.h"

#include "basix/number_text.h"
#include "scriptgen/data_values.h"
#include "scriptgen/literals.h"
#include "scriptgen/variable_names.h"

namespace {

std::size_t partCount(std::size_t values) { return (values + valuesPerPart - 1) / valuesPerPart; }

// "DIM {name}" and "ReDim {name}({parts - 1})": a variable that holds an array
// now and the joined value later.
void writeVbPartsArray(const Basix::String& name, std::size_t parts, int level, LineList& vbLines) {
    ScriptLine dim(level, ScriptLanguage::VBScript);
    dim.appendText("DIM ").append(name);
    vbLines.appendLine(std::move(dim));
    ScriptLine redim(level, ScriptLanguage::VBScript);
    redim.appendText("ReDim ").append(name).appendText("(");
    Basix::appendDecimal(redim.text(), int32_t(parts - 1));
    redim.appendText(")");
    vbLines.appendLine(std::move(redim));
}

// "{name}({part}) = ": the start of the statement of one part.
ScriptLine vbPartLine(const Basix::String& name, std::size_t part, int level) {
    ScriptLine line(level, ScriptLanguage::VBScript);
    line.append(name).appendText("(");
    Basix::appendDecimal(line.text(), int32_t(part));
    line.appendText(") = ");
    return line;
}

void writeVbJoin(const Basix::String& name, int level, LineList& vbLines) {
    ScriptLine join(level, ScriptLanguage::VBScript);
    join.append(name).appendText(" = Join( ").append(name).appendText(", \"\" )");
    vbLines.appendLine(std::move(join));
}

}  // namespace

void appendVbText(Basix::String& out, const Basix::String& text, int level, LineList& vbLines) {
    if (vbTextLiteralTerms(text) <= vbInlineTerms) {
        appendVbTextLiteral(out, text);
        return;
    }
    Basix::String name;
    newVariableName(VariableKind::text, name);
    const std::size_t parts = partCount(text.length());
    writeVbPartsArray(name, parts, level, vbLines);
    for (std::size_t part = 0; part < parts; ++part) {
        ScriptLine line = vbPartLine(name, part, level);
        // A part may end inside a surrogate pair: VBScript joins each half
        // in by its code anyway.
        appendVbTextLiteral(line.text(), text, part * valuesPerPart, valuesPerPart);
        vbLines.appendLine(std::move(line));
    }
    writeVbJoin(name, level, vbLines);
    out += name;
}

bool jsDataNeedsParts(const Basix::String& bytes) { return bytes.length() > jsDataInlineBytes; }

// One term per byte.
bool vbDataNeedsParts(const Basix::String& bytes) { return bytes.length() > vbInlineTerms; }

void writeJsDataParts(const Basix::String& name, const Basix::String& bytes, int level,
                      LineList& jsLines) {
    ScriptLine array(level, ScriptLanguage::JavaScript);
    array.appendText("var ").append(name).appendText(" = [];");
    jsLines.appendLine(std::move(array));
    const std::size_t parts = partCount(bytes.length());
    for (std::size_t part = 0; part < parts; ++part) {
        ScriptLine line(level, ScriptLanguage::JavaScript);
        line.append(name).appendText("[");
        Basix::appendDecimal(line.text(), int32_t(part));
        line.appendText("] = String.fromCharCode( ");
        appendJsDataValues(line.text(), bytes, part * valuesPerPart, valuesPerPart, 0);
        line.appendText(" );");
        jsLines.appendLine(std::move(line));
    }
    ScriptLine join(level, ScriptLanguage::JavaScript);
    join.append(name).appendText(" = ").append(name).appendText(".join( \"\" );");
    jsLines.appendLine(std::move(join));
}

void writeVbDataParts(const Basix::String& name, const Basix::String& bytes, int level,
                      LineList& vbLines) {
    const std::size_t parts = partCount(bytes.length());
    writeVbPartsArray(name, parts, level, vbLines);
    for (std::size_t part = 0; part < parts; ++part) {
        ScriptLine line = vbPartLine(name, part, level);
        appendVbDataValues(line.text(), bytes, part * valuesPerPart, valuesPerPart);
        vbLines.appendLine(std::move(line));
    }
    writeVbJoin(name, level, vbLines);
}
