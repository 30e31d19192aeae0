/*
 * Puts an event into a few words of UTF-16 text: what it acts on, some of its simple values, or
 * both. The public functions at the end make a Summary, let it append to a string and pass the
 * result through shownId. Escaping and readable names are settled when the Summary is made, so the
 * same methods serve list's columns and a script's comment. setTop tells values which descriptor's
 * `null` entry to leave out, so it has to come first. For a step, values and entry call each other
 * down through objects and lists, sharing one count of what was shown.
 */
#include "tools/logs/block_summary.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "tools/logs/block_render.h"
#include "tools/logs/names_table.h"
#include "tools/logs/selection.h"

namespace logs {

namespace {

namespace codes = simhost::codes;

// How many values are shown, and how many units of a text or path.
constexpr std::size_t valuesShown = 3;
// Counted in units of the source text, before escaping, so an escaped text can come out longer
// than this.
constexpr std::size_t textUnitsShown = 24;

// Widens byte by byte, which is right for ASCII alone; other text has to arrive as UTF-16.
void appendAscii(std::u16string& out, const char* text) {
    for (; *text; ++text) out += char16_t(*text);
}

bool highSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

void appendNumber(std::u16string& out, double value) {
    // NaN is handled first so that it comes out without the sign or detail to_chars may add to it.
    if (std::isnan(value)) return appendAscii(out, "nan");
    if (std::isinf(value)) return appendAscii(out, value < 0 ? "-inf" : "inf");
    char digits[32];
    // to_chars writes the shortest digits that read back as the same double, whatever the locale,
    // so 2.5 gives "2.5". It sets no terminator, so one byte of the buffer is held back for the
    // one appendAscii stops at.
    const auto result = std::to_chars(digits, digits + sizeof digits - 1, value);
    *result.ptr = '\0';
    appendAscii(out, digits);
}

void appendInteger(std::u16string& out, long long value) { appendAscii(out, std::to_string(value).c_str()); }

// The result points into `event` and is valid no longer than the event's descriptor. Null covers a
// missing descriptor, a `null` key of another type and a reference without elements, so callers
// need a single test.
const simhost::ReferenceElement* targetElement(const simhost::Event& event) {
    if (!event.descriptor) return nullptr;
    const simhost::Value* subject = event.descriptor->find(codes::null);
    if (!subject || subject->type != codes::reference || !subject->reference || subject->reference->elements.empty())
        return nullptr;
    return &subject->reference->elements.front();
}

// The words of a summary: list's columns escape what would break a column;
// a script's step comment shows ids by their readable names and leaves the
// escaping to the comment, which escapes every character that could end it.
class Summary {
public:
    Summary(const simhost::RuntimeIdRegistry& runtimeIds, const NamesTable* names, bool escaped)
        : runtimeIds_(runtimeIds), names_(names), escaped_(escaped) {}

    // An id as the block writes it, without the trailing blanks of a code,
    // or its readable name.
    void id(std::u16string& out, TypeId id) const {
        // The name table is asked with the full text, padding blanks included; they are trimmed
        // only when no readable name is found. So "Rds " is looked up with its blank and shown as
        // "Rds".
        std::u16string text = typeIdText(id, runtimeIds_);
        if (const std::u16string* readable = names_ ? names_->find(text) : nullptr) return escape(out, *readable, false);
        while (!text.empty() && text.back() == u' ') text.pop_back();
        escape(out, text, false);
    }

    void target(std::u16string& out, const simhost::ReferenceElement& element) const {
        id(out, element.desiredClass);
        switch (element.form) {
        case codes::formClass:
            break;
        case codes::formEnumerated:
            appendAscii(out, " by ");
            id(out, element.enumType);
            out += u' ';
            id(out, element.enumValue);
            break;
        case codes::formIdentifier:
            appendAscii(out, " by id ");
            // Id, index and offset share the element's one integer field; the form alone says how
            // to read it.
            appendInteger(out, element.integer);
            break;
        case codes::formIndex:
            appendAscii(out, " by index ");
            appendInteger(out, element.integer);
            break;
        case codes::formOffset:
            appendAscii(out, " by offset ");
            appendInteger(out, element.integer);
            break;
        case codes::formName:
            appendAscii(out, " by name ");
            quoted(out, element.name, false);
            break;
        case codes::formProperty:
            appendAscii(out, " by property ");
            id(out, element.property);
            break;
        default:
            // A form without a case here still shows its own id, so the summary does not pass it
            // off as a plain class.
            appendAscii(out, " by form ");
            id(out, element.form);
            break;
        }
    }

    // False for a value that is not simple, and so not shown.
    bool value(std::u16string& out, const simhost::Value& value) const {
        // Appends nothing when it returns false, and callers may then treat the value as a
        // container. An enumeration shows its value without its type, and a unit value reads like
        // "2.5 #Pxl".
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
            id(out, value.unit);
            return true;
        case codes::boolean:
            appendAscii(out, value.boolean ? "true" : "false");
            return true;
        case codes::text:
            quoted(out, value.text, false);
            return true;
        case codes::enumerated:
            id(out, value.enumValue);
            return true;
        case codes::alias:
        case codes::path:
            // Without a path there is nothing to quote, so the entry is passed over like a value
            // that is not simple.
            if (!value.path) return false;
            // The end is kept because a path's last units tell files apart better than its folders
            // do.
            quoted(out, *value.path, true);
            return true;
        default:
            return false;
        }
    }

    // KEY=VALUE of the simple values of `d` other than the target, up to
    // valuesShown, and at any depth of objects and lists where `nested`.
    // False once more are found than are shown.
    bool values(std::u16string& out, std::size_t& shown, const simhost::Descriptor& d, bool nested) const {
        for (const auto& [key, v] : d.entries) {
            // Compared by address: the `null` key is skipped in the top descriptor alone, and an
            // object further down still shows a simple value it has under that key.
            if (key == codes::null && &d == top_) continue;
            if (!entry(out, shown, key, v, nested)) return false;
        }
        return true;
    }

    void setTop(const simhost::Descriptor* top) { top_ = top; }

private:
    bool entry(std::u16string& out, std::size_t& shown, TypeId key, const simhost::Value& v, bool nested) const {
        // The item is built apart because the key is written before it is known whether the value
        // can be shown; if it cannot, the half-made text is dropped.
        std::u16string item;
        id(item, key);
        item += u'=';
        if (value(item, v)) {
            // The dots are written when one more simple value really turns up. Three values give
            // no dots; the fourth finds `shown` at 3, adds ", ..." and its false stops the whole
            // walk, outer levels included.
            if (shown == valuesShown) {
                appendAscii(out, ", ...");
                return false;
            }
            // Tests the old count, so the first item gets no comma before it.
            if (shown++) appendAscii(out, ", ");
            out += item;
            return true;
        }
        // True here means "go on": a value that is not simple is passed over without using up one
        // of the places.
        if (!nested) return true;
        if (v.object) return values(out, shown, *v.object, nested);
        // List items have no key of their own and repeat the list's, so a list of 1 and 2 under
        // Rds reads "Rds=1, Rds=2".
        if (v.list)
            for (const simhost::Value& item : v.list->items)
                if (!entry(out, shown, key, item, nested)) return false;
        return true;
    }

    // Controls escaped; in a quoted text also the quote and the backslash.
    void escape(std::u16string& out, std::u16string_view text, bool quotes) const {
        // Without escaping even quotes inside a quoted text stay bare, so such output is for
        // reading and cannot be split back into its parts.
        if (!escaped_) {
            out += text;
            return;
        }
        for (const char16_t unit : text) {
            if (quotes && (unit == u'"' || unit == u'\\')) {
                out += u'\\';
                out += unit;
            } else if (unit >= 0x20 && unit != 0x7F) {
                out += unit;
            } else {
                // The longest escape, such as \x1F, takes four characters and a terminator. The
                // named escapes ignore the extra argument.
                char escape[8];
                std::snprintf(escape, sizeof escape,
                              unit == u'\n' ? "\\n" : unit == u'\r' ? "\\r" : unit == u'\t' ? "\\t" : "\\x%02X", unsigned(unit));
                appendAscii(out, escape);
            }
        }
    }

    // A text in quotes, cut to its first units (a path: its last, where the
    // file name is) with "..." where it was cut; never between the two units
    // of a pair.
    void quoted(std::u16string& out, std::u16string_view text, bool keepEnd) const {
        out += u'"';
        if (text.size() <= textUnitsShown) {
            escape(out, text, true);
        } else if (keepEnd) {
            std::size_t from = text.size() - textUnitsShown;
            // If the unit before the cut opens a pair, the first kept unit is its second half, so
            // the cut moves on by one. A path of 30 units starts at 6, or at 7 if unit 5 is a high
            // surrogate.
            if (highSurrogate(text[from - 1])) ++from;
            appendAscii(out, "...");
            escape(out, text.substr(from), true);
        } else {
            std::size_t to = textUnitsShown;
            // The same care at the other end: if the last kept unit opens a pair it is dropped,
            // leaving 23 units.
            if (highSurrogate(text[to - 1])) --to;
            escape(out, text.substr(0, to), true);
            appendAscii(out, "...");
        }
        out += u'"';
    }

    // Held by reference, and the names by pointer, so both must outlive the Summary.
    const simhost::RuntimeIdRegistry& runtimeIds_;
    const NamesTable* names_;
    bool escaped_;
    const simhost::Descriptor* top_ = nullptr;
};

}  // namespace

std::string targetSummary(const simhost::Event& event, const simhost::RuntimeIdRegistry& runtimeIds) {
    const simhost::ReferenceElement* element = targetElement(event);
    if (!element) return {};
    std::u16string out;
    // No name table and escaping on: columns show ids as the blocks write them.
    Summary(runtimeIds, nullptr, true).target(out, *element);
    return shownId(out);
}

std::string valuesSummary(const simhost::Event& event, const simhost::RuntimeIdRegistry& runtimeIds) {
    if (!event.descriptor) return {};
    std::u16string out;
    std::size_t shown = 0;
    Summary summary(runtimeIds, nullptr, true);
    // Must be the address of the very descriptor handed to values, as entries are skipped by
    // comparing the two.
    summary.setTop(&*event.descriptor);
    summary.values(out, shown, *event.descriptor, false);
    return shownId(out);
}

std::string stepSummary(const simhost::Event& event, const simhost::RuntimeIdRegistry& runtimeIds,
                        const NamesTable& names) {
    Summary summary(runtimeIds, &names, false);
    std::u16string out;
    summary.id(out, event.id);
    if (const simhost::ReferenceElement* element = targetElement(event)) {
        out += u' ';
        summary.target(out, *element);
    }
    if (event.descriptor) {
        // Collected apart so that the colon appears only if some value follows it; a step with
        // just a target ends after the target.
        std::u16string values;
        std::size_t shown = 0;
        summary.setTop(&*event.descriptor);
        summary.values(values, shown, *event.descriptor, true);
        if (!values.empty()) out += u": " + values;
    }
    return shownId(out);
}

}  // namespace logs
