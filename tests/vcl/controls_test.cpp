// Controls: selections and ticks read back, user actions fire events and programmatic
// changes do not (where the VCL says so), list texts, what the widgets show of ANSI texts, label
// sizing and the artwork.
#include <QAccessible>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTreeWidget>

#include "internal.h"
#include "sample_dialog.h"
#include "test_support/environment_variable.h"
#include "vcl_test_support.h"

using namespace vcl;

namespace {

// Every test starts with a freshly created sample dialog, made only after the base fixture's
// set-up has run.
class ControlsTest : public VclTest {
protected:
    void SetUp() override
    {
        VclTest::SetUp();
        dialog = CreateForm<TSampleDlg>();
    }

    // Owns the dialog for the length of one test; the controls the tests create are given this
    // dialog, or a panel on it, as their owner.
    FormPtr<TSampleDlg> dialog;
};

// SetChecked in code must never fire OnClickCheck; only ticks made through the modal hook count as
// user ticks.
TEST_F(ControlsTest, CheckListTicksReadBackAndOnlyUserTicksAreReported)
{
    TCheckListBox &list = *dialog->FormListBox;
    for (const char *line : {"Form: Main", "Form: Memo", "Form: Reply"}) {
        list.Items().Add(line);
    }
    int reported = 0;
    list.OnClickCheck = [&](TObject *) { ++reported; };
    list.SetChecked(1, true);
    list.SetChecked(1, false);
    EXPECT_EQ(reported, 0) << "SetChecked is no user tick";

    // The script ticks items 0 and 2 and then presses OK; ShowModal plays it, so two user ticks
    // are reported.
    ModalHook::Next().Tick("FormListBox", 0).Tick("FormListBox", 2).Click("OkBtn");
    ASSERT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(reported, 2);
    EXPECT_TRUE(list.Checked(0));
    EXPECT_FALSE(list.Checked(1));
    EXPECT_TRUE(list.Checked(2));
    // Only indexes 0 to 2 exist, so index 3 must throw and not return false.
    EXPECT_THROW(list.Checked(3), std::out_of_range);
}

// Row 0 holds the headings, so with four rows the three forms fill rows 1 to 3.
TEST_F(ControlsTest, GridRowSelectionReadsBackAndDoubleClickActsAsOk)
{
    TStringGrid &grid = *dialog->stringgridFormList;
    grid.SetRowCount(4);
    grid.SetCells(0, 0, "Form name:");
    grid.SetCells(1, 0, "Aliases:");
    const char *rows[][2] = {{"Main", "main|m"}, {"Memo", ""}, {"Reply", "re"}};
    for (int r = 0; r < 3; ++r) {
        grid.SetCells(0, r + 1, rows[r][0]);
        grid.SetCells(1, r + 1, rows[r][1]);
    }
    // The grid starts on row 1; the script then moves to row 2, the "Memo" row whose alias cell is
    // empty.
    grid.SetRow(1);
    // Double-clicking clicks OK, so the script's DblClick step is what closes the dialog with
    // mrOk.
    grid.OnDblClick = [this](TObject *) { dialog->OkBtn->Click(); };

    ModalHook::Next()
        .Select("stringgridFormList", 2)
        .Inspect([&](TForm &) {
            EXPECT_EQ(grid.Row(), 2);
            // Selecting a row selects the whole of it: columns 0 to 1 of row 2.
            EXPECT_EQ(grid.Selection(), (TGridRect{0, 2, 1, 2}));
        })
        .DblClick("stringgridFormList");
    ASSERT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(grid.Cells(0, grid.Row()), "Memo");
    EXPECT_EQ(grid.Cells(1, grid.Row()), "");
    EXPECT_EQ(grid.Cells(1, 0), "Aliases:");
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.ColWidths(0), 148);
    // Reading or writing outside the grid throws and does not grow it: row 4 is one past the last
    // of the four rows.
    EXPECT_THROW(grid.Cells(2, 0), std::out_of_range);
    EXPECT_THROW(grid.SetCells(0, 4, "x"), std::out_of_range);
}

// SetItemIndex in code fires neither OnClick nor OnChange; each selection made through the hook
// fires its event once.
TEST_F(ControlsTest, ListAndComboSelectionsFireOnlyForTheUser)
{
    TListBox &list = *dialog->SrvListBox;
    TComboBox &combo = *dialog->comboSrvNames;
    for (const char *name : {"Local", "Mars/Acme", "Venus/Acme"}) {
        list.Items().Add(name);
        combo.Items().Add(name);
    }
    // A list or combo that has just been filled has no selection yet.
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_EQ(combo.ItemIndex(), -1);
    int listClicks = 0;
    int comboChanges = 0;
    list.OnClick = [&](TObject *) { ++listClicks; };
    combo.OnChange = [&](TObject *) { ++comboChanges; };
    list.SetItemIndex(0);
    combo.SetItemIndex(0);
    EXPECT_EQ(listClicks + comboChanges, 0);

    ModalHook::Next().Select("SrvListBox", 2).Select("comboSrvNames", 1).Click("OkBtn");
    ASSERT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(listClicks, 1);
    EXPECT_EQ(comboChanges, 1);
    EXPECT_EQ(list.ItemIndex(), 2);
    EXPECT_EQ(list.Items()[list.ItemIndex()], "Venus/Acme");
    EXPECT_EQ(combo.ItemIndex(), 1);
    EXPECT_EQ(combo.Text(), "Mars/Acme");
    // "mars/acme" finds "Mars/Acme" at index 1.
    EXPECT_EQ(list.Items().IndexOf("mars/acme"), 1) << "IndexOf ignores case";
}

TEST_F(ControlsTest, EditsChecksAndRadiosFireTheirEvents)
{
    std::vector<std::string> events;
    // The edit is created at run time and given a name so the script can find it by name.
    auto *address = new TEdit(dialog.get());
    address->SetName("SrvAddress");
    address->SetBounds(8, 0, 100, 21);
    address->OnChange = [&](TObject *) { events.push_back("edit:" + address->Text()); };
    dialog->checkEnable->OnClick = [&](TObject *) {
        events.push_back(dialog->checkEnable->Checked() ? "ticked" : "unticked");
    };
    dialog->radioTavoObjects->OnClick = [&](TObject *) { events.push_back("objects"); };

    // Events must come in script order. The second step on checkEnable is a click on a box already
    // ticked, so it clears the tick and is reported as "unticked".
    ModalHook::Next()
        .Type("SrvAddress", "notes.acme.example")
        .Tick("checkEnable")
        .Select("radioTavoObjects")
        .Click("checkEnable")
        .Click("OkBtn");
    ASSERT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(events, (std::vector<std::string>{"edit:notes.acme.example", "ticked", "objects",
                                                "unticked"}));
    // Selecting radioTavoObjects clears radioImages, since both sit on the same parent.
    EXPECT_FALSE(dialog->radioImages->Checked())
        << "radio buttons of one parent exclude each other";
    EXPECT_TRUE(dialog->radioTavoObjects->Checked());
}

// Controls created on a panel count as its controls, and the form's FindComponent finds them below
// the panel, ignoring case. Deleting a control takes it off its panel, and deleting the panel
// takes its controls with it.
TEST_F(ControlsTest, ControlsInsideAPanelGoWithIt)
{
    auto *panel = new TPanel(dialog.get());
    panel->SetBevelOuter(bvLowered);
    panel->SetBounds(6, 5, 151, 201);
    auto *picture = new TImage(panel);
    picture->SetName("Picture");
    picture->SetAutoSize(true);
    // Auto-sizing is switched on before the picture is set, so the image takes the picture's own
    // size.
    picture->SetPicture(art::WizardPicture);
    auto *caption = new TLabel(panel);
    caption->SetCaption("inside");
    EXPECT_EQ(panel->ControlCount(), 2);
    EXPECT_EQ(dialog->FindComponent("picture"), picture) << "found below the panel, any case";
    EXPECT_EQ(picture->ParentForm(), dialog.get());
    delete caption;
    EXPECT_EQ(panel->ControlCount(), 1);
    delete panel;
    EXPECT_EQ(dialog->FindComponent("Picture"), nullptr);
}

// A shape drawn as a circle leaves the corners of its square to the background, a rectangle
// fills them; a change of shape is drawn at once.
TEST_F(ControlsTest, ShapeDrawsTheFigureItIsGiven)
{
    // A black brush with no pen means only the filled figure is painted black; the rest of the
    // grabbed widget shows the background.
    auto *shape = new TShape(dialog.get());
    shape->SetBounds(10, 10, 40, 40);
    shape->SetBrushColor(clBlack);
    shape->SetPenStyle(psClear);
    QWidget *widget = detail::Access::Widget(*shape);
    const auto drawn = [&](TShapeType type) {
        shape->SetShape(type);
        EXPECT_EQ(shape->Shape(), type);
        return widget->grab().toImage();
    };
    // Each call sets the shape and grabs the widget at once, so the second image shows a change of
    // shape drawn without waiting.
    const QImage rectangle = drawn(stRectangle);
    const QImage circle = drawn(stCircle);
    // Pixel (1,1) is a corner of the 40 by 40 square: inside the rectangle but outside the circle.
    // Pixel (20,20) is the centre, inside both.
    EXPECT_EQ(rectangle.pixelColor(1, 1), QColor(Qt::black));
    EXPECT_NE(circle.pixelColor(1, 1), QColor(Qt::black));
    EXPECT_EQ(circle.pixelColor(20, 20), QColor(Qt::black));
    delete shape;
}

// A point of a control's client area lies on the screen where the control lies on its form.
TEST_F(ControlsTest, ClientToScreenAddsTheControlsPlaceOnTheForm)
{
    auto *label = new TLabel(dialog.get());
    label->SetBounds(17, 23, 50, 13);
    dialog->SetBounds(100, 80, 300, 200);
    // The screen point of the form's client origin; the label's point is measured against it.
    const TPoint formOrigin = dialog->ClientToScreen(TPoint{0, 0});
    const TPoint point = label->ClientToScreen(TPoint{3, 4});
    // A label at x 17 maps its local x 3 to origin + 17 + 3 = origin + 20.
    EXPECT_EQ(point.X, formOrigin.X + 17 + 3);
    EXPECT_EQ(point.Y, formOrigin.Y + 23 + 4);
    // Moving the form 50 pixels to the right must move the label's screen point by exactly as much
    // as the form's own origin moves.
    dialog->SetBounds(150, 80, 300, 200);
    EXPECT_EQ(label->ClientToScreen(TPoint{3, 4}).X - point.X,
              dialog->ClientToScreen(TPoint{0, 0}).X - formOrigin.X);
    delete label;
}

// Disabling a read-write edit keeps its text, and enabling it again works.
TEST_F(ControlsTest, DisabledControlsKeepTheirText)
{
    dialog->editFilename->SetReadOnly(false);
    dialog->editFilename->SetText("kept");
    dialog->editFilename->SetEnabled(false);
    EXPECT_FALSE(dialog->editFilename->Enabled());
    EXPECT_EQ(dialog->editFilename->Text(), "kept");
    dialog->editFilename->SetEnabled(true);
    EXPECT_TRUE(dialog->editFilename->Enabled());
}

// One memo case: a label for failure messages, the edit applied to the memo's lines, and the lines
// and Text it must leave.
struct MemoCase {
    const char *what;
    std::function<void(TStrings &)> edit;
    std::vector<std::string> lines;
    std::string text;
};

TEST_F(ControlsTest, MemoLinesBehaveLikeAStringList)
{
    // Text always ends every line with CR LF, the last one included. SetText accepts LF, CR and CR
    // LF alike, and a final line break adds no empty line.
    const MemoCase cases[] = {
        {"empty", [](TStrings &) {}, {}, ""},
        {"added lines",
         [](TStrings &l) {
             l.Add("one");
             l.Add("two");
         },
         {"one", "two"},
         "one\r\ntwo\r\n"},
        {"an empty line added",
         [](TStrings &l) {
             l.Add("");
             l.Add("x");
         },
         {"", "x"},
         "\r\nx\r\n"},
        {"text with a final line break",
         [](TStrings &l) {
             l.SetText("a\r\nb\r\n");
             l.Add("c");
         },
         {"a", "b", "c"},
         "a\r\nb\r\nc\r\n"},
        {"insert and delete",
         [](TStrings &l) {
             l.SetText("a\nc");
             l.Insert(1, "b");
             l.Delete(0);
         },
         {"b", "c"},
         "b\r\nc\r\n"},
        {"replace a line",
         [](TStrings &l) {
             l.SetText("a\rb");
             l.SetStrings(1, "B");
         },
         {"a", "B"},
         "a\r\nB\r\n"},
    };
    for (const MemoCase &c : cases) {
        // Clearing first keeps each case independent of the lines the case before it left.
        dialog->Descriptions->Lines().Clear();
        c.edit(dialog->Descriptions->Lines());
        EXPECT_EQ(dialog->Descriptions->Lines().ToVector(), c.lines) << c.what;
        EXPECT_EQ(dialog->Descriptions->Text(), c.text) << c.what;
        // Assign into a separate TStringList must give the same lines, so the memo's lines work
        // wherever a string list is taken.
        TStringList copy;
        copy.Assign(dialog->Descriptions->Lines());
        EXPECT_EQ(copy.ToVector(), c.lines) << c.what;
    }
    // The last case leaves two lines, so index 5 is out of range.
    EXPECT_THROW(dialog->Descriptions->Lines().Strings(5), std::out_of_range);
}

// A label sized 0 by 0 grows to fit its caption but keeps its left edge. A right-justified label
// keeps its right edge instead, at 300 + 27 = 327, whatever its caption.
TEST_F(ControlsTest, LabelsFitTheirTextAndRightAlignedOnesKeepTheirRightEdge)
{
    auto *left = new TLabel(dialog.get());
    left->SetBounds(20, 10, 0, 0);
    left->SetCaption("Domino server:");
    const int narrow = left->Width();
    left->SetCaption("Domino server: and more text");
    EXPECT_GT(left->Width(), narrow);
    EXPECT_EQ(left->Left(), 20);
    EXPECT_GE(left->Height(), 13);
    const int height = left->Height();
    // A label follows its form's font, so a larger form font must make it taller.
    dialog->SetFont(TFont("MS Sans Serif", 16));
    EXPECT_GT(left->Height(), height) << "a label follows its form's font";
    EXPECT_EQ(left->Font().Size(), 16);
    // Restores the 8-point font before the right-justified label is measured.
    dialog->SetFont(TFont("MS Sans Serif", 8));

    auto *version = new TLabel(dialog.get());
    version->SetAlignment(taRightJustify);
    version->SetBounds(300, 137, 27, 13);
    version->SetCaption("Version 1.93");
    EXPECT_EQ(version->Left() + version->Width(), 327);
    version->SetCaption("Version 1.93 (build 7)");
    EXPECT_EQ(version->Left() + version->Width(), 327);

    int clicks = 0;
    left->OnClick = [&](TObject *) { ++clicks; };
    left->SetName("ClickMe");
    // A click made through the hook on a label fires its OnClick once.
    ModalHook::Next().Click("ClickMe").Click("OkBtn");
    dialog->ShowModal();
    EXPECT_EQ(clicks, 1);
}

// Each art entry, set on an auto-sizing image, must take exactly the width and height listed.
TEST_F(ControlsTest, ArtworkHasItsDesignedSizes)
{
    const struct {
        const char *name;
        int width;
        int height;
    } pictures[] = {
        {art::AboutPicture, 320, 125},  {art::WizardPicture, 149, 199},
        {art::Step1Icon, 32, 32},       {art::ComputerGlyph, 18, 18},
        {art::OpenFolderGlyph, 16, 16}, {art::TreeNone, 16, 16},
        {art::TreeServer, 16, 16},      {art::TreeFolder, 16, 16},
        {art::TreeTemplate, 16, 16},    {art::TreeDatabase, 16, 16},
        {art::TreeOther, 16, 16},       {art::ErrorIcon, 32, 32},
        {art::WarningIcon, 32, 32},     {art::QuestionIcon, 32, 32},
        {art::InformationIcon, 32, 32},
    };
    // Laid out side by side on a form of their own, so a screenshot shows them all.
    auto gallery = CreateForm<TForm>();
    gallery->SetName("ArtworkGallery");
    gallery->SetClientSize(520, 260);
    // Images are placed left to right with 8 pixels between them. Once the next left edge passes
    // 420 the row wraps to top 212: after the 320-wide picture left is 334, and the 149-wide one
    // pushes it to 491.
    int left = 6;
    int top = 6;
    for (const auto &picture : pictures) {
        auto *image = new TImage(gallery.get());
        image->SetAutoSize(true);
        image->SetBounds(left, top, 0, 0);
        image->SetPicture(picture.name);
        EXPECT_EQ(image->Width(), picture.width) << picture.name;
        EXPECT_EQ(image->Height(), picture.height) << picture.name;
        left += picture.width + 8;
        if (left > 420) {
            left = 6;
            top = 212;
        }
    }
    // Closing the gallery through the hook lets ShowModal return.
    ModalHook::Next().Close();
    gallery->ShowModal();
    EXPECT_EQ(dialog->IconLibrary->Count(), 6);
    // Unknown art names and path-like names are refused with invalid_argument.
    EXPECT_THROW(dialog->Icon->SetPicture("no-such-art"), std::invalid_argument);
    EXPECT_THROW(dialog->IconLibrary->Add("../etc/passwd"), std::invalid_argument);
}

// Any kind of line break ends a line. A final break adds no empty line, an empty text gives no
// lines at all, and an empty line between two breaks is kept.
TEST(StringListTest, SetTextSplitsAtEveryKindOfLineBreak)
{
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\rc", {"a", "b", "c"}},
        {"a\r\n", {"a"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
    };
    for (const auto &[text, lines] : cases) {
        TStringList list;
        list.SetText(text);
        EXPECT_EQ(list.ToVector(), lines) << text;
    }
    TStringList list{"x", "y"};
    // Text writes CR LF after every line: two lines give "x\r\ny\r\n".
    EXPECT_EQ(list.Text(), "x\r\ny\r\n");
    // With two lines, position 3 lies past the end, so the insert throws.
    EXPECT_THROW(list.Insert(3, "z"), std::out_of_range);
}

// ANSI (Windows-1252) texts and the characters the widgets must show for them: the trade-mark
// sign, the euro sign, accented letters and a byte the page leaves undefined.
struct ShownText {
    // The bytes as a VCL caller passes them.
    std::string ansi;
    // The characters the Qt widget must show for those bytes.
    QString shown;
};

// The undefined byte must show as the code point of the same value and not be dropped. The empty
// text must show as a null QString.
const ShownText kShownTexts[] = {
    {"Tavo\x99 imaging", QString::fromUtf16(u"Tavo\u2122 imaging")},
    {"\x80 100", QString::fromUtf16(u"\u20AC 100")},
    {"Z\xE1pisnik \xE8\xE9", QString::fromUtf16(u"Z\u00E1pisnik \u00E8\u00E9")},
    {"byte \x81 kept", QString::fromUtf16(u"byte \x0081 kept")},
    {"", QString()},
};

// Returns the Qt widget that draws the control, cast to the class the test expects. A different
// class throws logic_error naming the control, so a wrong widget fails the test with a message and
// not a null dereference.
template <class Widget>
Widget &ShownBy(const TControl &control)
{
    auto *widget = qobject_cast<Widget *>(detail::Access::Widget(control));
    if (widget == nullptr) {
        throw std::logic_error(control.Name() + " is not drawn by the expected widget");
    }
    return *widget;
}

// For every text, each kind of control must show the Qt characters, while its VCL getter gives
// back the very same bytes.
TEST_F(ControlsTest, WidgetsShowAnsiTextsAsTheirCharacters)
{
    auto *button = new TButton(dialog.get());
    // Two rows give the heading row and one data row, which is all SetCells(1, 1) needs.
    dialog->stringgridFormList->SetRowCount(2);
    for (const auto &[ansi, shown] : kShownTexts) {
        SCOPED_TRACE(shown.toStdString());
        dialog->SetCaption(ansi);
        EXPECT_EQ(detail::Access::Widget(*dialog)->windowTitle(), shown);
        EXPECT_EQ(dialog->Caption(), ansi);
        button->SetCaption(ansi);
        EXPECT_EQ(ShownBy<QPushButton>(*button).text(), shown);
        dialog->checkEnable->SetCaption(ansi);
        EXPECT_EQ(ShownBy<QCheckBox>(*dialog->checkEnable).text(), shown);
        dialog->radioImages->SetCaption(ansi);
        EXPECT_EQ(ShownBy<QRadioButton>(*dialog->radioImages).text(), shown);
        dialog->editFilename->SetText(ansi);
        EXPECT_EQ(ShownBy<QLineEdit>(*dialog->editFilename).text(), shown);
        EXPECT_EQ(dialog->editFilename->Text(), ansi);
        // The memo is cleared on every pass; list, combo and tree items are not, so each pass
        // reads back by the index or position of the item it just added.
        dialog->Descriptions->Lines().Clear();
        dialog->Descriptions->Lines().Add(ansi);
        dialog->Descriptions->Lines().Add(ansi);
        EXPECT_EQ(ShownBy<QPlainTextEdit>(*dialog->Descriptions).toPlainText(),
                  shown + QLatin1Char('\n') + shown + QLatin1Char('\n'))
            << "every line of a memo ends with a line break";
        EXPECT_EQ(dialog->Descriptions->Lines().ToVector(), (std::vector<std::string>{ansi, ansi}));
        const int item = dialog->SrvListBox->Items().Add(ansi);
        EXPECT_EQ(ShownBy<QListWidget>(*dialog->SrvListBox).item(item)->text(), shown);
        EXPECT_EQ(dialog->SrvListBox->Items()[item], ansi);
        const int comboItem = dialog->comboSrvNames->Items().Add(ansi);
        dialog->comboSrvNames->SetItemIndex(comboItem);
        EXPECT_EQ(ShownBy<QComboBox>(*dialog->comboSrvNames).currentText(), shown);
        EXPECT_EQ(dialog->comboSrvNames->Text(), ansi);
        dialog->stringgridFormList->SetCells(0, 0, ansi);
        dialog->stringgridFormList->SetCells(1, 1, ansi);
        auto &grid = ShownBy<QTableWidget>(*dialog->stringgridFormList);
        // With one fixed row, VCL row 0 is Qt's horizontal header and VCL row r is Qt row r - 1.
        // So cell (1, 1), column 1 of row 1, appears as item(0, 1).
        ASSERT_EQ(dialog->stringgridFormList->FixedRows(), 1);
        EXPECT_EQ(grid.horizontalHeaderItem(0)->text(), shown) << "the heading row";
        EXPECT_EQ(grid.item(0, 1)->text(), shown) << "the first data row";
        EXPECT_EQ(dialog->stringgridFormList->Cells(0, 0), ansi);
        EXPECT_EQ(dialog->stringgridFormList->Cells(1, 1), ansi);
        // A node added with no parent is a top-level item, so the newest is the last top-level
        // item.
        const TTreeNode *node = dialog->DBTreeCtrl->Items().AddChild(nullptr, ansi);
        EXPECT_EQ(node->Text(), ansi);
        auto &tree = ShownBy<QTreeWidget>(*dialog->DBTreeCtrl);
        EXPECT_EQ(tree.topLevelItem(tree.topLevelItemCount() - 1)->text(0), shown);
    }
}

// A screen reader reads a control by its accessible name: the caption, without the marks
// that underline an accelerator.
TEST_F(ControlsTest, CaptionsAreTheControlsAccessibleNames)
{
    auto *label = new TLabel(dialog.get());
    auto *button = new TButton(dialog.get());
    auto *panel = new TPanel(dialog.get());
    // Each control is paired with a call that sets its own caption, so the same cases can run over
    // all five.
    const std::vector<std::pair<TControl *, std::function<void(const std::string &)>>> controls = {
        {label, [&](const std::string &text) { label->SetCaption(text); }},
        {button, [&](const std::string &text) { button->SetCaption(text); }},
        {panel, [&](const std::string &text) { panel->SetCaption(text); }},
        {dialog->checkEnable,
         [&](const std::string &text) { dialog->checkEnable->SetCaption(text); }},
        {dialog->radioImages,
         [&](const std::string &text) { dialog->radioImages->SetCaption(text); }},
    };
    // A single "&" marks the accelerator and is dropped, "&&" shows one "&", and a trailing "&" is
    // dropped. The expected names are written in UTF-8, because toStdString returns UTF-8.
    const struct {
        const char *caption;
        const char *name;
    } cases[] = {
        {"&Next >", "Next >"},
        {"Skip && go", "Skip & go"},
        {"Trailing &", "Trailing "},
        {"Tavo\x99 objects", "Tavo\u2122 objects"},
        {"", ""},
    };
    for (const auto &[control, setCaption] : controls) {
        for (const auto &c : cases) {
            setCaption(c.caption);
            // The accessible interface comes from the Qt widget that draws the control; without
            // one, the assertion stops that pass.
            QAccessibleInterface *accessible =
                QAccessible::queryAccessibleInterface(detail::Access::Widget(*control));
            ASSERT_NE(accessible, nullptr) << control->Name();
            EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), c.name)
                << control->Name() << ": " << c.caption;
        }
    }
}

// Component names match ignoring case in every language: under a Turkish order "I" is no
// capital "i", yet "EDITFILENAME" still names editFilename.
TEST_F(ControlsTest, ComponentNamesMatchTheSameWayInEveryLanguage)
{
    // LC_ALL is set for one pass only. Under each locale the all-capitals name must still find
    // editFilename, and a name missing its last letter must find nothing, since only whole names
    // match.
    for (const char *locale : {"C", "tr_TR.UTF-8", "sl_SI.UTF-8"}) {
        test_support::ScopedEnvironmentVariable environment("LC_ALL", locale);
        EXPECT_EQ(dialog->FindComponent("EDITFILENAME"), dialog->editFilename) << locale;
        EXPECT_EQ(dialog->FindComponent("editfilenam"), nullptr) << locale;
    }
}

}  // namespace
