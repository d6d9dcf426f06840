/*
 * Runs the panels for opening, saving, placing and exporting files and hands the chosen paths to a
 * completion. Each panel first looks for an installed chooser and, if there is one, completes
 * before it returns; otherwise it opens a dialog without blocking and completes when that
 * finishes. Cancelling still completes, with an empty list or no path. Save and export correct the
 * file extension on both routes.
 */
#include "app/inspector/DocumentFileDialogs.h"
#include "app/inspector/LocalizedText.h"

#include <QFileDialog>

#include <cctype>

namespace {

// One function object shared by all panels. It starts out empty, which the panels read as a
// request for the real dialog.
DocumentFileDialogs::Chooser& chooser()
{
    static DocumentFileDialogs::Chooser instance;
    return instance;
}

QString openFilter()
{
    // Two semicolons separate the entries of a Qt filter list. The first entry is the one the
    // dialog starts with, so the application's own documents lead.
    return QString::fromStdString(
        DocumentFileDialogs::mondrelDocumentsFilter() + ";;" +
        DocumentFileDialogs::nameFilter("_DocumentFileDialogs_Images", "*.png *.jpg *.jpeg *.gif *.tif *.tiff *.webp *.heic") +
        ";;" + DocumentFileDialogs::nameFilter("_DocumentFileDialogs_SVGImages", "*.svg") + ";;" +
        DocumentFileDialogs::nameFilter("_DocumentFileDialogs_AllFiles", "*"));
}

} // namespace

std::string DocumentFileDialogs::nameFilter(const char* kindNameKey, const std::string& patterns)
{
    // Qt takes the patterns from the parentheses: the name Pictures with the pattern *.svg becomes
    // "Pictures (*.svg)".
    return localizedAppString(kindNameKey) + " (" + patterns + ")";
}

std::string DocumentFileDialogs::mondrelDocumentsFilter()
{
    // Both spellings are listed for file dialogs that tell upper from lower case.
    return nameFilter("_DocumentFileDialogs_MondrelDocuments", "*.mondrel *.MONDREL");
}

void DocumentFileDialogs::runOpenPanel(QWidget* window, std::function<void(std::vector<std::string>)> completion)
{
    if (chooser()) {
        // Here the completion runs before this method returns, with a dialog only later; callers
        // have to cope with both orders.
        completion(chooser()(Kind::Open, {}));
        return;
    }
    auto* dialog = new QFileDialog(window, localizedAppText("_DocumentFileDialogs_OpenTitle"), QString(), openFilter());
    // The dialog deletes itself, but only back in the event loop, so the finished handler can
    // still read its files.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    // Window modality needs a parent window to block; without one the dialog blocks the whole
    // application.
    dialog->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    // This signal comes for accepting and cancelling alike, so the completion also hears of a
    // cancel, as an empty list.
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
    auto withExtension = [](std::string path) -> std::optional<std::string> {
        if (path.empty())
            return std::nullopt;
        const auto dot = path.find_last_of('.');
        const auto slash = path.find_last_of('/');
        // A dot counts only after the last slash. For "a.b/plan" the extension is empty and the
        // result is "a.b/plan.mondrel"; "plan.MONDREL" stays as it is, and "plan.txt" becomes
        // "plan.txt.mondrel".
        std::string extension = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(dot + 1) : "";
        for (auto& c : extension)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (extension != "mondrel")
            path += ".mondrel";
        return path;
    };
    if (chooser()) {
        const auto chosen = chooser()(Kind::Save, suggestedName);
        completion(chosen.empty() ? std::nullopt : withExtension(chosen.front()));
        return;
    }
    auto* dialog = new QFileDialog(window, localizedAppText("_DocumentFileDialogs_SaveTitle"), QString::fromStdString(suggestedName),
                                   QString::fromStdString(nameFilter("_DocumentFileDialogs_MondrelDocument", "*.mondrel")));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // The dialog completes a name that has no suffix; the check on finishing also covers a name
    // with a different one.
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

void DocumentFileDialogs::runPlacementPanel(QWidget* window, Kind kind, const std::string& message,
                                            const std::string& nameFilter,
                                            std::function<void(std::optional<std::string>)> completion)
{
    // The kind reaches only the chooser; the dialog is told apart by its message and filter. The
    // path is handed on unchanged, since an existing file is picked.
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

void DocumentFileDialogs::runExportPanel(QWidget* window, const ExportPanelRequest& request,
                                         std::function<void(std::optional<std::string>)> completion)
{
    // The extension is copied into the lambda because the dialog finishes after this method has
    // returned, when the caller's request may be gone.
    auto withExtension = [extension = request.allowedExtension](std::string path) -> std::optional<std::string> {
        if (path.empty())
            return std::nullopt;
        if (!extension)
            return path;
        const auto slash = path.find_last_of('/');
        const auto dot = path.find_last_of('.');
        // A name that only starts with a dot has no extension here: with "png" wanted, "/out/.png"
        // becomes "/out/.png.png". Without a slash in the path any dot counts.
        std::string current = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1) ? path.substr(dot + 1) : "";
        std::string wanted = *extension;
        for (auto& c : current)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (auto& c : wanted)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The comparison ignores case, but the extension is appended as the request spells it: for
        // "PNG", "a.png" stays and "a.jpg" becomes "a.jpg.PNG".
        if (current != wanted)
            path += "." + *extension;
        return path;
    };
    if (chooser()) {
        // The chooser gets folder and name as one path, such as "/out/a.png"; without a folder it
        // gets the name alone.
        const std::string suggested =
            request.directory.empty() ? request.proposedName : request.directory + "/" + request.proposedName;
        const auto chosen = chooser()(Kind::Export, suggested);
        completion(chosen.empty() ? std::nullopt : withExtension(chosen.front()));
        return;
    }
    QString filter = QString::fromStdString(nameFilter("_DocumentFileDialogs_AllFiles", "*"));
    // A known extension replaces the filter for all files. Without a format name the extension
    // stands in for it, as in "png (*.png)".
    if (request.allowedExtension)
        filter = QString::fromStdString(request.formatName.empty() ? *request.allowedExtension : request.formatName) +
                 QString(" (*.%1)").arg(QString::fromStdString(*request.allowedExtension));
    auto* dialog = new QFileDialog(window, request.message.empty() ? localizedAppText("_DocumentFileDialogs_ExportTitle")
                                                                   : QString::fromStdString(request.message),
                                   QString::fromStdString(request.directory), filter);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    if (request.allowedExtension)
        dialog->setDefaultSuffix(QString::fromStdString(*request.allowedExtension));
    // The folder was given to the constructor, so the proposed name is preselected inside it.
    if (!request.proposedName.empty())
        dialog->selectFile(QString::fromStdString(request.proposedName));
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

void DocumentFileDialogs::setChooserForTesting(Chooser chooser_)
{
    // Takes effect for all panels at once and stays until replaced; an empty function brings the
    // real dialogs back.
    chooser() = std::move(chooser_);
}

void DocumentFileDialogs::runExportPanel(QWidget* window, const std::string& suggestedName, const std::string& extension,
                                         std::function<void(std::optional<std::string>)> completion)
{
    ExportPanelRequest request;
    request.proposedName = suggestedName;
    // An empty extension has to leave the field unset, which lets any name through. Set to an
    // empty string it would count as a wanted extension, and "a.txt" would come out as "a.txt.".
    if (!extension.empty())
        request.allowedExtension = extension;
    runExportPanel(window, request, std::move(completion));
}
