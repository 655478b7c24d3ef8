// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/x11_canvas.h"

#include <sys/mman.h>
#include <unistd.h>
#include <xcb/render.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <bit>
#include <cstdlib>
#include <cstring>

#include <QGuiApplication>

namespace quorvane {
namespace {

constexpr std::size_t PictureBytes = std::size_t{FieldWidth} * FieldHeight * 4;
constexpr std::uint8_t Depth = 24;

template <typename T>
std::unique_ptr<T, decltype(&std::free)> Owned(T* reply) {
    return {reply, &std::free};
}

xcb_connection_t* Connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 != nullptr ? x11->connection() : nullptr;
    return c != nullptr && xcb_connection_has_error(c) == 0 ? c : nullptr;
}

bool Present(xcb_connection_t* c, xcb_extension_t* extension) {
    const xcb_query_extension_reply_t* data = xcb_get_extension_data(c, extension);
    return data != nullptr && data->present != 0;
}

// Shared memory handed over as a file descriptor, which also works where the server
// may not see this program's System V segments; and pictures that can be enlarged.
bool HasExtensions(xcb_connection_t* c) {
    if (!Present(c, &xcb_shm_id) || !Present(c, &xcb_render_id)) return false;
    const auto shm = Owned(xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr));
    const auto render = Owned(xcb_render_query_version_reply(c, xcb_render_query_version(c, 0, 11), nullptr));
    return shm && (shm->major_version > 1 || (shm->major_version == 1 && shm->minor_version >= 2)) && render &&
           (render->major_version > 0 || render->minor_version >= 6);
}

// The visual of `window` holds pixels as the game's pictures do: 32 bits, 8 each of
// red, green and blue from the top, in this machine's byte order.
bool PixelsLikeOurs(xcb_connection_t* c, xcb_window_t window, xcb_visualid_t& visual) {
    const auto attributes = Owned(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    const auto geometry = Owned(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    if (!attributes || !geometry || geometry->depth != Depth) return false;
    const xcb_setup_t* setup = xcb_get_setup(c);
    if ((setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != (std::endian::native == std::endian::little))
        return false;
    bool formatFits = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem > 0; xcb_format_next(&f))
        if (f.data->depth == Depth) formatFits = f.data->bits_per_pixel == 32;
    if (!formatFits) return false;
    visual = attributes->visual;
    for (auto s = xcb_setup_roots_iterator(setup); s.rem > 0; xcb_screen_next(&s))
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem > 0; xcb_depth_next(&d))
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem > 0; xcb_visualtype_next(&v))
                if (v.data->visual_id == visual)
                    return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xff0000 &&
                           v.data->green_mask == 0x00ff00 && v.data->blue_mask == 0x0000ff;
    return false;
}

// The rendering extension's name for the pixels of `visual`; 0 for none.
std::uint32_t FormatOf(xcb_connection_t* c, xcb_visualid_t visual) {
    const auto formats = Owned(xcb_render_query_pict_formats_reply(c, xcb_render_query_pict_formats(c), nullptr));
    if (!formats) return 0;
    for (auto s = xcb_render_query_pict_formats_screens_iterator(formats.get()); s.rem > 0;
         xcb_render_pictscreen_next(&s))
        for (auto d = xcb_render_pictscreen_depths_iterator(s.data); d.rem > 0; xcb_render_pictdepth_next(&d))
            for (auto v = xcb_render_pictdepth_visuals_iterator(d.data); v.rem > 0; xcb_render_pictvisual_next(&v))
                if (v.data->visual == visual) return v.data->format;
    return 0;
}

std::int16_t S16(int value) { return static_cast<std::int16_t>(value); }
std::uint16_t U16(int value) { return static_cast<std::uint16_t>(value); }

}  // namespace

bool X11Canvas::Possible() {
    xcb_connection_t* c = Connection();
    return c != nullptr && HasExtensions(c);
}

std::unique_ptr<X11Canvas> X11Canvas::Open(std::uint32_t window) {
    xcb_connection_t* c = Connection();
    xcb_visualid_t visual = 0;
    if (c == nullptr || !HasExtensions(c) || !PixelsLikeOurs(c, window, visual)) return nullptr;
    const std::uint32_t format = FormatOf(c, visual);
    if (format == 0) return nullptr;
    std::unique_ptr<X11Canvas> canvas(new X11Canvas(c, window));
    if (!canvas->Make(format)) return nullptr;
    return canvas;
}

X11Canvas::X11Canvas(xcb_connection_t* connection, std::uint32_t window)
    : connection_(connection), window_(window) {}

bool X11Canvas::Make(std::uint32_t format) {
    const int fd = memfd_create("quorvane-playfield", MFD_CLOEXEC);
    if (fd < 0) return false;
    void* memory = MAP_FAILED;
    if (ftruncate(fd, static_cast<off_t>(PictureBytes)) == 0)
        memory = mmap(nullptr, PictureBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        close(fd);
        return false;
    }
    memory_ = memory;
    xcb_connection_t* c = connection_;
    const std::uint32_t segment = xcb_generate_id(c);
    // The descriptor goes to the server, and libxcb closes it here once sent.
    if (Owned(xcb_request_check(c, xcb_shm_attach_fd_checked(c, segment, fd, 1)))) return false;
    segment_ = segment;

    pixmap_ = xcb_generate_id(c);
    xcb_create_pixmap(c, Depth, pixmap_, window_, FieldWidth, FieldHeight);
    gc_ = xcb_generate_id(c);
    // Copies land whole: no exposure events for parts of them.
    const std::uint32_t noExposures = 0;
    xcb_create_gc(c, gc_, window_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    source_ = xcb_generate_id(c);
    xcb_render_create_picture(c, source_, pixmap_, format, 0, nullptr);
    // Every enlarged pixel is a copy of one picture pixel: a whole square of them.
    const char nearest[] = "nearest";
    xcb_render_set_picture_filter(c, source_, U16(std::strlen(nearest)), nearest, 0, nullptr);
    target_ = xcb_generate_id(c);
    xcb_render_create_picture(c, target_, window_, format, 0, nullptr);

    picture_ = QImage(static_cast<uchar*>(memory_), FieldWidth, FieldHeight, FieldWidth * 4, QImage::Format_RGB32);
    picture_.fill(Qt::black);
    Send(picture_.rect(), {});
    Flush();
    return true;
}

X11Canvas::~X11Canvas() {
    xcb_connection_t* c = connection_;
    if (target_ != 0) xcb_render_free_picture(c, target_);
    if (source_ != 0) xcb_render_free_picture(c, source_);
    if (gc_ != 0) xcb_free_gc(c, gc_);
    if (pixmap_ != 0) xcb_free_pixmap(c, pixmap_);
    // The server keeps its own mapping until it has handled the detach; ours can go.
    if (segment_ != 0) xcb_shm_detach(c, segment_);
    xcb_flush(c);
    if (memory_ != nullptr) munmap(memory_, PictureBytes);
}

QImage& X11Canvas::Picture() {
    AwaitServer();
    return picture_;
}

void X11Canvas::Place(const Placement& at) {
    if (at.zoom != placed_.zoom) {
        // From the window to the picture: 1/zoom, in 16.16 fixed point. Inexact for a
        // zoom such as 3, by far too little to move any pixel's centre across a border.
        const std::int32_t one = 1 << 16;
        const std::int32_t scale = (one + at.zoom / 2) / at.zoom;
        xcb_render_set_picture_transform(connection_, source_, {scale, 0, 0, 0, scale, 0, 0, 0, one});
    }
    if (at.letterbox != placed_.letterbox || placed_.zoom == 0) {
        xcb_change_gc(connection_, gc_, XCB_GC_FOREGROUND, &at.letterbox);
    }
    placed_ = at;
}

void X11Canvas::Show(const Boxes& parts, const Placement& at) {
    Place(at);
    const QRect window(QPoint(0, 0), at.size);
    for (const QRect& part : parts) Send(part, window);
    Flush();
}

void X11Canvas::Expose(const QRegion& exposed, const Placement& at) {
    Place(at);
    const QRect field(at.origin, QSize(FieldWidth, FieldHeight) * at.zoom);
    for (const QRect& part : exposed) {
        if (const QRect shown = part & field; !shown.isEmpty()) {
            xcb_render_composite(connection_, XCB_RENDER_PICT_OP_SRC, source_, XCB_NONE, target_,
                                 S16(shown.x() - at.origin.x()), S16(shown.y() - at.origin.y()), 0, 0, S16(shown.x()),
                                 S16(shown.y()), U16(shown.width()), U16(shown.height()));
        }
        for (const QRect& aside : QRegion(part) - field) {
            const xcb_rectangle_t box{S16(aside.x()), S16(aside.y()), U16(aside.width()), U16(aside.height())};
            xcb_poly_fill_rectangle(connection_, window_, gc_, 1, &box);
        }
    }
    Flush();
}

void X11Canvas::Send(const QRect& part, const QRect& shown) {
    const QRect sent = part & picture_.rect();
    if (sent.isEmpty()) return;
    xcb_shm_put_image(connection_, pixmap_, gc_, FieldWidth, FieldHeight, U16(sent.x()), U16(sent.y()),
                      U16(sent.width()), U16(sent.height()), S16(sent.x()), S16(sent.y()), Depth,
                      XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_, 0);
    const int zoom = placed_.zoom;
    const QRect enlarged = QRect(placed_.origin + sent.topLeft() * zoom, sent.size() * zoom) & shown;
    if (enlarged.isEmpty()) return;
    xcb_render_composite(connection_, XCB_RENDER_PICT_OP_SRC, source_, XCB_NONE, target_,
                         S16(enlarged.x() - placed_.origin.x()), S16(enlarged.y() - placed_.origin.y()), 0, 0,
                         S16(enlarged.x()), S16(enlarged.y()), U16(enlarged.width()), U16(enlarged.height()));
}

void X11Canvas::Flush() {
    // Answered only once everything before it is done; nobody waits for it now.
    fence_ = xcb_get_input_focus(connection_).sequence;
    fencePending_ = true;
    xcb_flush(connection_);
}

void X11Canvas::AwaitServer() {
    if (!fencePending_) return;
    fencePending_ = false;
    // A step after the last parts the answer is in, and this returns at once. A lost
    // connection gives no answer; the program is ending then anyway.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus_cookie_t{fence_}, nullptr));
}

}  // namespace quorvane
