// Linked into the sanitized test programs only: the sanitizers read these defaults at start-up,
// before main, so a test program behaves the same under CTest and when it is run by hand. The
// environment's ASAN_OPTIONS and UBSAN_OPTIONS still override them.

extern "C" const char* __asan_default_options()
{
    return "detect_leaks=1";
}

extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}
