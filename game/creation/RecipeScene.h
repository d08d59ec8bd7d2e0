#pragma once
// The creation scene (scene number 1): the player sets a level for each of
// the four material types with minus and plus buttons and presses create.
// The four levels joined by "+" form the recipe key; a key equal to the
// recipe of a product whose score is owned and which was not created before
// finds that product (marked found, its detail shown). A key of a product
// already created is refused and spends nothing; any other key fails.
// Success and failure both spend the chosen materials. The score button
// opens the list of scores, where scores are bought with hearts.
//
// Reports to the root scene: "onDialogMsg" and "onTutorialEvent" with a
// number, "lockBottomTab", "unLockBottomTab".
#include <array>
#include <cstdint>
#include <string>

#include "engine/base/Value.h"
#include "engine/input/TouchDelegate.h"
#include "ui/BaseScene.h"

namespace engine {
class LabelBMFont;
}

class RecipeScene : public BaseScene, public engine::TouchDelegate {
public:
    static constexpr int kSceneNumber = 1;
    static constexpr int kMaterialTypeCount = 4;
    static constexpr int kAnimIconTag = 1;
    static constexpr int kTouchPriority = 0;

    // Numbered messages of the root scene.
    static constexpr int kMsgOverStock = 14;
    static constexpr int kMsgOverCapHigh = 15;  // the cap is 10 or more
    static constexpr int kMsgOverCapLow = 16;   // the cap is below 10
    static constexpr int kMsgNoMaterial = 17;
    static constexpr int kMsgAlreadyCreated = 18;
    static constexpr int kMsgScoreBought = 20;
    static constexpr int kMsgAllCreated = 22;
    static constexpr int kMsgTooFewHearts = 23;
    // Tutorials.
    static constexpr int kTutorialScene = 4;
    static constexpr int kTutorialLevel = 5;
    static constexpr int kTutorialCreated = 6;

    static engine::RefPtr<RecipeScene> createWithRoot(BaseScene* rootScene);
    bool initWithParent(BaseScene* rootScene) override;

    void eventFromView(const std::string& name, const engine::Value& object) override;

    // The four levels written "%d" in type order, joined by "+".
    std::string recipeKey() const;
    // The id of the first product whose recipe is the key, when its score is
    // owned; 0 otherwise.
    int checkIsExistRecipe() const;
    void updateLevelBar(int type);
    // Enables or disables the create, score, minus and plus buttons.
    void lockInputButtons(bool enable);

    void onCreateButton();
    void onHintButton();
    // Steps of an attempt.
    void onCreateReady();
    void onCreateFailedAnimDone();
    void onCreateingMoveFinish();

    int getMaterialLevel(int type) const;
    int getMaterialLevelCap(int type) const;
    int getCreatedProductId() const { return createdProductId_; }

    // The scene claims every touch that reaches it.
    bool onTouchBegan(engine::Touch& touch) override;
    void onEnter() override;
    void onExit() override;

protected:
    RecipeScene() = default;

private:
    static bool validType(int type) { return type >= 1 && type <= kMaterialTypeCount; }
    void report(const std::string& name, const engine::Value& object = engine::Value());
    void buildMaterialRow(int type, float y);
    void onIncMaterial(int type);
    void onDecMaterial(int type);
    void onCloseHintView();
    void onCloseProductDetailView();
    void onPurchasedMagicBook(int productId);
    void startCreationAnimation();
    void showProductDetail();
    void showFailedImage();
    bool allProductsFound() const;
    engine::LabelBMFont* levelLabel(int type) const;

    std::array<std::int32_t, kMaterialTypeCount> materialLevels_{};
    std::array<std::int32_t, kMaterialTypeCount> materialLevelCaps_{};
    // Shown by the level labels, so they are laid out only on change.
    std::array<std::int32_t, kMaterialTypeCount> shownLevels_{};
    std::int32_t createdProductId_ = 0;
    bool attemptRunning_ = false;
};
