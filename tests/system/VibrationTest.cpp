// Vibration behind the user's switch, and a failing device that never stops the game.
#include <stdexcept>

#include "SystemFixture.h"
#include "engine/platform/DeviceVibration.h"
#include "services/system/Vibrator.h"

namespace {

using Pelto::HyperCasual::Vibrator;

class VibrationTest : public SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        saved = Vibrator::Instance().device;
        Vibrator::Instance().device = [this](int milliseconds) { durations.push_back(milliseconds); };
    }
    void TearDown() override {
        Vibrator::Instance().device = saved;
        // A test's handler may refer to its local variables, which no longer exist at this point.
        Vibrator::Instance().onError = nullptr;
        SystemTest::TearDown();
    }
    std::function<void(int)> saved;
    std::vector<int> durations;
};

TEST_F(VibrationTest, WeakAndStrongLastFiveAndOneHundredMillisecondsWhileTheSwitchIsOn) {
    SystemService* service = StartService();
    service->Vibrator().VibrateWeak();
    service->Vibrator().VibrateStrong();
    EXPECT_EQ(durations, (std::vector<int>{5, 100}));

    service->SetEnableVibration(false);
    service->VibrateWeak();
    service->VibrateStrong();
    // The two entries are those from before the switch went off; nothing was added.
    EXPECT_EQ(durations.size(), 2u) << "the switch is off";
    EXPECT_NE(StoredRecord().find(R"("vibrationEnabled":false)"), std::string::npos) << "the switch is saved";
    EXPECT_EQ(service->HasVibrator(), engine::DeviceVibration::HasVibrator())
        << "the device is still reported";
    // Two strong requests were made, one through Vibrator() with the switch on and one through the
    // service with it off, and the count stands at one.
    EXPECT_EQ(service->strongVibrations(), 1);
}

TEST_F(VibrationTest, AFailingDeviceIsLoggedAndHandedToOnError) {
    SystemService* service = StartService();
    // Throws in place of recording. That the test gets past VibrateStrong shows the exception does
    // not leave the call.
    Vibrator::Instance().device = [](int) { throw engine::VibrationError("motor gone"); };
    std::vector<std::string> errors;
    Vibrator::Instance().onError = [&](const std::exception& error) { errors.push_back(error.what()); };
    service->VibrateStrong();
    EXPECT_EQ(errors, (std::vector<std::string>{"motor gone"}));
    // The log puts the exception's type before its message, while onError receives the exception
    // itself.
    EXPECT_EQ(Logged(engine::LogType::Exception),
              (std::vector<std::string>{"engine::VibrationError: motor gone"}));
}

// This machine has no vibration motor: the device says so and vibrating does nothing.
TEST(DeviceVibrationTest, WithoutAMotorThereIsNoVibratorAndVibratingDoesNothing) {
    // No fixture is used here, so these calls reach the real device code.
    EXPECT_FALSE(engine::DeviceVibration::HasVibrator());
    EXPECT_NO_THROW(engine::DeviceVibration::Vibrate(100));
    EXPECT_FALSE(Vibrator::Instance().Enabled);
}

}  // namespace
