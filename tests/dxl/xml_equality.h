// Compares two DXL texts as XML, apart from whitespace: blank text between elements, the
// prolog, attribute quoting and CDATA versus escaped text make no difference.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace dxl_test {

// The text in one canonical form: what two texts that are the same XML share.
std::string CanonicalXml(const std::string &text);

::testing::AssertionResult SameXml(const std::string &expected, const std::string &actual);

}  // namespace dxl_test
