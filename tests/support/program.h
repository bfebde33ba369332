#pragma once
// Running a real outside program, such as the .NET peer of the save-file tests.

#include <string>
#include <vector>

namespace tales::testing {

struct ProgramResult {
  int exitCode = -1;  // -1 when it did not exit normally
  std::string out;
  std::string err;
};

// Runs ARGV (its first item looked up on PATH) with INPUT on its standard input and waits for it.
ProgramResult RunProgram(const std::vector<std::string>& argv, const std::string& input = {});

// Whether NAME is an executable on PATH.
bool HasProgram(const std::string& name);

// The save-file peer: save_peer.exe under Mono, when the build compiled it and mono is installed.
bool HasSavePeer();
ProgramResult RunSavePeer(const std::vector<std::string>& args, const std::string& input = {});

}  // namespace tales::testing
