#pragma once

#include <functional>

// Runs `cleanup` once the benchmarks are over, while the application object
// still exists: a fixture shared by several cases that holds widgets or an
// application state must go before it, not among the program's statics.
void whenBenchmarksEnd(std::function<void()> cleanup);

// One instance of `Fixture` for the whole run, made at the first call.
template<typename Fixture>
Fixture &sharedFixture()
{
    static Fixture *const instance = [] {
        auto *made = new Fixture;
        whenBenchmarksEnd([made] { delete made; });
        return made;
    }();
    return *instance;
}
