/*
 * Turns each line feed in a text into a space, so it prints as one line.
 */
#include "tools/one_line.h"

#include <algorithm>

namespace tools {

std::string OneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

}  // namespace tools
