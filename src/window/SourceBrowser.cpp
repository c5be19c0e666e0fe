#include "window/SourceBrowser.h"

#include "window/Accessibility.h"
#include "window/DirectoryTree.h"
#include "window/Drives.h"
#include "window/FileList.h"
#include "window/FormLayout.h"
#include "window/MessageBox.h"
#include "window/WindowTexts.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>

namespace quv {
namespace {

// A folder a directory tree can be shown at.
bool IsBrowsable(const QString& path)
{
    const QFileInfo folder(path);
    return folder.isDir() && folder.isReadable() && folder.isExecutable();
}

QString WithPath(const QString& message, const QString& path)
{
    return message + u'\n' + QDir::toNativeSeparators(path);
}

}  // namespace

SourceBrowser::SourceBrowser(QWidget* parent) : QGroupBox(WindowTexts::SourceFrame, parent)
{
    driveList_ = Place(new DriveList(this), "Drive1", TwipsRect(120, 240, 2295, 300));
    folderTree_ = Place(new DirectoryTree(this), "Dir1", TwipsRect(120, 600, 2295, 1290));
    fileList_ = Place(new FileList(this), "File1", TwipsRect(120, 2040, 2295, 1320));
    // Names for a screen reader: the list that drops down from the drive
    // list and the tree's one column (whose header is not shown) are named too.
    driveList_->setAccessibleName(WindowTexts::DriveName);
    driveList_->view()->setAccessibleName(WindowTexts::DriveName);
    folderTree_->setAccessibleName(WindowTexts::FolderName);
    folderTree_->setHeaderLabel(WindowTexts::FolderName);
    fileList_->setAccessibleName(WindowTexts::FileName);

    connect(driveList_, &QComboBox::activated, this, &SourceBrowser::DriveChosen);
    connect(folderTree_, &DirectoryTree::PathChanged, this, &SourceBrowser::FolderShown);
    connect(folderTree_, &DirectoryTree::DirectoryChosen, this, &SourceBrowser::FolderChosen);
}

void SourceBrowser::ShowDrives(const QStringList& drives)
{
    for (const QString& drive : drives) {
        driveList_->addItem(QDir::toNativeSeparators(drive), drive);
    }
    const QString current = QDir::currentPath();
    ShowDrive(DriveFor(current), current);
}

void SourceBrowser::ShowFilesFor(Direction direction)
{
    fileList_->SetPattern(direction == Direction::TxtToBin ? WindowTexts::TxtPattern : WindowTexts::BinPattern);
}

void SourceBrowser::BrowseToFile(const QString& filePath)
{
    const QFileInfo file(filePath);
    const QString directory = file.absolutePath();
    ShowDrive(DriveFor(directory), directory);
    fileList_->SelectFile(file.fileName());
}

QString SourceBrowser::Directory() const
{
    return fileList_->Path();
}

QString SourceBrowser::ChosenFile() const
{
    return fileList_->FileName();
}

QList<QWidget*> SourceBrowser::Controls() const
{
    return {driveList_, folderTree_, fileList_};
}

void SourceBrowser::DriveChosen(int index)
{
    const QString drive = driveList_->itemData(index).toString();
    // Back to where the user left this drive, or as near to it as still exists.
    QString target = lastDirectory_.value(drive, drive);
    while (target != drive && !IsBrowsable(target)) {
        const QString parent = QFileInfo(target).absolutePath();
        target = parent != target ? parent : drive;
    }
    if (!IsBrowsable(target)) {
        driveList_->setCurrentIndex(driveList_->findData(currentDrive_));
        ShowMessage(this, WithPath(WindowTexts::DriveUnreadable, drive));
        return;
    }
    ShowDrive(drive, target);
}

void SourceBrowser::FolderShown(const QString& path)
{
    lastDirectory_.insert(currentDrive_, path);
    fileList_->SetPath(path);
}

void SourceBrowser::FolderChosen(const QString& path)
{
    if (IsBrowsable(path)) {
        folderTree_->ShowPath(folderTree_->Root(), path);
        return;
    }
    // The tree is still inside the click that chose the folder; put it back
    // and speak once that click is over.
    QMetaObject::invokeMethod(
        this,
        [this, path] {
            folderTree_->ShowPath(folderTree_->Root(), folderTree_->Path());
            ShowMessage(this, WithPath(WindowTexts::FolderUnreadable, path));
        },
        Qt::QueuedConnection);
}

QString SourceBrowser::DriveFor(const QString& path)
{
    QStringList offered;
    for (int i = 0; i < driveList_->count(); ++i) {
        offered += driveList_->itemData(i).toString();
    }
    QString drive = DriveHolding(path, offered);
    if (drive.isEmpty()) {
        // Every path lies on some drive, even one the list did not know.
        drive = QDir(path).rootPath();
        driveList_->insertItem(0, QDir::toNativeSeparators(drive), drive);
    }
    return drive;
}

void SourceBrowser::ShowDrive(const QString& drive, const QString& path)
{
    currentDrive_ = drive;
    driveList_->setCurrentIndex(driveList_->findData(drive));
    folderTree_->ShowPath(drive, path);
}

}  // namespace quv
