#pragma once

// Pictures of widgets for a person to look at: written only when MONDREL_TEST_PICTURES names a
// folder (run the tests under xvfb-run with QT_QPA_PLATFORM=xcb for real fonts and windows).

#include "tests/support/TestOutput.h"

#include <QImage>
#include <QString>

#include <cstdlib>
#include <string>

namespace canvasqttest {

inline void writePictureIfAsked(const QImage& picture, const std::string& name)
{
    const char* folder = mondrel::test::keptPicturesFolder();
    if (!folder || !*folder || picture.isNull())
        return;
    picture.save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
}

} // namespace canvasqttest
