// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Room in a box's title bar for its whole title. A window manager shortens a title that
// does not fit between the bar's icon and buttons, or leaves it out: a narrow box (the
// table, with short names) would show a bare bar.

class QWidget;

namespace quorvane {

// The width `box` needs for its title to show whole beside the title bar's icon and
// buttons, in the box's own pixels. Window managers draw titles in a bold face of about
// the size of the box's own, which this measures by.
int RoomForTitle(const QWidget& box);

}  // namespace quorvane
