#pragma once

#include <fstream>
#include <map>
#include <string>

namespace engine {
class Scene;
}

// Writes, frame by frame, the pose each replay recorder took in the frame: its object (a number,
// named by its path the first time), the samples it holds, and the last one's world position and
// rotation (floats as hex). Two runs that played the same attempts the same way leave the same
// file byte for byte.
class PoseDump {
public:
    // Throws std::runtime_error when the file cannot be written.
    explicit PoseDump(const std::string& path);
    void WriteFrame(const engine::Scene& scene);

private:
    std::string path_;
    std::ofstream out_;
    std::map<std::string, int> numbers_;
};
