#pragma once
// MainScr: the program's one window. Browse to a list on the left, choose the
// console and the direction on the right, and start; while a conversion runs
// the exit button stops it.

#include "app/Conversion.h"
#include "codelist/ConversionHost.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>

class QGroupBox;
class QMimeData;
class QPushButton;
class QRadioButton;
class QStandardItemModel;

namespace quv {

class SourceBrowser;

class MainScr final : public QWidget, public ConversionHost {
    Q_OBJECT

public:
    // `drives` are what Drive1 offers; the browser starts in the process's
    // current directory, on the drive that holds it.
    explicit MainScr(const QStringList& drives, QWidget* parent = nullptr);
    MainScr();

    // The converters' way up: both run inside the start command.
    bool PollStop() override;
    void Report(const Diagnostic& diagnostic) override;
    // The one message box: the text and an OK button.
    void ShowMessage(std::u16string_view text);

    // Browses to `filePath` and selects it, as a drop of that file does.
    void BrowseToFile(const QString& filePath);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateForm();
    void CreateSourceFrame();
    void CreateMachineFrame();
    void CreateDirectionFrame();
    void CreateCommands();
    void CreateCharTable();
    void SetTabOrder();
    void Connect();
    void FormLoad(const QStringList& drives);

    // The window's event handlers.
    void FunctionSelectClick(int index);
    void Command1Click(int index);

    // Conversion control.
    void StartCommand();
    void StopOrExitCommand();
    Machine ChosenMachine() const;
    Direction ChosenDirection() const;

    void ShowMessage(const QString& text);
    // Sets a button's caption and the name a screen reader gives it.
    static void SetCaption(QPushButton* button, const QString& caption);
    QString DroppedFile(const QMimeData* mime) const;

    QGroupBox* Frame1 = nullptr;
    SourceBrowser* sourceBrowser_ = nullptr;
    QGroupBox* Frame3 = nullptr;
    std::array<QRadioButton*, 2> MachineSelect{};
    std::array<QRadioButton*, 2> FunctionSelect{};
    std::array<QPushButton*, 2> Command1{};
    // The character table, a list that is no control: the converters' and the
    // tests', never shown, and so not in what a screen reader finds.
    QStandardItemModel* ChrTbl = nullptr;

    bool Converting = false;
    bool StopRequested = false;
    // The window was closed while a conversion ran: end once the converter returns.
    bool closeRequested_ = false;
};

}  // namespace quv
