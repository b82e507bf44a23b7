// Error texts of the command-line programs are one line each.
#pragma once

#include <string>

namespace tools {

// The text with every line break made a space: a line break inside a message would split it.
std::string OneLine(std::string text);

}  // namespace tools
