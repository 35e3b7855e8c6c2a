#include "dialogue/float_reader.h"

#include <algorithm>
#include <array>
#include <cfenv>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <locale>
#include <string>
#include <string_view>
#include <system_error>

#include "account/single_precision.h"
#include "dialogue/float_chars.h"

namespace tuition {
namespace {

// The characters of one number. Amounts as people and scripts write them fit
// in the fixed part; only a longer number moves to the heap.
class Field {
 public:
  void append(char ch) {
    if (size_ < small_.size()) {
      small_[size_++] = ch;
    } else {
      appendLarge(ch);
    }
  }

  std::string_view text() const {
    return large_.empty() ? std::string_view(small_.data(), size_) : std::string_view(large_);
  }

 private:
  void appendLarge(char ch) {
    if (large_.empty()) large_.assign(small_.data(), size_);
    large_ += ch;
  }

  std::array<char, 64> small_{};
  std::size_t size_ = 0;
  std::string large_;
};

// The value of an exponent's digits, held to a bound far beyond any that
// matters, so that no run of digits can overflow it.
std::int64_t boundedExponent(std::string_view digits) {
  constexpr std::int64_t kBound = std::int64_t{1} << 60;
  const bool negative = !digits.empty() && digits.front() == '-';
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
  std::int64_t exponent = 0;
  const auto read = std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
  if (read.ec != std::errc() || exponent > kBound) exponent = kBound;
  return negative ? -exponent : exponent;
}

// For a number that from_chars found beyond a float's range: whether it is
// too large rather than too small, that is, whether its first significant
// digit stands for one or more.
bool tooLarge(std::string_view number) {
  const std::size_t mark = std::min(number.find_first_of("eE"), number.size());
  const std::string_view mantissa = number.substr(0, mark);
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_of("123456789");
  if (first == std::string_view::npos) return false;  // zero is never out of range
  // The power of ten of the first significant digit, before the exponent.
  const std::int64_t power = first < point ? static_cast<std::int64_t>(point - first - 1)
                                           : -static_cast<std::int64_t>(first - point);
  const std::int64_t exponent = mark < number.size() ? boundedExponent(number.substr(mark + 1)) : 0;
  return power + exponent >= 0;
}

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Whether arithmetic rounds to nearest, the only mode from_chars knows; the
// standard facet follows any other.
bool roundsToNearest() {
#ifdef FE_TONEAREST
  return std::fegetround() == FE_TONEAREST;
#else
  return true;  // no other mode can be set
#endif
}

// Takes the characters of one number from `in` exactly as the standard facet
// does: an optional sign, digits with at most one decimal point, and, once a
// digit has been seen, an exponent mark with an optional sign and digits. The
// first character that cannot continue the number stays unread. The first
// characters it takes, as they stood, go to `shown`, for a refusal to name.
class Gathered {
 public:
  using Iterator = std::istreambuf_iterator<char>;

  Gathered(Iterator& in, std::array<char, kQuotedMost>& shown) : in_(in), shown_(shown) {
    look();
    if (ch_ == '-') {
      take();
    } else if (ch_ == '+') {
      drop();  // from_chars takes no plus sign, which means nothing anyway
    }
    bool digits = isDigit(ch_);
    if (ch_ == '0') {
      // A run of leading zeros counts as one, so that no run of them takes room.
      take();
      while (ch_ == '0') drop();
    }
    takeDigits();
    if (ch_ == '.') {
      take();
      digits = digits || isDigit(ch_);
      takeDigits();
    }
    if ((ch_ == 'e' || ch_ == 'E') && digits) {
      take();
      if (ch_ == '+' || ch_ == '-') take();
      takeDigits();
    }
  }

  std::string_view text() const { return field_.text(); }
  bool ended() const { return in_ == Iterator(); }
  FloatReader::Taken taken() const {
    return {{shown_.data(), std::min(taken_, shown_.size())}, taken_ > shown_.size()};
  }

 private:
  void look() { ch_ = ended() ? '\0' : *in_; }
  void drop() {
    if (taken_ < shown_.size()) shown_[taken_] = ch_;
    ++taken_;
    ++in_;
    look();
  }
  void take() {
    field_.append(ch_);
    drop();
  }
  void takeDigits() {
    while (isDigit(ch_)) take();
  }

  Iterator& in_;
  char ch_ = '\0';
  Field field_;
  std::array<char, kQuotedMost>& shown_;
  std::size_t taken_ = 0;
};

// The standard facet's answer for a number whose characters are `text`, which
// floatFromChars took whole with `error`, giving `parsed`: one too large fails
// with the largest float of its sign; one too small for even the smallest
// subnormal is taken as zero of its sign.
void settle(std::string_view text, std::errc error, float parsed, std::ios_base::iostate& state,
            float& value) {
  if (error == std::errc()) {
    value = parsed;
  } else if (tooLarge(text)) {
    value = text.front() == '-' ? std::numeric_limits<float>::lowest()
                                : std::numeric_limits<float>::max();
    state = std::ios_base::failbit;
  } else {
    value = text.front() == '-' ? -0.0F : 0.0F;
  }
}

// Converts the gathered characters as strtof would: a field that is not a
// number as a whole (a lone sign or point, a number cut short after its
// exponent mark) fails with zero.
void convert(std::string_view text, std::ios_base::iostate& state, float& value) {
  const char* const last = text.data() + text.size();
  float parsed = 0.0F;
  const auto [stop, error] = floatFromChars(text.data(), last, parsed);
  if (stop != last || (error != std::errc() && error != std::errc::result_out_of_range)) {
    value = 0.0F;
    state = std::ios_base::failbit;
  } else {
    settle(text, error, parsed, state, value);
  }
}

// Reads a number of at most seven digits with no exponent, as most amounts
// are, where from_chars would take several times as long. Its digits make a
// whole number below 2^24, and the point stands for a power of ten no larger
// than 10^7: both are floats exactly, so one division rounds the number
// correctly (Clinger's fast path). A CPU that divides in wider registers
// rounds twice, first to 53 or 64 bits, which for one division of 24-bit
// numbers gives the same float. Returns where the number ends, or nullptr
// for any other number, or one that may go on past `last`.
const char* readShort(const char* first, const char* last, float& value) {
  constexpr std::size_t kMostDigits = 7;
  constexpr std::array<float, kMostDigits + 1> kPowersOfTen{1e0F, 1e1F, 1e2F, 1e3F,
                                                            1e4F, 1e5F, 1e6F, 1e7F};
  const bool negative = first != last && *first == '-';
  std::uint32_t whole = 0;
  std::size_t digits = 0;
  std::size_t afterPoint = 0;
  bool point = false;
  const char* at = first + (negative ? 1 : 0);
  for (; at != last; ++at) {
    if (isDigit(*at)) {
      if (++digits > kMostDigits) return nullptr;
      whole = whole * 10 + static_cast<std::uint32_t>(*at - '0');
      if (point) ++afterPoint;
    } else if (*at == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0 || at == last || *at == 'e' || *at == 'E') return nullptr;
  const float magnitude = roundedToFloat(static_cast<float>(whole) / kPowersOfTen[afterPoint]);
  value = negative ? -magnitude : magnitude;
  return at;
}

// Reads the number at the start of `held` where it lies: a short one by
// itself, any other letting floatFromChars find where it ends. Returns how
// many characters it took, or 0 when only gathering can tell what the
// standard facet would take: for a plus sign, a sign or point with no digit
// after it, an exponent mark with no digits (which the facet takes, and fails
// on, and from_chars leaves), a number that runs to the end of `held` and may
// go on in input not yet read, and the infinities and NaNs that from_chars
// reads and the facet does not (the only numbers that end in neither a digit
// nor a point).
std::size_t readInPlace(std::string_view held, std::ios_base::iostate& state, float& value) {
  const char* const first = held.data();
  const char* const last = first + held.size();
  if (const char* const stop = readShort(first, last, value)) {
    return static_cast<std::size_t>(stop - first);
  }
  float parsed = 0.0F;
  const auto [stop, error] = floatFromChars(first, last, parsed);
  if (error == std::errc::invalid_argument || stop == last || *stop == 'e' || *stop == 'E' ||
      !(isDigit(stop[-1]) || stop[-1] == '.')) {
    return 0;
  }
  const auto taken = static_cast<std::size_t>(stop - first);
  settle(std::string_view(first, taken), error, parsed, state, value);
  return taken;
}

// Reads a number from `in` as the standard facet does, a character at a time,
// and says in `taken` what it took.
std::istreambuf_iterator<char> readGathered(std::istreambuf_iterator<char> in,
                                            std::ios_base::iostate& state, float& value,
                                            std::array<char, kQuotedMost>& shown,
                                            FloatReader::Taken& taken) {
  const Gathered number(in, shown);
  convert(number.text(), state, value);
  if (number.ended()) state |= std::ios_base::eofbit;
  taken = number.taken();
  return in;
}

}  // namespace

FloatReader::FloatReader(std::istream& stream, Rounding rounding)
    : stream_(&stream),
      buffer_(dynamic_cast<InputBuffer*>(stream.rdbuf())),
      alwaysToNearest_(rounding == Rounding::kAlwaysToNearest) {}

const FloatReader& FloatReader::imbue(std::istream& stream, Rounding rounding) {
  auto* const reader = new FloatReader(stream, rounding);
  // The locale owns the facet from here on, and deletes it with itself.
  stream.imbue(std::locale(std::locale::classic(), reader));
  return *reader;
}

FloatReader::iter_type FloatReader::do_get(iter_type in, iter_type end, std::ios_base& stream,
                                           std::ios_base::iostate& state, float& value) const {
  // Every stream hands its facets the end-of-stream iterator as the end, and
  // testing against one known to be that is far cheaper than against `end`.
  if (!(alwaysToNearest_ || roundsToNearest()) || !(end == iter_type())) {
    taken_ = {};
    return std::num_get<char>::do_get(in, end, stream, state, value);
  }

  // The stream this facet was made for, still reading from its InputBuffer:
  // a number that lies whole in the buffer is read there, and the buffer
  // moved past it. `in` stands at the buffer's next character, as an
  // iterator that has not yet looked at one always does.
  if (&stream == stream_ && stream_->rdbuf() == buffer_) {
    const std::string_view held = buffer_->unread();
    if (const std::size_t taken = readInPlace(held, state, value)) {
      taken_ = {std::string_view(held.data(), taken), false};
      buffer_->consume(taken);
      ++numbersReadInPlace_;
      return in;
    }
  }

  return readGathered(in, state, value, gathered_, taken_);
}

}  // namespace tuition
