// The level-experience table and the numbered system messages.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "ValuePrinter.h"
#include "core/ExternalShareManager.h"
#include "engine/base/Log.h"

using coretest::texts;
using engine::Value;

namespace {

class ExternalShareManagerTest : public coretest::CoreFixture {
protected:
    // Asks for the instance on each call instead of keeping it, because the fixture resets the
    // singleton before and after every test.
    ExternalShareManager& manager() { return *ExternalShareManager::sharedManager(); }
};

// Up to level 38 the cap is the level's own table entry and the rarity class plays no part; above
// that the class alone decides it. So class 4 gives 10000 at level 38 but 100000 at level 39.
TEST_F(ExternalShareManagerTest, LevelExperienceTableAndTheCapsAboveIt) {
    // The experience that completes each level, 1 to 38; none above or below.
    const std::pair<int, int> levels[] = {
        {1, 400},   {2, 600},   {3, 800},   {4, 1000},  {5, 2000},  {6, 3000},   {7, 4200},  {8, 4500},
        {9, 4800},  {10, 5400}, {11, 5500}, {12, 5600}, {13, 5700}, {14, 5800},  {15, 5900}, {16, 6000},
        {17, 6300}, {18, 6600}, {19, 6900}, {20, 7200}, {21, 7500}, {22, 7600},  {23, 7700}, {24, 7800},
        {25, 7900}, {26, 8000}, {27, 8100}, {28, 8200}, {29, 8300}, {30, 8400},  {31, 8500}, {32, 8600},
        {33, 8700}, {34, 8800}, {35, 8900}, {36, 9000}, {37, 9500}, {38, 10000}, {39, 0},    {0, 0}};
    for (auto [level, exp] : levels) EXPECT_EQ(manager().getLevelExp(level), exp) << "level " << level;

    const std::pair<int, int> capsAbove38[] = {{1, 4000}, {2, 10000}, {3, 50000}, {4, 100000}};
    for (auto [rareLv, cap] : capsAbove38) EXPECT_EQ(manager().getExpCap(39, rareLv), cap) << "class " << rareLv;
    EXPECT_EQ(manager().getExpCap(38, 4), 10000);
    // Only the cap raises a low level to 1: getLevelExp(0) above gives 0, while getExpCap(0, 1)
    // gives level 1's 400.
    EXPECT_EQ(manager().getExpCap(0, 1), 400) << "a level below 1 counts as level 1";
}

// Covers the numbers 1 to 25. Arguments are taken by position and may mix texts and numbers;
// numbers are written as plain digits, so 15000 gets no separator. Message 3 appears twice to show
// that an argument beyond those it uses is ignored.
TEST_F(ExternalShareManagerTest, SystemMessagesAreFilledFromTheirArguments) {
    struct Case {
        int number;
        Value arguments;
        const char* expected;
    };
    Value guitarAtLevel3 = Value::array({Value("ギター"), Value(3)});
    const Case cases[] = {
        {1, guitarAtLevel3, "ギターのレベルを\n上げたいか？\n(現在LV3)"},
        {2, texts({"ベース"}), "ベースは\n既に最大レベルだ。"},
        {3, texts({"ドラム"}), "※購入するとドラムの取得数が増え、\n新曲開発時に設定できる\nドラムの上限が増えるぞ。"},
        {3, texts({"ドラム", "ベース"}), "※購入するとドラムの取得数が増え、\n新曲開発時に設定できる\nドラムの上限が増えるぞ。"},
        {4, Value(), "今は未購入の楽譜は無い。\nカードを獲得すれば新たな楽譜が\n追加されるかもしれない…"},
        {5, Value(), "ダイヤで\nハートを購入するか？"},
        {6, Value::array({Value(15000), Value(1)}), "ハート15000個を、\nダイヤ1個で購入するか？"},
        {7, Value(), "ダイヤを購入するか？"},
        {8, Value(), "※課金が発生するぞ"},
        {9, Value::array({Value(5), Value("480円")}), "課金してダイヤ5個を\n480円で購入するか？"},
        {10, Value(), "素材を購入するか？"},
        {11, Value::array({Value("ギター"), Value(20), Value(300)}), "ギター20個を\nハート300個で購入するか？"},
        {12, Value::array({Value("マイク"), Value(10), Value(2)}), "マイク10個を\nダイヤ2個で購入するか？"},
        {13, Value(), "カードを引け愚民よ…"},
        {14, Value(), "「ノーマルガチャ」を実行するか？"},
        {15, Value(), "「上級ガチャ」を実行するか？"},
        {16, Value(), "「スペシャルガチャ」を実行するか？"},
        {17, Value(), "このカードで良いのだな？"},
        {18, Value(), "どのカードにするか１枚選べ…。"},
        {19, Value(), "ゲームクリアの\nパスコードを取得しています。\n少々お待ちください…。"},
        {20, Value(), "※「ガチャ」を実行すると、\nノーマル以外のカードの\n出現率が少しアップします。"},
        {21, Value(), "※「上級ガチャ」を実行すると、\nレア、スーパーレアカードの\n出現率がアップします。"},
        {22, Value(), "※「スペシャルガチャ」を実行すると、\n今まで登場しなかったカードが\n必ず出現するようになります。"},
        {23, Value(), "ダイヤを使用して\nCDを回復しますか？"},
        {24, Value::array({Value(50)}), "全ての楽譜を購入しますか？\n(ダイヤ50個を消費します)"},
        {25, Value::array({Value(100)}), "全ての楽譜を購入し、\nさらに素材LVを最大にUPするか？\n(ダイヤ100個を消費します)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(manager().getSystemMessageText(c.number, c.arguments), Value(c.expected));
    }
    // The numbers just outside the range give a null value, not an empty text, so a caller can
    // tell an unknown message from a blank one.
    EXPECT_TRUE(manager().getSystemMessageText(0, Value()).isNull());
    EXPECT_TRUE(manager().getSystemMessageText(26, Value()).isNull());
}

// A gap must not stop the dialog from being shown. What fills it depends on the place: message 11
// without its two amounts reads 0 in both, while message 2 without its name starts with nothing. A
// null argument value counts as no arguments.
TEST_F(ExternalShareManagerTest, AMissingArgumentIsFilledEmptyAndLogged) {
    engine::LogCapture log;
    EXPECT_EQ(manager().getSystemMessageText(11, texts({"ギター"})), Value("ギター0個を\nハート0個で購入するか？"));
    EXPECT_EQ(manager().getSystemMessageText(2, Value()), Value("は\n既に最大レベルだ。"));
    EXPECT_TRUE(log.contains("system message 11: argument 2 is missing"));
}

}  // namespace
