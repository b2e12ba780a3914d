#include "app/FatalSignals.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/Log.h"

namespace {
constexpr int c_Signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int c_MaxFrames = 64;
// The handler's own stack: a stack overflow leaves none to run on. Backtrace and its symbols need a few pages.
constexpr size_t c_HandlerStackBytes = 256 * 1024;
alignas(16) char s_HandlerStack[c_HandlerStackBytes];

void WriteTo(int descriptor, const char* text) {
    for (size_t left = std::strlen(text); left > 0;) {
        const ssize_t written = ::write(descriptor, text, left);
        if (written <= 0) return;
        text += written;
        left -= size_t(written);
    }
}

// To stderr and to the play log, whose last lines are then what happened before the crash.
void Write(const char* text) {
    WriteTo(STDERR_FILENO, text);
    if (const int log = Debug::LogFileDescriptor(); log >= 0) WriteTo(log, text);
}

// "binary(_ZN3Foo3barEv+0x1c) [0x…]" with the function's name as the code spells it.
void WriteSymbol(const char* symbol) {
    const char* open = std::strchr(symbol, '(');
    const char* plus = open ? std::strchr(open, '+') : nullptr;
    int status = -1;
    char* name = plus && plus > open + 1
                     ? abi::__cxa_demangle(std::string(open + 1, plus).c_str(), nullptr, nullptr, &status)
                     : nullptr;
    if (status != 0 || !name) return Write(symbol);
    Write(std::string(symbol, open + 1).c_str());
    Write(name);
    Write(plus);
    std::free(name);
}

void LogAndDie(int signal) {
    void* frames[c_MaxFrames];
    const int count = backtrace(frames, c_MaxFrames);
    char number[4] = {char('0' + signal / 10 % 10), char('0' + signal % 10), 0};
    Write("tumbleleg: fatal signal ");
    Write(signal < 10 ? number + 1 : number);
    Write(" (SIG");
    Write(sigabbrev_np(signal));
    Write(") in version " TUMBLELEG_VERSION " at");
    // Symbolising allocates, which a handler should not; the process is going down anyway, and the signal is
    // already written should the heap be what broke.
    if (char** symbols = backtrace_symbols(frames, count))
        for (int i = 0; i < count; ++i) {
            Write(i == 0 ? " " : " | ");
            WriteSymbol(symbols[i]);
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
    stack_t stack{};
    stack.ss_sp = s_HandlerStack;
    stack.ss_size = sizeof s_HandlerStack;
    const bool ownStack = ::sigaltstack(&stack, nullptr) == 0;
    struct sigaction action {};
    action.sa_handler = LogAndDie;
    action.sa_flags = ownStack ? SA_ONSTACK : 0;
    sigemptyset(&action.sa_mask);
    for (int signal : c_Signals) ::sigaction(signal, &action, nullptr);
}
