/*
 * Builds windows in code over whatever scene is open: a marked root object with a shade and a
 * panel, to which callers add texts, shapes and buttons. Sizes and positions are in layout units
 * for a view of half height 5, and the root's scale fits them to the main camera. The ModalWindow
 * component is how an open window is found again. Closing hides the root and destroys it.
 */
#include "shell/modal_window.h"

#include <memory>
#include <utility>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "ui/camera.h"

namespace tales {
namespace {

// Above the orders the scenes use for their own windows.
constexpr int kShadeOrder = 1000;
// The shade, panel, parts and captions take rising orders, so each draws over the one before.
constexpr int kPanelOrder = 1001;
constexpr int kPartOrder = 1002;
constexpr int kCaptionOrder = 1003;

constexpr float kLayoutHalfHeight = 5;
constexpr Color kShade{0.1f, 0.07f, 0.04f, 0.8f};
constexpr Color kPanel{1, 0.973f, 0.91f, 1};

SpriteRef ShapeSprite(SpriteShape shape) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = shape == SpriteShape::Circle ? "modal circle" : "modal rounded";
  sprite->shape = shape;
  return sprite;
}

Image& AddImage(GameObject& object, Vec2 size, Color color, int order, SpriteRef sprite = {}) {
  auto& image = object.AddComponent<Image>();
  image.size = size;
  image.color = color;
  image.sortingOrder = order;
  image.sprite = std::move(sprite);
  return image;
}

}  // namespace

void ModalWindow::Describe(TypeBuilder<ModalWindow>& type) {
  type.Help("Marks the one window open over the scene; made by the application, not by scenes.");
}

// Finds the window by its marker component, whatever its name; null means none is open.
GameObject* OpenModalWindow(const Engine& engine) {
  auto* window = engine.FindObjectOfType<ModalWindow>();
  return window != nullptr ? &window->gameObject() : nullptr;
}

// Does not look for a window already open, so a caller that wants one at a time asks
// OpenModalWindow first.
GameObject& MakeModalWindow(Engine& engine, std::string name, Vec2 panelSize) {
  GameObject& window = engine.CreateObject(std::move(name));
  window.AddComponent<ModalWindow>();
  // Used when there is no main camera: 20 by 10 units around the origin, unscaled.
  Vec2 view{kLayoutHalfHeight * 4, kLayoutHalfHeight * 2};
  if (const Camera* camera = Camera::main(engine)) {
    const Rect shown = camera->ViewRect();
    // A camera of half height 10 gives scale 2, so a panel 10.4 wide covers 20.8 scene units and
    // fills the same share of the screen as at half height 5. Place and scale are set once; the
    // window does not follow a camera that moves later.
    const float scale = camera->orthographicSize / kLayoutHalfHeight;
    const Vec2 centre = (shown.min + shown.max) * 0.5f;
    window.transform.localPosition = {centre.x, centre.y, 0};
    window.transform.localScale = {scale, scale, 1};
    // The shade is a child and gets the root's scale, so the view is divided by it first: 20 units
    // high at scale 2 becomes 10 here.
    view = (shown.max - shown.min) * (1 / scale);
  }
  // A little beyond the view on every side, so no edge of the screen stays tappable.
  AddImage(engine.CreateObject("Shade", &window), view + Vec2{2, 2}, kShade, kShadeOrder);
  window.Child("Shade")->AddComponent<Button>();
  AddImage(engine.CreateObject("Panel", &window), panelSize, kPanel, kPanelOrder);
  return window;
}

void CloseModalWindow(GameObject& window) {
  // Hidden before it is destroyed, so it is inactive from this moment on. The caller must not use
  // the window afterwards.
  window.SetActive(false);
  window.engine().Destroy(window);
}

// The position is relative to the parent and in its scaled units, so the same numbers suit every
// camera size.
Text& AddModalText(GameObject& parent, std::string name, std::string text, const ModalText& look) {
  GameObject& object = parent.engine().CreateObject(std::move(name), &parent);
  object.transform.localPosition = {look.position.x, look.position.y, 0};
  auto& label = object.AddComponent<Text>();
  label.text = std::move(text);
  label.size = look.size;
  label.fontSize = look.fontSize;
  label.color = look.color;
  label.wrap = look.wrap;
  label.sortingOrder = kPartOrder;
  return label;
}

Image& AddModalShape(GameObject& parent, std::string name, SpriteShape shape, Vec2 position,
                     Vec2 size, Color color) {
  GameObject& object = parent.engine().CreateObject(std::move(name), &parent);
  object.transform.localPosition = {position.x, position.y, 0};
  return AddImage(object, size, color, kPartOrder, ShapeSprite(shape));
}

Button& AddModalButton(GameObject& parent, std::string name, std::string caption,
                       const ModalButton& look, std::function<void()> action) {
  GameObject& object = parent.engine().CreateObject(std::move(name), &parent);
  object.transform.localPosition = {look.position.x, look.position.y, 0};
  AddImage(object, look.size, look.fill, kPartOrder, ShapeSprite(look.shape));
  auto& button = object.AddComponent<Button>();
  button.ReplaceListeners(std::move(action));
  // A child of the button with the button's size, so the caption stays centred on it; its higher
  // order keeps it above the fill.
  GameObject& label = parent.engine().CreateObject("Caption", &object);
  auto& text = label.AddComponent<Text>();
  text.text = std::move(caption);
  text.size = look.size;
  text.fontSize = look.fontSize;
  text.color = look.captionColor;
  text.sortingOrder = kCaptionOrder;
  return button;
}

}  // namespace tales
