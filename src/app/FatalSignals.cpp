#include "app/FatalSignals.h"

#include <execinfo.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace {
constexpr int c_Signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int c_MaxFrames = 64;

void Write(const char* text) {
    for (size_t left = std::strlen(text); left > 0;) {
        const ssize_t written = ::write(STDERR_FILENO, text, left);
        if (written <= 0) return;
        text += written;
        left -= size_t(written);
    }
}

void LogAndDie(int signal) {
    void* frames[c_MaxFrames];
    const int count = backtrace(frames, c_MaxFrames);
    char number[4] = {char('0' + signal / 10 % 10), char('0' + signal % 10), 0};
    Write("tumbleleg: fatal signal ");
    Write(signal < 10 ? number + 1 : number);
    Write(" (SIG");
    Write(sigabbrev_np(signal));
    Write(") at");
    // Symbolising allocates, which a handler should not; the process is going down anyway, and the signal is
    // already written should the heap be what broke.
    if (char** symbols = backtrace_symbols(frames, count))
        for (int i = 0; i < count; ++i) {
            Write(i == 0 ? " " : " | ");
            Write(symbols[i]);
        }
    Write("\n");
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
}  // namespace

void InstallFatalSignalLog() {
    // backtrace loads its unwinder on first use; doing that here keeps it out of the handler.
    void* warmUp[1];
    backtrace(warmUp, 1);
    for (int signal : c_Signals) std::signal(signal, LogAndDie);
}
