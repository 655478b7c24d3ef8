// SPDX-License-Identifier: GPL-3.0-or-later
// The form drawn by hand is, pixel for pixel, what Qt's painter draws from the same
// pictures: sprites with the soft edges of the stretched pictures, in stacking order,
// partly off the playfield, in whole and in parts.

#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "window/form_picture.h"

namespace quorvane::test {
namespace {

// The stretch the game makes: whole multiples nearest-neighbour, then smoothly to size.
QImage Stretched(const QImage& picture, QSize size) {
    const int times = std::max({1, (size.width() + 31) / 32, (size.height() + 31) / 32});
    return picture.scaled(picture.size() * times, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The sprites as Qt's painter draws them, clipped to `part`; labels hidden.
void PaintSprites(const Form& form, const Pictures& pictures, QImage& frame, const QRect& part) {
    QPainter painter(&frame);
    painter.setClipRect(part);
    painter.drawImage(part.topLeft(), pictures.background, part);
    const auto draw = [&](const Sprite& s) {
        if (!s.Visible) return;
        const QRect box = Box(s);
        const QImage& picture = pictures.Of(s.picture);
        painter.drawImage(box.topLeft(), box.size() == picture.size() ? picture : Stretched(picture, box.size()));
    };
    ForEachControl(form, draw, [](const Label&) {});
}

Form RandomForm(std::mt19937& random) {
    Form form = CreateForm();
    form.lblScore.Visible = form.lblHp.Visible = form.lblDied.Visible = false;
    std::uniform_int_distribution<int> left(-45, 330), top(-45, 250), size(6, 70), coin(0, 1);
    for (const NamedSprite& named : NamedSprites(form)) {
        Sprite& s = *named.sprite;
        s.Visible = coin(random) == 1;
        s.Move(left(random), top(random));
        // Mostly the sizes of the game, now and then another.
        if (s.Stretch && coin(random) == 1) s.Width = s.Height = size(random);
    }
    return form;
}

int Mismatches(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

TEST(FormPicture, IsWhatQtPaintsFromTheSamePictures) {
    const Pictures pictures = LoadPictures();
    ASSERT_TRUE(pictures.Complete());
    // The stretched pictures do have soft edges, where the blending shows.
    const QImage monster = Stretched(pictures.monster, {40, 40});
    int soft = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) soft += qAlpha(monster.pixel(x, y)) % 255 != 0;
    ASSERT_GT(soft, 20);

    std::mt19937 random(11);
    std::uniform_int_distribution<int> corner(-20, 300), extent(1, 120);
    for (int round = 0; round < 150; ++round) {
        const Form form = RandomForm(random);
        QImage painted(FieldWidth, FieldHeight, QImage::Format_RGB32);
        painted.fill(Qt::black);
        PaintSprites(form, pictures, painted, painted.rect());
        ASSERT_EQ(Mismatches(RenderForm(form, pictures), painted), 0) << "round " << round;

        // A part alone, over what was there before.
        const QRect part(corner(random), corner(random), extent(random), extent(random));
        QImage drawn = painted;
        const Form next = RandomForm(random);
        RenderForm(next, pictures, drawn, {part});
        PaintSprites(next, pictures, painted, part);
        ASSERT_EQ(Mismatches(drawn, painted), 0) << "round " << round << " part";
    }
}

// A control's place is its coordinates rounded as std::lround rounds them, halves away
// from zero, to the last bit.
TEST(FormLayout, PixelsAreTheNearestWholeNumberHalvesAwayFromZero) {
    const double nearlyHalf = std::nextafter(0.5, 0.0);
    for (const double c : {0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, nearlyHalf, -nearlyHalf, 1 + nearlyHalf,
                           299.49999, 300.5, -40.5, 32767.5, -32768.5, 123456789.5, -987654321.25})
        EXPECT_EQ(Pixel(c), std::lround(c)) << c;
    EXPECT_EQ(Pixel(1e12), 1'000'000'000);
    EXPECT_EQ(Pixel(-std::numeric_limits<double>::infinity()), -1'000'000'000);
    EXPECT_EQ(Pixel(std::numeric_limits<double>::quiet_NaN()), -1'000'000'000);
}

}  // namespace
}  // namespace quorvane::test
