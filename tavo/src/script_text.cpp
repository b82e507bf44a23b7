#include "script_text.h"

#include <algorithm>
#include <array>

namespace tavo {

namespace {

constexpr std::array<std::string_view, 3> kLineEndTexts{"\n", "\r\n", "\r"};

}  // namespace

ScriptText::ScriptText(std::string_view script)
{
    text_.reserve(script.size());
    std::array<std::size_t, 3> counts{};
    for (std::size_t i = 0; i < script.size(); ++i) {
        LineEnd end;
        if (script[i] == '\n') {
            end = LineEnd::Lf;
        } else if (script[i] == '\r' && i + 1 < script.size() && script[i + 1] == '\n') {
            end = LineEnd::CrLf;
            ++i;
        } else if (script[i] == '\r') {
            end = LineEnd::Cr;
        } else {
            text_ += script[i];
            continue;
        }
        text_ += '\n';
        ownLineEnds_.push_back(end);
        ++counts[static_cast<std::size_t>(end)];
    }
    inserted_.assign(text_.size(), false);
    // max_element keeps the first of equal counts, which is the order of preference.
    insertedLineEnd_ =
        static_cast<LineEnd>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

void ScriptText::Insert(std::size_t at, std::string_view insertion)
{
    text_.insert(at, insertion);
    inserted_.insert(inserted_.begin() + static_cast<std::ptrdiff_t>(at), insertion.size(), true);
}

std::string ScriptText::Written() const
{
    std::string script;
    script.reserve(text_.size() + ownLineEnds_.size());
    auto ownLineEnd = ownLineEnds_.begin();
    for (std::size_t i = 0; i < text_.size(); ++i) {
        if (text_[i] != '\n') {
            script += text_[i];
            continue;
        }
        LineEnd end = inserted_[i] ? insertedLineEnd_ : *ownLineEnd++;
        // A lone CR right before an LF would be read back as one CR LF, so an added line end
        // there is written as one that cannot merge. (Two of the script's own line ends never
        // meet that way: they would have been one CR LF.)
        if (inserted_[i] && end == LineEnd::Lf && script.ends_with('\r'))
            end = LineEnd::Cr;
        else if (inserted_[i] && end == LineEnd::Cr && i + 1 < text_.size() &&
                 text_[i + 1] == '\n' && !inserted_[i + 1] && *ownLineEnd == LineEnd::Lf)
            end = LineEnd::CrLf;
        script += kLineEndTexts[static_cast<std::size_t>(end)];
    }
    return script;
}

}  // namespace tavo
