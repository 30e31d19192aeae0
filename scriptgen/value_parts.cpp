#include "scriptgen/value_parts.h"

#include "scriptgen/data_values.h"
#include "scriptgen/literals.h"
#include "scriptgen/variable_names.h"

namespace {

std::size_t partCount(std::size_t values) { return (values + valuesPerPart - 1) / valuesPerPart; }

std::size_t partLength(std::size_t values, std::size_t part) {
    const std::size_t from = part * valuesPerPart;
    return values - from < valuesPerPart ? values - from : valuesPerPart;
}

// "DIM {name}" and "ReDim {name}({parts - 1})": a variable that holds an array
// now and the joined value later.
void startVbParts(BlockWriter& vb, const Basix::String& name, std::size_t parts) {
    vb.startLine().text("DIM ").name(name).endLine();
    vb.startLine().text("ReDim ").name(name).text("(").integer(int32_t(parts - 1)).text(")").endLine();
}

// "{name}({part}) = ": the start of the statement of one part.
void startVbPart(BlockWriter& vb, const Basix::String& name, std::size_t part) {
    vb.startLine().name(name).text("(").integer(int32_t(part)).text(") = ");
}

void joinVbParts(BlockWriter& vb, const Basix::String& name) {
    vb.startLine().name(name).text(" = Join( ").name(name).text(", \"\" )").endLine();
}

}  // namespace

BuiltValue buildText(const Basix::String& text, EventScripts& out) {
    BuiltValue built;
    if (vbTextLiteralTerms(text, vbInlineTerms) <= vbInlineTerms) return built;
    newVariableName(VariableKind::text, built.vb);
    const std::size_t parts = partCount(text.length());
    startVbParts(out.vb, built.vb, parts);
    for (std::size_t part = 0; part < parts; ++part) {
        startVbPart(out.vb, built.vb, part);
        // A part may end inside a surrogate pair: VBScript joins each half
        // in by its code anyway.
        out.vb.vbTextLiteral(text, part * valuesPerPart, valuesPerPart).endLine();
    }
    joinVbParts(out.vb, built.vb);
    return built;
}

BuiltValue buildData(const Basix::String& bytes, EventScripts& out) {
    BuiltValue built;
    const bool jsParts = bytes.length() > jsDataInlineBytes;
    const bool vbParts = bytes.length() > vbInlineTerms;  // one term per byte
    if (!jsParts && !vbParts) return built;
    Basix::String name;
    newVariableName(VariableKind::data, name);
    const std::size_t parts = partCount(bytes.length());
    if (jsParts) {
        built.js = name;
        out.js.reserve(jsDataValuesBound(bytes.length()) + parts * (80 + 4 * std::size_t(out.level())));
        out.js.startLine().text("var ").name(name).text(" = [];").endLine();
        for (std::size_t part = 0; part < parts; ++part) {
            out.js.startLine().name(name).text("[").integer(int32_t(part)).text("] = String.fromCharCode( ");
            appendJsDataValues(out.js.bytes(), bytes, part * valuesPerPart, partLength(bytes.length(), part), 0);
            out.js.text(" );").endLine();
        }
        out.js.startLine().name(name).text(" = ").name(name).text(".join( \"\" );").endLine();
    }
    if (vbParts) {
        built.vb = name;
        out.vb.reserve(vbDataValuesBound(bytes.length()) + parts * (80 + 4 * std::size_t(out.level())));
        startVbParts(out.vb, name, parts);
        for (std::size_t part = 0; part < parts; ++part) {
            startVbPart(out.vb, name, part);
            appendVbDataValues(out.vb.bytes(), bytes, part * valuesPerPart, partLength(bytes.length(), part));
            out.vb.endLine();
        }
        joinVbParts(out.vb, name);
    }
    return built;
}
