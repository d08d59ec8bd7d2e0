#pragma once
// A picture test on top of a game fixture: the director draws into an
// offscreen SDL frame at one point a pixel, so a test can measure the frame
// and write it as a PNG file for a look.
#include <gtest/gtest.h>

#include "core/PelkaGlobalData.h"
#include "support/OffscreenFrame.h"

namespace testsupport {

template <class Fixture>
class PictureFixture : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        ASSERT_TRUE(frame_.open());
        this->director().setContentScaleFactor(1);
        PelkaGlobalData::reset();
    }
    void TearDown() override {
        this->forgetGame();
        frame_.close();
        Fixture::TearDown();
    }
    double brightness() const { return frame_.brightness(); }
    // A frame of another size in pixels, with the content scale the start
    // sequence sets for it; layout values follow.
    void useFrame(int width, int height) {
        frame_.close();
        ASSERT_TRUE(frame_.open(width, height));
        this->director().setContentScaleFactor(640.0f / PelkaGlobalData::getWinSize().width);
        PelkaGlobalData::reset();
    }

    OffscreenFrame frame_;
};

}  // namespace testsupport
