#include "hosts/android/PlatformLogSink.h"

// The engine writes to stderr until a sink is set; a desktop JVM shows it.
void PlatformLogSink::install() {}
