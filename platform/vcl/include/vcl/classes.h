// Base classes of the window framework: objects, components with owners and names, string
// lists, points, rectangles and the notification event.
//
// C++ style of the whole framework (every header under vcl/ follows it):
//  - A property is a getter named like the property and a setter with "Set" in front:
//    Caption() / SetCaption(text), Checked(i) / SetChecked(i, value).
//  - Events are public std::function members named as in the VCL (OnClick, OnChange, ...);
//    assign a callable, leave empty for none. An exception thrown by a handler is caught by
//    the framework and shown in the standard error box (TApplication::HandleException).
//  - Texts are ANSI std::strings (the system code page, GetACP); the framework converts them
//    for Qt.
//  - Controls are created with `new TButton(parent)`: the parent owns them and deletes them.
//    Forms are created with vcl::CreateForm<T>(...) and destroyed by the FormPtr it returns.
//  - Positions and sizes are pixels at 96 dpi, never scaled.
#ifndef OUTFITTER_VCL_CLASSES_H
#define OUTFITTER_VCL_CLASSES_H

#include <functional>
#include <string>
#include <vector>

#include "vcl/export.h"

namespace vcl {

class VCL_EXPORT TObject {
public:
    TObject() = default;
    TObject(const TObject &) = delete;
    TObject &operator=(const TObject &) = delete;
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject *Sender)>;

struct VCL_EXPORT TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint &, const TPoint &) = default;
};

struct VCL_EXPORT TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    friend bool operator==(const TRect &, const TRect &) = default;
};

inline TRect Bounds(int left, int top, int width, int height)
{
    return TRect{left, top, left + width, top + height};
}

// A component has an optional owner, which deletes it, and a name by which the modal hook
// and FindComponent find it. Deleting a component earlier removes it from its owner.
class VCL_EXPORT TComponent : public TObject {
public:
    explicit TComponent(TComponent *owner);
    ~TComponent() override;

    TComponent *Owner() const { return owner_; }
    const std::string &Name() const { return name_; }
    void SetName(const std::string &name) { name_ = name; }
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent *Components(int index) const;
    // Searches the owned components and, below them, what they own; null when absent.
    TComponent *FindComponent(const std::string &name) const;

protected:
    // Deletes every owned component now (newest first); used by subclasses that must
    // release their children before their own resources.
    void DestroyComponents();

private:
    TComponent *owner_;
    std::string name_;
    int tag_ = 0;
    std::vector<TComponent *> components_;
};

// An ordered list of ANSI strings, each with an optional untyped object pointer.
// Strings(i) and Delete(i) throw std::out_of_range for an index outside 0..Count()-1.
class VCL_EXPORT TStrings {
public:
    virtual ~TStrings() = default;

    virtual int Count() const = 0;
    virtual std::string Strings(int index) const = 0;
    virtual void SetStrings(int index, const std::string &text) = 0;
    virtual void Insert(int index, const std::string &text) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    virtual void *Objects(int index) const;
    virtual void SetObjects(int index, void *object);

    std::string operator[](int index) const { return Strings(index); }
    int Add(const std::string &text);
    int AddObject(const std::string &text, void *object);
    // Case-insensitive in the ANSI code page, like the VCL; -1 when absent.
    int IndexOf(const std::string &text) const;
    void Assign(const TStrings &source);
    // Every line followed by CR LF.
    std::string Text() const;
    // Splits at CR LF, LF or CR; a trailing line break adds no empty line.
    void SetText(const std::string &text);
    std::vector<std::string> ToVector() const;

protected:
    void CheckIndex(int index, int count) const;
};

class VCL_EXPORT TStringList : public TStrings {
public:
    TStringList() = default;
    TStringList(std::initializer_list<std::string> lines);

    int Count() const override { return static_cast<int>(items_.size()); }
    std::string Strings(int index) const override;
    void SetStrings(int index, const std::string &text) override;
    void Insert(int index, const std::string &text) override;
    void Delete(int index) override;
    void Clear() override { items_.clear(); }
    void *Objects(int index) const override;
    void SetObjects(int index, void *object) override;

private:
    struct Item {
        std::string text;
        void *object = nullptr;
    };
    std::vector<Item> items_;
};

}  // namespace vcl

#endif
