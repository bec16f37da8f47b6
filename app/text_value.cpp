// Storage of values: arrays of doubles and arrays of nodes, both plain
// records grown with realloc (on glibc a large realloc moves pages with
// mremap instead of copying, so the peak stays near the final size), and a
// destruction that walks nested lists through the nodes themselves.
#include "text_value.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

static_assert(std::is_trivially_copyable_v<ValueNode>, "nodes are moved with realloc");
static_assert(sizeof(std::uintptr_t) <= sizeof(std::size_t), "a node's size can hold an address");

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

ValueView viewOf(const ValueNode& node) {
  return node.kind == ValueNode::Kind::NUMBER ? ValueView{nullptr, node.number} : ValueView{&node, 0};
}

ValueView ValueView::element(std::size_t position) const {
  if (list == nullptr) {
    return ValueView{};
  }
  if (list->kind == ValueNode::Kind::NUMBER_LIST) {
    return ValueView{nullptr, list->numbers[position - 1]};
  }
  return viewOf(list->values[position - 1]);
}

TextValue& TextValue::operator=(TextValue&& other) noexcept {
  if (this != &other) {
    release();
    root_ = other.take();
  }
  return *this;
}

ValueNode TextValue::take() noexcept { return std::exchange(root_, ValueNode{}); }

// Frees every array of the tree, depth first from the last element. While
// the elements of a list are freed, its own node (already counted out of its
// parent) holds the way back: the parent's array and the node whose elements
// that array holds. So the walk needs no memory of its own.
void TextValue::release() noexcept {
  if (root_.kind == ValueNode::Kind::NUMBER_LIST) {
    std::free(root_.numbers);
  } else if (root_.kind == ValueNode::Kind::VALUE_LIST) {
    ValueNode* array = root_.values;
    std::size_t remaining = root_.size;
    ValueNode* owner = nullptr;  // the node whose array is `array`; nullptr for the root
    for (;;) {
      if (remaining == 0) {
        std::free(array);
        if (owner == nullptr) {
          break;
        }
        ValueNode* parentArray = owner->values;
        remaining = static_cast<std::size_t>(owner - parentArray);
        owner = reinterpret_cast<ValueNode*>(static_cast<std::uintptr_t>(owner->size));
        array = parentArray;
        continue;
      }
      ValueNode& element = array[--remaining];
      if (element.kind == ValueNode::Kind::NUMBER_LIST) {
        std::free(element.numbers);
      } else if (element.kind == ValueNode::Kind::VALUE_LIST) {
        ValueNode* elements = element.values;
        const std::size_t count = element.size;
        element.values = array;
        element.size = static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(owner));
        array = elements;
        remaining = count;
        owner = &element;
      }
    }
  }
  root_ = ValueNode{};
}

// Room for `wanted` elements of the list's kind.
bool OpenList::grow(std::size_t wanted) {
  void* const block = holdsNumbers() ? static_cast<void*>(node_.numbers) : static_cast<void*>(node_.values);
  const std::size_t size = holdsNumbers() ? sizeof(double) : sizeof(ValueNode);
  void* const grown = resize(block, wanted, size);
  if (grown == nullptr) {
    return false;
  }
  meterArray(capacity_ * size, wanted * size, wanted > capacity_);
  if (holdsNumbers()) {
    node_.numbers = static_cast<double*>(grown);
  } else {
    node_.values = static_cast<ValueNode*>(grown);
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
  node_.numbers[node_.size++] = number;
  return true;
}

// A number list becomes a list of nodes with room for its numbers and one
// more element.
bool OpenList::toValueList() {
  const std::size_t count = node_.size;
  auto* const values = static_cast<ValueNode*>(resize(nullptr, count + 1, sizeof(ValueNode)));
  if (values == nullptr) {
    return false;
  }
  for (std::size_t k = 0; k < count; ++k) {
    values[k] = ValueNode{{node_.numbers[k]}, 0, ValueNode::Kind::NUMBER};
  }
  meterArray(capacity_ * sizeof(double), (count + 1) * sizeof(ValueNode), true);
  std::free(node_.numbers);
  node_.values = values;
  node_.kind = ValueNode::Kind::VALUE_LIST;
  capacity_ = count + 1;
  return true;
}

bool OpenList::append(TextValue&& element) {
  if (element.isNumber() && holdsNumbers()) {
    return append(element.number());
  }
  if ((holdsNumbers() && !toValueList()) ||
      (node_.size == capacity_ && !grow(capacity_ == 0 ? 1 : capacity_ * 2))) {
    return false;
  }
  node_.values[node_.size++] = element.take();
  return true;
}

void OpenList::shrinkToFit() {
  if (node_.size < capacity_ && node_.size > 0) {
    grow(node_.size);
  }
}

TextValue OpenList::close() {
  shrinkToFit();
  capacity_ = 0;
  return TextValue(std::exchange(node_, ValueNode{{0}, 0, ValueNode::Kind::NUMBER_LIST}));
}
