#include "PrintConfirmation.h"

#include "platform/FontFaces.h"
#include "platform/WidgetStyle.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace vrk {

TfrmPrint* frmPrint = nullptr;

namespace {

QFont PixelFont(const char* family, int pixelHeight, bool bold = false)
{
    QFont font = SpecifiedPixelFont(QString::fromLatin1(family), pixelHeight);
    font.setBold(bold);
    return font;
}

// The labels are 301 wide at left 4, centred and transparent.
void PlaceLabel(QLabel* label, const char* name, int top, int height, const QFont* font = nullptr,
                const QColor& colour = QColor())
{
    label->setObjectName(name);
    label->setGeometry(4, top, 301, height);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    label->setAutoFillBackground(false);
    if (font)
        label->setFont(*font);
    if (colour.isValid())
        SetLabelColour(label, colour);
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int left)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(left, 152, 80, 25);
    return button;
}

// The path at most width wide: whole if it fits; else the folder part elided
// in its middle before the whole file name; the name itself is cut in its
// middle only when it alone is too wide.
QString ElidedPath(const QString& path, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(path) <= width)
        return path;
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString name = path.mid(slash + 1);
    const int nameWidth = metrics.horizontalAdvance(name);
    if (slash < 0 || nameWidth >= width)
        return metrics.elidedText(name, Qt::ElideMiddle, width);
    const QString folder = path.left(slash + 1);
    const QString shortFolder = metrics.elidedText(folder, Qt::ElideMiddle, width - nameWidth);
    return shortFolder.isEmpty() ? name : shortFolder + name;
}

} // namespace

TFileNameLabel::TFileNameLabel(QWidget* parent) : QLabel(parent) {}

QString TFileNameLabel::Shown() const
{
    return ElidedPath(text(), fontMetrics(), contentsRect().width());
}

void TFileNameLabel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(contentsRect(), static_cast<int>(alignment()), Shown());
}

TfrmPrint::TfrmPrint(QWidget* parent) : QDialog(parent), lblFile(new TFileNameLabel(this))
{
    setObjectName("frmPrint");
    setWindowTitle(QStringLiteral("VRK - พิมพ์รายงานออกเครื่องพิมพ์"));
    setFont(PixelFont("MS Sans Serif", 11));
    setFixedSize(308, 196);

    const QFont fileFont = PixelFont("BrowalliaUPC", 21, true);
    const QFont noteFont = PixelFont("MS Sans Serif", 13);
    PlaceLabel(lblFile, "lblFile", 44, 27, &fileFont, QColor(0, 0, 255));
    // The Thai face keeps much room above its letters: centred, a 27-pixel
    // line shows both the marks above and the tails below.
    lblFile->setAlignment(Qt::AlignCenter);

    // Created in tab order: OK first, then Cancel.
    btnOK = MakeButton(this, "btnOK", QStringLiteral("ตกลง"), 56);
    btnCancel = MakeButton(this, "btnCancel", QStringLiteral("ยกเลิก"), 176);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    // Esc rejects as well, through QDialog.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    Label3 = new QLabel(QStringLiteral("<<<  เหมาะสำหรับ กระดาษ A4 หรือ 8.5\"x11\"  >>>"), this);
    PlaceLabel(Label3, "Label3", 88, 20, &noteFont, QColor(128, 0, 0));
    FitLabelText(Label3, 9);
    Label1 = new QLabel(QStringLiteral("พิมพ์แฟ้ม"), this);
    PlaceLabel(Label1, "Label1", 25, 19);
    Label2 = new QLabel(QStringLiteral("<<<  เปิดเครื่องพิมพ์ให้เรียบร้อย แล้วคลิกปุ่ม   ตกลง  >>>"), this);
    PlaceLabel(Label2, "Label2", 108, 20, &noteFont, Qt::black);
    FitLabelText(Label2, 9);

    CentreOnScreen(this);
}

TfrmPrint::~TfrmPrint()
{
    if (frmPrint == this)
        frmPrint = nullptr;
}

} // namespace vrk
