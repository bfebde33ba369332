/*
 * Reads vectors and colours from scene data, checks numbers against a range and words the errors
 * for values of the wrong kind. Numbers does the shared work for lists: it checks the count and
 * leaves unwritten places 0, and each codec then picks its values from it. A codec assigns its
 * target only after the whole value has been read, so a DataError leaves the old value in place.
 */
#include "engine/fields.h"

#include <algorithm>
#include <array>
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

namespace {
std::string SceneKind(const SceneValue& value) {
  if (value.is_null()) return "null";
  if (value.is_boolean()) return "a flag";
  // Tested before the general number case, so that 3 is reported as a whole number.
  if (value.is_number_integer()) return "a whole number";
  if (value.is_number()) return "a number";
  if (value.is_string()) return "a text";
  if (value.is_array()) return "a list";
  return "an object";
}
}  // namespace

void ThrowExpected(const char* what, const Json& got) {
  throw DataError(std::string("expected ") + what + ", got " + JsonKind(got));
}

void ThrowExpected(const char* what, const SceneValue& got) {
  throw DataError(std::string("expected ") + what + ", got " + SceneKind(got));
}

}  // namespace detail

namespace {

std::string ShowNumber(double number) {
  // Whole numbers skip the stream, which would show 1234567 as 1.23457e+06. The 1e15 bound keeps
  // the cast within long long and sends infinities to the stream.
  if (number == std::floor(number) && std::abs(number) < 1e15)
    return std::to_string(static_cast<long long>(number));
  std::ostringstream text;
  text << number;
  return text.str();
}

}  // namespace

template <SceneData J>
void NumberRange::Check(const J& value) const {
  if (value.is_array()) {
    std::size_t i = 0;
    for (const auto& item : value) {
      if (item.is_number()) {
        try {
          Check(item);
        } catch (const DataError& e) {
          throw e.Within("[" + std::to_string(i) + "]");
        }
      }
      // Entries that are not numbers are skipped but still counted, so [1, "x", 12] against 0 to 9
      // fails at [2].
      ++i;
    }
    return;
  }
  if (!value.is_number()) return;
  const double number = value.template get<double>();
  // Written as a negated test so that a NaN, which fails both comparisons, is refused too.
  if (!(number >= least && number <= most))
    throw DataError("must be from " + Show() + ", not " + value.dump());
}

// The template's body is only visible here, so each kind of scene data needs its own
// instantiation.
template void NumberRange::Check(const Json& value) const;
template void NumberRange::Check(const SceneValue& value) const;

std::string NumberRange::Show() const {
  return ShowNumber(least) + " to " + ShowNumber(most);
}

namespace {

// Two to four numbers, as vectors and colours write them; the rest stay 0.
struct Numbers {
  std::array<float, 4> n{};
  std::size_t count = 0;

  template <SceneData J>
  Numbers(const J& j, std::size_t least, std::size_t most, const char* what) {
    if (!j.is_array()) detail::ThrowExpected(what, j);
    for (const auto& item : j) {
      // The count is tested before the write, which keeps n within its four places as long as most
      // is at most 4.
      if (!item.is_number() || count == most) detail::ThrowExpected(what, j);
      n[count++] = item.template get<float>();
    }
    if (count < least) detail::ThrowExpected(what, j);
  }
};

float HexByte(std::string_view text) {
  unsigned value = 0;
  // Reads exactly two characters, so the caller must have checked the length. "80" gives 128 /
  // 255, about 0.502; "1g" stops after one digit and is refused.
  auto [ptr, error] = std::from_chars(text.data(), text.data() + 2, value, 16);
  if (error != std::errc() || ptr != text.data() + 2) throw DataError("bad colour digits");
  return static_cast<float>(value) / 255.0f;
}

}  // namespace

template <SceneData J>
void FieldCodec<Vec2>::Load(Vec2& v, const J& j, LoadContext&) {
  const Numbers numbers(j, 2, 2, "[x, y]");
  v = {numbers.n[0], numbers.n[1]};
}

template <SceneData J>
void FieldCodec<Vec3>::Load(Vec3& v, const J& j, LoadContext&) {
  const Numbers numbers(j, 2, 3, "[x, y] or [x, y, z]");
  v = {numbers.n[0], numbers.n[1], numbers.n[2]};
}

template <SceneData J>
void FieldCodec<Color>::Load(Color& v, const J& j, LoadContext&) {
  if (j.is_string()) {
    std::string_view text = detail::Text(j);
    // These lengths guarantee two digits at each offset read below.
    if (text.size() != 7 && text.size() != 9) throw DataError("expected #rrggbb or #rrggbbaa");
    if (text[0] != '#') throw DataError("expected #rrggbb or #rrggbbaa");
    v = {HexByte(text.substr(1)), HexByte(text.substr(3)), HexByte(text.substr(5)),
         text.size() == 9 ? HexByte(text.substr(7)) : 1.0f};
    return;
  }
  const Numbers numbers(j, 3, 4, "#rrggbb or [r, g, b, a] from 0 to 1");
  const auto& n = numbers.n;
  // The count tells a missing alpha from a zero one: [1, 0, 0] is opaque, [1, 0, 0, 0] is fully
  // transparent.
  v = {n[0], n[1], n[2], numbers.count == 4 ? n[3] : 1.0f};
}

template void FieldCodec<Vec2>::Load(Vec2&, const Json&, LoadContext&);
template void FieldCodec<Vec2>::Load(Vec2&, const SceneValue&, LoadContext&);
template void FieldCodec<Vec3>::Load(Vec3&, const Json&, LoadContext&);
template void FieldCodec<Vec3>::Load(Vec3&, const SceneValue&, LoadContext&);
template void FieldCodec<Color>::Load(Color&, const Json&, LoadContext&);
template void FieldCodec<Color>::Load(Color&, const SceneValue&, LoadContext&);

std::string FieldCodec<Color>::Show(Color v) {
  auto byte = [](float channel) {
    // Clamped first so that a channel never needs more than two digits; 0.5 becomes 127.5, rounds
    // to 128 and shows as 80.
    return static_cast<unsigned>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
  };
  // Room for #, eight digits and the closing null.
  char text[10];
  std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", byte(v.r), byte(v.g), byte(v.b), byte(v.a));
  return text;
}

std::string FieldCodec<ObjectRef>::Show(const ObjectRef& v) {
  // Going through Json adds the quotes and escapes any inside the name.
  return v ? Json(v->name).dump() : "null";
}

}  // namespace tales
