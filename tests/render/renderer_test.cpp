#include "render/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "base/log.h"
#include "engine/draw_list.h"
#include "engine/drawable.h"
#include "engine/type_registry.h"
#include "services/settings.h"
#include "support/picture.h"
#include "support/world.h"
#include "ui/camera.h"
#include "ui/screen_log.h"
#include "ui/sprite_renderer.h"
#include "ui/widgets.h"

namespace tales {
namespace {

using testing::LoadPicture;
using testing::Near;
using testing::Picture;
using testing::Pixel;

constexpr Pixel kWhite{255, 255, 255};
constexpr Pixel kBlack{0, 0, 0};
constexpr Pixel kRed{255, 0, 0};
constexpr Pixel kBlue{0, 0, 255};
constexpr Pixel kGreen{0, 255, 0};

// A white camera at the origin showing 10 units of height: 72 design pixels a unit.
constexpr const char* kCamera =
    R"({"name": "Camera", "position": [0, 0, -10], "components": [
        {"type": "Camera", "orthographicSize": 5, "backgroundColor": "#ffffff"}]})";

class Renderer : public ::testing::Test {
 protected:
  // Loads a scene of the camera, `objects` (a JSON list body) and `sprites` (an object body).
  void Show(const std::string& objects, const std::string& sprites = "") {
    world.LoadScene("Drawn", R"({"sprites": {)" + sprites + R"(}, "objects": [)" + kCamera +
                                 (objects.empty() ? "" : ", ") + objects + "]}");
  }

  Picture Draw(int width = 1280, int height = 720) {
    OffscreenRenderer renderer(width, height);
    renderer.Draw(world.engine);
    auto file = world.dir / "frame.png";
    EXPECT_TRUE(renderer.SavePng(file));
    return LoadPicture(file);
  }

  testing::World world;
};

constexpr const char* kRedSquare =
    R"("red": {"shape": "rectangle", "color": "#ff0000", "size": [2, 2]})";

TEST_F(Renderer, SpritesLandWhereTheCameraShowsThem) {
  Show(R"({"name": "Box", "position": [3, 1], "components": [
          {"type": "SpriteRenderer", "sprite": "red"}]})",
       kRedSquare);
  Picture picture = Draw();
  ASSERT_EQ(picture.width, 1280);
  ASSERT_EQ(picture.height, 720);
  // (3, 1) is 216 pixels right of the centre and 72 above it; the square spans 144 pixels.
  EXPECT_EQ(picture.At(856, 288), kRed);
  EXPECT_EQ(picture.At(786, 218), kRed);
  EXPECT_EQ(picture.At(926, 358), kRed);
  EXPECT_EQ(picture.At(781, 288), kWhite);
  EXPECT_EQ(picture.At(931, 288), kWhite);
  EXPECT_EQ(picture.At(856, 213), kWhite);
  EXPECT_EQ(picture.At(856, 363), kWhite);

  world.engine.Find("Camera")->transform.localPosition = {3, 1, -10};
  picture = Draw();
  EXPECT_EQ(picture.At(640, 360), kRed);
  EXPECT_EQ(picture.At(856, 288), kWhite);
}

TEST_F(Renderer, TheDesignAreaIsFittedWholeBetweenBlackBars) {
  Show(R"({"name": "Box", "position": [3, 1], "components": [
          {"type": "SpriteRenderer", "sprite": "red"}]})",
       kRedSquare);
  const struct {
    int width, height;
    int barX, barY;  // a pixel in a bar
  } cases[] = {
      {960, 720, 480, 40},     // 4:3, bars of 90 above and below
      {960, 720, 480, 680},    //
      {1600, 720, 80, 360},    // wider: bars of 160 left and right
      {1600, 720, 1520, 360},  //
      {640, 640, 320, 50},     // square: a 360 high band in the middle
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Picture picture = Draw(c.width, c.height);
    ASSERT_EQ(picture.width, c.width);
    ASSERT_EQ(picture.height, c.height);
    EXPECT_EQ(picture.At(c.barX, c.barY), kBlack);
    Letterbox layout = Letterbox::Fit(1280, 720, c.width, c.height);
    Vec2 square = layout.ToTargetPixel({856, 432});  // the square's centre, from the bottom
    EXPECT_EQ(picture.At(static_cast<int>(square.x), static_cast<int>(square.y)), kRed);
    Vec2 corner = layout.ToTargetPixel({4, 716});
    EXPECT_EQ(picture.At(static_cast<int>(corner.x), static_cast<int>(corner.y)), kWhite);
  }
}

TEST_F(Renderer, LayerThenOrderThenTreeOrderDecideWhatIsOnTop) {
  const struct {
    const char* what;
    const char* first;   // the components of the first object in the tree (red)
    const char* second;  // of the second (blue)
    Pixel top;
  } cases[] = {
      {"same place in the order: the later object",
       R"({"type": "SpriteRenderer", "sprite": "square", "color": "#ff0000"})",
       R"({"type": "SpriteRenderer", "sprite": "square", "color": "#0000ff"})", kBlue},
      {"higher order",
       R"({"type": "SpriteRenderer", "sprite": "square", "color": "#ff0000", "sortingOrder": 2})",
       R"({"type": "SpriteRenderer", "sprite": "square", "color": "#0000ff", "sortingOrder": 1})",
       kRed},
      {"a later layer beats a higher order",
       R"({"type": "SpriteRenderer", "sprite": "square", "color": "#ff0000", "sortingLayerName": "Foreground"})",
       R"({"type": "SpriteRenderer", "sprite": "square", "color": "#0000ff", "sortingOrder": 50})",
       kRed},
      {"widgets draw in the UI layer, over sprites",
       R"({"type": "Image", "size": [2, 2], "color": "#ff0000"})",
       R"({"type": "SpriteRenderer", "sprite": "square", "color": "#0000ff", "sortingOrder": 100})",
       kRed},
      {"a text mesh sorts with the sprites",
       R"({"type": "SpriteRenderer", "sprite": "square", "color": "#ff0000", "sortingOrder": 1})",
       R"({"type": "TextMesh", "text": "■", "fontSize": 200, "color": "#0000ff"})", kRed},
      {"a text mesh with a higher order is over a sprite",
       R"({"type": "SpriteRenderer", "sprite": "square", "color": "#ff0000", "sortingOrder": 1})",
       R"({"type": "TextMesh", "text": "■", "fontSize": 200, "color": "#0000ff", "sortingOrder": 2})",
       kBlue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Show(std::string(R"({"name": "First", "components": [)") + c.first + R"(]},
                        {"name": "Second", "components": [)" +
             c.second + "]}",
         R"("square": {"shape": "rectangle", "color": "#ffffff", "size": [2, 2]})");
    EXPECT_EQ(Draw().At(640, 360), c.top);
  }
}

// Scene data cannot name such a layer (the load stops), but code can set one.
TEST_F(Renderer, ALayerTheSettingsDoNotListCountsAsTheFirst) {
  Show(R"({"name": "First", "components": [
            {"type": "SpriteRenderer", "sprite": "square", "color": "#ff0000"}]},
          {"name": "Second", "components": [{"type": "SpriteRenderer", "sprite": "square",
            "color": "#0000ff", "sortingLayerName": "Background"}]})",
       R"("square": {"shape": "rectangle", "color": "#ffffff", "size": [2, 2]})");
  world.engine.Find("First")->GetComponent<SpriteRenderer>()->sortingLayerName = "Nowhere";
  EXPECT_EQ(Draw().At(640, 360), kBlue);
}

TEST_F(Renderer, OpacityBlendsWithWhatIsBelow) {
  Show(R"({"name": "Glass", "components": [
          {"type": "SpriteRenderer", "sprite": "red", "color": [1, 1, 1, 0.5]}]})",
       kRedSquare);
  EXPECT_TRUE(Near(Draw().At(640, 360), {255, 128, 128}));
}

TEST_F(Renderer, ShapesCoverTheirOutlineOnly) {
  Show(
      R"({"name": "Ball", "position": [-3, 0], "components": [{"type": "SpriteRenderer", "sprite": "ball"}]},
          {"name": "Card", "position": [3, 0], "components": [{"type": "SpriteRenderer", "sprite": "card"}]})",
      R"("ball": {"shape": "circle", "color": "#0000ff", "size": [2, 2]},
          "card": {"shape": "rounded", "color": "#00ff00", "size": [4, 2]})");
  Picture picture = Draw();
  // The ball spans 352..496 across and 288..432 down; the card 712..1000 and 288..432.
  EXPECT_EQ(picture.At(424, 360), kBlue);
  EXPECT_EQ(picture.At(354, 360), kBlue);
  EXPECT_EQ(picture.At(356, 292), kWhite);  // the corner of the ball's box
  EXPECT_EQ(picture.At(856, 360), kGreen);
  EXPECT_EQ(picture.At(856, 290), kGreen);  // the middle of the top edge
  EXPECT_EQ(picture.At(713, 289), kWhite);  // the rounded-off corner
}

TEST_F(Renderer, ImagesShowTheShareTheirFillAmountGives) {
  Show(R"({"name": "Across", "position": [0, 2], "components": [
            {"type": "Image", "size": [4, 1], "color": "#ff0000", "fillAmount": 0.5}]},
          {"name": "Up", "position": [0, -2], "components": [
            {"type": "Image", "size": [1, 4], "color": "#0000ff", "fillAmount": 0.25,
             "fillMethod": "vertical"}]},
          {"name": "Empty", "position": [4, 0], "components": [
            {"type": "Image", "size": [1, 1], "color": "#0000ff", "fillAmount": 0}]})");
  Picture picture = Draw();
  // Across spans 496..784 at row 216; Up spans rows 360..648 at column 640.
  EXPECT_EQ(picture.At(500, 216), kRed);
  EXPECT_EQ(picture.At(636, 216), kRed);
  EXPECT_EQ(picture.At(644, 216), kWhite);
  EXPECT_EQ(picture.At(640, 640), kBlue);
  EXPECT_EQ(picture.At(640, 580), kBlue);
  EXPECT_EQ(picture.At(640, 570), kWhite);
  EXPECT_EQ(picture.At(928, 360), kWhite);
}

// The pixels of a box that differ from the white background, and their mean column.
struct Ink {
  int count = 0;
  double meanX = 0;
  Pixel darkest = kWhite;
};

Ink InkIn(const Picture& picture, int left, int top, int right, int bottom) {
  Ink ink;
  double sumX = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      Pixel p = picture.At(x, y);
      if (p == kWhite) continue;
      ++ink.count;
      sumX += x;
      if (p.r + p.g + p.b < ink.darkest.r + ink.darkest.g + ink.darkest.b) ink.darkest = p;
    }
  if (ink.count > 0) ink.meanX = sumX / ink.count;
  return ink;
}

TEST_F(Renderer, TextsDrawTheirLettersInTheirColourWhereTheyAlign) {
  const struct {
    const char* text;
    const char* alignment;
    double meanFrom, meanTo;  // where the letters' mean column lies within the 640 wide box
  } cases[] = {
      {"Tales", "left", 320, 420},          {"Сказки", "left", 320, 440},
      {"Сказки", "center", 600, 680},       {"Tales", "right", 860, 960},
      {"Две\\nстроки", "center", 600, 680},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + c.alignment);
    Show(std::string(R"({"name": "Label", "components": [{"type": "Text", "text": ")") + c.text +
         R"(", "fontSize": 48, "size": [8.889, 2], "color": "#000080", "alignment": ")" +
         c.alignment + R"("}]})");
    Ink ink = InkIn(Draw(), 320, 288, 960, 432);
    EXPECT_GT(ink.count, 300);
    EXPECT_GE(ink.meanX, c.meanFrom);
    EXPECT_LE(ink.meanX, c.meanTo);
    EXPECT_TRUE(Near(ink.darkest, {0, 0, 128}, 24));
  }
  Show(R"({"name": "Label", "components": [{"type": "Text", "text": "", "size": [8, 2]}]})");
  EXPECT_EQ(InkIn(Draw(), 320, 288, 960, 432).count, 0);
}

TEST_F(Renderer, AWrappingTextBreaksItsLinesWithinItsWidth) {
  // A 4 unit (288 pixel) wide box at the centre: columns 496 to 784.
  auto show = [&](bool wrap) {
    Show(std::string(R"({"name": "Label", "components": [{"type": "Text", "fontSize": 40,
        "size": [4, 6], "text": "Жили-были дед да баба, и была у них курочка Ряба", "wrap": )") +
         (wrap ? "true" : "false") + "}]}");
    return Draw();
  };
  Picture wrapped = show(true);
  EXPECT_EQ(InkIn(wrapped, 0, 0, 490, 720).count + InkIn(wrapped, 790, 0, 1280, 720).count, 0);
  EXPECT_GT(InkIn(wrapped, 496, 0, 784, 300).count, 100);
  EXPECT_GT(InkIn(wrapped, 496, 420, 784, 720).count, 100);  // lines above and below the middle

  // Kept to its written lines, it cannot fit even at its smallest size: it is still kept inside.
  Picture oneLine = show(false);
  EXPECT_EQ(InkIn(oneLine, 0, 0, 490, 720).count + InkIn(oneLine, 790, 0, 1280, 720).count, 0);
  EXPECT_GT(InkIn(oneLine, 496, 0, 784, 720).count, 100);
}

TEST_F(Renderer, TheScreenLogIsDrawnOnlyWhenTheSettingsAskForIt) {
  Show("");
  world.engine.Service<ScreenLog>().Write("Starting scene download");
  EXPECT_EQ(InkIn(Draw(), 0, 0, 320, 60).count, 0);
  world.engine.Service<Settings>() = Settings(nlohmann::json::object_t{{"showScreenLog", true}});
  EXPECT_GT(InkIn(Draw(), 0, 0, 320, 60).count, 100);
}

TEST_F(Renderer, ShapeLabelsAreDrawnOverTheShape) {
  Show(R"({"name": "Card", "components": [{"type": "SpriteRenderer", "sprite": "card"}]})",
       R"("card": {"shape": "rectangle", "color": "#ffffff", "size": [4, 2], "label": "Колобок",
                   "labelColor": "#ff0000"})");
  Ink ink = InkIn(Draw(), 496, 288, 784, 432);
  EXPECT_GT(ink.count, 300);
  EXPECT_TRUE(Near(ink.darkest, kRed, 40));
}

TEST_F(Renderer, LabelsFitTheirShapeLineByLineOrTakeTheirOwnSize) {
  // The rows of the 4 by 3 card (288 by 216 pixels at the centre) that hold letters.
  auto inkedRows = [&](const std::string& label, int labelSize) {
    Show(R"({"name": "Card", "components": [{"type": "SpriteRenderer", "sprite": "card"}]})",
         R"("card": {"shape": "rectangle", "color": "#ffffff", "size": [4, 3], "label": ")" +
             label + R"(", "labelColor": "#ff0000", "labelSize": )" + std::to_string(labelSize) +
             "}");
    Picture picture = Draw();
    int rows = 0;
    for (int y = 252; y < 468; ++y)
      if (InkIn(picture, 496, y, 784, y + 1).count > 0) ++rows;
    return rows;
  };
  int oneLine = inkedRows("Колобок", 0);
  int twoLines = inkedRows("Колобок\\nКолобок", 0);
  // Each line is fitted on its own: they are not shrunk as if they were one long line.
  EXPECT_GT(twoLines, oneLine * 13 / 10) << oneLine;
  EXPECT_LT(twoLines, 2 * oneLine + 20) << oneLine;
  EXPECT_LT(inkedRows("Колобок", 20), inkedRows("Колобок", 40));
}

TEST_F(Renderer, ACoverShowsItsPictureUnsquashedOnItsCardAndItsTitleOnAPlateBelow) {
  testing::WritePicture(world.dir / "green.png", 4, 4, kGreen);
  // 4 by 5 units at the centre: 288 by 360 pixels, from (496, 180) to (784, 540).
  Show(R"({"name": "Cover", "components": [{"type": "SpriteRenderer", "sprite": "cover"}]})",
       R"("cover": {"file": "green.png", "size": [4, 5], "card": "#0000ff", "band": "#000000",
                    "label": "Колобок", "labelColor": "#ffffff"})");
  Picture picture = Draw();
  auto count = [&](Pixel colour, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        n += picture.At(x, y) == colour ? 1 : 0;
    return n;
  };
  // The square picture keeps its shape above the plate, the card showing on both sides of it.
  EXPECT_EQ(picture.At(640, 290), kGreen);
  EXPECT_EQ(picture.At(540, 290), kBlue);
  EXPECT_EQ(picture.At(740, 290), kBlue);
  EXPECT_EQ(picture.At(505, 360), kBlue);
  EXPECT_EQ(picture.At(640, 192), kBlue);
  // The title is drawn on the plate and nowhere on the picture.
  EXPECT_GT(count(kWhite, 520, 405, 760, 520), 200);
  EXPECT_GT(count(kBlack, 520, 405, 760, 520), 2000);
  EXPECT_EQ(count(kWhite, 516, 200, 764, 380), 0);
  EXPECT_EQ(count(kGreen, 496, 400, 784, 540), 0);
}

TEST_F(Renderer, ACharacterAndikaLacksIsDrawnFromDejaVuSans) {
  // Andika has no full block; its stand-in for a missing glyph is a hollow box, DejaVu's block is
  // solid to its middle.
  Show(R"({"name": "Label", "components": [{"type": "Text", "text": "Кот █", "fontSize": 100,
           "size": [10, 3], "color": "#000080"}]})");
  Picture picture = Draw();
  int solid = 0;
  for (int x = 640; x < 1000; ++x)
    if (Near(picture.At(x, 360), {0, 0, 128}, 8)) ++solid;
  // The block is some 60 pixels wide; letters are crossed by a row in strokes of a few pixels.
  EXPECT_GT(solid, 45);
  Ink letters = InkIn(picture, 280, 250, 640, 470);
  EXPECT_GT(letters.count, 1000);
}

TEST_F(Renderer, TextsAreDrawnAtTheTargetsScale) {
  // From the top of the letters to their bottom, in a picture 1280 wide and in one 1920 wide:
  // rows crossed by a stroke at least half dark, so faint edges do not count.
  auto inkedRows = [&](const std::string& objects, const std::string& sprites, int width,
                       int height) {
    Show(objects, sprites);
    Picture picture = Draw(width, height);
    int top = height, bottom = 0;
    for (int y = 0; y < height; ++y)
      if (InkIn(picture, 0, y, width, y + 1).darkest.r < 128) {
        top = std::min(top, y);
        bottom = y + 1;
      }
    return bottom - top;
  };
  const std::string text = R"({"name": "Label", "components": [{"type": "Text",
      "text": "Колобок", "fontSize": 40, "size": [8, 2], "color": "#000080"}]})";
  const std::string cover = R"({"name": "Cover", "components": [{"type": "Image",
      "sprite": "cover", "size": [2.1, 2.6]}]})";
  const std::string coverSprite = R"("cover": {"shape": "rectangle", "color": "#ffffff",
      "size": [2.1, 2.6], "label": "Лепим\nиз пластилина", "labelSize": 28,
      "labelColor": "#000080"})";
  for (const auto& [objects, sprites] :
       {std::pair(text, std::string()), std::pair(cover, coverSprite)}) {
    int design = inkedRows(objects, sprites, 1280, 720);
    int large = inkedRows(objects, sprites, 1920, 1080);
    EXPECT_GT(design, 20);
    EXPECT_NEAR(static_cast<double>(large) / design, 1.5, 0.06) << design << " " << large;
  }
}

TEST_F(Renderer, ImageFilesAreDrawnAndABrokenOneLogsOnce) {
  testing::WritePicture(world.dir / "green.png", 4, 4, kGreen);
  testing::WriteFile(world.dir / "broken.png", "not a picture");
  Show(
      R"({"name": "Good", "position": [-3, 0], "components": [{"type": "SpriteRenderer", "sprite": "good"}]},
          {"name": "Bad", "position": [3, 0], "components": [{"type": "SpriteRenderer", "sprite": "bad"}]})",
      R"("good": {"file": "green.png", "size": [2, 2]}, "bad": {"file": "broken.png", "size": [2, 2]})");
  LogCapture log;
  OffscreenRenderer renderer(1280, 720);
  renderer.Draw(world.engine);
  renderer.Draw(world.engine);
  ASSERT_TRUE(renderer.SavePng(world.dir / "frame.png"));
  Picture picture = LoadPicture(world.dir / "frame.png");
  EXPECT_EQ(picture.At(424, 360), kGreen);
  EXPECT_EQ(picture.At(856, 360), kWhite);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].rfind(
                "Cannot draw the image " + (world.dir / "broken.png").string() + ": ", 0),
            0u)
      << log.lines()[0];
}

TEST_F(Renderer, PicturesAreRealPngFilesAndAFailedWriteSaysWhere) {
  Show("");
  OffscreenRenderer renderer(320, 200);
  renderer.Draw(world.engine);
  ASSERT_TRUE(renderer.SavePng(world.dir / "small.png"));
  EXPECT_EQ(testing::ReadFile(world.dir / "small.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
  Picture picture = LoadPicture(world.dir / "small.png");
  EXPECT_EQ(picture.width, 320);
  EXPECT_EQ(picture.height, 200);

  LogCapture log;
  auto missing = world.dir / "no" / "such" / "folder.png";
  EXPECT_FALSE(renderer.SavePng(missing));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].rfind("Cannot write the picture " + missing.string() + ": ", 0), 0u);
  EXPECT_THROW(OffscreenRenderer(0, 10), std::runtime_error);
}

TEST_F(Renderer, WithoutACameraTheFrameIsBlack) {
  world.LoadScene("Dark", R"({"objects": [{"name": "Box", "components": [
                               {"type": "Image", "size": [2, 2], "color": "#ff0000"}]}]})");
  EXPECT_EQ(Draw().At(640, 360), kBlack);
}

// A kind of drawable the renderer has never heard of: the lower-left half of its box as one
// triangle, in its colour or through the picture of its sprite.
class Wedge : public Drawable {
 public:
  SpriteRef picture;
  Color color;
  Vec2 size{4, 4};

  void Draw(DrawList& list) const override {
    Vec2 center = gameObject().WorldPosition().xy();
    Vec2 low = center - size * 0.5f, high = center + size * 0.5f;
    const Vertex corners[] = {
        {low, color, {0, 1}}, {{high.x, low.y}, color, {1, 1}}, {{low.x, high.y}, color, {0, 0}}};
    const int indices[] = {0, 1, 2};
    list.AddGeometry(picture.get(), corners, indices);
  }

  static void Describe(TypeBuilder<Wedge>& type) {
    type.Field("picture", &Wedge::picture)
        .Field("color", &Wedge::color)
        .Field("size", &Wedge::size)
        .Field("sortingLayerName", &Wedge::sortingLayerName)
        .Field("sortingOrder", &Wedge::sortingOrder);
  }
};

TEST_F(Renderer, TrianglesCoverTheirCornersInTheirColoursOrThroughTheirPicture) {
  TypeRegistry::Global().Register<Wedge>("RendererTestWedge");
  testing::WritePicture(world.dir / "green.png", 4, 4, kGreen);
  const struct {
    const char* wedge;
    Pixel inside;
  } cases[] = {
      {R"("color": "#0000ff")", kBlue},
      {R"("picture": "green")", kGreen},
      {R"("picture": "green", "color": [1, 1, 1, 0.5])", {128, 255, 128}},
      {R"("picture": "square", "color": "#ff0000")", kRed},  // a drawn shape: the colours alone
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wedge);
    Show(std::string(R"({"name": "Wedge", "components": [{"type": "RendererTestWedge", )") +
             c.wedge + "}]}",
         R"("green": {"file": "green.png"}, "square": {"shape": "rectangle"})");
    // The box spans 496..784 across and 216..504 down; the triangle is its lower-left half.
    Picture picture = Draw();
    EXPECT_TRUE(Near(picture.At(540, 460), c.inside));
    EXPECT_TRUE(Near(picture.At(620, 400), c.inside));
    EXPECT_EQ(picture.At(740, 260), kWhite);
    EXPECT_EQ(picture.At(480, 460), kWhite);
  }
}

TEST_F(Renderer, AnotherKindOfDrawableTakesItsPlaceInTheOrder) {
  TypeRegistry::Global().Register<Wedge>("RendererTestWedge");
  const struct {
    const char* what;
    const char* wedge;   // the fields of the first object's wedge (blue)
    const char* sprite;  // of the second object's sprite (red), over the whole box
    Pixel top;
  } cases[] = {
      {"same place in the order: the later object", "", "", kRed},
      {"higher order", R"(, "sortingOrder": 3)", R"(, "sortingOrder": 2)", kBlue},
      {"a later layer", R"(, "sortingLayerName": "UI")", R"(, "sortingOrder": 50)", kBlue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Show(std::string(R"({"name": "First", "components": [
                          {"type": "RendererTestWedge", "color": "#0000ff")") +
             c.wedge + R"(}]},
                        {"name": "Second", "components": [
                          {"type": "SpriteRenderer", "sprite": "square", "color": "#ff0000")" +
             c.sprite + "}]}",
         R"("square": {"shape": "rectangle", "size": [4, 4]})");
    EXPECT_EQ(Draw().At(540, 460), c.top);
  }
}

class TapCounter : public Component {
 public:
  void OnTap() override { ++taps; }
  int taps = 0;
};

TEST_F(Renderer, ATapWhereAButtonIsSeenTapsIt) {
  TypeRegistry::Global().Register<TapCounter>("RendererTestTapCounter");
  Show(R"({"name": "Play", "position": [4, -2], "components": [
          {"type": "Image", "size": [2, 1], "color": "#ff0000"}, {"type": "Button"},
          {"type": "RendererTestTapCounter"}]})");
  // A square window: the design area is a band across its middle.
  Picture picture = Draw(1000, 1000);
  int left = 1000, right = 0, top = 1000, bottom = 0;
  for (int y = 0; y < 1000; ++y)
    for (int x = 0; x < 1000; ++x)
      if (picture.At(x, y) == kRed) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  ASSERT_LT(left, right);
  Letterbox layout = Letterbox::Fit(1280, 720, 1000, 1000);
  auto tapAt = [&](float x, float y) {
    Vec2 point = layout.ToScreenPoint({x, y});
    world.engine.input().Report(true, point);
    world.Step();
    world.engine.input().Report(false, point);
    world.Step();
  };
  auto* counter = world.engine.Find("Play")->GetComponent<TapCounter>();
  tapAt(static_cast<float>(left + 2), static_cast<float>(bottom - 2));
  EXPECT_EQ(counter->taps, 1);
  tapAt(static_cast<float>(right + 4), static_cast<float>(top + 1));
  tapAt(static_cast<float>(left + 1), static_cast<float>(top - 4));
  EXPECT_EQ(counter->taps, 1);
}

TEST_F(Renderer, SvgSpritesAreDrawnAtTheirSizeKeepingTheirAspect) {
  // Twice as wide as high: red on the left half, blue on the right.
  testing::WriteFile(world.dir / "halves.svg",
                     R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 10">
                          <rect width="10" height="10" fill="#ff0000"/>
                          <rect x="10" width="10" height="10" fill="#0000ff"/></svg>)");
  // A box of 4 x 4 units keeps the drawing 4 wide and 2 high, centred.
  Show(R"({"name": "Flag", "components": [{"type": "SpriteRenderer", "sprite": "flag"}]})",
       R"("flag": {"file": "halves.svg", "size": [4, 4]})");
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    Picture picture = Draw(1280 * scale, 720 * scale);
    auto at = [&](int x, int y) { return picture.At(x * scale, y * scale); };
    EXPECT_EQ(at(500, 360), kRed);
    EXPECT_EQ(at(780, 360), kBlue);
    EXPECT_EQ(at(500, 295), kRed);
    EXPECT_EQ(at(640, 285), kWhite);  // above the drawing, inside its box
    EXPECT_EQ(at(640, 435), kWhite);
    EXPECT_EQ(at(490, 360), kWhite);
  }
}

TEST_F(Renderer, ClipArtFillsItsBoxAndNothingAroundIt) {
  Show(R"({"name": "Bug", "components": [{"type": "SpriteRenderer", "sprite": "bug"}]})",
       R"("bug": {"drawing": "animals/bugs/ladybug_01.svg", "size": [3, 3]})");
  Picture picture = Draw();
  // The box spans 532..748 across and 252..468 down.
  int inked = 0, left = 1280, right = 0, top = 720, bottom = 0;
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x)
      if (picture.At(x, y) != kWhite) {
        ++inked;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  EXPECT_GT(inked, 216 * 216 / 3);
  EXPECT_GE(left, 531);
  EXPECT_LE(right, 748);
  EXPECT_GE(top, 251);
  EXPECT_LE(bottom, 468);
  // What it paints reaches the box on two of its sides at least.
  EXPECT_TRUE((left <= 534 && right >= 746) || (top <= 254 && bottom >= 466));
}

TEST_F(Renderer, ALargerWindowTakesTheSharperPictureBesideAPng) {
  testing::WritePicture(world.dir / "sun.png", 4, 4, kGreen);
  testing::WritePicture(world.dir / "sun@2x.png", 8, 8, kBlue);
  Show(R"({"name": "Sun", "components": [{"type": "SpriteRenderer", "sprite": "sun"}]})",
       R"("sun": {"file": "sun.png", "size": [2, 2]})");
  EXPECT_EQ(Draw().At(640, 360), kGreen);
  EXPECT_EQ(Draw(2560, 1440).At(1280, 720), kBlue);
  EXPECT_EQ(Draw(1280, 720).At(640, 360), kGreen);
}

// A shared picture of the screen is written over under the same name; the renderer that drew it
// shows the new one, not what it kept of the old.
TEST_F(Renderer, APictureWrittenOverIsDrawnAnew) {
  testing::WritePicture(world.dir / "shared.png", 4, 4, kGreen);
  Show(R"({"name": "Shared", "components": [{"type": "SpriteRenderer", "sprite": "shared"}]})",
       R"("shared": {"file": "shared.png", "size": [2, 2]})");
  OffscreenRenderer renderer(1280, 720);
  auto middle = [&] {
    renderer.Draw(world.engine);
    const Result<RgbPicture> pixels = renderer.ReadPixels();
    const std::uint8_t* at = pixels->pixels.data() + (360 * 1280 + 640) * 3;
    return Pixel{at[0], at[1], at[2]};
  };
  EXPECT_EQ(middle(), kGreen);
  testing::WritePicture(world.dir / "shared.png", 4, 4, kBlue);
  // A later time than the first file's, however coarse the file system's clock.
  std::filesystem::last_write_time(
      world.dir / "shared.png",
      std::filesystem::last_write_time(world.dir / "shared.png") + std::chrono::seconds(2));
  EXPECT_EQ(middle(), kBlue);
}

}  // namespace
}  // namespace tales
