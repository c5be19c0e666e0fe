#pragma once
// The source browser: the frame on the left of the window where the user
// finds the list to convert, a drive, a folder on it and a file in that
// folder. Each drive keeps the folder last shown on it for the rest of the run.

#include "consoles/Consoles.h"

#include <QGroupBox>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace quv {

class DirectoryTree;
class DriveList;
class FileList;

class SourceBrowser final : public QGroupBox {
    Q_OBJECT

public:
    explicit SourceBrowser(QWidget* parent = nullptr);

    // Offers `drives` and shows the process's current directory, on the
    // drive that holds it.
    void ShowDrives(const QStringList& drives);
    // Lists only the files `direction` converts.
    void ShowFilesFor(Direction direction);
    // Shows the folder that holds `filePath` and chooses the file, when the
    // file list shows it.
    void BrowseToFile(const QString& filePath);

    // The folder shown, and the name of the file chosen in it (empty when none is).
    QString Directory() const;
    QString ChosenFile() const;

    // The drive list, the folder tree and the file list, in the order Tab visits them.
    QList<QWidget*> Controls() const;

private:
    void DriveChosen(int index);
    void FolderShown(const QString& path);
    void FolderChosen(const QString& path);
    // The drive the drive list offers for `path`, added to the list when it was not there.
    QString DriveFor(const QString& path);
    void ShowDrive(const QString& drive, const QString& path);

    DriveList* driveList_ = nullptr;
    DirectoryTree* folderTree_ = nullptr;
    FileList* fileList_ = nullptr;

    QString currentDrive_;
    // The directory last shown on each drive in this run.
    QHash<QString, QString> lastDirectory_;
};

}  // namespace quv
