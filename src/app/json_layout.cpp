/*
 * Writes a JSON value as text by trying it on one line first and opening it up only when that is
 * too wide. Each member or element of an opened value goes through the same test at a deeper
 * indent, so short parts stay compact inside long ones.
 */
#include "app/json_layout.h"

#include <algorithm>
#include <cstddef>

namespace tales::app {
namespace {

using nlohmann::ordered_json;

constexpr std::size_t kWidth = 100;

// Characters, not bytes: a Cyrillic letter takes one column.
std::size_t Columns(const std::string& text) {
  // Counts the bytes that begin a UTF-8 character and skips the continuation bytes, 0x80 to 0xBF:
  // "я" is the bytes D1 8F and counts once.
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string OneLine(const ordered_json& value) {
  if (value.is_object()) {
    std::string text = "{";
    for (auto it = value.begin(); it != value.end(); ++it)
      text += (it == value.begin() ? "" : ", ") + ordered_json(it.key()).dump() + ": " +
              OneLine(it.value());
    return text + "}";
  }
  if (value.is_array()) {
    std::string text = "[";
    for (std::size_t i = 0; i < value.size(); ++i)
      text += (i == 0 ? "" : ", ") + OneLine(value[i]);
    return text + "]";
  }
  return value.dump();
}

void LayOut(const ordered_json& value, std::size_t indent, const std::string& lead,
            const std::string& trail, std::string& out) {
  const std::string margin(indent, ' ');
  const std::string line = OneLine(value);
  // The width includes the margin, the key and the trailing comma. Numbers, strings and empty
  // containers have nothing to open, so they stay on one line even when too wide.
  if (!value.is_structured() || value.empty() || Columns(margin + lead + line + trail) <= kWidth) {
    out += margin + lead + line + trail + "\n";
    return;
  }
  out += margin + lead + (value.is_object() ? "{" : "[") + "\n";
  std::size_t left = value.size();
  for (auto it = value.begin(); it != value.end(); ++it) {
    // Dumping the key as JSON adds its quotes and escapes.
    const std::string key = value.is_object() ? ordered_json(it.key()).dump() + ": " : "";
    LayOut(it.value(), indent + 2, key, --left > 0 ? "," : "", out);
  }
  out += margin + (value.is_object() ? "}" : "]") + trail + "\n";
}

}  // namespace

std::string LayOutJson(const ordered_json& value) {
  std::string out;
  LayOut(value, 0, "", "", out);
  return out;
}

}  // namespace tales::app
