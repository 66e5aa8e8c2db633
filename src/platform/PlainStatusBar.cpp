#include "platform/PlainStatusBar.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace vrk {

TPlainStatusBar::TPlainStatusBar(QWidget* parent) : QStatusBar(parent) {}

void TPlainStatusBar::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_PanelStatusBar, &option, &painter, this);
    const QString message = currentMessage();
    if (!message.isEmpty()) {
        painter.setPen(palette().windowText().color());
        painter.drawText(rect().adjusted(6, 0, -6, 0),
                         Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine, message);
    }
}

} // namespace vrk
