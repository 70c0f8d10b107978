#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <streambuf>
#include <thread>

#include "app/autoplay.h"
#include "app/command_line.h"
#include "app/driver_hooks.h"
#include "app/progress_report.h"
#include "app/script_driver.h"
#include "content/content.h"
#include "content/game_scene.h"
#include "engine/engine.h"
#include "engine/platform/data_folder_lock.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/platform/window.h"
#include "engine/render/font.h"
#include "engine/render/renderer.h"
#include "engine/version.h"
#include "game/localization/language_choice.h"
#include "packages/ads/ad_network.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;
int interruptPipe[2] = {-1, -1};  // written by the handler, so that a wait on the script wakes

void OnInterrupt(int /*signal*/) {
    interrupted = 1;
    if (interruptPipe[1] >= 0) {
        const char byte = 1;
        (void)!write(interruptPipe[1], &byte, 1);
    }
}

// SIGINT and SIGTERM end the run at the next frame, and a script run waiting on standard input
// at once (ScriptInput).
void EndOnInterrupt() {
    if (pipe2(interruptPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        interruptPipe[0] = interruptPipe[1] = -1;
    }
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// The script from standard input, read by the game itself rather than through stdio: each read
// waits on the input and on the interrupt's pipe together, so a signal that comes just before
// a read (after the check of `interrupted`) still ends the wait, where a plain read would block
// until the next line comes.
class ScriptInput : public std::streambuf {
public:
    explicit ScriptInput(int fd) : fd_(fd) {}

protected:
    int_type underflow() override {
        if (gptr() < egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        for (;;) {
            pollfd waits[2] = {{fd_, POLLIN, 0}, {interruptPipe[0], POLLIN, 0}};
            if (poll(waits, interruptPipe[0] >= 0 ? 2 : 1, -1) < 0) {
                if (errno == EINTR) {
                    continue;  // the handler's byte is in the pipe now
                }
                throw std::ios_base::failure("cannot wait on the script");
            }
            if (waits[1].revents != 0) {
                return traits_type::eof();
            }
            const ssize_t got = read(fd_, buffer_, sizeof buffer_);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                throw std::ios_base::failure("cannot read the script");  // the stream turns bad
            }
            if (got == 0) {
                return traits_type::eof();
            }
            setg(buffer_, buffer_, buffer_ + got);
            return traits_type::to_int_type(*gptr());
        }
    }

private:
    int fd_;
    char buffer_[4096] = {};
};

// Without a script: frames paced to the frame rate until the game asks to quit or the user
// interrupts.
void RunLoop(engine::Engine& engine, engine::Platform& platform, double frameDelta) {
    double last = platform.Now();
    while (!engine.application.quitRequested && !interrupted) {
        platform.PollEvents(engine);
        const double now = platform.Now();
        const double delta = platform.headless() ? frameDelta : now - last;
        last = now;
        engine.Step(delta);
        platform.Present(engine);
        if (platform.headless()) {
            const double spare = frameDelta - (platform.Now() - now);
            if (spare > 0) {
                std::this_thread::sleep_for(std::chrono::duration<double>(spare));
            }
        }
    }
}

int RunScript(engine::Engine& engine, engine::Platform& platform, const std::string& script,
              double frameDelta) {
    std::ifstream file;
    ScriptInput standardInput(STDIN_FILENO);
    std::istream standardStream(&standardInput);
    std::istream* in = &standardStream;
    if (script != "-") {
        std::error_code ignored;
        if (std::filesystem::is_directory(script, ignored)) {
            std::cerr << "sudsville: the script " << script << " is a folder, not a file\n";
            return 2;
        }
        file.open(script);
        if (!file) {
            std::cerr << "sudsville: cannot open the script " << script << "\n";
            return 2;
        }
        in = &file;
    }
    engine.application.steppedByScript = true;
    auto stepFrame = [&] {
        platform.PollEvents(engine);
        engine.Step(frameDelta);
        platform.Present(engine);
    };
    app::ScriptDriver driver(engine, std::cout, frameDelta, stepFrame,
                             app::MakeDriverHooks(engine, platform));
    driver.StopWhen([] { return interrupted != 0; });
    driver.Run(*in);
    if (in->bad() && !interrupted) {
        std::cerr << "sudsville: cannot read the script " << script << "\n";
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const app::ParsedCommandLine parsed =
        app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "sudsville: " << parsed.error << "\n" << app::Usage();
        return 2;
    }
    const app::CommandLine& options = parsed.options;
    if (options.help) {
        std::cout << app::Usage() << "script commands (--script):\n"
                  << app::ScriptDriver::CommandHelp(app::GameDriverCommands());
        return 0;
    }
    if (options.version) {
        std::cout << "sudsville " << SUDSVILLE_VERSION << "\n";
        return 0;
    }

    std::string folderError;
    const std::filesystem::path dataDir = engine::ResolveDataFolder(options.dataDir, folderError);
    if (dataDir.empty()) {
        std::cerr << "sudsville: " << folderError << "\n";
        return 2;
    }
    const auto folderLock = engine::DataFolderLock::Take(dataDir, folderError);
    if (!folderLock) {
        std::cerr << "sudsville: " << folderError << "\n";
        return 2;
    }

    engine::EngineOptions engineOptions;
    engineOptions.dataDir = dataDir;
    engineOptions.seed = options.seed ? *options.seed : std::random_device{}();
    engineOptions.logEveryLineToStderr = options.verbose;
    engineOptions.logToStderr = !(options.progress && options.autoplay);
    engine::Engine engine(engineOptions);

    std::unique_ptr<engine::Platform> platform;
    if (!options.headless) {
        engine::WindowOptions window;
        window.width = options.windowWidth;
        window.height = options.windowHeight;
        window.fullscreen = options.fullscreen;
        window.frameDelta = 1.0 / options.fps;
        // The sound effects and the building noise are made on workers from the window's first
        // frame on, while the renderer and the sound start.
        window.firstFrameShown = [&engine] { content::RegisterContent(engine); };
        std::string windowError;
        platform = engine::OpenWindow(engine, window, windowError);
        if (!platform) {
            std::cerr << "sudsville: " << windowError << " (--headless runs without a window)\n";
            return 2;
        }
    } else {
        platform = std::make_unique<engine::HeadlessPlatform>(engine);
        engine.Service<engine::FontLibrary>().LoadBoldAhead();
        content::RegisterContent(engine, content::Sound::Silent);
    }
    engine::Renderer::Of(engine).SetResolutionScale(options.renderScale);

    for (const auto& [name, value] : options.adSettings) {
        if (std::optional<std::string> problem =
                ads::AdNetwork::Instance().settings.Set(name, value)) {
            std::cerr << "sudsville: " << *problem << "\n";
            return 2;
        }
    }

    game::LanguageChoice::ApplyAtStart();
    content::ControlOptions controls;
    controls.nozzle = options.chaseControls ? content::ControlOptions::Nozzle::Chase
                                            : content::ControlOptions::Nozzle::Drag;
    controls.rotate = options.rotate;
    content::SetControlOptions(controls);
    EndOnInterrupt();

    const double frameDelta = 1.0 / options.fps;
    engine.scenes.LoadNow(0);
    if (options.autoplay) {
        // On a server without a script nobody is watching: the run ends when the bot is done.
        app::Autoplay* bot = app::Autoplay::Create(!options.script && platform->headless());
        bot->closesAdverts = !options.script;
        if (options.progress) {
            app::ProgressReport::Create(*bot, std::cout, dataDir / "sudsville.log");
        }
    }
    if (options.script) {
        return RunScript(engine, *platform, *options.script, frameDelta);
    }
    RunLoop(engine, *platform, frameDelta);
    return 0;
}
