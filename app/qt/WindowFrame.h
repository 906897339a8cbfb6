#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QWindow>

#include <cstdint>
#include <functional>

namespace qv {

// The margins the window manager's frame adds around `window` as it stands now. On X11 they are
// read from the window's _NET_FRAME_EXTENTS each time: Qt keeps the margins it read at the last
// configure event, and a window manager that changes its frame (a maximised window has no
// border, often a thinner title) may configure the window before it announces the new frame.
// Elsewhere, and with no window manager, Qt's margins.
QMargins CurrentFrameMargins(const QWindow& window);

// Tells when the window manager announces a new frame around one window (X11): it may do so
// after the configure events of the change that brought it, and then no further event comes.
class FrameAnnouncements : public QAbstractNativeEventFilter {
public:
    explicit FrameAnnouncements(std::function<void()> announced);
    ~FrameAnnouncements() override;
    FrameAnnouncements(const FrameAnnouncements&) = delete;
    FrameAnnouncements& operator=(const FrameAnnouncements&) = delete;

    // From now on the announcements for `window` (a shown top-level window); nothing elsewhere.
    void Watch(const QWindow& window);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<void()> announced_;
    std::uint32_t window_ = 0;
    std::uint32_t extentsAtom_ = 0;
};

} // namespace qv
