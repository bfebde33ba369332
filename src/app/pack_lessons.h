#pragma once
// The video lessons of a folder being packed, made from their steps with Debian's ffmpeg: a
// lesson "lessons/NAME.json" has a title ({"ru": ..., "en": ...}, either or both) and lists
// pictures (SVG drawings of the whole 1280x720 screen) and how long each shows; packing draws
// them, fades each into the next, lays a sound track under them (the title spoken by espeak-ng
// over a soft tune made with sox) and ships "lessons/NAME.webm" (VP9 and Opus) in their place.
// The same lesson always makes the same bytes.

#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <string>

#include "app/pack_jobs.h"

namespace tales::app {

// The videos of the lessons in `folder`, by their '/'-separated path in it, each made by a job of
// `jobs`; none without a "lessons" folder. A video that cannot be made throws
// std::runtime_error naming its lesson when it is taken.
std::map<std::string, std::shared_future<std::string>> MakeLessonVideos(
    const std::filesystem::path& folder, JobPool& jobs);

// What is wrong with a lesson list, its pictures included; none when it can be made.
std::optional<std::string> LessonListProblem(const std::filesystem::path& list);

// The lesson lists of `folder`, which the packed folder does without.
bool IsLessonList(const std::filesystem::path& folder, const std::filesystem::path& file);

}  // namespace tales::app
