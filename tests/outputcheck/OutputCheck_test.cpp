// What a program's ending says of its output: nothing when it all arrived, and otherwise one line
// with the reason of the failure itself.
#include "OutputCheck.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

// A destination that takes nothing and leaves errno as it finds it, or sets it as a full disk does.
class RefusingBuf : public std::streambuf {
public:
    explicit RefusingBuf(int reason) : reason(reason) {}

protected:
    int_type overflow(int_type /*character*/) override
    {
        if (reason != 0) {
            errno = reason;
        }
        return traits_type::eof();
    }

private:
    int reason;
};

struct EndingCase {
    const char* what;
    int failure;
    const char* said;
};

const std::vector<EndingCase> kEndings = {
    {"a failure with its reason", ENOSPC, "slashprint: write error: No space left on device\n"},
    // A reason left over from before begin() is not the failure's.
    {"a failure that sets no errno", 0, "slashprint: write error\n"},
};

} // namespace

TEST(OutputCheck, SaysNothingWhenTheOutputArrived)
{
    std::ostringstream out;
    std::ostringstream diagnostics;
    errno = ENOTTY;
    outputcheck::begin();
    out << "5/6/92";
    EXPECT_TRUE(outputcheck::arrived(out, diagnostics, "slashprint"));
    EXPECT_EQ("", diagnostics.str());
}

TEST(OutputCheck, SaysWhyTheOutputDidNotArrive)
{
    for (const EndingCase& ending : kEndings) {
        RefusingBuf refusing(ending.failure);
        std::ostream out(&refusing);
        std::ostringstream diagnostics;
        errno = ENOTTY;
        outputcheck::begin();
        out << "5/6/92" << std::flush;
        EXPECT_FALSE(outputcheck::arrived(out, diagnostics, "slashprint")) << ending.what;
        EXPECT_EQ(ending.said, diagnostics.str()) << ending.what;
    }
}
