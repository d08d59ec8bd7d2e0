#pragma once
// Actions change a node over time. Time is the frame delta the director
// passes (animation time, not wall time). An action that ends sets its
// exact target values; time left over in the frame goes on to the next
// action of a sequence, so a call-back after a 1 s delay runs in the frame
// in which the second is full.
#include <functional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Binds to the target and takes the start values from it.
    virtual void startWithTarget(Node* target);
    // Advances by dt seconds; returns the time not used (once done).
    virtual double advance(double dt) = 0;
    virtual bool isDone() const { return done_; }
    // Called when the action is taken off its node before it ends; a
    // composite stops running its steps at once.
    virtual void stop() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    // Total time; 0 for instant actions, negative for endless ones.
    virtual double getDuration() const { return 0; }

    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Node* target_ = nullptr;
    bool done_ = false;
    bool stopped_ = false;
    int tag_ = kInvalidTag;
};

// An action over a duration; subclasses implement update(t), t in [0, 1].
class ActionInterval : public Action {
public:
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    double getDuration() const override { return duration_; }
    double getElapsed() const { return elapsed_; }
    virtual void update(float t) = 0;

protected:
    explicit ActionInterval(double duration) : duration_(duration < 0 ? 0 : duration) {}
    double duration_;
    double elapsed_ = 0;
};

class DelayTime : public ActionInterval {
public:
    static RefPtr<DelayTime> create(double duration) { return RefPtr<DelayTime>(new DelayTime(duration)); }
    void update(float) override {}

private:
    using ActionInterval::ActionInterval;
};

class FadeTo : public ActionInterval {
public:
    static RefPtr<FadeTo> create(double duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(double d, std::uint8_t to) : ActionInterval(d), to_(to) {}
    std::uint8_t from_ = 0, to_;
};

// Fade in: to opacity 255 from wherever it is; fade out: to 0.
struct FadeIn {
    static RefPtr<FadeTo> create(double duration) { return FadeTo::create(duration, 255); }
};
struct FadeOut {
    static RefPtr<FadeTo> create(double duration) { return FadeTo::create(duration, 0); }
};

class TintTo : public ActionInterval {
public:
    static RefPtr<TintTo> create(double duration, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    TintTo(double d, Color3B to) : ActionInterval(d), to_(to) {}
    Color3B from_, to_;
};

class MoveTo : public ActionInterval {
public:
    static RefPtr<MoveTo> create(double duration, Vec2 position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo(double d, Vec2 to) : ActionInterval(d), to_(to) {}
    Vec2 from_, to_;
};

class MoveBy : public ActionInterval {
public:
    static RefPtr<MoveBy> create(double duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    MoveBy(double d, Vec2 delta) : ActionInterval(d), delta_(delta) {}
    Vec2 from_, delta_;
};

class ScaleTo : public ActionInterval {
public:
    static RefPtr<ScaleTo> create(double duration, float scale) { return create(duration, scale, scale); }
    static RefPtr<ScaleTo> create(double duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo(double d, float sx, float sy) : ActionInterval(d), toX_(sx), toY_(sy) {}
    float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
public:
    static RefPtr<ScaleBy> create(double duration, float factor) { return create(duration, factor, factor); }
    static RefPtr<ScaleBy> create(double duration, float fx, float fy);
    void startWithTarget(Node* target) override;

private:
    ScaleBy(double d, float fx, float fy) : ScaleTo(d, fx, fy), byX_(fx), byY_(fy) {}
    float byX_, byY_;
};

// Turns to an angle the short way round (degrees, clockwise).
class RotateTo : public ActionInterval {
public:
    static RefPtr<RotateTo> create(double duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateTo(double d, float to) : ActionInterval(d), to_(to) {}
    float from_ = 0, to_, delta_ = 0;
};

// Turns out of the screen's plane to the angles about X and Y
// (Node::setRotationX, setRotationY), evenly from where the node stands.
class TurnTo : public ActionInterval {
public:
    static RefPtr<TurnTo> create(double duration, float degreesX, float degreesY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    TurnTo(double d, float x, float y) : ActionInterval(d), toX_(x), toY_(y) {}
    float fromX_ = 0, fromY_ = 0, toX_, toY_;
};

class RotateBy : public ActionInterval {
public:
    static RefPtr<RotateBy> create(double duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateBy(double d, float by) : ActionInterval(d), by_(by) {}
    float from_ = 0, by_;
};

class Sequence : public Action {
public:
    static RefPtr<Sequence> create(std::initializer_list<RefPtr<Action>> actions);
    static RefPtr<Sequence> create(std::vector<RefPtr<Action>> actions);
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    double getDuration() const override;

private:
    explicit Sequence(std::vector<RefPtr<Action>> actions) : actions_(std::move(actions)) {}
    std::vector<RefPtr<Action>> actions_;
    size_t index_ = 0;
    bool currentStarted_ = false;
};

class Spawn : public Action {
public:
    static RefPtr<Spawn> create(std::initializer_list<RefPtr<Action>> actions);
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    double getDuration() const override;

private:
    explicit Spawn(std::vector<RefPtr<Action>> actions) : actions_(std::move(actions)) {}
    std::vector<RefPtr<Action>> actions_;
};

// Runs its action again and again (a new run starts from the node's state
// at that moment).
class RepeatForever : public Action {
public:
    static RefPtr<RepeatForever> create(RefPtr<Action> action);
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override { return false; }
    double getDuration() const override { return -1; }

private:
    explicit RepeatForever(RefPtr<Action> a) : action_(std::move(a)) {}
    RefPtr<Action> action_;
};

class CallFunc : public Action {
public:
    static RefPtr<CallFunc> create(std::function<void()> fn);
    double advance(double dt) override;

private:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    std::function<void()> fn_;
};

// Removes the target from its parent (with cleanup).
class RemoveSelf : public Action {
public:
    static RefPtr<RemoveSelf> create() { return RefPtr<RemoveSelf>(new RemoveSelf()); }
    double advance(double dt) override;

private:
    RemoveSelf() = default;
};

}  // namespace engine
