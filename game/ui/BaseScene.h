#pragma once
// The base of every scene of the game: an engine layer of 320 x 480 design
// units that receives its views' events, keeps a registry of named objects
// ("currentMoney", "feedButton", ...) and up to ten host web views over it.
// Game scenes are children of the root scene, which passes itself as their
// parent object and receives what they report.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "bridge/PelkaWebView.h"
#include "engine/scene/Scene.h"
#include "ui/PelkaCallBack.h"

namespace engine {
class Sprite;
}

class BaseScene : public engine::Layer, public PelkaCallBack {
public:
    static constexpr int kWebViewSlotCount = 10;

    // An empty scene (what the root shows for a scene number not built yet).
    static engine::RefPtr<BaseScene> createWithParent(BaseScene* rootScene);

    // Stores the parent object, sets the size to the design grid, clears
    // the registry and the web view slots.
    virtual bool initWithParent(BaseScene* rootScene);
    // Just before the scene is taken off the stage: hides its web views.
    virtual void prepareForRelease();
    // Back from the background: drawWebAds, then the web views' saved state.
    virtual void onBackFromInActive();
    // Into the background: every web view is removed from the host.
    virtual void onGoToInActive();
    void eventFromView(const std::string& name, const engine::Value& object) override;
    // A full-screen view (dialog, tutorial) opens (true) or has closed.
    virtual void onFullScreenEvent(bool fullScreen);
    virtual void drawWebAds();

    // The parent object given at initialisation (the root scene; the root
    // scene itself holds itself here).
    BaseScene* getRootScene() const { return rootScene_; }

    // --- named objects
    // Registers under the name; an object registered there before is only
    // dropped from the registry, it stays on the stage.
    void addObject(const std::string& name, engine::Node* object);
    engine::Node* getObject(const std::string& name) const;
    template <class T>
    T* getObjectAs(const std::string& name) const { return dynamic_cast<T*>(getObject(name)); }
    // Takes the object off the stage and drops it from the registry.
    void removeObject(const std::string& name);
    // Drops the name only; the object stays on the stage.
    void removeObjectWithRemainedView(const std::string& name);
    void hideObject(const std::string& name, bool visible);
    // Enables or disables the named object as a menu of buttons.
    void enableObject(const std::string& name, bool enabled);
    void removeAllObjects();

    // A sprite of the picture stretched to `size` design units with its top
    // left at `origin` (design units); added to the scene when `add` is true.
    // A backdrop picture drawn for the 320 x 568 grid that covers the whole
    // screen on every shape: in its place from the bottom edge (as
    // createSimpleImage at (0, 568)), or from the top edge when `alignTop`
    // (for scenes laid out from the top); on taller screens the mean colour of
    // its other edge row fills the rest. Added when `add`.
    engine::RefPtr<engine::Sprite> createScreenBackdrop(const std::string& path, bool add, bool alignTop = false);
    engine::RefPtr<engine::Sprite> createSimpleImage(const std::string& path, engine::Vec2 origin, engine::Size size,
                                                     bool add);
    // Asks the host to hide (true) or show (false) every web view of the scene.
    void hideWebViews(bool hidden);

protected:
    BaseScene() = default;
    ~BaseScene() override;

    std::array<engine::RefPtr<PelkaWebView>, kWebViewSlotCount> webViewSlots_;
    int savedWebViewHidden_ = -1;

private:
    using Entry = std::pair<std::string, engine::RefPtr<engine::Node>>;
    std::vector<Entry>::iterator findEntry(const std::string& name);

    BaseScene* rootScene_ = nullptr;
    std::vector<Entry> objectRegistry_;
};
