#include "platform/FontColorDialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace vrk {

namespace {
// The size in points of a font that may be given in pixels.
int PointSizeOf(const QFont& font)
{
    if (font.pointSize() > 0)
        return font.pointSize();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return std::max(1, static_cast<int>(std::lround(font.pixelSize() * 72.0 / dpi)));
}
} // namespace

TFontColorDialog::TFontColorDialog(const ReportFont& current, QWidget* parent)
    : QDialog(parent), m_initial(current), m_initialSize(PointSizeOf(current.Font)), m_color(current.Color)
{
    setWindowTitle(QStringLiteral("ตัวอักษร"));

    cbbFace = new QFontComboBox(this);
    cbbFace->setFontFilters(QFontComboBox::ScalableFonts);
    cbbFace->setCurrentFont(current.Font);
    sedtSize = new QSpinBox(this);
    sedtSize->setRange(1, 999);
    sedtSize->setValue(m_initialSize);

    chkBold = new QCheckBox(QStringLiteral("ตัวหนา"), this);
    chkBold->setChecked(current.Font.bold());
    chkItalic = new QCheckBox(QStringLiteral("ตัวเอียง"), this);
    chkItalic->setChecked(current.Font.italic());
    chkUnderline = new QCheckBox(QStringLiteral("ขีดเส้นใต้"), this);
    chkUnderline->setChecked(current.Font.underline());
    chkStrikeOut = new QCheckBox(QStringLiteral("ขีดฆ่า"), this);
    chkStrikeOut->setChecked(current.Font.strikeOut());
    btnColor = new QPushButton(QStringLiteral("สี ..."), this);

    m_sample = new QLabel(QStringLiteral("ตัวอย่าง AaBbกขค 123"), this);
    m_sample->setMinimumHeight(60);
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setFrameShape(QFrame::StyledPanel);

    auto* buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(QStringLiteral("ตกลง"), QDialogButtonBox::AcceptRole);
    btnCancel = buttons->addButton(QStringLiteral("ยกเลิก"), QDialogButtonBox::RejectRole);
    btnOK->setDefault(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("แบบอักษร"), cbbFace);
    form->addRow(QStringLiteral("ขนาด"), sedtSize);
    auto* styles = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(chkBold), static_cast<QWidget*>(chkItalic),
                       static_cast<QWidget*>(chkUnderline), static_cast<QWidget*>(chkStrikeOut)})
        styles->addWidget(w);
    form->addRow(QStringLiteral("ลักษณะ"), styles);
    form->addRow(QStringLiteral("สี"), btnColor);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_sample);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(btnColor, &QPushButton::clicked, this, &TFontColorDialog::btnColorClick);
    connect(cbbFace, &QFontComboBox::currentFontChanged, this, [this] {
        m_faceChosen = true;
        UpdateSample();
    });
    connect(sedtSize, &QSpinBox::valueChanged, this, &TFontColorDialog::UpdateSample);
    for (QCheckBox* box : {chkBold, chkItalic, chkUnderline, chkStrikeOut})
        connect(box, &QCheckBox::toggled, this, &TFontColorDialog::UpdateSample);
    UpdateSample();
}

ReportFont TFontColorDialog::Result() const
{
    ReportFont result;
    result.Font = m_initial.Font;
    // The face list holds real families only; a font known by an alias name
    // ("BrowalliaUPC") keeps that name until the user picks another face.
    if (m_faceChosen)
        result.Font.setFamily(cbbFace->currentFont().family());
    // An unchanged size keeps its first form (pixels or points), so that
    // confirming the dialog does not round the font's height.
    if (sedtSize->value() != m_initialSize)
        result.Font.setPointSize(sedtSize->value());
    result.Font.setBold(chkBold->isChecked());
    result.Font.setItalic(chkItalic->isChecked());
    result.Font.setUnderline(chkUnderline->isChecked());
    result.Font.setStrikeOut(chkStrikeOut->isChecked());
    result.Color = m_color;
    return result;
}

void TFontColorDialog::SetColor(const QColor& color)
{
    m_color = color;
    UpdateSample();
}

void TFontColorDialog::btnColorClick()
{
    const QColor chosen = QColorDialog::getColor(m_color, this, QStringLiteral("สี"));
    if (chosen.isValid())
        SetColor(chosen);
}

void TFontColorDialog::UpdateSample()
{
    const ReportFont shown = Result();
    m_sample->setFont(shown.Font);
    QPalette palette = m_sample->palette();
    palette.setColor(QPalette::WindowText, shown.Color);
    m_sample->setPalette(palette);

    // A swatch on the colour button shows the colour chosen.
    QPixmap swatch(16, 16);
    swatch.fill(m_color);
    btnColor->setIcon(QIcon(swatch));
}

} // namespace vrk
