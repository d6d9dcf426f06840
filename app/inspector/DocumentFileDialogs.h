#pragma once

// The open and save panels: window-modal file dialogs, answered through a completion. The
// save panel always writes native documents (the name gets ".mondrel").
//
// Tests install a chooser, which answers at once in place of a person.

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

class DocumentFileDialogs {
public:
    enum class Kind { Open, Save, AddImage, ImportSVG, Export, EmbeddedDocument, Movie };
    using Chooser = std::function<std::vector<std::string>(Kind kind, const std::string& suggestedName)>;

    // Chosen files; empty when cancelled.
    static void runOpenPanel(QWidget* window, std::function<void(std::vector<std::string>)> completion);
    static void runSavePanel(QWidget* window, const std::string& suggestedName,
                             std::function<void(std::optional<std::string>)> completion);

    // One existing file of the kinds the filter names, for placing on a canvas; the message
    // is the panel's title. Empty when cancelled.
    static void runPlacementPanel(QWidget* window, Kind kind, const std::string& message, const std::string& nameFilter,
                                  std::function<void(std::optional<std::string>)> completion);

    // A file to write with the one extension given (appended when the chosen name lacks it);
    // none when cancelled.
    static void runExportPanel(QWidget* window, const std::string& suggestedName, const std::string& extension,
                               std::function<void(std::optional<std::string>)> completion);
    // The save panel of an export: opened in the folder with the name proposed; with an
    // extension, only files of it are offered and a chosen name that does not end in it (in
    // any case) gets it appended. A chooser receives the folder and name joined as one path.
    struct ExportPanelRequest {
        std::string directory;
        std::string proposedName;
        std::optional<std::string> allowedExtension;
        std::string formatName;
        std::string message;
    };
    static void runExportPanel(QWidget* window, const ExportPanelRequest& request,
                               std::function<void(std::optional<std::string>)> completion);

    static void setChooserForTesting(Chooser chooser);

    // A file dialog's name filter: the localised name of the kind (a key of the application's
    // table) and its patterns, as "Images (*.png *.jpg)".
    static std::string nameFilter(const char* kindNameKey, const std::string& patterns);
    // Documents of ours, in either case of the extension.
    static std::string mondrelDocumentsFilter();
};
