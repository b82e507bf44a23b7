// The string grid.
#ifndef OUTFITTER_VCL_GRIDS_H
#define OUTFITTER_VCL_GRIDS_H

#include "vcl/controls.h"
#include "vcl/export.h"

namespace vcl {

enum TGridOption : unsigned {
    goFixedVertLine = 1u << 0,
    goFixedHorzLine = 1u << 1,
    goVertLine = 1u << 2,
    goHorzLine = 1u << 3,
    goRangeSelect = 1u << 4,
    goColSizing = 1u << 5,
    goEditing = 1u << 6,
    goRowSelect = 1u << 7,
};
using TGridOptions = unsigned;

struct VCL_EXPORT TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    friend bool operator==(const TGridRect &, const TGridRect &) = default;
};

// A grid of ANSI texts addressed as Cells(column, row). Rows count from 0 including the
// fixed row: with FixedRows 1, row 0 is the heading row and data rows start at 1. The grid
// has no fixed columns. Out-of-range cells throw std::out_of_range.
class VCL_EXPORT TStringGrid : public TWinControl {
public:
    explicit TStringGrid(TWinControl *parent);
    ~TStringGrid() override;

    int ColCount() const;
    void SetColCount(int count);
    int RowCount() const;
    // At least FixedRows() + 1 rows, as in the VCL.
    void SetRowCount(int count);
    int FixedRows() const { return fixedRows_; }
    // 0 or 1; throws std::invalid_argument otherwise.
    void SetFixedRows(int count);
    int ColWidths(int column) const;
    void SetColWidths(int column, int width);
    int DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int height);
    TGridOptions Options() const { return options_; }
    void SetOptions(TGridOptions options);

    std::string Cells(int column, int row) const;
    void SetCells(int column, int row, const std::string &text);

    // The current row (a data row, never the fixed one).
    int Row() const;
    void SetRow(int row);
    int Col() const;
    void SetCol(int column);
    // The selected range (with goRangeSelect it may span several rows).
    TGridRect Selection() const;
    // The row at a position as the grid's mouse events report it (below the fixed row);
    // -1 for none.
    int RowAtPos(TPoint point) const;

protected:
    QWidget *MouseTarget() const override;

private:
    friend struct detail::Access;
    void CheckCell(int column, int row) const;
    void ApplyOptions();
    void SelectRowAsUser(int row);

    int fixedRows_ = 1;
    int defaultRowHeight_ = 24;
    TGridOptions options_ =
        goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
};

}  // namespace vcl

#endif
