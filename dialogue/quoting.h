#ifndef TUITION_DIALOGUE_QUOTING_H_
#define TUITION_DIALOGUE_QUOTING_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace tuition {

// How many bytes of a refused word a diagnostic shows: enough for any amount
// a person types, and no more of a long word, which is cut short.
constexpr std::size_t kQuotedMost = 40;

// A word the program refuses, as a diagnostic names it, so that no word can
// garble the terminal or the log it reaches: in double quotes, with a
// backslash before a double quote or a backslash in it; a control character,
// a byte that is no part of valid UTF-8, and a character that moves or hides
// text (C1 controls, bidirectional marks, overrides and isolates, the line and
// paragraph separators) escaped, as \t, \n, \r, \xHH for a byte or \uHHHH for
// a character; at most kQuotedMost bytes of it, without a character cut in
// two, and "..." after the closing quote where the word was cut short (or
// `cut` says it was already).
std::string quoted(std::string_view word, bool cut);

}  // namespace tuition

#endif  // TUITION_DIALOGUE_QUOTING_H_
