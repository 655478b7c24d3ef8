// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The playfield: the form model drawn at 320 by 240 and shown at a whole zoom,
// nearest-neighbour, centred in whatever room the window gives it.

#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QRegion>
#include <QWidget>

#include "game/form.h"
#include "window/form_picture.h"
#include "window/pictures.h"
#include "window/x11_canvas.h"

namespace quorvane {

// What the playfield shows of each control, in stacking order: enough to tell which
// parts of the picture a change of the form touches, so that only those are redrawn.
struct Scene {
    struct Item {
        bool visible = false;
        QRect box;
        std::string caption;
        bool operator==(const Item&) const = default;
    };
    std::vector<Item> items;
    bool operator==(const Scene&) const = default;
};
Scene Describe(const Form& form);
// The same into `scene`, which keeps its room.
void Describe(const Form& form, Scene& scene);
// The parts of the playfield that differ between two scenes: each changed control's
// box before and after, boxes that overlap merged into the rectangle around them.
Boxes Changed(const Scene& before, const Scene& after);

// The largest whole zoom at which the playfield fits in `room`; at least 1.
int ZoomToFit(QSize room);
// The zoom a new window starts at: the largest that fits comfortably on a screen with
// `available` device pixels (2 on a 768-line or a 1080-line screen).
int ComfortableZoom(QSize available);

class Playfield : public QWidget {
public:
    // `zoom` is in device pixels: each playfield pixel is a square of zoom by zoom
    // device pixels, whatever the screen's device pixel ratio.
    explicit Playfield(int zoom, QWidget* parent = nullptr);
    ~Playfield() override;

    // Shows the form, redrawing the parts of the playfield in `changed`.
    void Show(const Form& form, const Pictures& pictures, const Boxes& changed);

    // The size in logical pixels that holds the playfield at the starting zoom.
    QSize sizeHint() const override;

    // Where the playfield lies in the widget, at the zoom the widget's size allows.
    struct Placement {
        int zoom;        // device pixels per playfield pixel
        QPointF origin;  // top-left corner, in widget coordinates
    };
    Placement Place() const;
    // Where a part of the playfield shows in the widget, in logical pixels.
    QRectF Shown(const QRect& part) const;

    // On X11 the playfield has a window of its own and draws into it itself: Qt has
    // no engine to paint it with.
    QPaintEngine* paintEngine() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Puts the changed parts on the screen at once; false where Qt has to paint them.
    bool ShowNow(const Boxes& changed);
    // The same through the playfield's own window: the parts drawn into the canvas's
    // picture, or the whole picture when the canvas has none yet, and shown.
    void ShowOnCanvas(const Form& form, const Pictures& pictures, const Boxes& changed);
    // Shows `exposed` of the playfield's own window as it stands.
    void ExposeOnCanvas(const QRegion& exposed);
    // The canvas, made on the first exposure of the playfield's own window; false when
    // it cannot be had, and Qt paints from then on.
    bool HasCanvas();
    X11Canvas::Placement OnCanvas() const;
    QSize DeviceSize() const;

    QImage frame_;    // the playfield, 320 by 240, until there is a canvas to hold it
    QImage scratch_;  // a part of it enlarged, for paintEvent
    int startZoom_;
    bool ownWindow_ = false;  // the playfield draws into its own window, once it has a canvas
    std::unique_ptr<X11Canvas> canvas_;
    bool canvasWhole_ = false;  // the canvas's picture is the whole form as it stands
};

}  // namespace quorvane
