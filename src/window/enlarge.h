// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The playfield enlarged by a whole zoom, nearest-neighbour, by hand: Qt's scaled drawing
// would hand even a few small rectangles a step to its thread pool.

#include <QImage>
#include <QPoint>
#include <QRect>

namespace quorvane {

// Puts `part` of `frame` into `to`, each pixel a square of `zoom` by `zoom`, the top-left
// corner of the enlarged part at `at`; what falls outside `to` is left out. Both
// pictures hold 32-bit pixels.
void Enlarge(const QImage& frame, const QRect& part, int zoom, QImage& to, QPoint at);

}  // namespace quorvane
