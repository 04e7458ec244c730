// Which output a world gets when it asks for sound: on a machine with neither a sound device nor
// a sound server nor any OpenAL configuration, the null device, chosen without calling OpenAL
// (whose default open would fail through ALSA) and without anyone setting anything.
#include <cstdlib>
#include <map>
#include <optional>

#include "engine/core/Log.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace engine::audio_test {
namespace {

namespace fs = std::filesystem;

bool MachineHasSoundOutput() {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/dev/snd", error))
        if (entry.path().filename().string().starts_with("pcmC")) return true;
    return fs::exists("/dev/dsp", error);
}

// Sets environment variables for its lifetime (none means unset) and restores them after.
class Environment {
public:
    explicit Environment(const std::map<std::string, std::optional<std::string>>& values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name.c_str());
            _saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
            Set(name, value);
        }
    }
    ~Environment() {
        for (const auto& [name, value] : _saved)
            Set(name, value);
    }

private:
    static void Set(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
    std::map<std::string, std::optional<std::string>> _saved;
};

TEST(DeviceChoiceTest, NoDeviceNoServerAndNoConfigurationMeansTheNullDevice) {
    if (MachineHasSoundOutput()) GTEST_SKIP() << "this machine has a playback device";
    ScratchFolder home;
    Environment environment({{"ALSOFT_DRIVERS", std::nullopt},
                             {"ALSOFT_CONF", std::nullopt},
                             {"PULSE_SERVER", std::nullopt},
                             {"HOME", home.Path().string()},
                             {"XDG_CONFIG_HOME", home.Path().string()},
                             {"XDG_RUNTIME_DIR", home.Path().string()}});
    LogCapture log;
    World world;
    AudioDevice& device = AudioDevice::Install(world, {.silent = false});
    EXPECT_FALSE(device.HasOutput());
    EXPECT_EQ(device.OutputName(), "null");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "No sound device found; audio is silent"));
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace engine::audio_test
