#include "window/ConversionControl.h"

#include "app/Conversion.h"
#include "app/Job.h"
#include "codelist/Catalogue.h"
#include "window/MessageBox.h"
#include "window/WindowTexts.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QWidget>

namespace quv {
namespace {

QString ToQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Sets a button's caption and the name a screen reader gives it.
void SetCaption(QPushButton* button, const QString& caption)
{
    button->setText(caption);
    button->setAccessibleName(WindowTexts::Spoken(caption));
}

}  // namespace

ConversionControl::ConversionControl(QWidget* window, QPushButton* startButton, QPushButton* exitButton)
    : QObject(window), window_(window), startButton_(startButton), exitButton_(exitButton)
{
    ShowCaptions(WindowTexts::Start, WindowTexts::Exit);
}

void ConversionControl::Start(Machine machine, Direction direction, const QString& directory,
                              const QString& fileName)
{
    if (converting_) {
        return;  // a click or Enter that reached us from inside PollStop
    }
    // Nothing starts without a file the chosen direction can read.
    if (fileName.isEmpty()) {
        ShowMessage(window_, WindowTexts::NoFileSelected);
        return;
    }
    if (DirectionOfName(fileName.toStdU16String()) != direction) {
        ShowMessage(window_, ToQString(MessageBoxText(Diagnostic{.Kind = DiagnosticKind::WrongExtension})));
        return;
    }

    converting_ = true;
    ShowCaptions(WindowTexts::Busy, WindowTexts::Stop);
    window_->repaint();
    stopRequested_ = false;
    const ConversionRequest request =
        MakeRequest(machine, direction, directory.toStdU16String(), fileName.toStdU16String());
    // A failed conversion has already said why; a stopped one ends like a finished one.
    const ConversionOutcome outcome = RunConversion(request, *this);
    ShowHeldWarnings();
    if (outcome != ConversionOutcome::Failed && !closeRequested_) {
        ShowMessage(window_, ToQString(Sentences::Completion));
    }
    ShowCaptions(WindowTexts::Start, WindowTexts::Exit);
    converting_ = false;

    if (closeRequested_) {
        window_->close();
    }
}

void ConversionControl::StopOrExit()
{
    if (converting_) {
        stopRequested_ = true;
        return;
    }
    window_->close();
}

bool ConversionControl::DeferClose()
{
    if (!converting_) {
        return false;
    }
    // The converter is still running beneath the close: stop it, and close
    // once it has returned.
    closeRequested_ = true;
    stopRequested_ = true;
    return true;
}

bool ConversionControl::PollStop()
{
    QCoreApplication::processEvents();
    return stopRequested_;
}

void ConversionControl::Report(const Diagnostic& diagnostic)
{
    if (diagnostic.Kind == DiagnosticKind::CharUnshowable) {
        if (firstCharWarning_) {
            ++moreCharWarnings_;
        } else {
            firstCharWarning_ = diagnostic;
        }
        return;
    }
    ShowMessage(window_, ToQString(MessageBoxText(diagnostic)));
}

void ConversionControl::ShowHeldWarnings()
{
    if (!firstCharWarning_) {
        return;
    }
    std::u16string text = MessageBoxText(*firstCharWarning_);
    if (moreCharWarnings_ > 0) {
        text += u"\n" + FillSentence(Sentences::MoreLines, Diagnostic{.Value = moreCharWarnings_});
    }
    firstCharWarning_.reset();
    moreCharWarnings_ = 0;
    ShowMessage(window_, ToQString(text));
}

void ConversionControl::ShowCaptions(const QString& start, const QString& exit)
{
    SetCaption(startButton_, start);
    SetCaption(exitButton_, exit);
}

}  // namespace quv
