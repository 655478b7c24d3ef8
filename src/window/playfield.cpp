// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/playfield.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include <QBackingStore>
#include <QFont>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

namespace quorvane {
namespace {

const QColor LetterboxColour(24, 24, 24);

int Pixel(double coordinate) { return static_cast<int>(std::lround(coordinate)); }

// The stated face first, then a similar sans-serif; sizes in points at 96 dots per inch.
QFont MakeLabelFont(const Font& font) {
    QFont q;
    q.setFamilies({QString::fromStdString(font.Name), QStringLiteral("DejaVu Sans")});
    q.setStyleHint(QFont::SansSerif);
    q.setPixelSize(font.Points * 96 / 72);
    q.setBold(font.Bold);
    // Crisp black text, like the bitmap face it stands in for.
    q.setStyleStrategy(QFont::NoAntialias);
    return q;
}

// The labels use two or three fonts; keeping them keeps their glyph caches warm.
const QFont& LabelFont(const Font& font) {
    static std::map<std::tuple<std::string, int, bool>, QFont> fonts;
    const auto key = std::make_tuple(font.Name, font.Points, font.Bold);
    auto found = fonts.find(key);
    if (found == fonts.end()) found = fonts.emplace(key, MakeLabelFont(font)).first;
    return found->second;
}

// Where a control shows on the playfield: an unstretched picture at its natural 32 by 32.
QRect Box(const Sprite& sprite) {
    const QSize size = sprite.Stretch ? QSize(Pixel(sprite.Width), Pixel(sprite.Height)) : QSize(32, 32);
    return QRect(QPoint(Pixel(sprite.Left), Pixel(sprite.Top)), size);
}

QRect Box(const Label& label) {
    return QRect(Pixel(label.Left), Pixel(label.Top), Pixel(label.Width), Pixel(label.Height));
}

// Calls `sprite` or `label` for each control, bottom first; the background lies under all.
template <typename SpriteVisit, typename LabelVisit>
void ForEachControl(const Form& form, SpriteVisit&& sprite, LabelVisit&& label) {
    static_assert(StackingOrder.front() == Layer::Background);
    for (Layer layer : StackingOrder) {
        switch (layer) {
            case Layer::Background: break;
            case Layer::Monsters:
                for (const Sprite& monster : form.imgMonster) sprite(monster);
                break;
            case Layer::Fire: sprite(form.imgFire); break;
            case Layer::Player: sprite(form.imgPlayer); break;
            case Layer::Hp: label(form.lblHp); break;
            case Layer::Score: label(form.lblScore); break;
            case Layer::Keyboards:
                for (const Sprite& keyboard : form.imgKeyboard) sprite(keyboard);
                break;
            case Layer::Died: label(form.lblDied); break;
        }
    }
}

QImage Stretch(const QImage& picture, QSize size) {
    // Nearest-neighbour alone would make some picture pixels one game pixel wide and
    // their neighbours two, and would drop whole rows when shrinking. Enlarged to the
    // next whole multiple first and then shrunk smoothly, every pixel keeps its share.
    const int times = std::max({1, (size.width() + picture.width() - 1) / picture.width(),
                                (size.height() + picture.height() - 1) / picture.height()});
    const QImage whole = picture.scaled(picture.size() * times, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return whole.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The stretched pictures come in two sizes: each is made once.
const QImage& Stretched(const QImage& picture, QSize size) {
    static std::map<std::tuple<qint64, int, int>, QImage> made;
    const auto key = std::make_tuple(picture.cacheKey(), size.width(), size.height());
    auto found = made.find(key);
    if (found == made.end()) found = made.emplace(key, Stretch(picture, size)).first;
    return found->second;
}

void DrawSprite(QPainter& painter, const Sprite& sprite, const Pictures& pictures, const QRect& part) {
    if (!sprite.Visible) return;
    const QImage& image = pictures.Of(sprite.picture);
    const QRect box = Box(sprite);
    if (!box.intersects(part)) return;
    if (sprite.Stretch && box.size() != image.size() && !box.isEmpty() && !image.isNull())
        painter.drawImage(box.topLeft(), Stretched(image, box.size()));
    else
        painter.drawImage(box, image);
}

// A label's text drawn once into a picture of its box, on transparent pixels: laying
// out and drawing text again at every step would cost more than the rest of the
// drawing. The text has no smoothed edges, so the picture drawn over the playfield
// gives the very pixels that drawing the text there would.
QImage LabelPicture(const Label& label, const QSize& size) {
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    int flags = Qt::AlignTop | Qt::TextSingleLine;
    switch (label.alignment) {
        case Alignment::Left: flags |= Qt::AlignLeft; break;
        case Alignment::Right: flags |= Qt::AlignRight; break;
        case Alignment::Center: flags |= Qt::AlignHCenter; break;
    }
    QPainter painter(&picture);
    painter.setFont(LabelFont(label.font));
    painter.setPen(Qt::black);
    painter.drawText(QRect(QPoint(0, 0), size), flags, QString::fromStdString(label.Caption));
    return picture;
}

// The pictures of the captions shown lately: the labels' captions, and the few they
// had just before, which come back as the score and the health change.
const QImage& LabelPictureOf(const Label& label, const QSize& size) {
    struct Made {
        std::tuple<std::string, std::string, int, bool, int, int, int> key;
        QImage picture;
    };
    constexpr std::size_t Kept = 16;
    static std::vector<Made> made;
    const auto key = std::make_tuple(label.Caption, label.font.Name, label.font.Points, label.font.Bold,
                                     static_cast<int>(label.alignment), size.width(), size.height());
    const auto found = std::find_if(made.begin(), made.end(), [&](const Made& m) { return m.key == key; });
    if (found != made.end()) return found->picture;
    if (made.size() == Kept) made.erase(made.begin());
    made.push_back({key, LabelPicture(label, size)});
    return made.back().picture;
}

void DrawLabel(QPainter& painter, const Label& label, const QRect& part) {
    if (!label.Visible) return;
    const QRect box = Box(label);
    if (!box.intersects(part) || box.isEmpty()) return;
    painter.drawImage(box.topLeft(), LabelPictureOf(label, box.size()));
}

// One row of playfield pixels, each `Zoom` times.
template <int Zoom>
void Widen(const QRgb* from, int count, QRgb* to) {
    for (int x = 0; x < count; ++x)
        for (int k = 0; k < Zoom; ++k) *to++ = from[x];
}

template <>
void Widen<2>(const QRgb* from, int count, QRgb* to) {
    // Two pixels at a time: half the stores.
    for (int x = 0; x < count; ++x) {
        const std::uint64_t pixel = from[x];
        const std::uint64_t pair = pixel | pixel << 32;
        std::memcpy(to + 2 * x, &pair, sizeof pair);
    }
}

void Widen(const QRgb* from, int count, QRgb* to, int zoom) {
    switch (zoom) {
        case 1: return void(std::copy_n(from, count, to));
        case 2: return Widen<2>(from, count, to);
        case 3: return Widen<3>(from, count, to);
        case 4: return Widen<4>(from, count, to);
        default:
            for (int x = 0; x < count; ++x) to = std::fill_n(to, zoom, from[x]);
    }
}

// Puts `part` of `frame` into `to`, each pixel a square of `zoom` by `zoom`, the top-left
// corner of the enlarged part at `at`; what falls outside `to` is left out. By hand: Qt's
// scaled drawing would hand even a few small rectangles a step to its thread pool. Each
// row is widened once, then copied to the rows below it.
void Enlarge(const QImage& frame, const QRect& part, int zoom, QImage& to, QPoint at) {
    const QRect area = part & frame.rect();
    const QRect landed(at + (area.topLeft() - part.topLeft()) * zoom, area.size() * zoom);
    const QRect fits = landed & QRect(QPoint(0, 0), to.size());
    if (fits.isEmpty()) return;
    uchar* const bits = to.bits();
    const auto row = [&](int y) { return reinterpret_cast<QRgb*>(bits + y * to.bytesPerLine()); };
    // A row cut at the sides is widened aside first; within the image, in place.
    const bool whole = fits.left() == landed.left() && fits.right() == landed.right();
    thread_local std::vector<QRgb> aside;
    if (!whole) aside.resize(static_cast<std::size_t>(landed.width()));
    for (int y = fits.top(); y <= fits.bottom();) {
        const int down = y - landed.top();
        const auto* from = reinterpret_cast<const QRgb*>(frame.constScanLine(area.top() + down / zoom)) + area.left();
        const int last = std::min(fits.bottom(), y + zoom - 1 - down % zoom);
        QRgb* const first = row(y) + fits.left();
        if (whole) {
            Widen(from, area.width(), first, zoom);
        } else {
            Widen(from, area.width(), aside.data(), zoom);
            std::copy_n(aside.data() + (fits.left() - landed.left()), fits.width(), first);
        }
        for (int below = y + 1; below <= last; ++below) std::copy_n(first, fits.width(), row(below) + fits.left());
        y = last + 1;
    }
}

// Adds `box` to `boxes`, which do not overlap, merging it with every box it overlaps
// into the rectangle around them: a few whole rectangles are drawn and copied with
// less work than the many slivers of their exact union.
void AddBox(std::vector<QRect>& boxes, QRect box) {
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = boxes.begin(); it != boxes.end(); ++it) {
            if (!it->intersects(box)) continue;
            box |= *it;
            boxes.erase(it);
            merged = true;
            break;
        }
    }
    boxes.push_back(box);
}

}  // namespace

QImage RenderForm(const Form& form, const Pictures& pictures) {
    QImage frame(FieldWidth, FieldHeight, QImage::Format_RGB32);
    frame.fill(Qt::black);
    RenderForm(form, pictures, frame, {QRect(0, 0, FieldWidth, FieldHeight)});
    return frame;
}

void RenderForm(const Form& form, const Pictures& pictures, QImage& frame, const Boxes& parts) {
    if (parts.empty()) return;
    QPainter painter(&frame);
    for (const QRect& part : parts) {
        painter.setClipRect(part);
        painter.drawImage(part.topLeft(), pictures.background, part);
        ForEachControl(
            form, [&](const Sprite& sprite) { DrawSprite(painter, sprite, pictures, part); },
            [&](const Label& label) { DrawLabel(painter, label, part); });
    }
}

Scene Describe(const Form& form) {
    Scene scene;
    ForEachControl(
        form, [&](const Sprite& s) { scene.items.push_back({s.Visible, Box(s), {}}); },
        [&](const Label& l) { scene.items.push_back({l.Visible, Box(l), l.Caption}); });
    return scene;
}

Boxes Changed(const Scene& before, const Scene& after) {
    const QRect field(0, 0, FieldWidth, FieldHeight);
    if (before.items.size() != after.items.size()) return {field};
    Boxes changed;
    const auto add = [&](const QRect& box) {
        if (const QRect shown = box & field; !shown.isEmpty()) AddBox(changed, shown);
    };
    for (std::size_t i = 0; i < after.items.size(); ++i) {
        const Scene::Item& was = before.items[i];
        const Scene::Item& is = after.items[i];
        if (was == is) continue;
        if (was.visible) add(was.box);
        if (is.visible) add(is.box);
    }
    return changed;
}

int ZoomToFit(QSize room) {
    return std::max(1, std::min(room.width() / FieldWidth, room.height() / FieldHeight));
}

int ComfortableZoom(QSize available) {
    // The playfield in just under two thirds of the screen leaves room for the frame, the
    // menu bar and the desktop: 2 on a 768-line laptop and on a 1080-line screen, with or
    // without a panel, and 3 at 1440 lines.
    return ZoomToFit(available * 33 / 50);
}

Playfield::Playfield(int zoom, QWidget* parent) : QWidget(parent), startZoom_(zoom) {
    setMinimumSize(FieldWidth, FieldHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

QSize Playfield::sizeHint() const {
    // Rounded up: a ratio such as 1.5 leaves a device pixel of letterbox rather than a
    // zoom less.
    const qreal ratio = devicePixelRatioF();
    return {static_cast<int>(std::ceil(FieldWidth * startZoom_ / ratio - 1e-9)),
            static_cast<int>(std::ceil(FieldHeight * startZoom_ / ratio - 1e-9))};
}

Playfield::Placement Playfield::Place() const {
    // Zoom in whole device pixels, so that every playfield pixel is an exact square
    // on high-density screens too.
    const qreal ratio = devicePixelRatioF();
    const QSize device = (QSizeF(size()) * ratio).toSize();
    const int zoom = ZoomToFit(device);
    const QPointF origin((device.width() - FieldWidth * zoom) / 2, (device.height() - FieldHeight * zoom) / 2);
    return {zoom, origin / ratio};
}

void Playfield::Show(const Form& form, const Pictures& pictures, const Boxes& changed) {
    if (frame_.isNull()) {
        frame_ = RenderForm(form, pictures);
        return update();
    }
    RenderForm(form, pictures, frame_, changed);
    if (!changed.empty() && !ShowNow(changed)) {
        QRegion shown;
        for (const QRect& part : changed) shown += Shown(part).toAlignedRect();
        repaint(shown);
    }
}

bool Playfield::ShowNow(const Boxes& changed) {
    // Straight into the window's backing store and to the screen, without Qt's widget
    // repainting, which costs more than the drawing itself at twenty steps a second.
    // Only at a whole device pixel ratio, where Qt maps logical and device pixels
    // exactly; elsewhere, and before the window is first shown, Qt paints.
    QWidget* top = window();
    QWindow* handle = top->windowHandle();
    QBackingStore* store = backingStore();
    const qreal ratio = devicePixelRatioF();
    if (!isVisible() || handle == nullptr || !handle->isExposed() || store == nullptr ||
        store->size() != top->size() || ratio != std::floor(ratio))
        return false;
    const QPoint offset = mapTo(top, QPoint(0, 0));
    const Placement at = Place();
    QRegion region;
    for (const QRect& part : changed) region += Shown(part).toAlignedRect().translated(offset);
    store->beginPaint(region);
    auto* image = dynamic_cast<QImage*>(store->paintDevice());
    const bool drawable = image != nullptr && (image->format() == QImage::Format_RGB32 ||
                                               image->format() == QImage::Format_ARGB32_Premultiplied) &&
                          std::abs(image->devicePixelRatio() - ratio) < 1e-6;
    if (drawable) {
        const QPoint origin = offset * static_cast<int>(ratio) + (at.origin * ratio).toPoint();
        for (const QRect& part : changed) Enlarge(frame_, part, at.zoom, *image, origin + part.topLeft() * at.zoom);
    }
    store->endPaint();
    if (drawable) store->flush(region, handle);
    return drawable;
}

QRectF Playfield::Shown(const QRect& part) const {
    const Placement at = Place();
    const qreal scale = at.zoom / devicePixelRatioF();
    return {at.origin + QPointF(part.topLeft()) * scale, QSizeF(part.size()) * scale};
}

void Playfield::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const Placement at = Place();
    const qreal ratio = devicePixelRatioF();
    const QRectF field(at.origin, QSizeF(FieldWidth, FieldHeight) * (at.zoom / ratio));
    if (!field.contains(QRectF(rect()))) {
        QRegion letterbox(rect());
        letterbox -= field.toAlignedRect();
        for (const QRect& part : letterbox & event->region()) painter.fillRect(part, LetterboxColour);
    }
    if (frame_.isNull()) return painter.fillRect(field, LetterboxColour);
    // The enlarged picture is copied pixel for pixel, in device pixels, part by part.
    const QRect zoomed(QPoint(0, 0), frame_.size() * at.zoom);
    const QPointF originDevice = at.origin * ratio;
    for (const QRect& part : event->region()) {
        const QRectF device(QPointF(part.topLeft()) * ratio - originDevice, QSizeF(part.size()) * ratio);
        const QRect source = device.toAlignedRect() & zoomed;
        if (source.isEmpty()) continue;
        // The playfield pixels under `source`, enlarged.
        const QRect covered(QPoint(source.left() / at.zoom, source.top() / at.zoom),
                            QPoint(source.right() / at.zoom, source.bottom() / at.zoom));
        if (scratch_.width() < source.width() || scratch_.height() < source.height())
            scratch_ = QImage(source.size().expandedTo(scratch_.size()), frame_.format());
        Enlarge(frame_, covered, at.zoom, scratch_, covered.topLeft() * at.zoom - source.topLeft());
        scratch_.setDevicePixelRatio(ratio);
        painter.drawImage(at.origin + QPointF(source.topLeft()) / ratio, scratch_, QRect(QPoint(0, 0), source.size()));
    }
}

}  // namespace quorvane
