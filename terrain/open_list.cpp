// The builder of lists: arrays of doubles and of nodes grown with realloc
// (on glibc a large realloc moves pages with mremap instead of copying, so
// the peak stays near the final size), a number list turned into a list of
// values when a list arrives, and the growth that keeps the room of the
// lists being read within what the rest of the file can hold.
#include "open_list.h"

#include <algorithm>
#include <cstdlib>

StorageMeter listStorage;

namespace {

// The meter after an array of `before` bytes gives way to one of `after`;
// `apart`: the new array is allocated beside the old one (a growth, or a
// conversion), not shrunk in place.
void meterArray(std::size_t before, std::size_t after, bool apart) {
  const auto oldBytes = static_cast<std::int64_t>(before);
  const auto newBytes = static_cast<std::int64_t>(after);
  if (apart) {
    listStorage.peak = std::max(listStorage.peak, listStorage.bytes + newBytes);
  }
  listStorage.bytes += newBytes - oldBytes;
}

// realloc of `count` elements of `size` bytes; nullptr when memory runs out
// or the size can't be expressed, the block then unchanged.
void* resize(void* block, std::size_t count, std::size_t size) {
  if (count > static_cast<std::size_t>(-1) / size) {
    return nullptr;
  }
  return std::realloc(block, count == 0 ? 1 : count * size);
}

}  // namespace

ValueNode OpenList::node() const {
  ValueNode node{};
  if (holdsNumbers()) {
    node.numbers = numbers_;
  } else {
    node.values = values_;
  }
  node.sizeAndKind = ValueNode::pack(kind_, size_);
  return node;
}

// Room for `wanted` elements of the list's kind.
bool OpenList::grow(std::size_t wanted) {
  void* const block = holdsNumbers() ? static_cast<void*>(numbers_) : static_cast<void*>(values_);
  const std::size_t size = holdsNumbers() ? sizeof(double) : sizeof(ValueNode);
  void* const grown = resize(block, wanted, size);
  if (grown == nullptr) {
    return false;
  }
  meterArray(capacity_ * size, wanted * size, wanted > capacity_);
  if (holdsNumbers()) {
    numbers_ = static_cast<double*>(grown);
  } else {
    values_ = static_cast<ValueNode*>(grown);
  }
  capacity_ = wanted;
  return true;
}

bool OpenList::appendSlow(double number) {
  if (!holdsNumbers()) {
    return append(TextValue(number));
  }
  if (!grow(capacity_ == 0 ? 1 : capacity_ * 2)) {
    return false;
  }
  numbers_[size_++] = number;
  return true;
}

// A number list becomes a list of nodes with room for its numbers and one
// more element.
bool OpenList::toValueList() {
  const std::size_t count = size_;
  auto* const values = static_cast<ValueNode*>(resize(nullptr, count + 1, sizeof(ValueNode)));
  if (values == nullptr) {
    return false;
  }
  for (std::size_t k = 0; k < count; ++k) {
    values[k] = ValueNode{{numbers_[k]}, ValueNode::pack(ValueNode::Kind::NUMBER, 0)};
  }
  meterArray(capacity_ * sizeof(double), (count + 1) * sizeof(ValueNode), true);
  std::free(numbers_);
  values_ = values;
  kind_ = ValueNode::Kind::VALUE_LIST;
  capacity_ = count + 1;
  return true;
}

bool OpenList::append(TextValue&& element) {
  if (element.isNumber() && holdsNumbers()) {
    return append(element.number());
  }
  if ((holdsNumbers() && !toValueList()) || (size_ == capacity_ && !grow(capacity_ == 0 ? 1 : capacity_ * 2))) {
    return false;
  }
  values_[size_++] = element.take();
  return true;
}

void OpenList::shrinkToFit() {
  if (size_ < capacity_ && size_ > 0) {
    grow(size_);
  }
}

TextValue OpenList::close() {
  shrinkToFit();
  const ValueNode finished = node();
  numbers_ = nullptr;
  size_ = 0;
  capacity_ = 0;
  kind_ = ValueNode::Kind::NUMBER_LIST;
  return TextValue(finished);
}

namespace {

// The fewest bytes of the file that each element of a list after the one at
// hand takes: a comma and a value. (A string's codes, one byte each, only
// double: a copying growth needs 8 + 16 bytes for each byte read.)
constexpr int LIST_ELEMENT_BYTES = 2;

}  // namespace

// A small list, and a list of values, doubles. A large number list, where
// the file's length is known, grows at once to what the rest of the file
// holds at the density of numbers seen so far, and a sixteenth more: a
// terrain's heights move once, not twenty times (the Windows C runtime
// copies a block that realloc grows), and the growth takes hardly more
// address space than the final array. No list grows beyond the elements
// that the rest of the file can hold, so a growth that copies needs the old
// array and the new one within the file's bound. The length is a hint
// measured at the start: read past it, the rest is unknown, as in a pipe,
// where doubling keeps the old array and the new one within the bytes read.
bool makeRoom(OpenList& list, std::int64_t read, std::int64_t length) {
  constexpr std::size_t LARGE = 4096;
  // Past this no array can be allocated; kept so that the conversions hold.
  constexpr double MOST = static_cast<double>(static_cast<std::size_t>(-1) / sizeof(double));
  const std::size_t count = list.size();
  const bool large = count >= LARGE && list.holdsNumbers();
  double wanted = static_cast<double>(count == 0 ? 1 : large ? count + count / 4 : 2 * count);
  if (length >= 0 && read > 0 && read <= length) {
    const double rest = static_cast<double>(length - read);
    if (large) {
      const double expected = static_cast<double>(count) * (1 + rest / static_cast<double>(read));
      wanted = std::max(wanted, expected + expected / 16);
    }
    wanted = std::min(wanted, static_cast<double>(count) + 1 + rest / LIST_ELEMENT_BYTES);
  }
  return list.reserve(static_cast<std::size_t>(std::min(wanted, MOST)));
}
