// Names of the artwork built into the framework (drawn for this suite, kept as SVG files and
// embedded as resources). Pass them to TImageList::Add, TImage::SetPicture,
// TBitBtn::SetGlyph and TForm::SetIcon.
#ifndef OUTFITTER_VCL_ART_H
#define OUTFITTER_VCL_ART_H

namespace vcl::art {

// The six 16 x 16 tree icons, in the order of the database tree's node kinds.
inline constexpr const char *TreeNone = "tree-none";          // red cross
inline constexpr const char *TreeServer = "tree-server";      // desktop computer
inline constexpr const char *TreeFolder = "tree-folder";      // yellow folder
inline constexpr const char *TreeTemplate = "tree-template";  // green tile with shapes
inline constexpr const char *TreeDatabase = "tree-database";  // light-blue book
inline constexpr const char *TreeOther = "tree-other";        // dark-blue book, question mark

inline constexpr const char *ComputerGlyph = "glyph-computer";       // 18 x 18
inline constexpr const char *OpenFolderGlyph = "glyph-open-folder";  // 16 x 16
inline constexpr const char *AboutPicture = "about";                 // 320 x 125
inline constexpr const char *WizardPicture = "wizard";               // 149 x 199
inline constexpr const char *Step1Icon = "step1-icon";               // 32 x 32
inline constexpr const char *SuiteIcon = "suite-icon";               // the suite's window icon

// The 32 x 32 message-box icons.
inline constexpr const char *ErrorIcon = "icon-error";
inline constexpr const char *WarningIcon = "icon-warning";
inline constexpr const char *QuestionIcon = "icon-question";
inline constexpr const char *InformationIcon = "icon-information";

}  // namespace vcl::art

#endif
