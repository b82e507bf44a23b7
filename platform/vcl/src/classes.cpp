/*
 * Implements component ownership and the string lists. A component registers with its owner when
 * it is constructed, and deleting an owner deletes every component it owns, each of which unlinks
 * itself from the owner's list. TStrings builds Add, Assign, IndexOf and the text form on
 * primitives supplied by subclasses; TStringList stores text and object-pointer pairs in a vector.
 */
#include <algorithm>
#include <stdexcept>

#include "vcl/classes.h"
#include "win/winapi.h"

namespace vcl {

TComponent::TComponent(TComponent *owner) : owner_(owner)
{
    if (owner_ != nullptr) {
        owner_->components_.push_back(this);
    }
}

// Owned components are destroyed first, then this one removes itself from its owner's list.
TComponent::~TComponent()
{
    DestroyComponents();
    if (owner_ != nullptr) {
        auto &siblings = owner_->components_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

void TComponent::DestroyComponents()
{
    // Each deletion removes the component from the list.
    while (!components_.empty()) {
        delete components_.back();
    }
}

TComponent *TComponent::Components(int index) const
{
    if (index < 0 || index >= ComponentCount()) {
        throw std::out_of_range("component index out of range");
    }
    return components_[static_cast<size_t>(index)];
}

// Searches direct children first, then each child's subtree depth-first, so a direct child wins
// over a deeper component with the same name. An empty name finds nothing.
TComponent *TComponent::FindComponent(const std::string &name) const
{
    if (name.empty()) {
        return nullptr;
    }
    // Names are identifiers: they match the same way whatever the user's language (a Turkish
    // order would not take "EDIT" for "edit").
    for (TComponent *component : components_) {
        if (CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, component->name_.c_str(), -1,
                           name.c_str(), -1) == CSTR_EQUAL) {
            return component;
        }
    }
    for (TComponent *component : components_) {
        if (TComponent *found = component->FindComponent(name)) {
            return found;
        }
    }
    return nullptr;
}

// The base class keeps no objects: every valid index reads null and writes are dropped, but an
// out-of-range index still throws.
void *TStrings::Objects(int index) const
{
    CheckIndex(index, Count());
    return nullptr;
}

void TStrings::SetObjects(int index, void *) { CheckIndex(index, Count()); }

// count is the exclusive upper bound; Insert passes Count()+1 so that the end is a valid position.
void TStrings::CheckIndex(int index, int count) const
{
    if (index < 0 || index >= count) {
        throw std::out_of_range("list index out of bounds (" + std::to_string(index) + ")");
    }
}

int TStrings::Add(const std::string &text)
{
    const int index = Count();
    Insert(index, text);
    return index;
}

int TStrings::AddObject(const std::string &text, void *object)
{
    const int index = Add(text);
    SetObjects(index, object);
    return index;
}

// Case-insensitive; the first match wins, and -1 means not found.
int TStrings::IndexOf(const std::string &text) const
{
    for (int i = 0; i < Count(); ++i) {
        if (lstrcmpiA(Strings(i).c_str(), text.c_str()) == 0) {
            return i;
        }
    }
    return -1;
}

// Self-assignment is skipped because Clear would empty the source as well.
void TStrings::Assign(const TStrings &source)
{
    if (&source == this) {
        return;
    }
    Clear();
    for (int i = 0; i < source.Count(); ++i) {
        AddObject(source.Strings(i), source.Objects(i));
    }
}

// Every line, the last one included, ends in CR LF; an empty list gives an empty string.
std::string TStrings::Text() const
{
    std::string text;
    for (int i = 0; i < Count(); ++i) {
        text += Strings(i);
        text += "\r\n";
    }
    return text;
}

// Accepts CR LF, a lone CR or a lone LF as line ends. A final line end adds no empty line:
// "a\r\nb\n" gives "a" and "b", while "a\n\nb" gives "a", "" and "b".
void TStrings::SetText(const std::string &text)
{
    Clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            Add(text.substr(start));
            break;
        }
        Add(text.substr(start, end - start));
        start =
            end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
}

std::vector<std::string> TStrings::ToVector() const
{
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(Count()));
    for (int i = 0; i < Count(); ++i) {
        lines.push_back(Strings(i));
    }
    return lines;
}

TStringList::TStringList(std::initializer_list<std::string> lines)
{
    for (const auto &line : lines) {
        Add(line);
    }
}

std::string TStringList::Strings(int index) const
{
    CheckIndex(index, Count());
    return items_[static_cast<size_t>(index)].text;
}

void TStringList::SetStrings(int index, const std::string &text)
{
    CheckIndex(index, Count());
    items_[static_cast<size_t>(index)].text = text;
}

// index may equal Count() to append; a new item starts with a null object.
void TStringList::Insert(int index, const std::string &text)
{
    CheckIndex(index, Count() + 1);
    items_.insert(items_.begin() + index, Item{text, nullptr});
}

void TStringList::Delete(int index)
{
    CheckIndex(index, Count());
    items_.erase(items_.begin() + index);
}

void *TStringList::Objects(int index) const
{
    CheckIndex(index, Count());
    return items_[static_cast<size_t>(index)].object;
}

void TStringList::SetObjects(int index, void *object)
{
    CheckIndex(index, Count());
    items_[static_cast<size_t>(index)].object = object;
}

}  // namespace vcl
