// The progress log: the user's regional date and time on each line, and that it only ever
// grows.
#include <gtest/gtest.h>

#include <regex>

#include "outfitter/progress_log.h"
#include "test_support/environment_variable.h"
#include "vcl_test_support.h"

using namespace outfitter;
using namespace vcl;

namespace {

// Adds nothing to VclTest; the base supplies the VCL environment that the form and memo below
// need.
class ProgressLogTest : public VclTest {};

TEST_F(ProgressLogTest, LinesCarryTheRegionalDateAndTimeAndAreAppended)
{
    const struct {
        const char *locale;
        const char *pattern;
    } cases[] = {
        {"en_US.UTF-8", R"(\d{1,2}/\d{1,2}/\d{4} \d{1,2}:\d{2}:\d{2} (AM|PM))"},
        {"de_DE.UTF-8", R"(\d{2}\.\d{2}\.\d{4} \d{2}:\d{2}:\d{2})"},
    };
    for (const auto &c : cases) {
        // LC_ALL is set only for this iteration, so each case's stamps are written under its own
        // locale and the next case starts from a clean setting.
        test_support::ScopedEnvironmentVariable locale("LC_ALL", c.locale);
        auto form = CreateForm<TForm>();
        auto *memo = new TMemo(form.get());
        memo->Lines().Add("earlier line");
        SetProgressLogTarget(memo);
        WriteProgressLog("Ready", kLogInformation);
        WriteProgressLog("Error loading", kLogError);
        SetProgressLogTarget(nullptr);
        // The target is null by now, so this line must not reach the memo; that is why the count
        // below is 3 (the earlier line plus two entries) and not 4.
        WriteProgressLog("after the window", kLogInformation);

        ASSERT_EQ(memo->Lines().Count(), 3) << c.locale;
        EXPECT_EQ(memo->Lines()[0], "earlier line") << "the log is never cleared";
        // regex_match must cover the whole line: stamp, three spaces, level, colon and text. For
        // example, en_US expects a 12-hour clock with AM or PM, and de_DE expects a dotted
        // day.month.year and a 24-hour clock.
        EXPECT_TRUE(std::regex_match(memo->Lines()[1],
                                     std::regex(std::string(c.pattern) + "   INFO: Ready")))
            << c.locale << ": " << memo->Lines()[1];
        EXPECT_TRUE(std::regex_match(
            memo->Lines()[2], std::regex(std::string(c.pattern) + "   ERROR: Error loading")))
            << c.locale << ": " << memo->Lines()[2];
    }
}

}  // namespace
