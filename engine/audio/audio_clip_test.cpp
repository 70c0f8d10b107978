/*
 * Tests how a clip gets its samples: decoded from WAVE bytes, clamped from floats, or made on
 * demand by a callback. The decoder cases build their files in memory, so each header field is in
 * view. The made-clip tests count the callback's runs to show when samples are made, kept, let go
 * and made again, on one thread and with a worker beside a reader.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace engine {
namespace {

// A WAVE file with one fmt chunk and one data chunk.
std::vector<uint8_t> Wav(int format, int channels, int rate, int bits,
                         const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out;
    auto put = [&out](const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i) {
            out.push_back(b[i]);
        }
    };
    // Copies the value's bytes as the machine holds them; RIFF fields are little-endian, so the
    // files come out right on a little-endian host.
    auto u32 = [&put](uint32_t v) { put(&v, 4); };
    auto u16 = [&put](uint16_t v) { put(&v, 2); };
    put("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data chunk's header make 36, plus the data.
    u32(static_cast<uint32_t>(36 + data.size()));
    put("WAVE", 4);
    put("fmt ", 4);
    u32(16);
    u16(static_cast<uint16_t>(format));
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * channels * bits / 8));
    u16(static_cast<uint16_t>(channels * bits / 8));
    u16(static_cast<uint16_t>(bits));
    put("data", 4);
    u32(static_cast<uint32_t>(data.size()));
    put(data.data(), data.size());
    return out;
}

TEST(AudioClipTest, DecodesTheCommonSampleFormats) {
    float half = 0.5f;
    std::vector<uint8_t> floatBytes(8);
    std::memcpy(floatBytes.data(), &half, 4);
    std::memcpy(floatBytes.data() + 4, &half, 4);
    const struct {
        const char* name;
        std::vector<uint8_t> file;
        int channels;
        int64_t frames;
        int16_t first;
    } cases[] = {
        {"16-bit mono", Wav(1, 1, 8000, 16, {0x00, 0x40, 0x00, 0xC0}), 1, 2, 0x4000},
        {"8-bit mono", Wav(1, 1, 8000, 8, {0xFF, 0x80, 0x00}), 1, 3, 0x7F00},
        {"24-bit mono", Wav(1, 1, 8000, 24, {0x00, 0x00, 0x40}), 1, 1, 0x4000},
        {"float stereo", Wav(3, 2, 44100, 32, floatBytes), 2, 1, 16384},
    };
    for (const auto& c : cases) {
        std::string error;
        auto clip = AudioClip::DecodeWav(c.name, c.file, error);
        // A failed decode gives nullptr, so the test must stop here rather than read through it.
        ASSERT_TRUE(clip) << c.name << ": " << error;
        EXPECT_EQ(clip->channels(), c.channels) << c.name;
        EXPECT_EQ(clip->frameCount(), c.frames) << c.name;
        EXPECT_EQ(clip->samples()[0], c.first) << c.name;
    }
}

TEST(AudioClipTest, RefusesWhatItCannotPlay) {
    const struct {
        const char* name;
        std::vector<uint8_t> file;
    } cases[] = {
        {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"too short", {'R', 'I', 'F', 'F'}},
        {"six channels", Wav(1, 6, 8000, 16, std::vector<uint8_t>(24))},
        {"compressed", Wav(2, 1, 8000, 4, std::vector<uint8_t>(8))},
        {"no samples", Wav(1, 1, 8000, 16, {})},
        {"rate zero", Wav(1, 1, 0, 16, {1, 2})},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(AudioClip::DecodeWav(c.name, c.file, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(AudioClipTest, LengthIsFramesOverRate) {
    // 22050 frames of two samples each at 22050 Hz last one second.
    auto clip =
        AudioClip::FromSamples("tone", std::vector<float>(size_t{22050} * 2, 2.0f), 2, 22050);
    ASSERT_TRUE(clip);
    EXPECT_DOUBLE_EQ(clip->length(), 1.0);
    EXPECT_EQ(clip->samples()[0], 32767);  // clamped
    EXPECT_FALSE(AudioClip::FromSamples("odd", std::vector<float>(3), 2, 22050));
}

TEST(AudioClipTest, AMadeClipKnowsItsLengthAndMakesItsSamplesOnlyWhenNeeded) {
    int makes = 0;
    // The callback gives 3 samples where 4 stereo frames need 8, so the rest must be filled in.
    auto clip = AudioClip::Made("tune", 2, 8000, 4, [&makes] {
        ++makes;
        return std::vector<int16_t>{1, 2, 3};
    });
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frameCount(), 4);
    EXPECT_DOUBLE_EQ(clip->length(), 4.0 / 8000);
    // 4 frames * 2 channels * 2 bytes, known before any sample exists.
    EXPECT_EQ(clip->byteCount(), 16u);
    EXPECT_FALSE(clip->samplesReady());
    EXPECT_EQ(makes, 0);
    // Padded with silence (or cut) to its length.
    EXPECT_EQ(clip->samples(), (std::vector<int16_t>{1, 2, 3, 0, 0, 0, 0, 0}));
    // The samples are still in memory from the read above, so this must not run the callback
    // again.
    clip->Prepare();
    EXPECT_EQ(makes, 1);
    clip->ReleaseSamples();
    EXPECT_FALSE(clip->samplesReady());
    EXPECT_EQ(clip->frameCount(), 4);
    EXPECT_EQ(clip->samples().size(), 8u);
    EXPECT_EQ(makes, 2);

    EXPECT_FALSE(
        AudioClip::Made("three channels", 3, 8000, 4, [] { return std::vector<int16_t>(12); }));
    EXPECT_FALSE(AudioClip::Made("no rate", 1, 0, 4, [] { return std::vector<int16_t>(4); }));
    EXPECT_FALSE(AudioClip::Made("no frames", 1, 8000, 0, [] { return std::vector<int16_t>(); }));
    // A clip of samples keeps them.
    auto plain = AudioClip::FromPcm16("plain", {5, 6}, 1, 8000);
    plain->ReleaseSamples();
    EXPECT_TRUE(plain->samplesReady());
    EXPECT_EQ(plain->samples().size(), 2u);
}

TEST(AudioClipTest, AReaderWaitsForTheWorkerMakingTheSamplesInsteadOfMakingThemAgain) {
    std::atomic<int> makes = 0;
    std::atomic<bool> started = false;
    auto clip = AudioClip::Made("slow", 1, 8000, 2, [&] {
        ++makes;
        // Set before the sleep, so the main thread gets on while the making still has some 50 ms
        // to go.
        started = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return std::vector<int16_t>{7, 8};
    });
    std::thread worker([&clip] { clip->Prepare(); });
    while (!started) {
        std::this_thread::yield();
    }
    clip->ReleaseSamples();  // nothing to let go of while they are being made
    // Waits on the worker's run; a release that dropped it would make this read start a second one
    // and bring the count to 2.
    EXPECT_EQ(clip->samples(), (std::vector<int16_t>{7, 8}));
    worker.join();
    EXPECT_EQ(makes, 1);
}

}  // namespace
}  // namespace engine
