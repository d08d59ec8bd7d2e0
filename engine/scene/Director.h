#pragma once
// The director owns the frame: window size, content scale, frame interval,
// the running scene, and the scheduler, action manager, touch dispatcher and
// renderer. step() runs one frame: network deliveries, timers and
// per-frame callbacks, actions, then drawing.
//
// Window points equal window pixels; a picture's size in points is its pixel
// size divided by the content scale factor.
#include <memory>

#include "engine/actions/ActionManager.h"
#include "engine/base/Geometry.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/FramePacer.h"
#include "engine/scene/Scheduler.h"

namespace engine {

class Scene;
class Node;

class Director {
public:
    static Director& instance();
    // The director if one exists, without making one (destructors).
    static Director* current();
    ~Director();
    // Back to a fresh director (tests): no scene, null renderer, 640 x 960.
    static void reset();

    void setWinSizeInPixels(Size pixels);
    Size winSizeInPixels() const { return winPixels_; }
    Size winSize() const { return winPixels_; }
    Size getWinSize() const { return winSize(); }
    void setContentScaleFactor(float f);
    float contentScaleFactor() const { return contentScale_; }
    void setAnimationInterval(double seconds);
    double animationInterval() const { return interval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool displayStats() const { return displayStats_; }

    // Window pixel (origin top left) to engine coordinates (origin bottom left).
    Vec2 convertToGL(Vec2 pixel) const;
    Vec2 convertToUI(Vec2 gl) const;

    void runWithScene(const RefPtr<Scene>& scene);
    // The new scene replaces the running one at once.
    void replaceScene(const RefPtr<Scene>& scene);
    Scene* runningScene() const { return running_.get(); }
    // Ends the running scene (its onExit runs) and drops it.
    void end();

    // Frame loop control (the app in the background stops it).
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // One call of the host's frame (a display refresh) at `nowSeconds` of a
    // monotonic clock: runs the game steps due by the frame pacer (one per
    // animation interval of measured time, none or several), then draws.
    // Does nothing while stopped.
    void hostFrame(double nowSeconds);
    // One step of animation time and a drawing. Does nothing while stopped.
    void step();
    // One step with an explicit delta and a drawing (tests).
    void stepWithDelta(float dt);
    // Game steps so far (the game counts its frames in these), and drawings.
    std::uint64_t frameCount() const { return frames_; }
    std::uint64_t drawCount() const { return draws_; }
    // Draws the current state once more without advancing time (comparing
    // renderers, or a host that needs the picture again).
    void redraw() { drawScene(); }

    Scheduler& scheduler() { return *scheduler_; }
    ActionManager& actionManager() { return *actions_; }
    TouchDispatcher& touchDispatcher() { return *touches_; }
    Renderer& renderer() { return *renderer_; }
    void setRenderer(std::unique_ptr<Renderer> renderer);

private:
    Director();
    // The game's work of one step: network deliveries, timers, actions.
    void advance(float dt);
    void drawScene();

    Size winPixels_{640, 960};
    float contentScale_ = 1;
    double interval_ = 1.0 / 60;
    bool displayStats_ = false;
    bool animating_ = true;
    std::uint64_t frames_ = 0;
    std::uint64_t draws_ = 0;
    FramePacer pacer_;
    RefPtr<Scene> running_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<TouchDispatcher> touches_;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace engine
