// Linked into the sanitized test programs only: the sanitizers read these defaults at start-up,
// before main, so a test program behaves the same under CTest and when it is run by hand. The
// environment's ASAN_OPTIONS, UBSAN_OPTIONS and TSAN_OPTIONS still override them. Each program
// carries all of them; a sanitizer that is not in the program never asks for its own.

extern "C" const char* __asan_default_options()
{
    return "detect_leaks=1";
}

extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

// The first race ends the program with a failure, instead of a report in a passing run's output.
extern "C" const char* __tsan_default_options()
{
    return "halt_on_error=1:exitcode=66:second_deadlock_stack=1";
}
