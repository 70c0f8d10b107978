// What the game's sound costs. Each figure is printed as a counter:
// - ColdStart: what making the sounds adds to start-up on the main thread (the effects are
//   synthesised there, the music is handed to worker threads), in a fresh process;
// - MusicReady: wall time from the start until the first music track is made (in the
//   background; each later one is made while the one before it plays);
// - Memory: bytes held by the clips at most (the effects and the music track waiting its turn)
//   and by OpenAL's copies (the effects and the track that sounds), figured from the clips, and
//   the resident growth of a fresh process as it opens the device (OpenAL's own, there before any
//   sound), makes the effects, makes the first track and plays each clip, every track made when
//   due and let go of once it plays, as the game's playlist does (rss_*);
// - AudioFrame: the per-frame work of every sound and vibration component in the game scene
//   with both jets on and a finger down, through OpenAL (the null output, so it needs no card).
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_support.h"
#include "content/content.h"
#include "content/sounds/audio_objects.h"
#include "content/sounds/game_sounds.h"
#include "content/sounds/music.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/openal/openal_backend.h"
#include "engine/engine.h"
#include "game/audio/audio_setting_gate.h"
#include "game/audio/music_manager.h"
#include "game/audio/particle_collide_handler.h"
#include "game/audio/sound_enabler.h"
#include "game/audio/touch_vibro_controller.h"
#include "game/gameplay/building_model.h"
#include "game/gameplay/player_controller_v2.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Resident memory of this process, bytes.
double ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// Runs `measure` in a fresh child process (nothing made or cached yet) and returns its figures.
std::vector<double> InFreshProcess(const std::function<std::vector<double>()>& measure,
                                   size_t count) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        std::vector<double> figures = measure();
        figures.resize(count);
        const ssize_t written = write(pipeFds[1], figures.data(), count * sizeof(double));
        _exit(written == static_cast<ssize_t>(count * sizeof(double)) ? 0 : 1);
    }
    close(pipeFds[1]);
    std::vector<double> figures(count);
    const ssize_t got = read(pipeFds[0], figures.data(), count * sizeof(double));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return got == static_cast<ssize_t>(count * sizeof(double)) ? figures : std::vector<double>{};
}

void UseSilentOpenAl(engine::Engine& engine) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    std::string error;
    if (auto device = engine::OpenAlBackend::Open(error)) {
        engine.Service<engine::AudioSystem>().UseBackend(std::move(device));
    }
}

void BM_ColdStart(benchmark::State& state) {
    double mainThread = 0;
    double musicReady = 0;
    for (auto _ : state) {
        const auto figures = InFreshProcess(
            [] {
                engine::Engine engine(bench::Quiet());
                const auto start = Clock::now();
                content::BuildAudio();
                const double build = Seconds(start);
                while (!content::sounds::MusicReady()) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                return std::vector<double>{build, Seconds(start)};
            },
            2);
        if (figures.size() == 2) {
            state.SetIterationTime(figures[0]);
            mainThread += figures[0] * 1000;
            musicReady += figures[1] * 1000;
        }
    }
    // Means over the runs (the machine's load shows in single runs).
    state.counters["main_thread_ms"] =
        benchmark::Counter(mainThread, benchmark::Counter::kAvgIterations);
    state.counters["music_ready_ms"] =
        benchmark::Counter(musicReady, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ColdStart)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_Memory(benchmark::State& state) {
    for (auto _ : state) {
        const auto figures = InFreshProcess(
            [] {
                engine::Engine engine(bench::Quiet());
                double mark = ResidentBytes();
                auto grown = [&mark] {
                    const double now = ResidentBytes();
                    const double growth = now - mark;
                    mark = now;
                    return growth;
                };
                UseSilentOpenAl(engine);
                const double device = grown();
                auto clips = content::sounds::Effects().All();
                const double effects = grown();
                const auto music = content::sounds::WaitForMusic();
                const double tracks = grown();
                double effectBytes = 0;
                double largestTrack = 0;
                for (const auto& clip : clips) {
                    effectBytes += static_cast<double>(clip->byteCount());
                }
                for (const auto& track : music) {
                    largestTrack = std::max(largestTrack, static_cast<double>(track->byteCount()));
                }
                const double clipBytes = effectBytes + largestTrack;
                // Every clip through the device once, the tracks one after another as the
                // playlist plays them.
                auto& backend = engine.Service<engine::AudioSystem>().backend();
                for (const auto& clip : clips) {
                    backend.Play(clip, 0.5f, false);
                }
                for (const auto& track : music) {
                    const engine::VoiceId voice = backend.Play(track, 0.5f, false);
                    track->ReleaseSamples();
                    backend.Stop(voice);
                }
                const double copies = grown();
                return std::vector<double>{
                    clipBytes, effectBytes + largestTrack, device, effects, tracks, copies};
            },
            6);
        if (figures.size() == 6) {
            state.counters["clips_MB"] = figures[0] / 1e6;
            state.counters["openal_copies_MB"] = figures[1] / 1e6;
            state.counters["rss_device_MB"] = figures[2] / 1e6;
            state.counters["rss_effects_MB"] = figures[3] / 1e6;
            state.counters["rss_music_MB"] = figures[4] / 1e6;
            state.counters["rss_copies_MB"] = figures[5] / 1e6;
            state.counters["rss_sounds_MB"] = (figures[3] + figures[4] + figures[5]) / 1e6;
        }
    }
}
BENCHMARK(BM_Memory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RenderEffects(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(content::sounds::RenderClick());
        benchmark::DoNotOptimize(content::sounds::RenderJet(false));
        benchmark::DoNotOptimize(content::sounds::RenderJet(true));
        benchmark::DoNotOptimize(content::sounds::RenderConfetti());
        benchmark::DoNotOptimize(content::sounds::RenderCoin());
        benchmark::DoNotOptimize(content::sounds::RenderSuccess());
        benchmark::DoNotOptimize(content::sounds::RenderDirtBuzz());
        benchmark::DoNotOptimize(content::sounds::RenderDirtRumble());
    }
}
BENCHMARK(BM_RenderEffects)->Unit(benchmark::kMillisecond);

void BM_RenderMusicTrack(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            content::sounds::RenderMusicTrack(static_cast<int>(state.range(0))));
    }
}
BENCHMARK(BM_RenderMusicTrack)
    ->DenseRange(0, content::sounds::kMusicTracks - 1)
    ->Unit(benchmark::kMillisecond);

// Calls a behaviour's per-frame steps from outside, as the frame step would.
struct Step : engine::Behaviour {
    static void CallUpdate(engine::Behaviour* b) { (b->*(&Step::Update))(); }
    static void CallFixedUpdate(engine::Behaviour* b) { (b->*(&Step::FixedUpdate))(); }
};

template <class T>
void Collect(std::vector<engine::Behaviour*>& into) {
    for (T* component : engine::FindObjectsOfType<T>()) {
        into.push_back(component);
    }
}

void BM_AudioFrame(benchmark::State& state) {
    engine::Engine engine(bench::Quiet());
    engine.screen.width = 390;
    engine.screen.height = 844;
    UseSilentOpenAl(engine);
    content::RegisterContent(engine);
    engine.scenes.LoadNow(1);
    for (int i = 0; i < 120 && !engine::FindObjectOfType<game::BuildingModel>(); ++i) {
        engine.Step(1.0 / 60);
    }
    auto* nozzle = engine::FindObjectOfType<game::PlayerControllerV2>();
    if (!nozzle) {
        state.SkipWithError("the game scene built no nozzle");
        return;
    }
    nozzle->FoamDispenser->gameObject()->SetActive(true);
    nozzle->WaterDispenser->gameObject()->SetActive(true);
    engine.input.PushPrimaryDown({195, 420});
    for (int i = 0; i < 60; ++i) {
        engine.Step(1.0 / 60);
    }
    std::vector<engine::Behaviour*> perFrame;
    Collect<game::SoundEnabler>(perFrame);
    Collect<game::MusicManager>(perFrame);
    Collect<game::AudioSettingGate>(perFrame);
    Collect<game::TouchVibroController>(perFrame);
    std::vector<engine::Behaviour*> perStep;
    Collect<game::ParticleCollideHandler>(perStep);
    state.counters["components"] = static_cast<double>(perFrame.size() + perStep.size());
    int playing = 0;
    for (auto* source : engine::FindObjectsOfType<engine::AudioSource>()) {
        playing += source->isPlaying() ? 1 : 0;
    }
    state.counters["sources_playing"] = playing;
    for (auto _ : state) {
        for (engine::Behaviour* b : perFrame) {
            Step::CallUpdate(b);
        }
        // Physics runs at 50 steps a second: about one a frame.
        for (engine::Behaviour* b : perStep) {
            Step::CallFixedUpdate(b);
        }
    }
    engine.outsideCalls.Take();
}
BENCHMARK(BM_AudioFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
