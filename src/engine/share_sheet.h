#pragma once
// The device's share sheet: files, a subject and a text handed to whatever the front end shows
// for them. Opening returns at once; the caller does not wait for the sheet to close. Without a
// front end (headless runs, tests) each request is kept and written to the debug log.

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tales {

struct ShareRequest {
  std::vector<std::filesystem::path> files;
  std::string subject;
  std::string text;
};

class ShareSheet {
 public:
  using Presenter = std::function<void(const ShareRequest&)>;

  // The desktop shows its own window for each request.
  void SetPresenter(Presenter presenter) { presenter_ = std::move(presenter); }

  // Logs one line "Share sheet: ..." naming the files, the subject and the text, keeps the
  // request and hands it to the presenter, if there is one.
  void Open(ShareRequest request);
  const std::vector<ShareRequest>& opened() const { return opened_; }

 private:
  Presenter presenter_;
  std::vector<ShareRequest> opened_;
};

// The log line of a request: `Share sheet: files "/a.png"; subject "..."; text "..."`.
std::string DescribeShareRequest(const ShareRequest& request);

}  // namespace tales
