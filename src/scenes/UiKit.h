// Small builders for the game's UI: panels, labels and buttons in one consistent look.
#pragma once
#include <functional>
#include <string>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/UI.h"

namespace ui {

// The palette of the game's screens.
inline constexpr Color kPanel{0.16f, 0.15f, 0.11f, 0.94f};
inline constexpr Color kPanelEdge{0.55f, 0.47f, 0.30f, 1};
inline constexpr Color kButton{0.58f, 0.50f, 0.32f, 1};
inline constexpr Color kButtonDark{0.32f, 0.30f, 0.22f, 1};
inline constexpr Color kText{0.96f, 0.93f, 0.84f, 1};
inline constexpr Color kGold{1.0f, 0.83f, 0.35f, 1};
inline constexpr Color kDim{0, 0, 0, 0.6f};
// Dark ink-brown box under light figures on a panel.
inline constexpr Color kInset{0.22f, 0.18f, 0.12f, 0.92f};

RectTransform* RectOf(GameObject* g);

// Places a UI object: anchor (0..1 of the parent), pivot, position from the anchor, size in canvas pixels.
RectTransform* Place(GameObject* g, Vector2 anchor, Vector2 pivot, Vector2 pos, Vector2 size);
// Stretches over the whole parent.
RectTransform* Fill(GameObject* g);

GameObject* MakeCanvas(Scene& s, const std::string& name, int sortingOrder);
// A rectangle: a sliced sprite when the art has it, else a plain colour. Takes the pointer when
// blocking is true (so that nothing beneath reacts).
Image* MakeImage(Scene& s, Transform* parent, const std::string& name, const std::string& sprite, Color color,
                 bool blocking = false);
// A framed panel.
Image* MakePanel(Scene& s, Transform* parent, const std::string& name);
// A full-screen shade that covers the battle and takes every press.
Image* MakeShade(Scene& s, Transform* parent, const std::string& name);
Text* MakeText(Scene& s, Transform* parent, const std::string& name, const std::string& text, int fontSize,
               TextAnchor align = TextAnchor::MiddleCenter, Color color = kText);
// A button with a label; the handler is bound on the object that owns the screen.
Button* MakeButton(Scene& s, Transform* parent, const std::string& name, const std::string& label,
                   std::function<void()> onClick, int fontSize = 30);
// A square button that shows an icon; returns the button, icon is set to the icon's image.
Button* MakeIconButton(Scene& s, Transform* parent, const std::string& name, const std::string& iconSprite,
                       std::function<void()> onClick, Image** icon = nullptr);

}  // namespace ui
