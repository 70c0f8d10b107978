#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/platform/background_work.h"
#include "engine/platform/picture_sharing.h"
#include "engine/render/font.h"
#include "engine/render/sprite.h"

namespace game {

// The sale's before and after. It keeps the two pictures of the building on the platform, as it
// stood dirty and as it is washed (taken by whoever draws them and handed in here), until the
// building is sold or another one appears. The summary's SHARE makes the card of the two
// (ShareCard) and hands it to the platform's picture sharing; where threads are to be had, the
// drawing, the encoding and the writing run on a worker, and the outcome is taken up in a later
// frame: the driver's {"share": {"file": …}} and a short notice naming the folder it went to.
//
//   state     | pictures       | SHARE      | goes on
//   waiting   | none, or one   | not shown  | both kept: ready
//   ready     | both           | shown      | Share: making; sold or a new building: waiting
//   making    | held by worker | not usable | outcome taken up: ready (the card is made once)
class SaleShare : public engine::Behaviour {
public:
    // The game scene's, or nullptr.
    static SaleShare* Find();

    // The pictures of the building now on the platform; a new `before` forgets the old `after`.
    void KeepBefore(std::shared_ptr<const engine::Image> picture);
    void KeepAfter(std::shared_ptr<const engine::Image> picture);
    // Both pictures are there and no card is being made.
    bool CanShare() const;
    bool making() const { return pending_.valid(); }
    // Makes the card of building `buildingName` ("3_5") sold for `price` and shares it. False,
    // doing nothing, when CanShare is false.
    bool Share(const std::string& buildingName, int price);

    // Shows the notice's text to the player; set by the scene (without it nothing shows).
    std::function<void(const std::string& text)> showNotice;

    // The notice's "where" for `path`: the home folder written as "~".
    static std::string ShortPath(const std::string& path);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnNewBuilding(engine::GameObject* building);
    void OnSold(std::string buildingName);
    void Forget();
    void TakeUp(const engine::PictureSharing::Outcome& outcome);
    void LetGoOfCardPixels();

    std::shared_ptr<const engine::Image> before_;
    std::shared_ptr<const engine::Image> after_;
    engine::BackgroundJob<engine::PictureSharing::Outcome> pending_;
    std::shared_ptr<const engine::Font> cardFont_;  // the card's, until it is made
    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game
