// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/title_room.h"

#include <QFontMetrics>
#include <QWidget>

namespace quorvane {
namespace {

// The title bar's icon, its buttons (minimise, maximise, close) and the space between.
constexpr int TitleBarButtonsWidth = 160;

}  // namespace

int RoomForTitle(const QWidget& box) {
    QFont bold = box.font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + TitleBarButtonsWidth;
}

}  // namespace quorvane
