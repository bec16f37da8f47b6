// A bound on every test of this program: a fault that loops for ever (a
// frame loop whose column never reaches the end, a whole-program run whose
// loop never quits) stops the program within seconds with the test's name,
// instead of at the suite's timeout. The slowest test here takes a few
// seconds, under the sanitizers and under Wine included.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

constexpr std::chrono::seconds TEST_BOUND{30};

// The watch over the running test, shared with the watching thread. Made
// once and never destroyed, so that the thread never outlives it.
struct Watch {
  std::mutex mutex;
  std::condition_variable changed;
  std::string test;  // "": no test running
  std::chrono::steady_clock::time_point due;
};

void watchOver(Watch& watch) {
  std::unique_lock<std::mutex> lock(watch.mutex);
  for (;;) {
    if (watch.test.empty()) {
      watch.changed.wait(lock);
    } else if (watch.changed.wait_until(lock, watch.due) == std::cv_status::timeout &&
               !watch.test.empty() && std::chrono::steady_clock::now() >= watch.due) {
      std::fprintf(stderr, "\n%s did not end within %lld seconds: stopped\n", watch.test.c_str(),
                   static_cast<long long>(TEST_BOUND.count()));
      std::fflush(stderr);
      std::_Exit(1);
    }
  }
}

class TestDeadline : public ::testing::EmptyTestEventListener {
 public:
  TestDeadline() { std::thread(watchOver, std::ref(watch_)).detach(); }

  void OnTestStart(const ::testing::TestInfo& test) override {
    const std::lock_guard<std::mutex> lock(watch_.mutex);
    watch_.test = std::string(test.test_suite_name()) + "." + test.name();
    watch_.due = std::chrono::steady_clock::now() + TEST_BOUND;
    watch_.changed.notify_one();
  }
  void OnTestEnd(const ::testing::TestInfo& /*test*/) override {
    const std::lock_guard<std::mutex> lock(watch_.mutex);
    watch_.test.clear();
    watch_.changed.notify_one();
  }

 private:
  Watch& watch_ = *new Watch;
};

// GoogleTest owns the listener from here on.
[[maybe_unused]] const bool registered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new TestDeadline);
  return true;
}();

}  // namespace
