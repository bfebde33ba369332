#pragma once
// JSON laid out as our scene files are: a value stays on one line when that line fits in 100
// columns, and is otherwise opened up one member or element per line, indented by two.

#include <string>

#include <nlohmann/json.hpp>

namespace tales::app {

// The text of the value, ending in a newline.
std::string LayOutJson(const nlohmann::ordered_json& value);

}  // namespace tales::app
