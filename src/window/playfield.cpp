// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/playfield.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QBackingStore>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

#include "window/enlarge.h"

namespace quorvane {
namespace {

const QColor LetterboxColour(24, 24, 24);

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

Scene Describe(const Form& form) {
    Scene scene;
    Describe(form, scene);
    return scene;
}

void Describe(const Form& form, Scene& scene) {
    std::size_t i = 0;
    const auto item = [&]() -> Scene::Item& {
        if (i == scene.items.size()) scene.items.emplace_back();
        return scene.items[i++];
    };
    ForEachControl(
        form,
        [&](const Sprite& s) {
            Scene::Item& it = item();
            it.visible = s.Visible;
            it.box = Box(s);
            it.caption.clear();
        },
        [&](const Label& l) {
            Scene::Item& it = item();
            it.visible = l.Visible;
            it.box = Box(l);
            it.caption = l.Caption;
        });
    scene.items.resize(i);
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
    if (X11Canvas::Possible()) {
        ownWindow_ = true;
        setAttribute(Qt::WA_NativeWindow);
        setAttribute(Qt::WA_PaintOnScreen);
    }
}

Playfield::~Playfield() = default;

QPaintEngine* Playfield::paintEngine() const { return ownWindow_ ? nullptr : QWidget::paintEngine(); }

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
    if (canvas_) return ShowOnCanvas(form, pictures, changed);
    if (frame_.isNull()) {
        frame_ = RenderForm(form, pictures);
        return update();
    }
    RenderForm(form, pictures, frame_, changed);
    if (changed.empty()) return;
    if (!ShowNow(changed)) {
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
        store->size() != top->size() || ratio != std::floor(ratio) || testAttribute(Qt::WA_NativeWindow))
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

QSize Playfield::DeviceSize() const { return (QSizeF(size()) * devicePixelRatioF()).toSize(); }

X11Canvas::Placement Playfield::OnCanvas() const {
    const Placement at = Place();
    return {at.zoom, (at.origin * devicePixelRatioF()).toPoint(), DeviceSize(), LetterboxColour.rgb() & 0xffffff};
}

bool Playfield::HasCanvas() {
    if (canvas_ || !ownWindow_) return canvas_ != nullptr;
    canvas_ = X11Canvas::Open(static_cast<std::uint32_t>(winId()));
    if (!canvas_) {
        // Qt paints the playfield's window through its backing store instead.
        ownWindow_ = false;
        setAttribute(Qt::WA_PaintOnScreen, false);
        update();
        return false;
    }
    // What was drawn before the window first showed moves into the canvas.
    if (!frame_.isNull()) {
        QImage& picture = canvas_->Picture();
        for (int y = 0; y < FieldHeight; ++y) std::copy_n(frame_.constScanLine(y), FieldWidth * 4, picture.scanLine(y));
        canvas_->Show({picture.rect()}, OnCanvas());
        canvasWhole_ = true;
        frame_ = QImage();
    }
    return true;
}

void Playfield::ExposeOnCanvas(const QRegion& exposed) {
    const qreal ratio = devicePixelRatioF();
    QRegion device;
    for (const QRect& part : exposed)
        device += QRectF(QPointF(part.topLeft()) * ratio, QSizeF(part.size()) * ratio).toAlignedRect();
    canvas_->Expose(device, OnCanvas());
}

void Playfield::ShowOnCanvas(const Form& form, const Pictures& pictures, const Boxes& changed) {
    const Boxes whole{QRect(0, 0, FieldWidth, FieldHeight)};
    const Boxes& parts = canvasWhole_ ? changed : whole;
    if (parts.empty()) return;
    RenderForm(form, pictures, canvas_->Picture(), parts);
    canvasWhole_ = true;
    canvas_->Show(parts, OnCanvas());
}

void Playfield::paintEvent(QPaintEvent* event) {
    // Painted into a picture of the widget (a grab), Qt redirects the painter, and it
    // paints as it would without a window of the playfield's own.
    if (ownWindow_ && redirected(nullptr) == nullptr) {
        // Without a canvas after all, Qt paints again, through its backing store.
        if (HasCanvas()) ExposeOnCanvas(event->region());
        return;
    }
    const QImage& frame = canvas_ ? canvas_->PictureNow() : frame_;
    QPainter painter(this);
    const Placement at = Place();
    const qreal ratio = devicePixelRatioF();
    const QRectF field(at.origin, QSizeF(FieldWidth, FieldHeight) * (at.zoom / ratio));
    if (!field.contains(QRectF(rect()))) {
        QRegion letterbox(rect());
        letterbox -= field.toAlignedRect();
        for (const QRect& part : letterbox & event->region()) painter.fillRect(part, LetterboxColour);
    }
    if (frame.isNull()) return painter.fillRect(field, LetterboxColour);
    // The enlarged picture is copied pixel for pixel, in device pixels, part by part.
    const QRect zoomed(QPoint(0, 0), frame.size() * at.zoom);
    const QPointF originDevice = at.origin * ratio;
    for (const QRect& part : event->region()) {
        const QRectF device(QPointF(part.topLeft()) * ratio - originDevice, QSizeF(part.size()) * ratio);
        const QRect source = device.toAlignedRect() & zoomed;
        if (source.isEmpty()) continue;
        // The playfield pixels under `source`, enlarged.
        const QRect covered(QPoint(source.left() / at.zoom, source.top() / at.zoom),
                            QPoint(source.right() / at.zoom, source.bottom() / at.zoom));
        if (scratch_.width() < source.width() || scratch_.height() < source.height())
            scratch_ = QImage(source.size().expandedTo(scratch_.size()), frame.format());
        Enlarge(frame, covered, at.zoom, scratch_, covered.topLeft() * at.zoom - source.topLeft());
        scratch_.setDevicePixelRatio(ratio);
        painter.drawImage(at.origin + QPointF(source.topLeft()) / ratio, scratch_, QRect(QPoint(0, 0), source.size()));
    }
}

}  // namespace quorvane
