#pragma once

#include <string>
#include <vector>

namespace engine::sdk {

// The install-attribution SDK that takes conversion values: one instance per API key. The
// stand-in keeps what it is sent, in order, for whoever wants to see it (the values a real one
// would post back). The key itself is never logged.
class Tenjin {
public:
    static Tenjin& GetInstance(const std::string& apiKey);
    void UpdatePostbackConversionValue(int conversionValue);
    const std::vector<int>& conversionValues() const { return conversionValues_; }

    // The instances created so far (one per key), and forgetting them.
    static int InstanceCount();
    static void Reset();

private:
    std::vector<int> conversionValues_;
};

// The second attribution SDK, started once with an app token and an environment.
class Adjust {
public:
    enum class Environment { Sandbox, Production };
    struct Config {
        std::string appToken;
        Environment environment = Environment::Sandbox;
    };
    static void Start(const Config& config);
    // How often it was started and with what, the token included (for tests; never logged).
    static int startCount();
    static const Config& lastConfig();
    static void Reset();
};

}  // namespace engine::sdk
