#include "tools/logs/block_parse.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <optional>
#include <string>
#include <vector>

#include "sysio/utf16.h"
#include "tools/logs/literal_text.h"

namespace logs {

namespace {

using simhost::Descriptor;
using simhost::List;
using simhost::Reference;
using simhost::ReferenceElement;
using simhost::Value;

struct Failure {
    std::string message;
};

[[noreturn]] void fail(std::string message) { throw Failure{std::move(message)}; }

bool isNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isNameChar(char c) { return isNameStart(c) || (c >= '0' && c <= '9'); }

std::string_view readName(std::string_view line, std::size_t& at) {
    const std::size_t start = at;
    if (at >= line.size() || !isNameStart(line[at])) return {};
    while (at < line.size() && isNameChar(line[at])) ++at;
    return line.substr(start, at - start);
}

// One argument of a call, as written.
struct Arg {
    enum Kind { name, integer, floating, boolean, text, file, bytes, none } kind = none;
    std::string_view variable;
    int64_t integerValue = 0;
    double number = 0;
    bool flag = false;
    std::u16string units;
    std::vector<uint8_t> data;
};

struct Var {
    enum Kind { id, desc, list, ref, data, text } kind = id;
    TypeId typeId = 0;  // an id's, as the block writes it: a twin has one of its own
    TypeId realId = 0;  // an id's, as the editor takes it
    std::shared_ptr<Descriptor> descriptor;
    std::shared_ptr<List> items;
    std::shared_ptr<Reference> reference;
    std::vector<uint8_t> bytes;
    std::u16string units;
    std::size_t parts = 0;     // parts written so far
    std::size_t expected = 0;  // VBScript: parts the ReDim made room for
    bool joined = false;
    bool used = false;  // put somewhere already
    // A descriptor's keys as the editor takes them, once it has too many to
    // look through.
    std::unique_ptr<std::unordered_set<TypeId>> keys;
};

// Codes with a zero byte before another byte, which no text declares: the
// ids of twins of codes (texts of fewer than three characters have several
// codes, 'AB\0\0' and 'AB\0C' alike).
constexpr TypeId firstCodeTwin = 0x21000001, lastCodeTwin = 0x2100FFFF;

class Interpreter {
public:
    Interpreter(Language language, simhost::RuntimeIdRegistry& runtimeIds)
        : js_(language == Language::JavaScript), runtimeIds_(runtimeIds) {}

    void statement(std::string_view line);
    // The line of the statement to come, for warnings.
    void setLine(uint64_t line) { line_ = line; }
    bool done() const { return done_; }
    simhost::Event& event() { return event_; }
    Counters& counters() { return counters_; }
    const IdTwins& twins() const { return twins_; }
    bool repeatedKeys() const { return repeatedKeys_; }
    std::vector<BlockWarning>& warnings() { return warnings_; }

private:
    Var& lookup(std::string_view name) {
        auto found = vars_.find(std::string(name));
        if (found == vars_.end()) fail("the variable " + std::string(name) + " is used before it is set");
        return found->second;
    }
    Var& lookup(std::string_view name, Var::Kind kind, const char* what) {
        Var& var = lookup(name);
        if (var.kind != kind) fail(std::string(name) + " is not " + what);
        return var;
    }
    TypeId idArg(const Arg& arg) {
        if (arg.kind != Arg::name) fail("expected an id variable");
        return lookup(arg.variable, Var::id, "an id").typeId;
    }

    void declareId(std::string_view name, bool runtime, const std::u16string& text);
    TypeId twinId(TypeId real);
    TypeId realOf(TypeId id) const;
    void noteKey(Var& target, std::string_view owner, std::string_view keyName, TypeId key);
    void newObject(std::string_view name, Var::Kind kind);
    void count(std::string_view name, Var::Kind kind);
    Arg readArg(std::string_view line, std::size_t& at);
    std::vector<Arg> readArgs(std::string_view line, std::size_t& at);
    std::u16string textArg(const Arg& arg);
    std::vector<uint8_t> dataArg(Arg& arg);
    void put(std::string_view owner, std::string_view method, std::vector<Arg>& args);
    void putElement(Reference& reference, std::string_view method, std::vector<Arg>& args);
    Value value(std::string_view method, std::vector<Arg>& args, std::size_t first);
    void execute(std::vector<Arg>& args);
    void skipped(std::string_view comment);
    void part(std::string_view name, std::size_t index, std::string_view line, std::size_t at);
    void join(std::string_view name);
    void jsStatement(std::string_view line);
    void vbStatement(std::string_view line);

    bool js_;
    simhost::RuntimeIdRegistry& runtimeIds_;
    std::unordered_map<std::string, Var> vars_;
    simhost::Event event_;
    Counters counters_{};
    bool done_ = false;
    uint64_t line_ = 0;
    // The first id variable of each id, by the id as the editor takes it.
    std::unordered_map<TypeId, std::string_view> holders_;
    IdTwins twins_;
    TypeId nextCodeTwin_ = firstCodeTwin;
    TypeId nextRuntimeTwin_ = firstFourCharCode - 1;
    bool repeatedKeys_ = false;
    std::vector<BlockWarning> warnings_;
};

void Interpreter::declareId(std::string_view name, bool runtime, const std::u16string& text) {
    if (name.substr(0, 2) != "id") fail("an id variable whose name does not start with \"id\"");
    TypeId id = 0;
    if (runtime) {
        const std::optional<std::string> bytes = sysio::utf8Of(text);
        if (!bytes) fail("a runtime id name with an unpaired surrogate, which no name the editor gives reads as");
        id = runtimeIds_.registerName(*bytes);
    } else {
        if (text.empty() || text.size() > 4) fail("a four-character code of " + std::to_string(text.size()) + " characters");
        for (std::size_t i = 0; i < 4; ++i) {
            const char16_t unit = i < text.size() ? text[i] : 0;
            if (i < text.size() && (unit == 0 || unit > 0xFF)) fail("a four-character code with a character that is not one byte");
            id = (id << 8) | unit;
        }
        if (id < firstFourCharCode) fail("a four-character code below 0x20202020, which the plug-in writes as a runtime id");
    }
    Var& var = vars_[std::string(name)];
    // The plug-in declares an id again, in the same words, where it comes again.
    if (var.kind == Var::id && var.typeId != 0 && var.realId == id) return;
    var = Var{};
    var.kind = Var::id;
    var.realId = id;
    var.typeId = id;
    const auto [holder, isNew] = holders_.emplace(id, name);
    if (!isNew && holder->second != name) {
        // Another variable of the same text: the plug-in had two ids there.
        var.typeId = twinId(id);
        twins_.emplace(var.typeId, id);
    }
}

TypeId Interpreter::twinId(TypeId real) {
    if (real >= firstFourCharCode) {
        if (nextCodeTwin_ > lastCodeTwin) fail("more ids of one text than a block is read with");
        return nextCodeTwin_++;
    }
    // From the top down: the registry gives numbers out from the bottom.
    while (runtimeIds_.nameOf(nextRuntimeTwin_) != nullptr) --nextRuntimeTwin_;
    return nextRuntimeTwin_--;
}

TypeId Interpreter::realOf(TypeId id) const {
    const auto twin = twins_.find(id);
    return twin == twins_.end() ? id : twin->second;
}

// A key put into a descriptor that holds it already (as the editor takes
// ids) is one key to the editor, which keeps the later value: a warning, not
// a fault, since the plug-in writes what the host gave it.
void Interpreter::noteKey(Var& target, std::string_view owner, std::string_view keyName, TypeId key) {
    constexpr std::size_t scanned = 16;
    const TypeId real = realOf(key);
    const auto& entries = target.descriptor->entries;
    bool repeated = false;
    if (target.keys) {
        repeated = !target.keys->insert(real).second;
    } else {
        for (const auto& entry : entries)
            if (realOf(entry.first) == real) repeated = true;
        if (entries.size() >= scanned) {
            target.keys = std::make_unique<std::unordered_set<TypeId>>();
            for (const auto& entry : entries) target.keys->insert(realOf(entry.first));
            target.keys->insert(real);
        }
    }
    if (!repeated) return;
    repeatedKeys_ = true;
    std::string what = "warning: " + std::string(owner) + " is given the key " + std::string(keyName);
    if (key != real) what += " (the text of " + std::string(holders_[real]) + ")";
    what += " a second time; the editor takes them as one key and keeps the later value";
    warnings_.push_back(BlockWarning{line_, std::move(what)});
}

void Interpreter::count(std::string_view name, Var::Kind kind) {
    static constexpr const char* prefixes[] = {"", "desc", "list", "ref", "data", "text"};
    const std::string_view prefix = prefixes[kind];
    if (name.substr(0, prefix.size()) != prefix) fail(std::string(name) + " is not a name the plug-in gives this kind");
    std::size_t at = prefix.size();
    int64_t number = 0;
    if (!readInteger(name, at, number) || at != name.size() || number < 1 || number > INT32_MAX)
        fail(std::string(name) + " is not a name the plug-in gives this kind");
    int32_t& first = counters_[std::size_t(kind) - 1];
    if (first == 0) first = int32_t(number);
    if (vars_.count(std::string(name)) != 0) fail(std::string(name) + " is set a second time");
}

void Interpreter::newObject(std::string_view name, Var::Kind kind) {
    count(name, kind);
    Var var;
    var.kind = kind;
    if (kind == Var::desc) var.descriptor = std::make_shared<Descriptor>();
    if (kind == Var::list) var.items = std::make_shared<List>();
    if (kind == Var::ref) var.reference = std::make_shared<Reference>();
    vars_.emplace(std::string(name), std::move(var));
}

// JavaScript raw data values: "n, n, ..." with a line break (CR LF) after some.
bool readDataValues(std::string_view line, std::size_t& at, std::vector<uint8_t>& out) {
    out.clear();
    if (line.substr(at, 2) == " )") return true;
    const char* p = line.data() + at;
    const char* const end = line.data() + line.size();
    // Each value takes at least three characters ("0, "): room for all of
    // them at once, so the loop writes through a pointer.
    out.resize(std::size_t(end - p) / 3 + 2);
    uint8_t* write = out.data();
    for (;;) {
        // Plain digits, no sign, no leading zero: three at most.
        if (p >= end || unsigned(*p - '0') >= 10) return false;
        unsigned v = unsigned(*p++ - '0');
        if (p < end && unsigned(*p - '0') < 10) {
            if (v == 0) return false;
            v = v * 10 + unsigned(*p++ - '0');
            if (p < end && unsigned(*p - '0') < 10) {
                v = v * 10 + unsigned(*p++ - '0');
                if (v > 255 || (p < end && unsigned(*p - '0') < 10)) return false;
            }
        }
        *write++ = uint8_t(v);
        if (end - p >= 2 && p[0] == ',' && p[1] == ' ') {
            p += 2;
            if (end - p >= 2 && p[0] == '\r' && p[1] == '\n') p += 2;
            continue;
        }
        if (end - p >= 2 && p[0] == '\r' && p[1] == '\n') p += 2;
        out.resize(std::size_t(write - out.data()));
        at = std::size_t(p - line.data());
        return line.substr(at, 2) == " )";
    }
}

Arg Interpreter::readArg(std::string_view line, std::size_t& at) {
    Arg arg;
    const char c = at < line.size() ? line[at] : '\0';
    if (js_) {
        if (c == '"') {
            arg.kind = Arg::text;
            if (!readJsLiteral(line, at, arg.units)) fail("a text literal that is not one the plug-in writes");
            return arg;
        }
        if (skip(line, at, "new File( ")) {
            arg.kind = Arg::file;
            if (!readJsLiteral(line, at, arg.units) || !skip(line, at, " )")) fail("a path that is not one the plug-in writes");
            return arg;
        }
        if (skip(line, at, "String.fromCharCode( ")) {
            arg.kind = Arg::bytes;
            if (!readDataValues(line, at, arg.data) || !skip(line, at, " )")) fail("raw data that is not written as the plug-in writes it");
            return arg;
        }
        if (skip(line, at, "true")) { arg.kind = Arg::boolean; arg.flag = true; return arg; }
        if (skip(line, at, "false")) { arg.kind = Arg::boolean; return arg; }
    } else {
        if (c == '"' || line.substr(at, 2) == "vb" || line.substr(at, 3) == "Chr") {
            arg.kind = Arg::text;
            if (!readVbString(line, at, arg.units)) fail("a string expression that is not one the plug-in writes");
            return arg;
        }
        if (skip(line, at, "True")) { arg.kind = Arg::boolean; arg.flag = true; return arg; }
        if (skip(line, at, "False")) { arg.kind = Arg::boolean; return arg; }
    }
    if (c == '-' || (c >= '0' && c <= '9') || line.substr(at, 3) == "NaN" || line.substr(at, 8) == "Infinity") {
        std::size_t probe = at;
        if (readDouble(line, probe, arg.number)) {
            arg.kind = Arg::floating;
            at = probe;
            return arg;
        }
        const bool negative = line[at] == '-';
        const std::size_t digits = at + (negative ? 1 : 0);
        if (readInteger(line, at, arg.integerValue)) {
            // readInteger takes at most the digits an int64 can hold; more
            // digits are a number out of range, not a layout fault.
            std::size_t end = at;
            while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
            if (end != at && (end == line.size() || line[end] != '.'))
                fail(std::string(negative ? "a number too small (" : "a number too large (") +
                     std::to_string(end - digits) + " digits)");
            if (end != at) fail("a number that is not written as the plug-in writes it");
            arg.kind = Arg::integer;
            return arg;
        }
        fail("a number that is not written as the plug-in writes it");
    }
    const std::size_t start = at;
    arg.variable = readName(line, at);
    if (arg.variable.empty()) fail("an argument that is not one the plug-in writes");
    if (js_ && arg.variable == "DialogModes" && skip(line, at, ".NO")) arg.variable = line.substr(start, at - start);
    arg.kind = Arg::name;
    return arg;
}

// "( a, b, c )" after the method's name; `at` is just past the "(".
std::vector<Arg> Interpreter::readArgs(std::string_view line, std::size_t& at) {
    std::vector<Arg> args;
    if (!skip(line, at, " ")) fail("a call whose arguments are not laid out as the plug-in writes them");
    for (;;) {
        if (!js_ && line.substr(at, 1) == ",") {
            args.emplace_back();  // VBScript leaves an argument out
        } else {
            args.push_back(readArg(line, at));
        }
        if (skip(line, at, ", ")) continue;
        if (!js_ && line.substr(at, 2) == ",,") fail("an argument that is left out without a blank");
        if (!js_ && line.substr(at, 1) == ",") {
            ++at;
            continue;
        }
        // A VBScript text that ends on vbCr has taken its blank already.
        if (skip(line, at, " )") || (!js_ && at > 0 && line[at - 1] == ' ' && skip(line, at, ")"))) return args;
        fail("a call whose arguments are not laid out as the plug-in writes them");
    }
}

std::u16string Interpreter::textArg(const Arg& arg) {
    if (arg.kind == Arg::text) return arg.units;
    if (arg.kind == Arg::name && !js_) {
        Var& var = lookup(arg.variable, Var::text, "a text");
        if (!var.joined) fail("the text " + std::string(arg.variable) + " is put before its parts are joined");
        return std::move(var.units);
    }
    fail("expected a text");
}

std::vector<uint8_t> Interpreter::dataArg(Arg& arg) {
    if (js_ && arg.kind == Arg::bytes) return std::move(arg.data);
    if (!js_ && arg.kind == Arg::text) {
        std::vector<uint8_t> bytes;
        bytes.reserve(arg.units.size());
        for (char16_t unit : arg.units) {
            if (unit > 0xFF) fail("raw data with a character code above 255");
            bytes.push_back(uint8_t(unit));
        }
        return bytes;
    }
    if (arg.kind == Arg::name) {
        Var& var = lookup(arg.variable, Var::data, "raw data");
        if (!var.joined) fail("the data " + std::string(arg.variable) + " is put before its parts are joined");
        return std::move(var.bytes);
    }
    fail("expected raw data");
}

void expectArgs(const std::vector<Arg>& args, std::size_t count, std::string_view method) {
    if (args.size() != count)
        fail(std::string(method) + " with " + std::to_string(args.size()) + " arguments instead of " + std::to_string(count));
}

int32_t int32Arg(const Arg& arg) {
    if (arg.kind != Arg::integer) fail("expected a 32-bit integer");
    if (arg.integerValue > INT32_MAX) fail("a number too large for a 32-bit integer");
    if (arg.integerValue < INT32_MIN) fail("a number too small for a 32-bit integer");
    return int32_t(arg.integerValue);
}

double doubleArg(const Arg& arg) {
    if (arg.kind != Arg::floating) fail("expected a double with six decimals");
    return arg.number;
}

Value Interpreter::value(std::string_view method, std::vector<Arg>& args, std::size_t first) {
    auto need = [&](std::size_t count) { expectArgs(args, first + count, method); };
    if (method == "putInteger") { need(1); return Value::makeInteger(int32Arg(args[first])); }
    if (method == "putDouble") { need(1); return Value::makeFloat(doubleArg(args[first])); }
    if (method == "putUnitDouble") { need(2); return Value::makeUnitFloat(idArg(args[first]), doubleArg(args[first + 1])); }
    if (method == "putBoolean") {
        need(1);
        if (args[first].kind != Arg::boolean) fail("expected a boolean");
        return Value::makeBoolean(args[first].flag);
    }
    if (method == "putString") { need(1); return Value::makeText(textArg(args[first])); }
    if (method == "putEnumerated") { need(2); return Value::makeEnumerated(idArg(args[first]), idArg(args[first + 1])); }
    if (method == "putClass") { need(1); return Value::makeClass(idArg(args[first])); }
    if (method == "putPath") {
        need(1);
        if (js_ && args[first].kind != Arg::file) fail("expected a path as new File( ... )");
        Arg& arg = args[first];
        return Value::makePath(js_ ? std::move(arg.units) : textArg(arg));
    }
    if (method == "putData") { need(1); return Value::makeData(dataArg(args[first])); }
    auto nested = [&](Var::Kind kind, const char* what) -> Var& {
        if (args[first + (method == "putObject" ? 1 : 0)].kind != Arg::name) fail(std::string("expected ") + what);
        Var& var = lookup(args[first + (method == "putObject" ? 1 : 0)].variable, kind, what);
        if (var.used) fail(std::string(args[first].variable) + " is put a second time");
        var.used = true;
        return var;
    };
    if (method == "putReference") {
        need(1);
        return Value::makeReference(std::move(*nested(Var::ref, "a reference").reference));
    }
    if (method == "putList") {
        need(1);
        return Value::makeList(std::move(*nested(Var::list, "a list").items));
    }
    if (method == "putObject") {
        need(2);
        const TypeId objectClass = idArg(args[first]);
        return Value::makeObject(objectClass, std::move(*nested(Var::desc, "a descriptor").descriptor));
    }
    fail("the method " + std::string(method) + " is not one the plug-in calls");
}

void Interpreter::putElement(Reference& reference, std::string_view method, std::vector<Arg>& args) {
    if (args.empty()) fail(std::string(method) + " without arguments");
    const TypeId desired = idArg(args[0]);
    if (method == "putClass") {
        expectArgs(args, 1, method);
        reference.add(ReferenceElement::makeClass(desired));
    } else if (method == "putEnumerated") {
        expectArgs(args, 3, method);
        reference.add(ReferenceElement::makeEnumerated(desired, idArg(args[1]), idArg(args[2])));
    } else if (method == "putIdentifier") {
        expectArgs(args, 2, method);
        reference.add(ReferenceElement::makeIdentifier(desired, int32Arg(args[1])));
    } else if (method == "putIndex") {
        expectArgs(args, 2, method);
        reference.add(ReferenceElement::makeIndex(desired, int32Arg(args[1])));
    } else if (method == "putName") {
        expectArgs(args, 2, method);
        reference.add(ReferenceElement::makeName(desired, textArg(args[1])));
    } else if (method == "putProperty") {
        expectArgs(args, 2, method);
        reference.add(ReferenceElement::makeProperty(desired, idArg(args[1])));
    } else if (method == "putOffset") {
        expectArgs(args, 2, method);
        reference.add(ReferenceElement::makeOffset(desired, int32Arg(args[1])));
    } else {
        fail("the method " + std::string(method) + " is not one the plug-in calls on a reference");
    }
}

void Interpreter::put(std::string_view owner, std::string_view method, std::vector<Arg>& args) {
    Var& target = lookup(owner);
    if (target.used) fail(std::string(owner) + " is changed after it was put");
    if (target.kind == Var::desc) {
        if (args.empty()) fail(std::string(method) + " without a key");
        const TypeId key = idArg(args[0]);
        Value v = value(method, args, 1);
        noteKey(target, owner, args[0].variable, key);
        target.descriptor->add(key, std::move(v));
    } else if (target.kind == Var::list) {
        target.items->add(value(method, args, 0));
    } else if (target.kind == Var::ref) {
        putElement(*target.reference, method, args);
    } else {
        fail(std::string(owner) + " is not a descriptor, list or reference");
    }
}

void Interpreter::execute(std::vector<Arg>& args) {
    // The dialog-mode argument has been checked by the caller.
    if (args.size() != 2) fail("executeAction with the wrong number of arguments");
    event_.id = idArg(args[0]);
    if (js_ && args[1].kind == Arg::name && args[1].variable == "undefined") {
        event_.descriptor.reset();
    } else if (!js_ && args[1].kind == Arg::none) {
        event_.descriptor.reset();
    } else {
        if (args[1].kind != Arg::name) fail("expected the event's descriptor");
        Var& var = lookup(args[1].variable, Var::desc, "a descriptor");
        if (var.used) fail(std::string(args[1].variable) + " is put a second time");
        var.used = true;
        event_.descriptor = std::move(*var.descriptor);
    }
    done_ = true;
}

// The type code of a skipped value, read as the plug-in writes it from `at`:
// ", a value of type " and 'abcd' (0x61626364) when its four characters are
// printable, else 0x61626364 alone, then " that no script method puts". The
// characters may be any printable ones, quote, parenthesis, blank and "0x"
// among them, so they are taken by count, never searched.
TypeId skippedTypeCode(std::string_view comment, std::size_t at) {
    if (!skip(comment, at, ", a value of type ")) fail("a skipped value without its type code");
    const bool quoted = skip(comment, at, "'");
    std::string_view characters;
    if (quoted) {
        if (comment.size() - at < 4) fail("a skipped value without its type code");
        characters = comment.substr(at, 4);
        at += 4;
        if (!skip(comment, at, "' (")) fail("a skipped value without its type code");
    }
    if (!skip(comment, at, "0x") || comment.size() - at < 8) fail("a skipped value without its type code");
    TypeId type = 0;
    for (const std::size_t end = at + 8; at < end; ++at) {
        const char c = comment[at];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) fail("a skipped value's type code that is not eight hex digits");
        type = (type << 4) | TypeId(digit);
    }
    if (quoted) {
        const char bytes[4] = {char(type >> 24), char(type >> 16), char(type >> 8), char(type)};
        if (characters != std::string_view(bytes, 4)) fail("a skipped value's type code whose characters are not its number");
        if (!skip(comment, at, ")")) fail("a skipped value without its type code");
    }
    if (!skip(comment, at, " that no script method puts") || at != comment.size())
        fail("a comment that is not one the plug-in writes");
    return type;
}

void Interpreter::skipped(std::string_view comment) {
    std::size_t at = 0;
    const std::string_view owner = readName(comment, at);
    if (owner.empty() || !skip(comment, at, ": skipped ")) fail("a comment that is not one the plug-in writes");
    Var& target = lookup(owner);
    bool item = skip(comment, at, "item ");
    if (item) {
        int64_t index = 0;
        if (target.kind != Var::list || !readInteger(comment, at, index)) fail("a skipped item that is not written as the plug-in writes it");
    } else {
        const std::string_view key = readName(comment, at);
        if (target.kind != Var::desc || key.empty()) fail("a skipped key that is not written as the plug-in writes it");
        lookup(key, Var::id, "an id");
    }
    const TypeId type = skippedTypeCode(comment, at);
    if (item) {
        target.items->add(Value::makeUnknown(type));
    } else {
        std::size_t keyAt = owner.size() + std::string_view(": skipped ").size();
        const std::string_view keyName = readName(comment, keyAt);
        const TypeId key = lookup(keyName).typeId;
        noteKey(target, owner, keyName, key);
        target.descriptor->add(key, Value::makeUnknown(type));
    }
}

// One part of a large value: `at` is where its expression starts.
void Interpreter::part(std::string_view name, std::size_t index, std::string_view line, std::size_t at) {
    Var& var = lookup(name);
    if (var.kind != Var::data && var.kind != Var::text) fail(std::string(name) + " is not a value built in parts");
    if (var.joined || index != var.parts || (!js_ && index >= var.expected)) fail("the parts of " + std::string(name) + " are out of order");
    ++var.parts;
    if (js_) {
        std::vector<uint8_t> bytes;
        if (!skip(line, at, "String.fromCharCode( ") || !readDataValues(line, at, bytes) || !skip(line, at, " );") || at != line.size())
            fail("a part of raw data that is not written as the plug-in writes it");
        var.bytes.insert(var.bytes.end(), bytes.begin(), bytes.end());
        return;
    }
    std::u16string units;
    if (!readVbString(line, at, units) || at != line.size()) fail("a part that is not written as the plug-in writes it");
    if (var.kind == Var::text) {
        var.units += units;
        return;
    }
    for (char16_t unit : units) {
        if (unit > 0xFF) fail("raw data with a character code above 255");
        var.bytes.push_back(uint8_t(unit));
    }
}

void Interpreter::join(std::string_view name) {
    Var& var = lookup(name);
    if ((var.kind != Var::data && var.kind != Var::text) || var.joined || var.parts == 0 || (!js_ && var.parts != var.expected))
        fail("the parts of " + std::string(name) + " are joined before they are all written");
    var.joined = true;
}

void Interpreter::jsStatement(std::string_view line) {
    std::size_t at = 0;
    if (skip(line, at, "//")) {
        if (!skip(line, at, " ")) fail("a comment that is not one the plug-in writes");
        skipped(line.substr(at));
        return;
    }
    if (skip(line, at, "var ")) {
        const std::string_view name = readName(line, at);
        if (name.empty() || !skip(line, at, " = ")) fail("a declaration that is not one the plug-in writes");
        std::u16string text;
        const bool charId = skip(line, at, "charIDToTypeID( ");
        if (charId || skip(line, at, "stringIDToTypeID( ")) {
            if (!readJsLiteral(line, at, text) || !skip(line, at, " );") || at != line.size()) fail("an id declaration that is not one the plug-in writes");
            declareId(name, !charId, text);
            return;
        }
        const std::string_view rest = line.substr(at);
        if (rest == "new ActionDescriptor();") return newObject(name, Var::desc);
        if (rest == "new ActionList();") return newObject(name, Var::list);
        if (rest == "new ActionReference();") return newObject(name, Var::ref);
        if (rest == "[];") {
            count(name, Var::data);
            Var var;
            var.kind = Var::data;
            vars_.emplace(std::string(name), std::move(var));
            return;
        }
        fail("a declaration that is not one the plug-in writes");
    }
    if (skip(line, at, "executeAction(")) {
        std::vector<Arg> args = readArgs(line, at);
        if (!skip(line, at, ";") || at != line.size() || args.size() != 3 || args[2].kind != Arg::name ||
            args[2].variable != "DialogModes.NO")
            fail("a call line that is not the one the plug-in writes");
        args.pop_back();
        return execute(args);
    }
    const std::string_view name = readName(line, at);
    if (name.empty()) fail("a line that is not one the plug-in writes");
    if (skip(line, at, "[")) {
        int64_t index = 0;
        if (!readInteger(line, at, index) || index < 0 || !skip(line, at, "] = ")) fail("a part that is not written as the plug-in writes it");
        return part(name, std::size_t(index), line, at);
    }
    if (skip(line, at, " = ")) {
        if (line.substr(at) != std::string(name) + ".join( \"\" );") fail("a line that is not one the plug-in writes");
        return join(name);
    }
    if (!skip(line, at, ".")) fail("a line that is not one the plug-in writes");
    const std::string_view method = readName(line, at);
    if (method.empty() || !skip(line, at, "(")) fail("a line that is not one the plug-in writes");
    std::vector<Arg> args = readArgs(line, at);
    if (!skip(line, at, ";") || at != line.size()) fail("a put line that does not end as the plug-in ends it");
    put(name, method, args);
}

void Interpreter::vbStatement(std::string_view line) {
    std::size_t at = 0;
    static constexpr std::string_view preamble[] = {
        "DIM objApp", "SET objApp = CreateObject(\"Lumavex.Application\")",
        "REM Use dialog mode 3 for show no dialogs", "DIM dialogMode", "dialogMode = 3"};
    for (std::string_view p : preamble)
        if (line == p) return;
    if (skip(line, at, "REM ")) {
        static constexpr std::string_view inexpressible = " -- VBScript has no literal for this value";
        if (line.size() > inexpressible.size() && line.substr(line.size() - inexpressible.size()) == inexpressible &&
            line.substr(at, 5) == "Call ") {
            // The put line of a value VBScript cannot write, kept as a comment.
            return vbStatement(line.substr(at, line.size() - at - inexpressible.size()));
        }
        skipped(line.substr(at));
        return;
    }
    if (skip(line, at, "DIM ")) {
        if (readName(line, at).empty() || at != line.size()) fail("a DIM line that is not one the plug-in writes");
        return;
    }
    if (skip(line, at, "SET ")) {
        const std::string_view name = readName(line, at);
        const std::string_view rest = line.substr(at);
        if (rest == " = CreateObject( \"Lumavex.ActionDescriptor\" )") return newObject(name, Var::desc);
        if (rest == " = CreateObject( \"Lumavex.ActionList\" )") return newObject(name, Var::list);
        if (rest == " = CreateObject( \"Lumavex.ActionReference\" )") return newObject(name, Var::ref);
        fail("a SET line that is not one the plug-in writes");
    }
    if (skip(line, at, "ReDim ")) {
        const std::string_view name = readName(line, at);
        int64_t last = 0;
        if (name.empty() || !skip(line, at, "(") || !readInteger(line, at, last) || last < 0 || !skip(line, at, ")") || at != line.size())
            fail("a ReDim line that is not one the plug-in writes");
        const bool text = name.substr(0, 4) == "text";
        count(name, text ? Var::text : Var::data);
        Var var;
        var.kind = text ? Var::text : Var::data;
        var.expected = std::size_t(last) + 1;
        vars_.emplace(std::string(name), std::move(var));
        return;
    }
    if (skip(line, at, "Call objApp.ExecuteAction(")) {
        std::vector<Arg> args = readArgs(line, at);
        if (at != line.size() || args.size() != 3 || args[2].kind != Arg::name || args[2].variable != "dialogMode")
            fail("a call line that is not the one the plug-in writes");
        args.pop_back();
        return execute(args);
    }
    if (skip(line, at, "Call ")) {
        const std::string_view owner = readName(line, at);
        if (owner.empty() || !skip(line, at, ".")) fail("a line that is not one the plug-in writes");
        std::string method(readName(line, at));
        if (method.empty() || !skip(line, at, "(")) fail("a line that is not one the plug-in writes");
        if (method[0] >= 'A' && method[0] <= 'Z') method[0] = char(method[0] - 'A' + 'a');
        std::vector<Arg> args = readArgs(line, at);
        if (at != line.size()) fail("a put line that does not end as the plug-in ends it");
        return put(owner, method, args);
    }
    const std::string_view name = readName(line, at);
    if (name.empty()) fail("a line that is not one the plug-in writes");
    if (skip(line, at, "(")) {
        int64_t index = 0;
        if (!readInteger(line, at, index) || index < 0 || !skip(line, at, ") = ")) fail("a part that is not written as the plug-in writes it");
        return part(name, std::size_t(index), line, at);
    }
    if (!skip(line, at, " = ")) fail("a line that is not one the plug-in writes");
    std::u16string text;
    const bool charId = skip(line, at, "objApp.CharIDToTypeID( ");
    if (charId || skip(line, at, "objApp.StringIDToTypeID( ")) {
        if (!readVbString(line, at, text) || !skip(line, at, " )") || at != line.size()) fail("an id declaration that is not one the plug-in writes");
        return declareId(name, !charId, text);
    }
    if (line.substr(at) == "Join( " + std::string(name) + ", \"\" )") return join(name);
    fail("a line that is not one the plug-in writes");
}

void Interpreter::statement(std::string_view line) {
    if (done_) fail("a line after the call line");
    std::size_t indent = 0;
    while (indent < line.size() && line[indent] == ' ') ++indent;
    line.remove_prefix(indent);
    if (js_) jsStatement(line);
    else vbStatement(line);
}

// The event with every twin id as the id of its text, and of each key put
// twice in a descriptor one entry: in the first one's place, the later value.
class EditorView {
public:
    explicit EditorView(const IdTwins& twins) : twins_(twins) {}

    TypeId real(TypeId id) const {
        const auto twin = twins_.find(id);
        return twin == twins_.end() ? id : twin->second;
    }

    Descriptor descriptor(const Descriptor& written) const {
        Descriptor out;
        out.entries.reserve(written.entries.size());
        std::unordered_map<TypeId, std::size_t> at;
        for (const auto& [key, entry] : written.entries) {
            const TypeId k = real(key);
            const auto [place, isNew] = at.emplace(k, out.entries.size());
            if (isNew) out.entries.emplace_back(k, value(entry));
            else out.entries[place->second].second = value(entry);
        }
        return out;
    }

    Value value(const Value& written) const {
        Value out = written;
        out.unit = real(written.unit);
        out.enumType = real(written.enumType);
        out.enumValue = real(written.enumValue);
        out.classId = real(written.classId);
        if (written.object) out.object = std::make_shared<const Descriptor>(descriptor(*written.object));
        if (written.list) {
            List items;
            items.items.reserve(written.list->items.size());
            for (const Value& item : written.list->items) items.items.push_back(value(item));
            out.list = std::make_shared<const List>(std::move(items));
        }
        if (written.reference) {
            Reference reference = *written.reference;
            for (ReferenceElement& element : reference.elements) {
                element.desiredClass = real(element.desiredClass);
                element.enumType = real(element.enumType);
                element.enumValue = real(element.enumValue);
                element.property = real(element.property);
            }
            out.reference = std::make_shared<const Reference>(std::move(reference));
        }
        return out;
    }

private:
    const IdTwins& twins_;
};

simhost::Event asTheEditorTakesIt(const simhost::Event& written, const IdTwins& twins) {
    const EditorView view(twins);
    simhost::Event event;
    event.id = view.real(written.id);
    if (written.descriptor) event.descriptor = view.descriptor(*written.descriptor);
    return event;
}

// The block's lines without their CR LF; a last line without one is kept too.
std::vector<std::string_view> splitLines(std::string_view block, bool& complete) {
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    while (at < block.size()) {
        const std::size_t end = block.find("\r\n", at);
        if (end == std::string_view::npos) {
            lines.push_back(block.substr(at));
            complete = false;
            return lines;
        }
        lines.push_back(block.substr(at, end - at));
        at = end + 2;
    }
    complete = true;
    return lines;
}

}  // namespace

ParsedBlock parseBlock(std::string_view block, Language language, simhost::RuntimeIdRegistry& runtimeIds) {
    ParsedBlock result;
    bool complete = true;
    const std::vector<std::string_view> lines = splitLines(block, complete);
    Interpreter interpreter(language, runtimeIds);
    const bool js = language == Language::JavaScript;
    std::size_t i = 1;  // past the header
    try {
        for (; i < lines.size(); ++i) {
            if (lines[i].empty()) {
                if (!interpreter.done()) fail(complete || i + 1 < lines.size() ? "an empty line before the call line" : "the block is cut short");
                if (i + 1 != lines.size()) {
                    ++i;
                    fail("the block goes on after its empty last line");
                }
                break;
            }
            std::string_view line = lines[i];
            const std::size_t start = i;
            // A JavaScript statement of raw data runs over several lines;
            // every other line is a statement of its own.
            if (js && line.back() != ';' && line.find("//") == std::string_view::npos) {
                // The statement's lines stand one after the other in the
                // block, CR LF between them.
                while (lines[i].back() != ';' && i + 1 < lines.size() && !lines[i + 1].empty()) ++i;
                line = std::string_view(lines[start].data(), std::size_t(lines[i].data() + lines[i].size() - lines[start].data()));
            }
            try {
                interpreter.setLine(start + 1);
                interpreter.statement(line);
            } catch (Failure&) {
                i = start;
                throw;
            }
        }
        if (!interpreter.done()) {
            i = lines.size();
            fail("the block is cut short: it ends without its call line");
        }
        if (i >= lines.size()) {
            i = lines.size();
            fail("the block is cut short: it ends without its empty last line");
        }
    } catch (Failure& failure) {
        result.errorLine = i + 1 > lines.size() ? lines.size() : i + 1;
        if (result.errorLine == 0) result.errorLine = 1;
        result.error = std::move(failure.message);
        // A last line without its line end: the block was cut short there.
        if (!complete && i + 1 >= lines.size()) result.error = "the block is cut short in this line (" + result.error + ")";
        return result;
    }
    result.ok = true;
    result.counters = interpreter.counters();
    result.warnings = std::move(interpreter.warnings());
    if (interpreter.twins().empty() && !interpreter.repeatedKeys()) {
        result.event = std::move(interpreter.event());
        return result;
    }
    result.twins = interpreter.twins();
    result.event = asTheEditorTakesIt(interpreter.event(), result.twins);
    result.asWritten = std::move(interpreter.event());
    return result;
}

bool eventIdText(std::string_view block, Language language, std::u16string& text) {
    // JavaScript: the line after the header; VBScript: after the preamble and the DIM.
    std::size_t at = block.find("\r\n");
    const int skipLines = language == Language::JavaScript ? 0 : 6;
    for (int k = 0; k < skipLines && at != std::string_view::npos; ++k) at = block.find("\r\n", at + 2);
    if (at == std::string_view::npos) return false;
    at += 2;
    const std::size_t end = block.find("\r\n", at);
    const std::string_view line = block.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    std::size_t p = 0;
    if (language == Language::JavaScript) {
        if (!skip(line, p, "var ") || readName(line, p).empty() || !skip(line, p, " = ")) return false;
        if (!skip(line, p, "charIDToTypeID( ") && !skip(line, p, "stringIDToTypeID( ")) return false;
        return readJsLiteral(line, p, text);
    }
    if (readName(line, p).empty() || !skip(line, p, " = ")) return false;
    if (!skip(line, p, "objApp.CharIDToTypeID( ") && !skip(line, p, "objApp.StringIDToTypeID( ")) return false;
    return readVbString(line, p, text);
}

}  // namespace logs

namespace logs {

namespace {

void takenBy(const simhost::Value& v, Counters& taken);

void takenBy(const simhost::Descriptor& d, Counters& taken) {
    ++taken[std::size_t(Counter::desc)];
    for (const auto& entry : d.entries) takenBy(entry.second, taken);
}

void takenByText(std::u16string_view text, Counters& taken) {
    if (vbTextTerms(text) > vbInlineTerms) ++taken[std::size_t(Counter::text)];
}

void takenBy(const simhost::Value& v, Counters& taken) {
    namespace codes = simhost::codes;
    switch (v.type) {
    case codes::text: takenByText(v.text, taken); break;
    case codes::alias:
    case codes::path:
        if (v.path) takenByText(*v.path, taken);
        break;
    case codes::rawData:
        if (v.data.size() > vbInlineTerms) ++taken[std::size_t(Counter::data)];
        break;
    case codes::object:
    case codes::globalObject: takenBy(v.object ? *v.object : simhost::Descriptor{}, taken); break;
    case codes::list:
        ++taken[std::size_t(Counter::list)];
        if (v.list)
            for (const auto& item : v.list->items) takenBy(item, taken);
        break;
    case codes::reference:
        ++taken[std::size_t(Counter::ref)];
        if (v.reference)
            for (const auto& element : v.reference->elements)
                if (element.form == codes::formName) takenByText(element.name, taken);
        break;
    default: break;
    }
}

}  // namespace

Counters countersTaken(const simhost::Event& event) {
    Counters taken{};
    if (event.descriptor) takenBy(*event.descriptor, taken);
    return taken;
}

Counters scanCounters(std::string_view block, Language language, Counters* declared) {
    Counters first{};
    if (declared) *declared = Counters{};
    const bool js = language == Language::JavaScript;
    std::size_t at = 0;
    while (at < block.size()) {
        std::size_t end = block.find("\r\n", at);
        if (end == std::string_view::npos) end = block.size();
        std::string_view line = block.substr(at, end - at);
        at = end + 2;
        std::size_t p = 0;
        while (p < line.size() && line[p] == ' ') ++p;
        if (!skip(line, p, js ? "var " : "SET ") && (js || !skip(line, p, "ReDim "))) continue;
        static constexpr std::string_view prefixes[] = {"desc", "list", "ref", "data", "text"};
        for (std::size_t k = 0; k < 5; ++k) {
            std::size_t q = p;
            int64_t n = 0;
            if (skip(line, q, prefixes[k]) && readInteger(line, q, n) && n > 0 && n <= INT32_MAX &&
                q < line.size() && (line[q] == ' ' || line[q] == '(')) {
                if (first[k] == 0) first[k] = int32_t(n);
                if (declared) ++(*declared)[k];
            }
        }
    }
    return first;
}

}  // namespace logs
