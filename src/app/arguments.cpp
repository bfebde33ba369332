/*
 * Sorts the words after a subcommand's name into options with values, switches and positional
 * words, and turns errors into exit codes. The constructor does the sorting and throws UsageError
 * at the first word it cannot place; Value and Number then read the stored text. They are meant to
 * run inside the body given to ReportingErrors, which catches what they throw.
 */
#include "app/arguments.h"

#include "app/numbers.h"
#include "base/nearest_names.h"

#include <ostream>

namespace tales::app {

int ReportingErrors(std::string_view name, std::ostream& err, const std::function<int()>& body) {
  try {
    return body();
  } catch (const UsageError& e) {
    // UsageError must be caught before std::exception, its base, or bad command lines would end
    // with 1 instead of 2.
    err << "tales " << name << ": " << e.what() << '\n';
    return 2;
  } catch (const std::exception& e) {
    err << "tales " << name << ": " << e.what() << '\n';
    return 1;
  }
}

Arguments::Arguments(const std::vector<std::string>& words, const std::set<std::string>& options,
                     const std::set<std::string>& switches) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (!word.starts_with("--")) {
      positional_.push_back(word);
      continue;
    }
    std::string name = word.substr(2);
    if (switches.count(name)) {
      switches_.insert(name);
    } else if (options.count(name)) {
      // A following word that starts with two dashes counts as the next option, while "-5" with
      // one dash is taken as a value.
      if (i + 1 >= words.size() || words[i + 1].starts_with("--"))
        throw UsageError(word + " needs a value");
      // Steps over the value so that it is not read again as a positional word; a repeated option
      // keeps its last value.
      values_[name] = words[++i];
    } else {
      std::vector<std::string> known;
      for (const std::set<std::string>* names : {&options, &switches})
        for (const std::string& knownName : *names)
          known.push_back("--" + knownName);
      throw UsageError("unknown option " + word + DidYouMean(word, known));
    }
  }
}

std::optional<std::string> Arguments::Value(const std::string& option) const {
  auto it = values_.find(option);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

double Arguments::Number(const std::string& option, double fallback, double least,
                         double most) const {
  auto text = Value(option);
  if (!text) return fallback;
  auto value = ReadNumber(*text, least, most);
  if (!value)
    throw UsageError("--" + option + " needs a number from " + ShowNumber(least) + " to " +
                     ShowNumber(most));
  return *value;
}

}  // namespace tales::app
