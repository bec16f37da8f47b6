// A value of the terrain file's notation, as the checks, the scene and the
// tool see it: a number (double precision) or a list of values numbered from
// 1, read-only. A list whose elements are all numbers is held as one
// contiguous array of doubles, so that a terrain of N heights costs about
// 8·N bytes; a list holding any list holds its elements as nodes. Nodes are
// plain records, moved with realloc like the doubles; one TextValue owns a
// whole tree of them and frees it without recursion and without allocating,
// however deeply it is nested. Only the reader builds values (open_list.h).
#pragma once

#include <cstddef>
#include <cstdint>

// One value inside a tree: a number, or a list with its element count. The
// room of a list's array is known only to whoever builds it.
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
