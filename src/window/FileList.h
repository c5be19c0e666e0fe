#pragma once
// File1: the files of one directory whose names match a pattern.

#include <QFileSystemWatcher>
#include <QList>
#include <QListWidget>
#include <QRegularExpression>
#include <QString>

namespace quv {

// Whether `name` matches `pattern` ("*.txt", or several joined by ";"),
// letter case ignored: "*.txt" takes GAME.TXT as well as game.txt.
bool MatchesPattern(const QString& name, const QString& pattern);

class FileList final : public QListWidget {
    Q_OBJECT

public:
    explicit FileList(QWidget* parent = nullptr);

    QString Path() const { return path_; }
    QString Pattern() const { return pattern_; }
    // Each re-reads the list; the selection is dropped.
    void SetPath(const QString& path);
    void SetPattern(const QString& pattern);

    // The selected file's name without its directory; empty when none is selected.
    QString FileName() const;
    // Selects `name` when the list shows it.
    bool SelectFile(const QString& name);

protected:
    // The file the list points at is the file chosen: whatever makes an item
    // current (a key, a click, the focus coming in by keyboard) selects it,
    // and nothing unselects the current item but another becoming current.
    // So what is drawn and read out as the list's item is what a start takes.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    void focusInEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    void Reread();
    // Files come and go while the list is shown (a conversion writes one);
    // the list follows and keeps the selected name.
    void DirectoryChanged();

    QString path_;
    QString pattern_;
    QList<QRegularExpression> patternParts_;
    QFileSystemWatcher watcher_;
};

}  // namespace quv
