/*
 * Keeps the paint table once and derives the plain colour list and the shared asset from it, so
 * index i means the same paint in all three. Each is built on its first call and then kept: Asset
 * calls Colors, which calls Paints, so the order of first use does not matter.
 */
#include "content/assets/Palette.h"

#include "game/ColorsData.h"

namespace velbrook::content {

namespace {

// sRGB 0..255 as the artists picked them, stored as 0..1.
constexpr engine::Color Rgb(int r, int g, int b) {
    // Plain division with no gamma conversion and no clamping, so arguments must stay in 0..255:
    // 255 gives 1.0 and 51 gives 0.2. Alpha is fixed at opaque.
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
            static_cast<float>(b) / 255.0f, 1.0f};
}

}  // namespace

const std::vector<Palette::Paint>& Palette::Paints() {
    // A paint's place in this list is its number, counted from 0: Arctic White is 0, Burgundy 13,
    // Teal 15. Inserting or reordering would repaint whatever refers to a paint by number, so add
    // new ones at the end and raise PAINT_COUNT in the header with them.
    static const std::vector<Paint> paints{
        {"Arctic White", Rgb(236, 238, 240)},   {"Signal Red", Rgb(196, 30, 36)},
        {"Pacific Blue", Rgb(28, 86, 160)},     {"Graphite", Rgb(62, 66, 72)},
        {"Glacier Silver", Rgb(178, 184, 190)}, {"Forest Green", Rgb(34, 92, 58)},
        {"Sand Beige", Rgb(200, 178, 140)},     {"Midnight Blue", Rgb(22, 34, 72)},
        {"Sunset Orange", Rgb(232, 110, 28)},   {"Racing Yellow", Rgb(246, 200, 20)},
        {"Obsidian Black", Rgb(16, 16, 18)},    {"Copper", Rgb(176, 98, 58)},
        {"Ice Blue", Rgb(150, 196, 226)},       {"Burgundy", Rgb(110, 20, 40)},
        {"Lime", Rgb(150, 210, 40)},            {"Teal", Rgb(20, 140, 140)},
        {"Violet", Rgb(104, 56, 160)},          {"Rose", Rgb(226, 120, 150)},
        {"Olive", Rgb(110, 116, 58)},           {"Slate", Rgb(92, 110, 124)},
        {"Champagne", Rgb(218, 200, 160)},      {"Cherry", Rgb(160, 16, 40)},
        {"Cobalt", Rgb(0, 72, 186)},            {"Mint", Rgb(150, 220, 190)},
        {"Bronze", Rgb(140, 108, 60)},          {"Magenta", Rgb(200, 30, 140)},
        {"Sky", Rgb(110, 170, 230)},            {"Desert Khaki", Rgb(170, 150, 100)},
        {"Gunmetal", Rgb(44, 52, 58)},          {"Tangerine", Rgb(250, 140, 40)},
        {"Emerald", Rgb(0, 150, 90)},           {"Pearl", Rgb(240, 234, 220)},
        {"Crimson", Rgb(220, 20, 60)},          {"Gold", Rgb(212, 175, 55)},
        {"Neon Green", Rgb(57, 255, 20)},
    };
    return paints;
}

const std::vector<engine::Color>& Palette::Colors() {
    static const std::vector<engine::Color> colors = [] {
        std::vector<engine::Color> out;
        for (const Paint& p : Paints()) out.push_back(p.color);
        return out;
    }();
    return colors;
}

const std::shared_ptr<ColorsData>& Palette::Asset() {
    // Callers get the same ColorsData object, not a copy, so a change made through this pointer is
    // seen by every holder.
    static const std::shared_ptr<ColorsData> asset = [] {
        auto data = std::make_shared<ColorsData>();
        data->_colors = Colors();
        return data;
    }();
    return asset;
}

}  // namespace velbrook::content
