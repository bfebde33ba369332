#pragma once
// The services an engine's components reach through their engine, one of each type. Whoever
// sets the engine up fills the set before the engine is built: services made beforehand and
// shared with the one who made them (preferences, settings), and parts the engine makes with
// itself while it is built (its 2D physics, content delivery), in the order they were added, so
// a part may use those before it. The set stays as it is for the engine's life.

#include <cassert>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tales {

class Engine;

namespace detail {
// One address per type names it in the set.
template <class T>
const void* ServiceKey() {
  static const char key = 0;
  return &key;
}
}  // namespace detail

class Services {
 public:
  // Made beforehand; the engine lets go of it after its objects.
  template <class T>
  Services& Add(std::shared_ptr<T> service) {
    return Put<T>([service = std::move(service)](Engine&) { return service; });
  }
  // Made as T(engine, arguments...) when the engine is built, ended with it after its objects.
  template <class T, class... Arguments>
  Services& Make(Arguments... arguments) {
    return Put<T>([... arguments = std::move(arguments)](Engine& engine) {
      return std::static_pointer_cast<void>(std::make_shared<T>(engine, arguments...));
    });
  }
  template <class T>
  bool Has() const {
    for (const Entry& entry : entries_)
      if (entry.key == detail::ServiceKey<T>()) return true;
    return false;
  }

 private:
  friend class Engine;
  struct Entry {
    const void* key;
    std::function<std::shared_ptr<void>(Engine&)> make;
  };

  template <class T>
  Services& Put(std::function<std::shared_ptr<void>(Engine&)> make) {
    assert(!Has<T>() && "a second service of one type");
    entries_.push_back({detail::ServiceKey<T>(), std::move(make)});
    return *this;
  }

  std::vector<Entry> entries_;
};

}  // namespace tales
