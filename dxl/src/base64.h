// Base64 as DXL carries binary item values (<rawitemdata>, objects): the standard alphabet with
// padding, wrapped in lines.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace dxl::detail {

// The bytes the text encodes; line ends and blanks between groups are ignored. Nothing for a
// character outside the alphabet, padding anywhere but at the end, or a count of characters
// that is no multiple of four.
std::optional<std::string> DecodeBase64(std::string_view text);

// The bytes encoded in lines of lineWidth characters (a multiple of four), each line followed
// by "\n".
std::string EncodeBase64Lines(std::string_view bytes, std::size_t lineWidth);

}  // namespace dxl::detail
