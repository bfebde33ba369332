/*
 * Builds a book's controls under one scene object: two corner buttons, a hidden in-tale menu and a
 * hidden exit confirmation. OnCreate makes both windows before the buttons, because the exit
 * button's action needs the finished ExitWindow child. The TaleMenu and ExitWindow components
 * receive handles to the parts built for them, and taps reach them through actions that look up
 * their target at the moment of the tap. The public methods, for a page's own buttons, go through
 * the same menu.
 */
#include "shell/control_bar.h"

#include <functional>
#include <memory>
#include <utility>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "shell/exit_window.h"
#include "shell/modal_window.h"
#include "shell/scene_names.h"
#include "shell/tale_menu.h"
#include "ui/widgets.h"

namespace tales {
namespace {

// The corner buttons lie under every window a page opens (a win page's shade covers them too);
// the menu and the confirmation lie above all of a page.
constexpr int kButtonOrder = 30;
// Each layer of a window draws over the one before: shade 60, panel 61, buttons and headings 62,
// button captions 63. A caption at its button's own order could end up behind the fill.
constexpr int kShadeOrder = 60;
constexpr int kPanelOrder = 61;
constexpr int kPartOrder = 62;
constexpr int kCaptionOrder = 63;

constexpr Color kShade{0.1f, 0.07f, 0.04f, 0.6f};
constexpr Color kPanel = Rgb(0xfff8e8);
constexpr Color kHeaderInk = Rgb(0x8a4a2a);
constexpr Color kQuestionInk = Rgb(0x3b2a1a);
constexpr Color kWhite = Rgb(0xffffff);
constexpr Color kGo = Rgb(0x49823d);
constexpr Color kAgain = Rgb(0x3c668d);
constexpr Color kLeave = Rgb(0x8e5438);
constexpr Color kExit = Rgb(0xa34441);
// A little beyond the view of a 16:9 screen, so no edge stays tappable under a window.
constexpr Vec2 kShadeSize{18.2f, 10.4f};

// Each call makes a sprite of its own, so changing one button's sprite later leaves the others
// alone.
SpriteRef Shape(std::string name, SpriteShape shape, Color color = {1, 1, 1, 1},
                std::string label = {}) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = std::move(name);
  sprite->shape = shape;
  sprite->color = color;
  sprite->label = std::move(label);
  sprite->labelColor = kWhite;
  return sprite;
}

// The position is relative to the parent, so a window's parts keep their places wherever the bar
// stands.
GameObject& Place(GameObject& parent, std::string name, Vec2 position) {
  GameObject& object = parent.engine().CreateObject(std::move(name), &parent);
  object.transform.localPosition = {position.x, position.y, 0};
  return object;
}

Image& AddImage(GameObject& object, Vec2 size, Color color, int order, SpriteRef sprite = {}) {
  auto& image = object.AddComponent<Image>();
  image.size = size;
  image.color = color;
  image.sortingOrder = order;
  image.sprite = std::move(sprite);
  return image;
}

// The text itself stays unset here; whoever owns the returned component or its handle supplies the
// words.
Text& AddText(GameObject& object, Vec2 size, int fontSize, Color color, int order) {
  auto& text = object.AddComponent<Text>();
  text.size = size;
  text.fontSize = fontSize;
  text.color = color;
  text.sortingOrder = order;
  return text;
}

// A shade over the whole view that takes every tap beneath a window.
void AddShade(GameObject& window) {
  GameObject& shade = Place(window, "Shade", {0, 0});
  // At half height 5 a 16:9 view is 10 units high and about 17.8 wide, so 18.2 by 10.4 reaches
  // some 0.2 past each edge.
  AddImage(shade, kShadeSize, kShade, kShadeOrder);
  // The button gets no action: a tap on the shade is swallowed and does not close the window.
  shade.AddComponent<Button>();
}

// A rounded button with a caption that its window's component fills in its language.
ComponentRef<Text> AddCaptioned(GameObject& window, std::string name, Vec2 position, Vec2 size,
                                Color fill, std::function<void()> action) {
  GameObject& button = Place(window, std::move(name), position);
  AddImage(button, size, fill, kPartOrder, Shape("rounded", SpriteShape::RoundedRectangle));
  button.AddComponent<Button>().ReplaceListeners(std::move(action));
  // The caption is a child at the button's centre and has the button's size, so it moves and hides
  // together with the button.
  GameObject& caption = Place(button, "Caption", {0, 0});
  AddText(caption, size, 34, kWhite, kCaptionOrder);
  return ComponentRef<Text>(caption.ref());
}

// A button's action: `method` of the component T on `target`, while both are there.
template <class T>
std::function<void()> Call(ObjectRef target, void (T::*method)()) {
  // The handle is captured by value and resolved on every tap, so an action that outlives its
  // target does nothing instead of following a dangling pointer.
  return [target, method] {
    if (GameObject* object = target.get())
      if (T* component = object->GetComponent<T>()) (component->*method)();
  };
}

void AddCornerButton(GameObject& bar, std::string name, float x, SpriteRef sprite,
                     std::function<void()> action) {
  // The sign of x picks the corner. With a centre at 8.1 and a width of 1, the button ends at 8.6,
  // inside the 8.9 of a 16:9 half view.
  GameObject& button = Place(bar, std::move(name), {x, ControlBar::kCornerY});
  AddImage(button, {1, 1}, {1, 1, 1, 1}, kButtonOrder, std::move(sprite));
  button.AddComponent<Button>().ReplaceListeners(std::move(action));
}

}  // namespace

// An Opens entry belongs to the method named just before it, so the two must stay together when
// methods are added or moved.
void ControlBar::Describe(TypeBuilder<ControlBar>& type) {
  type.Help(
          "The book's controls in the same places in every book: pause (with the in-tale menu) "
          "top left, the way out (asking first) top right.")
      .Field("addressableBook", &ControlBar::addressableBook)
      // Its way out leaves through the scene that goes on to the main menu.
      .RunOpens([](const ControlBar&) { return std::string(kLoadIntroScene); })
      .Method("PauseGame", &ControlBar::PauseGame)
      .Method("ToMainMenu", &ControlBar::ToMainMenu)
      .Opens([](const ControlBar&, const std::string&) { return std::string(kMainMenuScene); })
      .Method("ToMainBook", &ControlBar::ToMainBook);
}

void ControlBar::OnCreate() {
  // BuildConfirmation must run before the exit button is made: the child "ExitWindow" is looked up
  // by that name and dereferenced without a check. BuildMenu copies addressableBook, so the key
  // has to be set before this point.
  BuildMenu();
  BuildConfirmation();
  GameObject& bar = gameObject();
  AddCornerButton(bar, "PauseButton", -kCornerX,
                  Shape("pause", SpriteShape::Circle, Rgb(0x3c668d), "II"),
                  Call(bar.ref(), &ControlBar::PauseGame));
  AddCornerButton(bar, "ExitButton", kCornerX, Shape("cross", SpriteShape::Circle, kExit, "×"),
                  Call(bar.Child("ExitWindow")->ref(), &ExitWindow::exitBtnClick));
}

void ControlBar::BuildMenu() {
  GameObject& root = Place(gameObject(), "TaleMenu", {0, 0});
  // Set before the captioned buttons are added, because Call copies the handle; a copy taken
  // earlier would not point to the menu.
  menu_ = root.ref();
  auto& menu = root.AddComponent<TaleMenu>();
  menu.addressableBook = addressableBook;
  GameObject& block = Place(root, "Block", {0, 0});
  // Only the block with the visible parts is hidden. The root stays active, so its TaleMenu can be
  // found and called while the menu is closed.
  block.SetActive(false);
  menu.menuBlock = block.ref();
  AddShade(block);
  AddImage(Place(block, "Panel", {0, 0}), {7, 6.4f}, kPanel, kPanelOrder,
           Shape("rounded", SpriteShape::RoundedRectangle));
  // The three buttons below stand 1.3 apart at a height of 1, which leaves gaps of 0.3; the lowest
  // ends at -2.2, within the panel's lower edge at -3.2.
  GameObject& header = Place(block, "Header", {0, 2.3f});
  AddText(header, {6, 1}, 48, kHeaderInk, kPartOrder);
  menu.menuHeaderTxt = ComponentRef<Text>(header.ref());
  menu.menuContinueTxt =
      AddCaptioned(block, "Continue", {0, 0.9f}, {5, 1}, kGo, Call(menu_, &TaleMenu::ResumeGame));
  // Goes to the bar's ToMainBook and not straight to the menu's, since the bar also handles a book
  // without a content key.
  menu.menuNewGameTxt = AddCaptioned(block, "NewGame", {0, -0.4f}, {5, 1}, kAgain,
                                     Call(gameObject().ref(), &ControlBar::ToMainBook));
  menu.menuToMainTxt =
      AddCaptioned(block, "ToMain", {0, -1.7f}, {5, 1}, kLeave, Call(menu_, &TaleMenu::ToMainMenu));
}

void ControlBar::BuildConfirmation() {
  GameObject& root = Place(gameObject(), "ExitWindow", {0, 0});
  auto& window = root.AddComponent<ExitWindow>();
  GameObject& confirm = Place(root, "Confirm", {0, 0});
  // As with the menu, the root that carries the component stays active and only the visible part
  // is hidden.
  confirm.SetActive(false);
  window.confirmWindow = confirm.ref();
  AddShade(confirm);
  AddImage(Place(confirm, "Panel", {0, 0}), {8, 4.4f}, kPanel, kPanelOrder,
           Shape("rounded", SpriteShape::RoundedRectangle));
  GameObject& question = Place(confirm, "Question", {0, 1});
  AddText(question, {7, 1}, 44, kQuestionInk, kPartOrder);
  window.continueGameText = ComponentRef<Text>(question.ref());
  // The question is whether to go on, so "Yes" stays in the tale and the other button leaves.
  // Centred 1.8 to either side and 3 wide, the two keep 0.6 between them.
  window.yesText = AddCaptioned(confirm, "Yes", {-1.8f, -0.8f}, {3, 1}, kGo,
                                Call(root.ref(), &ExitWindow::continueBtnClick));
  window.exitText = AddCaptioned(confirm, "Exit", {1.8f, -0.8f}, {3, 1}, kExit,
                                 Call(root.ref(), &ExitWindow::exitConfirmBtnClick));
}

// Resolved anew on each call and null once the menu object or its component is gone; callers check
// for that.
TaleMenu* ControlBar::menu() const {
  GameObject* object = menu_.get();
  return object != nullptr ? object->GetComponent<TaleMenu>() : nullptr;
}

void ControlBar::PauseGame() {
  if (TaleMenu* menu = this->menu()) menu->PauseGame();
}

void ControlBar::ToMainMenu() {
  if (TaleMenu* menu = this->menu()) menu->ToMainMenu();
}

void ControlBar::ToMainBook() {
  TaleMenu* menu = this->menu();
  if (menu == nullptr) return;
  if (!addressableBook.empty()) {
    menu->ToMainBook();
    return;
  }
  // A book of the older path has no content key; its scene is known to the engine by name
  // since its bundle opened it.
  menu->ResumeGame();
  // Takes the name of the scene active now, so the book starts again from that scene.
  engine().LoadScene(engine().ActiveScene().name);
}

}  // namespace tales
