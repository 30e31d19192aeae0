#include "scriptgen/value_parts.h"

#include "forms/data_values.h"
#include "forms/literals.h"
#include "forms/statements.h"
#include "scriptgen/variable_names.h"

namespace {

using forms::partCount;
using forms::valuesPerPart;
namespace parts = forms::parts;
using forms::Dialect;

// A part's index, written once per part: words of constant length.
constexpr auto jsIndexOpen = forms::word<parts::indexOpen, Dialect::JavaScript>();
constexpr auto jsIndexClose = forms::word<parts::indexClose, Dialect::JavaScript>();
constexpr auto vbIndexOpen = forms::word<parts::indexOpen, Dialect::VBScript>();
constexpr auto vbIndexClose = forms::word<parts::indexClose, Dialect::VBScript>();

// "DIM {name}" and "ReDim {name}({parts - 1})": a variable that holds an array
// now and the joined value later.
void startVbParts(forms::Printer& vb, const forms::Name& name, std::size_t count) {
    vb.line(forms::vbDim, name);
    vb.line(parts::vbReDim, name, parts::vbBoundOpen, forms::Integer{int32_t(count - 1)}, parts::vbBoundClose);
}

void joinVbParts(forms::Printer& vb, const forms::Name& name) {
    vb.line(name, parts::vbJoinOpen, name, parts::vbJoinClose);
}

}  // namespace

BuiltVariables buildText(const Basix::String& text, EventScripts& out) {
    BuiltVariables built;
    // Each unit adds at most two terms, so a text this short always fits in
    // one expression, and the room of its longest escapes is small.
    if (text.length() <= (forms::vbInlineTerms - 1) / 2) return built;
    const forms::LiteralMeasure measure = forms::measureLiterals(text, forms::vbInlineTerms);
    if (measure.complete) {
        built.jsLength = measure.jsLength;
        built.vbLength = measure.vbLength;
        return built;
    }
    built.vb = newVariableName(VariableKind::text);
    built.escapes = forms::EscapeMap(text);
    const std::size_t count = partCount(text.length());
    startVbParts(out.vb, built.vb, count);
    // Writing the parts measures the JavaScript literal on the way.
    std::size_t jsLength = 2;
    forms::Integer index{0};
    for (std::size_t part = 0; part < count; ++part, index.increment()) {
        // A part may end inside a surrogate pair: VBScript joins each half
        // in by its code anyway.
        out.vb.line(built.vb, vbIndexOpen, index, vbIndexClose,
                    forms::VbTextLiteral{text, part * valuesPerPart, valuesPerPart, 0, &jsLength, &built.escapes});
    }
    joinVbParts(out.vb, built.vb);
    built.jsLength = jsLength;
    return built;
}

BuiltVariables buildData(const Basix::String& bytes, EventScripts& out) {
    BuiltVariables built;
    const bool jsParts = bytes.length() > forms::jsDataInlineBytes;
    const bool vbParts = bytes.length() > forms::vbInlineTerms;  // one term per byte
    if (!jsParts && !vbParts) return built;
    const forms::Name name = newVariableName(VariableKind::data);
    const std::size_t count = partCount(bytes.length());
    // What a part's line holds beside its values, at most.
    const std::size_t partLine = 80 + 4 * std::size_t(out.level());
    if (jsParts) {
        built.js = name;
        out.js.expect(forms::JsDataValues{bytes}.most() + count * partLine);
        out.js.line(forms::jsVar, name, parts::jsMade);
        forms::Integer index{0};
        for (std::size_t part = 0; part < count; ++part, index.increment()) {
            out.js.line(name, jsIndexOpen, index, jsIndexClose,
                        forms::word<forms::jsFromCharCode>(),
                        forms::JsDataValues{bytes, part * valuesPerPart, valuesPerPart},
                        forms::word<forms::jsStatementEnd>());
        }
        out.js.line(name, forms::assigned, name, parts::jsJoin);
    }
    if (vbParts) {
        built.vb = name;
        out.vb.expect(forms::VbDataValues{bytes}.most() + count * partLine);
        startVbParts(out.vb, name, count);
        forms::Integer index{0};
        for (std::size_t part = 0; part < count; ++part, index.increment()) {
            out.vb.line(name, vbIndexOpen, index, vbIndexClose,
                        forms::VbDataValues{bytes, part * valuesPerPart, valuesPerPart});
        }
        joinVbParts(out.vb, name);
    }
    return built;
}
