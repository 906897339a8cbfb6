#pragma once

#include <QMargins>

class QWindow;

namespace qv {

// The margins the window manager's frame adds around `window` as it stands now. On X11 they are
// read from the window's _NET_FRAME_EXTENTS each time: Qt keeps the margins it read at the last
// configure event, and a window manager that changes its frame (a maximised window has no
// border, often a thinner title) may configure the window before it announces the new frame.
// Elsewhere, and with no window manager, Qt's margins.
QMargins CurrentFrameMargins(const QWindow& window);

} // namespace qv
