// Storage of values: number lists as realloc-grown arrays of doubles (on
// glibc a large realloc moves pages with mremap instead of copying, so the
// peak stays near the final size), lists of values as arrays of TextValue,
// and a destruction that walks nested lists with a worklist of its own.
#include "text_value.h"

#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "process.h"

namespace {

// Growth of a list's array: doubling, from a small first size.
std::size_t grownCapacity(std::size_t capacity) { return capacity < 8 ? 8 : capacity * 2; }

// realloc, ending the program in the orderly way when memory runs out.
void* reallocOrEnd(void* block, std::size_t bytes) {
  void* grown = std::realloc(block, bytes == 0 ? 1 : bytes);
  if (grown == nullptr) {
    fatalError("not enough memory to hold the terrain");
  }
  return grown;
}

}  // namespace

std::size_t ValueView::size() const { return list != nullptr ? list->size() : 0; }

bool ValueView::isNumberList() const { return list != nullptr && list->isNumberList(); }

const double* ValueView::numbers() const { return list != nullptr ? list->numbers() : nullptr; }

ValueView ValueView::element(std::size_t position) const {
  return list != nullptr ? list->element(position) : ValueView{};
}

TextValue TextValue::list() noexcept {
  TextValue value;
  value.kind_ = Kind::NUMBER_LIST;
  value.numbers_ = nullptr;
  return value;
}

TextValue::TextValue(TextValue&& other) noexcept { takeFrom(other); }

TextValue& TextValue::operator=(TextValue&& other) noexcept {
  if (this != &other) {
    release();
    takeFrom(other);
  }
  return *this;
}

TextValue::~TextValue() { release(); }

ValueView TextValue::view() const {
  return kind_ == Kind::NUMBER ? ValueView{nullptr, number_} : ValueView{this, 0};
}

ValueView TextValue::element(std::size_t position) const {
  if (kind_ == Kind::NUMBER_LIST) {
    return ValueView{nullptr, numbers_[position - 1]};
  }
  if (kind_ == Kind::VALUE_LIST) {
    return values_[position - 1].view();
  }
  return ValueView{};
}

void TextValue::appendSlow(double number) {
  if (kind_ == Kind::NUMBER_LIST) {
    growNumbers();
    numbers_[size_++] = number;
    return;
  }
  if (size_ == capacity_) {
    growValues();
  }
  new (&values_[size_++]) TextValue(number);
}

void TextValue::append(TextValue&& element) {
  if (element.kind_ == Kind::NUMBER) {
    append(element.number_);
    return;
  }
  if (kind_ == Kind::NUMBER_LIST) {
    toValueList();
  }
  if (size_ == capacity_) {
    growValues();
  }
  new (&values_[size_++]) TextValue(std::move(element));
}

void TextValue::shrinkToFit() {
  if (kind_ == Kind::NUMBER_LIST && size_ < capacity_) {
    numbers_ = static_cast<double*>(reallocOrEnd(numbers_, size_ * sizeof(double)));
    capacity_ = size_;
  }
}

void TextValue::growNumbers() {
  std::size_t capacity = grownCapacity(capacity_);
  numbers_ = static_cast<double*>(reallocOrEnd(numbers_, capacity * sizeof(double)));
  capacity_ = capacity;
}

// A TextValue owns nothing but plain pointers, and a moved-from one owns
// nothing at all, so an array of them can be moved to a new block bytewise.
void TextValue::growValues() {
  std::size_t capacity = grownCapacity(capacity_);
  values_ = static_cast<TextValue*>(reallocOrEnd(static_cast<void*>(values_),
                                                 capacity * sizeof(TextValue)));
  capacity_ = capacity;
}

void TextValue::toValueList() {
  double* numbers = numbers_;
  std::size_t count = size_;
  std::size_t capacity = grownCapacity(count);
  values_ = static_cast<TextValue*>(reallocOrEnd(nullptr, capacity * sizeof(TextValue)));
  for (std::size_t k = 0; k < count; ++k) {
    new (&values_[k]) TextValue(numbers[k]);
  }
  std::free(numbers);
  kind_ = Kind::VALUE_LIST;
  capacity_ = capacity;
}

void TextValue::takeFrom(TextValue& other) noexcept {
  kind_ = other.kind_;
  size_ = other.size_;
  capacity_ = other.capacity_;
  switch (kind_) {
    case Kind::NUMBER: number_ = other.number_; break;
    case Kind::NUMBER_LIST: numbers_ = other.numbers_; break;
    case Kind::VALUE_LIST: values_ = other.values_; break;
  }
  other.kind_ = Kind::NUMBER;
  other.number_ = 0;
  other.size_ = 0;
  other.capacity_ = 0;
}

// Frees this value's storage and that of everything nested in it. Each array
// of values is emptied into the worklist before it is freed, so no
// destructor ever runs on a value that still owns anything: the depth of the
// C++ call stack stays constant whatever the nesting.
void TextValue::release() noexcept {
  if (kind_ == Kind::NUMBER_LIST) {
    std::free(numbers_);
  } else if (kind_ == Kind::VALUE_LIST) {
    struct Block {
      TextValue* values;
      std::size_t count;
    };
    std::vector<Block> pending{{values_, size_}};
    while (!pending.empty()) {
      Block block = pending.back();
      pending.pop_back();
      for (std::size_t k = 0; k < block.count; ++k) {
        TextValue& element = block.values[k];
        if (element.kind_ == Kind::NUMBER_LIST) {
          std::free(element.numbers_);
        } else if (element.kind_ == Kind::VALUE_LIST) {
          pending.push_back({element.values_, element.size_});
        }
        element.kind_ = Kind::NUMBER;
      }
      std::free(static_cast<void*>(block.values));
    }
  }
  kind_ = Kind::NUMBER;
  number_ = 0;
  size_ = 0;
  capacity_ = 0;
}
