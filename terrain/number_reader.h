// Number reading, rule N of the terrain file's notation: the general rule,
// digit by digit in double precision with the notation's own arithmetic
// (not the C library's conversion), and the fast path of a terrain's
// heights, which gives the same numbers for the short ones that fill a
// number list. Owns the tables of that arithmetic (the fraction quotients
// here, the powers of ten in powers_of_ten.h).
#pragma once

#include <cstdint>
#include <string_view>

#include "open_list.h"
#include "terrain_input.h"

inline bool isDigit(int c) { return static_cast<unsigned>(c - '0') < 10; }

// A character that begins a number: a digit or one of "-+.#".
inline bool isNumberStart(int c) { return isDigit(c) || c == '-' || c == '+' || c == '.' || c == '#'; }

// Rule N; the look-ahead begins a number. False when the text is no number,
// with what was expected where it failed.
bool readNumber(Input& in, double& number, std::string_view& expected);

// Appends a number read before `at` to a number list, or to a list of
// values, making room within what the rest of the file can hold; false when
// memory ran out.
inline bool appendNumber(const Input& in, const unsigned char* at, OpenList& list, double number) {
  if (list.full() && !makeRoom(list, streamIndex(in, at), in.length)) {
    return false;
  }
  return list.append(number);
}

// The fast path of a terrain's heights. Within the block, after a number of
// a number list: while a comma, blanks and a short number follow (a minus
// sign at most, up to 15 integer digits, up to 22 fraction digits, no
// exponent), the number is appended, with the same arithmetic as rule N.
// Stops just past the last number taken, leaving whatever else follows to
// the general path; false when memory ran out.
bool readNumberRun(Input& in, OpenList& list);
