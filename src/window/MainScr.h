#pragma once
// MainScr: the program's one window. Browse to a list on the left, choose the
// console and the direction on the right, and start; while a conversion runs
// the exit button stops it. The form lays out its pieces and wires them: the
// source browser (SourceBrowser) and the conversion control (ConversionControl).

#include "consoles/Consoles.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class QGroupBox;
class QMimeData;
class QPushButton;
class QRadioButton;
class QStandardItemModel;

namespace quv {

class ConversionControl;
class SourceBrowser;

class MainScr final : public QWidget {
    Q_OBJECT

public:
    // `drives` are what the drive list offers; the browser starts in the
    // process's current directory, on the drive that holds it.
    explicit MainScr(const QStringList& drives, QWidget* parent = nullptr);
    MainScr();

    // Browses to `filePath`, selects it and chooses the direction its name
    // asks for, as a drop of that file does.
    void BrowseToFile(const QString& filePath);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateForm();
    void CreateSourceBrowser();
    void CreateMachineFrame();
    void CreateDirectionFrame();
    void CreateCommands();
    void CreateCharTable();
    void SetTabOrder();
    void Connect();
    void FormLoad(const QStringList& drives);

    void Start();
    Machine ChosenMachine() const;
    Direction ChosenDirection() const;
    QString DroppedFile(const QMimeData* mime) const;

    SourceBrowser* sourceBrowser_ = nullptr;
    QGroupBox* machineFrame_ = nullptr;
    QRadioButton* playstationOption_ = nullptr;
    QRadioButton* saturnOption_ = nullptr;
    QGroupBox* directionFrame_ = nullptr;
    QRadioButton* txtToBinOption_ = nullptr;
    QRadioButton* binToTxtOption_ = nullptr;
    QPushButton* startButton_ = nullptr;
    QPushButton* exitButton_ = nullptr;
    // The character table, a list that is no control: the converters' and the
    // tests', never shown, and so not in what a screen reader finds.
    QStandardItemModel* charTable_ = nullptr;

    ConversionControl* conversionControl_ = nullptr;
};

}  // namespace quv
