// Locale-free numbers: the stream reader and writer the browser build uses agree with from_chars/to_chars.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/LocaleFree.h"

namespace {

// The native library has the standard functions, so the stream fallback can be held to them here.
TEST(LocaleFree, TheStreamReadsTheTextsFromCharsReadsAndRefusesTheRest) {
    const char* cases[] = {"1",   "-2.5", "0.1", "3.14159", "1e3",   "1E-2",  ".5",    "5.",   "-0",
                           "007", "+1",   " 1",  "1 ",      "0x1p3", "abc",   "",      "1e50", "1,5",
                           "nan", "inf",  "-",   ".",       "1e",    "1.2.3", "12e+2", "-.75", "1e-30"};
    for (const char* text : cases) {
        float standard = 0, stream = 0;
        const std::string_view t(text, std::strlen(text));
        const bool a = locale_free::ParseFloat(t, standard);
        const bool b = locale_free::ParseFloatByStream(t, stream);
        // Texts that are no finite number are refused by every caller either way.
        if (a && !std::isfinite(standard)) continue;
        EXPECT_EQ(a, b) << '"' << text << '"';
        if (a && b) {
            EXPECT_EQ(std::memcmp(&standard, &stream, sizeof(float)), 0) << '"' << text << '"';
        }
    }
}

TEST(LocaleFree, TheStreamWritesFixedDecimalsAsToCharsDoes) {
    const double cases[] = {0,     0.125, 0.375, 1.005,  -0.001,  12345.678, 1e20,
                            2.675, -7.5,  0.005, 99.995, 1.0 / 3, -1e-9,     5e-324};
    for (double v : cases)
        for (int decimals : {0, 2, 4}) {
            EXPECT_EQ(locale_free::FormatFixed(v, decimals), locale_free::FormatFixedByStream(v, decimals))
                << v << " with " << decimals;
        }
}

}  // namespace
