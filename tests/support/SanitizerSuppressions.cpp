// Linked into every test executable.

// x265 (behind HEIF encoding) keeps a few process-wide allocations, its primitive tables, that
// it never frees; they are not ours and do not grow with use. LeakSanitizer asks this hook for
// suppressions; without a sanitizer nothing calls it.
// fontconfig, asked by Qt for the widget tests' fonts, keeps its configuration the same way.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libx265.so\n"
           "leak:libfontconfig.so\n";
}
