/*
 * Asks the user for a server name and appends it to a list when the name is not empty, the server
 * answers and the name is not already listed.
 */
#include "server_entry.h"

#include "notes_session.h"
#include "win/text_codecs.h"

namespace pickers {

namespace {

// Compares without regard to case in the user's default locale, so "HUB" matches an existing
// "hub".
bool Listed(const vcl::TStrings &items, const std::string &name)
{
    for (int i = 0; i < items.Count(); ++i) {
        const std::string item = items[i];
        if (CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, item.c_str(), -1, name.c_str(),
                           -1) == CSTR_EQUAL)
            return true;
    }
    return false;
}

// Restores the default cursor however the check ends.
class Hourglass {
public:
    explicit Hourglass(vcl::TForm &dialog) : dialog_(dialog)
    {
        dialog_.SetCursor(vcl::crHourGlass);
    }
    ~Hourglass() { dialog_.SetCursor(vcl::crDefault); }
    Hourglass(const Hourglass &) = delete;
    Hourglass &operator=(const Hourglass &) = delete;

private:
    vcl::TForm &dialog_;
};

}  // namespace

int AddServerByName(vcl::TForm &dialog, vcl::TStrings &items)
{
    const std::string name = vcl::InputBox("Enter new server name:", "Server access...", "");
    // The hourglass starts only after the input box closes, so it covers the reachability check.
    // Its destructor restores the cursor on every return and on an exception.
    Hourglass hourglass(dialog);
    try {
        if (name.empty()) return -1;
        if (!IsServerReachable(win::text::AnsiToUtf16(name))) return -1;
        if (Listed(items, name)) return -1;
        return items.Add(name);
    } catch (...) {
        return -1;
    }
}

}  // namespace pickers
