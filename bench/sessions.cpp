/*
 * Turns a session name into one event held in memory. makeSession matches the whole name and calls
 * a builder, which fills a Descriptor from constants or from a Random made for that session with a
 * literal seed. No generator is shared between sessions, so one built alone has the same bytes as
 * one built after others. The names are spelled out in sessionNames, fixedIterations and
 * makeSession, so a new or renamed session has to be changed in step there.
 */
#include "bench/sessions.h"

#include <cstdint>
#include <stdexcept>

namespace bench {

using simhost::Descriptor;
using simhost::List;
using simhost::Reference;
using simhost::ReferenceElement;
using simhost::Value;

namespace {

constexpr std::size_t MiB = 1024 * 1024;

// The same bytes on every run and every machine, so that sizes and profiles
// can be compared between runs.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    // The state moves on by a fixed odd step and only the returned copy is mixed, so it runs
    // through all 2^64 states before repeating. Unsigned arithmetic wraps by definition, which
    // keeps the sequence the same on every compiler.
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // `bound` must not be 0; the result lies in 0 to bound - 1.
    uint32_t below(uint32_t bound) { return uint32_t(next() % bound); }

private:
    uint64_t state_;
};

// Distinct four-character keys: a letter, then the index in base 62.
TypeId keyNumber(char lead, std::size_t index) {
    static constexpr char digits[] =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // Three base 62 digits tell 238328 indices apart; beyond that keys repeat. Index 100 with lead
    // 'K' gives "K01c": 100 / 62 is 1, and the remainder 38 is 'c'.
    const char code[5] = {lead, digits[index / (62 * 62) % 62], digits[index / 62 % 62],
                          digits[index % 62], 0};
    return fourCharCode(code);
}

// The scalar values an editing event typically carries, in turn.
Value scalar(std::size_t index, Random& random) {
    // Cases 0 to 3 draw one random number and the others none, so reordering the cases changes
    // every later value of the session.
    switch (index % 7) {
    case 0: return Value::makeInteger(int32_t(random.below(20000)) - 10000);
    // Dividing by 64, and by 8 below, is exact in binary, so the fractions carry no rounding
    // error.
    case 1: return Value::makeFloat(double(random.below(1000000)) / 64.0);
    case 2: return Value::makeUnitFloat(fourCharCode("#Pxl"), double(random.below(4000)) / 8.0);
    case 3: return Value::makeBoolean(random.below(2) == 1);
    case 4: return Value::makeText(u"Stroke " + std::u16string(1, char16_t(u'A' + index % 26)) +
                                   u" \"outer\"");
    case 5: return Value::makeEnumerated(fourCharCode("BlnM"), fourCharCode("Mltp"));
    default: return Value::makeClass(fourCharCode("Lyr "));
    }
}

Descriptor flatDescriptor(std::size_t keys, Random& random, char lead = 'K') {
    Descriptor d;
    d.entries.reserve(keys);
    for (std::size_t i = 0; i < keys; ++i) d.add(keyNumber(lead, i), scalar(i, random));
    return d;
}

// The parameters of a typical adjustment: five keys of different types.
Descriptor fiveKeys() {
    Descriptor d;
    d.add(fourCharCode("Rds "), Value::makeUnitFloat(fourCharCode("#Pxl"), 2.5));
    d.add(fourCharCode("Md  "), Value::makeEnumerated(fourCharCode("BlnM"), fourCharCode("Nrml")));
    d.add(fourCharCode("Opct"), Value::makeUnitFloat(fourCharCode("#Prc"), 75.0));
    d.add(fourCharCode("PrsT"), Value::makeBoolean(true));
    d.add(fourCharCode("Nm  "), Value::makeText(u"Layer 1"));
    return d;
}

// A few hundred values three levels deep: objects whose lists hold objects.
Descriptor nested() {
    // One generator runs through all the objects, so their values differ although their keys
    // repeat. The scalars number 6 * (6 + 8 * 5) = 276.
    Random random(7);
    Descriptor top;
    top.add(fourCharCode("null"),
            Value::makeReference(Reference{}.add(ReferenceElement::makeEnumerated(
                fourCharCode("Lyr "), fourCharCode("Ordn"), fourCharCode("Trgt")))));
    for (std::size_t i = 0; i < 6; ++i) {
        // Drawn before the list's items; swapping the two would change the data.
        Descriptor object = flatDescriptor(6, random, 'P');
        List items;
        for (std::size_t j = 0; j < 8; ++j)
            items.add(Value::makeObject(fourCharCode("Clr "), flatDescriptor(5, random, 'Q')));
        object.add(fourCharCode("Itms"), Value::makeList(std::move(items)));
        top.add(keyNumber('O', i), Value::makeObject(fourCharCode("FlSt"), std::move(object)));
    }
    return top;
}

Descriptor rawData(std::size_t bytes) {
    Random random(11);
    std::vector<uint8_t> data(bytes);
    for (std::size_t i = 0; i < bytes; i += 8) {
        const uint64_t word = random.next();
        // Shifting takes the low byte first whatever the machine's byte order. The second test
        // cuts the last word short: for 10 bytes, it gives only 2.
        for (std::size_t k = 0; k < 8 && i + k < bytes; ++k) data[i + k] = uint8_t(word >> (8 * k));
    }
    Descriptor d;
    d.add(fourCharCode("RawD"), Value::makeData(std::move(data)));
    return d;
}

// Prose as a text layer holds it: mostly ASCII words, carriage returns between
// lines, now and then a quote, an accented letter or a dash.
Descriptor longText(std::size_t units) {
    Random random(13);
    std::u16string text;
    text.reserve(units);
    while (text.size() < units) {
        // One draw decides each unit against cumulative limits: 25 is past 20 but below 30, so it
        // gives the accented letter. Spaces take 158 of 1000 draws, letters 810.
        const uint32_t pick = random.below(1000);
        if (pick < 15) text += u'\r';
        else if (pick < 20) text += u'"';
        else if (pick < 30) text += u'\u00E9';
        else if (pick < 32) text += u'\u2014';
        else if (pick < 190) text += u' ';
        else text += char16_t(u'a' + pick % 26);
    }
    text.resize(units);
    Descriptor d;
    d.add(fourCharCode("Txt "), Value::makeText(std::move(text)));
    return d;
}

}  // namespace

std::vector<std::string> sessionNames() {
    return {"small/no-descriptor", "small/five-keys", "medium/nested",
            "raw/1MiB",  "raw/4MiB",  "raw/16MiB", "raw/64MiB",
            "keys/10000", "keys/100000",
            "text/1M",   "text/16M"};
}

int fixedIterations(const std::string& name) {
    if (name == "raw/64MiB") return 4;
    if (name == "raw/16MiB" || name == "text/16M") return 8;
    return 0;
}

// A name without '/' is its own family, since substr then takes the whole string.
std::string familyOf(const std::string& name) { return name.substr(0, name.find('/')); }

BenchSession makeSession(const std::string& name) {
    BenchSession s;
    s.name = name;
    // Kept by the medium and large sessions; both small ones replace it.
    s.event.id = fourCharCode("Mk  ");
    if (name == "small/no-descriptor") {
        s.event.id = fourCharCode("Rdrw");
    } else if (name == "small/five-keys") {
        s.event.id = fourCharCode("GsnB");
        s.event.descriptor = fiveKeys();
    } else if (name == "medium/nested") {
        s.event.descriptor = nested();
    } else if (name == "raw/1MiB") {
        s.event.descriptor = rawData(1 * MiB);
    } else if (name == "raw/4MiB") {
        s.event.descriptor = rawData(4 * MiB);
    } else if (name == "raw/16MiB") {
        s.event.descriptor = rawData(16 * MiB);
    } else if (name == "raw/64MiB") {
        s.event.descriptor = rawData(64 * MiB);
    } else if (name == "keys/10000") {
        Random random(17);
        s.event.descriptor = flatDescriptor(10000, random);
    } else if (name == "keys/100000") {
        Random random(19);
        s.event.descriptor = flatDescriptor(100000, random);
    } else if (name == "text/1M") {
        // Counted in UTF-16 units and in decimal millions, unlike the MiB of the raw sessions.
        s.event.descriptor = longText(1000000);
    } else if (name == "text/16M") {
        s.event.descriptor = longText(16000000);
    } else {
        throw std::invalid_argument("no benchmark session named " + name);
    }
    return s;
}

}  // namespace bench
