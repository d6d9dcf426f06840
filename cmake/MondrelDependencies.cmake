# Every library comes from Debian; see scripts/packages.txt.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(TBB REQUIRED)
find_package(Freetype REQUIRED)
find_package(Fontconfig REQUIRED)
find_package(harfbuzz QUIET)
find_package(ICU REQUIRED COMPONENTS uc i18n data)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(GIF REQUIRED)
find_package(TIFF REQUIRED)
find_package(ZLIB REQUIRED)
find_package(LibXml2 REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
# The application, the view code and platform/qt; Test only for the widget tests; Svg for the
# export preview and the tests that read exported SVG back; DBus for the colour picker's screen
# pipette (the desktop portal); PrintSupport for the print dialog and its preview; Quick, Quick3D
# and QuickWidgets for the showroom's 3-D view (platform/qt/scene3d only).
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Network Svg DBus Test PrintSupport Qml Quick Quick3D QuickWidgets)
# Printed pages go to the printer as one PDF through CUPS.
find_package(Cups REQUIRED)

# The machine-learning runtime (platform/ml) and the tests that compare with it.
find_package(Torch REQUIRED)
# Model metadata, tokenizer vocabularies and the model catalogue are JSON.
find_package(nlohmann_json 3.11 REQUIRED)

pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo cairo-pdf cairo-ps)
pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
pkg_check_modules(POPPLER_GLIB REQUIRED IMPORTED_TARGET poppler-glib)
pkg_check_modules(POLYCLIPPING REQUIRED IMPORTED_TARGET polyclipping)
pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET libwebp libwebpdemux libwebpmux)
pkg_check_modules(HEIF REQUIRED IMPORTED_TARGET libheif)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)

if(MONDREL_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(MONDREL_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
