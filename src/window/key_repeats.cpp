// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/key_repeats.h"

#include <xcb/xcb.h>
// The XKB header names a member `explicit`, which C++ keeps for itself.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <algorithm>

#include <QCoreApplication>
#include <QGuiApplication>

namespace quorvane {

namespace {

// Asks the X server to repeat a held key as presses alone, not as a release and a press
// each time, which Qt would have to pair up again and might take for a real release.
void RepeatAsPresses() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 != nullptr ? x11->connection() : nullptr;
    if (c == nullptr) return;
    const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(c, &xcb_xkb_id);
    if (xkb == nullptr || xkb->present == 0) return;
    const std::uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    xcb_discard_reply(c, xcb_xkb_per_client_flags(c, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0).sequence);
}

}  // namespace

KeyRepeats::KeyRepeats() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    RepeatAsPresses();
    QCoreApplication::instance()->installNativeEventFilter(this);
    installed_ = true;
}

KeyRepeats::~KeyRepeats() {
    if (installed_ && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void KeyRepeats::Hold(std::uint32_t keyCode) {
    if (keyCode != 0 && std::find(held_.begin(), held_.end(), keyCode) == held_.end()) held_.push_back(keyCode);
}

void KeyRepeats::Let(std::uint32_t keyCode) { std::erase(held_, keyCode); }

bool KeyRepeats::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (held_.empty() || eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event that another client sent.
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS) return false;
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    return std::find(held_.begin(), held_.end(), press->detail) != held_.end();
}

}  // namespace quorvane
