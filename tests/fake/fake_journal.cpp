// The fake's journal, lookups and error output, and the number format they
// share with the tests.
#include <algorithm>
#include <charconv>
#include <string>

#include "fake_platform.h"
#include "fake_state.h"

namespace fake {

namespace {

template <typename Number>
std::string shortest(Number value) {
  // The shortest text that reads back as the same value is at most 24 characters for a double, so
  // 64 suffice. No terminator is written; result.ptr marks the end.
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

}  // namespace

std::string number(double value) { return shortest(value); }
// Kept apart from the double overload because widening would change the text: 0.1f gives 0.1, but
// as a double 0.10000000149011612.
std::string number(float value) { return shortest(value); }

const std::vector<std::string>& journal() { return detail::state.journal; }
void clearJournal() { detail::state.journal.clear(); }

std::vector<std::string> journalOf(std::string_view prefix) {
  std::vector<std::string> lines;
  std::copy_if(detail::state.journal.begin(), detail::state.journal.end(),
               std::back_inserter(lines),
               [prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; });
  return lines;
}

const std::vector<std::string>& lookups() { return detail::state.lookups; }
const std::string& errorOutput() { return detail::state.errorOutput; }

namespace detail {

std::string quoted(const char* text) {
  // A null pointer becomes a bare 0, distinct from an empty string's pair of quotes.
  if (text == nullptr) return "0";
  std::string line = "\"";
  for (const char* c = text; *c != '\0'; ++c) {
    switch (*c) {
      case '\\':
        line += "\\\\";
        break;
      case '"':
        line += "\\\"";
        break;
      case '\r':
        line += "\\r";
        break;
      case '\n':
        line += "\\n";
        break;
      default:
        line += *c;
    }
  }
  return line + "\"";
}

}  // namespace detail

}  // namespace fake
