/*
 * Reads the window manager's frame extents straight from the X server and watches for their
 * announcement through a native event filter. CurrentFrameMargins asks for _NET_FRAME_EXTENTS on
 * each call. It falls back to Qt's own margins when the platform is not X11, the window has no
 * handle, or the property is absent or unusable. Once Watch names a window, FrameAnnouncements
 * calls its callback on each property-change event for that window and atom.
 */
#include "app/qt/WindowFrame.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

namespace qv {

namespace {

// xcb allocates its replies with malloc, so the unique_ptr releases them with free.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

// The atom of the window manager's frame property; XCB_ATOM_NONE when `onlyIfExists` and no
// window manager has made it yet.
xcb_atom_t FrameExtentsAtom(xcb_connection_t* connection, bool onlyIfExists) {
    static constexpr char kName[] = "_NET_FRAME_EXTENTS";
    // With only_if_exists set to 1, the server returns no atom for an unknown name instead of
    // creating it. A failed request (null reply) also gives XCB_ATOM_NONE.
    const Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, onlyIfExists ? 1 : 0, std::strlen(kName), kName),
        nullptr));
    return atom != nullptr ? atom->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The frame as the window manager announces it on `window`, or nothing when it does not.
std::optional<QMargins> AnnouncedFrame(xcb_connection_t* connection, xcb_window_t window) {
    // Asked once per connection; a window manager that never set the property has not made it.
    static xcb_connection_t* askedOn = nullptr;
    static xcb_atom_t extentsAtom = static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    // A NONE result is asked for again on the next call, since the window manager may create the
    // atom later. A different connection also replaces the cached atom.
    if (askedOn != connection || extentsAtom == XCB_ATOM_NONE) {
        askedOn = connection;
        extentsAtom = FrameExtentsAtom(connection, true);
    }
    if (extentsAtom == XCB_ATOM_NONE)
        return std::nullopt;
    // Offset 0 and length 4 count 32-bit units, so a complete reply holds four cardinals in 16
    // bytes. Any other shape counts as no announcement.
    const Reply<xcb_get_property_reply_t> property(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extentsAtom, XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    if (property == nullptr || property->type != XCB_ATOM_CARDINAL || property->format != 32 ||
        xcb_get_property_value_length(property.get()) != 4 * 4)
        return std::nullopt;
    std::array<std::uint32_t, 4> extents{}; // left, right, top, bottom
    std::memcpy(extents.data(), xcb_get_property_value(property.get()), sizeof extents);
    for (std::uint32_t extent : extents)
        if (extent > 4096) // no frame is that wide: a damaged value
            return std::nullopt;
    // The property lists left, right, top, bottom, while QMargins takes left, top, right, bottom:
    // extents {2, 2, 24, 2} become QMargins(2, 24, 2, 2).
    return QMargins(static_cast<int>(extents[0]), static_cast<int>(extents[2]),
                    static_cast<int>(extents[1]), static_cast<int>(extents[3]));
}

} // namespace

QMargins CurrentFrameMargins(const QWindow& window) {
    if (const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        x11 != nullptr && x11->connection() != nullptr && window.handle() != nullptr) {
        if (const std::optional<QMargins> announced =
                AnnouncedFrame(x11->connection(), static_cast<xcb_window_t>(window.winId())))
            return *announced;
    }
    return window.frameMargins();
}

FrameAnnouncements::FrameAnnouncements(std::function<void()> announced)
    : announced_(std::move(announced)) {}

FrameAnnouncements::~FrameAnnouncements() {
    if (window_ != 0 && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void FrameAnnouncements::Watch(const QWindow& window) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr || window.handle() == nullptr)
        return;
    // Here the atom is created if absent, so its id is already known and matches the notify event
    // when the window manager first sets the property.
    const xcb_atom_t atom = FrameExtentsAtom(x11->connection(), false);
    if (atom == XCB_ATOM_NONE)
        return;
    // The filter is installed only on the first successful Watch; later calls just switch the
    // watched window and atom, and the destructor removes it only in that case.
    if (window_ == 0)
        QCoreApplication::instance()->installNativeEventFilter(this);
    extentsAtom_ = atom;
    window_ = static_cast<std::uint32_t>(window.winId());
}

bool FrameAnnouncements::nativeEventFilter(const QByteArray& eventType, void* message,
                                           qintptr* /*result*/) {
    if (eventType != "xcb_generic_event_t" || message == nullptr)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit of response_type marks events sent by another client; masking it lets such
    // property notifications count too.
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
    if (property->window == window_ && property->atom == extentsAtom_ && announced_)
        announced_();
    return false; // Qt handles the event as always
}

} // namespace qv
