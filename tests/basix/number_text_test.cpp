// Numbers in the logs must read the same on every machine: the C form "%d",
// without padding or grouping.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "basix/number_text.h"
#include "basix/string.h"

namespace {

using Basix::String;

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

}  // namespace
