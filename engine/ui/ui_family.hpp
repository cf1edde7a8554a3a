#pragma once
// The UI's marks on its component classes (Component::familyMarks), set by each base's
// constructor: the UI system's walk over every widget each frame reads them instead of casting.
#include <cstdint>

namespace velora::ui_family {

constexpr std::uint32_t GRAPHIC = 1u << 0;     // UiGraphic and every class drawn from it
constexpr std::uint32_t SELECTABLE = 1u << 1;  // UiSelectable: buttons, sliders, input fields
constexpr std::uint32_t GROUP = 1u << 2;       // CanvasGroup
constexpr std::uint32_t RECT = 1u << 3;        // RectTransform
constexpr std::uint32_t SCROLL = 1u << 4;      // UiScrollView

}  // namespace velora::ui_family
