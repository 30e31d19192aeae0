#include "tools/logs/block_summary.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "tools/logs/block_render.h"
#include "tools/logs/selection.h"

namespace logs {

namespace {

namespace codes = simhost::codes;

// How many values are shown, and how many units of a text or path.
constexpr std::size_t valuesShown = 3;
constexpr std::size_t textUnitsShown = 24;

void appendAscii(std::u16string& out, const char* text) {
    for (; *text; ++text) out += char16_t(*text);
}

// Controls escaped; in a quoted text also the quote and the backslash.
void appendEscaped(std::u16string& out, std::u16string_view text, bool quoted) {
    for (const char16_t unit : text) {
        if (quoted && (unit == u'"' || unit == u'\\')) {
            out += u'\\';
            out += unit;
        } else if (unit >= 0x20 && unit != 0x7F) {
            out += unit;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, unit == u'\n' ? "\\n" : unit == u'\r' ? "\\r" : unit == u'\t' ? "\\t" : "\\x%02X",
                          unsigned(unit));
            appendAscii(out, escape);
        }
    }
}

bool highSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// A text in quotes, cut to its first units (a path: its last, where the file
// name is) with "..." where it was cut; never between the two units of a pair.
void appendQuoted(std::u16string& out, std::u16string_view text, bool keepEnd) {
    out += u'"';
    if (text.size() <= textUnitsShown) {
        appendEscaped(out, text, true);
    } else if (keepEnd) {
        std::size_t from = text.size() - textUnitsShown;
        if (highSurrogate(text[from - 1])) ++from;
        appendAscii(out, "...");
        appendEscaped(out, text.substr(from), true);
    } else {
        std::size_t to = textUnitsShown;
        if (highSurrogate(text[to - 1])) --to;
        appendEscaped(out, text.substr(0, to), true);
        appendAscii(out, "...");
    }
    out += u'"';
}

// An id as the block writes it, without the trailing blanks of a code.
void appendId(std::u16string& out, TypeId id, const simhost::RuntimeIdRegistry& runtimeIds) {
    std::u16string text = typeIdText(id, runtimeIds);
    while (!text.empty() && text.back() == u' ') text.pop_back();
    appendEscaped(out, text, false);
}

void appendNumber(std::u16string& out, double value) {
    if (std::isnan(value)) return appendAscii(out, "nan");
    if (std::isinf(value)) return appendAscii(out, value < 0 ? "-inf" : "inf");
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits - 1, value);
    *result.ptr = '\0';
    appendAscii(out, digits);
}

void appendInteger(std::u16string& out, long long value) { appendAscii(out, std::to_string(value).c_str()); }

// False for a value that is not simple, and so not shown.
bool appendValue(std::u16string& out, const simhost::Value& value, const simhost::RuntimeIdRegistry& runtimeIds) {
    switch (value.type) {
    case codes::integer:
        appendInteger(out, value.integer);
        return true;
    case codes::floating:
        appendNumber(out, value.number);
        return true;
    case codes::unitFloat:
        appendNumber(out, value.number);
        out += u' ';
        appendId(out, value.unit, runtimeIds);
        return true;
    case codes::boolean:
        appendAscii(out, value.boolean ? "true" : "false");
        return true;
    case codes::text:
        appendQuoted(out, value.text, false);
        return true;
    case codes::enumerated:
        appendId(out, value.enumValue, runtimeIds);
        return true;
    case codes::alias:
    case codes::path:
        if (!value.path) return false;
        appendQuoted(out, *value.path, true);
        return true;
    default:
        return false;
    }
}

const simhost::ReferenceElement* targetElement(const simhost::Event& event) {
    if (!event.descriptor) return nullptr;
    const simhost::Value* subject = event.descriptor->find(codes::null);
    if (!subject || subject->type != codes::reference || !subject->reference || subject->reference->elements.empty())
        return nullptr;
    return &subject->reference->elements.front();
}

}  // namespace

std::string targetSummary(const simhost::Event& event, const simhost::RuntimeIdRegistry& runtimeIds) {
    const simhost::ReferenceElement* element = targetElement(event);
    if (!element) return {};
    std::u16string out;
    appendId(out, element->desiredClass, runtimeIds);
    switch (element->form) {
    case codes::formClass:
        break;
    case codes::formEnumerated:
        appendAscii(out, " by ");
        appendId(out, element->enumType, runtimeIds);
        out += u' ';
        appendId(out, element->enumValue, runtimeIds);
        break;
    case codes::formIdentifier:
        appendAscii(out, " by id ");
        appendInteger(out, element->integer);
        break;
    case codes::formIndex:
        appendAscii(out, " by index ");
        appendInteger(out, element->integer);
        break;
    case codes::formOffset:
        appendAscii(out, " by offset ");
        appendInteger(out, element->integer);
        break;
    case codes::formName:
        appendAscii(out, " by name ");
        appendQuoted(out, element->name, false);
        break;
    case codes::formProperty:
        appendAscii(out, " by property ");
        appendId(out, element->property, runtimeIds);
        break;
    default:
        appendAscii(out, " by form ");
        appendId(out, element->form, runtimeIds);
        break;
    }
    return shownId(out);
}

std::string valuesSummary(const simhost::Event& event, const simhost::RuntimeIdRegistry& runtimeIds) {
    if (!event.descriptor) return {};
    std::u16string out;
    std::size_t shown = 0;
    for (const auto& [key, value] : event.descriptor->entries) {
        if (key == codes::null) continue;
        std::u16string item;
        appendId(item, key, runtimeIds);
        item += u'=';
        if (!appendValue(item, value, runtimeIds)) continue;
        if (shown == valuesShown) {
            appendAscii(out, ", ...");
            break;
        }
        if (shown++) appendAscii(out, ", ");
        out += item;
    }
    return shownId(out);
}

}  // namespace logs
