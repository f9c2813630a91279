// Values shared by the body-building threads are made once; a value that cannot be made is not
// tried again by every member that shares it: each gets the same failure.
#include "ifc/madeoncemap.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

TEST(MadeOnceMap, EachValueIsMadeOnceAndAFailureIsKeptForItsKey)
{
    CMadeOnceMap<std::string, int> map;
    std::atomic<int> made{0};
    std::vector<std::thread> threads;
    std::atomic<int> sum{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            sum += map.Get("shared", [&](int& v) {
                ++made;
                v = 7;
            });
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(made.load(), 1);
    EXPECT_EQ(sum.load(), 28);

    int tries = 0;
    const auto failing = [&](int&) {
        ++tries;
        throw std::runtime_error("profile wire not made");
    };
    for (int i = 0; i < 3; ++i) {
        try {
            map.Get("broken", failing);
            ADD_FAILURE() << "no failure";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "profile wire not made");
        }
    }
    EXPECT_EQ(tries, 1);
    EXPECT_EQ(map.Get("other", [](int& v) { v = 3; }), 3);
}
