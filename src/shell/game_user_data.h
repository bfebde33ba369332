#pragma once
// The user's record, held by the game manager. Plain data: nothing in the application fills or
// reads it beyond what the scene sets.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/type_registry.h"

namespace tales {

struct GameUserData {
  static constexpr const char* kTypeName = "GameUserData";

  std::optional<std::string> userId;
  std::optional<std::string> name;
  std::int32_t coins = 0;
  std::int64_t installTime = 100000000000;
  std::int32_t sex = 0;
  std::int32_t age = -1;

  static void Describe(TypeBuilder<GameUserData>& type) {
    type.Field("userId", &GameUserData::userId)
        .Field("name", &GameUserData::name)
        .Field("coins", &GameUserData::coins)
        .Field("installTime", &GameUserData::installTime)
        .Field("sex", &GameUserData::sex)
        .Field("age", &GameUserData::age);
  }
};

}  // namespace tales
