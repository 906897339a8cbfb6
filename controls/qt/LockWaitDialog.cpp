#include "controls/qt/LockWaitDialog.h"

#include "settings/qt/QtTranslation.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace qv {

LockWaitDialog::LockWaitDialog(FolderLock& lock, std::string folder, QWidget* parent)
    : QDialog(parent), lock_(lock), folder_(std::move(folder)) {
    setObjectName(QStringLiteral("lockWait"));
    setWindowTitle(QStringLiteral("Quorvane"));
    // Nothing else may start a change while this one waits for its turn.
    setWindowModality(Qt::ApplicationModal);

    auto* text = new QLabel(QtTr(kText), this);
    text->setObjectName(QStringLiteral("lockWaitText"));
    text->setWordWrap(true);
    text->setTextFormat(Qt::PlainText);
    auto* place = new QLabel(QString::fromStdString(folder_), this);
    place->setTextFormat(Qt::PlainText); // a folder name is shown as it is, never as markup
    place->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* busy = new QProgressBar(this);
    busy->setRange(0, 0); // no end known: it moves while waiting
    busy->setTextVisible(false);
    busy->setAccessibleName(QtTr("Waiting for the other program"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    cancel_ = buttons->button(QDialogButtonBox::Cancel);
    // An Enter meant for the OK just pressed must not give the change up: Cancel takes a click
    // or Escape.
    cancel_->setAutoDefault(false);
    cancel_->setDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(place);
    layout->addWidget(busy);
    layout->addWidget(buttons);
    setMinimumWidth(420);

    retry_ = new QTimer(this);
    retry_->setInterval(kRetryMilliseconds);
    connect(retry_, &QTimer::timeout, this, &LockWaitDialog::TryAgain);
    retry_->start();
}

void LockWaitDialog::TryAgain() {
    const int error = lock_.TryAcquire(folder_);
    if (error == kFolderBusy)
        return;
    retry_->stop();
    result_ = error;
    if (error == 0)
        accept();
    else
        reject();
}

int DesktopLockWaiter::Wait(FolderLock& lock, const std::string& folder) {
    const QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || QThread::currentThread() != application->thread())
        return lock.Acquire(folder); // a worker thread may wait; only the window must not
    QWidget* over = QApplication::activeModalWidget();
    if (over == nullptr)
        over = QApplication::activeWindow();
    LockWaitDialog dialog(lock, folder, over);
    ++waiting_;
    dialog.exec(); // ends with the lock held, with Cancel, or when the program quits
    --waiting_;
    return dialog.Result();
}

} // namespace qv
