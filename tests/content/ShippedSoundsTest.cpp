// The shipped voices and music as a player hears them, decoded by SDL2_mixer
// as the audio engine decodes them: every voice sounds like speech, each band
// member has a pitch and timbre of their own, no two takes of a member (nor
// the same take of two members) last the same, and both music loops end
// where they start, without a click. The figures are printed, for the
// content notes.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "content/SoundFigures.h"

namespace {

constexpr int kRate = 22050;
const std::vector<std::string> kMembers = {"miro", "tesul", "brevon", "quilo"};
constexpr int kTakes = 6;

std::string assetPath(const std::string& relative) { return std::string(VELUNE_TEST_ASSET_DIR) + "/" + relative; }
std::string voicePath(const std::string& member, int take) {
    return "Sounds/voice/" + member + "/" + member + std::to_string(take) + ".mp3";
}

// Decodes every sound once: the mixer opened at the files' own rate, mono.
class ShippedSoundsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
        Mix_Init(MIX_INIT_MP3);
        for (const auto& member : kMembers)
            for (int take = 1; take <= kTakes; ++take) decode(voicePath(member, take));
        for (const char* music : {"Sounds/se_bgm.mp3", "Sounds/se_randomcard.mp3"}) decode(music);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    static void decode(const std::string& path) {
        Mix_Chunk* chunk = Mix_LoadWAV(assetPath(path).c_str());
        ASSERT_NE(chunk, nullptr) << path << ": " << Mix_GetError();
        const auto* pcm = reinterpret_cast<const Sint16*>(chunk->abuf);
        std::vector<float>& samples = decoded()[path];
        samples.resize(chunk->alen / sizeof(Sint16));
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(pcm[i]) / 32768.0f;
        Mix_FreeChunk(chunk);
    }

    static std::map<std::string, std::vector<float>>& decoded() {
        static std::map<std::string, std::vector<float>> sounds;
        return sounds;
    }
    static const std::vector<float>& sound(const std::string& path) { return decoded().at(path); }
    // Figures of a voice, worked out once.
    static const SpeechFigures& voice(const std::string& member, int take) {
        static std::map<std::string, SpeechFigures> figures;
        const std::string path = voicePath(member, take);
        auto it = figures.find(path);
        if (it == figures.end()) it = figures.emplace(path, speechFigures(sound(path), kRate)).first;
        return it->second;
    }
};

TEST_F(ShippedSoundsTest, EveryVoiceSoundsLikeSpeech) {
    for (const auto& member : kMembers) {
        for (int take = 1; take <= kTakes; ++take) {
            const SpeechFigures& f = voice(member, take);
            std::printf("%-7s %d  %.2f s  centroid spread %.2f  %.1f syllables/s  voiced %.0f %%  pitch %.0f Hz\n",
                        member.c_str(), take, f.seconds, f.centroidSpread, f.syllablesPerSecond, 100 * f.voicedShare,
                        f.medianPitchHz);
            SCOPED_TRACE(voicePath(member, take));
            EXPECT_GE(f.seconds, 0.6);  // a word or a phrase, not a blip
            EXPECT_LE(f.seconds, 5.0);
            EXPECT_GE(f.centroidSpread, 1.5);  // a buzz through one filter: about 1.05
            EXPECT_GE(f.syllablesPerSecond, 1.5);
            EXPECT_LE(f.syllablesPerSecond, 8.0);
            EXPECT_GE(f.voicedShare, 0.15);  // a pitched voice, not a noise
            EXPECT_GE(f.medianPitchHz, 60.0);
            EXPECT_LE(f.medianPitchHz, 450.0);
        }
    }
}

TEST_F(ShippedSoundsTest, EachMemberHasAPitchAndTimbreOfTheirOwn) {
    std::map<std::string, double> pitch;
    std::map<std::string, SpeechFigures> timbre;  // the member's takes joined
    for (const auto& member : kMembers) {
        std::vector<double> pitches;
        std::vector<float> joined;
        for (int take = 1; take <= kTakes; ++take) {
            pitches.push_back(voice(member, take).medianPitchHz);
            const auto& samples = sound(voicePath(member, take));
            joined.insert(joined.end(), samples.begin(), samples.end());
        }
        std::sort(pitches.begin(), pitches.end());
        pitch[member] = (pitches[kTakes / 2 - 1] + pitches[kTakes / 2]) / 2;
        timbre[member] = speechFigures(joined, kRate);
    }
    for (size_t a = 0; a < kMembers.size(); ++a) {
        for (size_t b = a + 1; b < kMembers.size(); ++b) {
            const auto& one = kMembers[a];
            const auto& other = kMembers[b];
            const double ratio = std::max(pitch[one], pitch[other]) / std::min(pitch[one], pitch[other]);
            const double distance = timbreDistanceDb(timbre[one], timbre[other]);
            std::printf("%-7s %-7s pitch %.0f / %.0f Hz (x %.2f)  timbre %.1f dB apart\n", one.c_str(), other.c_str(),
                        pitch[one], pitch[other], ratio, distance);
            SCOPED_TRACE(one + " and " + other);
            EXPECT_GE(ratio, 1.2);  // three semitones or more
            EXPECT_GE(distance, 4.5);
        }
    }
}

TEST_F(ShippedSoundsTest, TakesDifferInLength) {
    constexpr double kApart = 0.05;
    auto seconds = [](const std::string& member, int take) {
        return static_cast<double>(sound(voicePath(member, take)).size()) / kRate;
    };
    for (const auto& member : kMembers)
        for (int a = 1; a <= kTakes; ++a)
            for (int b = a + 1; b <= kTakes; ++b)
                EXPECT_GE(std::fabs(seconds(member, a) - seconds(member, b)), kApart) << member << " " << a << " " << b;
    for (int take = 1; take <= kTakes; ++take)
        for (size_t a = 0; a < kMembers.size(); ++a)
            for (size_t b = a + 1; b < kMembers.size(); ++b)
                EXPECT_GE(std::fabs(seconds(kMembers[a], take) - seconds(kMembers[b], take)), kApart)
                    << kMembers[a] << " and " << kMembers[b] << " take " << take;
}

TEST_F(ShippedSoundsTest, MusicLoopsEndWhereTheyStart) {
    for (const char* music : {"Sounds/se_bgm.mp3", "Sounds/se_randomcard.mp3"}) {
        const LoopSeam seam = loopSeam(sound(music), kRate);
        std::printf("%s  seam jump %.4f  steps %.4f | %.4f  levels %.4f | %.4f\n", music, seam.jump, seam.stepBefore,
                    seam.stepAfter, seam.levelBefore, seam.levelAfter);
        SCOPED_TRACE(music);
        // The step across the seam is no larger than the steps beside it...
        EXPECT_LE(seam.jump, 3 * std::min(seam.stepBefore, seam.stepAfter));
        // ...and the sound is as loud on both sides: no fade to silence, no attack at the seam.
        ASSERT_GT(seam.levelBefore, 0.0);
        EXPECT_GE(seam.levelAfter / seam.levelBefore, 0.5);
        EXPECT_LE(seam.levelAfter / seam.levelBefore, 2.0);
    }
}

}  // namespace
