/*
 * Implements the document object over one note of a database. ReplaceItemValue writes text or
 * text-list items into the in-memory note, GetItemValue returns an item's values as an array of
 * texts, HasItem tests presence and Save stores the note. Each object holds a counted reference to
 * its database and, when destroyed, removes itself from the database's profile cache before
 * releasing that reference. Failure messages combine name_ with the database's own Attempt.
 */
#include "document.h"

#include <cstdio>

#include "item.h"
#include "type_library.h"
#include "values.h"

namespace domino {
namespace {

using notes::admin::ItemType;

// An item's values as texts; numbers in their shortest form. Nothing for kinds that have
// no text form here (times, rich text).
std::optional<std::vector<std::string>> textsOf(const notes::admin::Item &item)
{
    switch (item.type) {
    case ItemType::Text:
    case ItemType::TextList: return item.texts;
    case ItemType::Number:
    case ItemType::NumberList: {
        std::vector<std::string> texts;
        for (double number : item.numbers) {
            char text[32];
            // %.15g keeps at most 15 significant digits and drops trailing zeros: 3.0 becomes "3",
            // 0.5 "0.5" and 1e20 "1e+20".
            std::snprintf(text, sizeof text, "%.15g", number);
            texts.emplace_back(text);
        }
        return texts;
    }
    default: return std::nullopt;
    }
}

class Document final : public com::AutoObject<IDocument> {
public:
    Document(ITypeInfo *info, com::ModuleUsage &usage, Database *database, notes::admin::Note note,
             std::string name)
        : AutoObject(info, usage), database_(database), note_(std::move(note)),
          name_(std::move(name))
    {
        // This reference is released in the destructor, so the database outlives every document
        // taken from it.
        database_->AddRef();
    }

    HRESULT STDMETHODCALLTYPE ReplaceItemValue(BSTR ItemName, VARIANT Value, IItem **Item) override
    {
        if (!Item) return E_POINTER;
        *Item = nullptr;
        const auto nameText = textOf(ItemName);
        if (!nameText)
            return fail(attemptOn("Cannot set an item of "), "the item name holds a NUL character",
                        E_INVALIDARG);
        const std::string &name = *nameText;
        if (name.empty())
            return fail(attemptOn("Cannot set an item of "), "the item name is empty",
                        E_INVALIDARG);
        const Attempt failure = attemptOn("Cannot set the item \"" + name + "\" of ");
        ValueProblem problem = ValueProblem::None;
        const auto value = itemValueOf(Value, problem);
        // A value that is not text is a type mismatch; every other problem itemValueOf reports is
        // an invalid argument.
        if (!value) {
            return fail(failure, problemText(problem),
                        problem == ValueProblem::NotText ? DISP_E_TYPEMISMATCH : E_INVALIDARG);
        }
        return guarded(failure, [&] {
            // A list value becomes a text-list item; otherwise the first text becomes a plain text
            // item.
            note_.SetItem(value->isList ? notes::admin::Item::TextList(name, value->texts)
                                        : notes::admin::Item::Text(name, value->texts.front()));
            return makeItem(name, value->texts, Item);
        });
    }

    HRESULT STDMETHODCALLTYPE GetItemValue(BSTR ItemName, VARIANT *Values) override
    {
        if (!Values) return E_POINTER;
        // Values is emptied first, so every failure path leaves it a valid VT_EMPTY variant.
        VariantInit(Values);
        const auto nameText = textOf(ItemName);
        if (!nameText) {
            return fail(attemptOn("Cannot read an item of "), "the item name holds a NUL character",
                        E_INVALIDARG);
        }
        const std::string &name = *nameText;
        if (name.empty()) {
            return fail(attemptOn("Cannot read an item of "), "the item name is empty",
                        E_INVALIDARG);
        }
        const Attempt failure = attemptOn("Cannot read the item \"" + name + "\" of ");
        const notes::admin::Item *item = note_.FindItem(name);
        if (!item) return textArray({std::string()}, Values);  // an absent item reads as ""
        const auto texts = textsOf(*item);
        // Items without a text form, such as times or rich text, fail with the wrong-type status
        // and do not read as empty.
        if (!texts) return failWithStatus(failure, LNERR_ITEM_WRONG_TYPE);
        return textArray(*texts, Values);
    }

    HRESULT STDMETHODCALLTYPE HasItem(BSTR ItemName, VARIANT_BOOL *Result) override
    {
        if (!Result) return E_POINTER;
        *Result = VARIANT_FALSE;
        // Unlike the other item methods, an empty name is not rejected; it is simply looked up.
        const auto name = textOf(ItemName);
        if (!name) {
            return fail(attemptOn("Cannot look for an item of "),
                        "the item name holds a NUL character", E_INVALIDARG);
        }
        *Result = note_.FindItem(*name) ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }

    // The flags are accepted as the Domino objects accept them; a profile document is
    // neither a response nor marked read, and one writer's save always wins here.
    HRESULT STDMETHODCALLTYPE Save(BOOL, BOOL, BOOL, VARIANT_BOOL *Saved) override
    {
        // Saved stays false until note_.Save returns, so a failed save never reports success.
        if (Saved) *Saved = VARIANT_FALSE;
        return guarded(attemptOn("Cannot save "), [&] {
            note_.Save();
            if (Saved) *Saved = VARIANT_TRUE;
            return S_OK;
        });
    }

private:
    ~Document() override
    {
        // The entry is forgotten before the release, because that Release may destroy the database
        // that forgetProfile must still reach.
        database_->forgetProfile(this);
        database_->Release();
    }

    Attempt attemptOn(const std::string &action) const
    {
        // E.g. with name_ "the profile document \"Setup\"", attemptOn("Cannot save ") gives the
        // action "Cannot save the profile document \"Setup\" in", to which the database adds its
        // server and path.
        return database_->attempt(action + name_ + " in", IID_IDocument);
    }

    Database *database_;
    notes::admin::Note note_;
    std::string name_;
};

}  // namespace

HRESULT makeDocument(Database *database, notes::admin::Note note, std::string name, IDocument **out)
{
    return makeObject<Document>(IID_IDocument, out, database, std::move(note), std::move(name));
}

}  // namespace domino
