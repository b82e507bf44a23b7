// LNItem, LNText, LNRichText and the rich-text objects and cursor.
#include <algorithm>

#include "impl.h"
#include "notesapi/lncpp.h"
#include "text.h"

using namespace lnimpl;
using notes::admin::Item;
using notes::admin::ItemType;
using notes::admin::RichTextElement;

namespace {

// Makes a free item: note stays empty, so its name and value live in local, which starts with the
// requested type.
std::shared_ptr<ItemRef> FreeItem(ItemType type)
{
    auto ref = std::make_shared<ItemRef>();
    ref->local.type = type;
    return ref;
}

// Paragraphs and subforms map to their rich-text type codes, while a field reports its own field
// type, so one code space serves both. The final 0 is reached only for a kind outside the three
// cases.
LNINT ElementType(const RichTextElement &e)
{
    switch (e.kind) {
    case RichTextElement::Kind::Paragraph: return LNRTTYPE_PARAGRAPH;
    case RichTextElement::Kind::Subform: return LNRTTYPE_SUBFORM;
    case RichTextElement::Kind::Field: return e.fieldType;
    }
    return 0;
}

// LNRTTYPE_ELEMENT matches any element, and LNRTTYPE_FORM_FIELD matches any field whatever its
// field type. Any other code must equal ElementType exactly, so a text field matches only its own
// field type code.
bool Matches(const RichTextElement &e, LNINT type)
{
    if (type == LNRTTYPE_ELEMENT) return true;
    if (type == LNRTTYPE_FORM_FIELD) return e.kind == RichTextElement::Kind::Field;
    return ElementType(e) == type;
}

// Rich text lives in notes only: a free-standing body has nothing to work on.
const std::vector<RichTextElement> &Body(const std::shared_ptr<ItemRef> &ref)
{
    if (!ref || !ref->note) Throw(LNERR_NOTE_NOT_BOUND);
    return ref->Read().richText;
}

std::vector<RichTextElement> &WritableBody(const std::shared_ptr<ItemRef> &ref)
{
    if (!ref || !ref->note) Throw(LNERR_NOTE_NOT_BOUND);
    return ref->Write().richText;
}

}  // namespace

// ---- LNItem ----

LNItem::LNItem() : ref_(FreeItem(ItemType::Text)) {}
// Copies share one ItemRef, so SetValue through one copy is seen through every other.
LNItem::LNItem(const LNItem &other) = default;
LNItem &LNItem::operator=(const LNItem &other) = default;
LNItem::~LNItem() = default;

// A free item has no note to read, so its name comes from local; an item of a note gives the name
// held in the note.
LNString LNItem::GetName() const
{
    return LNString(ref_->note ? ref_->Read().name : ref_->local.name);
}

LNINT LNItem::GetType() const { return static_cast<LNINT>(ref_->Read().type); }

// Accepting every type lets a plain LNItem bind to any item in LNNote::GetItem.
LNBOOL LNItem::AcceptsType(LNINT) const { return true; }

// ---- LNText ----

LNText::LNText() { ref_ = FreeItem(ItemType::Text); }

LNText::LNText(const LNString &value) : LNText() { ref_->local.texts.push_back(value.Utf8()); }

LNBOOL LNText::AcceptsType(LNINT type) const
{
    return type == static_cast<LNINT>(ItemType::Text) ||
           type == static_cast<LNINT>(ItemType::TextList);
}

LNINT LNText::GetCount() const { return static_cast<LNINT>(ref_->Read().texts.size()); }

LNString LNText::operator[](LNINT index) const
{
    const auto &texts = ref_->Read().texts;
    if (index < 0 || static_cast<std::size_t>(index) >= texts.size())
        Throw(LNERR_INDEX_OUT_OF_RANGE);
    return LNString(texts[static_cast<std::size_t>(index)]);
}

// The separator goes only between entries: {"a","b","c"} with ", " gives "a, b, c", and no entries
// give an empty string.
LNString LNText::GetText(const LNString &separator) const
{
    std::string joined;
    const auto &texts = ref_->Read().texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i) joined += separator.Utf8();
        joined += texts[i];
    }
    return LNString(joined);
}

// flags 0 replaces the list with this one value, and flags 1 appends to it. The type follows the
// count: one entry is Text and more is TextList, so appending "b" to {"a"} gives TextList
// {"a","b"}.
LNSTATUS LNText::SetValue(const LNString &value, LNINT flags)
{
    if (flags != 0 && flags != 1) Throw(LNERR_INVALID_ARGUMENT);
    Item &item = ref_->Write();
    if (flags == 0) item.texts.clear();
    item.texts.push_back(value.Utf8());
    item.type = item.texts.size() > 1 ? ItemType::TextList : ItemType::Text;
    return LNNOERROR;
}

// The source list is copied before Write is called, so it has been read in full even when both
// objects share one ItemRef. An empty source leaves an empty Text item.
LNSTATUS LNText::SetValue(const LNText &values)
{
    std::vector<std::string> copy = values.ref_->Read().texts;
    Item &item = ref_->Write();
    item.texts = std::move(copy);
    item.type = item.texts.size() > 1 ? ItemType::TextList : ItemType::Text;
    return LNNOERROR;
}

// ---- rich-text objects ----

LNRTObject::LNRTObject() : type_(0) {}
LNRTObject::LNRTObject(LNINT type, const LNString &name) : type_(type), name_(name) {}
LNRTObject::~LNRTObject() = default;
LNFormField::~LNFormField() = default;
LNRTSubform::~LNRTSubform() = default;
LNINT LNRTObject::GetType() const { return type_; }
LNString LNRTObject::GetName() const { return name_; }

// ---- LNRTCursor ----

LNRTCursor::LNRTCursor() = default;

namespace {

// Scans from the front, or from the back when last is set, and stops at the first match. position
// and object are set only on a match; on a miss both keep what they held.
LNSTATUS Goto(const std::shared_ptr<ItemRef> &ref, LNINT type, LNRTObject *object, bool last,
              LNINT &position)
{
    const auto &body = Body(ref);
    const auto count = static_cast<LNINT>(body.size());
    for (LNINT k = 0; k < count; ++k) {
        const LNINT i = last ? count - 1 - k : k;
        const auto &e = body[static_cast<std::size_t>(i)];
        if (Matches(e, type)) {
            position = i;
            if (object) *object = LNRTObject(ElementType(e), LNString(e.text));
            return LNNOERROR;
        }
    }
    return NotFoundStatus;
}

}  // namespace

LNSTATUS LNRTCursor::GotoLast(LNINT type, LNRTObject *object)
{
    return Goto(ref_, type, object, true, position_);
}

LNSTATUS LNRTCursor::GotoFirst(LNINT type, LNRTObject *object)
{
    return Goto(ref_, type, object, false, position_);
}

// The position saturates at the body size, one past the last element. With 3 elements it goes 0,
// 1, 2, 3 and then stays at 3. Body throws for a free item.
LNRTCursor &LNRTCursor::operator++()
{
    position_ = std::min(position_ + 1, static_cast<LNINT>(Body(ref_).size()));
    return *this;
}

LNRTCursor LNRTCursor::operator++(int)
{
    LNRTCursor before = *this;
    ++*this;
    return before;
}

LNINT LNRTCursor::GetPosition() const { return position_; }

// ---- LNRichText ----

LNRichText::LNRichText() { ref_ = FreeItem(ItemType::RichText); }

LNBOOL LNRichText::AcceptsType(LNINT type) const
{
    return type == static_cast<LNINT>(ItemType::RichText);
}

LNINT LNRichText::GetCount() const { return static_cast<LNINT>(Body(ref_).size()); }

LNRTObject LNRichText::GetElement(LNINT index) const
{
    const auto &body = Body(ref_);
    if (index < 0 || static_cast<std::size_t>(index) >= body.size())
        Throw(LNERR_INDEX_OUT_OF_RANGE);
    const auto &e = body[static_cast<std::size_t>(index)];
    return LNRTObject(ElementType(e), LNString(e.text));
}

// Names are compared without regard to case, and the first matching subform wins.
LNSTATUS LNRichText::GetRTSubform(const LNString &name, LNRTSubform *subform) const
{
    for (const auto &e : Body(ref_))
        if (e.kind == RichTextElement::Kind::Subform &&
            text::EqualsIgnoringCase(e.text, name.Utf8())) {
            if (subform) *subform = LNRTSubform(LNRTTYPE_SUBFORM, LNString(e.text));
            return LNNOERROR;
        }
    return NotFoundStatus;
}

LNSTATUS LNRichText::GetCursor(LNRTCursor *cursor) const
{
    if (!cursor) return LNERR_INVALID_ARGUMENT;
    // Called only for its check, so a free rich-text item cannot give out a cursor.
    Body(ref_);
    cursor->ref_ = ref_;
    cursor->position_ = 0;
    return LNNOERROR;
}

// The cursor must share this item's ItemRef. Its position is clamped into 0..size, so a stale
// position past the end inserts at the end. The cursor then moves just past the new subform, so
// inserts keep their order: inserting A and then B at position 0 gives A, B.
LNSTATUS LNRichText::InsertSubform(const LNSubform &subform, LNRTCursor *cursor,
                                   LNRTSubform *newSubform)
{
    if (!cursor || cursor->ref_ != ref_) Throw(LNERR_INVALID_ARGUMENT);
    const std::string name = subform.GetName().Utf8();
    if (name.empty()) Throw(LNERR_EMPTY_NAME);
    auto &body = WritableBody(ref_);
    const auto at = std::clamp<LNINT>(cursor->position_, 0, static_cast<LNINT>(body.size()));
    body.insert(body.begin() + at, RichTextElement::Subform(name));
    cursor->position_ = at + 1;
    if (newSubform) *newSubform = LNRTSubform(LNRTTYPE_SUBFORM, LNString(name));
    return LNNOERROR;
}
