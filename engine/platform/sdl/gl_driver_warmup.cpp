#include "engine/platform/sdl/gl_driver_warmup.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <system_error>
#include <vector>

namespace engine {

namespace {

constexpr const char* kSoftwareDriver = "swrast_dri.so";

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool Set(const std::string& flag) {
    return !flag.empty() && flag != "0" && flag != "false";
}

// Mesa's own default: "dri" in the library folder its GL library is installed in (the one the
// back end links, found by one of its functions).
std::filesystem::path GlLibraryFolder() {
    void* function = dlsym(RTLD_DEFAULT, "glGetString");
    Dl_info info{};
    if (!function || dladdr(function, &info) == 0 || !info.dli_fname) {
        return {};
    }
    return std::filesystem::path(info.dli_fname).parent_path();
}

bool RenderNodeThere() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 && access(entry.path().c_str(), R_OK | W_OK) == 0) {
            return true;
        }
    }
    return false;
}

std::optional<unsigned> HardLinks(const std::filesystem::path& file) {
    struct stat about {};
    if (stat(file.c_str(), &about) != 0 || !S_ISREG(about.st_mode)) {
        return std::nullopt;
    }
    return static_cast<unsigned>(about.st_nlink);
}

}  // namespace

std::optional<std::filesystem::path> GlDriverToWarm(
    const GlDriverFacts& facts,
    const std::function<std::optional<unsigned>(const std::filesystem::path&)>& linksOf) {
    if (facts.indirect || facts.otherVendor) {
        return std::nullopt;
    }
    std::vector<std::filesystem::path> folders;
    std::string_view path = facts.driversPath;
    while (!path.empty()) {
        const size_t colon = path.find(':');
        if (colon != 0) {
            folders.emplace_back(path.substr(0, colon));
        }
        path = colon == std::string_view::npos ? std::string_view() : path.substr(colon + 1);
    }
    if (!facts.libraryFolder.empty()) {
        folders.push_back(facts.libraryFolder / "dri");
    }
    for (const std::filesystem::path& folder : folders) {
        const std::filesystem::path driver = folder / kSoftwareDriver;
        const std::optional<unsigned> links = linksOf(driver);
        if (!links) {
            continue;  // Mesa looks in the next folder too
        }
        if (*links > 1 || !facts.renderNode) {
            return driver;
        }
        return std::nullopt;  // a GPU's own driver is a file of its own: not known from here
    }
    return std::nullopt;
}

void GlDriverWarmup::Start() {
    GlDriverFacts facts;
    facts.driversPath = Environment("LIBGL_DRIVERS_PATH");
    facts.indirect = Set(Environment("LIBGL_ALWAYS_INDIRECT"));
    facts.libraryFolder = GlLibraryFolder();
    facts.renderNode = RenderNodeThere();
    facts.otherVendor = access("/dev/nvidiactl", F_OK) == 0;
    const std::optional<std::filesystem::path> driver = GlDriverToWarm(facts, HardLinks);
    if (!driver) {
        return;
    }
    loading_ = BackgroundWorkers::Usual().Run([file = *driver] {
        // Kept for the rest of the run, as Mesa keeps it once it has loaded it too.
        (void)dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    });
}

void GlDriverWarmup::Finish() {
    if (loading_.valid()) {
        loading_.Wait();
    }
}

}  // namespace engine
