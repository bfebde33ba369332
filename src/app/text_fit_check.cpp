/*
 * Lays out the texts of a scene as the renderer would and reports those that do not fit their
 * boxes. The checker first records every object's path, then finds the scale from world units to
 * design pixels, and only then visits the components and the sprites. Each kind of text is turned
 * into a layout request, and all requests end in Judge, which decides and writes the line. The
 * fonts are shared between scenes, while paths, scale and reported lines belong to one scene.
 */
#include "app/text_fit_check.h"

#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "localisation/language_controller.h"
#include "render/fonts.h"
#include "render/renderer.h"
#include "render/text_layout.h"
#include "ui/camera.h"
#include "ui/widgets.h"

namespace tales::app {
namespace {

// Checks one document: the paths, the scale and the set of seen lines are never reset, so each
// scene needs a new Checker.
class Checker {
 public:
  Checker(render::Fonts& fonts, std::string file, ValidationReport& report)
      : fonts_(fonts), file_(std::move(file)), report_(report) {}

  void Check(const SceneDocument& document) {
    // All roots are indexed before any check, because a LanguageController may point at an object
    // that comes later in the tree.
    for (const GameObject* root : document.roots)
      Index(*root, root->name);
    for (const GameObject* root : document.roots)
      if (const auto* camera = root->GetComponentInChildren<Camera>(true)) {
        // An orthographic camera shows twice its orthographicSize in height: with a design height
        // of 1000 and a size of 5, a unit is 1000 / 10 = 100 pixels. The lower bound keeps a zero
        // or negative size from spoiling the division. The first root that holds a camera decides.
        pixelsPerUnit_ = static_cast<float>(Letterbox{}.designHeight) /
                         (2 * std::max(camera->orthographicSize, 1e-3f));
        break;
      }
    for (const auto& [object, path] : order_)
      CheckObject(*object, path);
    for (const auto& [name, sprite] : document.sprites)
      if (!sprite->label.empty())
        CheckLabel("sprite '" + name + "'", *sprite, sprite->size.x, sprite->size.y);
  }

 private:
  void Index(const GameObject& object, const std::string& path) {
    paths_.emplace(&object, path);
    order_.emplace_back(&object, path);
    for (const GameObject* child : object.children())
      Index(*child, path + "/" + child->name);
  }

  void CheckObject(const GameObject& object, const std::string& path) {
    for (const auto& component : object.components()) {
      if (const auto* text = dynamic_cast<const Text*>(component.get()))
        CheckText(*text, path, text->text, "");
      if (const auto* image = dynamic_cast<const Image*>(component.get());
          image != nullptr && image->sprite && !image->sprite->label.empty()) {
        // The label is judged against the widget's box here; the sprite's own size is used when
        // Check goes through the document's sprites.
        Rect box = image->Bounds();
        CheckLabel("object '" + path + "'", *image->sprite, box.Size().x, box.Size().y);
      }
      if (const auto* controller = dynamic_cast<const LanguageController*>(component.get())) {
        CheckLocalised(controller->texts);
        CheckLocalised(controller->textmeshes);
      }
    }
  }

  // A template because the controller's two lists may hold different element types; each needs
  // target, display(), ru and en.
  template <class Element>
  void CheckLocalised(const std::vector<Element>& elements) {
    for (const Element& localised : elements) {
      const Text* text = localised.display();
      if (text == nullptr) continue;
      // An object outside the indexed tree has no path, so its bare name is used. The target is
      // dereferenced without a check, relying on display() having returned a text.
      auto found = paths_.find(localised.target.get());
      const std::string& path =
          found == paths_.end() ? localised.target.get()->name : found->second;
      CheckText(*text, path, localised.ru, " (ru)");
      CheckText(*text, path, localised.en, " (en)");
    }
  }

  // The text's own widget gives the box, font size and wrapping, while `shown` is the string to
  // try, so both languages are measured against the same box.
  void CheckText(const Text& text, const std::string& path, const std::string& shown,
                 const std::string& variant) {
    Rect box = text.Bounds();
    // The box is converted from world units to design pixels, but the font size is only multiplied
    // by the object's vertical scale. The absolute value keeps a flipped object's size positive.
    render::TextRequest request{
        .size = static_cast<float>(text.fontSize) * std::abs(text.gameObject().WorldScale().y),
        .scale = 1,
        .boxWidth = box.Size().x * pixelsPerUnit_,
        .boxHeight = box.Size().y * pixelsPerUnit_,
        .wrap = text.wrap};
    Judge("object '" + path + "'", variant, shown, request);
  }

  void CheckLabel(const std::string& where, const Sprite& sprite, float width, float height) {
    Judge(where, "", sprite.label,
          render::LabelRequest(sprite.label, sprite.labelSize, 1, width * pixelsPerUnit_,
                               height * pixelsPerUnit_));
  }

  void Judge(const std::string& where, const std::string& variant, const std::string& shown,
             const render::TextRequest& request) {
    if (shown.empty()) return;
    render::TextLayout layout = render::FitText(fonts_, shown, request);
    // A layout of pixel size 0 is passed over, as is one that fits.
    if (layout.pixelSize == 0 || layout.fits) return;
    std::string line = file_ + ": " + where + ": text" + variant + " \"" + shown +
                       "\" does not fit its box of " +
                       std::to_string(std::lround(request.boxWidth)) + "x" +
                       std::to_string(std::lround(request.boxHeight)) + " design pixels even at " +
                       std::to_string(layout.pixelSize) + " px";
    // The same line can arise twice, for instance when two controllers name the same text or two
    // siblings share name, text and box. It is reported once. The set takes a copy, so the line
    // can still be moved afterwards.
    if (seen_.insert(line).second) report_.Problem(std::move(line));
  }

  render::Fonts& fonts_;
  std::string file_;
  ValidationReport& report_;
  // Holds for a scene without a camera: the scale a default Camera would give.
  float pixelsPerUnit_ =
      static_cast<float>(Letterbox{}.designHeight) / (2 * Camera{}.orthographicSize);
  // Serves only for lookup: it is ordered by address, so going through it would give the lines no
  // steady order. Check walks order_ instead.
  std::map<const GameObject*, std::string> paths_;
  std::vector<std::pair<const GameObject*, std::string>> order_;  // the tree's order
  std::set<std::string> seen_;
};

}  // namespace

void CheckTextFit(const ParsedScene& scene, ValidationReport& report) {
  // Opened once: the faces are the same for every scene.
  static render::Fonts fonts;
  Checker(fonts, scene.Place(), report).Check(scene.document);
}

}  // namespace tales::app
