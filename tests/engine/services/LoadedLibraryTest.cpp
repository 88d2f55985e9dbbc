#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/LoadOnce.h"
#include "engine/services/LoadedLibrary.h"

namespace engine {
namespace {

struct LoadCase {
    const char* name;
    const char* soname;
    const char* label;
    std::vector<const char*> functions;
    // Empty: every function found.
    std::string error;
    // Which of `functions` are found.
    std::vector<bool> found;
    LoadedLibrary::Binding binding = LoadedLibrary::Binding::ProgramFirst;
};

void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadedLibraryErrors : public ::testing::TestWithParam<LoadCase> {};

// The sentence goes to the log as it is, so it must name the library and what is missing.
TEST_P(LoadedLibraryErrors, NameTheLibraryAndTheFirstThingMissing) {
    const LoadCase& c = GetParam();
    LoadedLibrary library(c.soname, c.label, c.binding);
    for (size_t i = 0; i < c.functions.size(); ++i) {
        void (*function)() = nullptr;
        library.Find(function, c.functions[i]);
        EXPECT_EQ(function != nullptr, c.found[i]) << c.functions[i];
    }
    EXPECT_EQ(library.Ok(), c.error.empty());
    EXPECT_EQ(library.Error(), c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadedLibraryErrors,
    ::testing::Values(
        LoadCase{"Found", "libc.so.6", "the C library", {"strlen", "memcpy"}, "", {true, true}},
        LoadCase{"MissingSoname",
                 "libnumbrawl-absent.so.7",
                 "Absent",
                 {"strlen"},
                 "cannot load Absent: libnumbrawl-absent.so.7: cannot open shared object file: No "
                 "such file or directory",
                 {false}},
        LoadCase{"MissingFunction",
                 "libc.so.6",
                 "the C library",
                 {"strlen", "numbrawl_absent", "memcpy"},
                 "the C library has no numbrawl_absent",
                 {true, false, true}},
        // The first failure is the one kept: it is the cause, the rest follow from it.
        LoadCase{"TwoMissingFunctions",
                 "libc.so.6",
                 "the C library",
                 {"numbrawl_first", "numbrawl_second"},
                 "the C library has no numbrawl_first",
                 {false, false}},
        LoadCase{"MissingFunctionBoundOwnFirst",
                 "libc.so.6",
                 "the C library",
                 {"strlen", "numbrawl_absent"},
                 "the C library has no numbrawl_absent",
                 {true, false},
                 LoadedLibrary::Binding::OwnFirst},
        LoadCase{"MissingSonameBoundOwnFirst",
                 "libnumbrawl-absent.so.7",
                 "Absent",
                 {},
                 "cannot load Absent: libnumbrawl-absent.so.7: cannot open shared object file: No "
                 "such file or directory",
                 {},
                 LoadedLibrary::Binding::OwnFirst}),
    [](const ::testing::TestParamInfo<LoadCase>& param) { return param.param.name; });

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A library whose load counts itself, and fails when told to.
template <bool kFails>
class CountedLibrary {
  public:
    static inline std::atomic<int> loads{0};
    int answer = 0;

  private:
    friend class LoadOnce<CountedLibrary>;
    bool Load(std::string& error) {
        ++loads;
        // Long enough for the other threads to arrive while it runs.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (kFails) {
            error = "cannot load the counted library";
            return false;
        }
        answer = 42;
        return true;
    }
};

// However many threads ask at once, the library loads once, and each sees the finished table
// (or the same failure).
TEST(LoadOnce, LoadsOnceForEveryThreadThatAsksAtOnce) {
    using Good = CountedLibrary<false>;
    using Bad = CountedLibrary<true>;
    EXPECT_FALSE(LoadOnce<Good>::Finished());
    std::vector<std::thread> threads;
    std::atomic<int> answers{0}, failures{0};
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] {
            const Good* good = LoadOnce<Good>::Get();
            if (good != nullptr && good->answer == 42)
                ++answers;
            if (LoadOnce<Bad>::Get() == nullptr)
                ++failures;
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(Good::loads, 1);
    EXPECT_EQ(Bad::loads, 1);
    EXPECT_EQ(answers, 8);
    EXPECT_EQ(failures, 8);
    EXPECT_TRUE(LoadOnce<Good>::Loaded());
    EXPECT_TRUE(LoadOnce<Bad>::Finished());
    EXPECT_FALSE(LoadOnce<Bad>::Loaded());
    EXPECT_EQ(LoadOnce<Bad>::Error(), "cannot load the counted library");
    EXPECT_EQ(LoadOnce<Good>::Error(), "");
}

}  // namespace
}  // namespace engine
