// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/lines_box.h"

#include <algorithm>

#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>

#include "window/title_room.h"

namespace quorvane {

bool LinesBox::event(QEvent* event) {
    const bool handled = QMessageBox::event(event);
    if (event->type() == QEvent::LayoutRequest && isVisible()) KeepLines();
    return handled;
}

void LinesBox::showEvent(QShowEvent* event) {
    QMessageBox::showEvent(event);
    KeepLines();
}

void LinesBox::KeepLines() {
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label == nullptr || !label->wordWrap()) return;
    label->setWordWrap(false);
    layout()->activate();
    const QSize whole = layout()->totalMinimumSize();
    if (screen() != nullptr && whole.width() > screen()->availableGeometry().width() * 9 / 10) {
        label->setWordWrap(true);  // as Qt laid it out
    } else {
        setFixedSize(std::max(whole.width(), RoomForTitle(*this)), whole.height());
    }
    // The change of wrapping asks for a new layout, which would wrap the lines again.
    QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
}

}  // namespace quorvane
