// The process's device opened on a thread of its own while the caller goes on (as the game does
// while it makes its window). Each case runs in its own process: OpenAL Soft picks its output once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioError.h"

namespace {

TEST(AudioDeviceTest, ABackgroundOpenIsTheDeviceEveryCallerShares) {
    engine::AudioDevice::OpenInBackground();
    engine::AudioDevice::OpenInBackground();  // already opening: not a second device
    std::shared_ptr<engine::AudioDevice> first = engine::AudioDevice::Shared();
    ASSERT_NE(first, nullptr);
    EXPECT_GT(first->outputFrequency(), 0);
    EXPECT_EQ(engine::AudioDevice::Shared(), first);
    engine::AudioDevice::OpenInBackground();  // open: nothing to do
    EXPECT_EQ(engine::AudioDevice::Shared(), first);
}

TEST(AudioDeviceTest, ABackgroundOpenThatFailsIsReportedByTheFirstCaller) {
    setenv("ALSOFT_DRIVERS", "no-such-output", 1);
    engine::AudioDevice::OpenInBackground();
    try {
        engine::AudioDevice::Shared();
        FAIL() << "an output that does not exist was opened";
    } catch (const engine::AudioError& error) {
        EXPECT_NE(std::string(error.what()).find("ALSOFT_DRIVERS=no-such-output"), std::string::npos)
            << error.what();
    }
}

}  // namespace
