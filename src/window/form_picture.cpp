// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/form_picture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <QFont>
#include <QPainter>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quorvane {
namespace {

// The stated face first, then a similar sans-serif; sizes in points at 96 dots per inch.
QFont MakeLabelFont(const Font& font) {
    QFont q;
    q.setFamilies({QString::fromStdString(font.Name), QStringLiteral("DejaVu Sans")});
    q.setStyleHint(QFont::SansSerif);
    q.setPixelSize(font.Points * 96 / 72);
    q.setBold(font.Bold);
    // Crisp black text, like the bitmap face it stands in for.
    q.setStyleStrategy(QFont::NoAntialias);
    return q;
}

// The labels use two or three fonts; keeping them keeps their glyph caches warm.
const QFont& LabelFont(const Font& font) {
    static std::map<std::tuple<std::string, int, bool>, QFont> fonts;
    const auto key = std::make_tuple(font.Name, font.Points, font.Bold);
    auto found = fonts.find(key);
    if (found == fonts.end()) found = fonts.emplace(key, MakeLabelFont(font)).first;
    return found->second;
}

QImage Stretch(const QImage& picture, QSize size) {
    // Nearest-neighbour alone would make some picture pixels one game pixel wide and
    // their neighbours two, and would drop whole rows when shrinking. Enlarged to the
    // next whole multiple first and then shrunk smoothly, every pixel keeps its share.
    const int times = std::max({1, (size.width() + picture.width() - 1) / picture.width(),
                                (size.height() + picture.height() - 1) / picture.height()});
    const QImage whole = picture.scaled(picture.size() * times, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return whole.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A picture at the size of its box: the stretched pictures come in two sizes, and each
// is made once.
const QImage& Sized(const QImage& picture, QSize size) {
    if (picture.size() == size) return picture;
    static std::map<std::tuple<qint64, int, int>, QImage> made;
    const auto key = std::make_tuple(picture.cacheKey(), size.width(), size.height());
    auto found = made.find(key);
    if (found == made.end()) found = made.emplace(key, Stretch(picture, size)).first;
    return found->second;
}

// A label's text drawn once into a picture of its box, on transparent pixels: laying
// out and drawing text again at every step would cost more than the rest of the
// drawing. The text has no smoothed edges, so the picture drawn over the playfield
// gives the very pixels that drawing the text there would.
QImage LabelPicture(const Label& label, const QSize& size) {
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    int flags = Qt::AlignTop | Qt::TextSingleLine;
    switch (label.alignment) {
        case Alignment::Left: flags |= Qt::AlignLeft; break;
        case Alignment::Right: flags |= Qt::AlignRight; break;
        case Alignment::Center: flags |= Qt::AlignHCenter; break;
    }
    QPainter painter(&picture);
    painter.setFont(LabelFont(label.font));
    painter.setPen(Qt::black);
    painter.drawText(QRect(QPoint(0, 0), size), flags, QString::fromStdString(label.Caption));
    return picture;
}

// The pictures of the captions shown lately: the labels' captions, and the few they
// had just before, which come back as the score and the health change.
const QImage& LabelPictureOf(const Label& label, const QSize& size) {
    struct Made {
        std::tuple<std::string, std::string, int, bool, int, int, int> key;
        QImage picture;
    };
    constexpr std::size_t Kept = 16;
    static std::vector<Made> made;
    const auto key = std::make_tuple(label.Caption, label.font.Name, label.font.Points, label.font.Bold,
                                     static_cast<int>(label.alignment), size.width(), size.height());
    const auto found = std::find_if(made.begin(), made.end(), [&](const Made& m) { return m.key == key; });
    if (found != made.end()) return found->picture;
    if (made.size() == Kept) made.erase(made.begin());
    made.push_back({key, LabelPicture(label, size)});
    return made.back().picture;
}

// A premultiplied pixel over an opaque one, computed exactly as Qt's raster engine
// blends them, so that the picture is the very one Qt would paint: each channel of
// the pixel beneath times the source's transparency, divided by 255 with Qt's rounding.
QRgb Over(QRgb source, QRgb beneath) {
    if (source >= 0xff000000u) return source;
    if (source == 0) return beneath;
    const std::uint32_t clear = 255 - (source >> 24);
    std::uint32_t redBlue = (beneath & 0xff00ff) * clear;
    redBlue = ((redBlue + ((redBlue >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    std::uint32_t alphaGreen = ((beneath >> 8) & 0xff00ff) * clear;
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return source + (alphaGreen | redBlue);
}

#if defined(__SSE2__)
// Four pixels at once, each as Over computes it.
__m128i Over(__m128i source, __m128i beneath) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(source, opaque), opaque)) == 0xffff) return source;
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(source, zero)) == 0xffff) return beneath;
    const __m128i lowBytes = _mm_set1_epi32(0x00ff00ff);
    const __m128i half = _mm_set1_epi16(0x80);
    // 255 minus each pixel's alpha, in both 16-bit halves of its 32 bits.
    __m128i clear = _mm_srli_epi32(source, 24);
    clear = _mm_sub_epi16(_mm_set1_epi16(0xff), _mm_or_si128(clear, _mm_slli_epi32(clear, 16)));
    __m128i redBlue = _mm_mullo_epi16(_mm_and_si128(beneath, lowBytes), clear);
    redBlue = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(redBlue, _mm_srli_epi16(redBlue, 8)), half), 8);
    __m128i alphaGreen = _mm_mullo_epi16(_mm_srli_epi16(beneath, 8), clear);
    alphaGreen = _mm_andnot_si128(lowBytes, _mm_add_epi16(_mm_add_epi16(alphaGreen, _mm_srli_epi16(alphaGreen, 8)), half));
    return _mm_add_epi32(source, _mm_or_si128(alphaGreen, redBlue));
}
#endif

// Draws `picture`, premultiplied, with its top-left corner at `at`, inside `clip` only.
void Draw(QImage& frame, const QImage& picture, QPoint at, const QRect& clip) {
    if (picture.format() != QImage::Format_ARGB32_Premultiplied && picture.format() != QImage::Format_RGB32)
        return Draw(frame, picture.convertToFormat(QImage::Format_ARGB32_Premultiplied), at, clip);
    const QRect area = QRect(at, picture.size()) & clip & frame.rect();
    if (area.isEmpty()) return;
    uchar* const rows = frame.bits();
    const qsizetype stride = frame.bytesPerLine();
    const uchar* const pictureRows = picture.constBits();
    const qsizetype pictureStride = picture.bytesPerLine();
    const int width = area.width();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(pictureRows + (y - at.y()) * pictureStride) + (area.left() - at.x());
        auto* to = reinterpret_cast<QRgb*>(rows + y * stride) + area.left();
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= width; x += 4) {
            auto* four = reinterpret_cast<__m128i*>(to + x);
            _mm_storeu_si128(four, Over(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x)),
                                        _mm_loadu_si128(four)));
        }
#endif
        for (; x < width; ++x) to[x] = Over(from[x], to[x]);
    }
}

void DrawSprite(QImage& frame, const Sprite& sprite, const Pictures& pictures, const QRect& part) {
    const QImage& picture = pictures.Of(sprite.picture);
    const QRect box = Box(sprite);
    if (!sprite.Visible || picture.isNull() || box.isEmpty() || !box.intersects(part)) return;
    Draw(frame, Sized(picture, box.size()), box.topLeft(), part);
}

void DrawLabel(QImage& frame, const Label& label, const QRect& part) {
    const QRect box = Box(label);
    if (!label.Visible || box.isEmpty() || !box.intersects(part)) return;
    Draw(frame, LabelPictureOf(label, box.size()), box.topLeft(), part);
}

void DrawBackground(QImage& frame, const QImage& background, const QRect& part) {
    const QRect area = part & background.rect() & frame.rect();
    if (area.isEmpty()) return;
    const auto bytes = static_cast<std::size_t>(area.width()) * sizeof(QRgb);
    uchar* const rows = frame.bits();
    const qsizetype stride = frame.bytesPerLine();
    const uchar* const from = background.constBits();
    const qsizetype fromStride = background.bytesPerLine();
    const std::size_t left = static_cast<std::size_t>(area.left()) * sizeof(QRgb);
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::memcpy(rows + y * stride + left, from + y * fromStride + left, bytes);
}

}  // namespace

QImage RenderForm(const Form& form, const Pictures& pictures) {
    QImage frame(FieldWidth, FieldHeight, QImage::Format_RGB32);
    frame.fill(Qt::black);
    RenderForm(form, pictures, frame, {QRect(0, 0, FieldWidth, FieldHeight)});
    return frame;
}

// By hand rather than with a QPainter: a few small parts a step cost Qt's painter more
// in setting up than in drawing.
void RenderForm(const Form& form, const Pictures& pictures, QImage& frame, const Boxes& parts) {
    for (const QRect& part : parts) {
        DrawBackground(frame, pictures.background, part);
        ForEachControl(
            form, [&](const Sprite& sprite) { DrawSprite(frame, sprite, pictures, part); },
            [&](const Label& label) { DrawLabel(frame, label, part); });
    }
}

}  // namespace quorvane
