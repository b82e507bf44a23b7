/*
 * An item object keeps copies of the name and texts made when makeItem built it, so it does not
 * follow later changes to the document. makeItem hands it out through IID_IItem with the module's
 * type information.
 */
#include "item.h"

#include "type_library.h"
#include "values.h"

namespace domino {
namespace {

class Item final : public com::AutoObject<IItem> {
public:
    Item(ITypeInfo *info, com::ModuleUsage &usage, std::string name,
         std::vector<std::string> values)
        : AutoObject(info, usage), name_(std::move(name)), values_(std::move(values))
    {}

    HRESULT STDMETHODCALLTYPE get_Name(BSTR *Name) override
    {
        if (!Name) return E_POINTER;
        *Name = newBstr(name_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Text(BSTR *Text) override
    {
        if (!Text) return E_POINTER;
        // Values are joined by ';' with none before the first: {"a","b"} gives "a;b", one value
        // gives itself, and no values give an empty text.
        std::string joined;
        for (size_t i = 0; i < values_.size(); ++i)
            joined += (i ? ";" : "") + values_[i];
        *Text = newBstr(joined);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Values(VARIANT *Values) override
    {
        if (!Values) return E_POINTER;
        // A zero-based VT_ARRAY|VT_BSTR holding the same texts.
        return textArray(values_, Values);
    }

private:
    std::string name_;
    std::vector<std::string> values_;
};

}  // namespace

HRESULT makeItem(std::string name, std::vector<std::string> values, IItem **out)
{
    return makeObject<Item>(IID_IItem, out, std::move(name), std::move(values));
}

}  // namespace domino
