// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the form's controls lie on the playfield, and the order they are drawn in.

#include <cmath>
#include <vector>

#include <QRect>

#include "game/form.h"

namespace quorvane {

inline constexpr int FieldWidth = static_cast<int>(PlayfieldWidth);
inline constexpr int FieldHeight = static_cast<int>(PlayfieldHeight);

// Rectangles of the playfield that do not overlap.
using Boxes = std::vector<QRect>;

// The nearest whole pixel, halves away from zero, as std::lround gives it but without
// a library call: every control's box is taken on every pass of the loop. Far beyond
// any screen (or not a number) counts as a billion pixels off.
inline int Pixel(double coordinate) {
    constexpr double Far = 1e9;
    if (!(coordinate > -Far && coordinate < Far)) return coordinate > 0 ? int(Far) : -int(Far);
    const auto whole = static_cast<int>(coordinate);  // toward zero
    const double rest = coordinate - whole;
    return whole + (rest >= 0.5) - (rest <= -0.5);
}

// Where a control shows on the playfield: an unstretched picture at its natural 32 by 32.
inline QRect Box(const Sprite& sprite) {
    const QSize size = sprite.Stretch ? QSize(Pixel(sprite.Width), Pixel(sprite.Height)) : QSize(32, 32);
    return QRect(QPoint(Pixel(sprite.Left), Pixel(sprite.Top)), size);
}

inline QRect Box(const Label& label) {
    return QRect(Pixel(label.Left), Pixel(label.Top), Pixel(label.Width), Pixel(label.Height));
}

// Calls `sprite` or `label` for each control, bottom first; the background lies under all.
template <typename SpriteVisit, typename LabelVisit>
void ForEachControl(const Form& form, SpriteVisit&& sprite, LabelVisit&& label) {
    static_assert(StackingOrder.front() == Layer::Background);
    for (Layer layer : StackingOrder) {
        switch (layer) {
            case Layer::Background: break;
            case Layer::Monsters:
                for (const Sprite& monster : form.imgMonster) sprite(monster);
                break;
            case Layer::Fire: sprite(form.imgFire); break;
            case Layer::Player: sprite(form.imgPlayer); break;
            case Layer::Hp: label(form.lblHp); break;
            case Layer::Score: label(form.lblScore); break;
            case Layer::Keyboards:
                for (const Sprite& keyboard : form.imgKeyboard) sprite(keyboard);
                break;
            case Layer::Died: label(form.lblDied); break;
        }
    }
}

}  // namespace quorvane
