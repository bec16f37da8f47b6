// A value of the terrain file's notation: a number (double precision) or a
// list of values numbered from 1. A list whose elements are all numbers is
// held as one contiguous array of doubles, so that a terrain of N heights
// costs about 8·N bytes; a list holding any list holds its elements as
// nodes. Nodes are plain records, moved with realloc like the doubles; one
// TextValue owns a whole tree of them and frees it without recursion and
// without allocating, however deeply it is nested.
#pragma once

#include <cstddef>
#include <cstdint>

// One value inside a tree: a number, or a list with its element count. The
// room of a list's array is known only to whoever builds it (OpenList).
struct ValueNode {
  enum class Kind : std::uint8_t { NUMBER, NUMBER_LIST, VALUE_LIST };
  union {
    double number;
    double* numbers;    // NUMBER_LIST: malloc'd, size doubles (nullptr when empty)
    ValueNode* values;  // VALUE_LIST: malloc'd, size nodes
  };
  std::size_t size;
  Kind kind;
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
  std::size_t size() const { return list != nullptr ? list->size : 0; }
  // A list whose elements are all numbers, the empty list included.
  bool isNumberList() const { return list != nullptr && list->kind == ValueNode::Kind::NUMBER_LIST; }
  // The elements of a number list, contiguous; nullptr otherwise.
  const double* numbers() const { return isNumberList() ? list->numbers : nullptr; }
  // Element `position`, numbered from 1 (precondition: 1 <= position <= size()).
  ValueView element(std::size_t position) const;
};

ValueView viewOf(const ValueNode& node);

class OpenList;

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

  bool isNumber() const { return root_.kind == ValueNode::Kind::NUMBER; }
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

  ValueNode root_{{0}, 0, ValueNode::Kind::NUMBER};
};

// What the arrays of lists being built hold in room, in bytes, from the last
// reset: every array grown, and the most they came to, with a growth counted
// as the old array and the new one together (a C runtime that copies a block
// it grows needs both at once). Finished values are not counted out.
struct StorageMeter {
  std::int64_t bytes = 0;
  std::int64_t peak = 0;
};
extern StorageMeter listStorage;

// A list being built: its node and the room of its array. It begins empty
// and holds its numbers as doubles until a list arrives. Growth doubles from
// one element, unless the builder reserves room; close() gives back the
// room left and hands the list over. Every function that may allocate
// returns false when memory runs out, having changed nothing.
class OpenList {
 public:
  OpenList() noexcept = default;
  OpenList(const OpenList&) = delete;
  OpenList& operator=(const OpenList&) = delete;
  ~OpenList() { TextValue discarded(node_); }

  std::size_t size() const { return node_.size; }
  bool holdsNumbers() const { return node_.kind == ValueNode::Kind::NUMBER_LIST; }
  bool full() const { return node_.size == capacity_; }

  bool append(double number) {
    if (holdsNumbers() && node_.size < capacity_) {
      node_.numbers[node_.size++] = number;
      return true;
    }
    return appendSlow(number);
  }
  // Appends a finished value, taking it from its owner.
  bool append(TextValue&& element);
  // Room for `count` elements in all (precondition: count > size()).
  bool reserve(std::size_t count) { return grow(count); }
  // Gives back the room left; a list that fails to shrink keeps its array.
  void shrinkToFit();
  // The finished list; this one is empty again.
  TextValue close();

 private:
  bool appendSlow(double number);
  bool grow(std::size_t wanted);
  bool toValueList();

  ValueNode node_{{0}, 0, ValueNode::Kind::NUMBER_LIST};
  std::size_t capacity_ = 0;
};
