#include "support/HangReport.h"

#include "support/MachineLoad.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <execinfo.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

// The sanitizers' symbolised stack, where the program is built with them.
extern "C" void __sanitizer_print_stack_trace() __attribute__((weak));

namespace {

pthread_t g_mainThread;

long long steadyMs() { return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// Runs on the main thread, wherever it stands: prints its stack and ends the program.
void printStackAndEnd(int)
{
    if (__sanitizer_print_stack_trace) {
        __sanitizer_print_stack_trace();
    } else {
        void* frames[128];
        backtrace_symbols_fd(frames, backtrace(frames, 128), STDERR_FILENO);
    }
    _exit(124);
}

} // namespace

HangReport::HangReport(std::chrono::seconds quiet, std::chrono::seconds most)
    : m_quiet(quiet)
    , m_most(most)
{
    g_mainThread = pthread_self();
    struct sigaction action
    {
    };
    action.sa_handler = printStackAndEnd;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR2, &action, nullptr);
    m_watcher = std::thread([this] { watch(); });
}

HangReport::~HangReport()
{
    m_stop = true;
    m_watcher.join();
}

void HangReport::OnTestStart(const ::testing::TestInfo& test)
{
    const auto bound = std::min<long long>(std::llround(MachineLoad::factor() * double(m_quiet.count()) * 1000), m_most.count() * 1000LL);
    m_startedAtMs = steadyMs();
    m_dueAtMs = m_startedAtMs + bound;
    m_running = &test;
}

void HangReport::OnTestEnd(const ::testing::TestInfo&)
{
    m_running = nullptr;
    m_dueAtMs = 0;
}

void HangReport::watch()
{
    while (!m_stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const long long due = m_dueAtMs;
        const ::testing::TestInfo* test = m_running;
        if (!test || due == 0 || steadyMs() < due)
            continue;
        std::fprintf(stderr, "\n%s.%s has run %lld s, past any wait of the tests: it hangs. The main thread stands here:\n", test->test_suite_name(),
            test->name(), (steadyMs() - m_startedAtMs) / 1000);
        std::fflush(stderr);
        pthread_kill(g_mainThread, SIGUSR2);
        // The main thread ends the program once its stack is out; should it never get the signal,
        // the program ends all the same.
        std::this_thread::sleep_for(std::chrono::seconds(10));
        _exit(124);
    }
}
