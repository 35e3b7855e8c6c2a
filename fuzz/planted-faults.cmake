# The faults the suite plants in the float reader, one at a time, to see each
# proof of its fast paths fail on a reader it must refuse and say why: a
# proof that passes whatever the reader does proves nothing. Each is a
# change to a copy of dialogue/float_reader.cc (the text it replaces there,
# which must stand there once, and what replaces it), and the proofs that
# must catch it, each with what it must say (a regular expression):
# every_float, the proof over every float; float_reader_fuzzer, the
# differential fuzz target over its corpus; instruction_budget, the budget of
# instructions a payment (bench/budget). cmake/tests.cmake builds and runs
# them; a fault that no longer applies, or that no proof catches, stops the
# configure. No build of the program plants one.

set(over "instructions a payment, budget [0-9]+: over budget")
set(within "instructions a payment, budget [0-9]+: ok")
set(short "short .*${over}.*seven digits .*${over}.*negative .*${over}")
set(in_place "broken: a number that lies whole in the buffer is read there")

# Every number is gathered a character at a time.
tuition_planted_fault(no-read-in-place
  REPLACE [[std::size_t readInPlace(std::string_view held, std::ios_base::iostate& state, float& value) {
]]
  BY [[std::size_t readInPlace(std::string_view held, std::ios_base::iostate& state, float& value) {
  return 0;
]]
  CAUGHT_BY every_float "0 numbers read in place, not 1"
            float_reader_fuzzer "${in_place}"
            instruction_budget "${short}.*long, ending in a point .*${over}.*with an exponent .*${over}")

# A short number is converted by floatFromChars.
tuition_planted_fault(no-short-path
  REPLACE [[const char* readShort(const char* first, const char* last, float& value) {
]]
  BY [[const char* readShort(const char* first, const char* last, float& value) {
  return nullptr;
]]
  CAUGHT_BY instruction_budget
            "${short}.*long, ending in a point .*${within}.*with an exponent .*${within}")

# A number read in place is counted twice.
tuition_planted_fault(counted-twice
  REPLACE [[      ++numbersReadInPlace_;
]]
  BY [[      numbersReadInPlace_ += 2;
]]
  CAUGHT_BY every_float "2 numbers read in place, not 1")

# A number read in place is read a float or two too high.
tuition_planted_fault(wrong-value
  REPLACE [[      ++numbersReadInPlace_;
]]
  BY [[      ++numbersReadInPlace_;
      value *= 1.0F + std::numeric_limits<float>::epsilon();
]]
  CAUGHT_BY every_float "reads wrong"
            float_reader_fuzzer "broken: the same value")

# A reader told that rounding is to nearest reads nothing in place.
tuition_planted_fault(promise-refused
  REPLACE [[  if (&stream == stream_ && stream_->rdbuf() == buffer_) {
]]
  BY [[  if (&stream == stream_ && stream_->rdbuf() == buffer_ && !alwaysToNearest_) {
]]
  CAUGHT_BY every_float "0 numbers read in place, not 1"
            float_reader_fuzzer "${in_place}")
