#include "WidgetStyle.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <algorithm>

namespace vrk {

void FitLabelText(QLabel* label, int smallestPixels)
{
    QFont font = label->font();
    font.setPixelSize(QFontInfo(font).pixelSize());
    while (font.pixelSize() > smallestPixels &&
           QFontMetrics(font).horizontalAdvance(label->text()) > label->width())
        font.setPixelSize(font.pixelSize() - 1);
    label->setFont(font);
    label->resize(label->width(), std::max(label->height(), QFontMetrics(font).height()));
}

void SetLabelColour(QLabel* label, const QColor& colour)
{
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
}

void CentreOnScreen(QWidget* window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

} // namespace vrk
