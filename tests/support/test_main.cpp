// Test entry point: silences the game's diagnostic log unless VORNISK_TEST_LOG is set, and
// keeps the packed art's cache in the build tree (the game's runs started by the tests inherit
// it), never in the user's cache directory.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/log.hpp"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::setenv("VORNISK_CACHE_DIR", VORNISK_TEST_CACHE_DIR, 1);
    if (std::getenv("VORNISK_TEST_LOG") == nullptr) {
        vornisk::log_set_sink([](const std::string&) {});
    }
    return RUN_ALL_TESTS();
}
