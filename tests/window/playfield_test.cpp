// SPDX-License-Identifier: GPL-3.0-or-later
// What the playfield shows: places, sizes, visibility, label text and stacking order.

#include <QBackingStore>
#include <QMenuBar>

#include "window/playfield.h"
#include "window_fixture.h"

namespace quorvane::test {
namespace {

// Only the part of a box inside the 320 by 240 picture. The health label's box is clipped this way
// before its pixels are counted against it.
QRect Solidly(const QRect& box) { return box.intersected(QRect(0, 0, 320, 240)); }

// Scans columns from the right and returns the first that holds any text pixel, or -1 if the area
// holds none.
int RightmostTextColumn(const QImage& image, QRect area) {
    for (int x = area.right(); x >= area.left(); --x)
        if (Count(image, QRect(x, area.top(), 1, area.height()), IsTextPixel) > 0) return x;
    return -1;
}

int LeftmostTextColumn(const QImage& image, QRect area) {
    for (int x = area.left(); x <= area.right(); ++x)
        if (Count(image, QRect(x, area.top(), 1, area.height()), IsTextPixel) > 0) return x;
    return -1;
}

TEST_F(WindowTest, StartScreenShowsPlayerMonstersAndLabelsAndHidesTheRest) {
    const QImage shot = Grab();
    ASSERT_EQ(shot.size(), QSize(320, 240));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quorvane"));

    // The player at (168, 96), natural size, its transparent square showing the floor.
    const QRect player(168, 96, 32, 32);
    // PlayerHole is relative to the sprite, so it is shifted to where the player stands.
    const QRect hole = PlayerHole.translated(player.topLeft());
    // With the 32 by 32 player, this is 1024 pixels minus the hole's area.
    EXPECT_EQ(Count(shot, player, Is(PlayerColour)), 32 * 32 - hole.width() * hole.height());
    EXPECT_EQ(Count(shot, hole, Is(BackgroundColour)), hole.width() * hole.height());

    // The six monsters where the table puts them, stretched to 40 by 40.
    const std::array<QPoint, Slots> places{{{272, 104}, {72, 144}, {232, 16}, {136, 168}, {136, 40}, {56, 32}}};
    int monsterPixels = 0;
    for (const QPoint& at : places) {
        const QRect box(at, QSize(40, 40));
        // Each may be partly under the player or a label, never elsewhere.
        EXPECT_GT(Count(shot, box, Is(MonsterColour)), 40 * 40 / 2) << at.x() << "," << at.y();
        // The bottom-right corner of the 40 by 40 box being monster colour shows the picture was
        // stretched, not drawn at 32 by 32.
        EXPECT_EQ(shot.pixelColor(box.bottomRight()).rgb(), MonsterColour.rgb());
        monsterPixels += Count(shot, box, Is(MonsterColour));
    }
    // The total over the whole shot equals the sum over the six boxes, so no monster colour lies
    // outside them.
    EXPECT_EQ(Count(shot, shot.rect(), Is(MonsterColour)), monsterPixels);

    // Bolt and keyboards hidden.
    EXPECT_EQ(Count(shot, shot.rect(), Is(BoltColour)), 0);
    EXPECT_EQ(Count(shot, shot.rect(), Is(KeyboardColour)), 0);

    // Text in the two labels' boxes and nowhere else: the death banner is hidden.
    const QRect score = Box(form().lblScore), hp = Solidly(Box(form().lblHp));
    EXPECT_GT(Count(shot, score, IsTextPixel), 50);
    EXPECT_GT(Count(shot, hp, IsTextPixel), 50);
    // Text anywhere equals the text in the two label boxes, which shows the hidden banner draws
    // nothing.
    EXPECT_EQ(Count(shot, shot.rect(), IsTextPixel),
              Count(shot, score, IsTextPixel) + Count(shot, hp, IsTextPixel));
    // The health text starts at the left edge of its box; no background box behind it.
    EXPECT_LE(LeftmostTextColumn(shot, hp), 2);
    // More than half the clipped health box shows floor, which rules out an opaque box behind the
    // text.
    EXPECT_GT(Count(shot, hp, Is(BackgroundColour)), hp.width() * hp.height() / 2);
}

// arrange changes the form before the grab, and check then inspects the shot, with the form for
// boxes it needs.
struct StackingCase {
    const char* name;
    std::function<void(Form&)> arrange;
    // What the grab must show afterwards.
    std::function<void(const QImage&, Form&)> check;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const StackingCase& c, std::ostream* os) { *os << c.name; }

class StackingTest : public WindowTest, public testing::WithParamInterface<StackingCase> {};

TEST_P(StackingTest, LaterLayersCoverEarlierOnes) {
    GetParam().arrange(form());
    const QImage shot = Grab();
    GetParam().check(shot, form());
}

const StackingCase StackingCases[] = {
    {"KeyboardCoversScoreText",
     [](Form& f) {
         f.Keyboard(2).Visible = true;
         f.Keyboard(2).Move(286, 0);
     },
     [](const QImage& shot, Form&) {
         // The keyboard is 27 by 27, but only its top 17 rows are counted, all of them keyboard
         // colour over the score box. Score text must still show to its left.
         EXPECT_EQ(Count(shot, QRect(286, 0, 27, 17), Is(KeyboardColour)), 27 * 17);
         EXPECT_GT(Count(shot, QRect(144, 0, 142, 17), IsTextPixel), 0);
     }},
    {"KeyboardCoversHealthText",
     [](Form& f) {
         f.Keyboard(0).Visible = true;
         f.Keyboard(0).Move(0, 220);
     },
     [](const QImage& shot, Form&) {
         // At y 220 only 20 of the keyboard's 27 rows fall inside the 240-row picture.
         EXPECT_EQ(Count(shot, QRect(0, 220, 27, 20), Is(KeyboardColour)), 27 * 20);
     }},
    {"KeyboardCoversPlayer",
     [](Form& f) {
         f.Keyboard(5).Visible = true;
         f.Keyboard(5).Move(168, 96);
     },
     [](const QImage& shot, Form&) {
         EXPECT_EQ(Count(shot, QRect(168, 96, 27, 27), Is(KeyboardColour)), 27 * 27);
     }},
    {"BoltOnPlayerIsHiddenUnderIt",
     [](Form& f) {
         f.imgFire.Visible = true;
         f.imgFire.Move(168, 96);
     },
     [](const QImage& shot, Form&) {
         // Only through the player's transparent square does the bolt show.
         const QRect hole = PlayerHole.translated(168, 96);
         // Inside the player's square, the bolt colour count equals the hole's area, so the bolt
         // shows there and nowhere else.
         EXPECT_EQ(Count(shot, QRect(168, 96, 32, 32), Is(BoltColour)), hole.width() * hole.height());
         EXPECT_EQ(Count(shot, hole, Is(BoltColour)), hole.width() * hole.height());
     }},
    {"BoltCoversMonster",
     [](Form& f) {
         f.imgFire.Visible = true;
         f.imgFire.Move(272, 104);
     },
     [](const QImage& shot, Form&) {
         EXPECT_EQ(Count(shot, QRect(272, 104, 32, 32), Is(BoltColour)), 32 * 32);
         // The bolt is 32 wide and the monster 40, so the monster's corner at 272+39, 104+39 still
         // shows beyond the bolt.
         EXPECT_EQ(shot.pixelColor(311, 143).rgb(), MonsterColour.rgb());
     }},
    {"PlayerCoversMonster",
     [](Form& f) { f.Monster(3).Move(168, 96); },
     [](const QImage& shot, Form&) {
         const QRect hole = PlayerHole.translated(168, 96);
         EXPECT_EQ(Count(shot, QRect(168, 96, 32, 32), Is(MonsterColour)), hole.width() * hole.height());
         // The player covers all of the monster's top-left 32 by 32 except the hole, while the
         // monster's far corner at 207, 135 is left uncovered.
         EXPECT_EQ(shot.pixelColor(168 + 39, 96 + 39).rgb(), MonsterColour.rgb());
     }},
    {"BannerCoversKeyboard",
     [](Form& f) {
         f.lblDied.Visible = true;
         for (Sprite& k : f.imgKeyboard) {
             k.Visible = true;
             k.Move(150, 100);
         }
     },
     [](const QImage& shot, Form&) {
         const QRect keyboard(150, 100, 27, 27);
         EXPECT_GT(Count(shot, keyboard, IsTextPixel), 0);
         // Both text and keyboard colour in the keyboard's square show that the banner is drawn
         // above it without hiding it whole.
         EXPECT_GT(Count(shot, keyboard, Is(KeyboardColour)), 0);
     }},
    {"BannerIsCentredAndBoxless",
     [](Form& f) { f.lblDied.Visible = true; },
     [](const QImage& shot, Form& f) {
         const QRect banner = Box(f.lblDied).intersected(shot.rect());
         const int left = LeftmostTextColumn(shot, banner), right = RightmostTextColumn(shot, banner);
         ASSERT_GT(right, left);
         // The midpoint of the leftmost and rightmost ink columns must lie within 3 pixels of
         // 160.5.
         EXPECT_NEAR((left + right) / 2.0, 160.5, 3.0);
         EXPECT_GT(right - left, 100);  // 24 point, well wider than the 12 point labels' digits
         // Some floor still shows in the strip at x 0 to 39, y 96 to 136.
         EXPECT_GT(Count(shot, QRect(0, 96, 40, 41), Is(BackgroundColour)), 0);
     }},
};

// gtest names each instance by its case name, so names must stay letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Window, StackingTest, testing::ValuesIn(StackingCases),
                         [](const testing::TestParamInfo<StackingCase>& param) { return param.param.name; });

TEST_F(WindowTest, ScoreStaysRightAlignedAtItsBoxEdgeAsItGrows) {
    const QRect score = Box(form().lblScore);
    // score.right() is the last column inside the box, which is why it is 312 for a box ending
    // before 313.
    ASSERT_EQ(score.right(), 312);  // the box ends before x = 313
    // Starting at the box's right edge means the first caption's ink must begin left of 312. Each
    // longer caption must then start further left.
    int previousLeft = score.right();
    int firstRight = -1;
    for (const char* caption : {"Score - 0", "Score - 10", "Score - 990", "Score - 12340", "Score - 2147483640"}) {
        form().lblScore.Caption = caption;
        const QImage shot = Grab();
        const int left = LeftmostTextColumn(shot, score), right = RightmostTextColumn(shot, score);
        SCOPED_TRACE(caption);
        // Every caption ends in the same digit, so its last ink column is the same.
        if (firstRight < 0) firstRight = right;
        EXPECT_EQ(right, firstRight);
        EXPECT_GE(right, 306);
        EXPECT_LE(right, 312);
        EXPECT_LT(left, previousLeft);
        previousLeft = left;
    }
}

TEST_F(WindowTest, TitleFollowsTheFormCaption) {
    form().Caption = "Quorvane - Level 2";
    // The title is expected only after Refresh, which carries the caption over.
    window.Refresh();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quorvane - Level 2"));
}

TEST_F(WindowTest, LargerRoomZoomsByWholeStepsAndLetterboxesTheRest) {
    const QImage frame = Grab();
    window.resize(window.width() + 400, window.height() + 300);
    // Gives the event loop time to handle the resize before the playfield is grabbed.
    QTest::qWait(20);
    const QImage shot = window.Field().grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int zoom = ZoomToFit(shot.size());
    ASSERT_GE(zoom, 2);
    // The zoomed picture is centred. For example, in a 1040-wide field at zoom 3, x starts at
    // (1040 - 960) / 2 = 40.
    const QPoint origin((shot.width() - 320 * zoom) / 2, (shot.height() - 240 * zoom) / 2);
    // Pixels of the zoomed playfield that are not the 320 by 240 picture enlarged.
    const auto mismatches = [&](const QImage& zoomed, const QImage& picture) {
        int n = 0;
        for (int y = 0; y < 240 * zoom; ++y)
            for (int x = 0; x < 320 * zoom; ++x)
                n += zoomed.pixel(origin.x() + x, origin.y() + y) != picture.pixel(x / zoom, y / zoom);
        return n;
    };
    EXPECT_EQ(mismatches(shot, frame), 0);
    // Only the changed parts are enlarged again; the picture must still be whole.
    form().Monster(0).Move(261, 111);
    form().lblScore.Caption = "Score - 12340";
    // After the changes, the enlarged picture must match a full fresh render, not the earlier
    // frame.
    EXPECT_EQ(mismatches(Grab(), RenderForm(form(), pictures)), 0);
    // The room beside the playfield is letterboxed, not the floor stretched into it.
    ASSERT_TRUE(origin.x() > 0 || origin.y() > 0);
    // The middle of the left edge is sampled if there is side room, otherwise the middle of the
    // top edge. Neither may be floor colour.
    const QRgb edge = origin.x() > 0 ? shot.pixel(0, shot.height() / 2) : shot.pixel(shot.width() / 2, 0);
    EXPECT_NE(edge, BackgroundColour.rgb());
}

// The steps go straight into the window's backing store: there, after a run of changes,
// lies the whole picture enlarged, where the playfield shows it.
TEST_F(WindowTest, StepsDrawnStraightIntoTheWindowAreThePictureEnlarged) {
    window.resize(window.width() + 400, window.height() + 300);
    QTest::qWait(20);
    window.Refresh();
    const std::vector<std::function<void()>> changes{
        [&] { form().Monster(0).Move(261, 111); },
        [&] { form().Monster(1).Move(-10, 230); },
        [&] { form().lblScore.Caption = "Score - 12340"; },
        [&] { form().Keyboard(2).Visible = true; form().Keyboard(2).Move(150, 0); },
        [&] { form().imgPlayer.Move(300, 220); },
    };
    for (const auto& change : changes) {
        change();
        window.Refresh();
    }
    // The backing store's paint device is a QImage only for a raster store; otherwise the cast
    // gives null and the test stops.
    const auto* store = dynamic_cast<const QImage*>(window.backingStore()->paintDevice());
    ASSERT_NE(store, nullptr);
    const Playfield::Placement at = window.Field().Place();
    // Place gives the origin within the playfield, and mapTo moves it into the window's own
    // coordinates, where the store's pixels lie.
    const QPoint origin = window.Field().mapTo(&window, QPoint(0, 0)) + at.origin.toPoint();
    const QImage picture = RenderForm(form(), pictures);
    int mismatches = 0;
    for (int y = 0; y < 240 * at.zoom; ++y)
        for (int x = 0; x < 320 * at.zoom; ++x)
            mismatches += store->pixel(origin.x() + x, origin.y() + y) != picture.pixel(x / at.zoom, y / at.zoom);
    ASSERT_GE(at.zoom, 2);
    EXPECT_EQ(mismatches, 0);
}

TEST(Zoom, LargestWholeZoomThatFitsComfortably) {
    struct Case {
        QSize screen;
        int zoom;
    };
    // 1920 by 1080 gives 2, 2560 by 1400 gives 3 and 3840 by 2100 gives 5. An empty 0 by 0 screen
    // still gives 1, never less.
    for (const Case& c : {Case{{1920, 1080}, 2}, Case{{1920, 1050}, 2}, Case{{1280, 1024}, 2}, Case{{1366, 740}, 2},
                          Case{{1024, 740}, 2}, Case{{800, 570}, 1}, Case{{2560, 1400}, 3},
                          Case{{3840, 2100}, 5}, Case{{640, 480}, 1}, Case{{0, 0}, 1}}) {
        EXPECT_EQ(ComfortableZoom(c.screen), c.zoom) << c.screen.width() << "x" << c.screen.height();
    }
    // 959 is one short of 320 × 3, so 2. At 960 by 720 the picture fits exactly three times. A
    // room smaller than the picture still gets 1.
    EXPECT_EQ(ZoomToFit({959, 720}), 2);
    EXPECT_EQ(ZoomToFit({960, 720}), 3);
    EXPECT_EQ(ZoomToFit({319, 239}), 1);
}

// Shrunk to 27 pixels or grown to 40, a picture keeps every one of its rows and columns:
// a single dark line anywhere in it still shows. (Nearest-neighbour drops five of the 32.)
TEST(Stretching, NoRowOrColumnOfAPictureIsLost) {
    for (const int size : {27, 40}) {
        for (int line = 0; line < 32; ++line) {
            for (const bool row : {true, false}) {
                Pictures pictures = StandInPictures();
                pictures.keyboard = Solid({32, 32}, Qt::white);
                // One black row or column, numbered line, on an otherwise white picture.
                for (int i = 0; i < 32; ++i) pictures.keyboard.setPixelColor(row ? i : line, row ? line : i, Qt::black);
                Form form = CreateForm();
                Sprite& keyboard = form.Keyboard(0);
                keyboard.Visible = true;
                keyboard.Move(100, 100);
                keyboard.Width = keyboard.Height = size;
                const QImage frame = RenderForm(form, pictures);
                // The darkest grey level over the drawn keyboard; below 200 means the single line
                // still shows after stretching.
                const int darkest = [&] {
                    int least = 255;
                    for (int y = 100; y < 100 + size; ++y)
                        for (int x = 100; x < 100 + size; ++x) least = std::min(least, qGray(frame.pixel(x, y)));
                    return least;
                }();
                EXPECT_LT(darkest, 200) << (row ? "row " : "column ") << line << " at " << size;
            }
        }
    }
}

TEST(Pictures, BuiltInPicturesAreThereAtTheirSizesWithTransparency) {
    const Pictures p = LoadPictures();
    ASSERT_TRUE(p.Complete());
    EXPECT_FALSE(p.background.hasAlphaChannel());
    for (const QImage* sprite : {&p.player, &p.bolt, &p.monster, &p.keyboard}) {
        // More than a tenth of a 32 by 32 sprite (over 102 pixels) is fully transparent.
        EXPECT_GT(Count(*sprite, sprite->rect(), [](QColor c) { return c.alpha() == 0; }), 32 * 32 / 10);
        // More than a fifth (over 204 pixels) is fully opaque.
        EXPECT_GT(Count(*sprite, sprite->rect(), [](QColor c) { return c.alpha() == 255; }), 32 * 32 / 5);
    }
}

}  // namespace
}  // namespace quorvane::test

namespace quorvane::test {
namespace {

// Redrawing only the changed parts must give the same picture as drawing it all anew.
TEST(PartialRedraw, MatchesAFullRedrawThroughASequenceOfChanges) {
    const Pictures pictures = StandInPictures();
    Form form = CreateForm();
    // One full render to start from; after this, frame is only ever redrawn in part.
    QImage frame = RenderForm(form, pictures);
    Scene shown = Describe(form);
    const std::vector<std::pair<const char*, std::function<void(Form&)>>> changes{
        {"monster moves", [](Form& f) { f.Monster(0).Move(270, 106); }},
        {"bolt fired", [](Form& f) { f.imgFire.Visible = true; f.imgFire.Move(168, 96); }},
        {"bolt flies", [](Form& f) { f.imgFire.Move(168, 91); }},
        {"monster dies", [](Form& f) { f.Monster(4).Visible = false; }},
        {"score grows", [](Form& f) { f.lblScore.Caption = "Score - 12340"; }},
        {"score shrinks", [](Form& f) { f.lblScore.Caption = "Score - 0"; }},
        {"keyboard over health", [](Form& f) { f.Keyboard(0).Visible = true; f.Keyboard(0).Move(20, 215); }},
        {"health drops", [](Form& f) { f.lblHp.Caption = "Health - 95"; }},
        {"keyboard leaves", [](Form& f) { f.Keyboard(0).Move(300, 230); }},
        {"player walks off the edge", [](Form& f) { f.imgPlayer.Move(300, 220); }},
        {"banner", [](Form& f) { f.lblDied.Visible = true; }},
        {"nothing", [](Form&) {}},
    };
    for (const auto& [name, change] : changes) {
        change(form);
        Scene now = Describe(form);
        // Only the parts that differ between the scene last drawn and the current one are redrawn
        // into frame.
        RenderForm(form, pictures, frame, Changed(shown, now));
        // The scene now on frame becomes the base for the next change's comparison.
        shown = std::move(now);
        EXPECT_EQ(frame, RenderForm(form, pictures)) << name;
    }
    // After the last step nothing differs, and in the "nothing" step Changed gives no parts, yet
    // frame must still equal a full render.
    EXPECT_TRUE(Changed(shown, Describe(form)).empty());
}

}  // namespace
}  // namespace quorvane::test
