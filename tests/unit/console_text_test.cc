#include <gtest/gtest.h>

#include "person/console.h"

TEST(ConsoleText, EveryLineEndBecomesCarriageReturnLineFeed) {
  EXPECT_EQ(console_text(""), "");
  EXPECT_EQ(console_text("no line end"), "no line end");
  EXPECT_EQ(console_text("\n\t(+) Flushing DNS..."),
            "\r\n\t(+) Flushing DNS...");
  EXPECT_EQ(console_text("a\n\nb\n"), "a\r\n\r\nb\r\n");
  EXPECT_EQ(console_text("\"quoted\"\t\\"), "\"quoted\"\t\\");
}
