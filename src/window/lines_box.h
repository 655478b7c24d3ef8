// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A message box that shows each line of its text as one line. Qt's message box wraps a
// line longer than about half the screen's width (a third of it at a scale of 1.5), so
// the four lines of How to Play showed as five; this one breaks a line only where it
// would not fit on the screen at all.

#include <QMessageBox>

namespace quorvane {

class LinesBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Qt's box sizes itself as it shows and whenever its layout changes; this undoes the
    // wrapping each time, where the whole lines fit.
    void KeepLines();
};

}  // namespace quorvane
