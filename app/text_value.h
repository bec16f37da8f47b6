// A value of the terrain file's notation: a number (double precision) or a
// list of values numbered from 1. A list whose elements are all numbers is
// held as one contiguous array of doubles, grown with realloc, so that a
// terrain of N heights costs about 8·N bytes; a list holding any list holds
// its elements as values. Values are move-only, and destroying one never
// recurses, however deeply it is nested.
#pragma once

#include <cstddef>
#include <cstdint>

class TextValue;

// A read-only look at one value: the number itself when it is a number (an
// element of a number list has no TextValue of its own), else the list.
struct ValueView {
  const TextValue* list = nullptr;  // nullptr: the value is the number below
  double numberValue = 0;

  bool isNumber() const { return list == nullptr; }
  bool isList() const { return list != nullptr; }
  // The number; 0 for a list.
  double number() const { return numberValue; }
  // The element count; 0 for a number.
  std::size_t size() const;
  // A list whose elements are all numbers, the empty list included.
  bool isNumberList() const;
  // The elements of a number list, contiguous; nullptr otherwise.
  const double* numbers() const;
  // Element `position`, numbered from 1 (precondition: 1 <= position <= size()).
  ValueView element(std::size_t position) const;
};

class TextValue {
 public:
  // The number 0.
  TextValue() noexcept = default;
  explicit TextValue(double number) noexcept : number_(number) {}
  // An empty list.
  static TextValue list() noexcept;

  TextValue(TextValue&& other) noexcept;
  TextValue& operator=(TextValue&& other) noexcept;
  TextValue(const TextValue&) = delete;
  TextValue& operator=(const TextValue&) = delete;
  ~TextValue();

  bool isNumber() const { return kind_ == Kind::NUMBER; }
  bool isList() const { return kind_ != Kind::NUMBER; }
  double number() const { return kind_ == Kind::NUMBER ? number_ : 0; }
  std::size_t size() const { return kind_ == Kind::NUMBER ? 0 : size_; }
  bool isNumberList() const { return kind_ == Kind::NUMBER_LIST; }
  const double* numbers() const { return kind_ == Kind::NUMBER_LIST ? numbers_ : nullptr; }
  ValueView element(std::size_t position) const;
  ValueView view() const;

  // Appends to a list (precondition: isList()). A list element turns a number
  // list into a list of values.
  void append(double number) {
    if (kind_ == Kind::NUMBER_LIST && size_ < capacity_) {
      numbers_[size_++] = number;
    } else {
      appendSlow(number);
    }
  }
  void append(TextValue&& element);
  // Bulk appends to a number list (precondition: isNumberList()): room for
  // at least one number at the end, `room` of them; then the count written.
  double* appendSpace(std::size_t& room) {
    if (size_ == capacity_) {
      growNumbers();
    }
    room = capacity_ - size_;
    return numbers_ + size_;
  }
  void commitAppended(std::size_t count) { size_ += count; }
  // Gives back the room that growth reserved beyond the elements.
  void shrinkToFit();

 private:
  enum class Kind : std::uint8_t { NUMBER, NUMBER_LIST, VALUE_LIST };

  void appendSlow(double number);
  void growNumbers();
  void growValues();
  void toValueList();
  void release() noexcept;
  void takeFrom(TextValue& other) noexcept;

  Kind kind_ = Kind::NUMBER;
  union {
    double number_ = 0;   // NUMBER
    double* numbers_;     // NUMBER_LIST: malloc'd, capacity_ doubles
    TextValue* values_;   // VALUE_LIST: malloc'd, capacity_ values
  };
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};
