#pragma once
// A person's double click, delivered as the window system delivers it: each event goes to what
// lies under the point at the moment it arrives (so once a window closes, the rest of the click
// reaches the window beneath it), with the timestamps of a quick double click.

#include <QPoint>

namespace testsupport {

enum class DoubleClickDelivery {
    // Press, release, press, release to the top-level window under the point; Qt makes the
    // double-click event of the second press itself, as it does for the display's events.
    WindowSystem,
    // Press, release, double click, release straight to the widget under the point.
    Widget,
};

void doubleClickAt(const QPoint& global, DoubleClickDelivery delivery);

}  // namespace testsupport
