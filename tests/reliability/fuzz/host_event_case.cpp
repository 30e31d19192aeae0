/*
 * Decodes a byte string into a host event and a plan of faults, delivers the event to onHostEvent
 * on a simulated host, then judges the host and the two logs. Bytes hands out the input, and
 * Decoder turns it into ids, texts and nested values that draw on one shared budget. The sequence
 * of reads is the input format: adding, dropping or moving one changes what existing inputs decode
 * to. In a run, old logs go first, then the descriptor is lent, the event fired and the loan ended
 * before anything is checked.
 */
#include "tests/reliability/fuzz/host_event_case.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <utility>

#include "tests/reliability/event_delivery.h"
#include "tests/reliability/log_blocks.h"
#include "tests/support/host_clean.h"

namespace reliability {

namespace {

using simhost::Descriptor;
using simhost::List;
using simhost::Reference;
using simhost::ReferenceElement;
using simhost::Value;

// Deeper than the translators go, so inputs reach both sides of their limit.
constexpr int deepest = 72;
// Sizes stay small enough for thousands of runs a second; the extremes of
// size have a test of their own.
constexpr std::size_t maxCount = 256;
// Used as a modulus, so a repeated text or data block asks for at most 4095 units.
constexpr std::size_t maxRepeat = 4096;
// All text and data units and nested values of one case together, a value
// counted as 16 units: what keeps one run in the milliseconds.
constexpr std::size_t maxBudget = 1 << 16;

// Codes that mean something to the plug-in or to the host, and ones whose
// text needs cleaning before it can name a variable.
constexpr char knownCodes[][5] = {
    "null", "Ntfy", "All ", "Rds ", "#Pxl", "Lyr ", "Ordn", "Trgt", "long", "TEXT", "obj ",
    "Objc", "VlLs", "Clss", "name", "prop", "0123", "a b#", "-@^ ", "\"q'\\", "desc", "id  ",
    "DIM ", "REM ", "Call", "var ", "//  ", "\x7F\x80\xFF\x20",
};

// Units that text literals must escape or join in by code.
constexpr char16_t hostileUnits[] = {u'"', u'\\', u'\r', u'\n', u'\t', 0, 0x2028, 0x2029,
                                     0xD800, 0xDC00, 0xFFFF, 0x7F, u' ', 0xE9, u'&', u')'};

// A view that owns nothing: the input must outlive it.
class Bytes {
public:
    Bytes(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    uint8_t byte() {
        // Once the input has run out, choices fall to their case 0 and counts to 0, so decoding
        // winds down by itself instead of needing an error path.
        if (size_ == 0) return 0;
        --size_;
        return *data_++;
    }
    uint16_t u16() { return uint16_t(byte() | byte() << 8); }
    uint32_t u32() { return uint32_t(u16()) | uint32_t(u16()) << 16; }
    uint64_t u64() { return uint64_t(u32()) | uint64_t(u32()) << 32; }

private:
    const uint8_t* data_;
    std::size_t size_;
};

// Keeps references to the reader and the registry, and one budget for its lifetime, so each case
// needs a Decoder of its own.
class Decoder {
public:
    Decoder(Bytes& in, simhost::RuntimeIdRegistry& ids) : in_(in), ids_(ids) {}

    // Can add a name to the registry as a side effect; later calls may then pick that id again
    // through case 3.
    TypeId typeId() {
        switch (in_.byte() % 5) {
        case 0: return fourCharCode(knownCodes[in_.byte() % std::size(knownCodes)]);
        case 1: return in_.u32();
        case 2: {
            // A runtime identifier the host knows by a name of any bytes.
            const std::string name = text8();
            try {
                return ids_.registerName(name);
            } catch (const std::length_error&) {
                // A name the registry refuses for its length becomes an ordinary code, so that
                // decoding still yields a case.
                return fourCharCode("null");
            }
        }
        case 3: {
            const auto entries = ids_.entries();
            // An empty registry would mean a modulo by zero, so that case falls through to an
            // unnamed id. One byte picks the entry, which reaches the first 256 at most.
            if (!entries.empty()) return entries[in_.byte() % entries.size()].first;
            [[fallthrough]];
        }
        default:
            // A runtime identifier the host has no name for.
            return in_.u32() % firstFourCharCode;
        }
    }

    std::string text8() {
        // 0 to 62 are lengths of text read byte by byte; 63 switches to a run of up to 1023 equal
        // bytes, so that a few input bytes can make a long name.
        std::size_t length = in_.byte() % 64;
        std::string text;
        if (length == 63) {
            // Long names: a repeated byte, past the host's 500-byte buffer.
            const char fill = char(in_.byte());
            text.assign(spend(in_.u16() % 1024), fill);
            return text;
        }
        for (std::size_t i = spend(length); i > 0; --i) text += char(in_.byte());
        return text;
    }

    std::u16string text16() {
        const uint8_t length = in_.byte();
        std::u16string text;
        if (length == 255) {
            // Long texts: a short pattern repeated.
            std::u16string pattern;
            // Counts down to 0 inclusive, giving 1 to 4 units. The pattern must not be empty, or
            // the loop that repeats it would never reach n.
            for (int i = in_.byte() % 4; i >= 0; --i) pattern += unit();
            // Whole patterns are appended, so the text can pass n by up to 3 units: a pattern of 4
            // with n = 5 gives 8 units, of which 5 are charged.
            for (std::size_t n = spend(in_.u16() % maxRepeat); text.size() < n;) text += pattern;
            return text;
        }
        for (std::size_t i = spend(length); i > 0; --i) text += unit();
        return text;
    }

    // Bytes 0x00 to 0x0F pick from hostileUnits and 0x10 to 0x7F stand for themselves. From 0x80
    // on the byte is the high half of a unit, so 0xD8 followed by 0x01 gives 0xD801, a lone
    // surrogate unless a fitting unit follows.
    char16_t unit() {
        const uint8_t b = in_.byte();
        if (b < std::size(hostileUnits)) return hostileUnits[b];
        if (b < 0x80) return char16_t(b);
        return char16_t(b << 8 | in_.byte());
    }

    std::vector<uint8_t> bytes() {
        const uint8_t length = in_.byte();
        std::vector<uint8_t> data;
        if (length == 255) {
            data.assign(spend(in_.u16() % maxRepeat), in_.byte());
            return data;
        }
        for (std::size_t i = spend(length); i > 0; --i) data.push_back(in_.byte());
        return data;
    }

    // Takes any bit pattern, so NaNs, infinities, negative zero and subnormal values all occur.
    double number() {
        const uint64_t bits = in_.u64();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    // Gives 0 to 7 directly, while 8 asks for a second, larger number below `large`. The 16 units
    // per value are paid here, before the values are decoded; their contents are charged on top.
    std::size_t count(std::size_t large) {
        const std::size_t n = in_.byte() % 9;
        return spend(n == 8 ? in_.u16() % large : n, 16);
    }

    Descriptor descriptor(int depth) {
        Descriptor d;
        // Ends the recursion: an object or list past the limit still exists but stays empty. The
        // event's own descriptor starts at depth 1.
        if (depth > deepest) return d;
        // The host answers every read of a repeated key with the key's first
        // value, so a repeat costs what that value cost, nested repeats
        // included; without this a small input could stand for gigabytes.
        std::map<TypeId, std::size_t> firstCost;
        for (std::size_t n = count(maxCount); n > 0; --n) {
            const TypeId key = typeId();
            const std::size_t before = budget_;
            Value v = value(depth);
            // The difference is what the value's contents took, without the 16 units count()
            // charged for the entry. emplace leaves an existing record alone, so the cost of the
            // first value stays the reference for later repeats.
            const auto [first, isNew] = firstCost.emplace(key, before - budget_);
            if (!isNew) {
                // If a key's first value took 100 units, a repeat holding 5 pays 5 and then
                // another 100. With fewer than 100 left the repeat is dropped, and the 5 stay
                // spent.
                if (first->second > budget_) continue;
                budget_ -= first->second;
            }
            d.add(key, std::move(v));
        }
        return d;
    }

    // Items have no keys, so the surcharge for repeats in descriptor() has no counterpart here.
    List list(int depth) {
        List l;
        if (depth > deepest) return l;
        for (std::size_t n = count(maxCount); n > 0; --n) l.add(value(depth));
        return l;
    }

    ReferenceElement element() {
        const uint8_t form = in_.byte() % 9;
        const TypeId wanted = typeId();
        switch (form) {
        case 0: return ReferenceElement::makeClass(wanted);
        case 1: {
            // Read into a local first because C++ leaves the evaluation order of arguments open;
            // two typeId() calls in one argument list could swap their input bytes.
            const TypeId type = typeId();
            return ReferenceElement::makeEnumerated(wanted, type, typeId());
        }
        case 2: return ReferenceElement::makeIdentifier(wanted, int32_t(in_.u32()));
        case 3: return ReferenceElement::makeIndex(wanted, int32_t(in_.u32()));
        case 4: return ReferenceElement::makeName(wanted, text16());
        case 5: return ReferenceElement::makeProperty(wanted, typeId());
        case 6: return ReferenceElement::makeOffset(wanted, int32_t(in_.u32()));
        case 7: return ReferenceElement::makeUnknown(in_.u32(), wanted);
        default: return ReferenceElement::makeUnknown(fourCharCode("null"), wanted);
        }
    }

    Reference reference() {
        Reference r;
        std::size_t n = in_.byte() % 6;
        // 0 to 4 are taken as they are; 5 switches to a count of up to 255 elements.
        if (n == 5) n = in_.u16() % maxCount;
        for (n = spend(n, 16); n > 0; --n) r.add(element());
        return r;
    }

    // Objects and lists are the values that recurse, and both pass depth + 1, which is what the
    // depth limit relies on.
    Value value(int depth) {
        switch (in_.byte() % 14) {
        case 0: return Value::makeInteger(int32_t(in_.u32()));
        case 1: return Value::makeFloat(number());
        case 2: {
            const TypeId unit = typeId();
            return Value::makeUnitFloat(unit, number());
        }
        case 3: return Value::makeBoolean(in_.byte() & 1);
        case 4: return Value::makeText(text16());
        case 5: {
            const TypeId type = typeId();
            return Value::makeEnumerated(type, typeId());
        }
        case 6: return Value::makeReference(reference());
        case 7: {
            const TypeId kind = in_.byte() & 1 ? simhost::codes::globalObject : simhost::codes::object;
            // Must be read before the descriptor: it may register a name that ids inside the
            // descriptor then pick.
            const TypeId objectClass = typeId();
            return Value::makeObject(objectClass, descriptor(depth + 1), kind);
        }
        case 8: {
            const TypeId kind = in_.byte() & 1 ? simhost::codes::globalClass : simhost::codes::typeClass;
            return Value::makeClass(typeId(), kind);
        }
        case 9: return Value::makeList(list(depth + 1));
        case 10: {
            const TypeId kind = in_.byte() & 1 ? simhost::codes::path : simhost::codes::alias;
            // A path without a value is a case apart from an empty text, which the next line can
            // also produce.
            if (in_.byte() & 1) return Value::makePath(std::nullopt, kind);
            return Value::makePath(text16(), kind);
        }
        case 11: return Value::makeData(bytes());
        case 12: return Value::makeUnknown(in_.u32());
        default: return Value::makeUnknown(typeId());
        }
    }

    simhost::SuiteId suite() {
        constexpr simhost::SuiteId suites[] = {
            simhost::SuiteId::descriptor, simhost::SuiteId::list, simhost::SuiteId::reference,
            simhost::SuiteId::hostString, simhost::SuiteId::actionControl,
            simhost::SuiteId::aliasPath, simhost::SuiteId::handle};
        return suites[in_.byte() % std::size(suites)];
    }

private:
    // Takes `n` items at `cost` each from what is left of the case's budget;
    // gives as many as the budget still allows.
    std::size_t spend(std::size_t n, std::size_t cost = 1) {
        // Dividing first keeps n * cost from overflowing and budget_ from wrapping below zero.
        // With 40 units left, 7 items at 16 become 2, and 8 units remain.
        const std::size_t affordable = budget_ / cost;
        if (n > affordable) n = affordable;
        budget_ -= n * cost;
        return n;
    }

    Bytes& in_;
    simhost::RuntimeIdRegistry& ids_;
    std::size_t budget_ = maxBudget;
};

// A file that is missing or can't be opened reads as empty, the same as a log with nothing in it.
// Binary mode keeps the line ends as written.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

HostEventCase decodeHostEventCase(const uint8_t* data, std::size_t size) {
    HostEventCase c;
    Bytes in(data, size);
    Decoder decode(in, c.runtimeIds);

    // Each bit switches on one fault, and the upper four read further bytes of their own. A plan
    // of 0x50 thus takes one byte for trueByte and then two for failEventCall, while 0 leaves the
    // host without faults.
    const uint8_t plan = in.byte();
    c.faults.zeroStringLengths = plan & 0x01;
    c.faults.failStringCopies = plan & 0x02;
    c.faults.noAliasHandles = plan & 0x04;
    c.faults.longRuntimeNames = plan & 0x08;
    if (plan & 0x10) c.faults.trueByte = in.byte();
    if (plan & 0x20) c.faults.presentByte = in.byte();
    // Adding 1 gives 1 to 65536, as calls are numbered from 1.
    if (plan & 0x40) c.failEventCall = 1 + uint64_t(in.u16());
    if (plan & 0x80) {
        const simhost::SuiteId suite = decode.suite();
        c.faults.failSlots.insert({suite, in.byte() % 48});
    }

    const uint8_t shape = in.byte();
    c.event.id = decode.typeId();
    // An odd shape gives an event with no descriptor at all, which differs from an empty one.
    if (!(shape & 1)) c.event.descriptor = decode.descriptor(1);
    return c;
}

std::string runHostEventCase(const uint8_t* data, std::size_t size, const std::string& desktopFolder) {
    HostEventCase c = decodeHostEventCase(data, size);

    const std::filesystem::path folder = desktopFolder;
    const std::filesystem::path jsLog = folder / "TracewellJS.log";
    const std::filesystem::path vbLog = folder / "TracewellVB.log";
    std::error_code ignored;
    // A log left by an earlier run would otherwise be read as this event's output.
    std::filesystem::remove(jsLog, ignored);
    std::filesystem::remove(vbLog, ignored);
    setenv("XDG_DESKTOP_DIR", desktopFolder.c_str(), 1);

    simhost::SimHost host(std::move(c.runtimeIds));
    host.setCallLog(false);
    SuitesOnSimHost suites;
    host.faults() = c.faults;
    DescriptorHandle descriptor = c.event.descriptor ? host.lendDescriptor(*c.event.descriptor) : nullptr;
    // Has to follow both the assignment of c.faults, which would overwrite it, and the lending, so
    // that the count starts at the event itself. With 5 calls made so far and failEventCall 1,
    // call 6 fails.
    if (c.failEventCall) host.faults().failCall = host.callCount() + *c.failEventCall;
    onHostEvent(c.event.id, descriptor, 0, listenerUserData());
    // Comes before whyHostNotClean, so that the host is judged after the loan is over.
    if (descriptor) host.endLoan(descriptor);

    if (std::string problem = whyHostNotClean(host); !problem.empty()) return problem;

    const std::string js = readFile(jsLog);
    const std::string vb = readFile(vbLog);
    if (std::string problem = gainProblem(js, ScriptLanguage::JavaScript); !problem.empty())
        return "JavaScript log: " + problem;
    if (std::string problem = gainProblem(vb, ScriptLanguage::VBScript); !problem.empty())
        return "VBScript log: " + problem;
    // Holds under every fault plan: an event may go unlogged, but then in both languages.
    if (js.empty() != vb.empty()) return "the event reached one log and not the other";
    return {};
}

}  // namespace reliability
