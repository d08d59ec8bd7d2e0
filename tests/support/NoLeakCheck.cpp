// Linked into the sanitizer build of test programs that load Mesa's GL
// driver: LeakSanitizer now and then crashes at exit on the driver's dynamic
// thread-local storage. Address and undefined-behaviour checks stay.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
