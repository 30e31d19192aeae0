// Numbers in the logs must read the same on every machine: the C forms "%d"
// and "%lf", correctly rounded, whatever locale the host process runs in.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "basix/number_text.h"
#include "basix/string.h"

namespace {

using Basix::String;

std::string fixed6(double value) {
    String out("x=");
    Basix::appendFixed6(out, value);
    return out.encode();
}

std::string decimal(int32_t value) {
    String out("x=");
    Basix::appendDecimal(out, value);
    return out.encode();
}

TEST(NumberText, DecimalForm) {
    EXPECT_EQ(decimal(0), "x=0");
    EXPECT_EQ(decimal(-7), "x=-7");
    EXPECT_EQ(decimal(1200), "x=1200");
    EXPECT_EQ(decimal(std::numeric_limits<int32_t>::max()), "x=2147483647");
    EXPECT_EQ(decimal(std::numeric_limits<int32_t>::min()), "x=-2147483648");
}

struct FixedCase {
    double value;
    const char* text;
};

TEST(NumberText, FixedForm) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const FixedCase cases[] = {
        {50, "50.000000"},
        {0.1, "0.100000"},
        {-2.5, "-2.500000"},
        {0, "0.000000"},
        {-0.0, "-0.000000"},
        {-1e-7, "-0.000000"},
        {0.0078125, "0.007812"},   // exact tie: to even, down
        {0.0234375, "0.023438"},   // exact tie: to even, up
        {5e-7, "0.000000"},        // just below the tie in binary
        {1.0000005, "1.000001"},   // just above it
        {999999.9999995, "999999.999999"},
        {123456789.123456789, "123456789.123457"},
        {1e20, "100000000000000000000.000000"},
        {5e-324, "0.000000"},
        {inf, "inf"},
        {-inf, "-inf"},
        {nan, "nan"},
        {-nan, "nan"},
    };
    for (const FixedCase& c : cases) EXPECT_EQ(fixed6(c.value), std::string("x=") + c.text) << c.text;
}

TEST(NumberText, LargestDoubleHasAllItsDigits) {
    const std::string text = fixed6(-std::numeric_limits<double>::max());
    EXPECT_EQ(text.size(), 2 + 1 + 309 + 7u);
    EXPECT_EQ(text.substr(0, 8), "x=-17976");
    EXPECT_EQ(text.substr(text.size() - 7), ".000000");
}

// glibc's "%f" is correctly rounded in the C locale, so on Linux it is a
// trustworthy oracle for values of every magnitude.
TEST(NumberText, FixedFormMatchesCRuntimeOnLinux) {
    std::mt19937_64 random(20240601);
    char expected[400];
    for (int i = 0; i < 20000; ++i) {
        double value;
        if (i % 2 == 0) {
            const uint64_t bits = random();
            std::memcpy(&value, &bits, sizeof value);
            if (!std::isfinite(value)) continue;
        } else {
            // Ordinary script magnitudes, where rounding at the sixth decimal bites.
            value = std::ldexp(static_cast<double>(random() >> 11), -static_cast<int>(random() % 60));
            if (random() & 1) value = -value;
        }
        std::snprintf(expected, sizeof expected, "%f", value);
        ASSERT_EQ(fixed6(value), std::string("x=") + expected) << "bits of value #" << i;
    }
}

TEST(Print, FormatsIntegersDoublesAndLiterals) {
    String text;
    EXPECT_EQ(std::string(text.print("%d", -7).encode()), "-7");
    EXPECT_EQ(std::string(text.print("%lf", 0.1).encode()), "0.100000");
    EXPECT_EQ(std::string(text.print("x=%d, y=%lf;", 42, -2.5).encode()), "x=42, y=-2.500000;");
    EXPECT_EQ(std::string(text.print("100%% \xE2\x82\xAC%d", 3).encode()), "100% \xE2\x82\xAC" "3");
    EXPECT_EQ(std::string(text.print("no numbers").encode()), "no numbers");
}

TEST(Print, ReplacesThePreviousText) {
    String text("old text");
    text.print("%d", 5);
    EXPECT_EQ(text, String("5"));
}

TEST(Print, UnsupportedConversionStaysLiteralAndTakesNoArgument) {
    String text;
    text.print("%s|%d|%", 9);
    EXPECT_EQ(text, String("%s|9|%"));
}

class ScopedLocale {
public:
    explicit ScopedLocale(const char* name) {
        saved_ = std::setlocale(LC_ALL, nullptr);
        active_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
    bool active() const { return active_; }

private:
    std::string saved_;
    bool active_ = false;
};

TEST(Print, DecimalCommaLocaleChangesNothing) {
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"};
    for (const char* name : names) {
        ScopedLocale locale(name);
        if (!locale.active()) continue;
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
        String text;
        text.print("%lf|%d", 1234.5, 1234567);
        EXPECT_EQ(text, String("1234.500000|1234567"));
        return;
    }
    GTEST_SKIP() << "no locale with a decimal comma is installed";
}

}  // namespace
