/*
 * Animates nodes from frame time: starting an action binds its target and, for timed ones, records
 * the node's current values, then advance turns elapsed time into a fraction that update applies
 * to the node. An action has to be started before it is advanced, and starting it again resets it,
 * which is how a repeat reruns the same object. Advance hands back the seconds it did not use, and
 * composites pass these on. Call-backs and node removal can run in the middle of an advance, so
 * composites hold a reference to themselves and check stopped_ before going on.
 */
#include "engine/actions/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {
namespace {
// Frame deltas of 1/60 add up to a hair under round durations.
constexpr double kTimeTolerance = 1e-6;

// Rounds to the nearest step, so 0 to 255 at t 0.5 gives 127.5 and stores 128. With t in [0, 1]
// the result stays between a and b, so the narrowing cast loses nothing.
std::uint8_t lerpByte(std::uint8_t a, std::uint8_t b, float t) {
    return static_cast<std::uint8_t>(std::lround(a + (static_cast<float>(b) - a) * t));
}
float lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

// Clearing both flags lets a finished or stopped action run again. The target is a bare pointer,
// so the node must be kept alive by whoever runs the action.
void Action::startWithTarget(Node* target) {
    target_ = target;
    done_ = false;
    stopped_ = false;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

double ActionInterval::advance(double dt) {
    if (done_) return dt;
    elapsed_ += dt;
    // A zero duration always ends here on its first advance, so the division below never sees 0.
    if (elapsed_ + kTimeTolerance >= duration_) {
        // With a duration of 0.5, 0.4 elapsed and a frame of 0.3, 0.2 is left over. The clamp
        // matters when the tolerance ends the action slightly early, where the difference would be
        // negative.
        double left = std::max(0.0, elapsed_ - duration_);
        elapsed_ = duration_;
        update(1.0f);
        done_ = true;
        return left;
    }
    update(static_cast<float>(elapsed_ / duration_));
    return 0;
}

RefPtr<FadeTo> FadeTo::create(double duration, std::uint8_t opacity) {
    return RefPtr<FadeTo>(new FadeTo(duration, opacity));
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}
void FadeTo::update(float t) { target_->setOpacity(t >= 1 ? to_ : lerpByte(from_, to_, t)); }

RefPtr<TintTo> TintTo::create(double duration, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return RefPtr<TintTo>(new TintTo(duration, Color3B(r, g, b)));
}
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}
void TintTo::update(float t) {
    if (t >= 1) {
        target_->setColor(to_);
        return;
    }
    target_->setColor({lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)});
}

RefPtr<MoveTo> MoveTo::create(double duration, Vec2 position) { return RefPtr<MoveTo>(new MoveTo(duration, position)); }
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getPosition();
}
// The end point is assigned directly because from + (to - from) can miss it by a float rounding
// error.
void MoveTo::update(float t) {
    target_->setPosition(t >= 1 ? to_ : Vec2(lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t)));
}

RefPtr<MoveBy> MoveBy::create(double duration, Vec2 delta) { return RefPtr<MoveBy>(new MoveBy(duration, delta)); }
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getPosition();
}
// Computed from the start position each time, so rounding does not build up over frames; a
// position set by other code meanwhile is overwritten.
void MoveBy::update(float t) { target_->setPosition(from_ + delta_ * t); }

RefPtr<ScaleTo> ScaleTo::create(double duration, float sx, float sy) {
    return RefPtr<ScaleTo>(new ScaleTo(duration, sx, sy));
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    fromX_ = target->getScaleX();
    fromY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
    target_->setScaleX(t >= 1 ? toX_ : lerp(fromX_, toX_, t));
    target_->setScaleY(t >= 1 ? toY_ : lerp(fromY_, toY_, t));
}

RefPtr<ScaleBy> ScaleBy::create(double duration, float fx, float fy) {
    return RefPtr<ScaleBy>(new ScaleBy(duration, fx, fy));
}
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Replaces the factors the constructor put in toX_ and toY_ with real targets. Keeping the
    // factors in byX_ and byY_ lets a restart compound: factor 1.5 takes scale 2 to 3, then 3 to
    // 4.5.
    toX_ = fromX_ * byX_;
    toY_ = fromY_ * byY_;
}

RefPtr<RotateTo> RotateTo::create(double duration, float degrees) {
    return RefPtr<RotateTo>(new RotateTo(duration, degrees));
}
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = std::fmod(target->getRotation(), 360.0f);
    // From 350 to 10 the difference is -340, which becomes +20, so the node ends at 370: the same
    // direction as 10, but not the same number. A difference of exactly 180 either way is kept as
    // it is.
    delta_ = std::fmod(to_ - from_, 360.0f);
    if (delta_ > 180) delta_ -= 360;
    if (delta_ < -180) delta_ += 360;
}
void RotateTo::update(float t) { target_->setRotation(t >= 1 ? from_ + delta_ : from_ + delta_ * t); }

RefPtr<TurnTo> TurnTo::create(double duration, float degreesX, float degreesY) {
    return RefPtr<TurnTo>(new TurnTo(duration, degreesX, degreesY));
}
void TurnTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    fromX_ = target->getRotationX();
    fromY_ = target->getRotationY();
}
void TurnTo::update(float t) {
    target_->setRotationX(t >= 1 ? toX_ : lerp(fromX_, toX_, t));
    target_->setRotationY(t >= 1 ? toY_ : lerp(fromY_, toY_, t));
}

RefPtr<RotateBy> RotateBy::create(double duration, float degrees) {
    return RefPtr<RotateBy>(new RotateBy(duration, degrees));
}
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getRotation();
}
// The angle is not reduced to one turn, so 720 degrees really spins the node twice.
void RotateBy::update(float t) { target_->setRotation(from_ + by_ * t); }

RefPtr<Sequence> Sequence::create(std::initializer_list<RefPtr<Action>> actions) {
    return create(std::vector<RefPtr<Action>>(actions));
}
RefPtr<Sequence> Sequence::create(std::vector<RefPtr<Action>> actions) {
    // Null steps are dropped here, so advance can use each entry unchecked.
    std::erase_if(actions, [](const RefPtr<Action>& a) { return !a; });
    return RefPtr<Sequence>(new Sequence(std::move(actions)));
}
void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    index_ = 0;
    // Steps are started only when reached, so each takes its start values from the node as the
    // previous step left it.
    currentStarted_ = false;
}
double Sequence::advance(double dt) {
    // The running step may stop the whole sequence (a call-back that stops
    // its node's actions); hold ourselves meanwhile.
    RefPtr<Sequence> self(this);
    while (index_ < actions_.size()) {
        Action* current = actions_[index_];
        if (!currentStarted_) {
            current->startWithTarget(target_);
            currentStarted_ = true;
        }
        // With a 0.5 s delay before a 1 s move, a frame of 0.7 finishes the delay and gives the
        // move the remaining 0.2 at once. An empty sequence skips the loop and returns all of dt.
        dt = current->advance(dt);
        if (stopped_) return 0;
        if (!current->isDone()) return 0;
        ++index_;
        currentStarted_ = false;
    }
    done_ = true;
    return dt;
}
double Sequence::getDuration() const {
    double total = 0;
    for (auto& a : actions_) total += std::max(0.0, a->getDuration());
    return total;
}

RefPtr<Spawn> Spawn::create(std::initializer_list<RefPtr<Action>> actions) {
    std::vector<RefPtr<Action>> list(actions);
    std::erase_if(list, [](const RefPtr<Action>& a) { return !a; });
    return RefPtr<Spawn>(new Spawn(std::move(list)));
}
void Spawn::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // All children start together, so they read the node's values before any of them has changed
    // it.
    for (auto& a : actions_) a->startWithTarget(target);
}
double Spawn::advance(double dt) {
    RefPtr<Spawn> self(this);
    bool all = true;
    double left = dt;
    for (auto& a : actions_) {
        if (a->isDone()) continue;
        double l = a->advance(dt);
        if (stopped_) return 0;
        // The smallest remainder belongs to the child that ended last: remainders of 0.3 and 0.1
        // in the final frame give 0.1. Children that ended in earlier frames are skipped above and
        // do not count.
        if (a->isDone())
            left = std::min(left, l);
        else
            all = false;
    }
    if (!all) return 0;
    done_ = true;
    return left;
}
double Spawn::getDuration() const {
    double longest = 0;
    for (auto& a : actions_) longest = std::max(longest, a->getDuration());
    return longest;
}

RefPtr<RepeatForever> RepeatForever::create(RefPtr<Action> action) {
    return RefPtr<RepeatForever>(new RepeatForever(std::move(action)));
}
void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    action_->startWithTarget(target);
}
double RepeatForever::advance(double dt) {
    RefPtr<RepeatForever> self(this);
    // As many runs as the frame's time holds, so a long frame keeps the pace.
    // A run that takes no time (an instant inner action) ends the frame: it
    // runs once a frame, and can never spin.
    while (true) {
        const double before = dt;
        dt = action_->advance(dt);
        if (stopped_ || !action_->isDone()) return 0;
        // Restarted even when no time is left, so the next frame finds a fresh run. An inner
        // action of 0.5 in a frame of 1.2 completes twice and begins a third run with 0.2.
        action_->startWithTarget(target_);
        if (dt <= 0 || dt >= before) return 0;
    }
}

RefPtr<CallFunc> CallFunc::create(std::function<void()> fn) { return RefPtr<CallFunc>(new CallFunc(std::move(fn))); }
double CallFunc::advance(double dt) {
    if (done_) return dt;
    // Set before the call, since no member may be touched once fn has run.
    done_ = true;
    if (fn_) {
        auto fn = fn_;  // the call may release this action
        fn();
    }
    return dt;
}

double RemoveSelf::advance(double dt) {
    if (done_) return dt;
    done_ = true;
    // Comes last for the same reason: removal may drop the references that keep this action alive,
    // and dt is a local.
    if (target_) target_->removeFromParent();
    return dt;
}

}  // namespace engine
