#pragma once
// Checks a call by name (button actions, flowchart commands, delayed calls) against the
// methods the target's components describe, as SendMessage would find them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tales {

class GameObject;

// What is wrong with sending `method` to `target`, or "" when some component takes it. An
// argument of nullopt is known only when the call runs and is not checked; a method that takes
// a name of a closed set (a block of a flowchart) must get one of that set. Unknown names come
// with the nearest known ones.
std::string CallProblem(const GameObject& target, std::string_view method,
                        const std::optional<std::string>& argument);

// The scenes such a call opens, as the components' methods describe them.
std::vector<std::string> ScenesOpenedBy(const GameObject& target, std::string_view method,
                                        const std::string& argument);

}  // namespace tales
