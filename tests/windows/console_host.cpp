// Stands in for the cmd.exe window a user starts pellarno from: it puts its console on a code page,
// runs a program on that same console, waits for it however it ends, and reports the console's code
// page afterwards, with the program's exit status.
// usage: console_host REPORT CODE-PAGE COMMAND-LINE
// REPORT gets one line: "CODE-PAGE-AFTER EXIT-STATUS", the status in hexadecimal. Ctrl+C on the
// console reaches the program; the host itself outlives it. Its arguments are wide (wmain), so that
// paths with letters beyond ASCII reach the program as they are, whatever the ANSI code page.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

constexpr int kStartAttempts = 5;
constexpr DWORD kRestartPauseMilliseconds = 100;

// Handled, so that Ctrl+C does not end the host. A handler is not inherited, unlike ignoring Ctrl+C,
// so the program keeps the default: Ctrl+C ends it.
BOOL WINAPI outliveCtrlC(DWORD /*event*/)
{
    return TRUE;
}

int failed(const char* what)
{
    std::fprintf(stderr, "console_host: %s failed: error %lu\n", what, GetLastError());
    return 2;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 4) {
        std::fputs("usage: console_host REPORT CODE-PAGE COMMAND-LINE\n", stderr);
        return 2;
    }
    if (SetConsoleCtrlHandler(outliveCtrlC, TRUE) == 0) {
        return failed("SetConsoleCtrlHandler");
    }
    if (SetConsoleOutputCP(static_cast<UINT>(std::wcstoul(argv[2], nullptr, 10))) == 0) {
        return failed("SetConsoleOutputCP");
    }

    std::wstring commandLine = argv[3];
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // Wine, on a busy machine, now and then loses a new process while it starts, before any of its
    // code runs, and says ERROR_INTERNAL_ERROR: the program is started again then, a few times, and
    // the host says so. Any other failure is the program's, and ends the host at once.
    for (int attempt = 1;; ++attempt) {
        if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                           &startup, &process) != 0) {
            break;
        }
        if (GetLastError() != ERROR_INTERNAL_ERROR || attempt == kStartAttempts) {
            return failed("CreateProcess");
        }
        std::fputs("console_host: the new process was lost as it started; starting it again\n", stderr);
        Sleep(kRestartPauseMilliseconds);
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    std::FILE* report = _wfopen(argv[1], L"wb");
    if (report == nullptr) {
        return failed("opening the report");
    }
    std::fprintf(report, "%u %lx\n", GetConsoleOutputCP(), status);
    return std::fclose(report) == 0 ? 0 : failed("writing the report");
}
