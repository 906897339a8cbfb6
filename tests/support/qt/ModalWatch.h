#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>
#include <memory>

namespace qv::test {

// Acts on a modal dialog of type `Dialog` as soon as it is open (a modal dialog runs its own
// event loop, so the test cannot act after the call that opens it). Gives up after about five
// seconds; `seen`, when given, tells whether the dialog came. The caller may stop watching
// earlier by deleting the returned timer.
template <typename Dialog>
QTimer* WhenModalOpens(std::function<void(Dialog&)> act, bool* seen = nullptr) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    auto tries = std::make_shared<int>(500);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act, seen, tries] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr && --*tries > 0)
            return;
        poll->stop();
        poll->deleteLater();
        if (dialog == nullptr)
            return;
        if (seen != nullptr)
            *seen = true;
        act(*dialog);
    });
    poll->start();
    return poll;
}

} // namespace qv::test
