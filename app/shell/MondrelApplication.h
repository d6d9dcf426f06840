#pragma once

// What the program does from start to end: parses the command line, hands files to a running
// instance or becomes the running one, starts up, runs the Qt event loop, shuts down.
//
//   Mondrel [FILE...]
//   Mondrel --screenshot PNG [DOCUMENT]   writes the document window after its first frame
//                                         (a new document without DOCUMENT) and quits

#include <optional>
#include <string>
#include <vector>

struct MondrelCommandLine {
    std::vector<std::string> files;
    std::optional<std::string> screenshotPath;
    // Writes the start-up window (samples in front, thumbnails drawn) instead of a document.
    bool screenshotOfStartupWindow = false;
    std::optional<std::string> error;

    static MondrelCommandLine parse(int argc, char** argv);
};

int mondrelApplicationMain(int argc, char** argv);
