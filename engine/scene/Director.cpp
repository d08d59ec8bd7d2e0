#include "engine/scene/Director.h"

#include "engine/render/Graphics.h"
#include "engine/scene/Scene.h"
#include "engine/services/Platform.h"

namespace engine {
namespace {
std::unique_ptr<Director>& slot() {
    static std::unique_ptr<Director> director;
    return director;
}
}  // namespace

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actions_(std::make_unique<ActionManager>()),
      touches_(std::make_unique<TouchDispatcher>()),
      renderer_(std::make_unique<NullRenderer>()) {}

// Ends the scene and drops every entry while the scheduler, action manager
// and dispatcher still exist: node destructors call back into them.
Director::~Director() {
    end();
    touches_->removeAllDelegates();
    actions_->removeAllActions();
    scheduler_->unscheduleEverything();
}

Director& Director::instance() {
    auto& d = slot();
    if (!d) d.reset(new Director());
    return *d;
}

Director* Director::current() { return slot().get(); }

void Director::reset() {
    auto& d = slot();
    if (!d) return;
    // Destroy while the slot still points at it, so destructors of nodes
    // released on the way find this director and not a new one.
    delete d.get();
    d.release();
}

void Director::setWinSizeInPixels(Size pixels) { winPixels_ = pixels; }

void Director::setContentScaleFactor(float f) { contentScale_ = f > 0 ? f : 1; }

void Director::setAnimationInterval(double seconds) {
    interval_ = seconds > 0 ? seconds : 1.0 / 60;
    pacer_.setStepSeconds(interval_);
}

Vec2 Director::convertToGL(Vec2 pixel) const { return {pixel.x, winPixels_.height - pixel.y}; }

Vec2 Director::convertToUI(Vec2 gl) const { return {gl.x, winPixels_.height - gl.y}; }

void Director::runWithScene(const RefPtr<Scene>& scene) { replaceScene(scene); }

void Director::replaceScene(const RefPtr<Scene>& scene) {
    RefPtr<Scene> old = running_;
    running_ = scene;
    if (old) {
        old->onExit();
        old->cleanup();
    }
    if (running_) running_->onEnter();
    old = nullptr;
    // What only the old scene drew goes now (the new scene holds its own).
    Graphics::textureCache().removeUnused();
}

void Director::end() {
    RefPtr<Scene> old = std::move(running_);
    running_ = nullptr;
    if (old) {
        old->onExit();
        old->cleanup();
    }
}

void Director::setRenderer(std::unique_ptr<Renderer> renderer) {
    renderer_ = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}

void Director::hostFrame(double nowSeconds) {
    if (!animating_) {
        pacer_.restart();  // a pause is not made up afterwards
        return;
    }
    for (int steps = pacer_.stepsDue(nowSeconds); steps > 0 && animating_; --steps)
        advance(static_cast<float>(interval_));
    drawScene();
}

void Director::step() {
    if (!animating_) return;
    stepWithDelta(static_cast<float>(interval_));
}

void Director::stepWithDelta(float dt) {
    advance(dt);
    drawScene();
}

void Director::advance(float dt) {
    ++frames_;
    Platform::http().pump();
    scheduler_->update(dt);
    actions_->update(dt);
}

void Director::drawScene() {
    ++draws_;
    if (!renderer_->draws()) return;
    renderer_->beginFrame(winSize());
    if (RefPtr<Scene> scene = running_) scene->visit(*renderer_, AffineTransform::identity());
    renderer_->endFrame();
}

}  // namespace engine
