// A fixture with the game booted into its main menu on a headless backend the test owns, in a
// data directory of its own, for tests that drive the backend itself (SDL events, prompts,
// resizes) and read its pixels and files.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/frame_loop.hpp"
#include "core/globals.hpp"
#include "core/runtime.hpp"
#include "support/headless_boot.hpp"

namespace vornisk::test {

class HeadlessGame : public ::testing::Test {
protected:
    HeadlessGame(int width, int height) : bootWidth(width), bootHeight(height) {}

    void SetUp() override
    {
        SdlOptions options;
        options.windowWidth = bootWidth;
        options.windowHeight = bootHeight;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir = std::filesystem::temp_directory_path() /
                  ("vornisk-" + std::string(info->test_suite_name()) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        options.dataDir = dataDir.string();
        std::string error;
        ASSERT_TRUE(boot_headless(backend, options, 7, 1.0 / 60, error)) << error;
        frames(20);
    }
    void TearDown() override
    {
        runtime().reset();
        global_reset();
        backend.close();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            run_one_frame(backend);
        }
    }

    const int bootWidth;
    const int bootHeight;
    SdlBackend backend;
    std::filesystem::path dataDir;
};

} // namespace vornisk::test
