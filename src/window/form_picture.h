// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The form's controls drawn in their stacking order onto a 320 by 240 picture.

#include <QImage>

#include "game/form.h"
#include "window/form_layout.h"
#include "window/pictures.h"

namespace quorvane {

QImage RenderForm(const Form& form, const Pictures& pictures);
// Redraws only `parts` of `frame`, a 320 by 240 picture of the form as it was.
void RenderForm(const Form& form, const Pictures& pictures, QImage& frame, const Boxes& parts);

}  // namespace quorvane
