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

// ThreadSanitizer sees the memory accesses of the system's uninstrumented libraries but not
// their locks, so their own threads (Qt's, glib's, fontconfig's) look racy to it. Only reports
// whose racing access is inside one of those libraries are dropped (race_top matches the top
// frame only), so a race in our code is still reported when a library is further down its stack.
extern "C" const char* __tsan_default_suppressions()
{
    return "race_top:libQt6Core.so\n"
           "race_top:libQt6Gui.so\n"
           "race_top:libQt6Widgets.so\n"
           "race_top:libQt6DBus.so\n"
           "race_top:libqoffscreen.so\n"
           "race_top:libglib-2.0.so\n"
           "race_top:libgobject-2.0.so\n"
           "race_top:libfontconfig.so\n"
           "race_top:libfreetype.so\n"
           "called_from_lib:libfontconfig.so\n"
           "called_from_lib:libglib-2.0.so\n";
}
