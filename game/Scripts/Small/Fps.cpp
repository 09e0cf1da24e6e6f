#include "game/Scripts/Small/Fps.h"

#include <fmt/format.h>

#include <limits>

#include "platform/format/NumberFormat.h"
#include "platform/ui/GUI.h"

namespace velbrook {

namespace {

constexpr engine::Rect BOX{100.0f, 100.0f, 300.0f, 50.0f};

}  // namespace

void Fps::Start() { StartCoroutine("Measure", Measure()); }

engine::Routine Fps::Measure() {
    engine::GUI::SetDepth(2);
    for (;;) {
        // A zero frame time gives infinity, which the drawing step saturates.
        const float frame = engine::Time::unscaledDeltaTime();
        count = frame > 0.0f ? 1.0f / frame : std::numeric_limits<float>::infinity();
        // Game time: the value freezes while the game is paused.
        co_await engine::WaitForSeconds(0.1f);
    }
}

void Fps::OnGUI() {
    const std::string text = fmt::format("FPS: {0}", engine::NumberFormat::RoundHalfToEven(count));
    engine::GUI::DrawTexture(BOX, engine::Texture2D::linearGrayTexture());
    engine::GUI::SetColor(engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    engine::GUI::SetLabelFontSize(40);
    engine::GUI::Label(BOX, text);
}

}  // namespace velbrook
