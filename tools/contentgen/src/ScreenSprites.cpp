// The pictures of the level screens, drawn as flat shapes: the label's backing pill, the round
// retry button, the spinning clear emblem, the fail mark, the next button, the replay dot, the
// damage flash's vignette, the settings gear and the vibration switch. Tints come from the scene; most
// pictures are white where they are to be tinted.
#include <cmath>

#include "contentgen/Content.h"
#include "contentgen/SpritePainter.h"

namespace contentgen {
namespace {

using engine::Color;
using engine::Vector2;
namespace s = shapes;

const Color kWhite{1, 1, 1, 1};
const Color kGold{1.0f, 0.78f, 0.2f, 1};
const Color kDeepGold{0.85f, 0.5f, 0.08f, 1};
const Color kInk{0.08f, 0.09f, 0.13f, 1};

// A pill drawn at the size it is shown, so its round ends stay round.
std::string Pill(int width, int height) {
    SpritePainter painter(width, height);
    Vector2 half{width * 0.5f, height * 0.5f};
    painter.Fill(
        [half](Vector2 p) {
            return s::RoundedBox(p, half, half - Vector2{2, 2}, half.y - 2);
        },
        kWhite);
    return painter.Png();
}

// A dark disc with a white rim and a circular arrow turning clockwise.
std::string RetryButton() {
    SpritePainter painter(192, 192);
    Vector2 c{96, 96};
    painter.Fill([c](Vector2 p) { return s::Circle(p, c, 92); }, Color(kWhite.r, kWhite.g, kWhite.b, 0.95f));
    painter.Fill([c](Vector2 p) { return s::Circle(p, c, 84); }, Color(kInk.r, kInk.g, kInk.b, 0.85f));
    // Clockwise from the upper right, round the bottom, to the top, where the head points on.
    painter.Fill([c](Vector2 p) { return s::Arc(p, c, 44, 15, -20, 270); }, kWhite);
    float radians = 270.0f * engine::Mathf::PI / 180.0f;
    Vector2 end = c + Vector2{std::cos(radians), std::sin(radians)} * 44.0f;
    Vector2 onward{-std::sin(radians), std::cos(radians)};
    Vector2 out{std::cos(radians), std::sin(radians)};
    std::vector<Vector2> head{end + onward * 22.0f, end - onward * 6.0f + out * 22.0f,
                              end - onward * 6.0f - out * 22.0f};
    painter.Fill([head](Vector2 p) { return s::Polygon(p, head); }, kWhite);
    return painter.Png();
}

// A gold medal: sixteen rays around a rimmed disc with a white star.
std::string ClearEmblem() {
    SpritePainter painter(640, 640);
    Vector2 c{320, 320};
    std::vector<Vector2> rays = s::StarCorners(c, 312, 196, 16);
    painter.Fill([rays](Vector2 p) { return s::Polygon(p, rays); }, Color(1.0f, 0.9f, 0.45f, 0.9f));
    painter.Fill([c](Vector2 p) { return s::Circle(p, c, 212); }, kDeepGold);
    painter.Fill([c](Vector2 p) { return s::Circle(p, c, 192); }, kGold);
    painter.Fill([c](Vector2 p) { return std::abs(s::Circle(p, c, 172)) - 4; }, Color(1, 0.95f, 0.7f, 1));
    std::vector<Vector2> star = s::StarCorners(c + Vector2{0, 6}, 128, 54, 5);
    painter.Fill([star](Vector2 p) { return s::Polygon(p, star); }, kWhite);
    return painter.Png();
}

// A dark red disc with a white rim and a white cross.
std::string FailMark() {
    SpritePainter painter(480, 480);
    Vector2 c{240, 240};
    painter.Fill([c](Vector2 p) { return s::Circle(p, c, 230); }, kWhite);
    painter.Fill([c](Vector2 p) { return s::Circle(p, c, 214); }, Color(0.62f, 0.1f, 0.14f, 1));
    painter.Fill(
        [c](Vector2 p) {
            return s::Capsule(p, c + Vector2{-95, -95}, c + Vector2{95, 95}, 52);
        },
        kWhite);
    painter.Fill(
        [c](Vector2 p) {
            return s::Capsule(p, c + Vector2{95, -95}, c + Vector2{-95, 95}, 52);
        },
        kWhite);
    return painter.Png();
}

// An orange rounded button with a darker lip below and a chevron at the right end.
std::string NextButton() {
    SpritePainter painter(520, 180);
    painter.Fill(
        [](Vector2 p) {
            return s::RoundedBox(p, {260, 92}, {256, 86}, 64);
        },
        Color(0.78f, 0.33f, 0.05f, 1));
    painter.Fill(
        [](Vector2 p) {
            return s::RoundedBox(p, {260, 84}, {256, 80}, 62);
        },
        Color(1.0f, 0.56f, 0.14f, 1));
    painter.Fill([](Vector2 p) { return s::Capsule(p, {432, 58}, {462, 84}, 16); }, kWhite);
    painter.Fill([](Vector2 p) { return s::Capsule(p, {462, 84}, {432, 110}, 16); }, kWhite);
    return painter.Png();
}

// A blue pill, the same height as the replay badge beside it.
std::string SaveButton() {
    SpritePainter painter(200, 96);
    painter.Fill(
        [](Vector2 p) {
            return s::RoundedBox(p, {100, 48}, {98, 46}, 44);
        },
        Color(0.1f, 0.36f, 0.7f, 1));
    painter.Fill(
        [](Vector2 p) {
            return s::RoundedBox(p, {100, 44}, {96, 42}, 42);
        },
        Color(0.2f, 0.55f, 0.95f, 1));
    return painter.Png();
}

std::string Dot() {
    SpritePainter painter(64, 64);
    painter.Fill([](Vector2 p) { return s::Circle(p, {32, 32}, 28); }, kWhite);
    return painter.Png();
}

// Clear in the middle, rising to opaque at the edges and corners: tinted red, the screen's
// rim flushes while the fighter stays visible.
std::string FlashVignette() {
    SpritePainter painter(256, 256);
    painter.Shade([](Vector2 p) {
        float x = (p.x - 128.0f) / 128.0f, y = (p.y - 128.0f) / 128.0f;
        float r = std::sqrt(x * x + y * y) / std::sqrt(2.0f);
        float t = std::clamp((r - 0.25f) / 0.6f, 0.0f, 1.0f);
        return Color(1, 1, 1, 0.35f + 0.65f * t * t * (3 - 2 * t));
    });
    return painter.Png();
}

// A dark disc with a white rim and a white cog: eight teeth round a ring.
std::string Gear() {
    SpritePainter painter(160, 160);
    Vector2 c{80, 80};
    painter.Fill([c](Vector2 p) { return s::Circle(p, c, 76); }, Color(kWhite.r, kWhite.g, kWhite.b, 0.95f));
    painter.Fill([c](Vector2 p) { return s::Circle(p, c, 69); }, Color(kInk.r, kInk.g, kInk.b, 0.85f));
    for (int tooth = 0; tooth < 8; ++tooth) {
        float radians = tooth * engine::Mathf::PI / 4.0f;
        Vector2 out{std::cos(radians), std::sin(radians)};
        painter.Fill([c, out](Vector2 p) { return s::Capsule(p, c + out * 30.0f, c + out * 44.0f, 15); },
                     kWhite);
    }
    painter.Fill([c](Vector2 p) { return std::abs(s::Circle(p, c, 29)) - 9; }, kWhite);
    return painter.Png();
}

// A switch: a pill with its knob to the right and a green track when on, to the left and grey
// when off; a phone with two shake marks on the knob side says what it switches.
std::string VibrationSwitch(bool on) {
    SpritePainter painter(240, 150);
    Color track = on ? Color(0.22f, 0.7f, 0.4f, 1) : Color(0.4f, 0.42f, 0.47f, 1);
    painter.Fill([](Vector2 p) { return s::RoundedBox(p, {120, 75}, {112, 52}, 52); }, track);
    Vector2 knob{on ? 172.0f : 68.0f, 75.0f};
    painter.Fill([knob](Vector2 p) { return s::Circle(p, knob, 44); }, kWhite);
    painter.Fill([knob](Vector2 p) { return s::RoundedBox(p, knob, {13, 22}, 4); }, track);
    painter.Fill([knob](Vector2 p) { return s::RoundedBox(p, knob, {8, 16}, 2); }, kWhite);
    if (on) {
        for (float side : {-1.0f, 1.0f})
            painter.Fill(
                [knob, side](Vector2 p) {
                    return s::Capsule(p, knob + Vector2{side * 22, -12}, knob + Vector2{side * 22, 12}, 5);
                },
                track);
    }
    return painter.Png();
}

}  // namespace

std::vector<GeneratedFile> LevelScreenSprites() {
    return {
        {"Sprites/ui_label_back.png", Pill(600, 140)},
        {"Sprites/ui_badge_back.png", Pill(200, 96)},
        {"Sprites/ui_retry.png", RetryButton()},
        {"Sprites/ui_clear_emblem.png", ClearEmblem()},
        {"Sprites/ui_fail_mark.png", FailMark()},
        {"Sprites/ui_next_button.png", NextButton()},
        {"Sprites/ui_dot.png", Dot()},
        {"Sprites/ui_save_button.png", SaveButton()},
        {"Sprites/ui_flash.png", FlashVignette()},
        {"Sprites/ui_gear.png", Gear()},
        {"Sprites/ui_vibration_on.png", VibrationSwitch(true)},
        {"Sprites/ui_vibration_off.png", VibrationSwitch(false)},
    };
}

}  // namespace contentgen
