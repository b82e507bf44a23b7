// The buttons Windows shows for each message-box type, written out by hand: the Windows
// subset's layouts and the boxes the window framework draws are both checked against it.
#pragma once

#include <string>
#include <vector>

#include "win/winapi.h"

namespace msgboxes {

struct ButtonSet {
    unsigned set;
    std::vector<std::string> labels;  // left to right, with their access keys
    std::vector<int> answers;         // what each button answers, left to right
    std::string defaults[3];          // the default button's label for MB_DEFBUTTON1, 2 and 3
    int closeAnswer;                  // what Escape and the close box answer; 0: nothing
};

inline const ButtonSet kButtonSets[] = {
    {MB_OK, {"OK"}, {IDOK}, {"OK", "OK", "OK"}, IDOK},
    {MB_OKCANCEL, {"OK", "Cancel"}, {IDOK, IDCANCEL}, {"OK", "Cancel", "OK"}, IDCANCEL},
    {MB_ABORTRETRYIGNORE,
     {"&Abort", "&Retry", "&Ignore"},
     {IDABORT, IDRETRY, IDIGNORE},
     {"&Abort", "&Retry", "&Ignore"},
     0},
    {MB_YESNOCANCEL,
     {"&Yes", "&No", "Cancel"},
     {IDYES, IDNO, IDCANCEL},
     {"&Yes", "&No", "Cancel"},
     IDCANCEL},
    {MB_YESNO, {"&Yes", "&No"}, {IDYES, IDNO}, {"&Yes", "&No", "&Yes"}, 0},
    {MB_RETRYCANCEL,
     {"&Retry", "Cancel"},
     {IDRETRY, IDCANCEL},
     {"&Retry", "Cancel", "&Retry"},
     IDCANCEL},
    {MB_CANCELTRYCONTINUE,
     {"Cancel", "&Try Again", "&Continue"},
     {IDCANCEL, IDTRYAGAIN, IDCONTINUE},
     {"Cancel", "&Try Again", "&Continue"},
     IDCANCEL},
};

inline const unsigned kDefaultButtons[] = {MB_DEFBUTTON1, MB_DEFBUTTON2, MB_DEFBUTTON3};

}  // namespace msgboxes
