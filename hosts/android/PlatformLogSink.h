#pragma once
// Sends the log where the platform keeps it. The build picks the
// implementation: the Android log in an Android build, stderr (the engine's
// default) everywhere else.
class PlatformLogSink {
public:
    static void install();
};
