#include "dialogue/quoting.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tuition {
namespace {

// The length of the UTF-8 sequence that begins `text`, with its code point,
// or a length of 0 for a byte that begins no valid one. A sequence that runs
// past the end of `text` is valid, and said to be `incomplete`, while every
// byte it has is right.
struct Sequence {
  std::size_t length = 0;
  std::uint32_t point = 0;
  bool incomplete = false;
};

Sequence decode(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {1, lead, false};
  // The second byte's range depends on the first, which rules out overlong
  // forms, surrogates and points beyond U+10FFFF.
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {};
  }
  std::uint32_t point = lead & (0x7FU >> length);
  for (std::size_t at = 1; at < length; ++at) {
    if (at == text.size()) return {length, 0, true};
    const auto next = static_cast<unsigned char>(text[at]);
    if (next < low || next > high) return {};
    low = 0x80;
    high = 0xBF;
    point = (point << 6U) | (next & 0x3FU);
  }
  return {length, point, false};
}

// Whether a character moves or hides the text around it on a terminal or in
// a viewer of logs.
bool unsafe(std::uint32_t point) {
  return point < 0x20 || point == 0x7F || (point >= 0x80 && point <= 0x9F) || point == 0x061C ||
         point == 0x200E || point == 0x200F || (point >= 0x2028 && point <= 0x202E) ||
         (point >= 0x2066 && point <= 0x2069);
}

void appendHex(std::string& out, std::uint32_t value, int digits) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
    out += kDigits[(value >> static_cast<unsigned>(shift)) & 0xFU];
  }
}

}  // namespace

std::string quoted(std::string_view word, bool cut) {
  if (word.size() > kQuotedMost) {
    word = word.substr(0, kQuotedMost);
    cut = true;
  }
  std::string out = "\"";
  for (std::size_t at = 0; at < word.size();) {
    const Sequence sequence = decode(word.substr(at));
    if (sequence.incomplete && cut) break;  // a character that the cut split
    if (sequence.length == 0 || sequence.incomplete) {
      out += "\\x";
      appendHex(out, static_cast<unsigned char>(word[at]), 2);
      ++at;
      continue;
    }
    const std::uint32_t point = sequence.point;
    if (point == '\t') {
      out += "\\t";
    } else if (point == '\n') {
      out += "\\n";
    } else if (point == '\r') {
      out += "\\r";
    } else if (point < 0x80 && unsafe(point)) {
      out += "\\x";
      appendHex(out, point, 2);
    } else if (unsafe(point)) {
      out += "\\u";
      appendHex(out, point, 4);
    } else {
      if (point == '"' || point == '\\') out += '\\';
      out.append(word.substr(at, sequence.length));
    }
    at += sequence.length;
  }
  out += '"';
  if (cut) out += "...";
  return out;
}

}  // namespace tuition
