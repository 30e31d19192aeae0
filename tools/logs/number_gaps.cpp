#include "tools/logs/number_gaps.h"

#include <array>
#include <memory>

#include "model/session_file.h"
#include "tools/logs/block_parse.h"
#include "tools/logs/log_reader.h"

namespace logs {

namespace {

using simhost::numberKindNames;

static_assert(std::size_t(Counter::desc) == std::size_t(simhost::NumberKind::desc) &&
                  std::size_t(Counter::text) == std::size_t(simhost::NumberKind::text) &&
                  std::tuple_size_v<Counters> == simhost::numberKindCount,
              "a log's counters are the kinds of a numbersTaken record");

constexpr std::size_t desc = std::size_t(Counter::desc);

uint64_t total(const simhost::NumbersTaken& taken) {
    uint64_t sum = 0;
    for (uint32_t count : taken.counts) sum += count;
    return sum;
}

}  // namespace

// Each gap in the desc numbers is a place for a record; a gap of another
// kind goes to the last such place after the block that used that kind
// before (a block that takes numbers of any kind takes desc numbers too).
// Data and text numbers are counted from the VBScript log alone (the
// JavaScript log hides most of them): of a JavaScript log, from the VBScript
// log beside while its blocks pair with the JavaScript log's; without it
// they are left as they come.
NumberGaps numberGaps(const std::string& path, uint32_t codePage, const std::string& vbPath) {
    NumberGaps gaps;
    LogReader js(path, codePage);
    const Language language = js.language();
    const std::string& jsPath = path;
    std::unique_ptr<LogReader> vb;
    if (language == Language::JavaScript && !vbPath.empty()) {
        try {
            vb = std::make_unique<LogReader>(vbPath, codePage);
            if (vb->language() != Language::VBScript) vb.reset();
        } catch (const LogError&) {
        }
    }
    // 64 bits: a block's first number and its count can pass INT32_MAX together.
    std::array<int64_t, 5> next{1, 1, 1, 1, 1};
    std::array<uint64_t, 5> lastUse{};
    Block block, vbBlock;
    while (js.next(block)) {
        Counters declared{}, vbDeclared{};
        Counters first = scanCounters(block.bytes, language, &declared);
        bool twin = vb && vb->next(vbBlock);
        Counters vbFirst{};
        if (twin) {
            // A VBScript log that lost or gained blocks no longer pairs with
            // this one: the two blocks of one event have its id and number
            // its descriptors, lists and references alike.
            vbFirst = scanCounters(vbBlock.bytes, Language::VBScript, &vbDeclared);
            std::u16string jsId, vbId;
            bool pairs = eventIdText(block.bytes, Language::JavaScript, jsId) &&
                         eventIdText(vbBlock.bytes, Language::VBScript, vbId) && jsId == vbId;
            for (Counter k : {Counter::desc, Counter::list, Counter::ref})
                pairs = pairs && first[std::size_t(k)] == vbFirst[std::size_t(k)] &&
                        declared[std::size_t(k)] == vbDeclared[std::size_t(k)];
            if (!pairs) {
                twin = false;
                vb.reset();
            }
        }
        if (language == Language::JavaScript) {
            for (std::size_t k : {std::size_t(Counter::data), std::size_t(Counter::text)}) {
                first[k] = twin ? vbFirst[k] : 0;
                declared[k] = twin ? vbDeclared[k] : 0;
            }
        }
        for (std::size_t k = 0; k < 5; ++k) {
            if (declared[k] == 0) continue;
            if (first[k] > next[k]) {
                const int64_t gap = first[k] - next[k];
                simhost::NumbersTaken* place = nullptr;
                if (k == desc) {
                    if (gap <= simhost::maxNumbersTaken) place = &gaps.records[block.index];
                } else {
                    auto found = gaps.records.upper_bound(block.index);
                    if (found != gaps.records.begin() && (--found)->first > lastUse[k]) place = &found->second;
                }
                const bool fits = place && place->counts[k] + gap <= simhost::maxNumbersTaken &&
                                  total(*place) + uint64_t(gap) <= uint64_t(place->counts[desc] + (k == desc ? gap : 0)) *
                                                                       simhost::numbersPerDesc;
                if (fits) {
                    place->counts[k] += uint32_t(gap);
                } else {
                    std::string why;
                    if (k == desc || (place && place->counts[k] + gap > simhost::maxNumbersTaken))
                        why = "more than the " + std::to_string(simhost::maxNumbersTaken) +
                              " a session's record takes (a replay takes each number in turn)";
                    else if (place)
                        why = "more than a session's record takes with the " + std::to_string(place->counts[desc]) +
                              " desc numbers missing there (" + std::to_string(simhost::numbersPerDesc) +
                              " numbers in all for each)";
                    else
                        why = "where no desc numbers are missing: every event that takes numbers takes desc numbers "
                              "too, so a number was edited or a block of the other log is missing";
                    const bool fromVb = twin && (k == std::size_t(Counter::data) || k == std::size_t(Counter::text));
                    const Block& at = fromVb ? vbBlock : block;
                    gaps.refused.push_back((fromVb ? vbPath : jsPath) + ":" + std::to_string(at.firstLine) + ": block " +
                                           std::to_string(at.index) + ": " + std::to_string(gap) + " " + numberKindNames[k] +
                                           " numbers are missing before it (" + numberKindNames[k] + std::to_string(next[k]) +
                                           " to " + numberKindNames[k] + std::to_string(first[k] - 1) + "), " + why +
                                           ": a replay numbers on without them");
                }
            }
            next[k] = int64_t(first[k]) + declared[k];
            lastUse[k] = block.index;
        }
    }
    return gaps;
}

}  // namespace logs
