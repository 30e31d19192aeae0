// Writing a session file in its canonical form.
#include "model/session_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "basix/utf8.h"
#include "model/session_text.h"

namespace simhost {

namespace {

// Builds the text by appending to out_, so the order of calls is the order in the file. event()
// leads to descriptor(), and from there value() recurses through nested descriptors, lists and
// references. The registry is held by reference and must outlive the writer.
class SessionWriter {
public:
    explicit SessionWriter(const RuntimeIdRegistry& ids) : ids_(ids) {}

    std::string take(const Session& session) {
        if (session.events.empty() && session.numbersTaken.empty()) return std::string(sessionText::empty);
        // Assigning, not appending, drops whatever an earlier call left in out_.
        out_ = sessionText::head;
        bool first = true;
        // The separator goes before an item rather than after it, so events and records can mix in
        // any order without a trailing one.
        auto startItem = [&] {
            if (!first) out_ += sessionText::between;
            out_ += sessionText::indent;
            first = false;
        };
        auto record = session.numbersTaken.begin();
        // Runs one step past the last event so that records standing after it are written too. A
        // record's `first` is the number of events before it: with two events, 0 puts it ahead of
        // both and 2 behind both. The single pass relies on the records being in ascending order
        // of `first`.
        for (size_t i = 0; i <= session.events.size(); ++i) {
            for (; record != session.numbersTaken.end() && record->first <= i; ++record) {
                startItem();
                out_ += writeNumbersTaken(record->second);
            }
            if (i == session.events.size()) break;
            startItem();
            event(session.events[i]);
        }
        out_ += sessionText::tail;
        return std::move(out_);
    }

    std::string takeEvent(const Event& e) {
        // A string that has been moved from holds unspecified content, so it is cleared before
        // each event.
        out_.clear();
        event(e);
        return std::move(out_);
    }

private:
    void event(const Event& e) {
        out_ += "{\"event\": ";
        typeId(e.id);
        // An event without a descriptor omits the member, while an empty descriptor is written as
        // "[]", which keeps the two apart.
        if (e.descriptor) {
            out_ += ", \"descriptor\": ";
            descriptor(*e.descriptor);
        }
        out_ += "}";
    }

    void descriptor(const Descriptor& d) {
        out_ += "[";
        for (size_t i = 0; i < d.entries.size(); ++i) {
            if (i) out_ += ", ";
            out_ += "{\"key\": ";
            typeId(d.entries[i].first);
            out_ += ", ";
            // value() writes members without braces, so the key and the value's members share one
            // object. list() supplies the braces in the same way, but without a key.
            value(d.entries[i].second);
            out_ += "}";
        }
        out_ += "]";
    }

    void list(const List& l) {
        out_ += "[";
        for (size_t i = 0; i < l.items.size(); ++i) {
            if (i) out_ += ", ";
            out_ += "{";
            value(l.items[i]);
            out_ += "}";
        }
        out_ += "]";
    }

    void reference(const Reference& r) {
        out_ += "[";
        for (size_t i = 0; i < r.elements.size(); ++i) {
            const ReferenceElement& e = r.elements[i];
            if (i) out_ += ", ";
            out_ += "{\"form\": ";
            code(e.form);
            out_ += ", \"class\": ";
            typeId(e.desiredClass);
            // The form decides which members follow; a form not named here is written with its
            // form and class alone.
            switch (e.form) {
                case codes::formEnumerated:
                    out_ += ", \"enumType\": ";
                    typeId(e.enumType);
                    out_ += ", \"value\": ";
                    typeId(e.enumValue);
                    break;
                case codes::formIdentifier:
                case codes::formIndex:
                case codes::formOffset:
                    out_ += ", \"value\": " + std::to_string(e.integer);
                    break;
                case codes::formName:
                    out_ += ", ";
                    text(e.name);
                    break;
                case codes::formProperty:
                    out_ += ", \"value\": ";
                    typeId(e.property);
                    break;
                default: break;
            }
            out_ += "}";
        }
        out_ += "]";
    }

    // The members after "key": "type" and whatever the type carries.
    void value(const Value& v) {
        static const Descriptor noDescriptor;
        static const List noList;
        static const Reference noReference;
        out_ += "\"type\": ";
        code(v.type);
        switch (v.type) {
            case codes::integer: out_ += ", \"value\": " + std::to_string(v.integer); break;
            case codes::floating:
                out_ += ", \"value\": ";
                number(v.number);
                break;
            case codes::unitFloat:
                out_ += ", \"unit\": ";
                typeId(v.unit);
                out_ += ", \"value\": ";
                number(v.number);
                break;
            case codes::boolean: out_ += v.boolean ? ", \"value\": true" : ", \"value\": false"; break;
            case codes::text:
                out_ += ", ";
                text(v.text);
                break;
            case codes::enumerated:
                out_ += ", \"enumType\": ";
                typeId(v.enumType);
                out_ += ", \"value\": ";
                typeId(v.enumValue);
                break;
            case codes::reference:
                out_ += ", \"value\": ";
                reference(v.reference ? *v.reference : noReference);
                break;
            case codes::object:
            case codes::globalObject:
                out_ += ", \"class\": ";
                typeId(v.classId);
                out_ += ", \"value\": ";
                descriptor(v.object ? *v.object : noDescriptor);
                break;
            case codes::typeClass:
            case codes::globalClass:
                out_ += ", \"value\": ";
                typeId(v.classId);
                break;
            case codes::list:
                out_ += ", \"value\": ";
                list(v.list ? *v.list : noList);
                break;
            case codes::alias:
            case codes::path:
                // A null path is written as null, which text() never produces, so it stays
                // distinct from an empty path.
                if (v.path) {
                    out_ += ", ";
                    text(*v.path);
                } else {
                    out_ += ", \"value\": null";
                }
                break;
            case codes::rawData:
                out_ += ", \"base64\": ";
                base64(v.data);
                break;
            default: break;
        }
    }

    void typeId(TypeId id) {
        // Ids from firstFourCharCode up are written as four characters. A lower one is written by
        // its registered name if it has one, because its number was given out by this registry;
        // failing that, the bare number is written.
        if (id >= firstFourCharCode) return code(id);
        if (const std::string* name = ids_.nameOf(id)) {
            out_ += "{\"string\": ";
            latin1String(*name);
            out_ += "}";
            return;
        }
        out_ += std::to_string(id);
    }

    void code(TypeId id) {
        // High byte first, so 0x6C6F6E67 gives "long". The length is passed explicitly below, so a
        // zero byte does not cut the code short.
        const char bytes[4] = {char(id >> 24), char(id >> 16), char(id >> 8), char(id)};
        latin1String(std::string_view(bytes, 4));
    }

    void latin1String(std::string_view bytes) {
        std::u16string units;
        units.reserve(bytes.size());
        // Going through uint8_t prevents sign extension where char is signed: the byte 0xE9
        // becomes U+00E9, not 0xFFE9. No unit exceeds 0xFF, so none is a surrogate, as escaped()
        // requires.
        for (char c : bytes) units += char16_t(uint8_t(c));
        out_ += '"';
        escaped(units);
        out_ += '"';
    }

    // JSON's escapes for the quote, the backslash and the controls; every
    // run between them as UTF-8. The units hold no unpaired surrogate.
    void escaped(std::u16string_view units) {
        // Start of the units not yet written. For a"b the quote at index 1 flushes a, run becomes
        // 2, and the call after the loop writes b.
        size_t run = 0;
        for (size_t i = 0; i < units.size(); ++i) {
            const char16_t unit = units[i];
            if (unit >= 0x20 && unit != '"' && unit != '\\') continue;
            Basix::utf8::encodeAppend(out_, units.substr(run, i - run));
            run = i + 1;
            switch (unit) {
                case '"': out_ += "\\\""; continue;
                case '\\': out_ += "\\\\"; continue;
                case '\b': out_ += "\\b"; continue;
                case '\f': out_ += "\\f"; continue;
                case '\n': out_ += "\\n"; continue;
                case '\r': out_ += "\\r"; continue;
                case '\t': out_ += "\\t"; continue;
                default: break;
            }
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04X", unsigned(unit));
            out_ += buffer;
        }
        Basix::utf8::encodeAppend(out_, units.substr(run));
    }

    // "value" as a string when every surrogate is paired, else "units".
    void text(const std::u16string& s) {
        // A lone surrogate has no valid UTF-8 form, so the whole string becomes numbers: the units
        // 0x61 and 0xD800 give [97, 55296].
        if (!Basix::utf8::surrogatesPaired(s)) {
            out_ += "\"units\": [";
            for (size_t i = 0; i < s.size(); ++i) {
                if (i) out_ += ", ";
                out_ += std::to_string(unsigned(s[i]));
            }
            out_ += "]";
            return;
        }
        out_ += "\"value\": \"";
        escaped(s);
        out_ += "\"";
    }

    void number(double d) {
        // JSON has no number for NaN or the infinities, so they are written as strings.
        if (std::isnan(d)) {
            out_ += "\"NaN\"";
            return;
        }
        if (std::isinf(d)) {
            out_ += d > 0 ? "\"Infinity\"" : "\"-Infinity\"";
            return;
        }
        char buffer[64];
        // Without a precision, to_chars gives the shortest digits that read back as the same
        // double, whatever the locale; 64 characters are ample for that. 2.0 comes out as "2" and
        // gets its ".0" below, while 1e+30 already has an exponent.
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
        std::string_view digits(buffer, size_t(end - buffer));
        out_ += digits;
        // Written as a whole number, -0.0 would come back as 0; a fraction keeps it a double.
        if (digits.find_first_of(".e") == std::string_view::npos) out_ += ".0";
    }

    void base64(const std::vector<uint8_t>& data) {
        out_ += '"';
        // Base64 digits and '=' need no JSON escaping, so they go straight into the quotes.
        appendBase64(out_, data);
        out_ += '"';
    }

    const RuntimeIdRegistry& ids_;
    std::string out_;
};

}  // namespace

std::string writeNumbersTaken(const NumbersTaken& taken) {
    std::string out = "{\"numbersTaken\": {";
    // Stays empty until a count has been written, so skipped zeros leave no stray comma. All zeros
    // give {"numbersTaken": {}}.
    const char* separator = "";
    for (size_t k = 0; k < numberKindCount; ++k) {
        if (taken.counts[k] == 0) continue;
        out += separator;
        out += '"';
        out += numberKindNames[k];
        out += "\": ";
        out += std::to_string(taken.counts[k]);
        separator = ", ";
    }
    return out + "}}";
}

std::string writeSession(const Session& session) {
    return SessionWriter(session.runtimeIds).take(session);
}

// `runtimeIds` must be the registry the event's ids came from, or names will be missing or wrong.
std::string writeEvent(const Event& event, const RuntimeIdRegistry& runtimeIds) {
    return SessionWriter(runtimeIds).takeEvent(event);
}

void saveSession(const std::string& path, const Session& session) {
    // The text is complete before the file is opened and truncated, so an exception while building
    // it leaves an existing file untouched.
    const std::string text = writeSession(session);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // The flush brings out errors in buffered data here; the stream's destructor would swallow
    // them.
    if (!out || !out.write(text.data(), std::streamsize(text.size())) || !out.flush())
        throw std::runtime_error("cannot write the session file " + path);
}

}  // namespace simhost
