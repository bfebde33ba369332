// Every text the demo tour shows stands out from what lies under it, as the pictures show it: the
// contrast ratio of relative luminances is at least 4.5:1, or 3:1 for large text. Andika is drawn
// regular, so large text is 32 design pixels and above. The pictures, with and without their
// texts, are kept in the build folder for a person to look at. The key graphics of the games
// (the clock's hands, the fish's figures, the monster's stars) stand out at least 3:1 from what
// lies under them, as graphics must.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/headless.h"
#include "engine/engine.h"
#include "render/renderer.h"
#include "support/picture.h"
#include "support/temp_dir.h"
#include "ui/camera.h"
#include "ui/sprite_renderer.h"
#include "ui/widgets.h"

namespace tales::app {
namespace {

namespace fs = std::filesystem;
using testing::LoadPicture;
using testing::Picture;
using testing::Pixel;

const fs::path kBuild = fs::path(TALES_BINARY).parent_path().parent_path();
const fs::path kPictures = kBuild / "test-pictures" / "contrast";

constexpr double kNeeded = 4.5;
constexpr double kNeededLarge = 3;
constexpr float kLargeText = 32;
// Letters that change no channel by more than this are seen through something nearly opaque.
constexpr int kFaintest = 24;
// Fewer whole stroke pixels than this are a sliver of a covered text, not a text to read.
constexpr int kFewestStrokePixels = 40;

double Luminance(Pixel pixel) {
  auto linear = [](int channel) {
    double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(pixel.r) + 0.7152 * linear(pixel.g) + 0.0722 * linear(pixel.b);
}

double Contrast(Pixel a, Pixel b) {
  double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

int Difference(Pixel a, Pixel b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// The worst contrast between the letters and what lies under them. The letters are where the
// picture differs from the one drawn without texts, and their colour is the one seen where they
// differ most (so a veil drawn over a label counts). Every pixel their strokes cover whole is
// compared with their colour, so a background that varies counts where it is worst. A text that
// changes no pixel, or barely, is covered by something drawn over it (a panel); it is not
// judged, and returns a negative number; so is a sliver of one peeking past what covers it.
// Pixels of texts drawn later, over this one, are left out.
double WorstContrast(const Picture& shown, const Picture& bare, const DrawnText& text,
                     std::span<const DrawnText> above) {
  auto mine = [&](int x, int y) {
    auto fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
    return std::none_of(above.begin(), above.end(), [&](const DrawnText& other) {
      return fx >= other.x && fx < other.x + other.width && fy >= other.y &&
             fy < other.y + other.height;
    });
  };
  const int left = std::max(0, static_cast<int>(std::floor(text.x)));
  const int top = std::max(0, static_cast<int>(std::floor(text.y)));
  const int right = std::min(shown.width, static_cast<int>(std::ceil(text.x + text.width)));
  const int bottom = std::min(shown.height, static_cast<int>(std::ceil(text.y + text.height)));
  if (left >= right || top >= bottom) return -1;
  int largest = 0;
  Pixel colour;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (int difference = Difference(shown.At(x, y), bare.At(x, y));
          difference > largest && mine(x, y)) {
        largest = difference;
        colour = shown.At(x, y);
      }
  double worst = 1e9;
  int strokes = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      if (!mine(x, y)) continue;
      if (largest > 0 && Difference(shown.At(x, y), bare.At(x, y)) * 4 >= largest * 3) {
        worst = std::min(worst, Contrast(colour, bare.At(x, y)));
        ++strokes;
      }
    }
  return largest <= kFaintest || strokes < kFewestStrokePixels ? -1 : worst;
}

// A window's shade dims what lies under it on purpose: those texts are judged as they show
// without it, which is how they are read once the window is closed.
class ShadesLifted {
 public:
  explicit ShadesLifted(const Engine& engine) {
    const Camera* camera = Camera::main(engine);
    if (camera == nullptr) return;
    const Rect view = camera->ViewRect();
    engine.VisitActive([&](GameObject& object) {
      for (Image* image : object.GetComponents<Image>()) {
        const Rect box = image->Bounds();
        if (!image->sprite && image->color.a > 0 && image->color.a < 1 && box.Contains(view.min) &&
            box.Contains(view.max)) {
          lifted_.emplace_back(image, image->color.a);
          image->color.a = 0;
        }
      }
      return true;
    });
  }
  ~ShadesLifted() {
    for (auto [image, alpha] : lifted_)
      image->color.a = alpha;
  }
  ShadesLifted(const ShadesLifted&) = delete;
  ShadesLifted& operator=(const ShadesLifted&) = delete;

 private:
  std::vector<std::pair<Image*, float>> lifted_;
};

// The graphics a game is played by, in a picture of the tour: every active sprite of these
// names or inside an object of these names, judged one at a time against what lies under it with
// the others of its kind hidden (two hands crossing are each read against the face). `faces` are
// shown one at a time in turn, so that a face the tour happened not to show is judged too.
struct KeyGraphics {
  const char* shot;
  std::vector<std::string> names;
  std::vector<std::string> faces = {};
};

const KeyGraphics kKeyGraphics[] = {
    {"21-clock-game",
     {"hour_arrow", "minute_arrow"},
     {"ClockGameCanvas/Clock/DayClock", "ClockGameCanvas/Clock/NightClock"}},
    {"23-fish-game", {"Figure"}},
    {"30-monster-eggs", {"Star"}},
};
constexpr double kNeededGraphics = 3;

// Hides a sprite for as long as it lives, keeping its colour.
class Hidden {
 public:
  explicit Hidden(SpriteRenderer& sprite) : sprite_(sprite), colour_(sprite.color) {
    sprite.color.a = 0;
  }
  ~Hidden() { sprite_.color = colour_; }
  Hidden(const Hidden&) = delete;
  Hidden& operator=(const Hidden&) = delete;

 private:
  SpriteRenderer& sprite_;
  Color colour_;
};

// How a graphic stands out along its edge, where the eye finds its shape. Its pixels are where
// the picture with it differs from the one without; each is compared with what lies there
// without it. Past the blended outermost pixel, the bands 2, 3 and 4 pixels inside the edge each
// have a median contrast, and the graphic's is the best of them: an outline counts as the edge,
// and a stray crossing (a hand over a tick of the face) does not. Negative when nothing differs.
struct GraphicSeen {
  double contrast = -1;
  int pixels = 0;  // how much of it shows
};
GraphicSeen EdgeContrast(const Picture& shown, const Picture& bare) {
  const int w = shown.width, h = shown.height;
  std::vector<char> mine(static_cast<std::size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      mine[static_cast<std::size_t>(y * w + x)] =
          Difference(shown.At(x, y), bare.At(x, y)) > kFaintest;
  auto in = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < w && y < h && mine[static_cast<std::size_t>(y * w + x)];
  };
  constexpr int kDeepest = 4;
  std::vector<double> bands[kDeepest + 1];
  GraphicSeen seen;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!in(x, y)) continue;
      ++seen.pixels;
      int depth = 1;
      while (depth <= kDeepest) {
        bool inside = true;
        for (int dy = -depth; dy <= depth && inside; ++dy)
          for (int dx = -depth; dx <= depth && inside; ++dx)
            inside = in(x + dx, y + dy);
        if (!inside) break;
        ++depth;
      }
      if (depth >= 2 && depth <= kDeepest)
        bands[depth].push_back(Contrast(shown.At(x, y), bare.At(x, y)));
    }
  for (std::vector<double>& band : bands) {
    if (band.empty()) continue;
    std::nth_element(band.begin(), band.begin() + static_cast<long>(band.size() / 2), band.end());
    seen.contrast = std::max(seen.contrast, band[band.size() / 2]);
  }
  return seen;
}

Picture PictureOf(OffscreenRenderer& renderer, Engine& engine) {
  renderer.Draw(engine);
  const Result<RgbPicture> read = renderer.ReadPixels();
  Picture picture;
  if (!read) {
    ADD_FAILURE() << "the screen could not be read";
    return picture;
  }
  picture.width = read->width;
  picture.height = read->height;
  picture.pixels.reserve(read->pixels.size() / 3);
  for (std::size_t i = 0; i + 2 < read->pixels.size(); i += 3)
    picture.pixels.push_back({read->pixels[i], read->pixels[i + 1], read->pixels[i + 2]});
  return picture;
}

// The demo tour as `make run` plays it, from a fresh data folder.
HeadlessOptions TourOptions(const fs::path& data) {
  HeadlessOptions options;
  options.start.dataDir = data;
  options.start.contentDir = std::string(TALES_SOURCE_DIR) + "/content";
  options.start.serveContent = kBuild / "demo-content";
  options.scriptFile = std::string(TALES_SOURCE_DIR) + "/content/tour.txt";
  options.frames = 6000;
  return options;
}

TEST(GraphicContrast, TheGraphicsTheGamesArePlayedByStandOutFromWhatLiesUnderThem) {
  testing::TempDir dir;
  HeadlessOptions options = TourOptions(dir / "data");
  OffscreenRenderer renderer(1280, 720);
  std::ostringstream failures;
  int measured = 0;
  auto judge = [&](Engine& engine, const KeyGraphics& graphics, const std::string& where) {
    auto named = [&](const GameObject* object) {
      for (; object != nullptr; object = object->parent())
        if (std::find(graphics.names.begin(), graphics.names.end(), object->name) !=
            graphics.names.end())
          return true;
      return false;
    };
    std::vector<SpriteRenderer*> sprites;
    engine.VisitActive([&](GameObject& object) {
      if (auto* sprite = object.GetComponent<SpriteRenderer>(); sprite && named(&object))
        sprites.push_back(sprite);
      return true;
    });
    EXPECT_FALSE(sprites.empty()) << where;
    // The interface over the game (plates, buttons) is lifted: a graphic is judged against what
    // lies under it, and a fish swimming under a plate is not a figure drawn too faint.
    std::vector<std::pair<Image*, float>> lifted;
    engine.VisitActive([&](GameObject& object) {
      for (Image* image : object.GetComponents<Image>()) {
        lifted.emplace_back(image, image->color.a);
        image->color.a = 0;
      }
      return true;
    });
    std::vector<GraphicSeen> seen;
    std::map<const Sprite*, int> most;  // the most pixels one graphic of each picture shows
    for (SpriteRenderer* judged : sprites) {
      std::vector<std::unique_ptr<Hidden>> others;
      for (SpriteRenderer* other : sprites)
        if (other != judged) others.push_back(std::make_unique<Hidden>(*other));
      const Picture shown = PictureOf(renderer, engine);
      Hidden hidden(*judged);
      seen.push_back(EdgeContrast(shown, PictureOf(renderer, engine)));
      int& largest = most[judged->sprite.get()];
      largest = std::max(largest, seen.back().pixels);
    }
    for (auto [image, alpha] : lifted)
      image->color.a = alpha;
    // One partly covered by something drawn over it (a fish behind another) is judged where
    // it shows whole.
    for (std::size_t i = 0; i < sprites.size(); ++i) {
      if (seen[i].contrast < 0 || seen[i].pixels * 10 < most[sprites[i]->sprite.get()] * 7)
        continue;
      ++measured;
      if (seen[i].contrast < kNeededGraphics)
        failures << where << ": " << sprites[i]->gameObject().name << " ("
                 << sprites[i]->sprite->name << ") " << std::round(seen[i].contrast * 100) / 100
                 << ":1, needs " << kNeededGraphics << ":1\n";
    }
  };
  options.onShot = [&](Engine& engine, const std::string& shot) {
    renderer.renderer().ShowTexts(false);
    for (const KeyGraphics& graphics : kKeyGraphics) {
      if (shot != graphics.shot) continue;
      if (graphics.faces.empty()) judge(engine, graphics, shot);
      std::vector<std::pair<GameObject*, bool>> faces;
      for (const std::string& path : graphics.faces)
        if (GameObject* face = engine.Find(path.substr(0, path.find('/')))) {
          GameObject* found = face->Find(path.substr(path.find('/') + 1));
          ASSERT_NE(found, nullptr) << path;
          faces.emplace_back(found, found->activeSelf());
        }
      for (auto [face, active] : faces) {
        for (auto [other, unused] : faces)
          other->SetActive(other == face);
        judge(engine, graphics, shot + "-" + face->name);
      }
      for (auto [face, active] : faces)
        face->SetActive(active);
    }
    renderer.renderer().ShowTexts(true);
  };
  std::ostringstream log;
  PlayHeadless(options, log, nullptr);
  EXPECT_EQ(failures.str(), "");
  EXPECT_GE(measured, 20);
}

TEST(TextContrast, EveryTextOfTheTourStandsOutFromWhatLiesUnderIt) {
  testing::TempDir dir;
  fs::create_directories(kPictures);
  HeadlessOptions options = TourOptions(dir / "data");
  OffscreenRenderer renderer(1280, 720);
  int measured = 0, shots = 0;
  std::ostringstream failures;
  options.onShot = [&](Engine& engine, const std::string& name) {
    ++shots;
    ShadesLifted lifted(engine);
    renderer.renderer().ShowTexts(true);
    renderer.Draw(engine);
    ASSERT_TRUE(renderer.SavePng(kPictures / (name + ".png")));
    const std::vector<DrawnText> texts = renderer.renderer().drawnTexts();
    renderer.renderer().ShowTexts(false);
    renderer.Draw(engine);
    ASSERT_TRUE(renderer.SavePng(kPictures / (name + "-without-texts.png")));
    const Picture shown = LoadPicture(kPictures / (name + ".png"));
    const Picture bare = LoadPicture(kPictures / (name + "-without-texts.png"));
    for (std::size_t index = 0; index < texts.size(); ++index) {
      const DrawnText& text = texts[index];
      double contrast = WorstContrast(shown, bare, text, std::span(texts).subspan(index + 1));
      if (contrast < 0) continue;
      ++measured;
      double needed = text.designSize >= kLargeText ? kNeededLarge : kNeeded;
      if (contrast < needed)
        failures << name << ": \"" << text.text << "\" at " << text.designSize
                 << " px: " << std::round(contrast * 100) / 100 << ":1, needs " << needed << ":1\n";
    }
  };
  std::ostringstream log;
  PlayHeadless(options, log, nullptr);
  EXPECT_EQ(failures.str(), "");
  EXPECT_GE(shots, 12);
  EXPECT_GT(measured, 40);
}

}  // namespace
}  // namespace tales::app
