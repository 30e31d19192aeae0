/*
 * Small support types are checked through their public calls: error messages looked up by code, an
 * exception's contents after a throw, and a path that must come back unchanged.
 */
#include <gtest/gtest.h>

#include "basix/error.h"
#include "basix/file_spec.h"
#include "basix/localizer.h"

namespace {

using Basix::String;

TEST(Localizer, KnownAndUnknownCodes) {
    // Starts with other text to show that the lookup replaces the message and does not add to it.
    String message("stale");
    EXPECT_TRUE(Basix::Localizer::get().getErrorMessage(1200, message));
    EXPECT_EQ(message, String("The data could not be translated into a script."));
    EXPECT_TRUE(Basix::Localizer::get().getErrorMessage(8500, message));
    EXPECT_EQ(message, String("A required key is missing."));
    // An unknown code returns false but still fills in a usable message made from the number,
    // negative ones included.
    EXPECT_FALSE(Basix::Localizer::get().getErrorMessage(77, message));
    EXPECT_EQ(message, String("Error 77."));
    EXPECT_FALSE(Basix::Localizer::get().getErrorMessage(-5, message));
    EXPECT_EQ(message, String("Error -5."));
}

TEST(Error, CarriesCodeAndMessageThroughAThrow) {
    try {
        throw Basix::Error(1200, String("why"), false);
    } catch (const Basix::Error& error) {
        EXPECT_EQ(error.code(), 1200);
        EXPECT_EQ(error.message(), String("why"));
    }
}

TEST(FileSpec, KeepsThePathAsGiven) {
    Basix::FileSpec file;
    EXPECT_TRUE(file.getPath().empty());
    // The path mixes backslashes, a space and a character outside ASCII, so any normalising or
    // narrowing would show in the comparison.
    const String path(u"C:\\Users\\\u00E9\\a b.psd", -1);
    file.setPath(path);
    EXPECT_EQ(file.getPath(), path);
}

}  // namespace
