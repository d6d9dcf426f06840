/*
 * Asks the user for file paths to open, save, place or export, and hands the answer to a
 * completion function. Each panel first looks at a shared chooser function: if one is set, it
 * answers on the spot and no dialog appears. Otherwise a QFileDialog is opened without blocking,
 * and its finished signal delivers the answer later. Callers must therefore cope with the
 * completion running either before or after the panel function returns.
 */
#include "app/shell/DocumentFileDialogs.h"

#include <QFileDialog>

namespace {

// The one chooser the panels share, created empty on first use. Empty means that real dialogs are
// shown.
DocumentFileDialogs::Chooser& chooser()
{
    static DocumentFileDialogs::Chooser instance;
    return instance;
}

// Qt splits this text at each double semicolon into the choices of the type list and starts with
// the first one.
const char* kOpenFilter = "Mondrel Documents (*.mondrel *.MONDREL);;Images (*.png *.jpg *.jpeg *.gif *.tif *.tiff *.webp *.heic);;"
                          "SVG Images (*.svg);;All Files (*)";
const char* kSaveFilter = "Mondrel Document (*.mondrel)";

} // namespace

// The completion gets the chosen paths, or an empty list if the user cancels.
void DocumentFileDialogs::runOpenPanel(QWidget* window, std::function<void(std::vector<std::string>)> completion)
{
    if (chooser()) {
        completion(chooser()(Kind::Open, {}));
        return;
    }
    auto* dialog = new QFileDialog(window, "Open", QString(), kOpenFilter);
    // Nobody else deletes the dialog. Qt defers the deletion to the event loop, so the finished
    // handler can still read the selected files.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    // With a window, the dialog blocks that window and leaves unrelated ones usable; without one,
    // it has to block the whole application.
    dialog->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    // The finished signal comes for cancelling as well as accepting, so the caller is told in both
    // cases.
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, completion](int result) {
        std::vector<std::string> files;
        if (result == QDialog::Accepted)
            for (const QString& file : dialog->selectedFiles())
                files.push_back(file.toStdString());
        completion(files);
    });
    dialog->open();
}

void DocumentFileDialogs::runSavePanel(QWidget* window, const std::string& suggestedName,
                                       std::function<void(std::optional<std::string>)> completion)
{
    // Ensures the document extension by adding, not replacing: "plan" becomes "plan.mondrel" and
    // "plan.png" becomes "plan.png.mondrel", while "Plan.MONDREL" stays as it is. An empty path
    // counts as no choice.
    auto withExtension = [](std::string path) -> std::optional<std::string> {
        if (path.empty())
            return std::nullopt;
        const auto dot = path.find_last_of('.');
        const auto slash = path.find_last_of('/');
        // A dot counts only after the last slash. In "/a.b/plan" the dot is at 2 and the slash at
        // 4, so the extension is empty.
        std::string extension = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(dot + 1) : "";
        // std::tolower is undefined for negative values, which the bytes of non-ASCII names are
        // where char is signed; hence the cast.
        for (auto& c : extension)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (extension != "mondrel")
            path += ".mondrel";
        return path;
    };
    if (chooser()) {
        // The chooser's answer goes through withExtension like a dialog's, so both ways give the
        // same names.
        const auto chosen = chooser()(Kind::Save, suggestedName);
        completion(chosen.empty() ? std::nullopt : withExtension(chosen.front()));
        return;
    }
    auto* dialog = new QFileDialog(window, "Save", QString::fromStdString(suggestedName), kSaveFilter);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // The dialog completes a bare name by itself; withExtension then deals with names that end in
    // something else.
    dialog->setDefaultSuffix("mondrel");
    dialog->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, completion, withExtension](int result) {
        if (result != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
            completion(std::nullopt);
            return;
        }
        completion(withExtension(dialog->selectedFiles().front().toStdString()));
    });
    dialog->open();
}

// Asks for one existing file and passes its path on unchanged. The kind matters only to the
// chooser, the message and filter only to the dialog.
void DocumentFileDialogs::runPlacementPanel(QWidget* window, Kind kind, const std::string& message,
                                            const std::string& nameFilter,
                                            std::function<void(std::optional<std::string>)> completion)
{
    if (chooser()) {
        const auto chosen = chooser()(kind, {});
        completion(chosen.empty() ? std::nullopt : std::optional<std::string>(chosen.front()));
        return;
    }
    auto* dialog = new QFileDialog(window, QString::fromStdString(message), QString(), QString::fromStdString(nameFilter));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, completion](int result) {
        if (result != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
            completion(std::nullopt);
            return;
        }
        completion(dialog->selectedFiles().front().toStdString());
    });
    dialog->open();
}

// The extension is expected without its dot. If it is empty, the name is left as the user typed
// it.
void DocumentFileDialogs::runExportPanel(QWidget* window, const std::string& suggestedName, const std::string& extension,
                                         std::function<void(std::optional<std::string>)> completion)
{
    auto withExtension = [extension](std::string path) -> std::optional<std::string> {
        if (path.empty())
            return std::nullopt;
        const auto dot = path.find_last_of('.');
        const auto slash = path.find_last_of('/');
        std::string current = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(dot + 1) : "";
        std::string wanted = extension;
        // Both sides are lowered on copies, so "photo.png" satisfies "PNG", whereas "photo.jpg"
        // becomes "photo.jpg.PNG" in the caller's spelling.
        for (auto* text : {&current, &wanted})
            for (auto& c : *text)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!extension.empty() && current != wanted)
            path += "." + extension;
        return path;
    };
    if (chooser()) {
        const auto chosen = chooser()(Kind::Export, suggestedName);
        completion(chosen.empty() ? std::nullopt : withExtension(chosen.front()));
        return;
    }
    // arg() replaces both markers, so "png" gives the filter "*.png (*.png)".
    const QString filter = extension.empty() ? QString("All Files (*)")
                                             : QString("*.%1 (*.%1)").arg(QString::fromStdString(extension));
    auto* dialog = new QFileDialog(window, "Export", QString::fromStdString(suggestedName), filter);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    if (!extension.empty())
        dialog->setDefaultSuffix(QString::fromStdString(extension));
    dialog->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, completion, withExtension](int result) {
        if (result != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
            completion(std::nullopt);
            return;
        }
        completion(withExtension(dialog->selectedFiles().front().toStdString()));
    });
    dialog->open();
}

// The chooser stays in force for later panels until it is replaced. Passing an empty one brings
// the dialogs back.
void DocumentFileDialogs::setChooserForTesting(Chooser chooser_)
{
    chooser() = std::move(chooser_);
}
