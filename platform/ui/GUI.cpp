/*
 * Turns GUI calls into a list of draw records held by a per-engine service. Setters change the
 * service's current state, and each later draw copies that state into its record.
 */
#include "platform/ui/GUI.h"

#include "platform/core/Engine.h"

namespace engine {

namespace {

/// Per-engine GUI state; the record starts empty before each frame's GUI pass.
class GUIService : public EngineService {
public:
    GUIService() {
        // The render phase comes just before OnGUI.
        Engine::Get().AddHook(FramePhase::Render, [this] { draws.clear(); });
    }

    std::vector<GUI::Draw> draws;
    int depth = 0;
    Color color = Color::white();
    int labelFontSize = 0;

    void Record(GUI::Draw::Kind kind, const Rect& rect, std::string texture, std::string text) {
        // The values are positional and must follow the field order of GUI::Draw.
        draws.push_back({kind, rect, std::move(texture), std::move(text), color, labelFontSize, depth});
    }
};

GUIService& State() { return Engine::Get().GetService<GUIService>(); }

}  // namespace

int GUI::depth() { return State().depth; }
void GUI::SetDepth(int depth) { State().depth = depth; }
Color GUI::color() { return State().color; }
void GUI::SetColor(const Color& color) { State().color = color; }
int GUI::labelFontSize() { return State().labelFontSize; }
void GUI::SetLabelFontSize(int size) { State().labelFontSize = size; }

void GUI::DrawTexture(const Rect& rect, const Texture2D* texture) {
    if (!texture) return;
    State().Record(Draw::Kind::Texture, rect, texture->name(), {});
}

void GUI::Label(const Rect& rect, std::string_view text) {
    State().Record(Draw::Kind::Label, rect, {}, std::string(text));
}

// This is the live list, not a copy: further draws or the next clear invalidate references to its
// elements.
const std::vector<GUI::Draw>& GUI::Draws() { return State().draws; }

}  // namespace engine
