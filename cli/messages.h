#pragma once

// The words of sorvane-calc's messages on stderr, in Chinese (the default, as the window) and in
// English: a refused command line says which option, what is wrong with it and what to do.
//
// The language is the one --lang asks for, found in the arguments before they are parsed
// (UsageLanguage), because the checks that word a refusal run inside the parse that reads
// --lang itself; RunCommandLine sets it once for the run (SetMessageLanguage).

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/labels.h"

namespace sorvane::cli {

enum class Msg : int {
  // A value that is not what its option takes ({option} is the option's name).
  kNotANumber,  // {text}
  kNotAnInteger,  // {text}
  kNotAnIntegerFrom,  // {text}, {min}: an int option with a floor above int's
  kNotAModel,  // {text}, {list}, {alias}, {custom}
  kNotACcd,  // {text}, {list}
  kNotOneOf,  // {text}, {what}, {list}
  // The command line's shape.
  kNoSubcommand,  // {list}
  kNotASubcommand,  // {text}, {list}
  kNotAnOptionHere,  // {text}, {list}: an option before the subcommand that no subcommand has
  kGoesAfterSubcommand,  // {option}, {sub}
  kNotAnOptionOf,  // {text}, {sub}
  kOneSubcommand,  // {text}, {sub}
  kTakesOptionsOnly,  // {text}, {sub}
  kTakesOnly,  // {text}, {sub}, {list}: the positionals it takes
  kMoreExtras,  // {n}: appended when more than one argument was not expected
  kRequired,  // {option}, {usage}
  kNeedsValue,  // {option}, {type}
  kGivenTwice,  // {option}, {n}
  kSeeHelp,  // {command}: the last line of every usage message
  // The grating subcommand's combinations.
  kSolveNeeds,  // {target}, {option}
  kSolveComputes,  // {target}, {option}
  // An option's value that needs another option.
  kOptionNeeds,  // {option}, {needs}
  // Output.
  kCannotWrite,  // {reason}
  kCount
};

// Chinese and English for one thing a message names ("a format").
struct Words {
  std::string_view zh;
  std::string_view en;
};

void SetMessageLanguage(Lang lang);
Lang MessageLanguage();

// The language of the messages for these arguments (without the program name): the value of the
// last --lang (or --lang=) that is a language, in any case, else Chinese.
Lang UsageLanguage(const std::vector<std::string>& args);

// The message in the language set, every {key} replaced by its value.
std::string Said(Msg msg, std::initializer_list<std::pair<std::string_view, std::string_view>> fills = {});
std::string_view Said(Words words);

// "a, b or c" (Chinese "a、b 或 c") of the names, in their order.
std::string ListOf(const std::vector<std::string_view>& names);

// An argument as a message shows it: quoted, control characters escaped, and cut after
// kEchoMax bytes (at a character's end) with "…" and its length in bytes, so a huge or binary
// argument cannot flood the terminal.
inline constexpr std::size_t kEchoMax = 60;
std::string Echo(std::string_view text);

}  // namespace sorvane::cli
