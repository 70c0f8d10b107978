#include "game/ui/selling/sale_share.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "engine/render/font.h"
#include "game/app/debug.h"
#include "game/app/game_events_controller.h"
#include "game/app/services.h"
#include "game/app/util.h"
#include "game/localization/localization.h"
#include "game/ui/selling/share_card.h"

namespace game {

namespace {

// "sudsville-3_5-20261226-141502": the building and the moment, so cards sort by time.
std::string CardStem(const std::string& buildingName) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return "sudsville-" + buildingName + "-" + stamp;
}

}  // namespace

SaleShare* SaleShare::Find() {
    return engine::FindObjectOfType<SaleShare>();
}

void SaleShare::Start() {
    Services::SubscribeWhenHubReady(this, [this](GameEventsController& hub) {
        subscriptions_.push_back(
            hub.OnNewBuildingAppearEvent.Subscribe({this, &SaleShare::OnNewBuilding}));
        subscriptions_.push_back(hub.OnBuildingSoldEvent.Subscribe({this, &SaleShare::OnSold}));
    });
}

void SaleShare::OnDestroy() {
    // A card still being made is finished (a fraction of a second) rather than cut off.
    if (pending_.valid()) {
        pending_.Wait();
    }
    LetGoOfCardPixels();
}

// The card drew its text from the atlas's pixels, made again on the CPU for it: they go once it
// is made (the GPU keeps its own copy), to be made again for the next card.
void SaleShare::LetGoOfCardPixels() {
    if (cardFont_) {
        cardFont_->atlas()->ReleasePixels();
        cardFont_.reset();
    }
}

void SaleShare::KeepBefore(std::shared_ptr<const engine::Image> picture) {
    before_ = std::move(picture);
    after_.reset();
}

void SaleShare::KeepAfter(std::shared_ptr<const engine::Image> picture) {
    after_ = std::move(picture);
}

bool SaleShare::CanShare() const {
    return before_ && after_ && !making();
}

void SaleShare::OnNewBuilding(engine::GameObject* /*building*/) {
    Forget();
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the sold event hands its name by value
void SaleShare::OnSold(std::string /*buildingName*/) {
    Forget();
}

// A worker still making a card holds its own references; they go when it is done.
void SaleShare::Forget() {
    before_.reset();
    after_.reset();
}

bool SaleShare::Share(const std::string& buildingName, int price) {
    if (!CanShare()) {
        return false;
    }
    ShareCard::Texts texts;
    texts.title = "SUDSVILLE";
    texts.before = Localization::Format("ShareBefore", {});
    texts.after = Localization::Format("ShareAfter", {});
    texts.building = Localization::Format("ShareHouse", {buildingName});
    texts.price = Localization::Format("ShareSoldFor", {Util::ToMoneyFormat(price)});
    // Baked now, on this thread; the worker only reads its atlas's pixels (made again there if
    // they were let go of: the GPU's copy stays as it is).
    std::shared_ptr<const engine::Font> font = engine().Service<engine::FontLibrary>().Bold();
    cardFont_ = font;
    engine::PictureSharing* sharing = &engine::PictureSharing::Of(engine());
    auto make = [before = before_, after = after_, texts, font, sharing,
                 stem = CardStem(buildingName)] {
        const engine::Image card = ShareCard::Compose(*before, *after, texts, font.get());
        return sharing->Share(card, stem);
    };
    // The browser build has no threads: there the card is made when it is asked for, and the
    // page encodes it off the game's thread.
    pending_ = sharing->threadSafe() ? engine::BackgroundWorkers::Usual().Run(std::move(make))
                                     : engine::DoWhenAsked(std::move(make));
    return true;
}

void SaleShare::Update() {
    if (!pending_.valid() || pending_.pending()) {
        return;
    }
    const engine::PictureSharing::Outcome outcome = pending_.Take();
    LetGoOfCardPixels();
    TakeUp(outcome);
}

void SaleShare::TakeUp(const engine::PictureSharing::Outcome& outcome) {
    if (!outcome.ok()) {
        Debug::LogErrorWOPause("The picture could not be shared: " + outcome.error);
        engine().outsideCalls.Record({{"share", {{"error", outcome.error}}}});
        if (showNotice) {
            showNotice(Localization::Format("ShareFailed", {}));
        }
        return;
    }
    Debug::Log("Shared the sale's picture as " + outcome.file);
    engine().outsideCalls.Record({{"share", {{"file", outcome.file}}}});
    if (showNotice && outcome.savedHere) {
        // The folder is where to look; the name is the newest there.
        const std::string folder = std::filesystem::path(outcome.file).parent_path().string();
        showNotice(Localization::Format("ShareSaved", {ShortPath(folder)}));
    }
}

std::string SaleShare::ShortPath(const std::string& path) {
    const char* home = std::getenv("HOME");
    if (!home || *home != '/') {
        return path;
    }
    std::string prefix(home);
    while (prefix.size() > 1 && prefix.back() == '/') {
        prefix.pop_back();
    }
    if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 &&
        path[prefix.size()] == '/') {
        return "~" + path.substr(prefix.size());
    }
    return path;
}

}  // namespace game
