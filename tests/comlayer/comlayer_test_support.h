// Reading back what NotesUtilities hands out: array shapes and elements as a client sees them
// through the SAFEARRAY functions.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../com/test_support.h"

namespace comlayer_test {

using comtest::Bstr;
using comtest::Variant;

// Lower and upper bound of each dimension, dimension 1 first.
inline std::vector<std::pair<LONG, LONG>> Bounds(SAFEARRAY *array)
{
    std::vector<std::pair<LONG, LONG>> bounds;
    for (UINT dimension = 1; dimension <= SafeArrayGetDim(array); ++dimension) {
        LONG lower = 99, upper = 99;
        EXPECT_EQ(SafeArrayGetLBound(array, dimension, &lower), S_OK);
        EXPECT_EQ(SafeArrayGetUBound(array, dimension, &upper), S_OK);
        bounds.emplace_back(lower, upper);
    }
    return bounds;
}

// One cell of a two-dimensional VARIANT array, as "BSTR:text", "BSTR:<null>" or "I4:number".
inline std::string Cell(SAFEARRAY *array, LONG row, LONG column)
{
    LONG index[2] = {row, column};
    Variant cell;
    if (SafeArrayGetElement(array, index, &cell) != S_OK) return "<no element>";
    switch (cell.vt) {
    case VT_BSTR: return cell.bstrVal ? "BSTR:" + comtest::narrow(cell.bstrVal) : "BSTR:<null>";
    case VT_I4: return "I4:" + std::to_string(cell.lVal);
    default: return "vt " + std::to_string(cell.vt);
    }
}

// Every row of a two-dimensional VARIANT array, cells as Cell gives them.
inline std::vector<std::vector<std::string>> Rows(const VARIANT &grid)
{
    std::vector<std::vector<std::string>> rows;
    EXPECT_EQ(grid.vt, VT_ARRAY | VT_VARIANT);
    if (grid.vt != (VT_ARRAY | VT_VARIANT) || SafeArrayGetDim(grid.parray) != 2) return rows;
    const auto bounds = Bounds(grid.parray);
    for (LONG row = bounds[0].first; row <= bounds[0].second; ++row) {
        rows.emplace_back();
        for (LONG column = bounds[1].first; column <= bounds[1].second; ++column)
            rows.back().push_back(Cell(grid.parray, row, column));
    }
    return rows;
}

// The elements of a one-dimensional BSTR array, a null BSTR read as an empty text.
inline std::vector<std::u16string> Texts(const VARIANT &array)
{
    std::vector<std::u16string> texts;
    EXPECT_EQ(array.vt, VT_ARRAY | VT_BSTR);
    if (array.vt != (VT_ARRAY | VT_BSTR) || SafeArrayGetDim(array.parray) != 1) return texts;
    const auto bounds = Bounds(array.parray);
    EXPECT_EQ(bounds[0].first, 0);
    for (LONG i = bounds[0].first; i <= bounds[0].second; ++i) {
        BSTR text = nullptr;
        EXPECT_EQ(SafeArrayGetElement(array.parray, &i, &text), S_OK);
        texts.emplace_back(text ? std::u16string(text, SysStringLen(text)) : std::u16string());
        SysFreeString(text);
    }
    return texts;
}

}  // namespace comlayer_test
