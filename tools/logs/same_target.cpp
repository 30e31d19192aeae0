// --collapse keeps the last of a run of the same edit: ten settings of one
// layer's opacity become the last one. Two edits that only share their
// top-level keys (a layer's opacity, then its name, both under "set the
// layer to this object") are different edits, so the comparison goes down to
// every leaf: only a leaf's value may differ.
#include "tools/logs/selection.h"

namespace logs {

namespace {

using simhost::Descriptor;
using simhost::List;
using simhost::Reference;
using simhost::Value;
namespace codes = simhost::codes;

struct SameStructure {
    const simhost::RuntimeIdRegistry& a;
    const simhost::RuntimeIdRegistry& b;

    // Runtime ids are numbered per registry: they are the same id when
    // their names are.
    bool id(TypeId x, TypeId y) const {
        if (x >= firstFourCharCode || y >= firstFourCharCode) return x == y;
        const std::string* nx = a.nameOf(x);
        const std::string* ny = b.nameOf(y);
        return nx && ny ? *nx == *ny : !nx && !ny && x == y;
    }

    // A reference names what the edit applies to: every part of it counts.
    bool reference(const Reference& x, const Reference& y) const {
        if (x.elements.size() != y.elements.size()) return false;
        for (std::size_t i = 0; i < x.elements.size(); ++i) {
            const simhost::ReferenceElement& e = x.elements[i];
            const simhost::ReferenceElement& f = y.elements[i];
            if (e.form != f.form || !id(e.desiredClass, f.desiredClass) || !id(e.enumType, f.enumType) ||
                !id(e.enumValue, f.enumValue) || e.integer != f.integer || e.name != f.name || !id(e.property, f.property))
                return false;
        }
        return true;
    }

    bool descriptor(const Descriptor& x, const Descriptor& y) const {
        if (x.entries.size() != y.entries.size()) return false;
        for (std::size_t i = 0; i < x.entries.size(); ++i)
            if (!id(x.entries[i].first, y.entries[i].first) || !value(x.entries[i].second, y.entries[i].second))
                return false;
        return true;
    }

    bool list(const List& x, const List& y) const {
        if (x.items.size() != y.items.size()) return false;
        for (std::size_t i = 0; i < x.items.size(); ++i)
            if (!value(x.items[i], y.items[i])) return false;
        return true;
    }

    bool value(const Value& x, const Value& y) const {
        if (x.type != y.type) return false;
        static const Descriptor noDescriptor;
        static const List noList;
        static const Reference noReference;
        switch (x.type) {
        case codes::unitFloat: return id(x.unit, y.unit);
        case codes::enumerated: return id(x.enumType, y.enumType);
        case codes::object:
        case codes::globalObject:
            return id(x.classId, y.classId) &&
                   descriptor(x.object ? *x.object : noDescriptor, y.object ? *y.object : noDescriptor);
        case codes::typeClass:
        case codes::globalClass: return id(x.classId, y.classId);
        case codes::list: return list(x.list ? *x.list : noList, y.list ? *y.list : noList);
        case codes::reference:
            return reference(x.reference ? *x.reference : noReference, y.reference ? *y.reference : noReference);
        default:
            // A leaf (number, boolean, text, path, data) or a value of a type
            // no script puts: the type alone is its structure.
            return true;
        }
    }
};

}  // namespace

bool sameTarget(const simhost::Event& a, const simhost::RuntimeIdRegistry& aIds, const simhost::Event& b,
                const simhost::RuntimeIdRegistry& bIds) {
    const SameStructure same{aIds, bIds};
    if (!same.id(a.id, b.id) || a.descriptor.has_value() != b.descriptor.has_value()) return false;
    return !a.descriptor || same.descriptor(*a.descriptor, *b.descriptor);
}

}  // namespace logs
