#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/openal/openal_backend.h"
#include "engine/engine.h"

namespace engine::testing {

// OpenAL Soft with its file-writing back end: what would reach the speakers lands in a WAVE file,
// written in real time from the moment a device opens until it closes. OpenAL reads its settings
// once per process, so every test of a process writes to the same file in turn.
class WaveOutput {
public:
    WaveOutput()
        : dir_(std::filesystem::temp_directory_path() /
               ("sudsville-audio-" + std::to_string(getpid()))),
          wav_(dir_ / "out.wav") {
        std::filesystem::create_directories(dir_);
        std::ofstream(dir_ / "alsoft.conf")
            << "[general]\nchannels=mono\n[wave]\nfile=" << wav_.string() << "\n";
        setenv("ALSOFT_DRIVERS", "wave", 1);
        setenv("ALSOFT_CONF", (dir_ / "alsoft.conf").c_str(), 1);
    }
    ~WaveOutput() { std::filesystem::remove_all(dir_); }
    WaveOutput(const WaveOutput&) = delete;
    WaveOutput& operator=(const WaveOutput&) = delete;

    // Opens the file device as `engine`'s sound output.
    bool Open(engine::Engine& engine) {
        std::string error;
        auto device = engine::OpenAlBackend::Open(error);
        EXPECT_TRUE(device) << error;
        if (!device) {
            return false;
        }
        engine.Service<engine::AudioSystem>().UseBackend(std::move(device));
        return true;
    }

    // Closes the device, which finishes the file, and reads it back.
    std::shared_ptr<engine::AudioClip> CloseAndRead(engine::Engine& engine) {
        engine.Service<engine::AudioSystem>().UseBackend(nullptr);
        std::string error;
        auto clip = engine::AudioClip::LoadWav(wav_.string(), error);
        EXPECT_TRUE(clip) << error;
        return clip;
    }

private:
    std::filesystem::path dir_;
    std::filesystem::path wav_;
};

}  // namespace engine::testing
