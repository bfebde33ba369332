#pragma once
// The manager of a cookie board: it deals the cookies and targets, makes sure some active cookie
// matches some active target (dealing the whole board again until one does) and keeps the score,
// one value per kind of board, shared by every board of that kind in the engine.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/type_registry.h"
#include "flowchart/flowchart.h"
#include "ui/widgets.h"

namespace tales {

class BoardCookie;

class BiscuitBoard : public Component {
 public:
  // A board whose pictures can never match gives up after this many deals in a row.
  static constexpr int kMostDeals = 1000;
  // The point that runs the "Win" block.
  static constexpr std::int32_t kWinningScore = 20;

  std::vector<ObjectRef> objects;  // the cookies
  std::vector<ObjectRef> target;   // the targets
  ComponentRef<Flowchart> flowchart;
  ComponentRef<Text> scoreLabel;

  std::int32_t Score() const { return ClassScore(); }
  // Stores the score and shows it on the label.
  void SetScore(std::int32_t value);

  // True when an active cookie matches an active target; otherwise deals the board again until
  // one does, runs "OnRestartBard" then, and returns false.
  bool CheckPossibility();

  void OnStart() override;
  void Validate(std::vector<std::string>& problems) const override;
  std::string DumpState() const override;

 protected:
  virtual std::int32_t& ClassScore() const = 0;
  virtual BoardCookie* CookieOf(const GameObject& object) const = 0;

  template <class T>
  static void DescribeShared(TypeBuilder<T>& type) {
    type.Field("objects", &BiscuitBoard::objects)
        .Field("target", &BiscuitBoard::target)
        .Field("flowchart", &BiscuitBoard::flowchart)
        .Field("scoreLabel", &BiscuitBoard::scoreLabel)
        .Method("CheckPossibility", &BiscuitBoard::CheckPossibilityByName);
  }

 private:
  bool HasMatch() const;
  void GenerateBoard();
  void CheckPossibilityByName() { CheckPossibility(); }
};

// The plain board, of CookieSpawner cookies.
class BiscuitManager final : public BiscuitBoard {
 public:
  // The points of every board of this kind in `engine`.
  static std::int32_t& score(const Engine& engine);
  static void Describe(TypeBuilder<BiscuitManager>& type);

 protected:
  std::int32_t& ClassScore() const override { return score(engine()); }
  BoardCookie* CookieOf(const GameObject& object) const override;

 private:
  struct Shared {
    std::int32_t score = 0;
  };
};

// The decorated board, of CookieRandSpawner cookies.
class BiscuitRandManager final : public BiscuitBoard {
 public:
  // The points of every board of this kind in `engine`.
  static std::int32_t& score(const Engine& engine);
  static void Describe(TypeBuilder<BiscuitRandManager>& type);

 protected:
  std::int32_t& ClassScore() const override { return score(engine()); }
  BoardCookie* CookieOf(const GameObject& object) const override;

 private:
  struct Shared {
    std::int32_t score = 0;
  };
};

}  // namespace tales
