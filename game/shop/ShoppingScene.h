#pragma once
// The shop (scene 2): the hearts and dia displays and every way to spend
// them: material levels, materials, hearts for dia, the dia store, the
// score book and the one-time special item. The dialogs only offer, check
// the price and report back; this scene applies each purchase to the
// stored state and shows its closing message. Everything shown is read
// back from the settings store, so the scene keeps no state of its own.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Value.h"
#include "ui/BaseScene.h"

namespace engine {
class Node;
}
class CurrentMoneyView;
class CurrentPurchaseItemView;
class RootScene;

class ShoppingScene : public BaseScene {
public:
    static constexpr int kSceneNumber = 2;
    static constexpr int kMagicListTag = 10024;
    static constexpr int kAllScoresId = 100;
    static constexpr int kSpecialItemId = 101;
    static constexpr int kAllScoresDia = 30;
    static constexpr int kSpecialItemDia = 80;
    static constexpr int kMaterialUnits = 30;
    static constexpr int kMaterialHeartPrice = 15000;
    static constexpr int kMaterialDiaPrice = 1;
    static constexpr int kBornDateLead = 90;  // seconds a new material's born date is set in the past

    static engine::RefPtr<ShoppingScene> createWithRoot(BaseScene* rootScene);
    bool initWithParent(BaseScene* rootScene) override;

    void mainLoop(float dt);

    void onButton(engine::Node* node);
    void onPurchaseSelected(int materialType);
    void onPurchaseItem();
    void onPurchaseMoney();
    void onPurchaseMaterial();
    void onBook();
    void onSpecial();
    // true enables the scene's own buttons, false disables them.
    void lockInputButtons(bool enabled);
    void reDrawMaterialIcons();
    void drawPurchaseDialogMessage();
    void onExecPurchaseAllRecipe();
    void onExecPurchaseAllRecipeAndMaterial();

    void eventFromView(const std::string& name, const engine::Value& object) override;

protected:
    ShoppingScene() = default;

private:
    void addImageButton(const std::string& name, const std::string& path, float x, float y, int tag,
                        std::function<void(engine::Node*)> onTap);
    // The common steps of opening one of the four purchase dialogs.
    void openDialog(const engine::RefPtr<engine::Node>& dialog, PelkaCallBack* purchaseEventReceiver);
    void bringCurrencyDisplaysToFront();
    void tellRoot(const std::string& name, const engine::Value& object = engine::Value());
    void showDialogMessage(int number);
    void onDialogClosed(const engine::Value& object);

    void purchaseLevel(const engine::Value& object);
    void purchaseScore(int productId);
    void purchaseMaterial(const engine::Value& object);
    void purchaseHeartsWithDia(const engine::Value& object);
    void openDiaConfirmation(int id);
    // Both score keys of every product row, as bought and found at `when`.
    void writeAllScores(std::uint32_t when);
    // Born date of material type t written now - 90, in the store and in memory.
    void writeBornDate(int materialType);
    void addHearts(int amount);
    void addDia(int amount);
    RootScene* rootScene() const;
};
