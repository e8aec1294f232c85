// Where the blocks' levels break, on pictures made here whose break is known:
// a smooth photo with texture, as a 4:2:0 picture (a 2 x 2 luminance MCU and
// one block of each chroma component), damaged in the ways a decoder that
// reads out of step leaves it. The break may be placed a little early, never
// after the first damaged MCU, and not far before it.
#include "analysis/damagestart.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

using DamageStart::TComponentLevels;

constexpr size_t MCUsPerRow = 24, MCURows = 16;

// A picture's levels: gentle slopes with some texture in luminance, flatter
// chroma.
std::vector<TComponentLevels> SmoothPicture()
{
    std::mt19937 random(7);
    std::vector<TComponentLevels> components;
    for (int c = 0; c < 3; ++c) {
        TComponentLevels component;
        component.H = component.V = c == 0 ? 2 : 1;
        component.Width = MCUsPerRow * size_t(component.H);
        const size_t rows = MCURows * size_t(component.V);
        for (size_t y = 0; y < rows; ++y) {
            for (size_t x = 0; x < component.Width; ++x) {
                const int texture = c == 0 ? int(random() % 49) - 24 : int(random() % 9) - 4;
                component.Levels.push_back(int32_t(200 + 6 * x + 4 * y) / (c + 1) + texture);
                component.Filled.push_back(0);
            }
        }
        components.push_back(component);
    }
    return components;
}

// The index of every block of Component at or after MCU First, in decoding order.
void ForBlocksFrom(TComponentLevels& Component, size_t First, const std::function<void(size_t)>& Change)
{
    const size_t h = size_t(Component.H), v = size_t(Component.V);
    for (size_t at = 0; at < Component.Levels.size(); ++at) {
        const size_t y = at / Component.Width, x = at % Component.Width;
        if ((y / v) * MCUsPerRow + x / h >= First)
            Change(at);
    }
}

struct TBreak {
    const char* Name;
    std::function<void(std::vector<TComponentLevels>&, size_t First)> Damage;
};

const TBreak Breaks[] = {
    // One level difference read wrong: every later level of the component is off by as much.
    {"luminance shifted", [](auto& Picture, size_t First) {
         ForBlocksFrom(Picture[0], First, [&](size_t at) { Picture[0].Levels[at] += 96; });
     }},
    {"one chroma component shifted a little", [](auto& Picture, size_t First) {
         ForBlocksFrom(Picture[2], First, [&](size_t at) { Picture[2].Levels[at] -= 40; });
     }},
    // Read out of step for good: each level difference is noise, of any size
    // the code allows, so the levels wander off.
    {"levels wander", [](auto& Picture, size_t First) {
         std::mt19937 random(11);
         for (TComponentLevels& component : Picture) {
             int32_t drift = 0;
             ForBlocksFrom(component, First, [&](size_t at) {
                 drift += int32_t(random() % 4001) - 2000;
                 component.Levels[at] += drift;
             });
         }
     }},
    // Zero bytes decode to level differences of 0 and blocks with every AC
    // coefficient set; the level stays that of the block before.
    {"zeroed run", [](auto& Picture, size_t First) {
         for (TComponentLevels& component : Picture) {
             int32_t level = 0;
             bool started = false;
             ForBlocksFrom(component, First, [&](size_t at) {
                 if (!started)
                     level = component.Levels[at > 0 ? at - 1 : at];
                 started = true;
                 component.Levels[at] = level;
                 component.Filled[at] = 1;
             });
         }
     }},
};

TEST(DamageStart, BreakIsFoundAtOrJustBeforeTheFirstDamagedMCU)
{
    for (const TBreak& damage : Breaks) {
        for (const size_t first : {MCUsPerRow * 3 + 10, MCUsPerRow * 8, MCUsPerRow * 11 + 23}) {
            std::vector<TComponentLevels> picture = SmoothPicture();
            damage.Damage(picture, first);
            const size_t found = DamageStart::FirstBrokenMCU(picture, MCUsPerRow, MCURows).MCU;
            EXPECT_LE(found, first) << damage.Name << " from MCU " << first;
            EXPECT_GE(found + MCUsPerRow / 2, first) << damage.Name << " from MCU " << first;
        }
    }
}

// The photo's own edges can be stronger than the damage: the earliest clear
// break counts, not the strongest (of an edge some times stronger still, the
// damage is taken for the photo's texture, which a real photo's is not).
TEST(DamageStart, AStrongerEdgeFurtherDownDoesNotHideTheBreak)
{
    std::vector<TComponentLevels> picture = SmoothPicture();
    const size_t first = MCUsPerRow * 4 + 5;
    Breaks[0].Damage(picture, first);
    TComponentLevels& luminance = picture[0];
    for (size_t at = 12 * 2 * luminance.Width; at < luminance.Levels.size(); ++at)
        luminance.Levels[at] += 200;
    const size_t found = DamageStart::FirstBrokenMCU(picture, MCUsPerRow, MCURows).MCU;
    EXPECT_LE(found, first);
    EXPECT_GE(found + MCUsPerRow / 2, first);
}

// A level read wrong while the decoder stays in step shifts every later block
// by the same amount, often by less than the photo's own edges further down
// change by; its seam, from its MCU to the end of the row and on in the next
// row up to the same MCU, is what no edge makes, however strong the edges.
TEST(DamageStart, AShiftFarWeakerThanAnEdgeFurtherDownIsFound)
{
    for (const size_t first : {MCUsPerRow * 4 + 5, MCUsPerRow * 6 + 17}) {
        std::vector<TComponentLevels> picture = SmoothPicture();
        Breaks[0].Damage(picture, first);
        TComponentLevels& luminance = picture[0];
        for (size_t at = 12 * 2 * luminance.Width; at < luminance.Levels.size(); ++at)
            luminance.Levels[at] += 2000 + int32_t(at % luminance.Width) * 40;
        const size_t found = DamageStart::FirstBrokenMCU(picture, MCUsPerRow, MCURows).MCU;
        EXPECT_LE(found, first) << "from MCU " << first;
        EXPECT_GE(found + MCUsPerRow / 2, first) << "from MCU " << first;
    }
}

// Levels shifted from the start of a row on show no seam within a row: the
// steps of the next row mirror them, a row late. Beside a far stronger edge
// further down, which hides the shift itself, the break is placed no later
// than the row where the shift begins.
TEST(DamageStart, AShiftFromTheStartOfARowIsPlacedNoLaterThanThatRow)
{
    for (const size_t row : {size_t(3), size_t(7)}) {
        std::vector<TComponentLevels> picture = SmoothPicture();
        Breaks[0].Damage(picture, row * MCUsPerRow);
        TComponentLevels& luminance = picture[0];
        for (size_t at = 12 * 2 * luminance.Width; at < luminance.Levels.size(); ++at)
            luminance.Levels[at] += 2000 + int32_t(at % luminance.Width) * 40;
        EXPECT_LE(DamageStart::FirstBrokenMCU(picture, MCUsPerRow, MCURows).MCU, row * MCUsPerRow) << "row " << row;
    }
}

// A break is confirmed only where a sign that a photo's own edges do not give
// lies near it: a seam, a slip or a block no picture makes. An edge across
// the whole width, like a horizon, is a shift of the levels and nothing more.
TEST(DamageStart, OnlyABreakWithASureSignIsConfirmed)
{
    std::vector<TComponentLevels> horizon = SmoothPicture();
    for (TComponentLevels& component : horizon)
        for (size_t at = 9 * size_t(component.V) * component.Width; at < component.Levels.size(); ++at)
            component.Levels[at] -= 300;
    const DamageStart::TBreak edge = DamageStart::FirstBrokenMCU(horizon, MCUsPerRow, MCURows);
    EXPECT_FALSE(edge.Confirmed) << "at MCU " << edge.MCU;
    for (const TBreak& damage : Breaks) {
        std::vector<TComponentLevels> picture = SmoothPicture();
        damage.Damage(picture, MCUsPerRow * 5 + 9);
        EXPECT_TRUE(DamageStart::FirstBrokenMCU(picture, MCUsPerRow, MCURows).Confirmed) << damage.Name;
    }
}

TEST(DamageStart, NothingDecodedHasNoBreak)
{
    EXPECT_EQ(DamageStart::FirstBrokenMCU({}, 0, 0).MCU, 0u);
    EXPECT_EQ(DamageStart::FirstBrokenMCU(SmoothPicture(), MCUsPerRow, 0).MCU, 0u);
}

} // namespace
