#include "window/MainScr.h"

#include "codelist/CharTable.h"
#include "codelist/Messages.h"
#include "window/Accessibility.h"
#include "window/Drives.h"
#include "window/FormLayout.h"
#include "window/MessageBox.h"
#include "window/SourceBrowser.h"
#include "window/WindowTexts.h"

#include "quvconv.xpm"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QUrl>

namespace quv {

MainScr::MainScr() : MainScr(MountedDrives()) {}

MainScr::MainScr(const QStringList& drives, QWidget* parent) : QWidget(parent)
{
    InstallAccessibleInterfaces();
    CreateForm();
    CreateSourceFrame();
    CreateMachineFrame();
    CreateDirectionFrame();
    CreateCommands();
    CreateCharTable();
    SetTabOrder();
    Connect();
    FormLoad(drives);
}

void MainScr::CreateForm()
{
    setObjectName(QStringLiteral("MainScr"));
    setWindowTitle(WindowTexts::Title);
    setWindowIcon(QPixmap(quvconv_xpm));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(Twips(4335), Twips(3705));
    // The layout is fixed in pixels, so the font is too: 12 pixels, the size
    // the layout was drawn for, in a Japanese face where one is installed.
    // A style sheet rule for every widget, because a font set on the window
    // does not reach the lists, which take their font from the platform.
    // Group box captions sit on the frame's top line, so that the frames'
    // contents keep the room the layout gives them.
    setStyleSheet(QStringLiteral(
        "* { font-family: \"IPAPGothic\"; font-size: 12px; }"
        "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 6px; padding: 0px 2px; }"
        "QRadioButton { spacing: 2px; }"));
    move(Twips(1680), Twips(1680));
    setAcceptDrops(true);
}

void MainScr::CreateSourceFrame()
{
    sourceBrowser_ = Place(new SourceBrowser(this), "Frame2", TwipsRect(120, 120, 2535, 3495));
}

void MainScr::CreateMachineFrame()
{
    Frame3 = Place(new QGroupBox(WindowTexts::MachineFrame, this), "Frame3", TwipsRect(2760, 120, 1455, 975));
    MachineSelect[0] = Place(new QRadioButton(WindowTexts::Playstation, Frame3), "MachineSelect_0",
                             TwipsRect(120, 240, 1215, 255));
    MachineSelect[1] = Place(new QRadioButton(WindowTexts::Saturn, Frame3), "MachineSelect_1",
                             TwipsRect(120, 600, 1215, 255));
}

void MainScr::CreateDirectionFrame()
{
    Frame1 = Place(new QGroupBox(WindowTexts::DirectionFrame, this), "Frame1", TwipsRect(2760, 1200, 1455, 975));
    FunctionSelect[0] = Place(new QRadioButton(WindowTexts::TxtToBin, Frame1), "FunctionSelect_0",
                              TwipsRect(120, 240, 1215, 255));
    FunctionSelect[1] = Place(new QRadioButton(WindowTexts::BinToTxt, Frame1), "FunctionSelect_1",
                              TwipsRect(120, 600, 1215, 255));
}

void MainScr::CreateCommands()
{
    Command1[0] = Place(new QPushButton(this), "Command1_0", TwipsRect(2760, 2280, 1455, 615));
    Command1[1] = Place(new QPushButton(this), "Command1_1", TwipsRect(2760, 3000, 1455, 615));
    SetCaption(Command1[0], WindowTexts::Start);
    SetCaption(Command1[1], WindowTexts::Exit);
    // Enter clicks the start button (keyPressEvent), unless the focus is on the
    // other button, which then takes the key itself.
    Command1[0]->setDefault(true);
    Command1[0]->setAutoDefault(true);
    Command1[1]->setAutoDefault(true);
}

void MainScr::CreateCharTable()
{
    // The device's character table, kept with the window as a list of 256
    // entries with their codes. A model, not a widget: a hidden list widget
    // still stood in the accessibility tree, 256 items a screen reader found.
    ChrTbl = new QStandardItemModel(256, 1, this);
    ChrTbl->setObjectName(QStringLiteral("ChrTbl"));
    for (int code = 0; code < 256; ++code) {
        auto* entry = new QStandardItem(QString(QChar(CodeToChar(static_cast<std::uint8_t>(code)))));
        entry->setData(code, Qt::UserRole);
        entry->setFlags(Qt::NoItemFlags);
        ChrTbl->setItem(code, entry);
    }
}

void MainScr::SetTabOrder()
{
    const QList<QWidget*> order = QList<QWidget*>{MachineSelect[0], MachineSelect[1], FunctionSelect[0],
                                                  FunctionSelect[1], Command1[0], Command1[1]} +
                                  sourceBrowser_->Controls();
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

void MainScr::Connect()
{
    for (int index = 0; index < 2; ++index) {
        connect(FunctionSelect[static_cast<std::size_t>(index)], &QRadioButton::toggled, this,
                [this, index](bool selected) {
                    if (selected) {
                        FunctionSelectClick(index);
                    }
                });
        connect(Command1[static_cast<std::size_t>(index)], &QPushButton::clicked, this,
                [this, index] { Command1Click(index); });
    }
}

void MainScr::FormLoad(const QStringList& drives)
{
    Converting = false;
    StopRequested = false;

    MachineSelect[0]->setChecked(true);
    FunctionSelect[0]->setChecked(true);
    sourceBrowser_->ShowFilesFor(ChosenDirection());
    sourceBrowser_->ShowDrives(drives);
    MachineSelect[0]->setFocus();
}

// ---- the browser ------------------------------------------------------------

void MainScr::FunctionSelectClick(int index)
{
    sourceBrowser_->ShowFilesFor(index == 0 ? Direction::TxtToBin : Direction::BinToTxt);
}

void MainScr::BrowseToFile(const QString& filePath)
{
    const QFileInfo file(filePath);
    const bool binary = file.suffix().compare(u"bin", Qt::CaseInsensitive) == 0;
    FunctionSelect[binary ? 1 : 0]->setChecked(true);
    sourceBrowser_->BrowseToFile(filePath);
}

// ---- conversion control -------------------------------------------------------

void MainScr::Command1Click(int index)
{
    if (index == 0) {
        StartCommand();
    } else {
        StopOrExitCommand();
    }
}

Machine MainScr::ChosenMachine() const
{
    return MachineSelect[0]->isChecked() ? Machine::Playstation : Machine::Saturn;
}

Direction MainScr::ChosenDirection() const
{
    return FunctionSelect[0]->isChecked() ? Direction::TxtToBin : Direction::BinToTxt;
}

void MainScr::StartCommand()
{
    if (Converting) {
        return;  // a click or Enter that reached us from inside PollStop
    }
    // Nothing starts without a file the chosen direction can read.
    const QString fileName = sourceBrowser_->ChosenFile();
    if (fileName.isEmpty()) {
        ShowMessage(WindowTexts::NoFileSelected);
        return;
    }
    const QString extension = ChosenDirection() == Direction::TxtToBin ? QStringLiteral(".txt") : QStringLiteral(".bin");
    if (!fileName.endsWith(extension, Qt::CaseInsensitive)) {
        ShowMessage(WindowTexts::WrongExtension);
        return;
    }

    Converting = true;
    SetCaption(Command1[0], WindowTexts::Busy);
    SetCaption(Command1[1], WindowTexts::Stop);
    repaint();
    StopRequested = false;
    const ConversionRequest request = MakeRequest(ChosenMachine(), ChosenDirection(), sourceBrowser_->Directory().toStdU16String(),
                                                  sourceBrowser_->ChosenFile().toStdU16String());
    // A failed conversion has already said why; a stopped one ends like a finished one.
    if (RunConversion(request, *this) != ConversionOutcome::Failed && !closeRequested_) {
        ShowMessage(Messages::Completion);
    }
    SetCaption(Command1[0], WindowTexts::Start);
    SetCaption(Command1[1], WindowTexts::Exit);
    Converting = false;

    if (closeRequested_) {
        close();
    }
}

void MainScr::StopOrExitCommand()
{
    if (Converting) {
        StopRequested = true;
        return;
    }
    close();
}

bool MainScr::PollStop()
{
    QCoreApplication::processEvents();
    return StopRequested;
}

void MainScr::Report(const Diagnostic& diagnostic)
{
    ShowMessage(MessageBoxText(diagnostic));
}

void MainScr::ShowMessage(std::u16string_view text)
{
    ShowMessage(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
}

void MainScr::SetCaption(QPushButton* button, const QString& caption)
{
    button->setText(caption);
    button->setAccessibleName(WindowTexts::Spoken(caption));
}

void MainScr::ShowMessage(const QString& text)
{
    quv::ShowMessage(this, text);
}

// ---- the window itself ----------------------------------------------------------

void MainScr::keyPressEvent(QKeyEvent* event)
{
    // Keys nobody else took; Enter is the default button's.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Command1[0]->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MainScr::closeEvent(QCloseEvent* event)
{
    if (Converting) {
        // The converter is still running beneath this event: stop it, and
        // close once it has returned.
        closeRequested_ = true;
        StopRequested = true;
        event->ignore();
        return;
    }
    event->accept();
}

QString MainScr::DroppedFile(const QMimeData* mime) const
{
    for (const QUrl& url : mime->urls()) {
        const QFileInfo file(url.toLocalFile());
        const QString suffix = file.suffix().toLower();
        if (url.isLocalFile() && file.isFile() && (suffix == u"txt" || suffix == u"bin")) {
            return file.absoluteFilePath();
        }
    }
    return {};
}

void MainScr::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void MainScr::dropEvent(QDropEvent* event)
{
    const QString file = DroppedFile(event->mimeData());
    if (file.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    BrowseToFile(file);
}

}  // namespace quv
