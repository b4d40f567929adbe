/*
 * Words the messages in Chinese or English from one constant table and shapes the pieces that go
 * into them. Said picks a row by its Msg value and a text by g_language, then puts the caller's
 * values in place of the {key} marks through Filled. Echo and ListOf make such values, a quoted
 * argument and a list of names, and read the same g_language. The language therefore has to be set
 * before a message is worded; until then everything comes out in Chinese.
 */
#include "cli/messages.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace sorvane::cli {
namespace {

struct MsgRow {
  Msg msg;
  std::string_view zh;
  std::string_view en;
};

// Rows in the order of Msg.
constexpr std::array<MsgRow, static_cast<std::size_t>(Msg::kCount)> kMessages{{
    {Msg::kNotANumber, "{text} 不是一个数", "{text} is not a number"},
    {Msg::kNotAnInteger, "{text} 不是 -2147483648 到 2147483647 之间的整数",
     "{text} is not an integer from -2147483648 to 2147483647"},
    {Msg::kNotAnIntegerFrom, "{text} 不是 {min} 到 2147483647 之间的整数", "{text} is not an integer from {min} to 2147483647"},
    {Msg::kNotAModel, "{text} 不是光谱仪型号; 型号有 {list} ({alias} 即 {custom})",
     "{text} is not a spectrometer model; the models are {list} ({alias} for {custom})"},
    {Msg::kNotACcd, "{text} 不是 CCD; CCD 有 {list}", "{text} is not a CCD; the CCDs are {list}"},
    {Msg::kNotOneOf, "{text} 不是有效的{what}; 可用 {list}", "{text} is not {what}; use {list}"},
    {Msg::kNoSubcommand, "缺少子命令: {list}", "a subcommand is required: {list}"},
    {Msg::kNotASubcommand, "{text} 不是子命令; 可用 {list}", "{text} is not a subcommand; use {list}"},
    {Msg::kNotAnOptionHere, "{text} 不是选项; 请先写子命令: {list}",
     "{text} is not an option; start with a subcommand: {list}"},
    {Msg::kGoesAfterSubcommand, "{option} 要写在子命令之后: sorvane-calc {sub} {option} …",
     "{option} goes after the subcommand: sorvane-calc {sub} {option} …"},
    {Msg::kNotAnOptionOf, "{sub} 没有选项 {text}", "{text} is not an option of {sub}"},
    {Msg::kOneSubcommand, "多余的参数 {text}: 一次只能用一个子命令 ({sub})",
     "unexpected argument {text}: one subcommand at a time ({sub})"},
    {Msg::kTakesOptionsOnly, "多余的参数 {text}: {sub} 只接受选项", "unexpected argument {text}: {sub} takes options only"},
    {Msg::kTakesOnly, "多余的参数 {text}: {sub} 只接受一个 {list}", "unexpected argument {text}: {sub} takes one {list}"},
    {Msg::kMoreExtras, " (另有 {n} 个多余的参数)", " (and {n} more)"},
    {Msg::kRequired, "缺少 {option}; 请给出 {usage}", "{option} is required; give {usage}"},
    {Msg::kNeedsValue, "{option} 后面要跟一个值 ({type})", "{option} needs a value ({type}) after it"},
    {Msg::kGivenTwice, "{option} 给了 {n} 次; 只能给一次", "{option} is given {n} times; give it once"},
    {Msg::kSeeHelp, "运行 '{command} --help' 查看用法。", "Run '{command} --help' for more information."},
    {Msg::kSolveNeeds, "--solve {target} 还需要 {option}", "--solve {target} needs {option}"},
    {Msg::kSolveComputes, "{option}: --solve {target} 会算出它; 请去掉它", "{option}: --solve {target} computes it; leave it out"},
    {Msg::kOptionNeeds, "{option} 还需要 {needs}", "{option} needs {needs}"},
    {Msg::kCannotWrite, "无法写出结果: {reason}", "cannot write the output: {reason}"},
}};

// Said indexes kMessages with the Msg value alone, so row i must hold message i. The array's size
// is Msg::kCount: if a row is left out, the last element is zero-filled, its msg reads as 0 and
// the build fails.
constexpr bool InOrder() {
  for (std::size_t i = 0; i < kMessages.size(); ++i) {
    if (static_cast<std::size_t>(kMessages[i].msg) != i) return false;
  }
  return true;
}
static_assert(InOrder(), "kMessages rows must follow the order of Msg");

Lang g_language = Lang::kZh;

// Bytes in the UTF-8 character that starts with lead (1 for a stray continuation byte).
std::size_t CharBytes(unsigned char lead) {
  return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

}  // namespace

void SetMessageLanguage(Lang lang) { g_language = lang; }
Lang MessageLanguage() { return g_language; }

Lang UsageLanguage(const std::vector<std::string>& args) {
  Lang lang = Lang::kZh;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view value;
    if (args[i] == "--lang" && i + 1 < args.size()) {
      // The ++i consumes the value, so it is not looked at again as an option. A --lang at the
      // very end has no value and is passed over.
      value = args[++i];
    } else if (args[i].starts_with("--lang=")) {
      value = std::string_view(args[i]).substr(7);
    } else {
      continue;
    }
    // In any case, as --lang itself takes it.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // Only value goes through lower, as the first projection, so the names it is compared with
    // must be written in lower case.
    const auto is = [value, lower](std::string_view name) { return std::ranges::equal(value, name, {}, lower); };
    if (is("en")) lang = Lang::kEn;
    if (is("zh")) lang = Lang::kZh;
  }
  return lang;
}

std::string Said(Msg msg, std::initializer_list<std::pair<std::string_view, std::string_view>> fills) {
  const MsgRow& row = kMessages[static_cast<std::size_t>(msg)];
  std::string text(g_language == Lang::kEn ? row.en : row.zh);
  // Keys come with their braces, as in "{text}", because Filled looks for the key as it stands;
  // {option} in kGoesAfterSubcommand is filled in both places.
  for (const auto& [key, value] : fills) text = Filled(text, key, value);
  return text;
}

std::string_view Said(Words words) { return g_language == Lang::kEn ? words.en : words.zh; }

std::string ListOf(const std::vector<std::string_view>& names) {
  const bool en = g_language == Lang::kEn;
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The separator goes before each name but the first: two names give "a or b" with no comma,
    // one stands alone and none gives an empty text.
    if (i > 0) list += i + 1 == names.size() ? (en ? " or " : " 或 ") : (en ? ", " : "、");
    list += names[i];
  }
  return list;
}

std::string Echo(std::string_view text) {
  std::string out = "\"";
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The limit counts bytes of the argument, not of the escaped output, and is tested a whole
    // character at a time: after 59 ASCII letters a three-byte character would reach 62, so the
    // cut falls at 59. The min keeps a sequence broken off at the end of the text from counting
    // bytes that are not there.
    const std::size_t bytes = std::min(CharBytes(c), text.size() - i);
    if (i + bytes > kEchoMax) break;
    if (c < 0x20 || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += c == '\n' ? "\\n" : c == '\t' ? "\\t" : escaped;
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else {
      out.append(text.substr(i, bytes));
    }
    i += bytes;
  }
  // i stops short of the end only when the loop broke off: a text of exactly 60 ASCII letters is
  // shown whole, one of 61 gets the mark and its full length.
  if (i < text.size()) {
    out += "…\" (";
    out += std::to_string(text.size());
    out += g_language == Lang::kEn ? " bytes)" : " 字节)";
  } else {
    out += '"';
  }
  return out;
}

}  // namespace sorvane::cli
