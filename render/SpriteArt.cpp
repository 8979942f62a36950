#include "render/SpriteArt.h"
#include "engine/graphics/ArtNames.h"

#include <array>
#include <cmath>
#include <initializer_list>

namespace tf {

namespace {

using glm::vec2;
using glm::vec4;
using namespace Sdf;

constexpr float kPi = 3.14159265f;

// Splits 0xRRGGBB into channels from 0 to 1: 0xFFD54A gives 1.0, 213/255 = 0.835 and 74/255 =
// 0.29. Bits above the lowest 24 are ignored, so opacity can only come from a.
vec4 Hex(uint32_t rgb, float a = 1) {
    return {float((rgb >> 16) & 255) / 255.0f, float((rgb >> 8) & 255) / 255.0f, float(rgb & 255) / 255.0f, a};
}

// Gradient from top to bottom of a shape's box.
template <class S>
Paint Down(const S& s, uint32_t top, uint32_t bottom) {
    // The gradient is tied to the box of the shape passed in, not to the canvas, so it follows the
    // shape when its position or size changes. Passing a different shape from the one being filled
    // is allowed, and Piggy does so.
    return Paint::Vertical(Hex(top), Hex(bottom), s.bounds.min.y, s.bounds.max.y);
}

// The soft shadow an icon casts on the panel under it.
template <class S>
void DropShadow(SpriteCanvas& c, const S& s, float dy = 0.025f, float alpha = 0.22f) {
    // The colour itself is opaque, so the strength comes from alpha alone. Call this before the
    // icon's own fills, or the shadow would darken the icon instead of the panel.
    c.Fill(Move(s, {0, dy}), Paint::Solid({0.05f, 0.05f, 0.15f, 1}), 0.035f, alpha);
}

// A filled shape with a darker line around it: the cartoon look.
template <class S>
void Outlined(SpriteCanvas& c, const S& s, uint32_t outline, const Paint& fill, float width = 0.018f) {
    // The line is the whole shape grown by width and filled; the second fill then covers all but
    // the outer margin. The outline therefore adds to the size: a circle of radius 0.40 with width
    // 0.02 reaches 0.42. A translucent fill would let the outline colour show through the middle.
    c.Fill(Offset(s, width), Paint::Solid(Hex(outline)));
    c.Fill(s, fill);
}

// A white gleam (rotated ellipse) for glossy surfaces.
void Gleam(SpriteCanvas& c, vec2 centre, vec2 radii, float angle, float alpha = 0.7f) {
    c.Fill(Ellipse(centre, radii, angle), Paint::Solid(Hex(0xFFFFFF)), 0, alpha);
}

// A four-pointed twinkle.
void Twinkle(SpriteCanvas& c, vec2 centre, float size, float alpha = 1) {
    // size is the full width, so both the halo and the points reach size / 2 from the centre.
    // Sparkle's 0.92 gives a radius of 0.46, which around 0.5 spans 0.04 to 0.96 and stays on the
    // canvas.
    c.Fill(Circle(centre, size * 0.5f), Paint::Radial(Hex(0xFFFFFF, 0.6f), Hex(0xFFFFFF, 0), centre, size * 0.5f), 0,
           alpha);
    c.Fill(Star(centre, size * 0.5f, size * 0.1f, 4), Paint::Solid(Hex(0xFFFFFF)), 0, alpha);
}

// ---- pictures -----------------------------------------------------------------------------------

void Coin(SpriteCanvas& c) {
    // The face sits 0.03 higher than the edge disc but has the same radius, so a crescent of the
    // edge stays visible below it and reads as the coin's thickness.
    const vec2 o{0.5f, 0.47f};
    DropShadow(c, Circle({0.5f, 0.5f}, 0.40f), 0.03f);
    Outlined(c, Circle({0.5f, 0.5f}, 0.40f), 0x9C5200, Paint::Solid(Hex(0xD98300)), 0.02f);  // the coin's edge
    auto face = Circle(o, 0.40f);
    c.Fill(face, Down(face, 0xFFD54A, 0xF5A300));
    auto inner = Circle(o, 0.31f);
    c.Fill(Offset(inner, 0.018f), Paint::Solid(Hex(0xE59400)));
    // This gradient runs from dark to light, the reverse of the face around it, which makes the
    // middle look pressed in.
    c.Fill(inner, Down(inner, 0xFFC21F, 0xFFE27A));
    auto star = Star(o, 0.17f, 0.078f, 5, 0.012f);
    // The same star, 0.014 lower and darker, goes first so that only a sliver shows under the
    // bright one and the star looks raised.
    c.Fill(Move(star, {0, 0.014f}), Paint::Solid(Hex(0xD98A00)));
    c.Fill(star, Down(star, 0xFFF3B8, 0xFFD54A));
    Gleam(c, {0.34f, 0.27f}, {0.10f, 0.04f}, -0.75f, 0.75f);
    Gleam(c, {0.25f, 0.40f}, {0.025f, 0.025f}, 0, 0.6f);
}

// The key is laid out level along y = 0.5 and turned by 45 degrees as a whole. The ring and the
// long gleam are laid out level too, so they need the same centre and angle to stay on it; the
// last Gleam is placed directly in final coordinates.
void Key(SpriteCanvas& c) {
    const vec2 bowC{0.28f, 0.5f};
    auto bow = Subtract(Circle(bowC, 0.17f), Circle(bowC, 0.075f));
    auto shaft = RoundRect({0.6f, 0.5f}, {0.25f, 0.05f}, 0.035f);
    auto tooth1 = RoundRect({0.76f, 0.6f}, {0.035f, 0.075f}, 0.015f);
    auto tooth2 = RoundRect({0.64f, 0.585f}, {0.03f, 0.055f}, 0.015f);
    // The parts are joined before outlining, so the line runs round the key as one piece and not
    // across the joints where bow, shaft and teeth overlap.
    auto key = Rotate(Union(Union(bow, shaft), Union(tooth1, tooth2)), {0.5f, 0.5f}, kPi / 4);
    DropShadow(c, key);
    Outlined(c, key, 0x9C5200, Paint::Linear(Hex(0xFFE27A), Hex(0xF0A000), {0.3f, 0.2f}, {0.7f, 0.8f}), 0.02f);
    auto ring = Rotate(Outline(Circle(bowC, 0.12f), 0.012f), {0.5f, 0.5f}, kPi / 4);
    c.Fill(ring, Paint::Solid(Hex(0xE08E00)));
    auto gleam = Rotate(Segment({0.46f, 0.48f}, {0.78f, 0.48f}, 0.014f), {0.5f, 0.5f}, kPi / 4);
    c.Fill(gleam, Paint::Solid(Hex(0xFFFFFF)), 0, 0.6f);
    Gleam(c, {0.2f, 0.28f}, {0.05f, 0.025f}, -0.8f, 0.7f);
}

// Chest front (body, bands, rim); the lid is drawn by the caller.
template <class Lock>
void ChestBody(SpriteCanvas& c, const Lock& drawLock) {
    // The layers go upwards: planks, then the bands over them, then the rim over the top ends of
    // the bands. The rim spans y 0.45 to 0.52 and so hides the body's top edge at 0.47.
    auto body = RoundRect({0.5f, 0.66f}, {0.36f, 0.19f}, 0.04f);
    Outlined(c, body, 0x5A2A0E, Down(body, 0xC8743A, 0x8E4A1F), 0.02f);
    for (float y : {0.62f, 0.72f})
        c.Fill(Segment({0.17f, y}, {0.83f, y}, 0.006f), Paint::Solid(Hex(0x7A3D17)), 0, 0.7f);
    for (float x : {0.26f, 0.74f}) {
        auto band = RoundRect({x, 0.66f}, {0.045f, 0.19f}, 0.015f);
        Outlined(c, band, 0x9C5200, Down(band, 0xFFD54A, 0xE09000), 0.012f);
    }
    auto rim = RoundRect({0.5f, 0.485f}, {0.385f, 0.035f}, 0.02f);
    Outlined(c, rim, 0x9C5200, Down(rim, 0xFFE27A, 0xE8A000), 0.014f);
    // The lock comes last because its plate overlaps the rim: the closed chest's plate starts at y
    // 0.465, inside the rim's 0.45 to 0.52. The callable runs before this function returns, so the
    // callers' lambdas may capture the canvas by reference.
    drawLock();
}

void ChestClosed(SpriteCanvas& c) {
    DropShadow(c, RoundRect({0.5f, 0.56f}, {0.38f, 0.3f}, 0.06f));
    auto lid = RoundRect({0.5f, 0.38f}, {0.37f, 0.13f}, 0.11f);
    // The square-cornered rectangle ends at y 0.50 and trims the lid there. The rim that ChestBody
    // paints afterwards, from 0.45 to 0.52, covers the cut.
    auto lidCut = Intersect(lid, RoundRect({0.5f, 0.34f}, {0.5f, 0.16f}, 0));
    Outlined(c, lidCut, 0x5A2A0E, Down(lidCut, 0xE08A48, 0xA65A26), 0.02f);
    for (float x : {0.26f, 0.74f}) {
        // Intersecting with the lid makes the band follow its rounded top; a plain rectangle would
        // stick out above it, since it starts at y 0.16 and the lid at 0.25.
        auto band = Intersect(lid, RoundRect({x, 0.36f}, {0.045f, 0.2f}, 0));
        Outlined(c, band, 0x9C5200, Down(band, 0xFFE27A, 0xE8A000), 0.012f);
    }
    Gleam(c, {0.4f, 0.3f}, {0.1f, 0.025f}, -0.1f, 0.35f);
    ChestBody(c, [&] {
        auto plate = RoundRect({0.5f, 0.56f}, {0.075f, 0.095f}, 0.03f);
        Outlined(c, plate, 0x9C5200, Down(plate, 0xFFF0A0, 0xF0B000), 0.014f);
        c.Fill(Union(Circle({0.5f, 0.54f}, 0.022f), RoundRect({0.5f, 0.58f}, {0.011f, 0.03f}, 0.005f)),
               Paint::Solid(Hex(0x5A2A0E)));
    });
}

void ChestOpen(SpriteCanvas& c) {
    DropShadow(c, RoundRect({0.5f, 0.66f}, {0.38f, 0.2f}, 0.05f));
    auto lid = RoundRect({0.5f, 0.2f}, {0.35f, 0.08f}, 0.05f);  // swung back, its inside facing us
    Outlined(c, lid, 0x5A2A0E, Down(lid, 0x8E4A1F, 0x6A3214), 0.02f);
    auto lidRim = RoundRect({0.5f, 0.28f}, {0.35f, 0.022f}, 0.015f);
    Outlined(c, lidRim, 0x9C5200, Down(lidRim, 0xFFE27A, 0xE8A000), 0.012f);
    // Light pouring out of the chest.
    c.Fill(Circle({0.5f, 0.4f}, 0.36f), Paint::Radial(Hex(0xFFF3A0, 1), Hex(0xFFD54A, 0), {0.5f, 0.42f}, 0.36f));
    for (int i = 0; i < 7; ++i) {
        // Seven rays fan out round straight up, which is -pi/2 because y grows downwards. For i
        // from 0 to 6 the offset goes from -0.9 to 0.9 radians, about 52 degrees to either side.
        const float a = -kPi / 2 + (float(i) - 3) * 0.3f;
        const vec2 o{0.5f, 0.46f};
        const vec2 d{std::cos(a), std::sin(a)};
        const vec2 n{-d.y, d.x};
        // Each ray is 0.04 wide at the chest and 0.10 wide at its far end, 0.38 away, where the
        // paint has faded to nothing. The normal n is d turned by a right angle, so the widths are
        // the same for all directions.
        c.Fill(Polygon({o + n * 0.02f, o + d * 0.38f + n * 0.05f, o + d * 0.38f - n * 0.05f, o - n * 0.02f}),
               Paint::Linear(Hex(0xFFFDF0, 0.9f), Hex(0xFFF3A0, 0), o, o + d * 0.38f));
    }
    // Painted after the glow and the rays so that its dark opening hides where they start; the
    // coins and then the front of the chest go over it.
    auto inside = RoundRect({0.5f, 0.46f}, {0.355f, 0.05f}, 0.02f);
    c.Fill(inside, Paint::Solid(Hex(0x3E1A08)));
    // A heap of coins spilling over the rim.
    const std::array<vec2, 7> coins{
        {{0.3f, 0.45f}, {0.42f, 0.42f}, {0.55f, 0.41f}, {0.68f, 0.44f}, {0.36f, 0.38f}, {0.5f, 0.35f}, {0.62f, 0.38f}}};
    // Array order is stacking order: the three upper coins come last and lie on top of the four
    // lower ones. ChestBody, called after the loop, hides the bottoms of the lower coins.
    for (vec2 p : coins) {
        auto coin = Circle(p, 0.065f);
        Outlined(c, coin, 0x9C5200, Down(coin, 0xFFE27A, 0xF0A000), 0.012f);
        Gleam(c, p + vec2(-0.02f, -0.025f), {0.022f, 0.01f}, -0.7f, 0.8f);
    }
    ChestBody(c, [&] {
        auto plate = RoundRect({0.5f, 0.56f}, {0.075f, 0.08f}, 0.03f);
        Outlined(c, plate, 0x9C5200, Down(plate, 0xFFF0A0, 0xF0B000), 0.014f);
    });
    Twinkle(c, {0.22f, 0.22f}, 0.12f);
    Twinkle(c, {0.8f, 0.16f}, 0.09f);
}

// ---- the mystery chest in pieces: a lid that swings open on its hinge ---------------------------
// Each piece fills its picture edge to edge and is shown `aspect` times wider than tall, so it is
// designed in units of its height (x from 0 to aspect) and squeezed into the square canvas.

template <class A>
auto Wide(const A& a, float aspect) {
    // A canvas point is stretched to design units before the shape is asked, and the box is shrunk
    // by the same factor. With aspect 2.5, a plate centred at x 1.25 with half-width 0.15 lands at
    // 0.5 with half-width 0.06, and looks right again once shown 2.5 times wider. Distances stay
    // in units of height, so outlines are added after Wide to come out even. The shape is captured
    // by copy, so a temporary may be passed; aspect must not be zero.
    return MakeShape([=](vec2 p) { return a(vec2(p.x * aspect, p.y)); },
                     Bounds{{a.bounds.min.x / aspect, a.bounds.min.y}, {a.bounds.max.x / aspect, a.bounds.max.y}});
}

constexpr uint32_t kWoodLine = 0x5A2A0E, kGoldLine = 0x9C5200;
// In units of a piece's height, so the same value gives a thinner line on a piece that is shown
// lower.
constexpr float kChestLine = 0.02f;

// The chest's two gold bands at a fifth of its width from each side, the height of the piece.
void ChestBands(SpriteCanvas& c, float aspect, float halfHeight, float y, uint32_t top, uint32_t bottom) {
    for (float x : {0.2f, 0.8f}) {
        // Position and half-width are multiplied by aspect here and divided by it again in Wide,
        // so the bands sit at 0.2 and 0.8 of the canvas with half-width 0.04 whatever the aspect.
        // That keeps them in line from piece to piece; only the corner radius stays in units of
        // height.
        auto band = Wide(RoundRect({x * aspect, y}, {0.04f * aspect, halfHeight}, 0.015f), aspect);
        Outlined(c, band, kGoldLine, Down(band, top, bottom), 0.012f);
    }
}

// The seams between planks, across the piece.
void Planks(SpriteCanvas& c, float aspect, std::initializer_list<float> ys, uint32_t colour, float alpha = 0.7f) {
    // The ends, 0.06 from each side, match the outer edge of a body that is inset by 0.08 and
    // outlined by 0.02. Call this before ChestBands, so that the bands cover the seams.
    for (float y : ys)
        c.Fill(Wide(Segment({0.06f, y}, {aspect - 0.06f, y}, 0.008f), aspect), Paint::Solid(Hex(colour)), 0, alpha);
}

// The body's front: planks, bands, gold rims and the lock plate with its keyhole.
void ChestFront(SpriteCanvas& c) {
    constexpr float a = 400.0f / 160.0f;
    // In design units the body runs from 0.08 to 2.42 across and from 0.04 to 0.96 down. The
    // remaining margin has to hold the 0.02 outline; a larger body would have its line cut off at
    // the edge of the canvas.
    auto body = Wide(RoundRect({a / 2, 0.5f}, {a / 2 - 0.08f, 0.46f}, 0.06f), a);
    Outlined(c, body, kWoodLine, Down(body, 0xC8743A, 0x8A461C), kChestLine);
    Planks(c, a, {0.42f, 0.68f}, 0x7A3D17);
    ChestBands(c, a, 0.45f, 0.5f, 0xFFD54A, 0xE09000);
    for (float y : {0.08f, 0.92f}) {
        auto rim = Wide(RoundRect({a / 2, y}, {a / 2 - 0.08f, 0.055f}, 0.03f), a);
        Outlined(c, rim, kGoldLine, Down(rim, 0xFFE27A, 0xE8A000), 0.014f);
    }
    auto plate = Wide(RoundRect({a / 2, 0.34f}, {0.15f, 0.19f}, 0.06f), a);
    Outlined(c, plate, kGoldLine, Down(plate, 0xFFF0A0, 0xF0B000), 0.016f);
    auto keyhole = Wide(Union(Circle({a / 2, 0.3f}, 0.05f), RoundRect({a / 2, 0.38f}, {0.022f, 0.06f}, 0.01f)), a);
    c.Fill(keyhole, Paint::Solid(Hex(0x4A2208)));
    // Gleam is not passed through Wide, so its numbers are canvas units and it is stretched when
    // shown: a radius of 0.05 across becomes 0.125 of the height, against 0.02 down.
    Gleam(c, {0.2f, 0.3f}, {0.05f, 0.02f}, 0, 0.35f);
}

// What the closed lid hides: the inside of the back wall and a heap of coins, warm with the light.
void ChestHollow(SpriteCanvas& c) {
    constexpr float a = 400.0f / 126.0f;
    auto rim = Wide(RoundRect({a / 2, 0.5f}, {a / 2 - 0.08f, 0.46f}, 0.05f), a);
    Outlined(c, rim, kWoodLine, Down(rim, 0x7A3D17, 0x5A2A0E), kChestLine);
    auto wall = Wide(RoundRect({a / 2, 0.5f}, {a / 2 - 0.15f, 0.4f}, 0.03f), a);
    c.Fill(wall, Down(wall, 0x2A1004, 0x5A2A0E));
    Planks(c, a, {0.32f, 0.56f}, 0x1A0A02, 0.6f);
    // Filling the wall shape again with a fading paint keeps the light inside the wall, off the
    // frame round it. It goes before the coins, as a backdrop to them.
    c.Fill(wall, Paint::Radial(Hex(0xFFC83A, 0.55f), Hex(0xFFC83A, 0), {0.5f, 0.72f}, 0.42f));
    // Coins heaped on the floor, the middle ones highest.
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 9 - row * 3; ++i) {
            // The lower row has 9 coins and the upper one 6. The upper row is painted second, so
            // it lies over the lower one.
            const float n = float(9 - row * 3);
            // The term (n - 1) / 2 centres the row on a / 2 with coins 0.3 apart. In the lower row
            // the odd coins are nudged right by 0.05, so the spacing looks less regular.
            const float x = a / 2 + (float(i) - (n - 1) / 2) * 0.3f + (row ? 0.0f : 0.05f * float(i % 2));
            // Lifts the middle of each row. In the lower row the centre coin, i = 4, gets the full
            // 0.06 and sits at 0.78, while the first, 4 / 9 of n away, sits at about 0.807. The
            // upper row starts 0.13 higher.
            const float y = 0.84f - float(row) * 0.13f - 0.06f * (1 - std::abs(float(i) - (n - 1) / 2) / n);
            auto coin = Wide(Ellipse({x, y}, {0.17f, 0.09f}), a);
            Outlined(c, coin, kGoldLine, Down(coin, 0xFFF0A0, 0xF0A000), 0.012f);
        }
    // A second, smaller glow goes over the coins as well, so the heap itself looks lit and not
    // just the wall behind it.
    c.Fill(wall, Paint::Radial(Hex(0xFFF3B8, 0.5f), Hex(0xFFF3B8, 0), {0.5f, 0.5f}, 0.25f));
    Twinkle(c, {0.36f, 0.62f}, 0.16f);
    Twinkle(c, {0.62f, 0.7f}, 0.12f);
}

// The lid's top seen from above: back edge (the hinge) at the top of the picture.
void ChestLidTop(SpriteCanvas& c) {
    constexpr float a = 400.0f / 130.0f;
    auto lid = Wide(RoundRect({a / 2, 0.5f}, {a / 2 - 0.08f, 0.46f}, 0.08f), a);
    // Dark at the hinge and light towards the front edge, the opposite of the lid's front face,
    // which starts light at its top.
    Outlined(c, lid, kWoodLine, Down(lid, 0xA65A26, 0xE89250), kChestLine);
    Planks(c, a, {0.36f, 0.66f}, 0x8A461C, 0.6f);
    ChestBands(c, a, 0.46f, 0.5f, 0xE8A000, 0xFFE27A);
    Gleam(c, {0.4f, 0.78f}, {0.1f, 0.03f}, 0, 0.35f);
}

// The lid's front face, with the hasp that closes over the lock.
void ChestLidFront(SpriteCanvas& c) {
    constexpr float a = 408.0f / 70.0f;
    auto face = Wide(RoundRect({a / 2, 0.5f}, {a / 2 - 0.09f, 0.45f}, 0.12f), a);
    // This piece is the flattest of the five, so a line measured in its height would come out
    // thinnest. The factor 1.6 makes up part of that: 0.032 of 70 is 2.24, against 1.4 without it
    // and 3.2 for the front's 0.02 of 160.
    Outlined(c, face, kWoodLine, Down(face, 0xE08A48, 0xA65A26), kChestLine * 1.6f);
    ChestBands(c, a, 0.42f, 0.5f, 0xFFE27A, 0xE8A000);
    auto lip = Wide(RoundRect({a / 2, 0.84f}, {a / 2 - 0.1f, 0.1f}, 0.06f), a);
    Outlined(c, lip, kGoldLine, Down(lip, 0xFFE27A, 0xE8A000), 0.02f);
    // Painted after the bottom lip because it overlaps it: the hasp covers y 0.22 to 0.94 and the
    // lip 0.74 to 0.94.
    auto hasp = Wide(RoundRect({a / 2, 0.58f}, {0.3f, 0.36f}, 0.12f), a);
    Outlined(c, hasp, kGoldLine, Down(hasp, 0xFFF0A0, 0xF0B000), 0.025f);
    c.Fill(Wide(Circle({a / 2, 0.5f}, 0.09f), a), Paint::Solid(Hex(0xB86E00)));
}

// The lid's underside, seen once it has swung past upright: its front edge at the top, the hinge
// at the bottom. A frame round a recessed panel, lit from the open chest below.
void ChestLidUnder(SpriteCanvas& c) {
    constexpr float a = 400.0f / 130.0f;
    // Aspect, inset, height and corner radius are the same as in ChestLidTop, so the lid keeps its
    // outline between the two views. Change them together.
    auto lid = Wide(RoundRect({a / 2, 0.5f}, {a / 2 - 0.08f, 0.46f}, 0.08f), a);
    Outlined(c, lid, kWoodLine, Down(lid, 0x8E4A1F, 0xC8743A), kChestLine);
    auto panel = Wide(RoundRect({a / 2, 0.5f}, {a / 2 - 0.16f, 0.33f}, 0.05f), a);
    // The grown dark copy leaves a border of 0.02 round the panel, which makes it look set back
    // into the frame.
    c.Fill(Offset(panel, 0.02f), Paint::Solid(Hex(0x3A1806)));
    c.Fill(panel, Down(panel, 0x2E1204, 0x7A3D17));
    Planks(c, a, {0.4f, 0.62f}, 0x1A0A02, 0.5f);
    ChestBands(c, a, 0.46f, 0.5f, 0xB87A10, 0xF0C040);
    auto lip = Wide(RoundRect({a / 2, 0.07f}, {a / 2 - 0.09f, 0.05f}, 0.03f), a);
    Outlined(c, lip, kGoldLine, Down(lip, 0xFFE27A, 0xE8A000), 0.012f);
    // The glow is centred on the bottom edge of the picture, the hinge side, and is brightest at
    // the bottom of the panel. It comes last so that it also tints the seams and the parts of the
    // bands inside the panel.
    c.Fill(panel, Paint::Radial(Hex(0xFFD54A, 0.45f), Hex(0xFFD54A, 0), {0.5f, 1.0f}, 0.6f));
}

// All parts are laid out upright and turned by -0.18 radians, about 10 degrees, round one pivot. A
// new detail needs the same pivot and tilt, or it will drift off the hand.
void Hand(SpriteCanvas& c) {
    const float tilt = -0.18f;
    const vec2 pivot{0.5f, 0.6f};
    auto index = RoundRect({0.40f, 0.30f}, {0.068f, 0.24f}, 0.068f);
    auto palm = RoundRect({0.52f, 0.64f}, {0.19f, 0.17f}, 0.11f);
    auto f1 = RoundRect({0.545f, 0.47f}, {0.06f, 0.085f}, 0.06f);
    auto f2 = RoundRect({0.655f, 0.5f}, {0.055f, 0.08f}, 0.055f);
    auto f3 = RoundRect({0.75f, 0.55f}, {0.05f, 0.07f}, 0.05f);
    auto thumb = Segment({0.36f, 0.66f}, {0.25f, 0.52f}, 0.06f);
    // Joining fingers, palm and thumb into one shape gives a single outline round the hand. It
    // also removes the lines between the fingers, which is why creases are drawn separately below.
    auto hand = Rotate(Union(Union(Union(index, palm), Union(f1, f2)), Union(f3, thumb)), pivot, tilt);
    auto cuff = Rotate(RoundRect({0.55f, 0.86f}, {0.2f, 0.075f}, 0.035f), pivot, tilt);
    DropShadow(c, Union(hand, cuff), 0.03f, 0.3f);
    // The cuff goes first so that the lower edge of the palm overlaps it.
    Outlined(c, cuff, 0x1F4E9C, Down(cuff, 0x5AA8FF, 0x2F74E0), 0.022f);
    Outlined(c, hand, 0x8A4426, Paint::Linear(Hex(0xFFE2C6), Hex(0xF2AE84), {0.35f, 0.2f}, {0.7f, 0.8f}), 0.022f);
    // Creases between the curled fingers and under the thumb.
    const auto crease = Paint::Solid(Hex(0xC9764C));
    c.Fill(Rotate(Segment({0.60f, 0.44f}, {0.60f, 0.54f}, 0.009f), pivot, tilt), crease);
    c.Fill(Rotate(Segment({0.705f, 0.48f}, {0.705f, 0.57f}, 0.009f), pivot, tilt), crease);
    c.Fill(Rotate(Segment({0.48f, 0.42f}, {0.48f, 0.52f}, 0.009f), pivot, tilt), crease);
    c.Fill(Rotate(Segment({0.38f, 0.62f}, {0.44f, 0.68f}, 0.009f), pivot, tilt), crease);
    c.Fill(Rotate(RoundRect({0.40f, 0.11f}, {0.035f, 0.03f}, 0.03f), pivot, tilt), Paint::Solid(Hex(0xFFF4EA)), 0,
           0.8f);  // fingernail
    c.Fill(Rotate(Segment({0.37f, 0.18f}, {0.37f, 0.36f}, 0.014f), pivot, tilt), Paint::Solid(Hex(0xFFFFFF)), 0, 0.55f);
    c.Fill(Rotate(Segment({0.38f, 0.86f}, {0.72f, 0.86f}, 0.01f), pivot, tilt), Paint::Solid(Hex(0xFFFFFF)), 0, 0.5f);
}

// The facets share these named corners, so they meet without gaps and together fill the outline l,
// tl, tr, r, b. The points ml and mr must stay on the line from l to r, and il and ir on the line
// from tl to tr, or the facets would no longer match that outline.
void Gem(SpriteCanvas& c) {
    const vec2 l{0.16f, 0.38f}, tl{0.32f, 0.18f}, tr{0.68f, 0.18f}, r{0.84f, 0.38f}, b{0.5f, 0.86f};
    const vec2 ml{0.38f, 0.38f}, mr{0.62f, 0.38f}, il{0.4f, 0.18f}, ir{0.6f, 0.18f};
    auto whole = Polygon({l, tl, tr, r, b}, 0.01f);
    DropShadow(c, whole);
    c.Fill(Offset(whole, 0.022f), Paint::Solid(Hex(0x0B4F7A)));
    auto facet = [&](std::vector<vec2> pts, uint32_t col) { c.Fill(Polygon(std::move(pts)), Paint::Solid(Hex(col))); };
    facet({l, tl, il, ml}, 0x7FE3FF);
    facet({il, ir, mr, ml}, 0xC4F5FF);
    facet({ir, tr, r, mr}, 0x49C6F0);
    facet({l, ml, b}, 0x2BAAE0);
    facet({ml, mr, b}, 0x63D3F7);
    facet({mr, r, b}, 0x1384C4);
    c.Fill(Outline(whole, 0.004f), Paint::Solid(Hex(0xE8FBFF)), 0, 0.5f);
    c.Fill(Polygon({il + vec2(0.02f, 0.02f), {0.5f, 0.2f}, {0.44f, 0.35f}}), Paint::Solid(Hex(0xFFFFFF)), 0, 0.6f);
    Twinkle(c, {0.3f, 0.25f}, 0.16f);
}

// Samples a heart curve at 96 steps of one turn; the first point is not repeated at the end.
// Before scaling, x runs from -16 to 16. With Heart's centre 0.5 and scale 0.024 the sides land at
// 0.116 and 0.884, the notch (y = 5) at 0.38 and the tip (y = -17) at 0.908.
std::vector<vec2> HeartPoints(vec2 centre, float scale) {
    std::vector<vec2> pts;
    for (int i = 0; i < 96; ++i) {
        const float t = 2 * kPi * float(i) / 96.0f;
        // The sine is negative for half of the turn. A whole-number exponent keeps that sign and
        // gives the left side; a fractional one would produce NaN there.
        const float x = 16 * std::pow(std::sin(t), 3.0f);
        const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        // The curve has y growing upwards and the canvas downwards, hence the minus sign; without
        // it the heart would stand on its head.
        pts.push_back(centre + vec2(x, -y) * scale);
    }
    return pts;
}

void Heart(SpriteCanvas& c) {
    auto heart = Polygon(HeartPoints({0.5f, 0.5f}, 0.024f), 0.005f);
    DropShadow(c, heart);
    Outlined(c, heart, 0x9E1028, Down(heart, 0xFF6B7F, 0xE0243E), 0.02f);
    Gleam(c, {0.32f, 0.33f}, {0.08f, 0.045f}, -0.7f, 0.75f);
    Gleam(c, {0.24f, 0.45f}, {0.02f, 0.02f}, 0, 0.6f);
}

void StarPicture(SpriteCanvas& c) {
    auto star = Star({0.5f, 0.53f}, 0.43f, 0.2f, 5, 0.035f);
    DropShadow(c, star);
    Outlined(c, star, 0xB86400, Down(star, 0xFFE066, 0xFFA600), 0.02f);
    auto inner = Star({0.5f, 0.55f}, 0.25f, 0.12f, 5, 0.02f);
    // The reversed gradient makes the middle look sunken, and the opacity of 0.6 lets the outer
    // star's shading through.
    c.Fill(inner, Down(inner, 0xFFB300, 0xFFD54A), 0, 0.6f);
    Gleam(c, {0.4f, 0.33f}, {0.06f, 0.03f}, -0.6f, 0.8f);
}

void Lock(SpriteCanvas& c) {
    // The inner hole ends at y 0.54 and the cut is at 0.52, so the closed bottom of the ring is
    // removed and two separate legs remain. Their ends are hidden by the body, which starts at
    // 0.45 and is painted afterwards.
    auto shackle = Intersect(
        Subtract(RoundRect({0.5f, 0.36f}, {0.2f, 0.24f}, 0.2f), RoundRect({0.5f, 0.38f}, {0.11f, 0.16f}, 0.11f)),
        RoundRect({0.5f, 0.3f}, {0.3f, 0.22f}, 0));
    auto body = RoundRect({0.5f, 0.66f}, {0.28f, 0.21f}, 0.07f);
    DropShadow(c, Union(shackle, body));
    // Both ends have the same y, so the shading runs only sideways, over the shackle's own width
    // from 0.3 to 0.7, like light on a round bar.
    Outlined(c, shackle, 0x4A5566, Paint::Linear(Hex(0xF2F5FA), Hex(0x9AA6B8), {0.3f, 0}, {0.7f, 0}), 0.02f);
    Outlined(c, body, 0x9C5200, Down(body, 0xFFD54A, 0xF09800), 0.02f);
    c.Fill(RoundRect({0.5f, 0.52f}, {0.26f, 0.03f}, 0.02f), Paint::Solid(Hex(0xFFF0A8)), 0, 0.6f);
    c.Fill(Union(Circle({0.5f, 0.63f}, 0.05f),
                 Polygon({{0.47f, 0.64f}, {0.53f, 0.64f}, {0.55f, 0.76f}, {0.45f, 0.76f}}, 0.01f)),
           Paint::Solid(Hex(0x6A3600)));
}

void Piggy(SpriteCanvas& c) {
    auto body = Ellipse({0.48f, 0.56f}, {0.34f, 0.26f});
    auto legs =
        Union(Union(RoundRect({0.32f, 0.8f}, {0.055f, 0.08f}, 0.03f), RoundRect({0.62f, 0.8f}, {0.055f, 0.08f}, 0.03f)),
              RoundRect({0.46f, 0.8f}, {0.045f, 0.07f}, 0.03f));
    auto ear = Polygon({{0.56f, 0.36f}, {0.62f, 0.2f}, {0.7f, 0.38f}}, 0.02f);
    auto snout = Ellipse({0.82f, 0.58f}, {0.075f, 0.095f});
    auto whole = Union(Union(body, legs), Union(ear, snout));
    DropShadow(c, whole);
    // Painted before the body, whose top at y 0.30 covers the lowest part of the coin, which
    // reaches 0.325.
    auto coin = Circle({0.46f, 0.24f}, 0.085f);  // dropping into the slot
    Outlined(c, coin, 0x9C5200, Down(coin, 0xFFE27A, 0xF0A000), 0.016f);
    c.Fill(Outline(Circle({0.22f, 0.5f}, 0.045f), 0.014f), Paint::Solid(Hex(0xB8466A)));  // curly tail
    Outlined(c, legs, 0xB8466A, Paint::Solid(Hex(0xF27C9E)), 0.018f);
    // The ear is outlined together with the body, but the gradient is measured on the body alone,
    // so the ear above it does not stretch the shading.
    Outlined(c, Union(body, ear), 0xB8466A, Down(body, 0xFFC2D4, 0xF583A6), 0.018f);
    Outlined(c, snout, 0xB8466A, Down(snout, 0xFFB0C6, 0xF27C9E), 0.016f);
    c.Fill(Ellipse({0.8f, 0.545f}, {0.014f, 0.024f}), Paint::Solid(Hex(0xB8466A)));
    c.Fill(Ellipse({0.845f, 0.605f}, {0.014f, 0.024f}), Paint::Solid(Hex(0xB8466A)));
    c.Fill(Circle({0.68f, 0.48f}, 0.028f), Paint::Solid(Hex(0x3A1A26)));
    c.Fill(Circle({0.672f, 0.47f}, 0.009f), Paint::Solid(Hex(0xFFFFFF)));
    c.Fill(Ellipse({0.66f, 0.58f}, {0.04f, 0.022f}), Paint::Solid(Hex(0xFF7FA0)), 0.01f, 0.6f);
    c.Fill(RoundRect({0.46f, 0.33f}, {0.09f, 0.016f}, 0.016f), Paint::Solid(Hex(0x8E2E50)));  // coin slot
    Gleam(c, {0.3f, 0.42f}, {0.08f, 0.035f}, -0.6f, 0.6f);
}

void Gift(SpriteCanvas& c) {
    auto box = RoundRect({0.5f, 0.65f}, {0.29f, 0.22f}, 0.03f);
    auto lid = RoundRect({0.5f, 0.42f}, {0.34f, 0.075f}, 0.03f);
    // The bow: two loops leaning out from a knot, and two short ribbon ends.
    auto loopL = Rotate(Subtract(Ellipse({0.35f, 0.25f}, {0.15f, 0.09f}), Ellipse({0.37f, 0.26f}, {0.075f, 0.035f})),
                        {0.5f, 0.32f}, 0.35f);
    // Mirror image of the left loop about x = 0.5: 0.35 becomes 0.65, 0.37 becomes 0.63 and the
    // angle changes sign. Edit both together to keep the bow symmetrical.
    auto loopR = Rotate(Subtract(Ellipse({0.65f, 0.25f}, {0.15f, 0.09f}), Ellipse({0.63f, 0.26f}, {0.075f, 0.035f})),
                        {0.5f, 0.32f}, -0.35f);
    DropShadow(c, Union(box, lid));
    Outlined(c, Union(loopL, loopR), 0x9C5200, Down(Union(loopL, loopR), 0xFFE066, 0xF2A900), 0.018f);
    Outlined(c, box, 0x8E1424, Down(box, 0xFF5D66, 0xD92B3A), 0.02f);
    auto ribbon = RoundRect({0.5f, 0.65f}, {0.06f, 0.22f}, 0);
    c.Fill(ribbon, Down(ribbon, 0xFFD54A, 0xF2A900));
    // A blurred dark strip just under the lid's lower edge at y 0.495, acting as the lid's shadow
    // on the box. It has to come after the box and its ribbon and before the lid.
    c.Fill(RoundRect({0.5f, 0.53f}, {0.29f, 0.03f}, 0), Paint::Solid(Hex(0x8E1424)), 0.02f, 0.35f);
    Outlined(c, lid, 0x8E1424, Down(lid, 0xFF7A80, 0xE8384A), 0.02f);
    auto lidRibbon = RoundRect({0.5f, 0.42f}, {0.065f, 0.075f}, 0);
    c.Fill(lidRibbon, Down(lidRibbon, 0xFFE27A, 0xF5B800));
    auto knot = RoundRect({0.5f, 0.32f}, {0.055f, 0.045f}, 0.03f);
    Outlined(c, knot, 0x9C5200, Down(knot, 0xFFE27A, 0xF2A900), 0.016f);
    Gleam(c, {0.3f, 0.39f}, {0.06f, 0.018f}, 0, 0.55f);
    Gleam(c, {0.3f, 0.6f}, {0.018f, 0.08f}, 0, 0.25f);
}

// White, shaded pictures meant for tinting.
template <class S>
void WhiteIcon(SpriteCanvas& c, const S& s) {
    // Takes the finished silhouette as one shape, so callers join their parts first; outline and
    // gradient then run over the whole icon and not over each part.
    DropShadow(c, s, 0.03f, 0.3f);
    c.Fill(Offset(s, 0.016f), Paint::Solid(Hex(0xC8CED8)));
    c.Fill(s, Down(s, 0xFFFFFF, 0xE4E8EF));
}

void Arrow(SpriteCanvas& c) {
    WhiteIcon(
        c,
        Polygon(
            {{0.14f, 0.4f}, {0.52f, 0.4f}, {0.52f, 0.2f}, {0.88f, 0.5f}, {0.52f, 0.8f}, {0.52f, 0.6f}, {0.14f, 0.6f}},
            0.035f));
}

// Both strokes share the point (0.41, 0.71) and the radius 0.08, so the corner is rounded and has
// no notch.
void Check(SpriteCanvas& c) {
    WhiteIcon(c, Union(Segment({0.2f, 0.5f}, {0.41f, 0.71f}, 0.08f), Segment({0.41f, 0.71f}, {0.8f, 0.28f}, 0.08f)));
}

void Close(SpriteCanvas& c) {
    WhiteIcon(c, Union(Segment({0.25f, 0.25f}, {0.75f, 0.75f}, 0.08f), Segment({0.75f, 0.25f}, {0.25f, 0.75f}, 0.08f)));
}

void Play(SpriteCanvas& c) { WhiteIcon(c, Polygon({{0.3f, 0.18f}, {0.82f, 0.5f}, {0.3f, 0.82f}}, 0.05f)); }

void Gear(SpriteCanvas& c) {
    auto ringShape = Circle({0.5f, 0.5f}, 0.28f);
    // One bar through the centre makes two opposite teeth, so four bars at steps of 45 degrees
    // make eight. They reach 0.4 from the centre and stand out 0.12 beyond the disc.
    auto teeth = RoundRect({0.5f, 0.5f}, {0.07f, 0.4f}, 0.025f);
    auto g1 = Union(teeth, Rotate(teeth, {0.5f, 0.5f}, kPi / 4));
    auto g2 = Union(Rotate(teeth, {0.5f, 0.5f}, kPi / 2), Rotate(teeth, {0.5f, 0.5f}, 3 * kPi / 4));
    // The hub hole is cut last because the bars cross the centre and would fill it again.
    WhiteIcon(c, Subtract(Union(ringShape, Union(g1, g2)), Circle({0.5f, 0.5f}, 0.12f)));
}

void Hat(SpriteCanvas& c) {
    // The rectangle ends at y 0.62 and cuts the ellipse there, leaving a dome with a flat bottom.
    // The crown is painted after the brim, so that bottom edge lies over it.
    auto crown = Intersect(Ellipse({0.46f, 0.58f}, {0.3f, 0.3f}), RoundRect({0.46f, 0.4f}, {0.4f, 0.22f}, 0));
    auto brim = Ellipse({0.66f, 0.62f}, {0.28f, 0.075f}, -0.08f);
    DropShadow(c, Union(crown, brim));
    Outlined(c, brim, 0x123E8C, Down(brim, 0x3F86F0, 0x1F5FCC), 0.02f);
    Outlined(c, crown, 0x123E8C, Down(crown, 0x6BB6FF, 0x2F7AE8), 0.02f);
    // Only the part of the thin ellipse line inside the crown is kept, which gives two curved
    // seams that stop at the hat's edge.
    c.Fill(Intersect(Outline(Ellipse({0.46f, 0.62f}, {0.16f, 0.32f}), 0.006f), crown), Paint::Solid(Hex(0x1F5FCC)));
    c.Fill(RoundRect({0.46f, 0.56f}, {0.3f, 0.03f}, 0), Paint::Solid(Hex(0xFFFFFF)), 0, 0.9f);  // band
    c.Fill(Circle({0.46f, 0.28f}, 0.035f), Paint::Solid(Hex(0x1F5FCC)));
    Gleam(c, {0.33f, 0.4f}, {0.07f, 0.03f}, -0.9f, 0.55f);
}

void Shirt(SpriteCanvas& c) {
    auto shirt = Subtract(Polygon({{0.36f, 0.16f},
                                   {0.64f, 0.16f},
                                   {0.84f, 0.25f},
                                   {0.95f, 0.45f},
                                   {0.8f, 0.52f},
                                   {0.76f, 0.46f},
                                   {0.76f, 0.86f},
                                   {0.24f, 0.86f},
                                   {0.24f, 0.46f},
                                   {0.2f, 0.52f},
                                   {0.05f, 0.45f},
                                   {0.16f, 0.25f}},
                                  0.025f),
                          Circle({0.5f, 0.12f}, 0.1f));
    DropShadow(c, shirt);
    Outlined(c, shirt, 0x9E2A12, Down(shirt, 0xFF8A55, 0xE8452C), 0.02f);
    // The ring is centred on the neckline's circle and slightly larger, and it is limited to the
    // shirt, so only the arc lying on cloth remains as a collar.
    c.Fill(Intersect(Outline(Circle({0.5f, 0.12f}, 0.125f), 0.018f), shirt), Paint::Solid(Hex(0xFFD0B0)));
    auto star = Star({0.5f, 0.55f}, 0.12f, 0.055f, 5, 0.01f);
    c.Fill(star, Paint::Solid(Hex(0xFFFFFF)), 0, 0.9f);
    c.Fill(Segment({0.24f, 0.47f}, {0.24f, 0.84f}, 0.008f), Paint::Solid(Hex(0xB83820)), 0, 0.6f);
    c.Fill(Segment({0.76f, 0.47f}, {0.76f, 0.84f}, 0.008f), Paint::Solid(Hex(0xB83820)), 0, 0.6f);
    Gleam(c, {0.33f, 0.3f}, {0.06f, 0.025f}, -0.5f, 0.45f);
}

void Shoes(SpriteCanvas& c) {
    auto upper = Polygon({{0.12f, 0.66f},
                          {0.14f, 0.34f},
                          {0.3f, 0.3f},
                          {0.4f, 0.44f},
                          {0.62f, 0.5f},
                          {0.84f, 0.56f},
                          {0.92f, 0.66f},
                          {0.9f, 0.72f},
                          {0.12f, 0.72f}},
                         0.035f);
    auto sole = RoundRect({0.52f, 0.75f}, {0.42f, 0.055f}, 0.05f);
    DropShadow(c, Union(upper, sole));
    Outlined(c, upper, 0x0E6E48, Down(upper, 0x5BEAAE, 0x1FAF74), 0.02f);
    c.Fill(Polygon({{0.3f, 0.62f}, {0.55f, 0.52f}, {0.66f, 0.54f}, {0.4f, 0.66f}}, 0.015f), Paint::Solid(Hex(0xFFFFFF)),
           0,
           0.9f);  // stripe
    // Painted after the upper so that it covers the upper's bottom edge: the sole starts at y
    // 0.695 and the upper ends at about 0.72.
    Outlined(c, sole, 0x6B7585, Down(sole, 0xFFFFFF, 0xD5DAE2), 0.018f);
    // Three laces, each 0.07 further right and 0.035 lower than the one before, so that they
    // follow the slope of the shoe.
    for (int i = 0; i < 3; ++i) {
        const float x = 0.33f + 0.07f * float(i);
        c.Fill(Segment({x, 0.4f + 0.035f * float(i)}, {x + 0.05f, 0.43f + 0.035f * float(i)}, 0.013f),
               Paint::Solid(Hex(0xFFFFFF)));
    }
    Gleam(c, {0.2f, 0.45f}, {0.02f, 0.07f}, 0.1f, 0.5f);
}

void TrailPicture(SpriteCanvas& c) {
    const std::array<uint32_t, 3> colours{0xFF5FA2, 0xFFD23F, 0x3FD0FF};
    for (int i = 0; i < 3; ++i) {
        // The offsets are -0.13, 0 and 0.13, so the stripes lie side by side. The middle one has
        // radius 0.045 and the outer ones 0.039.
        const float off = (float(i) - 1) * 0.13f;
        const vec2 a{0.12f + off * 0.5f, 0.8f + off}, b{0.72f + off * 0.5f, 0.3f + off};
        c.Fill(Segment(a, b, 0.045f - 0.006f * std::abs(float(i) - 1)),
               Paint::Linear(Hex(colours[i], 0), Hex(colours[i], 1), a, b));
    }
    Twinkle(c, {0.78f, 0.22f}, 0.3f);
    Twinkle(c, {0.9f, 0.45f}, 0.12f);
}

void Crown(SpriteCanvas& c) {
    auto crown = Polygon(
        {{0.16f, 0.36f}, {0.34f, 0.52f}, {0.5f, 0.26f}, {0.66f, 0.52f}, {0.84f, 0.36f}, {0.78f, 0.76f}, {0.22f, 0.76f}},
        0.02f);
    DropShadow(c, crown);
    // The balls come before the crown, so that its points cover their lower parts and they seem to
    // sit on the tips.
    for (vec2 p : {vec2{0.16f, 0.34f}, vec2{0.5f, 0.23f}, vec2{0.84f, 0.34f}}) {
        Outlined(c, Circle(p, 0.045f), 0x9C5200, Paint::Solid(Hex(0xFFE066)), 0.016f);
    }
    Outlined(c, crown, 0x9C5200, Down(crown, 0xFFE066, 0xF5A300), 0.02f);
    c.Fill(RoundRect({0.5f, 0.7f}, {0.28f, 0.04f}, 0.02f), Paint::Solid(Hex(0xE89400)), 0, 0.8f);
    c.Fill(Circle({0.5f, 0.56f}, 0.05f), Paint::Solid(Hex(0xFF4F7A)));
    c.Fill(Circle({0.33f, 0.62f}, 0.035f), Paint::Solid(Hex(0x3FC8FF)));
    c.Fill(Circle({0.67f, 0.62f}, 0.035f), Paint::Solid(Hex(0x3FC8FF)));
    Gleam(c, {0.3f, 0.48f}, {0.05f, 0.02f}, -0.7f, 0.6f);
}

void Sparkle(SpriteCanvas& c) { Twinkle(c, {0.5f, 0.5f}, 0.92f); }

void Glow(SpriteCanvas& c) {
    // The paint reaches zero opacity at 0.48, exactly the circle's radius. If the circle were
    // smaller, its edge would show as a hard rim.
    c.Fill(Circle({0.5f, 0.5f}, 0.48f), Paint::Radial(Hex(0xFFFFFF, 1), Hex(0xFFFFFF, 0), {0.5f, 0.5f}, 0.48f));
}

// A loudspeaker with two sound waves: the sound toggle.
void Speaker(SpriteCanvas& c) {
    auto body =
        Polygon({{0.14f, 0.38f}, {0.32f, 0.38f}, {0.54f, 0.2f}, {0.54f, 0.8f}, {0.32f, 0.62f}, {0.14f, 0.62f}}, 0.03f);
    // Keeps only what lies right of x = 0.6, which turns the two full rings below into arcs that
    // start clear of the loudspeaker's edge at about 0.54.
    auto right = RoundRect({0.8f, 0.5f}, {0.2f, 0.45f}, 0);
    auto wave1 = Intersect(Outline(Circle({0.5f, 0.5f}, 0.17f), 0.035f), right);
    auto wave2 = Intersect(Outline(Circle({0.5f, 0.5f}, 0.3f), 0.035f), right);
    WhiteIcon(c, Union(body, Union(wave1, wave2)));
}

// Two beamed eighth notes: the music toggle.
void Note(SpriteCanvas& c) {
    auto heads = Union(Ellipse({0.3f, 0.72f}, {0.11f, 0.08f}, -0.4f), Ellipse({0.68f, 0.64f}, {0.11f, 0.08f}, -0.4f));
    auto stems = Union(Segment({0.39f, 0.7f}, {0.39f, 0.26f}, 0.03f), Segment({0.77f, 0.62f}, {0.77f, 0.18f}, 0.03f));
    // The beam's sides at 0.36 and 0.80 match the outer edges of the stems, 0.39 - 0.03 and 0.77 +
    // 0.03, and its slope follows their tops. Move stems and beam together.
    auto beam = Polygon({{0.36f, 0.22f}, {0.8f, 0.12f}, {0.8f, 0.24f}, {0.36f, 0.34f}});
    WhiteIcon(c, Union(heads, Union(stems, beam)));
}

// A red bar across an icon: what is switched off.
void Slash(SpriteCanvas& c) {
    // Nothing but the bar and its dark border is painted, so the icon it is laid over stays
    // visible on both sides.
    auto bar = Segment({0.2f, 0.2f}, {0.8f, 0.8f}, 0.055f);
    c.Fill(Offset(bar, 0.03f), Paint::Solid(Hex(0x1B1F3A)));
    c.Fill(bar, Paint::Solid(Hex(0xFF4F5E)));
}

void CirclePicture(SpriteCanvas& c) { c.Fill(Circle({0.5f, 0.5f}, 0.48f), Paint::Solid(Hex(0xFFFFFF))); }

// Picture functions must have exactly this signature to go in the table; helpers with further
// parameters, even defaulted ones, do not fit the pointer.
struct Entry {
    std::string_view name;
    void (*draw)(SpriteCanvas&);
};

// The size has to match the number of rows. Too many rows do not compile, but too few would leave
// entries with an empty name and a null function. Names should be unique, since Draw stops at the
// first match.
constexpr std::array<Entry, 32> kPictures{{
    {"coin", Coin},
    {"key", Key},
    {"chest", ChestClosed},
    {"chest_open", ChestOpen},
    {"hand", Hand},
    {"gem", Gem},
    {"heart", Heart},
    {"star", StarPicture},
    {"lock", Lock},
    {"piggy_bank", Piggy},
    {"gift", Gift},
    {"arrow", Arrow},
    {"check", Check},
    {"hat", Hat},
    {"shirt", Shirt},
    {"shoes", Shoes},
    {"trail", TrailPicture},
    {"crown", Crown},
    {"close", Close},
    {"play", Play},
    {"gear", Gear},
    {"sparkle", Sparkle},
    {"glow", Glow},
    {"circle", CirclePicture},
    {"speaker", Speaker},
    {"note", Note},
    {"slash", Slash},
    {"chest_front", ChestFront},
    {"chest_hollow", ChestHollow},
    {"chest_lid_top", ChestLidTop},
    {"chest_lid_front", ChestLidFront},
    {"chest_lid_under", ChestLidUnder},
}};

constexpr auto kNames = [] {
    std::array<std::string_view, kPictures.size()> n{};
    for (size_t i = 0; i < kPictures.size(); ++i) n[i] = kPictures[i].name;
    return n;
}();
static_assert(kNames == art::kSprites, "the pictures drawn here are the ones engine/graphics/ArtNames.h lists");

}  // namespace

// The span refers to a constant with static lifetime, so callers may keep it for as long as the
// program runs.
std::span<const std::string_view> SpriteArt::Names() { return kNames; }

int SpriteArt::CellsWide(std::string_view name) {
    // This list is separate from the picture table: a new piece that needs two cells must be added
    // here too, or it gets one. An unknown name also yields 1.
    for (std::string_view wide : {"chest_front", "chest_hollow", "chest_lid_top", "chest_lid_front", "chest_lid_under"})
        if (name == wide) return 2;
    return 1;
}

bool SpriteArt::Draw(std::string_view name, SpriteCanvas& canvas) {
    // Compares exactly, including case. If no entry matches, the canvas is left untouched and the
    // result is false.
    for (const Entry& e : kPictures) {
        if (e.name == name) {
            e.draw(canvas);
            return true;
        }
    }
    return false;
}

}  // namespace tf
