#pragma once
// The pop-up after a meal: coins by the amount of hearts won, "♥ +n" and
// "Exp +n", gone after 0.8 s (a 1.0 s timer removes it in any case).
// Created with the record {"price": hearts, "exp": experience}. Content
// 200 x 200 design units, centred at (160, Y320) of the field.
#include <array>

#include "engine/base/Value.h"
#include "ui/AlphaLayer.h"

class ObtainedMoneyExpView : public AlphaLayer {
public:
    static constexpr int kFirstCoinTag = 10024;   // coins in the order they were made
    static constexpr int kMoneyLabelTag = 10040;
    static constexpr int kExpLabelTag = 10041;

    static engine::RefPtr<ObtainedMoneyExpView> createWithParam(const engine::Value& record);

    // How many coins of each kind (1..5, small to large) the amount shows.
    static std::array<int, 5> coinCounts(int money);

    void onMoneyAnimEnd();
    int getCoinCount() const { return coinCount_; }

protected:
    ObtainedMoneyExpView() = default;
    bool initWithParam(const engine::Value& record);

private:
    void addCoin(int kind, float x, float y);

    int price_ = 0;
    int exp_ = 0;
    int coinCount_ = 0;
};
