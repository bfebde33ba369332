#pragma once
// The conditional requests of RFC 9110 section 13 for a file served as it is: its validators (an
// entity tag and the time of its last change) and what the If- fields of a request make of them.

#include <sys/stat.h>

#include <ctime>
#include <string>
#include <string_view>

#include "delivery/net/http_request.h"

namespace tales::net {

struct Validators {
  std::string etag;  // strong, quotes included
  std::time_t lastModified = 0;
};

// From the file's size and time of change, so that any change gives another tag.
Validators ValidatorsOf(const struct stat& info);

enum class Precondition { kProceed, kNotModified, kFailed };

// If-Match, If-Unmodified-Since, If-None-Match and If-Modified-Since, in the order the RFC
// evaluates them, for a GET or HEAD of an existing file: 412 for kFailed, 304 for kNotModified.
Precondition EvaluatePreconditions(const RequestHead& request, const Validators& validators);

// Whether a Range goes with an If-Range of this value: only when it names the file as it is now
// by its strong tag or its exact time of change.
bool IfRangeHolds(std::string_view ifRange, const Validators& validators);

}  // namespace tales::net
