/*
 * Walks an event's descriptor depth first and gives back the first rule that one of its values
 * breaks, or nothing. The value step picks the walk that fits the value's type and hands it a
 * level one deeper; descriptors and lists call back into that step for what they hold. Each
 * container walk tests the level before anything else, and a verdict found at any depth ends the
 * loops above it and goes up unchanged. The remaining functions turn verdicts and counts into
 * sentences for a reader.
 */
#include "tools/replay/rule_drops.h"

#include <cstdio>
#include <optional>
#include <unordered_map>

#include "hostapi/type_codes.h"
#include "forms/bounds.h"

namespace replay {

namespace {

using simhost::Descriptor;
using simhost::List;
using simhost::Reference;
using simhost::Value;

using Verdict = std::optional<DropRule>;

// Declared ahead because walkValue calls both of these and both call walkValue.
Verdict walkDescriptor(const Descriptor* descriptor, int level);
Verdict walkList(const List* list, int level);

// The wording for unknownForm in ruleText speaks of seven forms, so a case added or removed here
// must be matched there.
bool knownForm(TypeId form) {
    switch (form) {
    case referenceform::byClass:
    case referenceform::enumerated:
    case referenceform::identifier:
    case referenceform::index:
    case referenceform::name:
    case referenceform::property:
    case referenceform::offset:
        return true;
    default:
        return false;
    }
}

Verdict walkReference(const Reference* reference, int level) {
    if (level > forms::maxNestingLevel) return DropRule::nesting;
    // A null reference is a drop, whereas a null descriptor or list passes. As the level is tested
    // first, a null reference nested too deep counts as nesting.
    if (reference == nullptr || reference->elements.empty()) return DropRule::emptyReference;
    // Each element is written before the next is asked for, so a bad form
    // early in a chain is met before the chain's length.
    const auto& elements = reference->elements;
    for (size_t i = 0; i < elements.size(); ++i) {
        if (!knownForm(elements[i].form)) return DropRule::unknownForm;
        // The index counts from 0, so a chain of exactly maxChainLength elements passes. The first
        // element past the limit still has its form tested before this, and those after it are not
        // looked at.
        if (i >= forms::maxChainLength) return DropRule::longChain;
    }
    return std::nullopt;
}

// One value at the level of the descriptor or list that holds it.
Verdict walkValue(const Value& value, int level) {
    switch (value.type) {
    case typecode::object:
    case typecode::globalObject:
        return walkDescriptor(value.object.get(), level + 1);
    case typecode::list:
        return walkList(value.list.get(), level + 1);
    case typecode::reference:
        return walkReference(value.reference.get(), level + 1);
    case typecode::alias:
    case typecode::path:
        if (!value.path) return DropRule::pathWithoutAlias;
        return std::nullopt;
    // Other types hold nothing to walk and use up no level.
    default:
        return std::nullopt;
    }
}

Verdict walkDescriptor(const Descriptor* descriptor, int level) {
    if (level > forms::maxNestingLevel) return DropRule::nesting;
    if (descriptor == nullptr) return std::nullopt;
    // The plug-in asks for each key's value by the key, and the host answers
    // with the first entry of that key.
    std::unordered_map<TypeId, const Value*> first;
    first.reserve(descriptor->entries.size());
    // emplace leaves a key that is already present alone, which keeps the first entry. The stored
    // pointers refer into the descriptor's own entries.
    for (const auto& [key, value] : descriptor->entries) first.emplace(key, &value);
    // With entries A=x, B=y, A=z this checks x, y and x again; z is not looked at, so a broken
    // rule inside it gives no verdict.
    for (const auto& entry : descriptor->entries)
        if (Verdict verdict = walkValue(*first.at(entry.first), level)) return verdict;
    return std::nullopt;
}

Verdict walkList(const List* list, int level) {
    if (level > forms::maxNestingLevel) return DropRule::nesting;
    if (list == nullptr) return std::nullopt;
    for (const Value& item : list->items)
        if (Verdict verdict = walkValue(item, level)) return verdict;
    return std::nullopt;
}

// 'Deep' for a four-character code, the name of a runtime id, else the number.
std::string idText(TypeId id, const simhost::RuntimeIdRegistry& runtimeIds) {
    if (const std::string* name = runtimeIds.nameOf(id)) return *name;
    std::string code;
    // Takes the highest byte first: 0x44656570 gives D, e, e, p.
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = char((id >> shift) & 0xFF);
        // One unprintable byte discards the letters gathered so far and the whole id is written in
        // hex. Bytes from 0x80 up fail one of the two tests whether char is signed or not.
        if (c < 0x20 || c > 0x7E) {
            char number[16];
            std::snprintf(number, sizeof number, "0x%08X", unsigned(id));
            return number;
        }
        code += c;
    }
    return "'" + code + "'";
}

}  // namespace

std::optional<DropRule> ruleDrop(const simhost::Event& event) {
    // No verdict here means no rule was broken, not that a block gets written: the notify event
    // has none either way.
    if (event.id == notifyEvent || !event.descriptor) return std::nullopt;
    return walkDescriptor(&*event.descriptor, 1);
}

// Each phrase starts with a verb because ruleDropsText puts it straight after the event's place
// and id.
std::string ruleText(DropRule rule) {
    switch (rule) {
    case DropRule::nesting:
        return "nests values past " + std::to_string(forms::maxNestingLevel) + " levels";
    case DropRule::pathWithoutAlias:
        return "holds a path value the host gives no alias for";
    case DropRule::emptyReference:
        return "holds a reference with no element";
    case DropRule::unknownForm:
        return "holds a reference element of a form outside the seven";
    case DropRule::longChain:
        return "holds a reference chain of more than " + std::to_string(forms::maxChainLength) + " elements";
    }
    return "";
}

std::string ruleDropsText(const std::vector<RuleDrop>& drops, size_t events,
                          const simhost::RuntimeIdRegistry& runtimeIds) {
    constexpr size_t named = 5;
    std::string text = "the plug-in drops " + std::to_string(drops.size()) + " of " + std::to_string(events) +
                       (events == 1 ? " event" : " events") + " by its rules, so neither log gets a block for " +
                       (drops.size() == 1 ? "it" : "them") + ":";
    // Places are stored from 0 and shown from 1. With 7 drops, five are spelled out and the text
    // ends in "; and 2 more".
    for (size_t i = 0; i < drops.size() && i < named; ++i)
        text += std::string(i ? ";" : "") + " event " + std::to_string(drops[i].event + 1) + " (" +
                idText(drops[i].id, runtimeIds) + ") " + ruleText(drops[i].rule);
    if (drops.size() > named) text += "; and " + std::to_string(drops.size() - named) + " more";
    return text;
}

std::string cutPathsText(const simhost::CutPaths& cut) {
    return std::to_string(cut.count) + (cut.count == 1 ? " path was" : " paths were") +
           " longer than the plug-in asked for (the longest has " + std::to_string(cut.longestUnits) +
           " units; the plug-in asked with room for " + std::to_string(cut.room) +
           "), so the logs hold " + (cut.count == 1 ? "it" : "them") + " cut short";
}

}  // namespace replay
