#pragma once

// One QApplication for a whole widget test executable (offscreen), made on first use on the
// main thread and kept until the process ends.

class QApplication;

namespace mondreltest {

QApplication& ensureQtApplication();

} // namespace mondreltest
