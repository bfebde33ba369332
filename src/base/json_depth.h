#pragma once
// JSON from outside is read with its nesting bounded. Building, copying and freeing the values
// recurse, so a few kilobytes nested thousands deep would overflow the stack; a parse that goes
// deeper than the limit stops there with a DataError instead.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/errors.h"

namespace tales {

// Far deeper than any scene, catalogue, list or preference file we write.
inline constexpr int kMaxJsonDepth = 200;

// A parser callback: `Json::parse(text, JsonDepthLimit("scene.json"))`. The error reads
// "PLACE: nested deeper than 200 levels" (without "PLACE: " when the place is empty).
class JsonDepthLimit {
 public:
  explicit JsonDepthLimit(std::string place, int most = kMaxJsonDepth)
      : place_(std::move(place)), most_(most) {}

  template <class Json>
  bool operator()(int depth, nlohmann::json::parse_event_t /*event*/, Json& /*value*/) const {
    if (depth > most_)
      throw DataError((place_.empty() ? "" : place_ + ": ") + "nested deeper than " +
                      std::to_string(most_) + " levels");
    return true;
  }

 private:
  std::string place_;
  int most_;
};

// How deep the arrays and objects of `text` nest, counting brackets outside strings. Up to the
// first fault of a text that is not JSON, this is the depth the parser reaches.
int JsonNesting(std::string_view text);

// Parses as `Json::parse(text, JsonDepthLimit(place))` does, failing the same way. The callback
// parser costs time on every value, and more the longer the lists, so a text that nests within
// the limit goes through the plain one.
template <class Json>
Json ParseBoundedJson(std::string_view text, const std::string& place) {
  if (JsonNesting(text) <= kMaxJsonDepth) return Json::parse(text);
  return Json::parse(text, JsonDepthLimit(place));
}

}  // namespace tales
