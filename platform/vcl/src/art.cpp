/*
 * Renders named SVG artwork from the Qt resources into pixmaps and keeps them in image lists.
 * LoadArt is the single loader; TImageList stores its results in order, so the index returned by
 * Add matches the image's position until Clear.
 */
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <stdexcept>

#include "internal.h"
#include "vcl/imglist.h"

namespace vcl {

namespace detail {

// Looks for ":/vcl/art/<name>.svg"; an empty name, a missing file or an unreadable SVG throws
// invalid_argument. An empty size means the SVG's own size; otherwise the picture is scaled to
// fill the given size on a transparent background.
QPixmap LoadArt(const std::string &name, QSize size)
{
    const QString path =
        QStringLiteral(":/vcl/art/") + QString::fromStdString(name) + QStringLiteral(".svg");
    QSvgRenderer renderer;
    if (name.empty() || !QFile::exists(path) || !renderer.load(path)) {
        throw std::invalid_argument("unknown artwork \"" + name + "\"");
    }
    if (size.isEmpty()) {
        size = renderer.defaultSize();
    }
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

}  // namespace detail

struct TImageList::Images {
    std::vector<QPixmap> pixmaps;
};

TImageList::TImageList(TComponent *owner, int width, int height)
    : TComponent(owner), width_(width), height_(height), images_(std::make_unique<Images>())
{
    // Pictures need the window system.
    Application->Initialize();
}

TImageList::~TImageList() = default;

int TImageList::Count() const { return static_cast<int>(images_->pixmaps.size()); }

int TImageList::Add(const std::string &artName)
{
    images_->pixmaps.push_back(detail::LoadArt(artName, QSize(width_, height_)));
    return Count() - 1;
}

void TImageList::Clear() { images_->pixmaps.clear(); }

// Returns null for an out-of-range index. The pointer refers into the vector, so adding images can
// invalidate it.
const QPixmap *TImageList::Image(int index) const
{
    if (index < 0 || index >= Count()) {
        return nullptr;
    }
    return &images_->pixmaps[static_cast<size_t>(index)];
}

}  // namespace vcl
