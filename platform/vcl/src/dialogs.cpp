/*
 * Builds two standard dialogs. InputQuery lays out a fixed-width modal form with a prompt label,
 * an edit box and OK/Cancel buttons, runs it with ShowModal, and copies the edit text back only on
 * mrOk; InputBox wraps it to return a string. TOpenDialog::Execute turns its VCL-style filter
 * string into Qt name filters whose letters match either case. It then shows a non-native
 * QFileDialog for one existing file, and on acceptance writes back the chosen path and the 1-based
 * filter index.
 */
#include <QFileDialog>
#include <QTimer>

#include "internal.h"
#include "vcl/dialogs.h"

namespace vcl {

// ---- InputBox ----

bool InputQuery(const std::string &caption, const std::string &prompt, std::string &value)
{
    // Client width of the form; with kMargin of 8 on each side, the label and the edit are 254
    // pixels wide.
    constexpr int kWidth = 270;
    constexpr int kMargin = 8;
    auto form = CreateForm<TForm>();
    form->SetName("InputBox");
    form->SetCaption(caption);
    form->SetBorderStyle(bsDialog);
    form->SetBorderIcons(biSystemMenu);
    form->SetPosition(poScreenCenter);

    auto *label = new TLabel(form.get());
    label->SetName("PromptLabel");
    label->SetBounds(kMargin, kMargin, kWidth - 2 * kMargin, 13);
    label->SetCaption(prompt);
    // A prompt that came out wider than 254 pixels is wrapped: AutoSize goes off so the width can
    // be fixed, then back on so the height follows the wrapped lines.
    if (label->Width() > kWidth - 2 * kMargin) {
        label->SetAutoSize(false);
        label->SetWordWrap(true);
        label->SetWidth(kWidth - 2 * kMargin);
        label->SetAutoSize(true);
    }
    auto *edit = new TEdit(form.get());
    edit->SetName("ValueEdit");
    // Placed 5 pixels under the label's bottom, so a wrapped prompt pushes the edit and the
    // buttons down.
    edit->SetBounds(kMargin, label->Top() + label->Height() + 5, kWidth - 2 * kMargin, 21);
    edit->SetText(value);
    const int buttonTop = edit->Top() + edit->Height() + 15;
    auto *ok = new TButton(form.get());
    ok->SetName("OkBtn");
    ok->SetCaption("OK");
    ok->SetModalResult(mrOk);
    ok->SetDefault(true);
    // The two 75-pixel buttons sit 8 pixels apart around the middle at 135: OK spans 56 to 131 and
    // Cancel spans 139 to 214.
    ok->SetBounds(kWidth / 2 - 79, buttonTop, 75, 25);
    auto *cancel = new TButton(form.get());
    cancel->SetName("CancelBtn");
    cancel->SetCaption("Cancel");
    cancel->SetModalResult(mrCancel);
    cancel->SetCancel(true);
    cancel->SetBounds(kWidth / 2 + 4, buttonTop, 75, 25);
    // Leaves 13 pixels of client area under the buttons.
    form->SetClientSize(kWidth, buttonTop + 25 + 13);
    form->SetActiveControl(edit);

    // Cancel, Escape or closing the window gives a result other than mrOk, and value is left as it
    // was passed in.
    if (form->ShowModal() != mrOk) {
        return false;
    }
    value = edit->Text();
    return true;
}

std::string InputBox(const std::string &caption, const std::string &prompt,
                     const std::string &defaultValue)
{
    // InputQuery writes through its reference, so this copy keeps defaultValue intact for the
    // cancelled case.
    std::string value = defaultValue;
    return InputQuery(caption, prompt, value) ? value : defaultValue;
}

// ---- TOpenDialog ----

namespace {

// "*.NSF" matches x.nsf too, as on the original platform; "*.*" matches every file.
QString CaseInsensitivePattern(const QString &pattern)
{
    // Only the exact string "*.*" becomes "*", so files without an extension match too.
    if (pattern == QStringLiteral("*.*")) {
        return QStringLiteral("*");
    }
    QString result;
    for (const QChar c : pattern) {
        // Letters with distinct cases become a bracket class, so "*.NSF" becomes "*.[nN][sS][fF]";
        // digits, punctuation and caseless letters are copied unchanged.
        if (c.isLetter() && c.toLower() != c.toUpper()) {
            result += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        } else {
            result += c;
        }
    }
    return result;
}

// "Description|*.a;*.b|..." into Qt's "Description (patterns)" entries.
QStringList QtFilters(const std::string &filter)
{
    const QStringList parts = detail::ToQt(filter).split(QLatin1Char('|'));
    QStringList result;
    // Walks description/pattern pairs, and a trailing description with no pattern list is dropped.
    // For example, "Text|*.txt|All|*.*" gives "Text (*.[tT][xX][tT])" and "All (*)"; empty entries
    // between semicolons are skipped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString &pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            patterns << CaseInsensitivePattern(pattern.trimmed());
        }
        result << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                      QLatin1Char(')');
    }
    return result;
}

}  // namespace

TOpenDialog::TOpenDialog(TComponent *owner) : TComponent(owner) {}

bool TOpenDialog::Execute()
{
    Application->Initialize();
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Descriptions already name their patterns; the case-blind patterns stay out of sight.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setWindowTitle(title_.empty() ? QStringLiteral("Open") : detail::ToQt(title_));
    const QStringList filters = QtFilters(filter_);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // filterIndex_ is 1-based and is clamped into range before use: 0 selects the first of
        // three filters and 5 selects the third. The non-empty check keeps the clamp bounds in
        // order.
        dialog.selectNameFilter(
            filters.value(std::clamp(filterIndex_, 1, static_cast<int>(filters.size())) - 1));
    }
    if (!defaultExt_.empty()) {
        dialog.setDefaultSuffix(detail::ToQt(defaultExt_));
    }
    if (!initialDir_.empty()) {
        dialog.setDirectory(detail::ToQt(initialDir_));
    }
    if (!fileName_.empty()) {
        dialog.selectFile(detail::ToQt(fileName_));
    }
    // Queued with the dialog as context, so the hook runs once exec has started its event loop,
    // and the hook is dropped if the dialog is gone first.
    QTimer::singleShot(0, &dialog, [&dialog] { detail::RunFileDialogHook(dialog); });
    // On cancel or an empty selection, fileName_ and filterIndex_ keep their values.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    fileName_ = detail::FromQt(dialog.selectedFiles().first());
    // selectedNameFilter returns one of the strings built above, so its position converts back to
    // the 1-based index; a filter that is not found leaves filterIndex_ alone.
    const qsizetype chosen = filters.indexOf(dialog.selectedNameFilter());
    if (chosen >= 0) {
        filterIndex_ = static_cast<int>(chosen) + 1;
    }
    return true;
}

}  // namespace vcl
