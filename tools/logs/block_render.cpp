/*
 * Turns an event into the script text of a log block, in JavaScript, VBScript or Python. A tree
 * walk goes through descriptors, lists and references, and each container writes its own creation
 * line, then the lines of its contents. Every put's arguments are gathered in a separate string
 * while nested values write their lines to the shared buffer, so whatever a statement uses is
 * already written above it. Variable numbers come from running counters and id names from a table
 * kept per event, which makes the order of the calls part of the output. Finished lines reach the
 * caller's sink in large chunks. The free functions at the end share the id and literal spelling
 * and work out the counters a repeat rendering must start from.
 */
#include "tools/logs/block_render.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <charconv>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "basix/utf8.h"
#include "forms/bounds.h"
#include "forms/cleaned_name.h"
#include "forms/data_values.h"
#include "forms/fixed_number.h"
#include "forms/literals.h"
#include "forms/statements.h"
#include "forms/type_code_text.h"
#include "forms/value_parts.h"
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

using forms::jsDataInlineBytes;
using forms::valuesPerPart;
using forms::vbInlineTerms;
using forms::vbTextTerms;
namespace put = forms::put;
namespace parts = forms::parts;

// Buffer size, 1 MiB, past which the text goes to the sink. It is checked only at line ends, so a
// chunk holds whole lines and may run somewhat over.
constexpr std::size_t flushAt = 1 << 20;

// dialect() and the free functions turn a ScriptKind into a Dialect by its number alone, so the
// two enums must keep the same values.
static_assert(int(ScriptKind::JavaScript) == int(forms::Dialect::JavaScript) &&
              int(ScriptKind::VBScript) == int(forms::Dialect::VBScript) &&
              int(ScriptKind::Python) == int(forms::Dialect::Python));

// What a null object, list or reference reads as. A reference to it, not a
// temporary: a conditional of a value and a temporary would copy the value,
// and the parameters of a step are found by the address of what they stand for.
template <class T>
const T& nothing() {
    // A static lives to the end of the program, so the reference returned stays valid for as long
    // as the rendering needs it.
    static const T empty{};
    return empty;
}

// Holds the state of one rendering. A statement is written as start, appends, end on one buffer,
// so nothing that writes lines of its own (declare, descriptor, list, reference, a value in parts)
// may be called between start and end. Call those first and keep the names they return.
class Renderer {
public:
    // The registry, options and sink are kept by reference and must outlive the renderer. The
    // counters are copied, so numbering here leaves the caller's options as they were.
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
    forms::Dialect dialect() const { return forms::Dialect(int(kind_)); }

    // Python gives leading spaces a meaning, so there the nesting level adds none and only the
    // common indent is written. With an indent of 4 and level 2, JavaScript and VBScript lines
    // start with 12 spaces, Python lines with 4.
    std::string& start(int level) {
        out_.append(options_.indent, ' ');
        if (!py()) out_.append(std::size_t(level) * 4, ' ');
        return out_;
    }
    // Ends the line with CR LF whatever the platform, and is the one place where a long rendering
    // is handed on before its end.
    void end() {
        out_ += "\r\n";
        if (out_.size() >= flushAt) finish();
    }
    void line(int level, std::string_view text) {
        start(level) += text;
        end();
    }
    // Gives the current number and moves the counter on: at 7 the name ends in 7 and the next one
    // in 8. After INT32_MAX it goes back to 1, which avoids signed overflow and keeps clear of 0,
    // the mark of a kind that does not appear.
    std::string take(Counter counter) {
        int32_t& n = counters_[std::size_t(counter)];
        std::string name = std::string(forms::numberedPrefixes[std::size_t(counter)]) + std::to_string(n);
        n = n == INT32_MAX ? 1 : n + 1;
        return name;
    }

    void literal(std::string& out, std::u16string_view text) {
        if (vb()) forms::appendVbTextLiteral(out, text);
        else if (py()) forms::appendPyLiteral(out, text);
        else forms::appendJsLiteral(out, text);
    }

    std::string declare(TypeId id, int level);
    std::string descriptor(const Descriptor& descriptor, int level);
    // The parameter that stands for a value or reference element, if any.
    const std::string* parameterOf(const void* leaf) const {
        // The lookup goes by address, so the event rendered must be the very object the parameters
        // were collected from. In a copy of it no leaf would be found.
        return options_.parameters ? options_.parameters->of(leaf) : nullptr;
    }
    std::string list(const List& list, int level);
    std::string reference(const Reference& reference, int level);
    void value(const std::string& owner, const std::string* key, std::size_t index, const Value& value, int level);
    // The text argument: inline, or (VBScript, past its bound) built in parts first.
    void textArgument(std::string& arg, std::u16string_view text, int level);
    void dataArgument(std::string& arg, const std::vector<uint8_t>& data, int level);
    // "DIM {name}" and "ReDim {name}({parts - 1})".
    void vbStartParts(const std::string& name, std::size_t parts, int level) {
        line(level, std::string(forms::vbDim) + name);
        // A VBScript array bound is the highest index, counted from 0, so three parts are declared
        // with a bound of 2.
        line(level, std::string(parts::vbReDim) + name + std::string(parts::vbBoundOpen) + std::to_string(parts - 1) +
                        std::string(parts::vbBoundClose));
    }
    void putLine(int level, const std::string& owner, const forms::PutMethod* method, const std::string& args,
                 bool inexpressible);

    // The id whose text `id` is written with.
    TypeId textOf(TypeId id) const;
    // The new entry of `id`, named by its readable name where there is one.
    const IdNames<TypeId>::Entry& named(TypeId id) {
        std::u16string text = typeIdText(textOf(id), runtimeIds_);
        const std::u16string* readable = options_.names ? options_.names->nameFor(text) : nullptr;
        // The entry is filed under the id itself, not under the id its text comes from. Twins
        // therefore get an entry each, with the same text.
        return names_.add(id, std::move(text), readable);
    }

    const simhost::RuntimeIdRegistry& runtimeIds_;
    ScriptKind kind_;
    const RenderOptions& options_;
    const TextSink& sink_;
    Counters counters_;
    // Lives as long as the renderer, and renderEvent makes a new one per event, so no name carries
    // over from one event to the next.
    IdNames<TypeId> names_;
    std::string out_;
};

// Looks one step into the twins table: if it maps 12 to 9, id 12 is written with the text of 9. An
// id that is not in the table, or any id when there is no table, keeps its own text.
TypeId Renderer::textOf(TypeId id) const {
    if (!options_.twins) return id;
    const auto twin = options_.twins->find(id);
    return twin == options_.twins->end() ? id : twin->second;
}

// Writes a declaration line at each use of an id, even one already declared, and returns the
// variable's name. When options_.ids is set it writes no line and returns that table's marker
// instead. As it may write a line, call it before starting the statement that uses the name.
std::string Renderer::declare(TypeId id, int level) {
    // A script that declares its ids once names them when the step takes
    // its place.
    if (options_.ids) return options_.ids->marker(id, [&] { return typeIdText(textOf(id), runtimeIds_); });
    // Ids from firstFourCharCode up are packed characters and take the character id call. Lower
    // ones are registered names and take the string id call.
    const bool code = id >= firstFourCharCode;
    // The text is looked up once per id and event.
    const IdNames<TypeId>::Entry* known = names_.find(id);
    const bool first = known == nullptr;
    const IdNames<TypeId>::Entry& entry = known ? *known : named(id);
    const std::string& name = entry.name;
    std::string& out = start(level);
    // The Dim goes out only with the first declaration of an id, and later ones just assign to the
    // variable again. The Dim is a line of its own, so the assignment needs a fresh start. `out`
    // still refers to the same buffer even if end() has just emptied it.
    if (vb() && first) {
        out += forms::vbDim;
        out += name;
        end();
        start(level);
    }
    appendIdDeclaration(out, kind_, name, entry.text, code);
    end();
    return name;
}

// Writes the descriptor's creation and its entries, and returns its variable for the caller's put
// or call.
std::string Renderer::descriptor(const Descriptor& descriptor, int level) {
    // The number is taken before any entry is rendered, so a container is numbered below what it
    // holds: an outer descriptor with number 5 has its first nested one as 6.
    const std::string name = take(Counter::desc);
    if (js()) {
        line(level, std::string(forms::jsVar) + name + std::string(forms::madeDescriptor.js));
    } else if (vb()) {
        line(level, std::string(forms::vbDim) + name);
        line(level, std::string(forms::vbSet) + name + std::string(forms::madeDescriptor.vb));
    } else {
        line(level, name + std::string(forms::madeDescriptor.py));
    }
    for (std::size_t i = 0; i < descriptor.entries.size(); ++i) {
        const auto& [key, v] = descriptor.entries[i];
        // The key is declared before its value is rendered, so its line stands above all the lines
        // a nested value writes.
        const std::string keyName = declare(key, level);
        value(name, &keyName, i, v, level);
    }
    return name;
}

// Works as descriptor() does but without keys. An item's index is passed along only to name it in
// the comment that replaces a value no method can put.
std::string Renderer::list(const List& list, int level) {
    const std::string name = take(Counter::list);
    if (js()) {
        line(level, std::string(forms::jsVar) + name + std::string(forms::madeList.js));
    } else if (vb()) {
        line(level, std::string(forms::vbDim) + name);
        line(level, std::string(forms::vbSet) + name + std::string(forms::madeList.vb));
    } else {
        line(level, name + std::string(forms::madeList.py));
    }
    for (std::size_t i = 0; i < list.items.size(); ++i) value(name, nullptr, i, list.items[i], level);
    return name;
}

// Each element becomes one put on the reference. Its arguments start with the desired class,
// declared first whatever the form, and the form decides what follows and which method is called.
std::string Renderer::reference(const Reference& reference, int level) {
    const std::string name = take(Counter::ref);
    if (js()) {
        line(level, std::string(forms::jsVar) + name + std::string(forms::madeReference.js));
    } else if (vb()) {
        line(level, std::string(forms::vbDim) + name);
        line(level, std::string(forms::vbSet) + name + std::string(forms::madeReference.vb));
    } else {
        line(level, name + std::string(forms::madeReference.py));
    }
    for (const ReferenceElement& element : reference.elements) {
        const std::string className = declare(element.desiredClass, level);
        // A parameter stands for the element's last argument: the enumerated value, the number or
        // the name. The class and property forms do not use it.
        const std::string* parameter = parameterOf(&element);
        std::string args = className;
        const forms::PutMethod* method = nullptr;
        switch (element.form) {
        case codes::formClass: method = &put::elementClass; break;
        case codes::formEnumerated: {
            // Two statements, not one expression: each declare may write a line, and C++ leaves
            // the order of calls within a sum open. This way the type's line always comes before
            // the value's.
            const std::string typeName = declare(element.enumType, level);
            const std::string valueName = parameter ? *parameter : declare(element.enumValue, level);
            args += std::string(forms::argumentSeparator) + typeName + std::string(forms::argumentSeparator) + valueName;
            method = &put::elementEnumerated;
            break;
        }
        case codes::formIdentifier:
        case codes::formIndex:
        case codes::formOffset:
            method = element.form == codes::formIdentifier ? &put::elementIdentifier
                     : element.form == codes::formIndex    ? &put::elementIndex
                                                           : &put::elementOffset;
            args += forms::argumentSeparator;
            if (parameter) args += *parameter;
            else appendInteger(args, element.integer);
            break;
        case codes::formName:
            method = &put::elementName;
            args += forms::argumentSeparator;
            if (parameter) args += *parameter;
            else textArgument(args, element.name, level);
            break;
        case codes::formProperty:
            args += std::string(forms::argumentSeparator) + declare(element.property, level);
            method = &put::elementProperty;
            break;
        default:
            // Earlier lines may have reached the sink by now, so whoever catches this may be
            // holding the start of an event without its end.
            throw Unrenderable("a reference element of a form no script method puts");
        }
        putLine(level, name, method, args, false);
    }
    return name;
}

// Writes one put from arguments that are already complete. With `inexpressible` the same statement
// is written as a VBScript comment with a remark after it, so the line keeps its place in the
// block but does not run.
void Renderer::putLine(int level, const std::string& owner, const forms::PutMethod* method, const std::string& args,
                       bool inexpressible) {
    std::string& out = start(level);
    const forms::Dialect d = dialect();
    if (inexpressible) out += forms::vbCommentedPut;
    out += forms::putStart.in(d);
    out += owner;
    out += forms::member;
    out += method->name.in(d);
    out += forms::argumentsOpen;
    out += args;
    out += forms::callClose.in(d);
    if (inexpressible) out += forms::vbNoLiteralRemark;
    end();
}

void Renderer::textArgument(std::string& arg, std::u16string_view text, int level) {
    // The bound counts the terms of the VBScript expression, not characters. The other two
    // languages write text of any length inline.
    if (!vb() || vbTextTerms(text) <= vbInlineTerms) {
        literal(arg, text);
        return;
    }
    // Only text built in parts takes a number; inline text leaves the counter alone.
    const std::string name = take(Counter::text);
    const std::size_t parts = forms::partCount(text.size());
    vbStartParts(name, parts, level);
    for (std::size_t part = 0; part < parts; ++part) {
        std::string& out = start(level);
        out += name + std::string(parts::indexOpen.vb) + std::to_string(part) + std::string(parts::indexClose.vb);
        // Parts are cut by UTF-16 units, and substr shortens the last one to what is left.
        forms::appendVbTextLiteral(out, text.substr(part * valuesPerPart, valuesPerPart));
        end();
    }
    // The join assigns the whole text to the variable that held the array, so the put can use that
    // same name.
    line(level, name + std::string(parts::vbJoinOpen) + name + std::string(parts::vbJoinClose));
    arg += name;
}

// Writes at most `count` bytes from `start`, cut to what the data has: of 10 bytes, start 8 and
// count 4 give 2. Empty data, or a start at or past the end, adds nothing.
void appendJsValues(std::string& out, const std::vector<uint8_t>& data, std::size_t start, std::size_t count, std::size_t breakEvery) {
    if (start >= data.size()) return;
    forms::appendJsDataValues(out, data.data() + start, std::min(count, data.size() - start), breakEvery);
}

void appendVbValues(std::string& out, const std::vector<uint8_t>& data, std::size_t start, std::size_t count) {
    if (start >= data.size()) return;
    forms::appendVbDataValues(out, data.data() + start, std::min(count, data.size() - start));
}

// The values are spelled as in JavaScript. The opening and closing go out even around empty data,
// so the argument is never blank.
void appendPyValues(std::string& out, const std::vector<uint8_t>& data, std::size_t start, std::size_t count) {
    out += forms::pyBytesOpen;
    appendJsValues(out, data, start, count, 0);
    out += forms::pyBytesClose;
}

// Data is inline up to a bound and built in parts past it. VBScript has its own bound, while
// Python shares JavaScript's. In parts, the lines that build the variable are written here and
// only its name is added to `arg`.
void Renderer::dataArgument(std::string& arg, const std::vector<uint8_t>& data, int level) {
    // Both bounds are tested in every language because the number depends on either. Data past
    // vbInlineTerms but within jsDataInlineBytes is inline in JavaScript, yet still uses up a data
    // number, so later data variables have the same numbers in all three. renderCounters relies on
    // this.
    const bool jsParts = data.size() > jsDataInlineBytes;
    const bool vbParts = data.size() > vbInlineTerms;
    const bool parts = vb() ? vbParts : jsParts;
    // One number for the value, whichever language builds it in parts.
    const std::string name = jsParts || vbParts ? take(Counter::data) : std::string();
    if (!parts) {
        if (js()) {
            arg += forms::jsFromCharCode;
            appendJsValues(arg, data, 0, data.size(), forms::jsDataValuesPerLine);
            arg += forms::argumentsClose;
        } else if (vb()) {
            // The values of empty data would add nothing and leave the put without its argument,
            // so an empty text is written.
            if (data.empty()) arg += forms::vbEmptyText;
            else appendVbValues(arg, data, 0, data.size());
        } else {
            appendPyValues(arg, data, 0, data.size());
        }
        return;
    }
    const std::size_t count = forms::partCount(data.size());
    if (js()) line(level, std::string(forms::jsVar) + name + std::string(parts::jsMade));
    else if (vb()) vbStartParts(name, count, level);
    else line(level, name + std::string(parts::pyMade));
    for (std::size_t part = 0; part < count; ++part) {
        std::string& out = start(level);
        const forms::Dialect d = dialect();
        if (js()) {
            out += name + std::string(parts::indexOpen.in(d)) + std::to_string(part) + std::string(parts::indexClose.in(d));
            out += forms::jsFromCharCode;
            appendJsValues(out, data, part * valuesPerPart, valuesPerPart, 0);
            out += forms::jsStatementEnd;
        } else if (vb()) {
            out += name + std::string(parts::indexOpen.in(d)) + std::to_string(part) + std::string(parts::indexClose.in(d));
            appendVbValues(out, data, part * valuesPerPart, valuesPerPart);
        } else {
            out += name + std::string(parts::pyAppend);
            appendPyValues(out, data, part * valuesPerPart, valuesPerPart);
            out += forms::argumentsClose;
        }
        end();
    }
    if (js()) line(level, name + std::string(forms::assigned) + name + std::string(parts::jsJoin));
    else if (vb()) line(level, name + std::string(parts::vbJoinOpen) + name + std::string(parts::vbJoinClose));
    else line(level, name + std::string(parts::pyJoinOpen) + name + std::string(forms::argumentsClose));
    arg += name;
}

void appendNumber(std::string& out, double number, ScriptKind kind) {
    // Only Python has spellings here for numbers that are not finite. NaN is tested first: `NaN >
    // 0` is false, so it would otherwise come out as minus infinity.
    if (kind == ScriptKind::Python && !std::isfinite(number)) {
        out += std::isnan(number) ? forms::pyNaN : number > 0 ? forms::pyInfinity : forms::pyMinusInfinity;
        return;
    }
    forms::appendFixedNumber(out, number);
}

// Renders one value as a put on `owner`, with a key for a descriptor's entry and a null key for a
// list's item. The arguments collect in `args`, apart from the output buffer, so nested values can
// write all their lines before the put line is begun.
void Renderer::value(const std::string& owner, const std::string* key, std::size_t index, const Value& v, int level) {
    const std::string* parameter = parameterOf(&v);
    std::string args = key ? *key + std::string(forms::argumentSeparator) : std::string();
    const forms::PutMethod* method = nullptr;
    bool inexpressible = false;
    switch (v.type) {
    case codes::integer:
        method = &put::integer;
        if (parameter) args += *parameter;
        else appendInteger(args, v.integer);
        break;
    case codes::floating:
    case codes::unitFloat:
        if (v.type == codes::unitFloat) {
            args += declare(v.unit, level) + std::string(forms::argumentSeparator);
            method = &put::unitFloat;
        } else {
            method = &put::floating;
        }
        // VBScript has no literal for infinity or NaN, so such a put is commented out. A parameter
        // takes the literal's place, and then the line stays live.
        inexpressible = vb() && !std::isfinite(v.number) && !parameter;
        if (parameter) args += *parameter;
        else appendNumber(args, v.number, kind_);
        break;
    case codes::boolean:
        method = &put::boolean;
        if (parameter) args += *parameter;
        else args += forms::booleanValue(dialect(), v.boolean);
        break;
    case codes::text:
        method = &put::text;
        if (parameter) args += *parameter;
        else textArgument(args, v.text, level);
        break;
    case codes::enumerated: {
        const std::string typeName = declare(v.enumType, level);
        const std::string valueName = parameter ? *parameter : declare(v.enumValue, level);
        args += typeName + std::string(forms::argumentSeparator) + valueName;
        method = &put::enumerated;
        break;
    }
    case codes::reference:
        args += reference(v.reference ? *v.reference : nothing<Reference>(), level + 1);
        method = &put::reference;
        break;
    case codes::object:
    case codes::globalObject: {
        // The nested descriptor is rendered before the class is declared, so the class's line
        // comes after all the nested ones, right above the put. A null object still gets an empty
        // descriptor and uses up a number.
        const std::string nested = descriptor(v.object ? *v.object : nothing<Descriptor>(), level + 1);
        args += declare(v.classId, level) + std::string(forms::argumentSeparator) + nested;
        method = &put::object;
        break;
    }
    case codes::typeClass:
    case codes::globalClass:
        args += parameter ? *parameter : declare(v.classId, level);
        method = &put::classValue;
        break;
    case codes::list:
        args += list(v.list ? *v.list : nothing<List>(), level + 1);
        method = &put::list;
        break;
    case codes::alias:
    case codes::path:
        if (!v.path) throw Unrenderable("a path value with no file behind it");
        // The automation server spells a list's path method apart.
        method = key ? &put::path : &put::listPath;
        // JavaScript wraps the path in a file object and writes it as a literal of any length. The
        // others pass plain text, which VBScript may build in parts.
        if (js()) {
            args += forms::jsFileOpen;
            if (parameter) args += *parameter;
            else forms::appendJsLiteral(args, *v.path);
            args += forms::argumentsClose;
        } else if (parameter) {
            args += *parameter;
        } else {
            textArgument(args, *v.path, level);
        }
        break;
    case codes::rawData:
        method = &put::data;
        dataArgument(args, v.data, level);
        break;
    default: {
        // A value no script method puts: a comment in the put line's place.
        std::string& out = start(level);
        out += forms::commentStart.in(dialect());
        out += owner + std::string(forms::skippedStart);
        // A descriptor's entry is named by its key's variable, which was declared just above, and
        // a list's item by its index from 0.
        if (key) out += *key;
        else out += std::string(forms::skippedItem) + std::to_string(index);
        out += forms::skippedType;
        char room[forms::typeCodeTextCapacity];
        out += forms::typeCodeText(v.type, room);
        out += forms::skippedEnd;
        end();
        return;
    }
    }
    putLine(level, owner, method, args, inexpressible);
}

// The event's id is declared before anything else, so it is the block's first id declaration, the
// one eventIdText reads. The descriptor follows, and the call that uses both comes last.
void Renderer::event(const simhost::Event& event) {
    if (options_.wholeBlock) {
        line(0, std::string(forms::commentMarker.in(dialect())) + std::string(forms::headerRule));
        if (vb())
            for (const std::string_view preambleLine : forms::vbPreamble) line(0, preambleLine);
    }
    const std::string eventName = declare(event.id, 0);
    std::string descName;
    if (event.descriptor) descName = descriptor(*event.descriptor, 1);
    std::string& out = start(0);
    const forms::Dialect d = dialect();
    out += forms::executeCall.in(d);
    out += eventName;
    out += forms::argumentSeparator;
    // A missing descriptor and an empty one differ: a missing one passes the language's word for
    // none, while an empty one is created and passed by name.
    out += event.descriptor ? std::string_view(descName) : forms::noDescriptor.in(d);
    out += forms::argumentSeparator;
    out += options_.dialogMode.empty() ? forms::recordedDialogMode.in(d) : std::string_view(options_.dialogMode);
    out += forms::callClose.in(d);
    end();
    if (options_.wholeBlock) {
        // An empty line closes a whole block and keeps it apart from what is written next.
        out_ += "\r\n";
    }
    finish();
}

// Walks the values in the order the blocks write them.
template <class Visit>
void walk(const Value& v, const Visit& visit) {
    // A value is visited before its contents, entries and items in their stored order. Reference
    // elements are not visited.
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
        // Takes the bytes from the highest down, one UTF-16 unit each, and stops at a zero byte:
        // 0x41424344 gives ABCD and 0x41420000 gives AB.
        for (int shift = 24; shift >= 0; shift -= 8) {
            const char16_t unit = char16_t((id >> shift) & 0xFF);
            if (unit == 0) break;
            text += unit;
        }
        return text;
    }
    // An id the registry does not know gives an empty text. A known name is cut by UTF-8 bytes,
    // before decoding, so the limit does not count characters.
    const std::string* name = runtimeIds.nameOf(id);
    if (!name) return text;
    // The plug-in asks for no more of a name than this.
    return Basix::utf8::decode(std::string_view(*name).substr(0, forms::maxRuntimeNameBytes));
}

std::string cleanedName(std::u16string_view text) { return forms::cleanedText(text); }

// When this returns, all the text has gone to the sink. If Unrenderable is thrown, whatever was
// still in the buffer is dropped.
void renderEvent(const simhost::Event& event, const simhost::RuntimeIdRegistry& runtimeIds, ScriptKind kind,
                 const RenderOptions& options, const TextSink& sink) {
    Renderer renderer(runtimeIds, kind, options, sink);
    renderer.event(event);
}

// Gives the counters to render an event with so that its numbers match the block it was parsed
// from, where `parsed` holds the first number of each kind shown there.
Counters renderCounters(const simhost::Event& event, Language language, const Counters& parsed) {
    Counters counters = parsed;
    // A kind the block does not show has no number to continue from, so it starts at 1.
    for (int32_t& n : counters)
        if (n == 0) n = 1;
    // Tests `parsed`, not `counters`, because the loop above has already turned each 0 into 1.
    if (language != Language::JavaScript || parsed[std::size_t(Counter::data)] == 0 || !event.descriptor) return counters;
    // Data that only VBScript builds in parts took a number before the first
    // one the JavaScript block shows.
    int32_t hidden = 0;
    // The walk cannot be stopped early, so once the first data JavaScript builds in parts is met,
    // this flag makes the remaining visits do nothing.
    bool seen = false;
    walk(*event.descriptor, [&](const Value& v) {
        if (seen || v.type != codes::rawData) return;
        if (v.data.size() > jsDataInlineBytes) seen = true;
        else if (v.data.size() > vbInlineTerms) ++hidden;
    });
    // Steps back over the numbers used silently: if the block first shows data number 5 and two
    // such values came before it, rendering starts at 3 and reaches 5 at the right value.
    counters[std::size_t(Counter::data)] = parsed[std::size_t(Counter::data)] - hidden;
    return counters;
}

void appendIdExpression(std::string& out, ScriptKind kind, std::u16string_view text, bool fourCharCode) {
    const forms::Dialect d = forms::Dialect(int(kind));
    out += (fourCharCode ? forms::charIdCall : forms::stringIdCall).in(d);
    if (kind == ScriptKind::JavaScript) forms::appendJsLiteral(out, text);
    else if (kind == ScriptKind::VBScript) forms::appendVbIdentifierLiteral(out, text);
    else forms::appendPyLiteral(out, text);
    out += forms::argumentsClose;
}

// Adds only the statement, with no indent, line end or VBScript Dim; declare() supplies those
// around it.
void appendIdDeclaration(std::string& out, ScriptKind kind, std::string_view name, std::u16string_view text,
                         bool fourCharCode) {
    out += forms::assignStart.in(forms::Dialect(int(kind)));
    out += name;
    out += forms::assigned;
    appendIdExpression(out, kind, text, fourCharCode);
    if (kind == ScriptKind::JavaScript) out += ';';
}

// Writes the literal of a simple value, always inline, without taking a number or writing lines.
// Types not listed add nothing to `out`. An alias or path value must have its path set, as it is
// read here without a test.
void appendValueLiteral(std::string& out, const Value& v, ScriptKind kind) {
    switch (v.type) {
    case codes::integer: appendInteger(out, v.integer); break;
    case codes::floating:
    case codes::unitFloat: appendNumber(out, v.number, kind); break;
    case codes::boolean:
        out += forms::booleanValue(forms::Dialect(int(kind)), v.boolean);
        break;
    case codes::text:
    case codes::alias:
    case codes::path: {
        const std::u16string& text = v.type == codes::text ? v.text : *v.path;
        if (kind == ScriptKind::VBScript) forms::appendVbTextLiteral(out, text);
        else if (kind == ScriptKind::Python) forms::appendPyLiteral(out, text);
        else forms::appendJsLiteral(out, text);
        break;
    }
    default: break;
    }
}

}  // namespace logs
