// Image lists: pictures of one size addressed by index.
#ifndef OUTFITTER_VCL_IMGLIST_H
#define OUTFITTER_VCL_IMGLIST_H

#include <memory>

#include "vcl/classes.h"
#include "vcl/export.h"

class QPixmap;

namespace vcl {

namespace detail {
struct Access;
}

class VCL_EXPORT TImageList : public TComponent {
public:
    // 16 x 16 pictures by default.
    explicit TImageList(TComponent *owner, int width = 16, int height = 16);
    ~TImageList() override;

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Count() const;
    // Adds an artwork picture (vcl/art.h) drawn at the list's size; returns its index.
    // Throws std::invalid_argument for an unknown name.
    int Add(const std::string &artName);
    void Clear();

private:
    friend struct detail::Access;
    const QPixmap *Image(int index) const;

    int width_;
    int height_;
    struct Images;
    std::unique_ptr<Images> images_;
};

}  // namespace vcl

#endif
