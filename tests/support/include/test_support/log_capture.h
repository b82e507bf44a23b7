// Collects the (text, kind) lines handed to a C log callback of the shape
// void(const char *text, int32_t kind), the way the engines report to DbOutfitter.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

using LogLine = std::pair<std::string, int>;
using LogLines = std::vector<LogLine>;

// Such a callback carries no context, so the lines go to the active capture: the one made
// last and still alive. A line that arrives while no capture is active fails the test.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // The callback to hand over.
    static void Record(const char *text, int32_t kind);

    const LogLines &Lines() const { return lines_; }
    void Clear() { lines_.clear(); }
    // The lines between two lines, both excluded (to the end when `last` never comes).
    LogLines Between(const std::string &first, const std::string &last) const;

private:
    LogCapture *previous_;
    LogLines lines_;
};

}  // namespace test_support
