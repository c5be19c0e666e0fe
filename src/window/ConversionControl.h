#pragma once
// Conversion control: starts a conversion on the window's own thread, keeps
// the two buttons' captions in step with it, and stops it when the user asks.
// While a converter runs, the window only answers between the converter's
// passes, through PollStop; a close of the window then waits for the
// converter to return.

#include "consoles/Consoles.h"
#include "codelist/ConversionHost.h"

#include <optional>

#include <QObject>
#include <QString>

class QPushButton;
class QWidget;

namespace quv {

class ConversionControl final : public QObject, public ConversionHost {
    Q_OBJECT

public:
    // `startButton` and `exitButton` are `window`'s; messages are shown over
    // `window`, which the control closes once a conversion it was closed
    // during has returned.
    ConversionControl(QWidget* window, QPushButton* startButton, QPushButton* exitButton);

    // The start button: converts `fileName` in `directory`, unless a
    // conversion is running already or the file is none that `direction`
    // converts (which the user is told).
    void Start(Machine machine, Direction direction, const QString& directory, const QString& fileName);
    // The exit button: stops a running conversion, or closes the window.
    void StopOrExit();
    // The window is being closed: true when the close must wait for the
    // running conversion, which is asked to stop.
    bool DeferClose();

    // The converters' way up: the window's pending events are processed, so
    // that a stop or a close reaches the control between two passes.
    bool PollStop() override;
    void Report(const Diagnostic& diagnostic) override;

private:
    void ShowCaptions(const QString& start, const QString& exit);
    // The held warnings about characters, in one box: the first and how many more.
    void ShowHeldWarnings();

    QWidget* window_;
    QPushButton* startButton_;
    QPushButton* exitButton_;

    bool converting_ = false;
    bool stopRequested_ = false;
    // The window was closed while a conversion ran: close it once the converter returns.
    bool closeRequested_ = false;
    // A list typed with full-width characters has one on nearly every line:
    // their warnings wait for the conversion's end and show as one box.
    std::optional<Diagnostic> firstCharWarning_;
    std::int64_t moreCharWarnings_ = 0;
};

}  // namespace quv
