// The renderer's CPU side: meshes, pictures, the frame description and UI layout (no GL needed).
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "render/CharacterPoser.h"
#include "render/GlyphCache.h"
#include "render/MeshBuilder.h"
#include "render/RenderFrame.h"
#include "render/SpriteArt.h"
#include "render/SpriteAtlas.h"
#include "render/UiBatcher.h"
#include "render/WornArt.h"

namespace tf {
namespace {

// Every UiLayout test opens this file, so all of them fail in SetUp on a machine where it is not
// installed at this path.
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// ---- meshes -------------------------------------------------------------------------------------

struct MeshCase {
    // The kind handed to MeshBuilder::Build; the other fields are what the result is held against.
    MeshKind kind;
    const char* name;
    glm::vec3 min, max;  // documented extents
    // False for the flat shapes, whose triangles must all face +Y instead.
    bool closed;         // a solid: every face points away from the centre
};

class MeshShapes : public testing::TestWithParam<MeshCase> {};
void CheckShape(const MeshCase& c, const MeshData& m, float tolerance);  // every detail of a kind

TEST_P(MeshShapes, MatchTheirDocumentedSizeAndFaceOutwards) {
    const MeshCase& c = GetParam();
    // The asserts in CheckShape return only from CheckShape, so a failure at one detail still lets
    // the others be checked; the trace tells which one failed.
    for (const MeshDetail detail : {MeshDetail::Full, MeshDetail::Coarse, MeshDetail::Far}) {
        SCOPED_TRACE("detail " + std::to_string(int(detail)));
        CheckShape(c, MeshBuilder::Build(c.kind, detail), detail == MeshDetail::Full ? 0.01f : 0.02f);
    }
}

// Measures the bounding box of the vertices, then tests the winding of each triangle. The coarser
// details get twice the tolerance, 0.02 instead of 0.01.
void CheckShape(const MeshCase& c, const MeshData& m, float tolerance) {
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // An inside-out box, so that the first vertex sets both corners.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(lo[k], c.min[k], tolerance) << c.name << " axis " << k;
        EXPECT_NEAR(hi[k], c.max[k], tolerance) << c.name << " axis " << k;
    }
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        ASSERT_LT(m.indices[i + 2], m.vertices.size());
        const glm::vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                        d = m.vertices[m.indices[i + 2]].position;
        // The cross product points to the side from which a, b, d run counter-clockwise. With a =
        // (0,0,0), b = (0,0,1), d = (1,0,0) it is (0,1,0), so a plane's triangle in that order
        // passes.
        const glm::vec3 face = glm::cross(b - a, d - a);
        // The triangle's centroid serves as the outward direction. That works because the solids
        // are convex and centred on the origin; a concave or off-centre mesh would need another
        // test.
        const glm::vec3 out = c.closed ? (a + b + d) / 3.0f : glm::vec3(0, 1, 0);
        // Strictly greater than zero, so a triangle without area fails as well.
        ASSERT_GT(glm::dot(face, out), 0) << c.name << " triangle " << i / 3 << " winds inwards";
    }
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    AllKinds, MeshShapes,
    testing::Values(MeshCase{MeshKind::Box, "box", glm::vec3(-0.5f), glm::vec3(0.5f), true},
                    MeshCase{MeshKind::RoundedBox, "rounded", glm::vec3(-0.5f), glm::vec3(0.5f), true},
                    MeshCase{MeshKind::Sphere, "sphere", glm::vec3(-0.5f), glm::vec3(0.5f), true},
                    MeshCase{MeshKind::Capsule, "capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
                    MeshCase{MeshKind::Cylinder, "cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
                    MeshCase{MeshKind::Cone, "cone", glm::vec3(-0.5f), glm::vec3(0.5f), true},
                    MeshCase{MeshKind::Plane, "plane", {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, false},
                    MeshCase{MeshKind::Disc, "disc", {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, false}),
    [](const testing::TestParamInfo<MeshCase>& i) { return std::string(i.param.name); });

// ---- pictures -----------------------------------------------------------------------------------

TEST(SpriteAtlasTest, EveryPictureIsDrawnInItsOwnCellPremultiplied) {
    SpriteAtlas atlas;
    atlas.Build();
    std::set<std::string_view> names;
    for (const char* wanted : {"coin", "key", "chest", "chest_open", "hand", "gem", "heart", "star", "lock",
                               "piggy_bank", "gift", "arrow", "check", "hat", "shirt", "shoes", "trail"}) {
        EXPECT_GE(atlas.Find(wanted), 0) << wanted;
    }
    EXPECT_EQ(atlas.Find("no_such_picture"), -1);
    for (int i = 0; i < atlas.Count(); ++i) {
        // Runs before the worn icons are skipped, so their names must be unique too.
        EXPECT_TRUE(names.insert(atlas.Name(i)).second) << "duplicate " << atlas.Name(i);
        if (i >= atlas.FirstWornIcon()) continue;  // painted by the renderer from the worn looks' meshes
        const glm::vec4 uv = atlas.Uv(i);
        // Uv holds the left, top, right and bottom edges as fractions of the atlas. Rounding
        // matters: a product such as 127.9999 would be cut to 127 by a plain cast and shift the
        // whole cell by a pixel.
        const int x0 = int(std::lround(uv.x * atlas.Width())), y0 = int(std::lround(uv.y * atlas.Height()));
        // The width comes from the picture's own coordinates while the height is one cell, so a
        // picture may be wider than it is tall.
        const int w = int(std::lround((uv.z - uv.x) * atlas.Width())), h = SpriteAtlas::kCell;
        ASSERT_EQ(atlas.Cell(i), glm::ivec4(x0, y0, w, h)) << atlas.Name(i);
        int covered = 0, total = 0;
        bool premultiplied = true;
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                // Four bytes per pixel, rows one after another, with alpha in the last byte.
                const uint8_t* p = &atlas.Pixels()[(size_t(y) * atlas.Width() + x) * 4];
                covered += p[3] > 128;
                // With premultiplied alpha no colour channel can exceed alpha: white at half cover
                // is stored as 128, 128, 128, 128, and a stored 255 beside alpha 128 would fail.
                premultiplied = premultiplied && p[0] <= p[3] && p[1] <= p[3] && p[2] <= p[3];
                ++total;
            }
        }
        const float fraction = float(covered) / float(total);
        EXPECT_GT(fraction, 0.05f) << atlas.Name(i) << " is nearly empty";
        // The chest's pieces are drawn edge to edge to be hinged together in a layout.
        if (!atlas.Name(i).starts_with("chest_")) {
            EXPECT_LT(fraction, 0.9f) << atlas.Name(i) << " fills its whole cell";
        }
        EXPECT_TRUE(premultiplied) << atlas.Name(i);
        // A margin of clear pixels keeps neighbours from bleeding in when mipmapped.
        int edge = 0;
        // The left and right columns, then the top and bottom rows below. Corners are counted
        // twice, which does no harm since the sum has to be 0.
        for (int k = 0; k < h; ++k) {
            edge += atlas.Pixels()[(size_t(y0 + k) * atlas.Width() + x0) * 4 + 3] > 0;
            edge += atlas.Pixels()[(size_t(y0 + k) * atlas.Width() + x0 + w - 1) * 4 + 3] > 0;
        }
        for (int k = 0; k < w; ++k) {
            edge += atlas.Pixels()[(size_t(y0) * atlas.Width() + x0 + k) * 4 + 3] > 0;
            edge += atlas.Pixels()[(size_t(y0 + h - 1) * atlas.Width() + x0 + k) * 4 + 3] > 0;
        }
        EXPECT_EQ(edge, 0) << atlas.Name(i) << " touches the border of its cell";
    }
}

TEST(SpriteArtTest, UnknownNameDrawsNothing) {
    // Pixel (8, 8), read below, is in the middle of this 16 pixel canvas and must still be clear.
    SpriteCanvas c(16);
    EXPECT_FALSE(SpriteArt::Draw("dragon", c));
    EXPECT_EQ(c.Pixel(8, 8).a, 0);
}

// ---- frame description --------------------------------------------------------------------------

TEST(CameraDescTest, LookAtPutsTheTargetInTheMiddleWithWorldXToTheRight) {
    CameraDesc cam;
    cam.viewport = {540, 960};
    cam.LookAt({0, 5, -8}, {0, 0, 10});
    const glm::mat4 vp = cam.ViewProjection();
    // Projects a world point and divides by w, giving coordinates where the middle of the screen
    // is (0, 0).
    auto ndc = [&](glm::vec3 p) {
        const glm::vec4 c = vp * glm::vec4(p, 1);
        return glm::vec3(c) / c.w;
    };
    const glm::vec3 centre = ndc({0, 0, 10});
    EXPECT_NEAR(centre.x, 0, 1e-4f);
    EXPECT_NEAR(centre.y, 0, 1e-4f);
    // A plain right-handed view along +Z with +Y up would show +X on the left, so this pins the
    // handedness of the camera's matrices.
    EXPECT_GT(ndc({2, 0, 10}).x, 0.1f) << "+X must be on the right when looking along +Z";
    EXPECT_GT(ndc({0, 3, 10}).y, 0.1f);
    EXPECT_LT(ndc({0, 0, 10}).z, ndc({0, 0, 40}).z) << "farther must be deeper";
    // The target minus the eye: (0, 0, 10) - (0, 5, -8) = (0, -5, 18).
    EXPECT_NEAR(glm::length(cam.Forward() - glm::normalize(glm::vec3(0, -5, 18))), 0, 1e-4f);
}

TEST(RenderFrameTest, RefillingAfterClearKeepsEveryBuffer) {
    RenderFrame f;
    // Called twice with identical content, so the second round needs no more room than the first
    // had.
    auto fill = [&] {
        for (int i = 0; i < 50; ++i) f.AddMesh(MeshKind::Sphere, glm::mat4(1), {1, 0, 0, 1});
        f.ui.Text("Level 3", {0, 0}, {100, 40}, 20, {1, 1, 1, 1});
        f.BeginWorldItem({0, 2, 0}, 0.01f);
        f.worldUi.Rect({-20, -10}, {40, 20}, {1, 1, 1, 1});
        f.worldUi.Text("12", {-20, -10}, {40, 20}, 16, {0, 0, 0, 1});
        f.EndWorldItem();
        f.particles.resize(30);
    };
    fill();
    // The addresses of the buffers after the first fill. If Clear freed memory or a buffer had to
    // grow again, the data would be likely to move and the comparisons below would catch it.
    const auto* meshes = f.meshes.data();
    const auto* strings = f.ui.strings.data();
    const auto* world = f.worldUi.commands.data();
    f.Clear();
    EXPECT_TRUE(f.meshes.empty());
    EXPECT_TRUE(f.worldItems.empty());
    fill();
    EXPECT_EQ(f.meshes.data(), meshes);
    EXPECT_EQ(f.ui.strings.data(), strings);
    EXPECT_EQ(f.worldUi.commands.data(), world);
    ASSERT_EQ(f.worldItems.size(), 1u);
    // The index restarts at 0 after Clear. The count of 2 covers the rect and the text drawn
    // between BeginWorldItem and EndWorldItem.
    EXPECT_EQ(f.worldItems[0].firstCommand, 0u);
    EXPECT_EQ(f.worldItems[0].commandCount, 2u);
    EXPECT_EQ(f.worldUi.StringOf(f.worldUi.commands[1]), "12");
}

// ---- UI layout ----------------------------------------------------------------------------------

class UiLayout : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so no test lays out text
        // without a font.
        ASSERT_TRUE(glyphs.Open(kFont, &error)) << error;
        batcher.Begin();
    }
    // Box of the glyph quads (mode 2) among the vertices.
    glm::vec4 GlyphBox() const {
        // Stays inside out, with its left edge at 1e9, when no glyph was drawn, so position checks
        // on it fail instead of passing by accident.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const UiVertex& v : batcher.Vertices()) {
            if (v.mode.x != 2) continue;
            lo = glm::min(lo, glm::vec2(v.position));
            hi = glm::max(hi, glm::vec2(v.position));
        }
        // x and y are the left and top edges, z and w the right and bottom ones, as the checks
        // below read them.
        return {lo, hi};
    }
    GlyphCache glyphs;
    SpriteAtlas sprites;  // left empty: layout does not need the pictures
    // Members are initialised in the order they are declared, so glyphs and sprites must stay
    // above the batcher that is built from them.
    UiBatcher batcher{glyphs, sprites};
    UiDrawList list;
};

TEST_F(UiLayout, TextIsPlacedByItsAlignment) {
    struct Case {
        TextAlign x;
        const char* name;
    };
    // The box spans x 100 to 400 and y 200 to 280: start is checked against 100, centre against
    // 250, end against 400, and the vertical middle against 240.
    const glm::vec2 pos{100, 200}, size{300, 80};
    for (Case c : {Case{TextAlign::Start, "start"}, Case{TextAlign::Centre, "centre"}, Case{TextAlign::End, "end"}}) {
        SCOPED_TRACE(c.name);
        batcher.Begin();
        // Both the batcher and the list are emptied for each case. Otherwise command 0 would still
        // be the first case's text and the glyph box would cover earlier quads.
        list.Clear();
        list.Text("Mango", pos, size, 32, {1, 1, 1, 1}, {.alignX = c.x});
        batcher.Add(list, 0, 1, {});
        ASSERT_EQ(batcher.QuadCount(), 5);
        const glm::vec4 box = GlyphBox();
        // The quads carry a distance-field margin of a few pixels around the ink.
        const float margin = 8;
        if (c.x == TextAlign::Start) {
            EXPECT_NEAR(box.x, pos.x, margin);
        } else if (c.x == TextAlign::End) {
            EXPECT_NEAR(box.z, pos.x + size.x, margin);
        } else {
            EXPECT_NEAR((box.x + box.z) * 0.5f, pos.x + size.x * 0.5f, 3);
        }
        EXPECT_NEAR((box.y + box.w) * 0.5f, pos.y + size.y * 0.5f, 6) << "vertically centred";
    }
}

TEST_F(UiLayout, TextLargerThanItsBoxShrinksOrWrapsAsItsFitSays) {
    // Glyph quads carry a distance-field margin around the ink.
    const float margin = 10;
    // The box spans x 100 to 300, so with the margin the glyphs may reach from 90 to 310. At size
    // 40 the long text is far wider than that unless it is shrunk or wrapped.
    const glm::vec2 pos{100, 100}, size{200, 150};
    const char* longText = "Level 7 Completed and more words";
    struct Case {
        TextFit fit;
        const char* name;
        bool fitsWidth, severalLines;
    };
    const Case cases[] = {{TextFit::Overflow, "overflow", false, false},
                          {TextFit::Shrink, "shrink", true, false},
                          {TextFit::Wrap, "wrap", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        batcher.Begin();
        list.Clear();
        list.Text(longText, pos, size, 40, {1, 1, 1, 1}, {.fit = c.fit});
        batcher.Add(list, 0, 1, {});
        const glm::vec4 box = GlyphBox();
        // Compares two booleans, so overflow must really stick out of the box; a text that
        // happened to fit would fail that case.
        EXPECT_EQ(box.x >= pos.x - margin && box.z <= pos.x + size.x + margin, c.fitsWidth)
            << "glyphs span x " << box.x << ".." << box.z;
        const float height = box.w - box.y;
        // A height of 60 separates one line of size 40, margins included, from two or more lines.
        EXPECT_EQ(height > 60, c.severalLines) << "glyphs span y " << box.y << ".." << box.w;
    }
    // A text that fits is left at its size whatever its fit.
    batcher.Begin();
    list.Clear();
    list.Text("Go", pos, size, 40, {1, 1, 1, 1}, {.fit = TextFit::Shrink});
    batcher.Add(list, 0, 1, {});
    const glm::vec4 small = GlyphBox();
    batcher.Begin();
    list.Clear();
    list.Text("Go", pos, size, 40, {1, 1, 1, 1});
    batcher.Add(list, 0, 1, {});
    const glm::vec4 plain = GlyphBox();
    // Equal widths show that Shrink only ever reduces: "Go" is not touched, nor enlarged to fill
    // its 200 pixel box.
    EXPECT_NEAR(small.z - small.x, plain.z - plain.x, 0.01f);
}

TEST_F(UiLayout, TextKeptInsideTheScreenShrinksAboutItsAlignment) {
    // A centred title grown past a 540 px screen (as in its pop-in) stays inside, centre held.
    const glm::vec2 pos{-200, 400}, size{940, 100};
    // The box runs from -200 to 740, so its middle is 270, which is also the middle of the 540
    // pixel screen. Overflow alone would leave the size as it is; keepInside is what shrinks the
    // text here.
    list.Text("Level 7 Completed!", pos, size, 120, {1, 1, 1, 1},
              {.fit = TextFit::Overflow, .keepInside = {0, 0, 540, 960}});
    batcher.Add(list, 0, 1, {});
    const glm::vec4 box = GlyphBox();
    const float margin = 12;
    EXPECT_GE(box.x, -margin);
    EXPECT_LE(box.z, 540 + margin);
    EXPECT_NEAR((box.x + box.z) * 0.5f, pos.x + size.x * 0.5f, 4);
}

TEST_F(UiLayout, MultiByteTextAndLinesAreMeasuredByCodePoint) {
    // The é takes two bytes in UTF-8, so this string has five bytes but four code points.
    const glm::vec2 one = batcher.MeasureText("Café", 40);
    const glm::vec2 two = batcher.MeasureText("Café\nCafé", 40);
    EXPECT_GT(one.x, batcher.MeasureText("Caf", 40).x);
    // The width of a text with several lines is that of its widest line, and the height grows with
    // each line.
    EXPECT_NEAR(two.x, one.x, 0.01f);
    EXPECT_GT(two.y, one.y * 1.7f);
    list.Text("Café", {0, 0}, {200, 60}, 40, {1, 1, 1, 1});
    batcher.Add(list, 0, 1, {});
    EXPECT_EQ(batcher.QuadCount(), 4) << "one quad per code point, not per byte";
    // A lone continuation byte is replaced, not skipped past the end.
    EXPECT_GT(batcher.MeasureText("\x80", 40).x, 0);
}

TEST_F(UiLayout, ShadowAndWorldScaleAddQuadsWhereExpected) {
    list.Text("7", {0, 0}, {50, 50}, 30, {1, 1, 1, 1}, {.shadowColour = {0, 0, 0, 0.5f}});
    list.Rect({10, 10}, {20, 20}, {1, 0, 0, 1});
    // The origin and scale stand for a world item placed on the screen, and they apply to
    // positions and sizes alike.
    batcher.Add(list, 0, 2, {.origin = {500, 300}, .scale = 2});
    ASSERT_EQ(batcher.QuadCount(), 3);  // shadow glyph, glyph, rect
    // Each quad has four vertices in drawing order: 0 to 3 the shadow, 4 to 7 the glyph above it,
    // 8 to 11 the rect.
    const UiVertex& rectCorner = batcher.Vertices()[8];
    // The rect's centre (20, 20) lands at origin + 2 * centre; corners reach out for the soft edge.
    glm::vec2 mid(0);
    for (int k = 8; k < 12; ++k) mid += glm::vec2(batcher.Vertices()[size_t(k)].position) * 0.25f;
    EXPECT_NEAR(mid.x, 540, 0.01f);
    EXPECT_NEAR(mid.y, 340, 0.01f);
    // The rect is 20 wide, so half is 10, and the scale of 2 makes it 20.
    EXPECT_EQ(rectCorner.shape.x, 20);  // half size in screen pixels
}

TEST_F(UiLayout, ClipsSplitBatchesAndAnUnbalancedClipEndsWithItsList) {
    list.Rect({0, 0}, {10, 10}, {1, 1, 1, 1});
    list.PushClip({10, 10}, {100, 100});
    list.Rect({20, 20}, {10, 10}, {1, 1, 1, 1});
    // The outer clip covers (10, 10) to (110, 110) and this one (50, 0) to (150, 80). They share
    // (50, 10) to (110, 80), which is the 60 by 70 clip expected below.
    list.PushClip({50, 0}, {100, 80});  // nested: intersects with the outer clip
    list.Rect({60, 20}, {10, 10}, {1, 1, 1, 1});
    list.PopClip();
    list.PopClip();
    list.Rect({0, 0}, {10, 10}, {1, 1, 1, 1});
    list.PushClip({0, 0}, {5, 5});  // never popped
    batcher.BeginPass(false);
    batcher.Add(list, 0, uint32_t(list.commands.size()), {});
    UiDrawList after;
    after.Rect({0, 0}, {10, 10}, {1, 1, 1, 1});
    batcher.Add(after, 0, 1, {});

    // Batches without quads are left out, so the count below does not depend on whether a clip
    // change with nothing drawn under it leaves one behind.
    std::vector<UiBatch> used;
    for (const UiBatch& b : batcher.Batches())
        if (b.quadCount) used.push_back(b);
    ASSERT_EQ(used.size(), 4u);
    EXPECT_FALSE(used[0].clipped);
    EXPECT_TRUE(used[1].clipped);
    EXPECT_EQ(used[1].clip, glm::ivec4(10, 10, 100, 100));
    EXPECT_EQ(used[2].clip, glm::ivec4(50, 10, 60, 70));
    EXPECT_FALSE(used[3].clipped) << "a clip left open must not reach the next list";
    // The two are the last rect of the first list and the only rect of the second. The clip left
    // open between them had no quads, so it must not split the batch.
    EXPECT_EQ(used[3].quadCount, 2u) << "unclipped quads in a row share a draw call";
}

TEST_F(UiLayout, UnknownSpritesAreCountedAndSkipped) {
    // The atlas of this fixture is never built, so any name would be missing here.
    list.Sprite("nope", {0, 0}, {32, 32});
    batcher.Add(list, 0, 1, {});
    EXPECT_EQ(batcher.MissingSprites(), 1);
    EXPECT_EQ(batcher.QuadCount(), 0);
}

TEST(GlyphCacheTest, MissingFontIsReportedWithItsPath) {
    GlyphCache g;
    std::string error;
    EXPECT_FALSE(g.Open("/nonexistent/font.ttf", &error));
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos) << error;
}

}  // namespace
}  // namespace tf

namespace tf {

TEST(WornArtTest, EveryLookHasAPictureAndHatsTakeThePlaceOfTheCap) {
    RenderFrame frame;
    const CharacterPose stand = CharacterPoser::PoseOf(CharacterClip::Stand, 0);
    // The number of meshes of a runner wearing nothing, the base for the sum below; the frame
    // itself is cleared and reused.
    const int bare = CharacterPoser::Emit(frame, glm::mat4(1), {1, 1, 1, 1}, CharacterStyle::Runner, stand);
    for (std::string_view look : WornArt::Looks()) {
        SCOPED_TRACE(std::string(look));
        frame.Clear();
        EXPECT_GT(WornArt::EmitIcon(frame, look, WornArt::IconColour(look)), 0) << "no picture";
        const WornSlot slot = WornArt::SlotOf(look);
        ASSERT_NE(slot, WornSlot::None);
        // A trail is not worn on the body, so only its icon and slot are checked.
        if (slot == WornSlot::Trail) continue;
        frame.Clear();
        const WornDraw wear[] = {{look, {1, 0, 0, 1}}};
        const int dressed =
            CharacterPoser::Emit(frame, glm::mat4(1), {1, 1, 1, 1}, CharacterStyle::Runner, stand, 0, wear);
        frame.Clear();
        // Emits the piece alone on the standing body to learn its own mesh count.
        const int piece = WornArt::Emit(frame, look, WornArt::StandingBody(), {1, 0, 0, 1});
        // The ninja suit hides the cap as well, although it is named apart from the head slot. If
        // a bare runner had 14 meshes and a hat 3, the dressed one would have 14 + 3 - 2 = 15.
        const bool hidesCap = slot == WornSlot::Head || look == "ninja_suit";
        EXPECT_EQ(dressed, bare + piece - (hidesCap ? 2 : 0)) << "the runner's own cap is its two meshes";
    }
    EXPECT_EQ(WornArt::SlotOf("no_such_look"), WornSlot::None);
}

}  // namespace tf
