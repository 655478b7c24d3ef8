// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The playfield's own X11 window, shown by the X server from a picture this program
// shares with it.
//
// Qt's backing store waits for the X server at the start of every paint that overlaps
// the last one it sent (a round trip, twenty times a second while the monsters move),
// and takes its widget repaint path to get there; and the playfield would have to be
// enlarged here, pixel by pixel, first. Here the game draws the changed parts of the
// 320 by 240 picture straight into memory shared with the server, which copies them
// and enlarges them into the window itself (with the graphics card, where it has one).
// Before the game draws again it only makes sure the server has read the last parts,
// which by then, a step later, it has. Where this cannot be had (not X11, a remote
// display, an unusual visual) there is no canvas and Qt paints as usual.

#include <cstdint>
#include <memory>

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QSize>

#include "window/form_layout.h"

struct xcb_connection_t;

namespace quorvane {

class X11Canvas {
public:
    // Whether windows of this program's display can have a canvas: X11 with its shared
    // memory and rendering extensions.
    static bool Possible();

    // A canvas for the native window `window`; null when it cannot be had after all.
    // Its picture starts black.
    static std::unique_ptr<X11Canvas> Open(std::uint32_t window);
    ~X11Canvas();
    X11Canvas(const X11Canvas&) = delete;
    X11Canvas& operator=(const X11Canvas&) = delete;

    // The 320 by 240 picture, to draw into, once the server has read what it was sent.
    QImage& Picture();
    // The picture as it stands, to read.
    const QImage& PictureNow() const { return picture_; }

    // Where the window shows the picture: each pixel a square of `zoom` device pixels,
    // the top-left corner at `origin`; the rest of the window's `size` is `letterbox`.
    struct Placement {
        int zoom = 1;
        QPoint origin;
        QSize size;
        std::uint32_t letterbox = 0;  // as 0xRRGGBB
        bool operator==(const Placement&) const = default;
    };
    // Shows `parts` of the picture, in playfield pixels, in the window.
    void Show(const Boxes& parts, const Placement& at);
    // Shows `exposed`, in the window's device pixels: the picture, and the letterbox.
    void Expose(const QRegion& exposed, const Placement& at);

private:
    X11Canvas(xcb_connection_t* connection, std::uint32_t window);
    bool Make(std::uint32_t format);
    void Place(const Placement& at);
    // Puts the picture's part `part` into the server's copy and enlarges it into the
    // window, where `shown` (in the window's device pixels) allows.
    void Send(const QRect& part, const QRect& shown);
    // Marks the end of what was sent, and sends it.
    void Flush();
    // Waits, if need be, until the server has handled every request sent so far.
    void AwaitServer();

    xcb_connection_t* connection_;
    std::uint32_t window_;
    std::uint32_t gc_ = 0;
    std::uint32_t segment_ = 0;  // the shared memory's id on the server
    void* memory_ = nullptr;
    std::uint32_t pixmap_ = 0;  // the server's copy of the picture
    std::uint32_t source_ = 0;  // ... as a picture to enlarge from
    std::uint32_t target_ = 0;  // the window as a picture to enlarge into
    QImage picture_;
    Placement placed_{0, {}, {}, 0};
    // The sequence number of a request sent after the last parts: its reply means the
    // server has read them.
    std::uint32_t fence_ = 0;
    bool fencePending_ = false;
};

}  // namespace quorvane
