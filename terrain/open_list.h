// The reader's builder of lists: a list being read, the room of its array
// and how that room grows within what the rest of the file can hold, and
// the meter of that room. Only the reader, and the tests that read the
// meter, include this; everyone else sees finished values through the face.
#pragma once

#include <cstddef>
#include <cstdint>

#include "terrain_file.h"

// What the arrays of lists being built hold in room, in bytes, from the last
// reset: every array grown, and the most they came to, with a growth counted
// as the old array and the new one together (a C runtime that copies a block
// it grows needs both at once). Finished values are not counted out.
struct StorageMeter {
  std::int64_t bytes = 0;
  std::int64_t peak = 0;
};
extern StorageMeter listStorage;

// A list being built: its array, its size and kind, and the room of its
// array. It begins empty and holds its numbers as doubles until a list
// arrives. Growth doubles from one element, unless room is made for it
// (makeRoom); close() gives back the room left and hands the list over as a
// node. Every function that may allocate returns false when memory runs
// out, having changed nothing.
class OpenList {
 public:
  OpenList() noexcept = default;
  OpenList(const OpenList&) = delete;
  OpenList& operator=(const OpenList&) = delete;
  ~OpenList() { TextValue discarded(node()); }

  std::size_t size() const { return size_; }
  bool holdsNumbers() const { return kind_ == ValueNode::Kind::NUMBER_LIST; }
  bool full() const { return size_ == capacity_; }

  bool append(double number) {
    if (holdsNumbers() && size_ < capacity_) {
      numbers_[size_++] = number;
      return true;
    }
    return appendSlow(number);
  }
  // Appends a finished value, taking it from its owner.
  bool append(TextValue&& element);
  // Room for `count` elements in all; a list that has that room already
  // keeps its array, so no count can shrink it below what it holds.
  bool reserve(std::size_t count) { return count <= capacity_ || grow(count); }
  // Gives back the room left; a list that fails to shrink keeps its array.
  void shrinkToFit();
  // The finished list; this one is empty again.
  TextValue close();

 private:
  bool appendSlow(double number);
  bool grow(std::size_t wanted);
  bool toValueList();
  ValueNode node() const;

  union {
    double* numbers_ = nullptr;  // NUMBER_LIST
    ValueNode* values_;          // VALUE_LIST
  };
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  ValueNode::Kind kind_ = ValueNode::Kind::NUMBER_LIST;
};

// Room for one more element in a full list, `read` bytes into a file of
// `length` bytes (-1: not known). False when memory ran out.
bool makeRoom(OpenList& list, std::int64_t read, std::int64_t length);
