/*
 * Turns a command line into one call and its exit code. RunCtl answers an empty line, a lone
 * --help and a lone --version itself and hands the others to Dispatch, which has TakeOptions sort
 * the arguments and then tries the commands in turn. A command runs only when its name, the number
 * of its plain arguments and the names of its options all fit; a line that fits none ends in
 * Usage. What a command throws comes back to RunCtl, which makes the message and the exit code of
 * it.
 */
#include "ctl/ctl_command.h"

#include <algorithm>
#include <optional>

#include "ctl/archive_front.h"
#include "ctl/check_command.h"
#include "ctl/test_page.h"
#include "ctl/usage_error.h"

namespace lentar::ctl {
namespace {

constexpr char kUsageText[] =
    "Usage: lentarctl COMMAND [OPTION...]\n"
    "The administrator's tool of lentar, the print agent of VERMIO.\n"
    "\n"
    "  check                  read the configuration files as the agent does, and say what\n"
    "                         every key is and where it comes from, or what is wrong\n"
    "  archive list [--since DATE] [--name NAME]\n"
    "                         list the jobs of the archive's journal, from the day DATE\n"
    "                         (YYYY-MM-DD) on, of the report NAME\n"
    "  archive verify [--seal SEAL]\n"
    "                         check the journal's chain and every archived file, and that\n"
    "                         the journal still holds the line and hash of SEAL\n"
    "  archive seal           print the journal's seal, to keep where no user can write\n"
    "  archive rotate         keep the journal's lines in a file of their own, and go on\n"
    "                         in a new journal chained to them\n"
    "  reprint ENTRY [--printer cups:QUEUE|pdf:DIR] [--copies N]\n"
    "                         print the archived report of the journal's line ENTRY again\n"
    "  test-page [--printer PRINTER]\n"
    "                         print a page of the grid, the glyphs and the shades, with the\n"
    "                         printable area marked, as the agent prints a report\n"
    "  --help                 show this text\n"
    "  --version              show the version\n"
    "\n"
    "Exit status: 0 done, 1 something is wrong or failed, 2 a command line it does not take.\n"
    "See lentarctl(1).\n";

// Splits `arguments` from `from` on into the options, "--NAME VALUE" or "--NAME=VALUE", and
// the rest; false for an option without its value.
bool TakeOptions(const std::vector<std::string>& arguments, std::size_t from,
                 std::vector<std::pair<std::string, std::string>>& options,
                 std::vector<std::string>& rest) {
  for (std::size_t i = from; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (!argument.starts_with("--")) {
      rest.push_back(argument);
      continue;
    }
    const auto equals = argument.find('=');
    // Only the first "=" divides, so "--printer=pdf:/a=b" gives "--printer" and "pdf:/a=b".
    // "--printer=" gives an empty value, which still counts as given.
    if (equals != std::string::npos) {
      options.emplace_back(argument.substr(0, equals), argument.substr(equals + 1));
    } else if (i + 1 < arguments.size()) {
      // The next argument is the value whatever it looks like, and the increment keeps the loop
      // from reading it again: "--since --name X" gives --since the value "--name" and leaves X in
      // the rest.
      options.emplace_back(argument, arguments[++i]);
    } else {
      return false;
    }
  }
  return true;
}

int Usage(const CtlEnvironment& environment, const std::string& problem) {
  environment.err << "lentarctl: " << problem << "\n" << kUsageText;
  return kUsage;
}

// Runs the command of `arguments`, which are not empty.
int Dispatch(const std::vector<std::string>& arguments, const CtlEnvironment& environment) {
  const std::string& command = arguments[0];
  // True only with a second word, so the conditions below may read arguments[1] once they have
  // tested this. "archive" alone matches none of them and is refused as no command.
  const bool archive = command == "archive" && arguments.size() > 1;
  std::vector<std::pair<std::string, std::string>> options;
  std::vector<std::string> rest;
  // The options of an archive command start after its second word. This comes before the command's
  // name is looked at, so an unknown command with a valueless option is told of the option.
  if (!TakeOptions(arguments, archive ? 2 : 1, options, rest))
    return Usage(environment, "an option without its value");
  // True as well when no option was given; one name outside the list refuses the whole command
  // line.
  const auto allowed = [&](std::initializer_list<std::string_view> names) {
    return std::all_of(options.begin(), options.end(), [&](const auto& given) {
      return std::find(names.begin(), names.end(), given.first) != names.end();
    });
  };
  const auto option = [&](std::string_view name) -> std::optional<std::string> {
    // The loop runs on after a match, so of an option given twice the last value counts; empty
    // when it was not given.
    std::optional<std::string> value;
    for (const auto& [given, text] : options) {
      if (given == name)
        value = text;
    }
    return value;
  };
  if (command == "check" && rest.empty() && options.empty())
    return Check(environment);
  if (archive && arguments[1] == "list" && rest.empty() && allowed({"--since", "--name"}))
    return ListArchive(environment, option("--since"), option("--name"));
  if (archive && arguments[1] == "verify" && rest.empty() && allowed({"--seal"}))
    return VerifyArchive(environment, option("--seal"));
  if (archive && arguments[1] == "seal" && rest.empty() && options.empty())
    return SealArchive(environment);
  if (archive && arguments[1] == "rotate" && rest.empty() && options.empty())
    return RotateArchive(environment);
  if (command == "reprint" && rest.size() == 1 && allowed({"--printer", "--copies"}))
    return Reprint(environment, rest[0], option("--printer"), option("--copies"));
  if (command == "test-page" && rest.empty() && allowed({"--printer"}))
    return PrintTestPage(environment, option("--printer"));
  return Usage(environment, "not a command: " + command);
}

}  // namespace

int RunCtl(const std::vector<std::string>& arguments, const CtlEnvironment& environment) {
  if (arguments.empty())
    return Usage(environment, "no command");
  if (arguments.size() == 1 && arguments[0] == "--help") {
    environment.out << kUsageText;
    return kDone;
  }
  if (arguments.size() == 1 && arguments[0] == "--version") {
    environment.out << "lentarctl " LENTAR_VERSION "\n";
    return kDone;
  }
  try {
    return Dispatch(arguments, environment);
  } catch (const UsageError& error) {
    // UsageError is a std::runtime_error, so this handler must stand before the general one, or a
    // bad argument found inside a command would end in kFailed without the usage text.
    return Usage(environment, error.what());
  } catch (const std::exception& error) {
    environment.err << "lentarctl: " << error.what() << "\n";
    return kFailed;
  }
}

}  // namespace lentar::ctl
