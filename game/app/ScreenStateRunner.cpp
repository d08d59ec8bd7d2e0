/*
 * Brings the game from nothing to a named screen inside one process. open() clears what the last
 * state left, installs in-memory settings, recorded host calls and a fixed clock, writes the save,
 * launches the app and plays the steps. Frames are stepped by hand, so game time passes without
 * real waiting. An empty result means success, otherwise the text names the step that failed; the
 * game stays open afterwards for the caller to look at, until the next close().
 */
#include "app/ScreenStateRunner.h"

#include <memory>

#include "app/AppDelegate.h"
#include "bridge/HostCalls.h"
#include "bridge/RecordingHostCalls.h"
#include "core/ExternalShareManager.h"
#include "core/PelkaGlobalData.h"
#include "core/PelkaSoundManager.h"
#include "engine/base/Clock.h"
#include "engine/nodes/ScrollView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/MemorySettingsStore.h"
#include "engine/services/Platform.h"
#include "evolution/EvolveScene.h"
#include "ui/LayoutInspector.h"
#include "ui/OutsideAddresses.h"
#include "ui/RootScene.h"
#include "ui/SceneFactory.h"

namespace {

constexpr int kTouchId = 1;

// Gives layout and short animations a fixed number of frames to finish, so the next step meets a
// screen at rest.
void settle() {
    for (int i = 0; i < ScreenStateRunner::kSettleFrames; ++i) engine::Director::instance().stepWithDelta(1.0f / 60);
}

// Whether the pieces ("a|b") appear in the path in this order.
bool matches(const std::string& path, const std::string& pattern) {
    // In the path "xaybz" the pattern "a|b" matches: "a" ends at 2 and "b" is found at 3. "b|a"
    // fails, because the search for "a" starts after "b".
    size_t at = 0, start = 0;
    while (start <= pattern.size()) {
        size_t bar = pattern.find('|', start);
        std::string piece = pattern.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        size_t found = path.find(piece, at);
        if (found == std::string::npos) return false;
        at = found + piece.size();
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return true;
}

// The shown list deepest in the drawing order: the one in front.
engine::ScrollView* frontList(engine::Node* node) {
    engine::ScrollView* found = nullptr;
    // A hidden node hides its whole subtree, so its lists are not looked at either.
    if (!node->isVisible()) return nullptr;
    if (auto* list = dynamic_cast<engine::ScrollView*>(node); list && list->isTouchEnabled()) found = list;
    // A later child is drawn over an earlier one, so its list replaces the one found before; a
    // list inside another also wins over the outer one.
    for (auto& child : node->getChildren())
        if (engine::ScrollView* inner = frontList(child.get())) found = inner;
    return found;
}

}  // namespace

void ScreenStateRunner::close() {
    engine::Director::instance().end();
    engine::Director::instance().touchDispatcher().removeAllDelegates();
    // Without a new delegate the launched flag would stay set, and the next open() would skip the
    // start sequence.
    AppDelegate::reset();
    PelkaGlobalData::reset();
    PelkaSoundManager::reset();
    ExternalShareManager::reset();
    SceneFactory::reset();
    OutsideAddresses::reset();
    EvolveScene::resetRunState();
}

RootScene* ScreenStateRunner::rootScene() {
    engine::Scene* running = engine::Director::instance().runningScene();
    if (!running || running->getChildren().empty()) return nullptr;
    return dynamic_cast<RootScene*>(running->getChildren().back().get());
}

bool ScreenStateRunner::tapControl(const std::string& control) {
    engine::Scene* running = engine::Director::instance().runningScene();
    if (!running) return false;
    LayoutInspector inspector(running);
    for (const auto& c : inspector.reachableControls()) {
        if (!matches(c.path, control)) continue;
        // The centre of the box: an origin of 100 and a width of 40 give 120.
        engine::Vec2 centre(c.box.origin.x + c.box.size.width / 2, c.box.origin.y + c.box.size.height / 2);
        engine::Vec2 pixel = engine::Director::instance().convertToUI(centre);
        auto& touches = engine::Director::instance().touchDispatcher();
        touches.touchBegan(kTouchId, pixel);
        touches.touchEnded(kTouchId, pixel);
        // Only the first match is tapped. The touch may have changed the scene, so the controls
        // collected before it are not used again.
        return true;
    }
    return false;
}

std::string ScreenStateRunner::controlsText() {
    engine::Scene* running = engine::Director::instance().runningScene();
    if (!running) return "";
    std::string text;
    LayoutInspector inspector(running);
    for (const auto& c : inspector.reachableControls()) text += "  " + c.path + "\n";
    return text;
}

std::string ScreenStateRunner::open(const ScreenState& state, int widthPixels, int heightPixels) {
    close();
    engine::Platform::setSettings(std::make_unique<engine::MemorySettingsStore>());
    HostCalls::install(std::make_unique<RecordingHostCalls>());
    // The saves count their times back from the same kNow.
    engine::Clock::instance().setFixed(kNow);
    engine::Director& director = engine::Director::instance();
    director.setWinSizeInPixels({float(widthPixels), float(heightPixels)});
    director.startAnimation();

    // Runs on the new store and before the launch, whose defaults then fill only the keys the save
    // left out.
    if (state.save) state.save();
    AppDelegate::instance().applicationDidFinishLaunching();
    settle();
    int number = 0;
    for (const ScreenStep& step : state.steps) {
        ++number;
        // Looked up again for each step, because the step before may have replaced the running
        // scene.
        RootScene* root = rootScene();
        if (!root) return "step " + std::to_string(number) + ": the game is not running";
        switch (step.kind) {
            case ScreenStep::Kind::Tap:
                if (!tapControl(step.control))
                    return "step " + std::to_string(number) + ": no reachable control " + step.control +
                           "; the reachable ones:\n" + controlsText();
                break;
            case ScreenStep::Kind::Frames:
                for (int i = 0; i < step.frames; ++i) director.stepWithDelta(1.0f / 60);
                break;
            case ScreenStep::Kind::Call:
                step.call(*root);
                break;
            case ScreenStep::Kind::ListToEnd: {
                engine::ScrollView* list = frontList(root);
                if (!list) return "step " + std::to_string(number) + ": no list is shown";
                engine::Vec2 offset = list->getContentOffset();
                // A horizontal list has its end at the smallest offset, a vertical one at the
                // largest; the other axis keeps its place.
                if (list->getDirection() == engine::ScrollDirection::Horizontal)
                    offset.x = list->minContainerOffset().x;
                else
                    offset.y = list->maxContainerOffset().y;
                list->setContentOffset(offset);
                break;
            }
        }
        settle();
    }
    return "";
}
