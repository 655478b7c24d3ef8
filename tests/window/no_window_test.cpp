// SPDX-License-Identifier: GPL-3.0-or-later
// The one line said when no window can be opened names what is missing, and never says
// there is no desktop when there is one.

#include <gtest/gtest.h>

#include "window/no_window.h"

namespace quorvane::test {
namespace {

// As Qt says it when no platform plugin could be used.
QString QtGivingUp(const char* plugins) {
    // Builds Qt's failure text around the given plugin list, so each case can choose whether
    // Wayland plugins are among those Qt offers.
    return QStringLiteral(
               "This application failed to start because no Qt platform plugin could be initialized. Reinstalling "
               "the application may fix this problem.\n\nAvailable platform plugins are: ") +
           QString::fromLatin1(plugins) + QStringLiteral(".\n\n");
}

TEST(NoWindowLine, SaysWhatIsMissing) {
    // The one list holds both Wayland plugins and the other lacks them. Only the cases with the
    // second list may expect the line to name qt6-wayland.
    const char* withWayland = "eglfs, linuxfb, minimal, offscreen, vnc, wayland-egl, wayland, xcb";
    const char* withoutWayland = "eglfs, linuxfb, minimal, offscreen, vnc, xcb";
    struct Case {
        Displays displays;
        const char* plugins;
        std::vector<std::string> says;
        std::vector<std::string> never;
    };
    // Each case gives the displays, Qt's plugin list, the words the line must hold and the words
    // it must not. Only the empty Displays expects "graphical desktop", together with both
    // variable names.
    for (const Case& c : {
             Case{{}, withWayland, {"graphical desktop", "DISPLAY", "WAYLAND_DISPLAY"}, {"qt6-wayland"}},
             Case{{"", "wayland-0", false},
                  withoutWayland,
                  {"Wayland", "qt6-wayland", "no X display"},
                  {"graphical desktop"}},
             Case{{"", "", true}, withoutWayland, {"qt6-wayland"}, {"graphical desktop"}},
             Case{{":0", "wayland-0", false}, withoutWayland, {"qt6-wayland", "X display :0"}, {"graphical desktop"}},
             Case{{":5", "", false}, withoutWayland, {"X display :5"}, {"graphical desktop", "qt6-wayland"}},
             Case{{"", "wayland-1", false},
                  withWayland,
                  {"Wayland display wayland-1"},
                  {"graphical desktop", "qt6-wayland"}},
         }) {
        const std::string line = NoWindowLine(c.displays, QtGivingUp(c.plugins));
        SCOPED_TRACE(line);
        // Exactly one newline, and the next check puts it at the very end after a full stop, so
        // the text is a single line.
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
        EXPECT_TRUE(line.ends_with(".\n"));
        // A failed search streams the words themselves, so the report shows which words were
        // missing or present.
        for (const std::string& words : c.says) EXPECT_NE(line.find(words), std::string::npos) << words;
        for (const std::string& words : c.never) EXPECT_EQ(line.find(words), std::string::npos) << words;
    }
}

}  // namespace
}  // namespace quorvane::test
