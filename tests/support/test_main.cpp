// Test entry point: silences the game's diagnostic log unless VORNISK_TEST_LOG is set.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/log.hpp"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (std::getenv("VORNISK_TEST_LOG") == nullptr) {
        vornisk::log_set_sink([](const std::string&) {});
    }
    return RUN_ALL_TESTS();
}
