#pragma once
// A hunt target: a small cluster of one material's pictures on the field.
// It fades in, bobs in place until it is touched, then rises, fades out and
// tells the field "onHuntTargetPicked" (the material counts from then on)
// and, 50 frames later, "onHuntTargetDisappear" (the field frees its slot
// and removes it). Created with the record {"targetObjId": type 1..4,
// "targetIndex": slot 0..13, "createdAmount": units 1..10, "timeStamp":
// "%u" text, "parent": the field}.
//
// Content 50 x 50 design units, anchor (0.5, 0) (bottom centre). The i-th
// picture has the tag kFirstPictureTag + i.
#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "engine/scene/Scene.h"

class GameScene;

class HuntTargetView : public engine::Layer {
public:
    static constexpr int kFirstPictureTag = 10024;
    static constexpr int kMaxAmount = 10;
    static constexpr float kTargetSide = 50;

    enum HuntState { kAppearing = 0, kWaiting = 1, kPicked = 2, kLeaving = 3, kGone = 4 };
    static constexpr int kAppearFrames = 12;
    static constexpr int kBobCycleFrames = 131;
    static constexpr int kLeaveFrames = 51;

    static engine::RefPtr<HuntTargetView> createWithParam(const engine::Value& record);

    // Picks the base position from the slot and the card's picture shape,
    // with a small random offset, and places the view there.
    void reCalcPos();
    // One frame of the state machine.
    void onFrame(std::uint32_t now);
    // 1 when the target was waiting and is now picked; 0 otherwise.
    int onPicked();

    int getTargetObjId() const { return targetObjId_; }
    int getTargetIndex() const { return targetIndex_; }
    int getCreatedAmount() const { return createdAmount_; }
    std::uint32_t getTimeStamp() const { return timeStamp_; }
    engine::Vec2 getBasePos() const { return basePos_; }
    engine::Vec2 getBobOffset() const { return bobOffset_; }
    int getHuntState() const { return huntState_; }
    int getFrameCount() const { return frameCount_; }
    // The touch rectangle in design units (the bobbing offset left out).
    engine::Rect hitRect() const;

protected:
    HuntTargetView() = default;
    bool initWithParam(const engine::Value& record);

private:
    void fadePictures(bool fadeIn);

    int targetObjId_ = 0;
    int targetIndex_ = 0;
    int createdAmount_ = 0;
    std::uint32_t timeStamp_ = 0;
    GameScene* parent_ = nullptr;  // the field; never owned
    engine::Vec2 basePos_;
    engine::Size targetSize_{kTargetSide, kTargetSide};
    engine::Vec2 bobOffset_;
    int huntState_ = kAppearing;
    int frameCount_ = 0;
};
