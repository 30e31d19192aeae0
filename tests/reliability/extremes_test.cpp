// Host data at the extremes of size and depth: each event is written or
// dropped as the rules say, without a crash, and the memory the event takes
// at its peak stays within a small multiple of the blocks it writes. Every
// case runs in a child process of its own, so that its peak is its own.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "scriptgen/translate.h"
#include "tests/reliability/event_delivery.h"
#include "tests/reliability/log_blocks.h"
#include "tests/reliability/process_memory.h"
#include "tests/support/host_clean.h"

namespace {

using simhost::Descriptor;
using simhost::List;
using simhost::Reference;
using simhost::ReferenceElement;
using simhost::Value;

constexpr uint64_t MiB = 1024 * 1024;

// What the child reports back through a pipe.
struct Outcome {
    uint64_t jsBytes = 0;  // what each log gained
    uint64_t vbBytes = 0;
    uint64_t peakBytes = 0;  // above the resident size just before the event
    bool peakFromReset = false;
    double seconds = 0;
    char hostProblem[400] = {};  // whyHostNotClean, cut to fit
    char problem[400] = {};
};

Outcome measure(const std::function<simhost::Event()>& makeEvent, const std::filesystem::path& desktop) {
    const simhost::Event event = makeEvent();
    simhost::SimHost host;
    host.setCallLog(false);
    reliability::SuitesOnSimHost suites;
    setenv("XDG_DESKTOP_DIR", desktop.c_str(), 1);
    DescriptorHandle descriptor = event.descriptor ? host.lendDescriptor(*event.descriptor) : nullptr;

    Outcome out;
    out.peakFromReset = reliability::resetPeakResident();
    const uint64_t before = out.peakFromReset ? reliability::residentBytes() : reliability::peakResidentBytes();
    const auto start = std::chrono::steady_clock::now();
    onHostEvent(event.id, descriptor, 0, reliability::listenerUserData());
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const uint64_t peak = reliability::peakResidentBytes();
    out.peakBytes = peak > before ? peak - before : 0;
    if (descriptor) host.endLoan(descriptor);
    std::snprintf(out.hostProblem, sizeof out.hostProblem, "%s", whyHostNotClean(host).c_str());

    std::string problem;
    for (ScriptLanguage language : {ScriptLanguage::JavaScript, ScriptLanguage::VBScript}) {
        const bool js = language == ScriptLanguage::JavaScript;
        const std::string log = reliability::readWhole(desktop / (js ? "TracewellJS.log" : "TracewellVB.log"));
        (js ? out.jsBytes : out.vbBytes) = log.size();
        if (problem.empty()) problem = reliability::gainProblem(log, language);
    }
    std::snprintf(out.problem, sizeof out.problem, "%s", problem.c_str());
    return out;
}

// Runs the case in a child; false (with `why`) when the child did not report.
bool runInChild(const std::function<simhost::Event()>& makeEvent, const std::filesystem::path& desktop,
                Outcome& out, std::string& why) {
    std::fflush(nullptr);
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        why = "no pipe";
        return false;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        const Outcome result = measure(makeEvent, desktop);
        const ssize_t written = ::write(pipeEnds[1], &result, sizeof result);
        ::_exit(written == ssize_t(sizeof result) ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    std::size_t got = 0;
    while (child > 0 && got < sizeof out) {
        const ssize_t n = ::read(pipeEnds[0], reinterpret_cast<char*>(&out) + got, sizeof out - got);
        if (n <= 0) break;
        got += std::size_t(n);
    }
    ::close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
        why = "the child could not be run";
        return false;
    }
    if (WIFSIGNALED(status)) why = "the child died of signal " + std::to_string(WTERMSIG(status));
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) why = "the child failed";
    return why.empty() && got == sizeof out;
}

// Four-character codes 'K' followed by three letters or digits, all distinct.
TypeId distinctKey(uint32_t n) {
    constexpr char symbols[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    constexpr uint32_t base = sizeof symbols - 1;
    const char code[5] = {'K', symbols[n / (base * base) % base], symbols[n / base % base], symbols[n % base], 0};
    return fourCharCode(code);
}

// The event's descriptor at level 1 and a chain of nested objects below it,
// the deepest at `deepest`.
simhost::Event nestedObjects(int deepest) {
    Descriptor inner = Descriptor().add(fourCharCode("Leaf"), Value::makeInteger(1));
    for (int level = deepest; level > 1; --level)
        inner = Descriptor().add(fourCharCode("Nest"), Value::makeObject(fourCharCode("Clss"), inner));
    return {fourCharCode("Deep"), inner};
}

// A list at level 2 and lists nested in it, the deepest at `deepest`.
simhost::Event nestedLists(int deepest) {
    List inner = List().add(Value::makeInteger(1));
    for (int level = deepest; level > 2; --level) inner = List().add(Value::makeList(inner));
    return {fourCharCode("Deep"), Descriptor().add(fourCharCode("Lst "), Value::makeList(inner))};
}

struct Extreme {
    const char* name;
    std::function<simhost::Event()> make;
    bool written;
};

// Test listings show the case by name rather than as the struct's bytes.
void PrintTo(const Extreme& extreme, std::ostream* out) { *out << extreme.name; }

const Extreme extremes[] = {
    {"ObjectsAtTheNestingLimit", [] { return nestedObjects(forms::maxNestingLevel); }, true},
    {"ObjectsOnePastTheNestingLimit", [] { return nestedObjects(forms::maxNestingLevel + 1); }, false},
    {"ListsAtTheNestingLimit", [] { return nestedLists(forms::maxNestingLevel); }, true},
    {"ListsOnePastTheNestingLimit", [] { return nestedLists(forms::maxNestingLevel + 1); }, false},
    {"DescriptorOf100000Keys",
     [] {
         Descriptor d;
         d.entries.reserve(100000);
         for (uint32_t i = 0; i < 100000; ++i) d.add(distinctKey(i), Value::makeInteger(int32_t(i)));
         return simhost::Event{fourCharCode("Keys"), std::move(d)};
     },
     true},
    {"ListOf1000000Items",
     [] {
         List l;
         l.items.reserve(1000000);
         for (int32_t i = 0; i < 1000000; ++i) l.add(Value::makeInteger(i));
         return simhost::Event{fourCharCode("Itms"), Descriptor().add(fourCharCode("Lst "), Value::makeList(std::move(l)))};
     },
     true},
    {"RawDataOf64MiB",
     [] {
         std::vector<uint8_t> bytes(64 * MiB);
         for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 131);
         return simhost::Event{fourCharCode("Data"), Descriptor().add(fourCharCode("Raw "), Value::makeData(std::move(bytes)))};
     },
     true},
    {"TextOf16MillionUnits",
     [] {
         // Mostly plain, with units that every literal form must escape.
         std::u16string text(16 * MiB, u'a');
         for (std::size_t i = 0; i < text.size(); i += 997) text[i] = u"\"\\\r\n\xD800\x2028"[i % 6];
         return simhost::Event{fourCharCode("Text"), Descriptor().add(fourCharCode("Txt "), Value::makeText(std::move(text)))};
     },
     true},
    {"ReferenceChainOf10000Elements",
     [] {
         Reference r;
         for (int32_t i = 0; i < 10000; ++i)
             r.add(i % 2 ? ReferenceElement::makeIndex(fourCharCode("Lyr "), i)
                         : ReferenceElement::makeName(fourCharCode("Lyr "), u"layer \"x\""));
         return simhost::Event{fourCharCode("Refs"), Descriptor().add(fourCharCode("null"), Value::makeReference(std::move(r)))};
     },
     true},
};

class Extremes : public ::testing::TestWithParam<Extreme> {};

TEST_P(Extremes, AreWrittenOrDroppedWithinBoundedMemory) {
    const Extreme& extreme = GetParam();
    TempDesktop desktop;
    Outcome out;
    std::string why;
    ASSERT_TRUE(runInChild(extreme.make, desktop.folder(), out, why)) << why;

    EXPECT_STREQ(out.hostProblem, "");
    EXPECT_STREQ(out.problem, "");
    EXPECT_EQ(out.jsBytes > 0, extreme.written) << "JavaScript log";
    EXPECT_EQ(out.vbBytes > 0, extreme.written) << "VBScript log";

    // Building the blocks holds them as text of two-byte units and then as
    // bytes, besides the value read from the host; eight times their size
    // and a fixed allowance is far above what that needs.
    const uint64_t blocks = out.jsBytes + out.vbBytes;
    if (!reliability::underAddressSanitizer) {
        EXPECT_LE(out.peakBytes, 8 * blocks + 64 * MiB)
            << "the event's peak memory is out of proportion to the " << blocks << " bytes it wrote";
    }

    RecordProperty("block_bytes", std::to_string(blocks));
    RecordProperty("peak_bytes", std::to_string(out.peakBytes));
    std::printf("%s: %s, blocks %.1f MiB (JavaScript %.1f, VBScript %.1f), peak %.1f MiB above the "
                "start%s%s, %.2f s\n",
                extreme.name, extreme.written ? "written" : "dropped", double(blocks) / MiB,
                double(out.jsBytes) / MiB, double(out.vbBytes) / MiB, double(out.peakBytes) / MiB,
                out.peakFromReset ? "" : " (peak not resettable: measured above the earlier peak)",
                reliability::underAddressSanitizer ? " (under AddressSanitizer: not held to the bound)" : "",
                out.seconds);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Extremes, ::testing::ValuesIn(extremes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
