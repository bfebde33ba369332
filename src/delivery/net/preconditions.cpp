#include "delivery/net/preconditions.h"

#include <cstdio>
#include <ctime>
#include <optional>

#include "delivery/net/http_text.h"

namespace tales::net {
namespace {

struct EntityTag {
  bool weak = false;
  std::string_view opaque;  // with its quotes
};

std::optional<EntityTag> ParseTag(std::string_view text) {
  EntityTag tag;
  if (text.starts_with("W/")) {
    tag.weak = true;
    text.remove_prefix(2);
  }
  if (text.size() < 2 || text.front() != '"' || text.back() != '"' ||
      text.substr(1, text.size() - 2).find('"') != std::string_view::npos)
    return std::nullopt;
  tag.opaque = text;
  return tag;
}

// Whether the list (or "*") of an If-Match or If-None-Match names the file's tag; a strong
// comparison takes weak tags for no match at all.
bool ListNames(std::string_view list, std::string_view etag, bool strong) {
  if (TrimSpaces(list) == "*") return true;
  for (std::string_view element : ListElements(list)) {
    auto tag = ParseTag(element);
    if (tag && tag->opaque == etag && !(strong && tag->weak)) return true;
  }
  return false;
}

}  // namespace

Validators ValidatorsOf(const struct stat& info) {
  char tag[64];
  std::snprintf(tag, sizeof(tag), "\"%llx-%llx.%lx\"",
                static_cast<unsigned long long>(info.st_size),
                static_cast<unsigned long long>(info.st_mtim.tv_sec),
                static_cast<unsigned long>(info.st_mtim.tv_nsec));
  return {tag, info.st_mtim.tv_sec};
}

Precondition EvaluatePreconditions(const RequestHead& request, const Validators& validators) {
  // A date that cannot be read leaves its field out, as the RFC asks.
  if (request.ifMatch) {
    if (!ListNames(*request.ifMatch, validators.etag, true)) return Precondition::kFailed;
  } else if (request.ifUnmodifiedSince) {
    auto since = ParseHttpDate(*request.ifUnmodifiedSince);
    if (since && validators.lastModified > *since) return Precondition::kFailed;
  }
  if (request.ifNoneMatch) {
    if (ListNames(*request.ifNoneMatch, validators.etag, false)) return Precondition::kNotModified;
  } else if (request.ifModifiedSince) {
    auto since = ParseHttpDate(*request.ifModifiedSince);
    if (since && validators.lastModified <= *since) return Precondition::kNotModified;
  }
  return Precondition::kProceed;
}

bool IfRangeHolds(std::string_view ifRange, const Validators& validators) {
  ifRange = TrimSpaces(ifRange);
  if (auto tag = ParseTag(ifRange)) return !tag->weak && tag->opaque == validators.etag;
  // A time of change is a strong validator only once a second has passed since it.
  auto date = ParseHttpDate(ifRange);
  return date && *date == validators.lastModified && validators.lastModified < std::time(nullptr);
}

}  // namespace tales::net
