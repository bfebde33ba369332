#pragma once
// The cookies of the cookie board. A cookie stands for a number; dragged over targets it lists
// the ones it overlaps, and let go over one of its own number it scores a point on its board.
// The plain cookie shows its number by its picture; the decorated one by how many of its
// decoration spots are filled, each in a colour of its own, on a picture drawn at random.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/type_registry.h"
#include "flowchart/flowchart.h"
#include "ui/sprite_renderer.h"
#include "ui/widgets.h"

namespace tales {

class BiscuitBoard;

// What both kinds of cookie share.
class BoardCookie : public Component {
 public:
  std::vector<SpriteRef> SpriteCookie;
  std::int32_t rand = 0;  // the picture of the last deal
  ComponentRef<Flowchart> flowchart;
  ObjectRef biscuitManager;  // the object of the board's manager
  std::int32_t currentNum = 0;
  std::vector<ObjectRef> enteredObjects;  // the targets it overlaps, first entered first
  std::int32_t blockNum = 0;              // names its blocks: OnEnteredCorrect_<blockNum>
  bool isInit = false;
  Vec3 startPosition;
  // Kept from scene data; the cookie shows its picture on its own renderer and the board writes
  // the score.
  ComponentRef<SpriteRenderer> spriteRenderer;
  ComponentRef<Text> scoreLabel;

  // Deals the cookie a new number and look.
  virtual void RandNum() = 0;
  // Back to where it stood before its first frame.
  void ResetBlock();

  void OnStart() override;
  void OnDisable() override;
  void OnTriggerBegin(Collider2D& other) override;
  void OnTriggerEnd(Collider2D& other) override;
  void OnPointerUp(const PointerEvent& event) override;
  void Validate(std::vector<std::string>& problems) const override;
  std::string DumpState() const override;

 protected:
  // The manager of the cookie's own kind on `biscuitManager`.
  virtual BiscuitBoard* Manager() const = 0;
  // Shows the picture at `index` of SpriteCookie on the cookie's own sprite.
  void ShowPicture(std::int32_t index);

  template <class T>
  static void DescribeShared(TypeBuilder<T>& type) {
    type.Field("flowchart", &BoardCookie::flowchart)
        .Field("biscuitManager", &BoardCookie::biscuitManager)
        .Field("blockNum", &BoardCookie::blockNum)
        .Range(0, 999)
        .Field("spriteRenderer", &BoardCookie::spriteRenderer)
        .Hidden()
        .Field("scoreLabel", &BoardCookie::scoreLabel)
        .Hidden()
        .Method("RandNum", &BoardCookie::RandNum)
        .Method("ResetBlock", &BoardCookie::ResetBlock);
  }

 private:
  void Correct();
};

// Its number is the index of its picture.
class CookieSpawner final : public BoardCookie {
 public:
  void RandNum() override;
  static void Describe(TypeBuilder<CookieSpawner>& type);

 protected:
  BiscuitBoard* Manager() const override;
};

// Its number, 0 to 8, is how many of its 15 spots show a colour.
class CookieRandSpawner final : public BoardCookie {
 public:
  static constexpr int kSpots = 15;
  static constexpr int kColours = 9;

  std::vector<ObjectRef> CookiePosition;  // the decoration spots, each with a sprite renderer
  std::vector<SpriteRef> SpriteSpay;      // the decoration colours
  std::vector<std::int32_t> ItemArray;    // 0 to 14: the spots to draw from
  std::vector<std::int32_t> ColorArray;   // 0 to 8: the colours to draw from

  CookieRandSpawner();
  void RandNum() override;
  static void Describe(TypeBuilder<CookieRandSpawner>& type);
  void Validate(std::vector<std::string>& problems) const override;

 protected:
  BiscuitBoard* Manager() const override;
};

}  // namespace tales
