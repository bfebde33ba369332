#pragma once
// Numbers typed by a person, in scripts and on the command line: finite, and within the range
// the caller can hold, so nothing downstream overflows or runs for a lifetime.

#include <optional>
#include <string>
#include <string_view>

namespace tales::app {

// The most frames a run or a wait may count: about 190 days at 60 frames a second.
inline constexpr double kMostFrames = 1e9;
// The longest wait in seconds a script may ask for.
inline constexpr double kLongestWaitSeconds = 1e6;
// The farthest a script's point may lie from the origin on either axis.
inline constexpr double kFarthestPoint = 1e6;

// The shortest and longest frame a headless run may step, in seconds.
inline constexpr double kShortestFrame = 1e-6;
inline constexpr double kLongestFrame = 10;

// The decimal number that is all of `text`, when it is finite and in [least, most].
std::optional<double> ReadNumber(std::string_view text, double least, double most);

// A number as a person writes it, in plain decimals ("1000000000", "0.000001").
std::string ShowNumber(double value);

}  // namespace tales::app
