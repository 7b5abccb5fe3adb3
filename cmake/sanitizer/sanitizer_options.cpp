// Built into every program of the sanitizer build (QUINTOVA_SANITIZE), so
// that a test run by CTest, by hand or as a child of another test stops on
// the same faults. Options given in ASAN_OPTIONS, UBSAN_OPTIONS or
// LSAN_OPTIONS still override these.

extern "C" {

// Undefined behaviour fails the program, as a memory fault does, instead of
// printing a line that a passing test hides.
__attribute__((visibility("default"), used)) const char *__ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}

// Leaks of the system's libraries are listed, each with its reason, in the
// suppressions file beside this one.
__attribute__((visibility("default"), used)) const char *__lsan_default_options()
{
    return "suppressions=" QUINTOVA_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

} // extern "C"
