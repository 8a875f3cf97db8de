#include "ConsoleOutput.h"

#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

constexpr UINT kWindows1252 = 1252;
// What the console is set to before each test: a code page that is neither the usual default nor 1252.
constexpr UINT kOtherCodePage = 850;

// These tests need standard output on a console. Under Wine a program gets one on a pseudo-terminal;
// tests/CMakeLists.txt runs them there once.
class ConsoleOutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DWORD mode = 0;
        if (GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) == 0) {
            GTEST_SKIP() << "standard output is not a console";
        }
        found = GetConsoleOutputCP();
        ASSERT_NE(0, SetConsoleOutputCP(kOtherCodePage));
    }

    void TearDown() override
    {
        if (found != 0) {
            SetConsoleOutputCP(found);
        }
    }

private:
    UINT found = 0;
};

} // namespace

TEST_F(ConsoleOutputTest, SwitchesTheConsoleTo1252AndGivesBackTheCodePageFound)
{
    {
        const ConsoleOutput console;
        EXPECT_EQ(kWindows1252, GetConsoleOutputCP());
    }
    EXPECT_EQ(kOtherCodePage, GetConsoleOutputCP());
}

// With standard output redirected to a file, the console that the process still has is left alone.
TEST_F(ConsoleOutputTest, LeavesTheConsoleAloneWhenOutputIsAFile)
{
    const HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE file = CreateFileA("console-output-test.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    ASSERT_NE(0, SetStdHandle(STD_OUTPUT_HANDLE, file));
    {
        const ConsoleOutput output;
        EXPECT_EQ(kOtherCodePage, GetConsoleOutputCP());
    }
    SetStdHandle(STD_OUTPUT_HANDLE, console);
    CloseHandle(file);
    EXPECT_EQ(kOtherCodePage, GetConsoleOutputCP());
}
