/*
 * Hands an address to xdg-open and tells the caller through a callback whether a browser started.
 * Three events compete to answer: the opener ends, it fails to start, or it is still running after
 * takenAsStarted_. A flag shared by their handlers lets the first one answer and silences the
 * others.
 */
#include "common/ui/DesktopOpener.h"

#include <QDesktopServices>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <utility>

namespace common::ui {

void DesktopOpener::open(const std::string& address, common::BrowserStarted done)
{
    // Here, and below where no opener is found, done runs before open returns, so a caller must be
    // ready for the answer at once.
    if (instead_) {
        done({instead_(address), common::kNoFileAssociation});
        return;
    }
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        done({QDesktopServices::openUrl(QUrl(QString::fromUtf8(address))),
              common::kNoFileAssociation});
        return;
    }
    // Nobody's child: a program that closes leaves the opener, which may be
    // running the browser, to go on. It goes once it has ended.
    auto* process = new QProcess;
    process->setProgram(opener);
    process->setArguments({QString::fromUtf8(address)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    // Shared, because the handlers run after this call has returned. Their context is answers_, so
    // destroying this object disconnects them and done is then not called, while the process goes
    // on.
    auto answered = std::make_shared<bool>(false);
    QObject::connect(process, &QProcess::finished, &answers_,
                     [done, answered](int code, QProcess::ExitStatus status) {
                         if (std::exchange(*answered, true))
                             return;
                         // A crashed opener has no meaningful exit code, so -1 is passed for it.
                         if (status == QProcess::NormalExit && code == 0)
                             done({true, 0});
                         else
                             done({false, common::browserFailureOfOpenerExit(
                                              status == QProcess::NormalExit ? code : -1)});
                     });
    QObject::connect(process, &QProcess::errorOccurred, &answers_,
                     [done, answered](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart && !std::exchange(*answered, true))
                             done({false, common::kBrowserNotStarted});
                     });
    // xdg-open that finds nothing to open the page with ends at once; one
    // still running is running the browser.
    QTimer::singleShot(
        takenAsStarted_, &answers_, [running = QPointer<QProcess>(process), done, answered] {
            // The pointer is null once the process has deleted itself.
            if (running && running->state() == QProcess::Running && !std::exchange(*answered, true))
                done({true, 0});
        });
    // The process is its own context here, unlike above, so it is still deleted when this object
    // has gone first.
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    // A process that fails to start never emits finished, so it is deleted here instead.
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart)
                             process->deleteLater();
                     });
    process->start();
}

} // namespace common::ui
