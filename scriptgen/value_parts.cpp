#include "scriptgen/value_parts.h"

#include "forms/data_values.h"
#include "forms/literals.h"
#include "scriptgen/variable_names.h"

namespace {

std::size_t partCount(std::size_t values) { return (values + valuesPerPart - 1) / valuesPerPart; }

// "DIM {name}" and "ReDim {name}({parts - 1})": a variable that holds an array
// now and the joined value later.
void startVbParts(forms::Printer& vb, const forms::Name& name, std::size_t parts) {
    vb.line("DIM ", name);
    vb.line("ReDim ", name, "(", forms::Integer{int32_t(parts - 1)}, ")");
}

void joinVbParts(forms::Printer& vb, const forms::Name& name) { vb.line(name, " = Join( ", name, ", \"\" )"); }

}  // namespace

BuiltValue buildText(const Basix::String& text, EventScripts& out) {
    BuiltValue built;
    // Each unit adds at most two terms, so a text this short always fits in
    // one expression, and the room of its longest escapes is small.
    if (text.length() <= (vbInlineTerms - 1) / 2) return built;
    const forms::LiteralMeasure measure = forms::measureLiterals(text, vbInlineTerms);
    if (measure.complete) {
        built.jsLength = measure.jsLength;
        built.vbLength = measure.vbLength;
        return built;
    }
    built.vb = newVariableName(VariableKind::text);
    const std::size_t parts = partCount(text.length());
    startVbParts(out.vb, built.vb, parts);
    // Writing the parts measures the JavaScript literal on the way.
    std::size_t jsLength = 2;
    for (std::size_t part = 0; part < parts; ++part) {
        // A part may end inside a surrogate pair: VBScript joins each half
        // in by its code anyway.
        out.vb.line(built.vb, "(", forms::Integer{int32_t(part)}, ") = ",
                    forms::VbTextLiteral{text, part * valuesPerPart, valuesPerPart, 0, &jsLength});
    }
    joinVbParts(out.vb, built.vb);
    built.jsLength = jsLength;
    return built;
}

BuiltValue buildData(const Basix::String& bytes, EventScripts& out) {
    BuiltValue built;
    const bool jsParts = bytes.length() > jsDataInlineBytes;
    const bool vbParts = bytes.length() > vbInlineTerms;  // one term per byte
    if (!jsParts && !vbParts) return built;
    const forms::Name name = newVariableName(VariableKind::data);
    const std::size_t parts = partCount(bytes.length());
    // What a part's line holds beside its values, at most.
    const std::size_t partLine = 80 + 4 * std::size_t(out.level());
    if (jsParts) {
        built.js = name;
        out.js.expect(forms::JsDataValues{bytes}.most() + parts * partLine);
        out.js.line("var ", name, " = [];");
        for (std::size_t part = 0; part < parts; ++part) {
            out.js.line(name, "[", forms::Integer{int32_t(part)}, "] = String.fromCharCode( ",
                        forms::JsDataValues{bytes, part * valuesPerPart, valuesPerPart}, " );");
        }
        out.js.line(name, " = ", name, ".join( \"\" );");
    }
    if (vbParts) {
        built.vb = name;
        out.vb.expect(forms::VbDataValues{bytes}.most() + parts * partLine);
        startVbParts(out.vb, name, parts);
        for (std::size_t part = 0; part < parts; ++part) {
            out.vb.line(name, "(", forms::Integer{int32_t(part)}, ") = ",
                        forms::VbDataValues{bytes, part * valuesPerPart, valuesPerPart});
        }
        joinVbParts(out.vb, name);
    }
    return built;
}
