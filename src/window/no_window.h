// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one line the program says when Qt can open no window at all: what is missing, in
// words a player can act on. A Wayland desktop without Qt's Wayland plugin is a desktop
// all the same; the player is told which package to install, not that there is none.

#include <string>

#include <QString>

namespace quorvane {

inline constexpr const char* WaylandPluginPackage = "qt6-wayland";

// The displays the program was given, as the environment names them.
struct Displays {
    std::string x;                // DISPLAY
    std::string wayland;          // WAYLAND_DISPLAY
    bool waylandSession = false;  // XDG_SESSION_TYPE is wayland
};

// What the environment holds now.
Displays DisplaysGiven();

// The line, ending in a line break, from the displays given and what Qt said as it gave
// up (its list of the platform plugins it has).
std::string NoWindowLine(const Displays& displays, const QString& qtSaid);

}  // namespace quorvane
