// Rule N and the fast path of a terrain's heights, on one arithmetic.
#include "number_reader.h"

#include <array>
#include <cfloat>
#include <cstddef>

#include "powers_of_ten.h"

namespace {

constexpr std::string_view EXPECTED_DIGIT = "a digit";
constexpr std::string_view EXPECTED_HEX_DIGIT = "a hexadecimal digit (0-9 or A-F)";
constexpr std::string_view EXPECTED_EXPONENT_DIGIT = "a digit of the exponent";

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

}  // namespace

bool readNumber(Input& in, double& number, std::string_view& expected) {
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

bool readNumberRun(Input& in, OpenList& list) {
  const unsigned char* p = in.next;
  for (;;) {
    const unsigned char* q = p;
    while (*q == ' ') ++q;
    if (*q != ',') break;
    do ++q; while (isBlank(*q));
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

