/*
 * Keeps the experience table and the numbered message texts behind a singleton made on first use.
 * Callers ask for a level's experience, a card's cap or a message with its places filled; a number
 * outside its range is answered with 0, a corrected value or nothing, so no table is read out of
 * bounds.
 */
#include "core/ExternalShareManager.h"

#include <string>

#include "core/TextNumber.h"
#include "engine/base/Log.h"

namespace {

// Made on first use and kept to the end of the process (reset() frees it).
ExternalShareManager* g_instance = nullptr;

// Entry 0 is level 1. A list that is too short would still compile and leave zeros at the end.
constexpr std::array<int, ExternalShareManager::kLevelCount> kLevelExpTable = {
    400,  600,  800,  1000, 2000, 3000, 4200, 4500, 4800,                                    // 1 to 9
    5400, 5500, 5600, 5700, 5800, 5900, 6000,                                                // 10 to 16
    6300, 6600, 6900, 7200,                                                                  // 17 to 20
    7500, 7600, 7700, 7800, 7900, 8000, 8100, 8200, 8300, 8400, 8500, 8600, 8700, 8800, 8900, 9000,  // 21 to 36
    9500, 10000,                                                                             // 37, 38
};

constexpr std::array<int, 4> kExpCapAboveTable = {4000, 10000, 50000, 100000};

// The position is the message number minus 1, so a text added in the middle would renumber those
// after it.
constexpr std::array<const char*, ExternalShareManager::kSystemMessageCount> kSystemMessages = {
    "%sのレベルを\n上げたいか？\n(現在LV%d)",
    "%sは\n既に最大レベルだ。",
    "※購入すると%sの取得数が増え、\n新曲開発時に設定できる\n%sの上限が増えるぞ。",
    "今は未購入の楽譜は無い。\nカードを獲得すれば新たな楽譜が\n追加されるかもしれない…",
    "ダイヤで\nハートを購入するか？",
    "ハート%d個を、\nダイヤ%d個で購入するか？",
    "ダイヤを購入するか？",
    "※課金が発生するぞ",
    "課金してダイヤ%d個を\n%sで購入するか？",
    "素材を購入するか？",
    "%s%d個を\nハート%d個で購入するか？",
    "%s%d個を\nダイヤ%d個で購入するか？",
    "カードを引け愚民よ…",
    "「ノーマルガチャ」を実行するか？",
    "「上級ガチャ」を実行するか？",
    "「スペシャルガチャ」を実行するか？",
    "このカードで良いのだな？",
    "どのカードにするか１枚選べ…。",
    "ゲームクリアの\nパスコードを取得しています。\n少々お待ちください…。",
    "※「ガチャ」を実行すると、\nノーマル以外のカードの\n出現率が少しアップします。",
    "※「上級ガチャ」を実行すると、\nレア、スーパーレアカードの\n出現率がアップします。",
    "※「スペシャルガチャ」を実行すると、\n今まで登場しなかったカードが\n必ず出現するようになります。",
    "ダイヤを使用して\nCDを回復しますか？",
    "全ての楽譜を購入しますか？\n(ダイヤ%d個を消費します)",
    "全ての楽譜を購入し、\nさらに素材LVを最大にUPするか？\n(ダイヤ%d個を消費します)",
};

// The message whose two places both take the first argument.
constexpr int kMessageWithRepeatedArgument = 3;

}  // namespace

ExternalShareManager* ExternalShareManager::sharedManager() {
    if (!g_instance) g_instance = new ExternalShareManager();
    return g_instance;
}

void ExternalShareManager::reset() {
    delete g_instance;
    g_instance = nullptr;
}

ExternalShareManager::ExternalShareManager() : levelExp_(kLevelExpTable) {}

int ExternalShareManager::getLevelExp(int level) const {
    if (level < 1 || level > kLevelCount) return 0;
    return levelExp_[static_cast<size_t>(level - 1)];
}

// The rarity class matters above level 38 only: level 20 gives 7200 for any class, level 39 gives
// 50000 for class 3 and 4000 for class 1.
int ExternalShareManager::getExpCap(int level, int rareLv) const {
    if (level < 1) level = 1;
    if (level <= kLevelCount) return getLevelExp(level);
    if (rareLv < 1 || rareLv > 4) {
        engine::log("getExpCap: rarity class %d is not 1..4; class 1 counts", rareLv);
        rareLv = 1;
    }
    return kExpCapAboveTable[static_cast<size_t>(rareLv - 1)];
}

engine::Value ExternalShareManager::getSystemMessageText(int number, const engine::Value& arguments) const {
    if (number < 1 || number > kSystemMessageCount) return {};
    std::string_view format = kSystemMessages[static_cast<size_t>(number - 1)];
    std::string text;
    size_t placeholder = 0;
    // Works byte by byte; that suits UTF-8, where no byte of a longer character equals %. A %
    // without s or d after it is copied as it is.
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c != '%' || i + 1 >= format.size() || (format[i + 1] != 's' && format[i + 1] != 'd')) {
            text += c;
            continue;
        }
        // ++i steps onto the letter, so the loop goes on behind the whole place.
        bool wantsText = format[++i] == 's';
        size_t index = number == kMessageWithRepeatedArgument ? 0 : placeholder;
        ++placeholder;
        engine::Value argument = arguments.at(index);
        if (argument.isNull())
            engine::log("system message %d: argument %zu is missing", number, index + 1);
        // Either kind of argument fills either place: an integer is written as digits for %s, and
        // a text is parsed for %d.
        if (wantsText)
            text += argument.isInt() ? TextNumber::fromInt(argument.asInt()) : argument.asString();
        else
            text += TextNumber::fromInt(argument.isString() ? TextNumber::toInt(argument.asString()) : argument.asInt());
    }
    return engine::Value(std::move(text));
}
