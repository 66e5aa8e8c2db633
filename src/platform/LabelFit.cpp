#include "LabelFit.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

namespace vrk {

void FitLabelText(QLabel* label, int smallestPixels)
{
    QFont font = label->font();
    font.setPixelSize(QFontInfo(font).pixelSize());
    while (font.pixelSize() > smallestPixels
           && QFontMetrics(font).horizontalAdvance(label->text()) > label->width())
        font.setPixelSize(font.pixelSize() - 1);
    label->setFont(font);
    label->resize(label->width(), std::max(label->height(), QFontMetrics(font).height()));
}

} // namespace vrk
