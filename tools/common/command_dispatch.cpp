/*
 * Flattens text onto one line for the single-line usage error reports.
 */
#include "tools/command_dispatch.h"

namespace tools {

std::string OneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

}  // namespace tools
