#include "codelist/TextListWriter.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quv::test {
namespace {

TEST(TextListWriter, WritesTheHeaderLine)
{
    std::ostringstream output;
    TextListWriter writer(output);
    writer.HeaderLines(u"Saturn", u"ゲーム.BIN", SourceTime{2001, 2, 3, 6, 4, 5, 6});
    writer.Flush();
    EXPECT_EQ(output.str(), CrLfLines({"#--- Saturn ゲーム.BIN 2001/02/03(Sat) 04:05:06 ---", "#"}));
}

}  // namespace
}  // namespace quv::test
