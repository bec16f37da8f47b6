// The terrain file's library as its users see it: the viewer's builds,
// which height a build reads for a grid point, the value of the file's
// notation, the read, the verdict on a terrain for a build, whether a file
// is in the notation, and the sample landscape. The one writer of the
// terrain record is terrain_writer.h. The library depends on nothing else of
// the project and never ends the process: it returns a status and its
// caller decides. Everything else in terrain/ is its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <numeric>
#include <string>
#include <string_view>

// 2^53: every whole number from 0 to it is a double exactly (the next one,
// 2^53 + 1, is not). The largest count the verdict accepts, the scale of the
// writer's digits, the span of the sample's 53-bit hash.
constexpr double EXACT_WHOLE_LIMIT = 9007199254740992.0;

// ---------------------------------------------------------------------------
// The builds, from builds.def (beside terrain/CMakeLists.txt, where CMake and
// the scripts read it too): what each reads of a terrain decides which
// terrains the verdict refuses for it.

// How a build draws the terrain: lit as the context's lights fall on it, or
// as a shaded, depth-tested surface.
enum class TerrainLook : std::uint8_t { PLAIN, SHADED };

struct Build {
  char letter;  // lower case, as in the program's name haldrun-a.exe
  int gridStep;
  TerrainLook look;
  std::string_view drawn;  // what the version resource says it draws
};

inline constexpr Build BUILDS[] = {
#define HALDRUN_BUILD(letter, step, look, drawn) {#letter[0], step, TerrainLook::look, drawn},
#include "../builds.def"
#undef HALDRUN_BUILD
};

// A build's letter as users read it: 'A' for haldrun-a.exe.
constexpr char shownLetter(const Build& build) { return static_cast<char>(build.letter - 'a' + 'A'); }

// The place in BUILDS of the build of that letter; -1 when there is none.
constexpr int buildIndex(char letter) {
  for (int k = 0; k < static_cast<int>(std::size(BUILDS)); ++k) {
    if (BUILDS[k].letter == letter) return k;
  }
  return -1;
}

// The least number of which every build's grid step is a divisor: a grid of
// N points a side is drawn to its last row and column by every build when
// N - 1 is a multiple of it.
constexpr int commonGridMultiple() {
  int multiple = 1;
  for (const Build& build : BUILDS) multiple = std::lcm(multiple, build.gridStep);
  return multiple;
}

// ---------------------------------------------------------------------------
// Which height a build reads for a grid point: grid point (column, row),
// both from 1, is element heightPosition(...) of the heights list (element 6
// of the record). The shaded look reads the grid as it is stored, row after
// row of `columns` heights; the plain look steps from row to row by the row
// count, and its first row begins one height in. Written once, for the
// verdict, which asks it of any counts in arithmetic that saturates, and for
// the drawers, which read with heightAt in std::int64_t.
template <typename Count>
constexpr Count heightPosition(TerrainLook look, Count columns, Count rows, Count column, Count row) {
  const Count one(1);
  if (look == TerrainLook::SHADED) return (row - one) * columns + column;
  return (row == one ? one : (row - one) * rows) + column;
}

// The height that a build of this look reads for grid point (column, row)
// of a terrain that the verdict accepted for it: the verdict has made sure
// that the heights hold it, so there is no bounds test.
inline double heightAt(const double* heights, TerrainLook look, std::int64_t columns, std::int64_t rows,
                       std::int64_t column, std::int64_t row) {
  return heights[static_cast<std::ptrdiff_t>(heightPosition(look, columns, rows, column, row) - 1)];
}

// ---------------------------------------------------------------------------
// The value of the notation, as the verdict, the viewer and the tool see it:
// a number (double precision) or a list of values numbered from 1,
// read-only. A list whose elements are all numbers is held as one contiguous
// array of doubles, so that a terrain of N heights costs about 8·N bytes; a
// list holding any list holds its elements as nodes. Nodes are plain
// records, moved with realloc like the doubles; one TextValue owns a whole
// tree of them and frees it without recursion and without allocating,
// however deeply it is nested. Only the reader builds values.

// One value inside a tree: a number, or a list with its element count. The
// room of a list's array is known only to whoever builds it.
struct ValueNode {
  enum class Kind : std::uint8_t { NUMBER, NUMBER_LIST, VALUE_LIST };
  union {
    double number;
    double* numbers;    // NUMBER_LIST: malloc'd, size() doubles (nullptr when empty)
    ValueNode* values;  // VALUE_LIST: malloc'd, size() nodes
  };
  // A list's element count with its kind in the top two bits (0 for a
  // number): a node takes 16 bytes on either ABI, so that a list of values
  // read through a pipe, which tells no length, keeps to the reader's 24
  // bytes of memory a byte of the file when it doubles.
  std::size_t sizeAndKind;

  static constexpr int KIND_SHIFT = 8 * sizeof(std::size_t) - 2;
  static constexpr std::size_t pack(Kind kind, std::size_t size) {
    return static_cast<std::size_t>(kind) << KIND_SHIFT | size;
  }
  Kind kind() const { return static_cast<Kind>(sizeAndKind >> KIND_SHIFT); }
  std::size_t size() const { return sizeAndKind & ~(std::size_t{3} << KIND_SHIFT); }
};

// A read-only look at one value: the number itself when it is a number, else
// the list's node.
struct ValueView {
  const ValueNode* list = nullptr;  // nullptr: the value is the number below
  double numberValue = 0;

  bool isNumber() const { return list == nullptr; }
  bool isList() const { return list != nullptr; }
  // The number; 0 for a list.
  double number() const { return numberValue; }
  // The element count; 0 for a number.
  std::size_t size() const { return list != nullptr ? list->size() : 0; }
  // A list whose elements are all numbers, the empty list included.
  bool isNumberList() const { return list != nullptr && list->kind() == ValueNode::Kind::NUMBER_LIST; }
  // The elements of a number list, contiguous; nullptr otherwise.
  const double* numbers() const { return isNumberList() ? list->numbers : nullptr; }
  // Element `position`, numbered from 1 (precondition: 1 <= position <= size()).
  ValueView element(std::size_t position) const;
};

ValueView viewOf(const ValueNode& node);

class OpenList;  // the reader's builder of lists

// The owner of one value and everything nested in it. Move-only.
class TextValue {
 public:
  // The number 0.
  TextValue() noexcept = default;
  explicit TextValue(double number) noexcept { root_.number = number; }
  TextValue(TextValue&& other) noexcept : root_(other.take()) {}
  TextValue& operator=(TextValue&& other) noexcept;
  TextValue(const TextValue&) = delete;
  TextValue& operator=(const TextValue&) = delete;
  ~TextValue() { release(); }

  bool isNumber() const { return root_.kind() == ValueNode::Kind::NUMBER; }
  bool isList() const { return !isNumber(); }
  double number() const { return view().number(); }
  std::size_t size() const { return view().size(); }
  bool isNumberList() const { return view().isNumberList(); }
  const double* numbers() const { return view().numbers(); }
  ValueView element(std::size_t position) const { return view().element(position); }
  ValueView view() const { return viewOf(root_); }

 private:
  friend class OpenList;
  explicit TextValue(const ValueNode& root) noexcept : root_(root) {}
  ValueNode take() noexcept;
  void release() noexcept;

  ValueNode root_{{0}, 0};
};

// ---------------------------------------------------------------------------
// The read: one value in the file's brace-and-comma notation, stopping one
// character past it (the look-ahead). The file is opened in binary mode; the
// reader applies the text-mode rules of the Windows C runtime itself, the
// same on every platform: CR LF is one line end, a lone CR is a character of
// its own, and a Ctrl-Z (0x1A) ends the file.

constexpr int READ_OK = 0;
constexpr int READ_FAIL = 1;   // the text at the current position is not a valid value
constexpr int READ_EOF = -1;   // the file ended where a value had to begin

// What kept a read from its end, beside the notation's statuses: the reader
// never ends the process; its caller decides what each means.
enum class ReadProblem : std::uint8_t {
  NONE,
  NO_FILE,    // the file was not open (a null file)
  NO_MEMORY,  // not enough memory to hold the value: what was built is freed
  STREAM_ERROR,  // the file could not be read to its end (a failing disk, a broken pipe)
};

// Where a read failed: the character at which the failure was found (line
// and column from 1; at the end of the file, the place just past its last
// character) and what would have been valid there, in plain words.
struct ReadFailure {
  std::int64_t line = 0;
  std::int64_t column = 0;
  std::string_view expected;
  bool byteOrderMark = false;  // the bytes there are a UTF-8 byte-order mark (EF BB BF)
};

struct ReadResult {
  int status = READ_OK;
  TextValue value;     // the number 0 unless status is READ_OK
  int lookAhead = -1;  // the character after the value (at a failure, the one found); -1 at the end
  ReadFailure failure; // set unless status is READ_OK
  ReadProblem problem = ReadProblem::NONE;  // with any but NONE, status is READ_FAIL
  int streamError = 0;  // with STREAM_ERROR, the system's errno (0 where it gave none)
};

// The size of the blocks in which the file is read, and the largest accepted.
constexpr std::size_t READ_BLOCK_SIZE = 64 * 1024;
constexpr std::size_t LARGEST_READ_BLOCK_SIZE = 64 * 1024 * 1024;

// The block size that a read asking for `blockSize` takes: 1 to
// LARGEST_READ_BLOCK_SIZE (a block of 0 characters would read nothing for ever).
std::size_t readBlockSize(std::size_t blockSize);

// Reads one value from the file's current position. On return the file is
// positioned just past the look-ahead, as if it had been read one character
// at a time; a file whose position can't be taken (a pipe) is read one
// character at a time. A null file (one that could not be opened), a lack
// of memory and a read that fails are problems of the result, not of the
// notation: a failing read is never taken for the end of the file.
ReadResult readValue(std::FILE* file);
// The same with blocks of `blockSize` characters, as readBlockSize takes it.
ReadResult readValue(std::FILE* file, std::size_t blockSize);

// ---------------------------------------------------------------------------
// The verdict on a terrain record for a build: before any window opens, a
// terrain that the build can't draw safely is refused with a message that
// names the file. The viewer's start-up and haldrun-terrain judge alike.

// The terrain file, in the working directory unless a tool is told another.
constexpr char TERRAIN_FILE_NAME[] = "myterrain.txt";

// The largest column or row count accepted: every whole number up to it is
// an exact double.
constexpr double LARGEST_COUNT = EXACT_WHOLE_LIMIT;

// A number in the fewest digits (15 or 17) that give it back exactly.
std::string numberText(double number);

// How many heights a plain build with this grid step reads from a grid of
// `columnCount` by `rowCount` points: the largest position it reads (0 when
// it reads none). Saturates at the largest std::uint64_t.
std::uint64_t heightsNeeded(std::uint64_t columnCount, std::uint64_t rowCount, int gridStep);

// How many heights the build reads from such a grid: the plain look's
// largest position for its grid step; the shaded look reads the grid as it
// is stored, one height per point (0 when it draws none).
std::uint64_t heightsNeeded(std::uint64_t columnCount, std::uint64_t rowCount, const Build& build);

// What becomes of a terrain read for a build. The library only says so; the
// viewer's start-up turns each status into its end, a tool into its own.
enum class TerrainStatus : std::uint8_t {
  READ,       // the build may draw it
  NO_FILE,    // the file was not open
  NO_MEMORY,  // not enough memory to hold it, or to say what is wrong with it
  REFUSED,    // the build can't draw it safely: the verdict's message says why
};

struct TerrainVerdict {
  TerrainStatus status = TerrainStatus::READ;
  std::string message;  // for REFUSED, the text of the box that refuses it
};

// What the verdict and a tool say, after the file's name, of a read whose
// problem is STREAM_ERROR: "cannot be read to its end: " and the system's
// reason (the C runtime's words for streamError).
std::string streamErrorText(const ReadResult& read);

// The fatal reports' texts of the other two ends.
constexpr char NO_FILE_MESSAGE[] = "bad file number (-1)";
constexpr char NO_MEMORY_MESSAGE[] = "not enough memory to hold the terrain";

// The verdict on the terrain read for a plain build with this grid step; the
// message names TERRAIN_FILE_NAME and what is wrong (a file that could not
// be read to its end is refused with the system's reason).
TerrainVerdict judgeTerrain(const ReadResult& read, int gridStep);
// The verdict for the build: what its look reads decides what it refuses.
TerrainVerdict judgeTerrain(const ReadResult& read, const Build& build);

// The verdict in one text: "" when the build draws it, else the message (for
// NO_FILE and NO_MEMORY, the fatal report's text). For tests and tools that
// have settled the read's problem first.
std::string checkTerrain(const ReadResult& read, int gridStep);
std::string checkTerrain(const ReadResult& read, const Build& build);

// ---------------------------------------------------------------------------
// Whether a file is in the notation, told from its text as the reader reads
// it: what a tool needs to know before it hands a file to another reader
// (one in the notation is never a raster) or replaces it (a terrain record,
// or what is left of one, or nothing).

enum class FileText : std::uint8_t {
  BLANK,   // nothing but blanks, after a UTF-8 byte-order mark if there is one
  RECORD,  // "{" comes first: a terrain record, or what is left of one
  VALUE,   // one other value (a number, a character, a string), then blanks at most to the end
  CUT,     // a Ctrl-Z comes first, which ends the file in text mode, whatever follows it
  OTHER,   // anything else: not in the notation
  UNREADABLE,  // a read failed before that was known
};

struct FileTextFound {
  FileText text = FileText::OTHER;
  int error = 0;  // with UNREADABLE, the system's errno (0 where it gave none)
};

// What the file holds from its current position, read there. A value other
// than a record is read whole to know that nothing follows it.
FileTextFound fileText(std::FILE* file);

// Whether text of this kind is in the notation: all but OTHER and UNREADABLE.
constexpr bool inTheNotation(FileText text) { return text != FileText::OTHER && text != FileText::UNREADABLE; }

// ---------------------------------------------------------------------------
// The sample landscape: a deterministic height field of rolling hills, a
// meandering river valley and finer value noise, and its terrain record,
// written by the one terrain writer. For the sample-terrain tool, the tests
// and the benchmarks.
namespace sample_landscape {

// The height at (u, v), both from 0 to 1 across the map: from 0 to about 60.
double height(double u, double v);

// Writes the terrain record of a size × size grid, heights with at most two
// decimals. False when writing failed, with errno telling why.
bool writeTerrain(std::FILE* out, int size);

}  // namespace sample_landscape
