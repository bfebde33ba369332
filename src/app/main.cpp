/*
 * Hands the words after the program name to the command runner and returns its exit code.
 */
#include <string>
#include <vector>

#include "app/commands.h"

int main(int argc, char** argv) {
  return tales::app::RunCommand(std::vector<std::string>(argv + 1, argv + argc));
}
