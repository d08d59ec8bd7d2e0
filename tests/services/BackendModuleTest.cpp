// Backends built as modules: the program's modules open and make their
// service; a missing module or entry point is a log line and no service.
#include <gtest/gtest.h>

#include <cstdlib>

#include "backends/module/BackendModule.h"
#include "engine/base/Log.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/HttpClient.h"
#include "engine/services/Platform.h"

namespace {

using engine::BackendModule;

TEST(BackendModuleTest, TheProgramsModulesMakeTheirServices) {
    // SDL's dummy driver plays to no device, so the test runs on machines without sound. It has to
    // be set before the module opens its audio.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Platform::reset();  // the audio module reads through the program's Platform::files()
    auto audio = BackendModule::make<engine::AudioEngine>(VELUNE_AUDIO_MODULE, "velune_make_audio_engine");
    ASSERT_NE(audio, nullptr);
    // A few calls through the interface show that an object made inside the module works from the
    // program's side.
    audio->setEffectsVolume(0.5f);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->end();
    // Only looks the name up in the module; the function is not called here.
    EXPECT_NE(BackendModule::openEntryPoint(VELUNE_AUDIO_MODULE, "velune_audio_thread_end"), nullptr);
    auto http = BackendModule::make<engine::HttpClient>(VELUNE_HTTP_MODULE, "velune_make_http_client");
    ASSERT_NE(http, nullptr);
    // Pumping with no request under way has to be harmless.
    http->pump();
    http->shutdown();
}

TEST(BackendModuleTest, AMissingModuleOrEntryPointIsLoggedAndMakesNothing) {
    struct Case {
        std::string path;
        const char* entryPoint;
        const char* logged;
    };
    // The first path has no file; the second module opens but lacks the entry point. Both log
    // lines must name the path, so that the reader knows which module failed.
    const Case cases[] = {
        {"/nonexistent/velune-audio-sdl-mixer.so", "velune_make_audio_engine", "not loaded"},
        {VELUNE_AUDIO_MODULE, "velune_make_nothing", "has no velune_make_nothing"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a line from the first cannot satisfy the second.
        engine::LogCapture log;
        EXPECT_EQ(BackendModule::make<engine::AudioEngine>(c.path, c.entryPoint), nullptr) << c.path;
        EXPECT_TRUE(log.contains(c.logged)) << c.path;
        EXPECT_TRUE(log.contains(c.path)) << c.path;
    }
    engine::LogCapture quiet;
    // Looking up an entry point is quiet on failure: the log lines above come from make(), and a
    // caller of openEntryPoint() has to check for null itself.
    EXPECT_EQ(BackendModule::openEntryPoint("/nonexistent/velune-http-curl.so", "velune_make_http_client"), nullptr);
    EXPECT_TRUE(quiet.lines().empty());
}

TEST(BackendModuleTest, AFileBesideTheProgramIsInTheProgramsFolder) {
    const std::string path = BackendModule::besideProgram("velune-http-curl.so");
    // The last slash stands directly before the file name, 20 characters from the end for this
    // name of 19, so no other folder comes in between.
    EXPECT_EQ(path.rfind('/'), path.size() - std::string("velune-http-curl.so").size() - 1);
    EXPECT_NE(path.find("services"), std::string::npos);  // this test program's own folder
}

}  // namespace
