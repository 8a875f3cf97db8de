// What a Windows console gets: the console sink's Unicode, and Console putting its buffer in front
// of std::cout.
#include "Console.h"
#include "windows/ConsoleSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <ostream>
#include <string>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

// What the console is set to before each test: neither the usual default nor 1252, so text handed
// over in the console's code page would show other letters.
constexpr UINT kOtherCodePage = 850;

const std::wstring kUnitsLine = L"Antal enheder p\u00E5 lager: 10";

// A file is no console, so WriteConsoleW refuses it.
class ScratchFile {
public:
    ScratchFile()
        : handle(CreateFileA("console-output-test.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr))
    {
    }
    ~ScratchFile() { CloseHandle(handle); }

    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    HANDLE handle;
};

// These tests need standard output on a console. Under Wine a program gets one on a pseudo-terminal;
// tests/windows runs them there once.
class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        console = GetStdHandle(STD_OUTPUT_HANDLE);
        DWORD mode = 0;
        if (GetConsoleMode(console, &mode) == 0) {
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

    // What the screen shows on the cursor's row, up to the cursor.
    [[nodiscard]] std::wstring rowBeforeCursor() const { return shownSince(COORD{0, cursor().Y}); }

    // What the screen shows from start up to the cursor, row after row.
    [[nodiscard]] std::wstring shownSince(COORD start) const
    {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        if (GetConsoleScreenBufferInfo(console, &info) == 0) {
            return L"(no screen buffer)";
        }
        const int cells =
            (info.dwCursorPosition.Y - start.Y) * info.dwSize.X + info.dwCursorPosition.X - start.X;
        std::wstring shown(static_cast<std::size_t>(std::max(cells, 0)), L'\0');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(console, shown.data(), static_cast<DWORD>(shown.size()), start, &read);
        shown.resize(read);
        return shown;
    }

    [[nodiscard]] COORD cursor() const
    {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        GetConsoleScreenBufferInfo(console, &info);
        return info.dwCursorPosition;
    }

    HANDLE console = nullptr;

private:
    UINT found = 0;
};

} // namespace

// A write shows as the right letters, while the code page stays as it was.
TEST_F(ConsoleTest, SinkShowsTheRightLettersAndLeavesTheCodePage)
{
    ConsoleSink sink(console);
    ASSERT_TRUE(sink.write("\n"));
    EXPECT_TRUE(sink.write("Antal enheder p\xE5 lager: 10"));
    EXPECT_EQ(kUnitsLine, rowBeforeCursor());
    EXPECT_EQ(kOtherCodePage, GetConsoleOutputCP());
}

// A text longer than a buffer holds shows whole, from the top of the screen down.
TEST_F(ConsoleTest, SinkShowsATextOfTwiceTheCapacityWhole)
{
    ConsoleSink sink(console);
    ASSERT_NE(0, SetConsoleCursorPosition(console, COORD{0, 0}));
    EXPECT_TRUE(
        sink.write(std::string(kConvertingCapacity, '\x80') + std::string(kConvertingCapacity, '\xE5')));
    EXPECT_EQ(std::wstring(kConvertingCapacity, L'\u20AC') + std::wstring(kConvertingCapacity, L'\u00E5'),
              shownSince(COORD{0, 0}));
}

TEST_F(ConsoleTest, SinkShowsUndefinedBytesAsReplacementCharacters)
{
    ConsoleSink sink(console);
    ASSERT_TRUE(sink.write("\n"));
    EXPECT_TRUE(sink.write("a\x81\x8D\x8F\x90\x9D"
                           "b\x80"));
    EXPECT_EQ(L"a\uFFFD\uFFFD\uFFFD\uFFFD\uFFFDb\u20AC", rowBeforeCursor());
}

// While it lives, std::cout reaches the console as Unicode; then std::cout has its own buffer back.
TEST_F(ConsoleTest, ConsolePutsTheBufferInFrontOfCoutWhileItLives)
{
    std::streambuf* own = std::cout.rdbuf();
    {
        const Console console;
        EXPECT_NE(own, std::cout.rdbuf());
        std::cout << '\n' << "Antal enheder p\xE5 lager: " << 10 << std::flush;
        EXPECT_EQ(kUnitsLine, rowBeforeCursor());
        EXPECT_EQ(kOtherCodePage, GetConsoleOutputCP());
    }
    EXPECT_EQ(own, std::cout.rdbuf());
    EXPECT_TRUE(std::cout.good());
    EXPECT_EQ(kOtherCodePage, GetConsoleOutputCP());
}

// With standard output redirected to a file, std::cout is left alone, and so is the console that the
// process still has.
TEST_F(ConsoleTest, ConsoleLeavesCoutAloneWhenOutputIsAFile)
{
    const ScratchFile file;
    ASSERT_NE(INVALID_HANDLE_VALUE, file.handle);
    ASSERT_NE(0, SetStdHandle(STD_OUTPUT_HANDLE, file.handle));
    std::streambuf* own = std::cout.rdbuf();
    {
        const Console console;
        EXPECT_EQ(own, std::cout.rdbuf());
    }
    SetStdHandle(STD_OUTPUT_HANDLE, console);
    EXPECT_EQ(kOtherCodePage, GetConsoleOutputCP());
}

// A write that the console refuses fails and leaves its reason in errno. Needs no console.
TEST(ConsoleSink, RefusedWriteFailsWithItsReason)
{
    const ScratchFile file;
    ASSERT_NE(INVALID_HANDLE_VALUE, file.handle);
    ConsoleSink sink(file.handle);
    errno = 0;
    EXPECT_FALSE(sink.write("Vare oversigt\n"));
    EXPECT_EQ(EBADF, errno);
}
