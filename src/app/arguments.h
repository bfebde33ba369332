#pragma once
// Command-line arguments of one subcommand: "--name value" options, "--name" switches and
// positional words. Anything the subcommand did not declare is an error.

#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.h"

namespace tales::app {

// A command line that cannot be used; a type of its own for its exit code.
class UsageError : public DataError {
 public:
  using DataError::DataError;
};

// Runs the body of the subcommand NAME and gives its exit code. Any error becomes the line
// "tales NAME: problem" on `err`, with exit code 2 for a UsageError and 1 for any other.
int ReportingErrors(std::string_view name, std::ostream& err, const std::function<int()>& body);

class Arguments {
 public:
  // `options` take a value; `switches` do not. Throws UsageError.
  Arguments(const std::vector<std::string>& words, const std::set<std::string>& options,
            const std::set<std::string>& switches);

  std::optional<std::string> Value(const std::string& option) const;
  // The option's number in [least, most], or the fallback when it is not given.
  double Number(const std::string& option, double fallback, double least, double most) const;
  bool Has(const std::string& switchName) const { return switches_.count(switchName) > 0; }
  const std::vector<std::string>& positional() const { return positional_; }

 private:
  std::map<std::string, std::string> values_;
  std::set<std::string> switches_;
  std::vector<std::string> positional_;
};

}  // namespace tales::app
