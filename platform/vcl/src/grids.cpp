/*
 * Wraps a QTableWidget as a string grid whose public row indices include an optional fixed top
 * row. When fixedRows_ is 1 that row is drawn by the table's horizontal header, so the table's own
 * rows hold only the non-fixed rows, and every public row index is shifted by fixedRows_ before it
 * reaches Qt. CheckCell checks cell, width and row access against the public counts and throws
 * std::out_of_range. Options are kept in options_ and pushed to the table by ApplyOptions, both at
 * construction and on each SetOptions.
 */
#include <QHeaderView>
#include <QTableWidget>

#include "internal.h"

namespace vcl {

namespace {

// The cast is unchecked; it holds because the constructor hands TWinControl a QTableWidget as its
// widget.
QTableWidget *Table(QWidget *widget) { return static_cast<QTableWidget *>(widget); }

}  // namespace

TStringGrid::TStringGrid(TWinControl *parent) : TWinControl(parent, new QTableWidget(), true)
{
    SetDefaultColor(clWindow);
    QTableWidget *table = Table(Widget());
    // Hiding the vertical header removes Qt's row numbers, so only the horizontal header can stand
    // for a fixed row.
    table->verticalHeader()->hide();
    table->horizontalHeader()->setHighlightSections(false);
    // A minimum section size of 1 lets SetColWidths and SetDefaultRowHeight make sections narrower
    // than Qt's default minimum.
    table->horizontalHeader()->setMinimumSectionSize(1);
    table->verticalHeader()->setMinimumSectionSize(1);
    table->setWordWrap(false);
    // With fixedRows_ at 0 these four table rows give a RowCount of 4; with it at 1, a RowCount of
    // 5.
    table->setRowCount(4);
    SetColCount(5);
    // Gives the data rows and the header row the same fixed height.
    SetDefaultRowHeight(defaultRowHeight_);
    ApplyOptions();
    ListenToMouse();
}

TStringGrid::~TStringGrid() = default;

int TStringGrid::ColCount() const { return Table(Widget())->columnCount(); }

void TStringGrid::SetColCount(int count)
{
    QTableWidget *table = Table(Widget());
    const int old = table->columnCount();
    // A count below 1 is raised to 1, so the grid always keeps one column: SetColCount(0) leaves
    // one column.
    table->setColumnCount(std::max(1, count));
    // Only the columns this call adds get the 64-pixel default width and an empty header item;
    // existing columns keep their width and header text.
    for (int column = old; column < table->columnCount(); ++column) {
        table->setColumnWidth(column, 64);
        // A fixed cell shows its text only; Qt would number the columns.
        table->setHorizontalHeaderItem(column, new QTableWidgetItem(QString()));
    }
}

// The table holds only non-fixed rows, so the fixed row is added back: 4 table rows with one fixed
// row give a RowCount of 5.
int TStringGrid::RowCount() const { return Table(Widget())->rowCount() + fixedRows_; }

void TStringGrid::SetRowCount(int count)
{
    // Converts to table rows and keeps at least one: SetRowCount(1) with one fixed row still
    // leaves one data row, so RowCount becomes 2.
    Table(Widget())->setRowCount(std::max(1, count - fixedRows_));
}

void TStringGrid::SetFixedRows(int count)
{
    // The header can stand for only one row, so no other count is accepted.
    if (count != 0 && count != 1) {
        throw std::invalid_argument("a string grid has 0 or 1 fixed rows");
    }
    if (count == fixedRows_) {
        return;
    }
    QTableWidget *table = Table(Widget());
    // RowCount must be read before fixedRows_ changes because it adds the old value; the total
    // stays the same, e.g. 5 rows going from 0 to 1 fixed row become 4 table rows plus the header.
    const int rows = RowCount();
    fixedRows_ = count;
    table->horizontalHeader()->setVisible(count == 1);
    table->setRowCount(std::max(1, rows - count));
}

int TStringGrid::ColWidths(int column) const
{
    // Row 0 is always within RowCount, which is at least 1, so only the column is really checked.
    CheckCell(column, 0);
    return Table(Widget())->columnWidth(column);
}

void TStringGrid::SetColWidths(int column, int width)
{
    CheckCell(column, 0);
    Table(Widget())->setColumnWidth(column, width);
}

void TStringGrid::SetDefaultRowHeight(int height)
{
    defaultRowHeight_ = height;
    QTableWidget *table = Table(Widget());
    // Fixed mode keeps users from resizing rows; the header gets the same height so the fixed row
    // matches the data rows.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(height);
    table->horizontalHeader()->setFixedHeight(height);
}

void TStringGrid::SetOptions(TGridOptions options)
{
    options_ = options;
    ApplyOptions();
}

void TStringGrid::ApplyOptions()
{
    QTableWidget *table = Table(Widget());
    // Lines are all shown or all hidden: either goVertLine or goHorzLine turns on both directions.
    table->setShowGrid((options_ & (goVertLine | goHorzLine)) != 0);
    table->setSelectionBehavior((options_ & goRowSelect) ? QAbstractItemView::SelectRows
                                                         : QAbstractItemView::SelectItems);
    table->setSelectionMode((options_ & goRangeSelect) ? QAbstractItemView::ContiguousSelection
                                                       : QAbstractItemView::SingleSelection);
    table->horizontalHeader()->setSectionResizeMode(
        (options_ & goColSizing) ? QHeaderView::Interactive : QHeaderView::Fixed);
    // Without goEditing no trigger opens an editor; with it, a double-click or the platform's edit
    // key does.
    table->setEditTriggers((options_ & goEditing) ? QAbstractItemView::DoubleClicked |
                                                        QAbstractItemView::EditKeyPressed
                                                  : QAbstractItemView::NoEditTriggers);
}

void TStringGrid::CheckCell(int column, int row) const
{
    // Bounds are the public counts, so row 0 is valid for the fixed row when fixedRows_ is 1.
    if (column < 0 || column >= ColCount() || row < 0 || row >= RowCount()) {
        throw std::out_of_range("grid index out of range (" + std::to_string(column) + ", " +
                                std::to_string(row) + ")");
    }
}

std::string TStringGrid::Cells(int column, int row) const
{
    CheckCell(column, row);
    const QTableWidget *table = Table(Widget());
    // The fixed row reads the header item; every other row reads table row row - fixedRows_. A
    // cell never written has no item and reads as an empty string.
    const QTableWidgetItem *item = row < fixedRows_ ? table->horizontalHeaderItem(column)
                                                    : table->item(row - fixedRows_, column);
    return item != nullptr ? detail::FromQt(item->text()) : std::string();
}

void TStringGrid::SetCells(int column, int row, const std::string &text)
{
    CheckCell(column, row);
    QTableWidget *table = Table(Widget());
    const QString value = detail::ToQt(text);
    // Writing the fixed row replaces the header item, with its text left-aligned and vertically
    // centred.
    if (row < fixedRows_) {
        auto *item = new QTableWidgetItem(value);
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        table->setHorizontalHeaderItem(column, item);
        return;
    }
    // An existing item is reused so its other data stays; a new item is made only for a cell never
    // written.
    if (QTableWidgetItem *item = table->item(row - fixedRows_, column)) {
        item->setText(value);
    } else {
        table->setItem(row - fixedRows_, column, new QTableWidgetItem(value));
    }
}

int TStringGrid::Row() const
{
    const int current = Table(Widget())->currentRow();
    // With no current cell Qt gives -1, reported as the first non-fixed row: with one fixed row
    // Row() is then 1.
    return current < 0 ? fixedRows_ : current + fixedRows_;
}

void TStringGrid::SetRow(int row)
{
    CheckCell(0, row);
    // The header cannot hold a current cell, so the fixed row is rejected after the range check.
    if (row < fixedRows_) {
        throw std::out_of_range("the fixed row cannot be selected");
    }
    QTableWidget *table = Table(Widget());
    // The current column is kept, or column 0 when there is none.
    table->setCurrentCell(row - fixedRows_, std::max(0, table->currentColumn()));
}

int TStringGrid::Col() const { return std::max(0, Table(Widget())->currentColumn()); }

void TStringGrid::SetCol(int column)
{
    CheckCell(column, 0);
    QTableWidget *table = Table(Widget());
    table->setCurrentCell(std::max(0, table->currentRow()), column);
}

TGridRect TStringGrid::Selection() const
{
    const QTableWidget *table = Table(Widget());
    const auto ranges = table->selectedRanges();
    if (ranges.isEmpty()) {
        // With nothing selected the selection is the current cell alone.
        return TGridRect{Col(), Row(), Col(), Row()};
    }
    TGridRect rect{ranges.first().leftColumn(), ranges.first().topRow() + fixedRows_,
                   ranges.first().rightColumn(), ranges.first().bottomRow() + fixedRows_};
    // The first range seeds the rectangle and every range widens it, so several ranges give their
    // bounding box, in public row numbers.
    for (const auto &range : ranges) {
        rect.Left = std::min(rect.Left, range.leftColumn());
        rect.Right = std::max(rect.Right, range.rightColumn());
        rect.Top = std::min(rect.Top, range.topRow() + fixedRows_);
        rect.Bottom = std::max(rect.Bottom, range.bottomRow() + fixedRows_);
    }
    return rect;
}

int TStringGrid::RowAtPos(TPoint point) const
{
    const int row = Table(Widget())->rowAt(point.Y);
    // rowAt takes viewport coordinates, as MouseTarget gives them; a point past the rows, or with
    // a negative x, gives -1.
    return row < 0 || point.X < 0 ? -1 : row + fixedRows_;
}

void TStringGrid::SelectRowAsUser(int row)
{
    // SetRow does the range and fixed-row checks, throwing before selectRow marks the whole row
    // selected as a click would.
    SetRow(row);
    Table(Widget())->selectRow(row - fixedRows_);
}

// Mouse positions are taken on the viewport that holds the cells, matching the coordinates rowAt
// expects.
QWidget *TStringGrid::MouseTarget() const { return Table(Widget())->viewport(); }

}  // namespace vcl
