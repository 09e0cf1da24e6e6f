#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Color.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Rect.h"

namespace engine {

/// The immediate-mode GUI that behaviours draw with from OnGUI. Nothing is drawn: each pass's
/// draws are recorded with the state they were made in, for a front end or a test to read.
/// The state (depth, colour, label font size) persists across passes, as a skin does.
class GUI {
public:
    struct Draw {
        enum class Kind { Texture, Label };
        Kind kind = Kind::Label;
        Rect rect;
        std::string texture;  ///< Texture: the texture's name
        std::string text;     ///< Label: its text
        Color color;
        int fontSize = 0;
        int depth = 0;
    };

    /// Lower depths draw on top.
    static int depth();
    static void SetDepth(int depth);
    static Color color();
    static void SetColor(const Color& color);
    /// The skin's label font size; 0 is the font's own size.
    static int labelFontSize();
    static void SetLabelFontSize(int size);

    /// A null texture draws nothing.
    static void DrawTexture(const Rect& rect, const Texture2D* texture);
    static void Label(const Rect& rect, std::string_view text);

    /// The draws of this frame's GUI pass (after the frame, of the last one), in call order.
    static const std::vector<Draw>& Draws();
};

}  // namespace engine
