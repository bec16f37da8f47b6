// The value reader: rules V (value), L (list), S (string), C (character) and
// N (number) of the terrain file's notation. The file is read in large
// blocks; lists are parsed with an explicit stack of open lists, so nesting
// is limited by memory alone; numbers follow the notation's own arithmetic
// (digit by digit in double precision), not the C library's conversion.
#include "terrain_reader.h"

#include <array>
#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "powers_of_ten.h"
#include "process.h"

namespace {

constexpr std::string_view EXPECTED_VALUE = "a value";
constexpr std::string_view EXPECTED_SEPARATOR = "\",\" or \"}\"";
constexpr std::string_view EXPECTED_DIGIT = "a digit";
constexpr std::string_view EXPECTED_HEX_DIGIT = "a hexadecimal digit (0-9 or A-F)";
constexpr std::string_view EXPECTED_EXPONENT_DIGIT = "a digit of the exponent";
constexpr std::string_view EXPECTED_CLOSING_QUOTE = "a closing quote";
constexpr std::string_view EXPECTED_ESCAPE = "an escape letter (n, t, r, ', \" or \\)";
constexpr std::string_view EXPECTED_CHARACTER = "a character";
constexpr std::string_view EXPECTED_CLOSING_APOSTROPHE = "a closing single quote";

// Rounds to double precision where the processor computes in a wider
// format (the x87 of 32-bit x86), so every step of a number's arithmetic
// gives the same double on every build.
inline double toDouble(double x) {
#if FLT_EVAL_METHOD == 0
  return x;
#else
  volatile double stored = x;
  return stored;
#endif
}

// digit / d for the first fraction digits, d = 10, 100, ... 10^22: powers
// of ten that are exact doubles, so the quotients equal the ones computed
// digit by digit.
constexpr int TABULATED_FRACTION_DIGITS = 22;
constexpr auto FRACTION_QUOTIENTS = [] {
  std::array<std::array<double, 10>, TABULATED_FRACTION_DIGITS> table{};
  double d = 10;
  for (auto& row : table) {
    for (int digit = 0; digit < 10; ++digit) {
      row[static_cast<std::size_t>(digit)] = digit / d;
    }
    d *= 10;
  }
  return table;
}();

// The value of a hexadecimal digit "0"-"9", "A"-"F"; -1 for anything else.
constexpr auto HEX_DIGITS = [] {
  std::array<signed char, 256> table{};
  for (auto& entry : table) {
    entry = -1;
  }
  for (int c = '0'; c <= '9'; ++c) {
    table[static_cast<std::size_t>(c)] = static_cast<signed char>(c - '0');
  }
  for (int c = 'A'; c <= 'F'; ++c) {
    table[static_cast<std::size_t>(c)] = static_cast<signed char>(c - 'A' + 10);
  }
  return table;
}();

// The code that an escape stands for; -1 for a character not in the table.
int escapedCode(int c) {
  switch (c) {
    case 'n': return 10;
    case 't': return 9;
    case '\'': return 39;
    case '"': return 34;
    case '\\': return 92;
    case 'r': return 13;
    default: return -1;
  }
}

bool isDigit(int c) { return static_cast<unsigned>(c - '0') < 10; }

bool isNumberStart(int c) { return isDigit(c) || c == '-' || c == '+' || c == '.' || c == '#'; }

// The file as a stream of characters, read a block at a time. `next` points
// at the look-ahead while it is below `end`; at `end` (where a zero byte
// stands guard, so digit and blank loops need no bounds test) the next block
// is due, or the file has ended.
struct Input {
  std::FILE* file = nullptr;
  std::size_t blockSize = 0;
  unsigned char* buffer = nullptr;
  const unsigned char* next = nullptr;
  const unsigned char* end = nullptr;
  long blockStart = -1;          // the file position where the current block began
  std::int64_t blockIndex = 0;   // the stream index of buffer[0]
  bool atEnd = false;
  std::int64_t line = 1;
  std::int64_t lineStart = 0;    // the stream index of the current line's first character
};

// Reads the next block; false at the end of the file.
bool refill(Input& in) {
  if (in.atEnd) {
    return false;
  }
  in.blockIndex += in.end - in.buffer;
  in.blockStart = std::ftell(in.file);
  std::size_t length = std::fread(in.buffer, 1, in.blockSize, in.file);
  in.buffer[length] = 0;
  in.next = in.buffer;
  in.end = in.buffer + length;
  in.atEnd = length == 0;
  return !in.atEnd;
}

// The look-ahead: the current character, or -1 at the end of the file.
inline int peek(Input& in) {
  if (in.next == in.end && !refill(in)) {
    return -1;
  }
  return *in.next;
}

// Moves past the look-ahead (precondition: peek() was not -1).
inline void fetch(Input& in) { ++in.next; }

std::int64_t streamIndex(const Input& in) { return in.blockIndex + (in.next - in.buffer); }

// Skips blanks (space, tab, line feed, carriage return); returns the look-ahead.
inline int skipBlanks(Input& in) {
  for (;;) {
    const unsigned char* p = in.next;
    for (;;) {
      unsigned char c = *p;
      if (c == ' ' || c == '\t' || c == '\r') {
        ++p;
      } else if (c == '\n') {
        ++p;
        ++in.line;
        in.lineStart = in.blockIndex + (p - in.buffer);
      } else {
        break;
      }
    }
    in.next = p;
    if (p != in.end) {
      return *p;
    }
    if (!refill(in)) {
      return -1;
    }
  }
}

// Reads decimal digits into m (m = m × 10 + digit); returns how many.
inline std::int64_t readIntegerDigits(Input& in, double& m) {
  std::int64_t count = 0;
  for (;;) {
    const unsigned char* p = in.next;
    double value = m;
    for (unsigned digit = *p - static_cast<unsigned>('0'); digit < 10;
         digit = *p - static_cast<unsigned>('0')) {
      value = toDouble(toDouble(value * 10) + digit);
      ++p;
    }
    m = value;
    count += p - in.next;
    in.next = p;
    if (p != in.end || !refill(in)) {
      return count;
    }
  }
}

// Reads fraction digits into m (m = m + digit / d, d = 10, 100, ...);
// returns how many.
inline std::int64_t readFractionDigits(Input& in, double& m) {
  std::int64_t count = 0;
  double d = 1e22;  // d of the last tabulated digit
  for (;;) {
    const unsigned char* p = in.next;
    double value = m;
    for (unsigned digit = *p - static_cast<unsigned>('0'); digit < 10;
         digit = *p - static_cast<unsigned>('0')) {
      if (count < TABULATED_FRACTION_DIGITS) {
        value = toDouble(value + FRACTION_QUOTIENTS[static_cast<std::size_t>(count)][digit]);
      } else {
        d = toDouble(d * 10);
        value = toDouble(value + toDouble(digit / d));
      }
      ++count;
      ++p;
    }
    m = value;
    in.next = p;
    if (p != in.end || !refill(in)) {
      return count;
    }
  }
}

// m × 10^e, with exponents above 308 applied as 10^308 and then one
// multiplication by 10 for each remaining power, at most up to 1000.
double scaleByPowerOfTen(double m, double e) {
  if (e <= HIGHEST_POWER_OF_TEN) {
    if (e < LOWEST_POWER_OF_TEN) {
      return toDouble(m * 0.0);
    }
    return toDouble(m * POWERS_OF_TEN[static_cast<std::size_t>(static_cast<int>(e) - LOWEST_POWER_OF_TEN)]);
  }
  m = toDouble(m * POWERS_OF_TEN.back());
  int powers = static_cast<int>(e > 1000 ? 1000 : e) - HIGHEST_POWER_OF_TEN;
  for (int k = 0; k < powers; ++k) {
    m = toDouble(m * 10);
  }
  return m;
}

// Rule N; the look-ahead is a digit or one of "-+.#".
inline bool readNumber(Input& in, double& number, std::string_view& expected) {
  double sign = 1;
  int c = peek(in);
  if (c == '-') {
    sign = -1;
    fetch(in);
  } else if (c == '+') {
    fetch(in);
  }
  double m = 0;
  c = peek(in);
  if (c == '#') {
    fetch(in);
    bool anyDigit = false;
    for (c = peek(in); c >= 0 && HEX_DIGITS[static_cast<std::size_t>(c)] >= 0; c = peek(in)) {
      m = toDouble(toDouble(m * 16) + HEX_DIGITS[static_cast<std::size_t>(c)]);
      anyDigit = true;
      fetch(in);
    }
    if (!anyDigit) {
      expected = EXPECTED_HEX_DIGIT;
      return false;
    }
    number = toDouble(sign * m);
    return true;
  }
  std::int64_t digits = readIntegerDigits(in, m);
  if (peek(in) == '.') {
    fetch(in);
    digits += readFractionDigits(in, m);
  }
  if (digits == 0) {
    expected = EXPECTED_DIGIT;
    return false;
  }
  m = toDouble(sign * m);
  c = peek(in);
  if (c == 'e' || c == 'E') {
    fetch(in);
    double exponentSign = 1;
    c = peek(in);
    if (c == '-') {
      exponentSign = -1;
      fetch(in);
    } else if (c == '+') {
      fetch(in);
    }
    if (!isDigit(peek(in))) {
      expected = EXPECTED_EXPONENT_DIGIT;
      return false;
    }
    double e = 0;
    readIntegerDigits(in, e);
    m = scaleByPowerOfTen(m, toDouble(exponentSign * e));
  }
  number = m;
  return true;
}

// The fast path of rule N for what a terrain is made of: an optional minus
// sign, at most 15 integer digits, at most 22 fraction digits, no exponent,
// within the block. Up to 15 digits m = m × 10 + digit is exact, so the
// integer part is accumulated as an integer and converted once; the
// fraction is added digit by digit as rule N does. Returns the character
// after the number, or nullptr, having decided nothing, for anything else
// (rule N then reads it). The zero byte at `end` stops every loop.
inline const unsigned char* readShortNumber(const unsigned char* p, const unsigned char* end,
                                            double& number) {
  const bool negative = *p == '-';
  p += negative;
  const unsigned char* const integerStart = p;
  std::uint64_t integer = 0;
  for (unsigned digit = *p - static_cast<unsigned>('0'); digit < 10;
       digit = *p - static_cast<unsigned>('0')) {
    integer = integer * 10 + digit;
    ++p;
  }
  const std::ptrdiff_t integerDigits = p - integerStart;
  if (integerDigits > 15) {
    return nullptr;
  }
  double m = static_cast<double>(integer);
  std::ptrdiff_t fractionDigits = 0;
  if (*p == '.') {
    const unsigned char* const fractionStart = ++p;
    for (unsigned digit = *p - static_cast<unsigned>('0'); digit < 10;
         digit = *p - static_cast<unsigned>('0')) {
      if (p - fractionStart == TABULATED_FRACTION_DIGITS) {
        return nullptr;
      }
      m = toDouble(m + FRACTION_QUOTIENTS[static_cast<std::size_t>(p - fractionStart)][digit]);
      ++p;
    }
    fractionDigits = p - fractionStart;
  }
  if (p == end || integerDigits + fractionDigits == 0 || *p == 'e' || *p == 'E') {
    return nullptr;
  }
  number = negative ? -m : m;
  return p;
}

// Rule N, through the fast path where it applies.
inline bool readAnyNumber(Input& in, double& number, std::string_view& expected) {
  if (const unsigned char* after = readShortNumber(in.next, in.end, number)) {
    in.next = after;
    return true;
  }
  return readNumber(in, number, expected);
}

// The hot loop of a terrain: after a number of a number list, as long as a
// comma, blanks and a short number follow within the block, the number is
// appended. Stops before the first separator that it leaves to rule L.
inline void readShortNumbersInBlock(Input& in, TextValue& list) {
  const unsigned char* p = in.next;
  const unsigned char* const end = in.end;
  std::size_t room = 0;
  double* space = list.appendSpace(room);
  std::size_t appended = 0;
  while (*p == ',') {
    const unsigned char* q = p + 1;
    std::int64_t lines = 0;
    const unsigned char* lineStart = nullptr;
    for (;; ++q) {
      const unsigned char c = *q;
      if (c == ' ') {
        continue;
      }
      if (c == '\n') {
        ++lines;
        lineStart = q + 1;
      } else if (c != '\t' && c != '\r') {
        break;
      }
    }
    double number = 0;
    const unsigned char* const after = readShortNumber(q, end, number);
    if (after == nullptr) {
      break;
    }
    if (lines > 0) {
      in.line += lines;
      in.lineStart = in.blockIndex + (lineStart - in.buffer);
    }
    if (appended == room) {
      list.commitAppended(appended);
      space = list.appendSpace(room);
      appended = 0;
    }
    space[appended++] = number;
    p = after;
  }
  list.commitAppended(appended);
  in.next = p;
}

// Reads the character after a backslash; its code, or -1 when it is not in
// the escape table.
int readEscape(Input& in) {
  fetch(in);
  int code = escapedCode(peek(in));
  return code;
}

// Rule S; the look-ahead is the opening double quote.
bool readString(Input& in, TextValue& codes, std::string_view& expected) {
  codes = TextValue::list();
  for (;;) {
    fetch(in);
    int c = peek(in);
    if (c == -1 || c == '\n') {
      expected = EXPECTED_CLOSING_QUOTE;
      return false;
    }
    if (c == '"') {
      fetch(in);
      codes.shrinkToFit();
      return true;
    }
    if (c == '\\') {
      c = readEscape(in);
      if (c < 0) {
        expected = EXPECTED_ESCAPE;
        return false;
      }
    }
    codes.append(static_cast<double>(c));
  }
}

// Rule C; the look-ahead is the opening single quote.
bool readCharacter(Input& in, double& code, std::string_view& expected) {
  fetch(in);
  int c = peek(in);
  if (c == '\\') {
    c = readEscape(in);
    if (c < 0) {
      expected = EXPECTED_ESCAPE;
      return false;
    }
  } else if (c == '\'' || c == -1) {
    expected = EXPECTED_CHARACTER;
    return false;
  } else if (c == '\n') {
    ++in.line;
    in.lineStart = streamIndex(in) + 1;
  }
  fetch(in);
  if (peek(in) != '\'') {
    expected = EXPECTED_CLOSING_APOSTROPHE;
    return false;
  }
  fetch(in);
  code = c;
  return true;
}

enum class AfterElement { NEXT, CLOSED, FAILED };

// Rule L steps 4 to 7: after an element, a comma (fetched: another element
// follows) or the closing brace (fetched: the list is complete).
inline AfterElement readSeparator(Input& in) {
  int c = skipBlanks(in);
  if (c == ',') {
    fetch(in);
    return AfterElement::NEXT;
  }
  if (c == '}') {
    fetch(in);
    return AfterElement::CLOSED;
  }
  return AfterElement::FAILED;
}

// The hot path of a terrain: numbers appended straight to the innermost
// number list for as long as they follow one another.
inline AfterElement readNumberRun(Input& in, TextValue& list, double number,
                                  std::string_view& expected) {
  for (;;) {
    list.append(number);
    readShortNumbersInBlock(in, list);
    AfterElement after = readSeparator(in);
    if (after != AfterElement::NEXT) {
      if (after == AfterElement::FAILED) {
        expected = EXPECTED_SEPARATOR;
      }
      return after;
    }
    if (!isNumberStart(skipBlanks(in))) {
      return AfterElement::NEXT;
    }
    if (!readAnyNumber(in, number, expected)) {
      return AfterElement::FAILED;
    }
  }
}

// Leaves the file just past the look-ahead: the block is read again from its
// start up to there, since a text-mode file can only be repositioned to a
// place that ftell reported.
void positionPastLookAhead(Input& in) {
  if (in.next == in.end) {
    return;  // at the end of the file
  }
  const unsigned char* past = in.next + 1;
  if (past == in.end || in.blockStart < 0) {
    return;
  }
  if (std::fseek(in.file, in.blockStart, SEEK_SET) == 0) {
    std::size_t consumed = static_cast<std::size_t>(past - in.buffer);
    std::size_t reread = std::fread(in.buffer, 1, consumed, in.file);
    static_cast<void>(reread);
  }
}

struct Buffer {
  unsigned char* bytes;
  explicit Buffer(std::size_t size) : bytes(static_cast<unsigned char*>(std::malloc(size))) {}
  ~Buffer() { std::free(bytes); }
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
};

}  // namespace

ReadResult readValue(std::FILE* file) { return readValue(file, READ_BLOCK_SIZE); }

ReadResult readValue(std::FILE* file, std::size_t blockSize) {
  if (file == nullptr) {
    fatalError("bad file number (-1)");
  }
  if (blockSize == 0) {
    blockSize = 1;
  }
  Buffer buffer(blockSize + 1);
  if (buffer.bytes == nullptr) {
    fatalError("not enough memory to read the terrain");
  }
  Input in;
  in.file = file;
  in.blockSize = blockSize;
  in.buffer = buffer.bytes;
  in.next = in.end = in.buffer;
  in.buffer[0] = 0;

  ReadResult result;
  std::vector<TextValue> open;  // the lists being read, the innermost last
  TextValue value;
  std::string_view expected;
  int status = READ_OK;

  for (;;) {
    // Rule V: a value begins here.
    int c = skipBlanks(in);
    if (c == '{') {
      fetch(in);
      if (skipBlanks(in) != '}') {
        open.push_back(TextValue::list());
        continue;
      }
      fetch(in);
      value = TextValue::list();
    } else if (isNumberStart(c)) {
      double number = 0;
      if (!readAnyNumber(in, number, expected)) {
        status = READ_FAIL;
        break;
      }
      if (!open.empty() && open.back().isNumberList()) {
        AfterElement after = readNumberRun(in, open.back(), number, expected);
        if (after == AfterElement::NEXT) {
          continue;
        }
        if (after == AfterElement::FAILED) {
          status = READ_FAIL;
          break;
        }
        value = std::move(open.back());
        open.pop_back();
        value.shrinkToFit();
      } else {
        value = TextValue(number);
      }
    } else if (c == '"') {
      if (!readString(in, value, expected)) {
        status = READ_FAIL;
        break;
      }
    } else if (c == '\'') {
      double code = 0;
      if (!readCharacter(in, code, expected)) {
        status = READ_FAIL;
        break;
      }
      value = TextValue(code);
    } else {
      status = c == -1 ? READ_EOF : READ_FAIL;
      expected = EXPECTED_VALUE;
      break;
    }

    // The value is complete: it closes as many lists as closing braces follow.
    bool another = false;
    while (!open.empty() && !another) {
      open.back().append(std::move(value));
      AfterElement after = readSeparator(in);
      if (after == AfterElement::FAILED) {
        expected = EXPECTED_SEPARATOR;
        status = READ_FAIL;
        break;
      }
      if (after == AfterElement::NEXT) {
        another = true;
      } else {
        value = std::move(open.back());
        open.pop_back();
        value.shrinkToFit();
      }
    }
    if (status != READ_OK || !another) {
      break;
    }
  }

  result.status = status;
  result.lookAhead = peek(in);
  if (status == READ_OK) {
    result.value = std::move(value);
  } else {
    std::int64_t index = streamIndex(in);
    result.failure = ReadFailure{in.line, index - in.lineStart + 1, expected};
  }
  positionPastLookAhead(in);
  return result;
}
