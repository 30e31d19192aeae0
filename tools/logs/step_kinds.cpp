/*
 * Groups steps that are alike except in their leaf values, and gives each group of two or more a
 * function name. stepShape splits an event into a structure string, which must match exactly, and
 * a list of values with the key each stood under. StepKinds::add gathers shapes by structure and
 * marks the values that differ from the first step's. finish sets the names, so it has to run
 * after the last add and before a name is read through find.
 */
#include "tools/logs/step_kinds.h"

#include <cstring>

#include "tools/logs/block_render.h"
#include "tools/logs/names_table.h"
#include "tools/logs/step_parameters.h"

namespace logs {

namespace {

// An id's text, or its readable name where the table has one.
std::u16string readable(std::u16string text, const NamesTable* names) {
    const std::u16string* name = names ? names->nameFor(text) : nullptr;
    return name ? *name : std::move(text);
}

using simhost::Descriptor;
using simhost::ReferenceElement;
using simhost::Value;
namespace codes = simhost::codes;

// Walks the values in the order step_parameters.cpp's Planner does, so that
// the n-th value here is the n-th a parameter can carry there. Every part is
// written with its length or a fixed size: two structures are equal only
// where they are the same.
class ShapeWalk {
public:
    ShapeWalk(const simhost::RuntimeIdRegistry& runtimeIds, const NamesTable* names, StepShape& shape)
        : runtimeIds_(runtimeIds), names_(names), shape_(shape) {}

    bool event(const simhost::Event& event, std::optional<DialogMode> mode) {
        id(s(), event.id);
        // Shifted by one, so that 0 means no mode and a mode numbered 0 still differs from it.
        fixed(s(), mode ? int(*mode) + 1 : 0);
        fixed(s(), event.descriptor.has_value());
        if (event.descriptor) descriptor(*event.descriptor);
        // On false the walk may have stopped halfway, so the shape is incomplete and has to be
        // dropped.
        return !tooLarge() && !unrenderable_;
    }

private:
    std::string& s() { return shape_.structure; }
    bool tooLarge() const { return shape_.structure.size() > maxStructureBytes; }

    template <class T>
    static void fixed(std::string& out, T v) {
        // The raw bytes are compared, so numbers match by bit pattern: 0.0 and -0.0 count as
        // different.
        char bytes[sizeof v];
        std::memcpy(bytes, &v, sizeof v);
        out.append(bytes, sizeof v);
    }
    template <class C>
    static void bytes(std::string& out, const C* data, std::size_t count) {
        // The count goes first so that neighbours cannot run together: "ab" then "c" would
        // otherwise equal "a" then "bc".
        fixed(out, uint64_t(count));
        out.append(reinterpret_cast<const char*>(data), count * sizeof(C));
    }
    // Runtime ids are numbered per worker: an id is its text.
    void id(std::string& out, TypeId id) {
        // The flag keeps a four-character code apart from a runtime id that has the same text.
        fixed(out, id >= firstFourCharCode);
        const std::u16string text = typeIdText(id, runtimeIds_);
        bytes(out, text.data(), text.size());
    }

    void descriptor(const Descriptor& d) {
        fixed(s(), uint64_t(d.entries.size()));
        for (const auto& [key, v] : d.entries) {
            if (tooLarge()) return;
            id(s(), key);
            // The outer key is put back after the value, so that a leaf following a nested object
            // in a list is filed under the list's key and not under the object's last one.
            std::string outer = std::move(key_);
            key_ = cleanedName(readable(typeIdText(key, runtimeIds_), names_));
            value(v);
            key_ = std::move(outer);
        }
    }

    // Both lists grow together: finish looks up the key of a differing value by the value's index.
    void leaf(std::string value) {
        shape_.values.push_back(std::move(value));
        shape_.keys.push_back(key_);
    }

    void value(const Value& v) {
        fixed(s(), v.type);
        const bool parameter = isParameterValue(v);
        fixed(s(), parameter);
        std::string leafValue;
        switch (v.type) {
        case codes::integer: fixed(leafValue, v.integer); break;
        case codes::boolean: fixed(leafValue, v.boolean); break;
        // The unit belongs to the structure, so equal numbers in different units fall into
        // different kinds.
        case codes::unitFloat: id(s(), v.unit); [[fallthrough]];
        // A number that cannot be a parameter goes into the structure, where steps must agree on
        // it to share a kind.
        case codes::floating: fixed(parameter ? leafValue : s(), v.number); break;
        case codes::enumerated:
            id(s(), v.enumType);
            id(leafValue, v.enumValue);
            break;
        case codes::typeClass:
        case codes::globalClass:
        case codes::object:
        case codes::globalObject: id(s(), v.classId); break;
        case codes::text: bytes(parameter ? leafValue : s(), v.text.data(), v.text.size()); break;
        case codes::alias:
        case codes::path:
            // No path, or (below) a reference form no method puts, is a step
            // the plug-in writes no block for: it is reported as its own
            // kind, not called as one that has a function.
            unrenderable_ = unrenderable_ || !v.path;
            if (v.path) bytes(parameter ? leafValue : s(), v.path->data(), v.path->size());
            break;
        // Raw data is always structure, so steps with different data never share a kind.
        case codes::rawData: bytes(s(), v.data.data(), v.data.size()); break;
        default: break;
        }
        if (parameter) {
            leaf(std::move(leafValue));
        } else if (v.object) {
            descriptor(*v.object);
        } else if (v.list) {
            fixed(s(), uint64_t(v.list->items.size()));
            for (const Value& item : v.list->items) {
                if (tooLarge()) return;
                value(item);
            }
        } else if (v.reference) {
            fixed(s(), uint64_t(v.reference->elements.size()));
            for (const ReferenceElement& element : v.reference->elements) this->element(element);
        }
        // A null object, list or reference is written as an empty one.
        if (!parameter && !v.object && !v.list && !v.reference) fixed(s(), uint64_t(0));
    }

    void element(const ReferenceElement& e) {
        fixed(s(), e.form);
        id(s(), e.desiredClass);
        const bool parameter = isParameterElement(e);
        fixed(s(), parameter);
        std::string leafValue;
        switch (e.form) {
        case codes::formEnumerated:
            id(s(), e.enumType);
            id(leafValue, e.enumValue);
            break;
        // These three forms share one integer field; the form written above keeps index 3 from
        // matching identifier 3.
        case codes::formIdentifier:
        case codes::formIndex:
        case codes::formOffset: fixed(leafValue, e.integer); break;
        case codes::formName: bytes(parameter ? leafValue : s(), e.name.data(), e.name.size()); break;
        case codes::formProperty: id(s(), e.property); break;
        case codes::formClass: break;
        default: unrenderable_ = true; break;
        }
        if (parameter) leaf(std::move(leafValue));
    }

    const simhost::RuntimeIdRegistry& runtimeIds_;
    const NamesTable* names_;
    StepShape& shape_;
    std::string key_;
    bool unrenderable_ = false;
};

}  // namespace

StepShape stepShape(const simhost::Event& event, const simhost::RuntimeIdRegistry& runtimeIds,
                    std::optional<DialogMode> mode, const NamesTable* names) {
    StepShape shape;
    shape.eventId = readable(typeIdText(event.id, runtimeIds), names);
    // A refused event gives an empty structure, which add ignores. An accepted one is never empty,
    // since the walk writes the event id first.
    if (!ShapeWalk(runtimeIds, names, shape).event(event, mode)) return StepShape{};
    return shape;
}

void StepKinds::add(uint64_t index, StepShape shape) {
    if (shape.structure.empty()) return;
    auto [at, added] = kinds_.try_emplace(std::move(shape.structure));
    Held& held = at->second;
    ++held.kind.steps;
    if (added) {
        held.kind.first = index;
        held.kind.differs.assign(shape.values.size(), false);
        held.values = std::move(shape.values);
        held.keys = std::move(shape.keys);
        held.eventId = std::move(shape.eventId);
        // order_ points into kinds_, so the container must keep its entries in place as it grows.
        order_.push_back(&held);
        return;
    }
    // Each step is compared with the first one, and a mark once set stays: for the values 5, 7, 5
    // the second step sets it and the third leaves it.
    for (std::size_t i = 0; i < held.values.size() && i < shape.values.size(); ++i)
        if (shape.values[i] != held.values[i]) held.kind.differs[i] = true;
}

void StepKinds::finish() {
    UniqueNames names;
    // Going in order of first appearance makes the names independent of how kinds_ orders its
    // entries.
    for (Held* held : order_) {
        if (held->kind.steps > 1) {
            std::string base = cleanedName(held->eventId);
            if (base.size() > keptText) base.resize(keptText);
            // Only the first differing value lends its key: with base "make", keys "layer" and
            // "size" and only the second differing, the name is "make_size". With no difference,
            // or an empty key, the base stands alone.
            for (std::size_t i = 0; i < held->kind.differs.size(); ++i) {
                if (!held->kind.differs[i]) continue;
                std::string key = held->keys[i];
                if (key.size() > keptText) key.resize(keptText);
                if (!key.empty()) base += "_" + key;
                break;
            }
            // Tested after the key is added, because the whole name is what could shadow another.
            if (shadowsScriptName(base)) base = "run_" + base;
            // Taken before the call, since the order in which arguments are evaluated is not fixed
            // and base may already be moved from.
            const std::size_t length = base.size();
            held->kind.name = names.take(std::move(base), length);
        }
        // Frees what was needed just for comparing and naming. A later add would find no values
        // here and mark no difference.
        held->values = {};
        held->keys = {};
        held->eventId = {};
    }
    order_ = {};
}

// A structure seen once gives null, the same as an unknown one. The pointer leads into kinds_, so
// it must not outlive this object.
const StepKind* StepKinds::find(const std::string& structure) const {
    const auto found = kinds_.find(structure);
    return found == kinds_.end() || found->second.kind.steps < 2 ? nullptr : &found->second.kind;
}

}  // namespace logs
