/*
 * Chooses which values of a step become parameters of its function and what they are called. A
 * planner walks the descriptor depth first, keeping the path of keys and indexes and the name
 * spelled from it. At each value a parameter can carry it counts a place, decides from the picks
 * and the list of differing places, and records the parameter together with the value's address.
 * Later lookups go by that address, so the descriptor has to stay where it is while the result is
 * used.
 */
#include "tools/logs/step_parameters.h"

#include <cmath>
#include <algorithm>
#include <set>
#include <type_traits>

#include "basix/utf8.h"
#include "tools/logs/block_render.h"
#include "tools/logs/id_names.h"
#include "tools/logs/literal_text.h"
#include "tools/logs/names_table.h"

namespace logs {

namespace {

using simhost::Descriptor;
using simhost::ReferenceElement;
using simhost::Value;
namespace codes = simhost::codes;

// Words of the three languages, and the names the scripts use, folded: a
// parameter never takes one of them.
const std::set<std::string>& reservedNames() {
    // Entries are in lower case because the lookup is by folded name. A word that two languages
    // share may stand twice, as the set keeps one.
    static const std::set<std::string> names = {
        // JavaScript
        "break", "case", "catch", "class", "const", "continue", "debugger", "default", "delete", "do", "else",
        "enum", "export", "extends", "false", "finally", "for", "function", "if", "implements", "import", "in",
        "instanceof", "interface", "let", "new", "null", "package", "private", "protected", "public", "return",
        "static", "super", "switch", "this", "throw", "true", "try", "typeof", "var", "void", "while", "with",
        "yield", "arguments", "eval", "undefined", "nan", "infinity", "string", "file", "math", "object",
        "array", "actiondescriptor", "actionlist", "actionreference", "dialogmodes", "executeaction",
        "charidtotypeid", "stringidtotypeid", "app",
        // VBScript
        "and", "byref", "byval", "call", "dim", "each", "elseif", "empty", "end", "eqv", "erase", "error",
        "exit", "explicit", "get", "goto", "imp", "is", "let", "like", "loop", "me", "mod", "next", "not",
        "nothing", "on", "option", "or", "preserve", "property", "randomize", "redim", "rem", "resume", "select",
        "set", "step", "stop", "sub", "then", "to", "until", "wend", "xor", "chr", "chrw", "join", "array",
        "createobject", "vbcr", "vblf", "objapp", "dialogmode", "wscript", "err",
        // Python
        "as", "assert", "async", "await", "def", "del", "elif", "except", "from", "global", "lambda",
        "none", "nonlocal", "pass", "raise", "bytes", "float", "win", "win_com", "pythoncom", "print",
        "declareids"};
    return names;
}

std::u16string trimmed(std::u16string text) {
    while (!text.empty() && text.back() == u' ') text.pop_back();
    return text;
}

// One step of the path to a value: a key (its text, trailing blanks
// dropped, as a user types it), or a list item's or reference element's index.
struct PathStep {
    bool isKey = true;
    std::u16string key;
    std::size_t index = 0;

    // A pick is kept as text, so an index is compared by its decimal digits: item 0 matches "0"
    // but not "00".
    bool is(const std::u16string& picked) const {
        if (isKey) return key == picked;
        std::u16string digits;
        for (char c : std::to_string(index)) digits += char16_t(c);
        return digits == picked;
    }
};

// Walks the values in the order the blocks write them, naming each one
// picked from the path that leads to it.
class Planner {
public:
    // Most arguments are held by reference or pointer, so a planner must live no longer than they
    // do. A null `also` forces no place in.
    Planner(const simhost::RuntimeIdRegistry& runtimeIds, const ParameterPicks& picks,
            const NamesTable* names, std::vector<StepParameter>& out, std::unordered_map<const void*, std::size_t>& index,
            bool picking = true, const std::vector<bool>* also = nullptr)
        : runtimeIds_(runtimeIds), picks_(picks), names_(names), out_(out), index_(index), picking_(picking), also_(also) {}

    void descriptor(const Descriptor& d) {
        // Not a structured binding: clang before 16 cannot capture one in the lambda.
        for (const auto& entry : d.entries) {
            const Value& v = entry.second;
            std::u16string text = typeIdText(entry.first, runtimeIds_);
            // The readable name goes only into the parameter's name. The path step keeps the key's
            // own text, so picks match codes and runtime names whether or not a names table is
            // given.
            const std::u16string* readable = names_ ? names_->nameFor(text) : nullptr;
            const std::string cleaned = cleanedName(readable ? *readable : text);
            within(cleaned, PathStep{true, trimmed(std::move(text)), 0}, [&] { value(v); });
        }
    }

    // Claims a name ahead of the walk; claimed afterwards, it could already belong to a parameter.
    void hold(const std::string& name) { unique_.take(name, name.size()); }

private:
    void value(const Value& v) {
        // Asked first: a value that no parameter can carry falls through, and if it holds no
        // object, list or reference either, it is passed over without taking a place.
        if (isParameterValue(v)) {
            take(&v);
        } else if (v.object) {
            descriptor(*v.object);
        } else if (v.list) {
            for (std::size_t i = 0; i < v.list->items.size(); ++i)
                within(std::to_string(i), PathStep{false, {}, i}, [&] { value(v.list->items[i]); });
        } else if (v.reference) {
            for (std::size_t i = 0; i < v.reference->elements.size(); ++i) {
                const ReferenceElement& element = v.reference->elements[i];
                // An element that cannot be carried takes no place, yet the others keep their own
                // index: with element 0 passed over, element 1 is still named with "1".
                if (isParameterElement(element)) within(std::to_string(i), PathStep{false, {}, i}, [&] { take(&element); });
            }
        }
    }

    template <class Walk>
    void within(const std::string& part, PathStep step, const Walk& walk) {
        // Under "Lst", index 0 makes the name "Lst_0"; cutting it back to 3 characters afterwards
        // restores "Lst" for the next item. Path and name have to change together, as picked()
        // reads the one and take() the other.
        const std::size_t nameLength = name_.size();
        if (!path_.empty()) name_ += '_';
        name_ += part;
        path_.push_back(std::move(step));
        walk();
        path_.pop_back();
        name_.resize(nameLength);
    }

    // A single key picks what is under it at any depth; a path of several
    // steps picks from the top.
    bool picked() const {
        if (picks_.keys.empty()) return true;
        for (const std::vector<std::u16string>& pick : picks_.keys) {
            if (pick.size() == 1) {
                // Only keys count here, so a lone "0" does not pick a list item.
                for (const PathStep& step : path_)
                    if (step.isKey && step.key == pick[0]) return true;
                continue;
            }
            // The pick has to be a prefix of the path. "Lst.0" takes a value at Lst, 0, Colr by
            // its first two steps, while a path of Lst alone is too short.
            if (pick.size() > path_.size()) continue;
            bool same = true;
            for (std::size_t i = 0; same && i < pick.size(); ++i) same = path_[i].is(pick[i]);
            if (same) return true;
        }
        return false;
    }

    template <class Leaf>
    void take(const Leaf* leaf) {
        // Counted before the choice is made, so a value that stays in the body uses up a place
        // too. This keeps the numbers in step with `also`, which is laid out over all the values a
        // parameter can carry.
        const std::size_t place = leaves_++;
        const bool also = also_ && place < also_->size() && (*also_)[place];
        if (!also && !(picking_ && picked())) return;
        std::string base = name_;
        // Cut first, so that the check below sees the text that will be used; a "p" can then bring
        // it to 61 characters. "Idea" starts with "id" once folded and becomes "pIdea".
        if (base.size() > keptText) base.resize(keptText);
        if (shadowsScriptName(base)) base = "p" + base;
        const std::size_t length = base.size();
        // The size before the push is the position the parameter is about to get. A position stays
        // right when the vector grows, where a pointer into it would not.
        index_.emplace(static_cast<const void*>(leaf), out_.size());
        StepParameter parameter;
        parameter.name = unique_.take(std::move(base), length);
        if constexpr (std::is_same_v<Leaf, Value>) parameter.value = leaf;
        else parameter.element = leaf;
        out_.push_back(std::move(parameter));
    }

    const simhost::RuntimeIdRegistry& runtimeIds_;
    const ParameterPicks& picks_;
    const NamesTable* names_;
    std::vector<StepParameter>& out_;
    std::unordered_map<const void*, std::size_t>& index_;
    bool picking_;
    const std::vector<bool>* also_;
    std::size_t leaves_ = 0;
    std::vector<PathStep> path_;
    std::string name_;
    UniqueNames unique_;
};

}  // namespace

bool parseParameterPicks(const std::string& text, ParameterPicks& picks, std::string& error) {
    std::size_t from = 0;
    // The `<=` lets an empty last part be seen: "A," leaves `from` at 2, the length of the text,
    // and the empty key there is refused. An empty text is refused in the same way.
    while (from <= text.size()) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        const std::string key = text.substr(from, comma - from);
        std::vector<std::u16string> path;
        std::size_t at = 0;
        while (at <= key.size()) {
            const std::size_t dot = std::min(key.find('.', at), key.size());
            std::u16string step = trimmed(Basix::utf8::decode(std::string_view(key).substr(at, dot - at)));
            if (step.empty()) {
                error = "--params " + text + ": an empty key; give KEY[,KEY...], a key a code, a runtime name or a dotted path";
                return false;
            }
            path.push_back(std::move(step));
            at = dot + 1;
        }
        // Paths read before a failing one stay in `picks`, so its content counts only when the
        // result is true.
        picks.keys.push_back(std::move(path));
        from = comma + 1;
    }
    return true;
}

StepParameters::StepParameters(const Descriptor& descriptor, const simhost::RuntimeIdRegistry& runtimeIds,
                               const ParameterPicks& picks, const NamesTable* names) {
    Planner(runtimeIds, picks, names, parameters_, index_).descriptor(descriptor);
}

// The planner counts places by this test, so the places given to it in `also` must have been
// counted by the same one. A change in what is accepted here shifts the numbers of the values that
// follow.
bool isParameterValue(const Value& v) {
    switch (v.type) {
    case codes::integer:
    case codes::boolean:
    case codes::enumerated:
    case codes::typeClass:
    case codes::globalClass:
        return true;
    case codes::floating:
    case codes::unitFloat:
        return std::isfinite(v.number);
    case codes::text:
        return vbTextTerms(v.text) <= vbInlineTerms;
    case codes::alias:
    case codes::path:
        return v.path && vbTextTerms(*v.path) <= vbInlineTerms;
    default:
        return false;
    }
}

bool isParameterElement(const ReferenceElement& element) {
    switch (element.form) {
    case codes::formEnumerated:
    case codes::formIdentifier:
    case codes::formIndex:
    case codes::formOffset:
        return true;
    case codes::formName:
        return vbTextTerms(element.name) <= vbInlineTerms;
    default:
        return false;
    }
}

bool shadowsScriptName(const std::string& name) {
    // An empty name counts as shadowing as well, which is how take() comes to call it "p".
    const std::string f = foldedName(name);
    // "id...", "step..." are the script's own variables ("desc1" and the
    // like cannot come out of cleaning: a digit becomes a word); a VBScript
    // name starts with a letter.
    return f.empty() || f[0] < 'a' || f[0] > 'z' || f.compare(0, 2, "id") == 0 || f.compare(0, 4, "step") == 0 ||
           reservedNames().count(f) != 0;
}

StepParameters::StepParameters(const Descriptor& descriptor, const simhost::RuntimeIdRegistry& runtimeIds,
                               const ParameterPicks& picks, bool picking, const std::vector<bool>& also,
                               const std::string& heldName, const NamesTable* names) {
    Planner planner(runtimeIds, picks, names, parameters_, index_, picking, &also);
    planner.hold(heldName);
    planner.descriptor(descriptor);
}

}  // namespace logs
