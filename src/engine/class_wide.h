#pragma once
// What a component class keeps once rather than in each of its objects (the one registered
// manager of its kind, a score that every board of its kind shares), kept once per engine so
// that two engines never see each other's. A class names its values in a type of its own, made
// with its defaults the first time it is asked for.

#include <memory>
#include <utility>
#include <vector>

#include "engine/services.h"

namespace tales {

class ClassWide {
 public:
  explicit ClassWide(Engine&) {}

  template <class T>
  T& Of() {
    const void* key = detail::ServiceKey<T>();
    for (const auto& [kind, value] : values_)
      if (kind == key) return *static_cast<T*>(value.get());
    auto made = std::make_shared<T>();
    T& value = *made;
    values_.emplace_back(key, std::move(made));
    return value;
  }

 private:
  std::vector<std::pair<const void*, std::shared_ptr<void>>> values_;
};

}  // namespace tales
