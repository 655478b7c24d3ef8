// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/no_window.h"

#include <cstdlib>

#include <QStringList>

namespace quorvane {
namespace {

// An unset variable reads as an empty string, so callers test only for emptiness and treat a set
// but empty variable as unset.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Whether Qt has its Wayland plugin, from the list it gives when no plugin could be
// used: "Available platform plugins are: eglfs, ..., xcb." Without the list, it may.
bool HasWaylandPlugin(const QString& qtSaid) {
    static const QString Heading = QStringLiteral("Available platform plugins are:");
    const qsizetype at = qtSaid.indexOf(Heading);
    // Without the heading, Qt's message holds no list, so the plugin is taken as present and no
    // package is suggested.
    if (at < 0) return true;
    // The list runs from the heading to the first full stop; for example, " eglfs, wayland-egl,
    // xcb" splits into three names, and "wayland-egl" matches by its prefix.
    const QString list = qtSaid.mid(at + Heading.size()).section(QLatin1Char('.'), 0, 0);
    for (const QString& plugin : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (plugin.trimmed().startsWith(QLatin1String("wayland"))) return true;
    return false;
}

}  // namespace

Displays DisplaysGiven() {
    return {Variable("DISPLAY"), Variable("WAYLAND_DISPLAY"), Variable("XDG_SESSION_TYPE") == "wayland"};
}

std::string NoWindowLine(const Displays& displays, const QString& qtSaid) {
    const bool x = !displays.x.empty();
    // A Wayland session counts even without WAYLAND_DISPLAY, since XDG_SESSION_TYPE alone can say
    // wayland.
    const bool wayland = !displays.wayland.empty() || displays.waylandSession;
    if (!x && !wayland)
        return "Quorvane needs a graphical desktop: neither an X display (DISPLAY) nor a Wayland display "
               "(WAYLAND_DISPLAY) was given.\n";
    // This is checked before the X display, so with both displays given, the missing plugin is the
    // message and the X failure only a note in it.
    if (wayland && !HasWaylandPlugin(qtSaid)) {
        return std::string(
                   "Quorvane cannot open its window on this Wayland desktop without Qt's Wayland plugin: "
                   "install the package ") +
               WaylandPluginPackage +
               (x ? " (the X display " + displays.x + " could not be opened either).\n"
                  : " (there is no X display to use instead).\n");
    }
    if (x) return "Quorvane could not open its window on the X display " + displays.x + ".\n";
    // With only the session type set, no display name is known, so the line says "of this desktop"
    // instead.
    return "Quorvane could not open its window on the Wayland display " +
           (displays.wayland.empty() ? std::string("of this desktop") : displays.wayland) + ".\n";
}

}  // namespace quorvane
