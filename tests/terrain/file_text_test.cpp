// Whether a file is in the notation, from its text as the reader reads it:
// nothing but blanks, a record or what is left of one, one other value
// alone, a Ctrl-Z first, anything else; and a read that fails.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "terrain_file.h"
#include "test_streams.h"
#include "text_file.h"

namespace {

TEST(FileText, TellsWhetherAFileIsInTheNotation) {
  struct Case {
    std::string bytes;
    FileText text;
  };
  const Case cases[] = {
      {"", FileText::BLANK},
      {" \t\r\n\r\n", FileText::BLANK},
      {"\xEF\xBB\xBF", FileText::BLANK},
      {"\xEF\xBB\xBF \n", FileText::BLANK},
      {"{", FileText::RECORD},
      {"\xEF\xBB\xBF\r\n {256, 256, 0, 0, 0, {}}", FileText::RECORD},
      {"{1, 2 x", FileText::RECORD},  // what is left of one
      {"12", FileText::VALUE},
      {" -7.5e3 \r\n", FileText::VALUE},
      {"#FF", FileText::VALUE},
      {"\"ab\"", FileText::VALUE},
      {"'a'\n", FileText::VALUE},
      {"12\x1A and after the end", FileText::VALUE},
      {"'a' \x1A and after the end", FileText::VALUE},
      {"\xEF\xBB\xBF" "12", FileText::VALUE},
      {"\x1A", FileText::CUT},
      {"\n\x1A\x45\xDF\xA3", FileText::CUT},  // a Matroska video's first bytes, after a blank
      {"12 13", FileText::OTHER},                // numbers in columns, as in an XYZ raster
      {"1,2,3\n4,5,6\n", FileText::OTHER},
      {"\"name\",\"height\"\n", FileText::OTHER},
      {"\"ab", FileText::OTHER},
      {"-", FileText::OTHER},
      {"ncols 4\nnrows 4\n", FileText::OTHER},
      {std::string("II*\0", 4), FileText::OTHER},
      {"\xEF\xBB", FileText::OTHER},
      {"\xEF\xBB\xBE{", FileText::OTHER},
      {"}", FileText::OTHER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    const reader_test::TextFile file(c.bytes);
    const FileTextFound found = fileText(file.get());
    EXPECT_EQ(found.text, c.text);
    EXPECT_EQ(found.error, 0);
    EXPECT_EQ(inTheNotation(found.text), c.text != FileText::OTHER);
  }
  EXPECT_FALSE(inTheNotation(FileText::UNREADABLE));
}

// A read that fails before the text is known is said with the system's
// reason: before anything but blanks, in a value, or in the blanks after
// one, past what the reader took of them.
TEST(FileText, AFailedReadIsUnreadable) {
#if HALDRUN_MEMORY_STREAMS
  for (const std::string& bytes : {std::string(), std::string("  "), std::string("\xEF"), std::string("12"),
                                   std::string(" \"ab\" "), "12" + std::string(2 * READ_BLOCK_SIZE, ' ')}) {
    SCOPED_TRACE(bytes.substr(0, 8));
    test_support::StreamShape shape;
    shape.failsAtEnd = true;
    const test_support::MemoryStream stream(bytes, shape);
    ASSERT_NE(stream.get(), nullptr);
    const FileTextFound found = fileText(stream.get());
    EXPECT_EQ(found.text, FileText::UNREADABLE);
    EXPECT_EQ(found.error, EIO);
  }
#else
  GTEST_SKIP() << "no stream of the program's own that fails on this system";
#endif
}

}  // namespace
