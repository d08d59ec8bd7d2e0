#pragma once
// A game scene for tests: records what the root scene tells it.
#include <string>
#include <vector>

#include "ui/BaseScene.h"
#include "ui/RootScene.h"
#include "ui/SceneFactory.h"

namespace uitest {

class RecordingScene : public BaseScene {
public:
    static engine::RefPtr<RecordingScene> createWithParent(BaseScene* root, int number,
                                                          std::vector<std::string>* journal) {
        engine::RefPtr<RecordingScene> scene(new RecordingScene());
        scene->number_ = number;
        scene->journal_ = journal;
        return scene->initWithParent(root) ? scene : nullptr;
    }
    // Registers scenes 0, 1, 2, 3 and 7 writing into one journal.
    static void registerAll(std::vector<std::string>* journal);

    void eventFromView(const std::string& name, const engine::Value& object) override {
        note(name + " " + std::to_string(object.asInt()));
        // A scene that asks for the next scene and goes on running its own code.
        if (name == "changeTo") {
            static_cast<RootScene*>(getRootScene())->changeScene(object.asInt());
            note("still running");
        }
    }
    void onFullScreenEvent(bool fullScreen) override {
        note(std::string("fullScreen ") + (fullScreen ? "true" : "false"));
        BaseScene::onFullScreenEvent(fullScreen);
    }
    void prepareForRelease() override {
        note("prepareForRelease");
        BaseScene::prepareForRelease();
    }
    void drawWebAds() override { note("drawWebAds"); }
    void onGoToInActive() override {
        note("onGoToInActive");
        BaseScene::onGoToInActive();
    }
    // Puts a web view in a slot, as a scene with web ads would.
    void placeWebView(int slot, engine::RefPtr<PelkaWebView> view) { webViewSlots_[slot] = std::move(view); }

    int number() const { return number_; }

private:
    void note(const std::string& line) {
        if (journal_) journal_->push_back("scene" + std::to_string(number_) + " " + line);
    }
    int number_ = 0;
    std::vector<std::string>* journal_ = nullptr;
};

inline void RecordingScene::registerAll(std::vector<std::string>* journal) {
    for (int number : {0, 1, 2, 3, 7}) {
        SceneFactory::registerScene(number, [number, journal](BaseScene* root) -> engine::RefPtr<BaseScene> {
            return createWithParent(root, number, journal);
        });
    }
}

}  // namespace uitest
