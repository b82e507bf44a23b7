// The text the tools put after a target's name when the Notes client refuses something: the
// client's own text, whole, and nothing after it.
#include <gtest/gtest.h>

#include "tools/status_text.h"

namespace {

TEST(StatusTextTest, IsTheNotesClientsOwnTextExactly)
{
    struct Case {
        LNSTATUS status;
        const char *text;
    };
    const Case cases[] = {
        {LNERR_PATH_OUTSIDE_ROOT, "The path leads outside the server's data directory"},
        {LNERR_NOT_AUTHORIZED, "You are not authorized to perform that operation"},
        {0xD0FFFFFF, "Unknown status 0xD0FFFFFF"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tools::StatusText(c.status), c.text) << std::hex << c.status;
}

}  // namespace
