// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program and watches the X server for its window: prints the program's pid,
// then how long after the start its window titled "Quorvane" was mapped and how long
// until its first picture was on screen (the pixel at the window's centre no longer
// the black of an unpainted window), in milliseconds. Leaves the program running.
//
//   quorvane-launch-watch PROGRAM [ARGUMENTS...]

#include <xcb/xcb.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

template <typename T>
std::unique_ptr<T, decltype(&std::free)> Owned(T* reply) {
    return {reply, &std::free};
}

std::string Title(xcb_connection_t* x, xcb_window_t window) {
    const auto reply = Owned(xcb_get_property_reply(
        x, xcb_get_property(x, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 64), nullptr));
    if (!reply) return {};
    return {static_cast<const char*>(xcb_get_property_value(reply.get())),
            static_cast<std::size_t>(xcb_get_property_value_length(reply.get()))};
}

// The pixel at the middle of the window, or 0 while nothing is drawn there.
std::uint32_t MiddlePixel(xcb_connection_t* x, xcb_window_t window) {
    const auto geometry = Owned(xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr));
    if (!geometry) return 0;
    const auto image = Owned(xcb_get_image_reply(
        x,
        xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<std::int16_t>(geometry->width / 2),
                      static_cast<std::int16_t>(geometry->height / 2), 1, 1, ~0u),
        nullptr));
    if (!image || xcb_get_image_data_length(image.get()) < 4) return 0;
    std::uint32_t pixel;
    std::memcpy(&pixel, xcb_get_image_data(image.get()), 4);
    return pixel & 0xFFFFFF;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: quorvane-launch-watch PROGRAM [ARGUMENTS...]\n", stderr);
        return 2;
    }
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fputs("quorvane-launch-watch: no X display\n", stderr);
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // Our standard output is the answer: the program's would keep it open.
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDOUT_FILENO);
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    std::printf("%d", pid);
    std::fflush(stdout);

    // A top-level window is mapped: without a window manager it is a child of the root.
    xcb_window_t window = 0;
    while (window == 0) {
        const auto event = Owned(xcb_wait_for_event(x));
        if (!event) return 1;
        if ((event->response_type & 0x7F) != XCB_MAP_NOTIFY) continue;
        const auto* mapped = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
        if (Title(x, mapped->window) == "Quorvane") window = mapped->window;
    }
    const double mappedMs = MsSince(start);
    while (MiddlePixel(x, window) == 0 && MsSince(start) < 10000)
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    std::printf(" %.1f %.1f\n", mappedMs, MsSince(start));
    xcb_disconnect(x);
    return 0;
}
