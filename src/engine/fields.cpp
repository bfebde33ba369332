#include "engine/fields.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/game_object.h"

namespace tales {
namespace detail {

std::string JsonKind(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a flag";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "a whole number";
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::string:
      return "a text";
    case Json::value_t::array:
      return "a list";
    case Json::value_t::object:
      return "an object";
    default:
      return "something else";
  }
}

void ThrowExpected(const char* what, const Json& got) {
  throw DataError(std::string("expected ") + what + ", got " + JsonKind(got));
}

}  // namespace detail

namespace {

std::string ShowNumber(double number) {
  if (number == std::floor(number) && std::abs(number) < 1e15)
    return std::to_string(static_cast<long long>(number));
  std::ostringstream text;
  text << number;
  return text.str();
}

}  // namespace

void NumberRange::Check(const Json& value) const {
  if (value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i)
      if (value[i].is_number()) {
        try {
          Check(value[i]);
        } catch (const DataError& e) {
          throw e.Within("[" + std::to_string(i) + "]");
        }
      }
    return;
  }
  if (!value.is_number()) return;
  const double number = value.get<double>();
  if (!(number >= least && number <= most))
    throw DataError("must be from " + Show() + ", not " + value.dump());
}

std::string NumberRange::Show() const {
  return ShowNumber(least) + " to " + ShowNumber(most);
}

namespace {

std::vector<float> Numbers(const Json& j, std::size_t least, std::size_t most, const char* what) {
  if (!j.is_array() || j.size() < least || j.size() > most) detail::ThrowExpected(what, j);
  std::vector<float> numbers;
  for (const auto& item : j) {
    if (!item.is_number()) detail::ThrowExpected(what, j);
    numbers.push_back(item.get<float>());
  }
  return numbers;
}

float HexByte(std::string_view text) {
  unsigned value = 0;
  auto [ptr, error] = std::from_chars(text.data(), text.data() + 2, value, 16);
  if (error != std::errc() || ptr != text.data() + 2) throw DataError("bad colour digits");
  return static_cast<float>(value) / 255.0f;
}

}  // namespace

void FieldCodec<Vec2>::Load(Vec2& v, const Json& j, LoadContext&) {
  auto n = Numbers(j, 2, 2, "[x, y]");
  v = {n[0], n[1]};
}

void FieldCodec<Vec3>::Load(Vec3& v, const Json& j, LoadContext&) {
  auto n = Numbers(j, 2, 3, "[x, y] or [x, y, z]");
  v = {n[0], n[1], n.size() == 3 ? n[2] : 0.0f};
}

void FieldCodec<Color>::Load(Color& v, const Json& j, LoadContext&) {
  if (j.is_string()) {
    std::string_view text = j.get_ref<const std::string&>();
    if (text.size() != 7 && text.size() != 9) throw DataError("expected #rrggbb or #rrggbbaa");
    if (text[0] != '#') throw DataError("expected #rrggbb or #rrggbbaa");
    v = {HexByte(text.substr(1)), HexByte(text.substr(3)), HexByte(text.substr(5)),
         text.size() == 9 ? HexByte(text.substr(7)) : 1.0f};
    return;
  }
  auto n = Numbers(j, 3, 4, "#rrggbb or [r, g, b, a] from 0 to 1");
  v = {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
}

std::string FieldCodec<Color>::Show(Color v) {
  auto byte = [](float channel) {
    return static_cast<unsigned>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
  };
  char text[10];
  std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", byte(v.r), byte(v.g), byte(v.b), byte(v.a));
  return text;
}

std::string FieldCodec<ObjectRef>::Show(const ObjectRef& v) {
  return v ? Json(v->name).dump() : "null";
}

}  // namespace tales
