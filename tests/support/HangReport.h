// A test that runs past the bound no test reaches short of a hang is reported where it stands:
// its name, how long it has run and the main thread's stack go to the error output, and the
// program ends. Every wait in the tests gives up on its own long before (WaitUntil.h), so what
// this catches waits outside them (a deadlock, a call that blocks), and CTest, whose time-out ends
// the whole entry without a word on where, would otherwise say only that the entry timed out.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

class HangReport : public ::testing::EmptyTestEventListener
{
public:
    // The bound: `quiet` on a quiet machine, stretched by the load when each test starts, at most
    // `most` (below the entry's CTest time-out, so that the report comes first).
    HangReport(std::chrono::seconds quiet, std::chrono::seconds most);
    ~HangReport() override;

    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;

private:
    void watch();

    const std::chrono::seconds m_quiet;
    const std::chrono::seconds m_most;
    // The test running and when it is due to have ended (steady clock, ms); 0 between tests.
    std::atomic<const ::testing::TestInfo*> m_running{ nullptr };
    std::atomic<long long> m_dueAtMs{ 0 };
    std::atomic<long long> m_startedAtMs{ 0 };
    std::atomic<bool> m_stop{ false };
    std::thread m_watcher;
};
