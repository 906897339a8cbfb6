#include "app/qt/WindowFrame.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace qv {

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

// The frame as the window manager announces it on `window`, or nothing when it does not.
std::optional<QMargins> AnnouncedFrame(xcb_connection_t* connection, xcb_window_t window) {
    // Asked once per connection; a window manager that never set the property has not made it.
    static xcb_connection_t* askedOn = nullptr;
    static xcb_atom_t extentsAtom = static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    if (askedOn != connection || extentsAtom == XCB_ATOM_NONE) {
        static constexpr char kName[] = "_NET_FRAME_EXTENTS";
        const Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, std::strlen(kName), kName), nullptr));
        askedOn = connection;
        extentsAtom = atom != nullptr ? atom->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }
    if (extentsAtom == XCB_ATOM_NONE)
        return std::nullopt;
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

} // namespace qv
