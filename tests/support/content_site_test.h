#pragma once
// A test's content folder served from a loopback fault server, and an engine that can be started
// again over the same data folder, as after a restart of the application.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "base/log.h"
#include "support/content_site.h"
#include "support/fault_server.h"
#include "support/temp_dir.h"
#include "support/world.h"

namespace tales::testing {

class ContentSiteTest : public ::testing::Test {
 protected:
  // A fresh engine with `services`; the one before ends first.
  World& Restart(Services services = {}) {
    world.reset();
    return world.emplace(std::move(services));
  }

  TempDir siteDir, dataDir;
  ContentSite site{siteDir.path()};
  std::unique_ptr<FaultServer> server = std::make_unique<FaultServer>();
  std::string url = server->Url("/");
  std::optional<World> world;
  LogCapture log;
};

}  // namespace tales::testing
