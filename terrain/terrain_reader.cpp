// The value reader: rules V (value), L (list), S (string) and C (character)
// of the terrain file's notation, the stack of open lists, and readValue.
// Lists are parsed with that explicit stack, built in place in the value, so
// nesting is limited by memory alone. The characters come from
// terrain_input.h, the numbers from number_reader.h (rule N), the lists'
// room from open_list.h.
#include "terrain_file.h"

#include <cstdlib>
#include <new>
#include <utility>

#include "number_reader.h"
#include "open_list.h"
#include "terrain_input.h"

namespace {

constexpr std::string_view EXPECTED_VALUE = "a value";
constexpr std::string_view EXPECTED_SEPARATOR = "\",\" or \"}\"";
constexpr std::string_view EXPECTED_CLOSING_QUOTE = "a closing quote";
constexpr std::string_view EXPECTED_ESCAPE = "an escape letter (n, t, r, ', \" or \\)";
constexpr std::string_view EXPECTED_CHARACTER = "a character";
constexpr std::string_view EXPECTED_CLOSING_APOSTROPHE = "a closing single quote";

// The status of a read that ran out of memory, inside the reader only: what
// was built is freed before the result says so.
constexpr int READ_NO_MEMORY = 2;

ReadResult withProblem(ReadProblem problem) {
  ReadResult result;
  result.status = READ_FAIL;
  result.problem = problem;
  return result;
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

// Appends a finished value. A number list that takes a list becomes a list
// of values with room for exactly that one more.
bool appendValue(const Input& in, OpenList& list, TextValue&& element) {
  if (list.full() && !(element.isList() && list.holdsNumbers()) &&
      !makeRoom(list, streamIndex(in, in.next), in.length)) {
    return false;
  }
  return list.append(std::move(element));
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

// The lists being read, the innermost last. Each level is an open list, and
// the count of empty lists opened one inside the other within it and not yet
// built: a nesting of braces costs nothing until a value arrives. Levels sit
// in blocks that never move, so a deep stack costs its levels and no more.
// Only the innermost list holds room for numbers to come: a number list
// that a list or a string opens inside takes no further number (its next
// element is that list, which makes it a list of values), so it gives its
// room back.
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
  // A list or a string begins in the innermost built list (inside empty
  // lists opened in it or not): a number list gives back its room.
  void giveBackRoom() {
    if (top_ != nullptr && top().list.holdsNumbers()) {
      top().list.shrinkToFit();
    }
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
    giveBackRoom();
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
      open.giveBackRoom();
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

std::size_t readBlockSize(std::size_t blockSize) {
  return blockSize < 1 ? 1 : blockSize > LARGEST_READ_BLOCK_SIZE ? LARGEST_READ_BLOCK_SIZE : blockSize;
}

ReadResult readValue(std::FILE* file) { return readValue(file, READ_BLOCK_SIZE); }

ReadResult readValue(std::FILE* file, std::size_t blockSize) {
  if (file == nullptr) {
    return withProblem(ReadProblem::NO_FILE);
  }
  Input in;
  if (!startInput(in, file, readBlockSize(blockSize))) {
    return withProblem(ReadProblem::NO_MEMORY);
  }

  ReadResult result;
  TextValue value;
  std::string_view expected;
  result.status = readInto(in, value, expected);
  if (result.status == READ_NO_MEMORY) {
    value = TextValue();
    leaveFileAfterLookAhead(in);
    return withProblem(ReadProblem::NO_MEMORY);
  }
  if (!in.failed) {
    result.lookAhead = peek(in);
    if (result.status == READ_OK) {
      result.value = std::move(value);
    } else {
      const InputPlace place = placeOfLookAhead(in);
      result.failure = ReadFailure{place.line, place.column, expected,
                                   result.lookAhead == 0xEF && atByteOrderMark(in)};
    }
    leaveFileAfterLookAhead(in);
  }
  if (in.failed) {
    // Whatever the notation made of the bytes before, the file did not end
    // there, or is not where the read promises to leave it.
    ReadResult failed = withProblem(ReadProblem::STREAM_ERROR);
    failed.streamError = in.error;
    return failed;
  }
  return result;
}
