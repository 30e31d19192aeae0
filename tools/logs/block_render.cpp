#include "tools/logs/block_render.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <charconv>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "basix/utf8.h"
#include "forms/variable_name.h"
#include "tools/logs/id_names.h"
#include "tools/logs/names_table.h"
#include "tools/logs/step_ids.h"
#include "tools/logs/step_parameters.h"
#include "tools/logs/literal_text.h"

namespace logs {

namespace {

using simhost::Descriptor;
using simhost::List;
using simhost::Reference;
using simhost::ReferenceElement;
using simhost::Value;
namespace codes = simhost::codes;

constexpr std::size_t dataValuesPerLine = 32;
constexpr std::size_t flushAt = 1 << 20;

const char* const digitWords[10] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};

// What a null object, list or reference reads as. A reference to it, not a
// temporary: a conditional of a value and a temporary would copy the value,
// and the parameters of a step are found by the address of what they stand for.
template <class T>
const T& nothing() {
    static const T empty{};
    return empty;
}

class Renderer {
public:
    Renderer(const simhost::RuntimeIdRegistry& runtimeIds, ScriptKind kind, const RenderOptions& options, const TextSink& sink)
        : runtimeIds_(runtimeIds), kind_(kind), options_(options), sink_(sink), counters_(options.counters) {}

    void event(const simhost::Event& event);
    void finish() {
        if (!out_.empty()) sink_(out_);
        out_.clear();
    }

private:
    bool js() const { return kind_ == ScriptKind::JavaScript; }
    bool vb() const { return kind_ == ScriptKind::VBScript; }
    bool py() const { return kind_ == ScriptKind::Python; }

    std::string& start(int level) {
        out_.append(options_.indent, ' ');
        if (!py()) out_.append(std::size_t(level) * 4, ' ');
        return out_;
    }
    void end() {
        out_ += "\r\n";
        if (out_.size() >= flushAt) finish();
    }
    void line(int level, std::string_view text) {
        start(level) += text;
        end();
    }
    std::string take(Counter counter, const char* prefix) {
        int32_t& n = counters_[std::size_t(counter)];
        std::string name = prefix + std::to_string(n);
        n = n == INT32_MAX ? 1 : n + 1;
        return name;
    }

    void literal(std::string& out, std::u16string_view text) {
        if (vb()) appendVbTextLiteral(out, text);
        else if (py()) appendPyLiteral(out, text);
        else appendJsLiteral(out, text);
    }

    std::string declare(TypeId id, int level);
    std::string descriptor(const Descriptor& descriptor, int level);
    // The parameter that stands for a value or reference element, if any.
    const std::string* parameterOf(const void* leaf) const {
        return options_.parameters ? options_.parameters->of(leaf) : nullptr;
    }
    std::string list(const List& list, int level);
    std::string reference(const Reference& reference, int level);
    void value(const std::string& owner, const std::string* key, std::size_t index, const Value& value, int level);
    // The text argument: inline, or (VBScript, past its bound) built in parts first.
    void textArgument(std::string& arg, std::u16string_view text, int level);
    void dataArgument(std::string& arg, const std::vector<uint8_t>& data, int level);
    void putLine(int level, const std::string& owner, const char* method, const std::string& args, bool inexpressible);

    // The id whose text `id` is written with.
    TypeId textOf(TypeId id) const;
    // The new entry of `id`, named by its readable name where there is one.
    const IdNames<TypeId>::Entry& named(TypeId id) {
        std::u16string text = typeIdText(textOf(id), runtimeIds_);
        const std::u16string* readable = options_.names ? options_.names->nameFor(text) : nullptr;
        return names_.add(id, std::move(text), readable);
    }

    const simhost::RuntimeIdRegistry& runtimeIds_;
    ScriptKind kind_;
    const RenderOptions& options_;
    const TextSink& sink_;
    Counters counters_;
    IdNames<TypeId> names_;
    std::string out_;
};

TypeId Renderer::textOf(TypeId id) const {
    if (!options_.twins) return id;
    const auto twin = options_.twins->find(id);
    return twin == options_.twins->end() ? id : twin->second;
}

std::string Renderer::declare(TypeId id, int level) {
    // A script that declares its ids once names them when the step takes
    // its place.
    if (options_.ids) return options_.ids->marker(id, [&] { return typeIdText(textOf(id), runtimeIds_); });
    const bool code = id >= firstFourCharCode;
    // The text is looked up once per id and event.
    const IdNames<TypeId>::Entry* known = names_.find(id);
    const bool first = known == nullptr;
    const IdNames<TypeId>::Entry& entry = known ? *known : named(id);
    const std::string& name = entry.name;
    std::string& out = start(level);
    if (vb() && first) {
        out += "DIM ";
        out += name;
        end();
        start(level);
    }
    appendIdDeclaration(out, kind_, name, entry.text, code);
    end();
    return name;
}

std::string Renderer::descriptor(const Descriptor& descriptor, int level) {
    const std::string name = take(Counter::desc, "desc");
    if (js()) {
        line(level, "var " + name + " = new ActionDescriptor();");
    } else if (vb()) {
        line(level, "DIM " + name);
        line(level, "SET " + name + " = CreateObject( \"Lumavex.ActionDescriptor\" )");
    } else {
        line(level, name + " = win32com.client.Dispatch( \"Lumavex.ActionDescriptor\" )");
    }
    for (std::size_t i = 0; i < descriptor.entries.size(); ++i) {
        const auto& [key, v] = descriptor.entries[i];
        const std::string keyName = declare(key, level);
        value(name, &keyName, i, v, level);
    }
    return name;
}

std::string Renderer::list(const List& list, int level) {
    const std::string name = take(Counter::list, "list");
    if (js()) {
        line(level, "var " + name + " = new ActionList();");
    } else if (vb()) {
        line(level, "DIM " + name);
        line(level, "SET " + name + " = CreateObject( \"Lumavex.ActionList\" )");
    } else {
        line(level, name + " = win32com.client.Dispatch( \"Lumavex.ActionList\" )");
    }
    for (std::size_t i = 0; i < list.items.size(); ++i) value(name, nullptr, i, list.items[i], level);
    return name;
}

std::string Renderer::reference(const Reference& reference, int level) {
    const std::string name = take(Counter::ref, "ref");
    if (js()) {
        line(level, "var " + name + " = new ActionReference();");
    } else if (vb()) {
        line(level, "DIM " + name);
        line(level, "SET " + name + " = CreateObject( \"Lumavex.ActionReference\" )");
    } else {
        line(level, name + " = win32com.client.Dispatch( \"Lumavex.ActionReference\" )");
    }
    for (const ReferenceElement& element : reference.elements) {
        const std::string className = declare(element.desiredClass, level);
        const std::string* parameter = parameterOf(&element);
        std::string args = className;
        const char* method = nullptr;
        switch (element.form) {
        case codes::formClass: method = "utClass"; break;
        case codes::formEnumerated: {
            const std::string typeName = declare(element.enumType, level);
            const std::string valueName = parameter ? *parameter : declare(element.enumValue, level);
            args += ", " + typeName + ", " + valueName;
            method = "utEnumerated";
            break;
        }
        case codes::formIdentifier:
        case codes::formIndex:
        case codes::formOffset:
            method = element.form == codes::formIdentifier ? "utIdentifier" : element.form == codes::formIndex ? "utIndex" : "utOffset";
            args += ", ";
            if (parameter) args += *parameter;
            else appendInteger(args, element.integer);
            break;
        case codes::formName:
            method = "utName";
            args += ", ";
            if (parameter) args += *parameter;
            else textArgument(args, element.name, level);
            break;
        case codes::formProperty:
            args += ", " + declare(element.property, level);
            method = "utProperty";
            break;
        default:
            throw Unrenderable("a reference element of a form no script method puts");
        }
        putLine(level, name, method, args, false);
    }
    return name;
}

void Renderer::putLine(int level, const std::string& owner, const char* method, const std::string& args, bool inexpressible) {
    std::string& out = start(level);
    if (inexpressible) out += "REM ";
    if (vb()) out += "Call ";
    out += owner;
    out += '.';
    // Methods are given without their initial: "p" in JavaScript, "P" in the
    // automation server's spelling (and "p" again for a list's path).
    const bool lower = js() || (owner.compare(0, 4, "list") == 0 && std::string_view(method) == "utPath");
    out += lower ? 'p' : 'P';
    out += method;
    out += "( ";
    out += args;
    out += " )";
    if (js()) out += ';';
    if (inexpressible) out += " -- VBScript has no literal for this value";
    end();
}

void Renderer::textArgument(std::string& arg, std::u16string_view text, int level) {
    if (!vb() || vbTextTerms(text) <= vbInlineTerms) {
        literal(arg, text);
        return;
    }
    const std::string name = take(Counter::text, "text");
    const std::size_t parts = (text.size() + valuesPerPart - 1) / valuesPerPart;
    line(level, "DIM " + name);
    line(level, "ReDim " + name + "(" + std::to_string(parts - 1) + ")");
    for (std::size_t part = 0; part < parts; ++part) {
        std::string& out = start(level);
        out += name + "(" + std::to_string(part) + ") = ";
        appendVbTextLiteral(out, text.substr(part * valuesPerPart, valuesPerPart));
        end();
    }
    line(level, name + " = Join( " + name + ", \"\" )");
    arg += name;
}

// The text of each byte value, "0" to "255", and "Chr(0)" to "ChrW(255)":
// raw data runs to megabytes, so each value is one lookup and one copy.
struct ValueTexts {
    std::array<std::array<char, 12>, 256> text{};
    std::array<uint8_t, 256> length{};
    explicit ValueTexts(bool vb) {
        for (unsigned v = 0; v < 256; ++v) {
            std::string t = vb ? (v < 0x80 ? "Chr(" : "ChrW(") + std::to_string(v) + ")" : std::to_string(v);
            std::copy(t.begin(), t.end(), text[v].begin());
            length[v] = uint8_t(t.size());
        }
    }
};

void appendJsValues(std::string& out, const std::vector<uint8_t>& data, std::size_t start, std::size_t count, std::size_t breakEvery) {
    static const ValueTexts texts(false);
    const std::size_t stop = std::min(data.size(), start + count);
    if (start >= stop) return;
    const std::size_t from = out.size();
    out.resize(from + (stop - start) * 7 + 16);
    char* p = out.data() + from;
    std::size_t sinceBreak = 0;
    for (std::size_t i = start; i < stop; ++i) {
        const uint8_t v = data[i];
        std::memcpy(p, texts.text[v].data(), 4);
        p += texts.length[v];
        if (i + 1 < stop) *p++ = ',', *p++ = ' ';
        if (breakEvery != 0 && ++sinceBreak == breakEvery) {
            *p++ = '\r', *p++ = '\n';
            sinceBreak = 0;
        }
    }
    out.resize(std::size_t(p - out.data()));
}

void appendVbValues(std::string& out, const std::vector<uint8_t>& data, std::size_t start, std::size_t count) {
    static const ValueTexts texts(true);
    const std::size_t stop = std::min(data.size(), start + count);
    if (start >= stop) return;
    const std::size_t from = out.size();
    out.resize(from + (stop - start) * 12 + 16);
    char* p = out.data() + from;
    for (std::size_t i = start; i < stop; ++i) {
        const uint8_t v = data[i];
        std::memcpy(p, texts.text[v].data(), 12);
        p += texts.length[v];
        if (i + 1 < stop) std::memcpy(p, " & ", 3), p += 3;
    }
    out.resize(std::size_t(p - out.data()));
}

void appendPyValues(std::string& out, const std::vector<uint8_t>& data, std::size_t start, std::size_t count) {
    out += "bytes( [ ";
    appendJsValues(out, data, start, count, 0);
    out += " ] ).decode( \"latin-1\" )";
}

void Renderer::dataArgument(std::string& arg, const std::vector<uint8_t>& data, int level) {
    const bool jsParts = data.size() > jsDataInlineBytes;
    const bool vbParts = data.size() > vbInlineTerms;
    const bool parts = vb() ? vbParts : jsParts;
    // One number for the value, whichever language builds it in parts.
    const std::string name = jsParts || vbParts ? take(Counter::data, "data") : std::string();
    if (!parts) {
        if (js()) {
            arg += "String.fromCharCode( ";
            appendJsValues(arg, data, 0, data.size(), dataValuesPerLine);
            arg += " )";
        } else if (vb()) {
            if (data.empty()) arg += "\"\"";
            else appendVbValues(arg, data, 0, data.size());
        } else {
            appendPyValues(arg, data, 0, data.size());
        }
        return;
    }
    const std::size_t count = (data.size() + valuesPerPart - 1) / valuesPerPart;
    if (js()) line(level, "var " + name + " = [];");
    else if (vb()) line(level, "DIM " + name), line(level, "ReDim " + name + "(" + std::to_string(count - 1) + ")");
    else line(level, name + " = []");
    for (std::size_t part = 0; part < count; ++part) {
        std::string& out = start(level);
        if (js()) {
            out += name + "[" + std::to_string(part) + "] = String.fromCharCode( ";
            appendJsValues(out, data, part * valuesPerPart, valuesPerPart, 0);
            out += " );";
        } else if (vb()) {
            out += name + "(" + std::to_string(part) + ") = ";
            appendVbValues(out, data, part * valuesPerPart, valuesPerPart);
        } else {
            out += name + ".append( ";
            appendPyValues(out, data, part * valuesPerPart, valuesPerPart);
            out += " )";
        }
        end();
    }
    if (js()) line(level, name + " = " + name + ".join( \"\" );");
    else if (vb()) line(level, name + " = Join( " + name + ", \"\" )");
    else line(level, name + " = \"\".join( " + name + " )");
    arg += name;
}

void appendNumber(std::string& out, double number, ScriptKind kind) {
    if (kind == ScriptKind::Python && !std::isfinite(number)) {
        out += std::isnan(number) ? "float( \"nan\" )" : number > 0 ? "float( \"inf\" )" : "float( \"-inf\" )";
        return;
    }
    appendFixed6(out, number);
}

void Renderer::value(const std::string& owner, const std::string* key, std::size_t index, const Value& v, int level) {
    const std::string* parameter = parameterOf(&v);
    std::string args = key ? *key + ", " : std::string();
    const char* method = nullptr;
    bool inexpressible = false;
    switch (v.type) {
    case codes::integer:
        method = "utInteger";
        if (parameter) args += *parameter;
        else appendInteger(args, v.integer);
        break;
    case codes::floating:
    case codes::unitFloat:
        if (v.type == codes::unitFloat) {
            args += declare(v.unit, level) + ", ";
            method = "utUnitDouble";
        } else {
            method = "utDouble";
        }
        inexpressible = vb() && !std::isfinite(v.number) && !parameter;
        if (parameter) args += *parameter;
        else appendNumber(args, v.number, kind_);
        break;
    case codes::boolean:
        method = "utBoolean";
        if (parameter) args += *parameter;
        else args += js() ? (v.boolean ? "true" : "false") : (v.boolean ? "True" : "False");
        break;
    case codes::text:
        method = "utString";
        if (parameter) args += *parameter;
        else textArgument(args, v.text, level);
        break;
    case codes::enumerated: {
        const std::string typeName = declare(v.enumType, level);
        const std::string valueName = parameter ? *parameter : declare(v.enumValue, level);
        args += typeName + ", " + valueName;
        method = "utEnumerated";
        break;
    }
    case codes::reference:
        args += reference(v.reference ? *v.reference : nothing<Reference>(), level + 1);
        method = "utReference";
        break;
    case codes::object:
    case codes::globalObject: {
        const std::string nested = descriptor(v.object ? *v.object : nothing<Descriptor>(), level + 1);
        args += declare(v.classId, level) + ", " + nested;
        method = "utObject";
        break;
    }
    case codes::typeClass:
    case codes::globalClass:
        args += parameter ? *parameter : declare(v.classId, level);
        method = "utClass";
        break;
    case codes::list:
        args += list(v.list ? *v.list : nothing<List>(), level + 1);
        method = "utList";
        break;
    case codes::alias:
    case codes::path:
        if (!v.path) throw Unrenderable("a path value with no file behind it");
        method = "utPath";
        if (js()) {
            args += "new File( ";
            if (parameter) args += *parameter;
            else appendJsLiteral(args, *v.path);
            args += " )";
        } else if (parameter) {
            args += *parameter;
        } else {
            textArgument(args, *v.path, level);
        }
        break;
    case codes::rawData:
        method = "utData";
        dataArgument(args, v.data, level);
        break;
    default: {
        // A value no script method puts: a comment in the put line's place.
        std::string& out = start(level);
        out += js() ? "// " : vb() ? "REM " : "# ";
        out += owner + ": skipped ";
        if (key) out += *key;
        else out += "item " + std::to_string(index);
        out += ", a value of type ";
        const char bytes[4] = {char(v.type >> 24), char(v.type >> 16), char(v.type >> 8), char(v.type)};
        bool printable = true;
        for (char b : bytes) printable = printable && b >= 0x20 && b <= 0x7E;
        static constexpr char hex[] = "0123456789ABCDEF";
        if (printable) {
            out += '\'';
            out.append(bytes, 4);
            out += "' (";
        }
        out += "0x";
        for (int shift = 28; shift >= 0; shift -= 4) out += hex[(v.type >> shift) & 0xF];
        if (printable) out += ')';
        out += " that no script method puts";
        end();
        return;
    }
    }
    putLine(level, owner, method, args, inexpressible);
}

void Renderer::event(const simhost::Event& event) {
    if (options_.wholeBlock) {
        line(0, js() ? "// =======================================================" : "REM =======================================================");
        if (vb()) {
            line(0, "DIM objApp");
            line(0, "SET objApp = CreateObject(\"Lumavex.Application\")");
            line(0, "REM Use dialog mode 3 for show no dialogs");
            line(0, "DIM dialogMode");
            line(0, "dialogMode = 3");
        }
    }
    const std::string eventName = declare(event.id, 0);
    std::string descName;
    if (event.descriptor) descName = descriptor(*event.descriptor, 1);
    std::string& out = start(0);
    if (js()) {
        out += "executeAction( " + eventName + ", " + (event.descriptor ? descName : "undefined") + ", " +
               std::string(options_.dialogMode.empty() ? std::string_view("DialogModes.NO") : options_.dialogMode) + " );";
    } else if (vb()) {
        out += "Call objApp.ExecuteAction( " + eventName + ", " + descName + ", " +
               std::string(options_.dialogMode.empty() ? std::string_view("dialogMode") : options_.dialogMode) + " )";
    } else {
        out += "objApp.ExecuteAction( " + eventName + ", " + (event.descriptor ? descName : "pythoncom.Missing") + ", " +
               std::string(options_.dialogMode.empty() ? std::string_view("dialogMode") : options_.dialogMode) + " )";
    }
    end();
    if (options_.wholeBlock) {
        out_ += "\r\n";
    }
    finish();
}

// Walks the values in the order the blocks write them.
template <class Visit>
void walk(const Value& v, const Visit& visit) {
    visit(v);
    if (v.object)
        for (const auto& entry : v.object->entries) walk(entry.second, visit);
    if (v.list)
        for (const Value& item : v.list->items) walk(item, visit);
}

template <class Visit>
void walk(const Descriptor& descriptor, const Visit& visit) {
    for (const auto& entry : descriptor.entries) walk(entry.second, visit);
}

}  // namespace

std::u16string typeIdText(TypeId id, const simhost::RuntimeIdRegistry& runtimeIds) {
    std::u16string text;
    if (id >= firstFourCharCode) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            const char16_t unit = char16_t((id >> shift) & 0xFF);
            if (unit == 0) break;
            text += unit;
        }
        return text;
    }
    const std::string* name = runtimeIds.nameOf(id);
    if (!name) return text;
    // The plug-in asks for at most 499 bytes of a name.
    return Basix::utf8::decode(std::string_view(*name).substr(0, 499));
}

std::string cleanedName(std::u16string_view text) {
    std::string name;
    for (char16_t unit : text) {
        if (unit == u' ' || unit == u'#' || unit == u'@' || unit == u'^' || unit == u'-') continue;
        if (unit >= u'0' && unit <= u'9') name += digitWords[unit - u'0'];
        else if ((unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z') || unit == u'_') name += char(unit);
        else name += '_';
    }
    return name;
}

void renderEvent(const simhost::Event& event, const simhost::RuntimeIdRegistry& runtimeIds, ScriptKind kind,
                 const RenderOptions& options, const TextSink& sink) {
    Renderer renderer(runtimeIds, kind, options, sink);
    renderer.event(event);
}

Counters renderCounters(const simhost::Event& event, Language language, const Counters& parsed) {
    Counters counters = parsed;
    for (int32_t& n : counters)
        if (n == 0) n = 1;
    if (language != Language::JavaScript || parsed[std::size_t(Counter::data)] == 0 || !event.descriptor) return counters;
    // Data that only VBScript builds in parts took a number before the first
    // one the JavaScript block shows.
    int32_t hidden = 0;
    bool seen = false;
    walk(*event.descriptor, [&](const Value& v) {
        if (seen || v.type != codes::rawData) return;
        if (v.data.size() > jsDataInlineBytes) seen = true;
        else if (v.data.size() > vbInlineTerms) ++hidden;
    });
    counters[std::size_t(Counter::data)] = parsed[std::size_t(Counter::data)] - hidden;
    return counters;
}

void appendIdExpression(std::string& out, ScriptKind kind, std::u16string_view text, bool fourCharCode) {
    if (kind == ScriptKind::JavaScript) {
        out += fourCharCode ? "charIDToTypeID( " : "stringIDToTypeID( ";
        appendJsLiteral(out, text);
    } else {
        out += fourCharCode ? "objApp.CharIDToTypeID( " : "objApp.StringIDToTypeID( ";
        if (kind == ScriptKind::VBScript) appendVbIdLiteral(out, text);
        else appendPyLiteral(out, text);
    }
    out += " )";
}

void appendIdDeclaration(std::string& out, ScriptKind kind, std::string_view name, std::u16string_view text,
                         bool fourCharCode) {
    if (kind == ScriptKind::JavaScript) out += "var ";
    out += name;
    out += " = ";
    appendIdExpression(out, kind, text, fourCharCode);
    if (kind == ScriptKind::JavaScript) out += ';';
}

void appendValueLiteral(std::string& out, const Value& v, ScriptKind kind) {
    switch (v.type) {
    case codes::integer: appendInteger(out, v.integer); break;
    case codes::floating:
    case codes::unitFloat: appendNumber(out, v.number, kind); break;
    case codes::boolean:
        out += kind == ScriptKind::JavaScript ? (v.boolean ? "true" : "false") : (v.boolean ? "True" : "False");
        break;
    case codes::text:
    case codes::alias:
    case codes::path: {
        const std::u16string& text = v.type == codes::text ? v.text : *v.path;
        if (kind == ScriptKind::VBScript) appendVbTextLiteral(out, text);
        else if (kind == ScriptKind::Python) appendPyLiteral(out, text);
        else appendJsLiteral(out, text);
        break;
    }
    default: break;
    }
}

}  // namespace logs
