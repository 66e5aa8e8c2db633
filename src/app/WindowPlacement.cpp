#include "WindowPlacement.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include <algorithm>

namespace vrk {
namespace {

// One title bar down and as far across: each window's caption shows.
QSize Step(const QMdiSubWindow& window)
{
    QStyleOptionTitleBar option;
    option.initFrom(&window);
    const int titleBar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, &window);
    const int frame = window.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
    const int step = std::max(titleBar + frame, 8);
    return {step, step};
}

QRect AreaOf(const QMdiArea& area)
{
    return area.viewport()->rect();
}

} // namespace

QSize FittedSize(QSize wanted, QSize area)
{
    return {std::min(wanted.width(), area.width()), std::min(wanted.height(), area.height())};
}

QRect CascadePlace(const QRect& area, QSize size, int index, QSize step)
{
    // How many steps fit before the window would reach past the area's edge.
    const int acrossX = step.width() > 0 ? (area.width() - size.width()) / step.width() : 0;
    const int acrossY = step.height() > 0 ? (area.height() - size.height()) / step.height() : 0;
    const int places = std::max(1, std::min(acrossX, acrossY) + 1);
    const int at = index % places;
    return {area.topLeft() + QPoint(at * step.width(), at * step.height()), size};
}

void PlaceNewWindow(QMdiArea& area, QMdiSubWindow& window, QSize size)
{
    const QRect room = AreaOf(area);
    const QSize fitted = FittedSize(size, room.size());
    const auto others = static_cast<int>(area.subWindowList().size()) - 1;
    window.setGeometry(CascadePlace(room, fitted, std::max(others, 0), Step(window)));
}

void CascadeWindows(QMdiArea& area, QSize size)
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : area.subWindowList(QMdiArea::StackingOrder))
        if (!window->isMinimized() && !window->isHidden())
            windows.append(window);
    if (windows.isEmpty())
        return;
    for (QMdiSubWindow* window : windows)
        if (window->isMaximized())
            window->showNormal();
    const QRect room = AreaOf(area);
    const QSize step = Step(*windows.constFirst());
    const auto count = static_cast<int>(windows.size());
    // As large as the steps leave room for, never below the window's own size
    // unless the area itself is smaller.
    const QSize spread(room.width() - (count - 1) * step.width(),
                       room.height() - (count - 1) * step.height());
    const QSize windowSize = FittedSize(size.expandedTo(spread), room.size());
    for (int i = 0; i < count; ++i) {
        windows[i]->setGeometry(CascadePlace(room, windowSize, i, step));
        windows[i]->raise();
    }
}

} // namespace vrk
