#include "window/MainScr.h"

#include "app/Job.h"
#include "codelist/CharTable.h"
#include "window/Accessibility.h"
#include "window/ConversionControl.h"
#include "window/Drives.h"
#include "window/FormLayout.h"
#include "window/SourceBrowser.h"
#include "window/WindowTexts.h"

#include "quvconv.xpm"

#include <QCloseEvent>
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

#include <optional>

namespace quv {
namespace {

// The direction the file's name asks for, by the job layer's rule.
std::optional<Direction> DirectionOfFile(const QFileInfo& file)
{
    return DirectionOfName(file.fileName().toStdU16String());
}

}  // namespace

MainScr::MainScr() : MainScr(MountedDrives()) {}

MainScr::MainScr(const QStringList& drives, QWidget* parent) : QWidget(parent)
{
    InstallAccessibleInterfaces();
    CreateForm();
    CreateSourceBrowser();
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

void MainScr::CreateSourceBrowser()
{
    sourceBrowser_ = Place(new SourceBrowser(this), "Frame2", TwipsRect(120, 120, 2535, 3495));
}

void MainScr::CreateMachineFrame()
{
    machineFrame_ = Place(new QGroupBox(WindowTexts::MachineFrame, this), "Frame3", TwipsRect(2760, 120, 1455, 975));
    playstationOption_ = Place(new QRadioButton(WindowTexts::Playstation, machineFrame_), "MachineSelect_0",
                               TwipsRect(120, 240, 1215, 255));
    saturnOption_ = Place(new QRadioButton(WindowTexts::Saturn, machineFrame_), "MachineSelect_1",
                          TwipsRect(120, 600, 1215, 255));
}

void MainScr::CreateDirectionFrame()
{
    directionFrame_ =
        Place(new QGroupBox(WindowTexts::DirectionFrame, this), "Frame1", TwipsRect(2760, 1200, 1455, 975));
    txtToBinOption_ = Place(new QRadioButton(WindowTexts::TxtToBin, directionFrame_), "FunctionSelect_0",
                            TwipsRect(120, 240, 1215, 255));
    binToTxtOption_ = Place(new QRadioButton(WindowTexts::BinToTxt, directionFrame_), "FunctionSelect_1",
                            TwipsRect(120, 600, 1215, 255));
}

void MainScr::CreateCommands()
{
    startButton_ = Place(new QPushButton(this), "Command1_0", TwipsRect(2760, 2280, 1455, 615));
    exitButton_ = Place(new QPushButton(this), "Command1_1", TwipsRect(2760, 3000, 1455, 615));
    // Enter clicks the start button (keyPressEvent), unless the focus is on the
    // other button, which then takes the key itself.
    startButton_->setDefault(true);
    startButton_->setAutoDefault(true);
    exitButton_->setAutoDefault(true);
    // The captions are the conversion control's: they follow the conversion.
    conversionControl_ = new ConversionControl(this, startButton_, exitButton_);
}

void MainScr::CreateCharTable()
{
    // The device's character table, kept with the window as a list of 256
    // entries with their codes. A model, not a widget: a hidden list widget
    // still stood in the accessibility tree, 256 items a screen reader found.
    charTable_ = new QStandardItemModel(256, 1, this);
    charTable_->setObjectName(QStringLiteral("ChrTbl"));
    for (int code = 0; code < 256; ++code) {
        auto* entry = new QStandardItem(QString(QChar(CodeToChar(static_cast<std::uint8_t>(code)))));
        entry->setData(code, Qt::UserRole);
        entry->setFlags(Qt::NoItemFlags);
        charTable_->setItem(code, entry);
    }
}

void MainScr::SetTabOrder()
{
    const QList<QWidget*> order = QList<QWidget*>{playstationOption_, saturnOption_, txtToBinOption_,
                                                  binToTxtOption_,    startButton_,  exitButton_} +
                                  sourceBrowser_->Controls();
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

void MainScr::Connect()
{
    // Only the option being chosen speaks, so the browser hears of each change once.
    connect(txtToBinOption_, &QRadioButton::toggled, this, [this](bool chosen) {
        if (chosen) {
            sourceBrowser_->ShowFilesFor(Direction::TxtToBin);
        }
    });
    connect(binToTxtOption_, &QRadioButton::toggled, this, [this](bool chosen) {
        if (chosen) {
            sourceBrowser_->ShowFilesFor(Direction::BinToTxt);
        }
    });
    connect(startButton_, &QPushButton::clicked, this, &MainScr::Start);
    connect(exitButton_, &QPushButton::clicked, conversionControl_, &ConversionControl::StopOrExit);
}

void MainScr::FormLoad(const QStringList& drives)
{
    playstationOption_->setChecked(true);
    txtToBinOption_->setChecked(true);
    sourceBrowser_->ShowFilesFor(ChosenDirection());
    sourceBrowser_->ShowDrives(drives);
    playstationOption_->setFocus();
}

void MainScr::BrowseToFile(const QString& filePath)
{
    const Direction direction = DirectionOfFile(QFileInfo(filePath)).value_or(Direction::TxtToBin);
    (direction == Direction::BinToTxt ? binToTxtOption_ : txtToBinOption_)->setChecked(true);
    sourceBrowser_->BrowseToFile(filePath);
}

void MainScr::Start()
{
    conversionControl_->Start(ChosenMachine(), ChosenDirection(), sourceBrowser_->Directory(),
                              sourceBrowser_->ChosenFile());
}

Machine MainScr::ChosenMachine() const
{
    return playstationOption_->isChecked() ? Machine::Playstation : Machine::Saturn;
}

Direction MainScr::ChosenDirection() const
{
    return txtToBinOption_->isChecked() ? Direction::TxtToBin : Direction::BinToTxt;
}

void MainScr::keyPressEvent(QKeyEvent* event)
{
    // Keys nobody else took; Enter is the default button's.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        startButton_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MainScr::closeEvent(QCloseEvent* event)
{
    if (conversionControl_->DeferClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

QString MainScr::DroppedFile(const QMimeData* mime) const
{
    for (const QUrl& url : mime->urls()) {
        const QFileInfo file(url.toLocalFile());
        if (url.isLocalFile() && file.isFile() && DirectionOfFile(file).has_value()) {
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
