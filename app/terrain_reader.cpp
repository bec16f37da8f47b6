// The value reader: rules V (value), L (list), S (string), C (character) and
// N (number) of the terrain file's notation. The file is read in blocks;
// lists are parsed with an explicit stack of open lists, built in place in
// the value, so nesting is limited by memory alone; numbers follow the
// notation's own arithmetic (digit by digit in double precision), not the C
// library's conversion.
#include "terrain_reader.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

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

constexpr unsigned char CTRL_Z = 0x1A;

// The status of a read that ran out of memory: what was built is freed,
// then the program ends with the fatal report, which needs memory of its own.
constexpr int READ_NO_MEMORY = 2;

[[noreturn]] void outOfMemory() { fatalError("not enough memory to hold the terrain"); }

// Every step of a number's arithmetic rounds to double precision, the same
// on every build: no wider format (the toolchain files keep 32-bit x86 in
// SSE2 registers), and no fused multiply-add (-ffp-contract=off).
static_assert(FLT_EVAL_METHOD == 0, "double arithmetic in double precision");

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
int hexDigit(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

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

inline bool isDigit(int c) { return static_cast<unsigned>(c - '0') < 10; }

bool isNumberStart(int c) { return isDigit(c) || c == '-' || c == '+' || c == '.' || c == '#'; }

#ifdef _WIN32
std::int64_t tellPosition(std::FILE* file) { return _ftelli64(file); }
bool seekPosition(std::FILE* file, std::int64_t position, int origin = SEEK_SET) {
  return _fseeki64(file, position, origin) == 0;
}
#else
std::int64_t tellPosition(std::FILE* file) { return ftello(file); }
bool seekPosition(std::FILE* file, std::int64_t position, int origin = SEEK_SET) {
  return fseeko(file, static_cast<off_t>(position), origin) == 0;
}
#endif

// The file as a stream of characters, read a block at a time. `next` points
// at the look-ahead while it is below `end`; at `end` (where a zero byte
// stands guard, so digit and blank loops need no bounds test) the next block
// is due, or the file has ended. A CR that ends a block waits for the next
// one, so that a CR LF pair is always seen whole.
struct Input {
  std::FILE* file = nullptr;
  std::size_t blockSize = 0;
  unsigned char* buffer = nullptr;  // a waiting CR, the block, the guard
  const unsigned char* next = nullptr;
  const unsigned char* end = nullptr;
  std::int64_t start = -1;       // the file position where reading began; -1: none
  std::int64_t length = -1;      // the bytes from there to the file's end; -1: not known
  std::int64_t blockIndex = 0;   // the stream index of buffer[0]
  bool atEnd = false;            // the file has ended, or a Ctrl-Z ended it
  bool carriedReturn = false;    // a CR ended the last block
  const unsigned char* counted = nullptr;  // lines are counted up to here
  std::int64_t line = 1;
  std::int64_t lineStart = 0;    // the stream index of the current line's first character
};

std::int64_t streamIndex(const Input& in, const unsigned char* p) {
  return in.blockIndex + (p - in.buffer);
}

// The first byte `c` in [p, end), or end. Windows' C runtime (msvcrt)
// tests one byte at a time in memchr: there eight bytes are tested at once.
const unsigned char* findByte(const unsigned char* p, const unsigned char* end, unsigned char c) {
#ifdef _WIN32
  constexpr std::uint64_t ONES = 0x0101010101010101u;
  constexpr std::uint64_t HIGH_BITS = 0x8080808080808080u;
  for (; end - p >= 8; p += 8) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    word ^= ONES * c;
    if (((word - ONES) & ~word & HIGH_BITS) != 0) break;  // a byte of the eight is c
  }
  while (p < end && *p != c) ++p;
  return p;
#else
  const void* found = std::memchr(p, c, static_cast<std::size_t>(end - p));
  return found != nullptr ? static_cast<const unsigned char*>(found) : end;
#endif
}

// Counts the line ends of the current block up to `upTo`. The one place
// where lines are counted: when a block is left, and at a failure.
void countLines(Input& in, const unsigned char* upTo) {
  const unsigned char* p = in.counted;
  while ((p = findByte(p, upTo, '\n')) < upTo) {
    ++p;
    ++in.line;
    in.lineStart = streamIndex(in, p);
  }
  in.counted = upTo;
}

// Reads the next block; false at the end of the file.
bool refill(Input& in) {
  while (!in.atEnd) {
    countLines(in, in.end);
    in.blockIndex = streamIndex(in, in.end);
    std::size_t length = 0;
    if (in.carriedReturn) {
      in.buffer[length++] = '\r';
      in.carriedReturn = false;
    }
    const std::size_t got = std::fread(in.buffer + length, 1, in.blockSize, in.file);
    in.atEnd = got < in.blockSize;
    const unsigned char* const ctrlZ = findByte(in.buffer + length, in.buffer + length + got, CTRL_Z);
    in.atEnd = in.atEnd || ctrlZ < in.buffer + length + got;
    length = static_cast<std::size_t>(ctrlZ - in.buffer);
    if (!in.atEnd && in.buffer[length - 1] == '\r') {
      in.carriedReturn = true;
      --length;
    }
    in.buffer[length] = 0;
    in.next = in.counted = in.buffer;
    in.end = in.buffer + length;
    if (length > 0) {
      return true;
    }
  }
  return false;
}

// The look-ahead: the current character, or -1 at the end of the file. The
// CR of a CR LF pair is passed over: the pair is one line feed.
inline int peek(Input& in) {
  if (in.next == in.end && !refill(in)) {
    return -1;
  }
  if (*in.next == '\r' && in.next[1] == '\n') {
    ++in.next;
  }
  return *in.next;
}

// Moves past the look-ahead (precondition: peek() was not -1).
inline void fetch(Input& in) { ++in.next; }

// Skips blanks (space, tab, line feed, carriage return); returns the look-ahead.
inline int skipBlanks(Input& in) {
  for (;;) {
    const unsigned char* p = in.next;
    while (*p == ' ' || *p == '\n' || *p == '\t' || *p == '\r') {
      ++p;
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
inline std::int64_t readDecimalDigits(Input& in, double& m) {
  std::int64_t count = 0;
  for (;;) {
    const unsigned char* p = in.next;
    for (unsigned digit = *p - 48u; digit < 10; digit = *++p - 48u) {
      m = m * 10 + digit;
    }
    count += p - in.next;
    in.next = p;
    if (p != in.end || !refill(in)) {
      return count;
    }
  }
}

// Reads fraction digits into m (m += digit / d, d = 10, 100, ...);
// returns how many.
inline std::int64_t readFractionDigits(Input& in, double& m) {
  std::int64_t count = 0;
  double d = 1e22;  // d of the last tabulated digit
  for (;;) {
    const unsigned char* p = in.next;
    for (unsigned digit = *p - 48u; digit < 10; digit = *++p - 48u, ++count) {
      if (count < TABULATED_FRACTION_DIGITS) {
        m += FRACTION_QUOTIENTS[static_cast<std::size_t>(count)][digit];
      } else {
        d = d * 10;
        m += digit / d;
      }
    }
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
      return m * 0.0;
    }
    return m * POWERS_OF_TEN[static_cast<std::size_t>(static_cast<int>(e) - LOWEST_POWER_OF_TEN)];
  }
  m *= POWERS_OF_TEN.back();
  int powers = static_cast<int>(e > 1000 ? 1000 : e) - HIGHEST_POWER_OF_TEN;
  for (int k = 0; k < powers; ++k) {
    m *= 10;
  }
  return m;
}

// A sign character, if there is one: -1 for "-", else 1.
double readSign(Input& in) {
  const int c = peek(in);
  if (c == '-' || c == '+') {
    fetch(in);
  }
  return c == '-' ? -1 : 1;
}

// Rule N; the look-ahead is a digit or one of "-+.#".
inline bool readNumber(Input& in, double& number, std::string_view& expected) {
  const double sign = readSign(in);
  double m = 0;
  if (peek(in) == '#') {
    fetch(in);
    bool anyDigit = false;
    for (int digit = hexDigit(peek(in)); digit >= 0; digit = hexDigit(peek(in))) {
      m = m * 16 + digit;
      anyDigit = true;
      fetch(in);
    }
    expected = EXPECTED_HEX_DIGIT;
    number = sign * m;
    return anyDigit;
  }
  std::int64_t digits = readDecimalDigits(in, m);
  if (peek(in) == '.') {
    fetch(in);
    digits += readFractionDigits(in, m);
  }
  if (digits == 0) {
    expected = EXPECTED_DIGIT;
    return false;
  }
  m = sign * m;
  const int c = peek(in);
  if (c == 'e' || c == 'E') {
    fetch(in);
    const double exponentSign = readSign(in);
    if (!isDigit(peek(in))) {
      expected = EXPECTED_EXPONENT_DIGIT;
      return false;
    }
    double e = 0;
    readDecimalDigits(in, e);
    m = scaleByPowerOfTen(m, exponentSign * e);
  }
  number = m;
  return true;
}

// The fewest bytes of the file that each element of a list after the one at
// hand takes: a comma and a value. (A string's codes, one byte each, only double: a
// copying growth needs 8 + 16 bytes for each byte read.)
constexpr int LIST_ELEMENT_BYTES = 2;

// Room for one more element in a full list. A small list, and a list of
// values, doubles. A large number list, where the file's length is known,
// grows at once to what the rest of the file holds at the density of numbers
// seen so far, and a sixteenth more: a terrain's heights move once, not
// twenty times (the Windows C runtime copies a block that realloc grows),
// and the growth takes hardly more address space than the final array. No
// list grows beyond the elements that the rest of the file can hold, so a
// growth that copies needs the old array and the new one within the file's
// bound.
bool makeRoom(const Input& in, const unsigned char* at, OpenList& list) {
  constexpr std::size_t LARGE = 4096;
  // Past this no array can be allocated; kept so that the conversions hold.
  constexpr double MOST = static_cast<double>(static_cast<std::size_t>(-1) / sizeof(double));
  const std::size_t count = list.size();
  const bool large = count >= LARGE && list.holdsNumbers();
  double wanted = static_cast<double>(count == 0 ? 1 : large ? count + count / 4 : 2 * count);
  const std::int64_t read = streamIndex(in, at);
  if (in.length >= 0 && read > 0) {
    const double rest = static_cast<double>(in.length - read);
    if (large) {
      const double expected = static_cast<double>(count) * (1 + rest / static_cast<double>(read));
      wanted = std::max(wanted, expected + expected / 16);
    }
    wanted = std::min(wanted, static_cast<double>(count) + 1 + rest / LIST_ELEMENT_BYTES);
  }
  return list.reserve(static_cast<std::size_t>(std::min(wanted, MOST)));
}

// Appends a number read before `at` to a number list, or to a list of values.
inline bool appendNumber(const Input& in, const unsigned char* at, OpenList& list, double number) {
  if (list.full() && !makeRoom(in, at, list)) {
    return false;
  }
  return list.append(number);
}

// Appends a finished value. A number list that takes a list becomes a list
// of values with room for exactly that one more.
bool appendValue(const Input& in, OpenList& list, TextValue&& element) {
  if (list.full() && !(element.isList() && list.holdsNumbers()) &&
      !makeRoom(in, in.next, list)) {
    return false;
  }
  return list.append(std::move(element));
}

// The fast path of a terrain's heights. Within the block, after a number of
// a number list: while a comma, blanks and a short number follow (a minus
// sign at most, up to 15 integer digits, up to 22 fraction digits, no
// exponent), the number is appended, with the same arithmetic as rule N.
// Stops just past the last number taken, leaving whatever else follows to
// the general path; false when memory ran out.
inline bool readNumberRun(Input& in, OpenList& list) {
  const unsigned char* p = in.next;
  for (;;) {
    const unsigned char* q = p;
    while (*q == ' ') ++q;
    if (*q != ',') break;
    do ++q; while (*q == ' ' || *q == '\n' || *q == '\t' || *q == '\r');
    const bool negative = *q == '-';
    q += negative;
    const unsigned char* const integerStart = q;
    // Nine digits fit in 32 bits, whose conversion a 32-bit processor does
    // in one instruction; more take 64.
    std::uint32_t head = 0;
    unsigned digit = *q - 48u;
    for (; digit < 10 && q - integerStart < 9; digit = *++q - 48u) {
      head = head * 10 + digit;
    }
    double m = static_cast<std::int32_t>(head);
    if (digit < 10) {
      std::uint64_t integer = head;
      for (; digit < 10; digit = *++q - 48u) {
        integer = integer * 10 + digit;
      }
      m = static_cast<double>(integer);
    }
    const std::ptrdiff_t integerDigits = q - integerStart;
    std::ptrdiff_t digits = integerDigits;
    if (*q == '.') {
      const unsigned char* const fractionStart = ++q;
      for (digit = *q - 48u; digit < 10 && q - fractionStart < TABULATED_FRACTION_DIGITS;
           digit = *++q - 48u) {
        m += FRACTION_QUOTIENTS[static_cast<std::size_t>(q - fractionStart)][digit];
      }
      digits += q - fractionStart;
    }
    if (digits == 0 || integerDigits > 15 || isDigit(*q) || *q == 'e' || *q == 'E' || q == in.end) {
      break;
    }
    if (!appendNumber(in, p, list, negative ? -m : m)) {
      return false;
    }
    p = q;
  }
  in.next = p;
  return true;
}

// The character after a backslash, as the code that the escape table gives;
// -1 when it is not in the table.
int readEscape(Input& in) {
  fetch(in);
  return escapedCode(peek(in));
}

// Rule S; the look-ahead is the opening double quote.
int readString(Input& in, TextValue& codes, std::string_view& expected) {
  OpenList list;
  for (;;) {
    fetch(in);
    int c = peek(in);
    if (c == -1 || c == '\n') {
      expected = EXPECTED_CLOSING_QUOTE;
      return READ_FAIL;
    }
    if (c == '"') {
      fetch(in);
      codes = list.close();
      return READ_OK;
    }
    if (c == '\\' && (c = readEscape(in)) < 0) {
      expected = EXPECTED_ESCAPE;
      return READ_FAIL;
    }
    if (!list.append(c)) {
      return READ_NO_MEMORY;
    }
  }
}

// Rule C; the look-ahead is the opening single quote.
bool readCharacter(Input& in, double& code, std::string_view& expected) {
  fetch(in);
  int c = peek(in);
  if (c == '\\') {
    if ((c = readEscape(in)) < 0) {
      expected = EXPECTED_ESCAPE;
      return false;
    }
  } else if (c == '\'' || c == -1) {
    expected = EXPECTED_CHARACTER;
    return false;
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

// Whether the bytes at the look-ahead are a UTF-8 byte-order mark. Past the
// block they are read ahead, where the file can be positioned again.
bool atByteOrderMark(Input& in) {
  unsigned char bytes[3] = {0, 0, 0};
  std::size_t have = static_cast<std::size_t>(in.end - in.next);
  std::memcpy(bytes, in.next, have < 3 ? have : 3);
  if (have < 3 && in.start >= 0 && !in.atEnd && !in.carriedReturn) {
    static_cast<void>(std::fread(bytes + have, 1, 3 - have, in.file));
  }
  return bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
}

// Leaves the file just past the look-ahead: repositioned there, or, where it
// can't be positioned (and is read a character at a time), given back the
// one character read beyond it.
void leaveFileAfterLookAhead(Input& in) {
  const unsigned char* past = in.next < in.end ? in.next + 1 : in.end;
  if (in.start >= 0) {
    seekPosition(in.file, in.start + streamIndex(in, past));
  } else if (in.carriedReturn) {
    std::ungetc('\r', in.file);
  } else if (past < in.end) {
    std::ungetc(*past, in.file);
  }
}

// The lists being read, the innermost last. Each level is an open list, and
// the count of empty lists opened one inside the other within it and not yet
// built: a nesting of braces costs nothing until a value arrives. Levels sit
// in blocks that never move, so a deep stack costs its levels and no more.
// Only the innermost list holds room for numbers to come: a number list
// that a list opens inside takes no further number (its next element is
// that list, which makes it a list of values), so it gives its room back.
class OpenLevels {
 public:
  OpenLevels() = default;
  OpenLevels(const OpenLevels&) = delete;
  OpenLevels& operator=(const OpenLevels&) = delete;
  ~OpenLevels() {
    while (top_ != nullptr) pop();
  }

  bool empty() const { return top_ == nullptr && outerEmpty_ == 0; }
  void openList() { ++(top_ != nullptr ? top().emptyInside : outerEmpty_); }
  // The innermost open list, where it is built; nullptr inside a run of empty lists.
  OpenList* built() { return top_ != nullptr && top().emptyInside == 0 ? &top().list : nullptr; }

  // The list that takes the next element (precondition: !empty()): the
  // innermost one, built for its first element if it is empty; nullptr
  // when memory ran out.
  OpenList* receiver() {
    if (OpenList* list = built()) {
      return list;
    }
    --(top_ != nullptr ? top().emptyInside : outerEmpty_);
    return push() ? &top().list : nullptr;
  }
  // The innermost list, complete (precondition: it is built).
  TextValue close() {
    TextValue list = top().list.close();
    pop();
    return list;
  }

 private:
  struct Level {
    OpenList list;
    std::size_t emptyInside = 0;
  };
  static constexpr std::size_t LEVELS_PER_BLOCK = 1024;
  struct Block {
    Block* outer;
    std::size_t count;
    alignas(Level) unsigned char levels[LEVELS_PER_BLOCK * sizeof(Level)];
    Level* at(std::size_t k) { return std::launder(reinterpret_cast<Level*>(levels)) + k; }
  };

  Level& top() { return *top_->at(top_->count - 1); }
  bool push() {
    if (top_ != nullptr && top().list.holdsNumbers()) {
      top().list.shrinkToFit();
    }
    if (top_ == nullptr || top_->count == LEVELS_PER_BLOCK) {
      auto* block = static_cast<Block*>(std::malloc(sizeof(Block)));
      if (block == nullptr) {
        return false;
      }
      block->outer = top_;
      block->count = 0;
      top_ = block;
    }
    new (top_->at(top_->count++)) Level();
    return true;
  }
  void pop() {
    top().~Level();
    if (--top_->count == 0) {
      std::free(std::exchange(top_, top_->outer));
    }
  }

  Block* top_ = nullptr;
  std::size_t outerEmpty_ = 0;  // empty lists opened before any level is built
};

// The read itself; the value is built in `value`.
int readInto(Input& in, TextValue& value, std::string_view& expected) {
  OpenLevels open;
  // A complete element: the whole value, or the next of the innermost list.
  const auto place = [&](TextValue&& element) {
    if (open.empty()) {
      value = std::move(element);
      return true;
    }
    OpenList* list = open.receiver();
    return list != nullptr && appendValue(in, *list, std::move(element));
  };
  for (;;) {
    // Rule V: a value begins here.
    int c = skipBlanks(in);
    double number = 0;
    if (c == '{') {
      fetch(in);
      if (skipBlanks(in) != '}') {
        open.openList();
        continue;
      }
      fetch(in);
      if (!place(OpenList().close())) {
        return READ_NO_MEMORY;
      }
    } else if (isNumberStart(c)) {
      if (!readNumber(in, number, expected)) {
        return READ_FAIL;
      }
      OpenList* list = open.built();
      if (list != nullptr && list->holdsNumbers() ? !appendNumber(in, in.next, *list, number)
                                                  : !place(TextValue(number))) {
        return READ_NO_MEMORY;
      }
      list = open.built();
      if (list != nullptr && list->holdsNumbers() && !readNumberRun(in, *list)) {
        return READ_NO_MEMORY;
      }
    } else if (c == '"') {
      TextValue codes;
      const int status = readString(in, codes, expected);
      if (status != READ_OK) {
        return status;
      }
      if (!place(std::move(codes))) {
        return READ_NO_MEMORY;
      }
    } else if (c == '\'') {
      if (!readCharacter(in, number, expected)) {
        return READ_FAIL;
      }
      if (!place(TextValue(number))) {
        return READ_NO_MEMORY;
      }
    } else {
      expected = EXPECTED_VALUE;
      return c == -1 ? READ_EOF : READ_FAIL;
    }

    // The value is complete: a comma asks for the next element of the
    // innermost list, each closing brace closes one.
    for (;;) {
      if (open.empty()) {
        return READ_OK;
      }
      c = skipBlanks(in);
      if (c != ',' && c != '}') {
        expected = EXPECTED_SEPARATOR;
        return READ_FAIL;
      }
      fetch(in);
      if (c == ',') {
        break;
      }
      if (!place(open.close())) {
        return READ_NO_MEMORY;
      }
    }
  }
}

}  // namespace

ReadResult readValue(std::FILE* file) { return readValue(file, READ_BLOCK_SIZE); }

ReadResult readValue(std::FILE* file, std::size_t blockSize) {
  if (file == nullptr) {
    fatalError("bad file number (-1)");
  }
  Input in;
  in.file = file;
  in.start = tellPosition(file);
  if (in.start >= 0 && seekPosition(file, 0, SEEK_END)) {
    in.length = tellPosition(file) - in.start;
    seekPosition(file, in.start);
  }
  in.blockSize = blockSize < 1 || in.start < 0 ? 1
                 : blockSize > LARGEST_READ_BLOCK_SIZE ? LARGEST_READ_BLOCK_SIZE
                                                       : blockSize;
  const std::unique_ptr<unsigned char, void (*)(void*)> buffer(
      static_cast<unsigned char*>(std::malloc(in.blockSize + 2)), std::free);
  if (buffer == nullptr) {
    outOfMemory();
  }
  in.buffer = buffer.get();
  in.next = in.end = in.counted = in.buffer;
  in.buffer[0] = 0;

  ReadResult result;
  TextValue value;
  std::string_view expected;
  result.status = readInto(in, value, expected);
  if (result.status == READ_NO_MEMORY) {
    value = TextValue();
    outOfMemory();
  }
  result.lookAhead = peek(in);
  if (result.status == READ_OK) {
    result.value = std::move(value);
  } else {
    countLines(in, in.next);
    // The CR of a CR LF pair before the failure is no character of the line.
    const bool pairedReturn = in.next > in.buffer && *in.next == '\n' && in.next[-1] == '\r';
    result.failure = ReadFailure{in.line, streamIndex(in, in.next) - in.lineStart + 1 - pairedReturn,
                                 expected, result.lookAhead == 0xEF && atByteOrderMark(in)};
  }
  leaveFileAfterLookAhead(in);
  return result;
}
