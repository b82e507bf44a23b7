// LNNote and the design-element classes.
#include "codec.h"
#include "impl.h"
#include "notesapi/lncpp.h"
#include "text.h"

using namespace lnimpl;
using notes::admin::ItemType;
using notes::admin::RichTextElement;

namespace {

NoteState &Bound(const std::shared_ptr<NoteState> &state)
{
    if (!state) Throw(LNERR_NOTE_NOT_BOUND);
    return *state;
}

// On an open note the $TITLE item wins over the summary, so unsaved title changes show. Text-list
// entries are joined with '|' before decoding, for example {"Main","M"} becomes "Main|M". A closed
// note, or a $TITLE of another type, falls back to the summary's title.
codec::Title TitleOf(const std::shared_ptr<NoteState> &state)
{
    NoteState &note = Bound(state);
    if (note.open) {
        if (const auto *item = note.Find("$TITLE");
            item && (item->type == ItemType::Text || item->type == ItemType::TextList)) {
            std::string joined;
            for (const auto &t : item->texts)
                joined += (joined.empty() ? "" : "|") + t;
            return codec::DecodeTitle(joined);
        }
    }
    return codec::DecodeTitle(note.summary.title);
}

}  // namespace

// Copies share one NoteState, so opening, closing or saving through one copy affects all of them.
LNNote::LNNote() = default;
LNNote::LNNote(const LNNote &other) = default;
LNNote &LNNote::operator=(const LNNote &other) = default;
LNNote::~LNNote() = default;

LNSTATUS LNNote::Open(LNINT)
{
    NoteState &note = Bound(state_);
    try {
        note.Open();
    } catch (LNSTATUS s) {
        return s;
    }
    return LNNOERROR;
}

LNBOOL LNNote::IsOpen() const { return state_ && state_->open; }

// An unbound note is not an error here; there is simply nothing to close.
LNSTATUS LNNote::Close()
{
    if (state_) state_->Close();
    return LNNOERROR;
}

LNSTATUS LNNote::Save(LNINT flags)
{
    // Only 0 and LNNOTESAVEFLAGS_FORCE are allowed, and both lead to the same Save call.
    if (flags != 0 && flags != LNNOTESAVEFLAGS_FORCE) Throw(LNERR_INVALID_ARGUMENT);
    Bound(state_).Save();
    return LNNOERROR;
}

NOTEID LNNote::GetNoteID() const { return Bound(state_).summary.id; }

WORD LNNote::GetNoteClass() const { return Bound(state_).summary.noteClass; }

LNString LNNote::GetName() const { return LNString(TitleOf(state_).name); }

LNString LNNote::GetAlias() const { return LNString(codec::JoinAliases(TitleOf(state_))); }

// A note that is not open throws from RequireOpen, while a null item pointer returns a status.
// Whether an item fits is decided by the item object's own AcceptsType; an LNText accepts Text and
// TextList, so a rich-text item cannot be fetched into it.
LNSTATUS LNNote::GetItem(const LNString &name, LNItem *item) const
{
    NoteState &note = Bound(state_);
    note.RequireOpen();
    if (!item) return LNERR_INVALID_ARGUMENT;
    const auto *found = note.Find(name.Utf8());
    const bool fits = found && item->AcceptsType(static_cast<LNINT>(found->type));
    if (!fits) {
        // The item object must not keep pointing at whatever it showed before.
        auto detached = std::make_shared<ItemRef>();
        // The detached item takes the type of its class: rich text only for a class that accepts
        // rich text but not text, and Text for the rest, including a plain LNItem.
        const bool richText =
            item->AcceptsType(LNITEMTYPE_RICHTEXT) && !item->AcceptsType(LNITEMTYPE_TEXT);
        detached->local.type = richText ? ItemType::RichText : ItemType::Text;
        item->ref_ = detached;
        return found ? LNERR_ITEM_WRONG_TYPE : NotFoundStatus;
    }
    // The match is bound by note and by the item's name as stored in the note, not as the caller
    // spelled it.
    auto ref = std::make_shared<ItemRef>();
    ref->note = state_;
    ref->name = found->name;
    item->ref_ = ref;
    return LNNOERROR;
}

LNBOOL LNNote::HasItem(const LNString &name) const
{
    NoteState &note = Bound(state_);
    note.RequireOpen();
    return note.Find(name.Utf8()) != nullptr;
}

// The returned database shares this note's binding, so it sees the same connection and the same
// open or closed state.
LNDatabase LNNote::GetDatabase() const
{
    LNDatabase db;
    db.binding_ = Bound(state_).binding;
    return db;
}

NOTEHANDLE LNNote::GetNoteHandle(LNINT) const
{
    Bound(state_).RequireOpen();
    return reinterpret_cast<NOTEHANDLE>(state_.get());
}

LNBOOL LNNote::AcceptsNote(WORD, const std::string &) const { return true; }

LNBOOL LNForm::AcceptsNote(WORD noteClass, const std::string &flags) const
{
    return KindOf(noteClass, flags) == DesignKind::Form;
}

LNBOOL LNSubform::AcceptsNote(WORD noteClass, const std::string &flags) const
{
    return KindOf(noteClass, flags) == DesignKind::Subform;
}

LNBOOL LNAgent::AcceptsNote(WORD noteClass, const std::string &flags) const
{
    return KindOf(noteClass, flags) == DesignKind::Agent;
}

LNBOOL LNScriptLibrary::AcceptsNote(WORD noteClass, const std::string &flags) const
{
    return KindOf(noteClass, flags) == DesignKind::ScriptLibrary;
}

LNSTATUS LNForm::GetFormFields(LNINT selector, LNFormFieldArray *fields) const
{
    NoteState &note = Bound(state_);
    // The selector is either LNRTTYPE_FORM_FIELD, for every field, or one field type in the range
    // LNFIELDTYPE_TEXT..LNFIELDTYPE_READERS.
    note.RequireOpen();
    if (!fields || (selector != LNRTTYPE_FORM_FIELD &&
                    (selector < LNFIELDTYPE_TEXT || selector > LNFIELDTYPE_READERS)))
        return LNERR_INVALID_ARGUMENT;
    fields->DeleteAll();
    const auto *body = note.Find("$Body");
    // A form with no $Body has no fields, and the array is already emptied.
    if (!body) return LNNOERROR;
    if (body->type != ItemType::RichText) return LNERR_RICHTEXT_DAMAGED;
    for (const auto &e : body->richText)
        if (e.kind == RichTextElement::Kind::Field &&
            (selector == LNRTTYPE_FORM_FIELD || e.fieldType == selector))
            fields->Append(LNFormField(e.fieldType, LNString(e.text)));
    return LNNOERROR;
}
