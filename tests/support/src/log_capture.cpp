/*
 * Keeps a stack of log captures through previous_, so static Record hands each line to the newest
 * live capture.
 */
#include "test_support/log_capture.h"

#include <gtest/gtest.h>

namespace test_support {

namespace {

LogCapture *active = nullptr;

}  // namespace

LogCapture::LogCapture() : previous_(active) { active = this; }

// Restores whatever capture came before, so captures must end in reverse order of creation, as
// scoped objects do.
LogCapture::~LogCapture() { active = previous_; }

void LogCapture::Record(const char *text, int32_t kind)
{
    if (!active) {
        ADD_FAILURE() << "a log line arrived with no capture to take it: "
                      << (text ? text : "(null)");
        return;
    }
    if (!text) {
        ADD_FAILURE() << "a log line without text (kind " << kind << ")";
        return;
    }
    active->lines_.emplace_back(text, kind);
}

LogLines LogCapture::Between(const std::string &first, const std::string &last) const
{
    LogLines between;
    bool inside = false;
    for (const auto &line : lines_) {
        // The end check comes before the push and the start check after it, so neither marker line
        // is kept.
        if (inside && line.first == last) break;
        if (inside) between.push_back(line);
        if (line.first == first) inside = true;
    }
    return between;
}

}  // namespace test_support
