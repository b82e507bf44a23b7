// Whether the export can show a subform appended to a note's body: the export's own patch of
// the kept text, tried on a copy of the note's items and thrown away, so the answer is the one
// the export will give.
#include "dxl/dxl.h"

#include "item_values.h"
#include "note_content.h"
#include "raw_form_body.h"

#include "tavo/note_id.h"

#include <algorithm>

namespace dxl {

namespace admin = notes::admin;

namespace {

// The refusal without the place in the kept text, which means nothing to the reader of a
// plan: the note is named by its caller.
std::string Reason(const Error &error)
{
    const std::string what = error.what();
    std::string place = error.File() + ":" + std::to_string(error.Line());
    if (error.Column() > 0) place += ":" + std::to_string(error.Column());
    place += ": ";
    return what.rfind(place, 0) == 0 ? what.substr(place.size()) : what;
}

}  // namespace

std::optional<std::string> WhyExportCannotShowAppendedSubform(const admin::Note &note,
                                                              const std::string &subformName)
{
    const admin::Item *source = note.FindItem(detail::kSourceItem);
    if (!source || source->texts.empty()) return std::nullopt;
    const std::string &text = source->texts.front();
    const std::string label = tavo::NoteIdText(note.Id());
    try {
        const XmlNode element = ParseXml(text, label).root;
        const std::optional<detail::NoteContent> stored = detail::ReadContent(element, label);
        if (!stored) return std::nullopt;
        std::vector<admin::Item> current = detail::ComparableItems(stored->kind, note.Items());
        const auto body = std::find_if(current.begin(), current.end(), [](const admin::Item &item) {
            return detail::SameItemName(item.name, "$Body");
        });
        // A body the engine cannot reach is refused before the export is ever asked.
        if (body == current.end() || body->type != admin::ItemType::RichText) return std::nullopt;
        body->richText.push_back(admin::RichTextElement::Subform(subformName));
        detail::AppendRawSubforms(text, element, *stored, current, label);
        return std::nullopt;
    } catch (const Error &error) {
        return Reason(error);
    }
}

}  // namespace dxl
