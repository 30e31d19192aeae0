#include "tools/logs/number_gaps.h"

#include <array>
#include <memory>

#include "tools/logs/literal_text.h"
#include "tools/logs/log_reader.h"

namespace logs {

namespace {

constexpr char fillerAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int32_t fillerDigits = 3;
constexpr int32_t fillerKeys = 62 * 62 * 62;
// A key occurs once in a descriptor: every filler of a keeper needs a key of its own.
static_assert(maxNumberGap <= fillerKeys, "the filler keys of one kind run out before the largest gap");

// A code for the index-th filler key of a kind: the prefix and three characters.
TypeId fillerKey(char prefix, int32_t index) {
    TypeId code = TypeId(uint8_t(prefix));
    for (int32_t k = 0; k < fillerDigits; ++k) {
        code = (code << 8) | TypeId(uint8_t(fillerAlphabet[index % 62]));
        index /= 62;
    }
    return code;
}

constexpr const char* kindNames[] = {"desc", "list", "ref", "data", "text"};

}  // namespace

simhost::Event numberKeeper(const Counters& taken) {
    using simhost::Value;
    simhost::Descriptor d;
    // The keeper's own descriptor is the first desc number.
    for (int32_t i = 1; i < taken[std::size_t(Counter::desc)]; ++i)
        d.add(fillerKey('d', i), Value::makeObject(fourCharCode("Gap "), simhost::Descriptor{}));
    for (int32_t i = 0; i < taken[std::size_t(Counter::list)]; ++i) d.add(fillerKey('l', i), Value::makeList(simhost::List{}));
    for (int32_t i = 0; i < taken[std::size_t(Counter::ref)]; ++i) {
        simhost::Reference reference;
        reference.add(simhost::ReferenceElement::makeClass(fourCharCode("Gap ")));
        d.add(fillerKey('r', i), Value::makeReference(reference));
    }
    // Past 1,000 bytes or terms a value takes a data or text number.
    for (int32_t i = 0; i < taken[std::size_t(Counter::data)]; ++i)
        d.add(fillerKey('b', i), Value::makeData(std::vector<uint8_t>(vbInlineTerms + 1, 0)));
    // Each line feed is two terms.
    for (int32_t i = 0; i < taken[std::size_t(Counter::text)]; ++i)
        d.add(fillerKey('t', i), Value::makeText(std::u16string(vbInlineTerms / 2 + 1, u'\n')));
    // A path with no file behind it drops the event here.
    d.add(fourCharCode("Drop"), Value::makePath(std::nullopt));
    simhost::Event event;
    event.id = fourCharCode("TWnm");
    event.descriptor = std::move(d);
    return event;
}

// Each gap in the descriptor numbers is one place for a keeper; a gap of
// another kind goes to the last such place after the block that used that
// kind before. Data and text numbers are counted from the VBScript log alone
// (the JavaScript log hides most of them); without it they are left as they
// come.
NumberGaps numberGaps(const std::string& jsPath, const std::string& vbPath) {
    NumberGaps gaps;
    LogReader js(jsPath);
    std::unique_ptr<LogReader> vb;
    if (!vbPath.empty()) vb = std::make_unique<LogReader>(vbPath);
    // 64 bits: a block's first number and its count can pass INT32_MAX together.
    std::array<int64_t, 5> next{1, 1, 1, 1, 1};
    std::array<uint64_t, 5> lastUse{};
    Block block, vbBlock;
    while (js.next(block)) {
        Counters declared{}, vbDeclared{};
        Counters first = scanCounters(block.bytes, Language::JavaScript, &declared);
        bool twin = vb && vb->next(vbBlock);
        if (twin) {
            // A VBScript log that lost blocks no longer pairs with this one.
            std::u16string jsId, vbId;
            if (!eventIdText(block.bytes, Language::JavaScript, jsId) || !eventIdText(vbBlock.bytes, Language::VBScript, vbId) ||
                jsId != vbId) {
                twin = false;
                vb.reset();
            }
        }
        const Counters vbFirst = twin ? scanCounters(vbBlock.bytes, Language::VBScript, &vbDeclared) : Counters{};
        for (std::size_t k : {std::size_t(Counter::data), std::size_t(Counter::text)}) {
            first[k] = vbFirst[k];
            declared[k] = vbDeclared[k];
        }
        for (std::size_t k = 0; k < 5; ++k) {
            if (declared[k] == 0) continue;
            if (first[k] > next[k]) {
                const int64_t gap = first[k] - next[k];
                int32_t* place = nullptr;
                if (k == std::size_t(Counter::desc)) {
                    place = &gaps.keepers[block.index][k];
                } else {
                    auto found = gaps.keepers.upper_bound(block.index);
                    if (found != gaps.keepers.begin() && (--found)->first > lastUse[k]) place = &found->second[k];
                }
                if (place && *place + gap <= maxNumberGap) {
                    *place += int32_t(gap);
                } else if (place) {
                    const bool fromVb = k == std::size_t(Counter::data) || k == std::size_t(Counter::text);
                    const Block& at = fromVb ? vbBlock : block;
                    gaps.refused.push_back((fromVb ? vbPath : jsPath) + ":" + std::to_string(at.firstLine) + ": block " +
                                           std::to_string(at.index) + ": " + std::to_string(gap) + " " + kindNames[k] +
                                           " numbers are missing before it (" + kindNames[k] + std::to_string(next[k]) +
                                           " to " + kindNames[k] + std::to_string(first[k] - 1) + "), more than the " +
                                           std::to_string(maxNumberGap) +
                                           " a session keeps for one gap: a replay numbers on without them");
                    if (k == std::size_t(Counter::desc) && gaps.keepers[block.index] == Counters{})
                        gaps.keepers.erase(block.index);
                }
            }
            next[k] = int64_t(first[k]) + declared[k];
            lastUse[k] = block.index;
        }
    }
    return gaps;
}

}  // namespace logs
