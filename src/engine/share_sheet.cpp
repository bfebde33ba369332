/*
 * Logs a share request, shows it through the presenter if one is set, then stores it.
 */
#include "engine/share_sheet.h"

#include "base/log.h"

namespace tales {

std::string DescribeShareRequest(const ShareRequest& request) {
  std::string line = "Share sheet: files";
  for (const std::filesystem::path& file : request.files)
    line += " \"" + file.string() + "\"";
  return line + "; subject \"" + request.subject + "\"; text \"" + request.text + "\"";
}

void ShareSheet::Open(ShareRequest request) {
  Log(DescribeShareRequest(request));
  if (presenter_) presenter_(request);
  // Comes last, because the move may empty the request that the log and presenter read.
  opened_.push_back(std::move(request));
}

}  // namespace tales
