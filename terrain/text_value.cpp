// Finished values: looking at them, moving them, and a destruction that
// walks nested lists through the nodes themselves.
#include "terrain_file.h"

#include <cstdlib>
#include <type_traits>
#include <utility>

static_assert(std::is_trivially_copyable_v<ValueNode>, "nodes are moved with realloc");
static_assert(sizeof(ValueNode) <= 16, "a node costs no more than the memory promise allows");
static_assert(sizeof(std::uintptr_t) <= sizeof(std::size_t), "a node's size can hold an address");

ValueView viewOf(const ValueNode& node) {
  return node.kind() == ValueNode::Kind::NUMBER ? ValueView{nullptr, node.number} : ValueView{&node, 0};
}

ValueView ValueView::element(std::size_t position) const {
  if (list == nullptr) {
    return ValueView{};
  }
  if (list->kind() == ValueNode::Kind::NUMBER_LIST) {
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
// parent) holds the way back: the parent's array, and in place of its size
// and kind the node whose elements that array holds. So the walk needs no
// memory of its own.
void TextValue::release() noexcept {
  if (root_.kind() == ValueNode::Kind::NUMBER_LIST) {
    std::free(root_.numbers);
  } else if (root_.kind() == ValueNode::Kind::VALUE_LIST) {
    ValueNode* array = root_.values;
    std::size_t remaining = root_.size();
    ValueNode* owner = nullptr;  // the node whose array is `array`; nullptr for the root
    for (;;) {
      if (remaining == 0) {
        std::free(array);
        if (owner == nullptr) {
          break;
        }
        ValueNode* parentArray = owner->values;
        remaining = static_cast<std::size_t>(owner - parentArray);
        owner = reinterpret_cast<ValueNode*>(static_cast<std::uintptr_t>(owner->sizeAndKind));
        array = parentArray;
        continue;
      }
      ValueNode& element = array[--remaining];
      if (element.kind() == ValueNode::Kind::NUMBER_LIST) {
        std::free(element.numbers);
      } else if (element.kind() == ValueNode::Kind::VALUE_LIST) {
        ValueNode* elements = element.values;
        const std::size_t count = element.size();
        element.values = array;
        element.sizeAndKind = static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(owner));
        array = elements;
        remaining = count;
        owner = &element;
      }
    }
  }
  root_ = ValueNode{};
}
