#include "help/UsageGuide.h"
#include "platform/DialogKeys.h"

#include "platform/WidgetStyle.h"

#include "platform/FontFaces.h"
#include "platform/ToolIcons.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <functional>
#include <string_view>

namespace vrk {

TfrmVrkHelp2* frmVrkHelp2 = nullptr;

namespace {

const QColor kScrollBoxColour(235, 236, 202);
constexpr int kClientWidth = 580;
constexpr int kClientHeight = 469;
constexpr int kPanelHeight = 33;
const QSize kPaintBoxSize(560, 1672);
const QSize kArrowSize(21, 20);
const QSize kButtonPictureSize(24, 24);

// A line of text with its top-left corner at (X, Y); headings are underlined.
struct GuideText {
    int X;
    int Y;
    bool Heading;
    const char* Text;
};

// A picture at (24, Y) and its text at (56, Y + 4). The picture is the main
// window's tool button of that name, or one of the guide's two arrows.
struct GuideButton {
    int Y;
    const char* Picture;
    const char* Text;
};

constexpr int kPictureX = 24;
constexpr int kButtonTextX = 56;
constexpr int kButtonTextDrop = 4;
constexpr std::string_view kNextArrow = "Image1";
constexpr std::string_view kBackArrow = "Image2";

const GuideText kTexts[] = {
    {8, 8, true, "วิธีการใช้งาน โปรแกรม บันทึกรายรับ - รายจ่าย ประจำวัน"},
    {24, 36, true, "ปุ่มทำงาน"},
    {24, 488, true, "เมนู"},
    {24, 512, false, "เมนูใช้งานจะมีชื่อเหมือนการทำงานของปุ่มทำงาน"},
    {24, 552, true, "หน้าต่างทำงาน"},
    {24, 576, false, "ในโปรแกรมจะมีหน้าต่างทำงานทั้งหมดอยู่ 10 หน้าต่างดังนี้"},
    {44, 600, false, "1. หน้าต่างหลัก  -  คือหน้าต่างเริ่มต้นโปรแกรม"},
    {44, 616, false, "2. หน้าต่างสำหรับแฟ้มข้อมูล  -  เมื่อใช้คำสั่ง สร้างแฟ้มใหม่ หรือ เปิดแฟ้ม โปรแกรมก็จะสร้างหน้าต่างนี้ขึ้นมา"},
    {44, 632, false, "3. หน้าต่างทำงาน  -  เป็นหน้าต่างสำหรับการ เพิ่ม แทรก แก้ไข หรือ ลบ รายการในแฟ้มข้อมูล"},
    {44, 648, false, "4. หน้าต่างดูก่อนพิมพ์  -  เป็นหน้าต่างที่แสดงตัวอย่างก่อนการพิมพ์ลงกระดาษ"},
    {44, 664, false, "5. หน้าต่างตั้งค่าเครื่องพิมพ์  -  ใช้สำหรับตั้งค่าเครื่องพิมพ์ให้ตรงกับที่ต้องการ"},
    {44, 680, false, "6. หน้าต่างตัวอักษร  -  ใช้สำหรับกำหนดตัวอักษรที่จะพิมพ์ลงกระดาษเท่านั้น"},
    {44, 696, false, "7. หน้าต่างกำหนดข้อความหัวกระดาษ  -  ใช้กำหนดข้อความหัวกระดาษ ซ้าย กลาง ขวา ที่จะพิมพ์"},
    {44, 712, false, "8. หน้าต่างแสดงความเป็นเจ้าของ  -  แสดงความเป็นเจ้าของโปรแกรม, ผู้พัฒนา, และ อื่นๆ"},
    {44, 728, false, "9. หน้าต่างแนะนำการทำงาน  -  ก็คือหน้าต่างที่แสดงอยู่นี้"},
    {44, 744, false, "10. หน้าต่างแสดงคำเตือน หรือ ข้อผิดพลาด  -  สำหรับแสดงคำเตือนต่างๆ หรือบอกถึงความผิดพลาดที่เกิดขึ้น"},
    {24, 784, true, "การทำงานทั่วๆไป"},
    {44, 808, false, "1. ต้องสร้างแฟ้ม หรือ เปิดแฟ้ม ขึ้นมาเพื่อใช้งาน"},
    {44, 824, false, "2. ในการ แทรก, แก้ไข หรือ ลบ ข้อมูล ต้องเลือกข้อมูลในหน้าต่างแฟ้มข้อมูลก่อน (ถ้าไม่มีรายการจะไม่ทำงาน)"},
    {44, 840, false, "3. .ใช้ปุ่มลูศร ซ้าย ขวา ในการเปลี่ยนไปมาระหว่างแถบ รายรับ รายจ่าย (ใช้เมาส์คลิกที่แถบก็ได้)"},
    {44, 856, false, "4. ใช้ปุ่มลูกศร ขึ้น ลง ในการย้ายตำแหน่งแถวข้อมูล (ใช้เมาส์คลิกที่แถวที่ต้องการก็ได้)"},
    {44, 872, false, "5. การเลื่อนระหว่างช่องป้อนข้อมูลใช้ปุ่ม Tab หรือ ใช้เมาส์คลิก"},
    {24, 912, true, "แป้นลัด"},
    {44, 936, false, "Ctrl+N สร้างแฟ้มใหม่,  Ctrl+O เปิดแฟ้ม,  Ctrl+S บันทึก,  Ctrl+Shift+S บันทึกแฟ้มเป็น"},
    {44, 952, false, "Ctrl+P พิมพ์,  F1 หน้าต่างแนะนำนี้,  Ctrl+Tab ไปหน้าต่างแฟ้มข้อมูลถัดไป"},
    {44, 968, false, "Ctrl+W (หรือ Ctrl+F4) ปิดหน้าต่างแฟ้มข้อมูล"},
    {44, 984, false, "ในตารางรายการ  Enter แก้ไข,  Ctrl+Enter เพิ่ม,  Insert แทรก,  Delete ลบ รายการที่เลือกอยู่"},
    {44, 1000, false, "ในหน้าต่างทำงาน  Enter ไปช่องถัดไป,  Esc ปิดหน้าต่าง  (หน้าต่างลบ  Enter คือลบ)"},
    {44, 1016, false, "กด Alt พร้อมอักษรที่ขีดเส้นใต้ในเมนู  เพื่อเลือกคำสั่งนั้นโดยไม่ต้องใช้เมาส์"},
    {24, 1048, true, "เลิกทำ และ ทำซ้ำ"},
    {44, 1072, false, "Ctrl+Z เลิกทำ  ย้อนการเพิ่ม แทรก แก้ไข ลบ หรือกำหนดหัวกระดาษ ทีละครั้ง"},
    {44, 1088, false, "Ctrl+Y ทำซ้ำ  ทำสิ่งที่เพิ่งเลิกทำไปอีกครั้ง  (มีอยู่ในเมนู คำสั่ง ด้วย)"},
    {44, 1104, false, "เมื่อย้อนกลับถึงจุดที่บันทึกแฟ้มไว้  แฟ้มจะถือว่าไม่มีการแก้ไข"},
    {24, 1136, true, "ส่งออกเป็น CSV"},
    {44, 1160, false, "เมนู แฟ้ม > ส่งออกเป็น CSV  บันทึกรายการทั้งหมดลงแฟ้ม .csv"},
    {44, 1176, false, "เพื่อเปิดต่อในโปรแกรมตารางคำนวณ  แถบสถานะด้านล่างจะบอกชื่อแฟ้มเมื่อเขียนเสร็จ"},
    {24, 1208, true, "พิมพ์เป็นแฟ้ม PDF โดยไม่มีเครื่องพิมพ์"},
    {44, 1232, false, "ถ้าเครื่องนี้ไม่มีเครื่องพิมพ์  คำสั่งพิมพ์จะถามชื่อแฟ้ม แล้วพิมพ์รายงานลงแฟ้ม PDF นั้นแทน"},
    {44, 1248, false, "แถบสถานะด้านล่างจะบอกชื่อแฟ้มเมื่อเขียนเสร็จ"},
    {24, 1280, true, "สรุปภาษีมูลค่าเพิ่ม"},
    {44, 1304, false, "ปุ่มสรุปภาษี หรือเมนู คำสั่ง > สรุปภาษีมูลค่าเพิ่ม  แสดงภาษีขายและภาษีซื้อรายเดือน"},
    {44, 1320, false, "พร้อมภาษีที่ต้องชำระ หรือที่ชำระเกิน  ดูก่อนพิมพ์ พิมพ์ หรือพิมพ์ลงแฟ้ม PDF ได้"},
    {24, 1352, true, "แฟ้มที่เปิดอยู่ที่อื่น"},
    {44, 1376, false, "ถ้าแฟ้มเปิดอยู่ในโปรแกรมอีกชุด  จะถามว่าจะเปิดแบบอ่านอย่างเดียว หรือเปิดเพื่อแก้ไขต่อไป"},
    {24, 1408, true, "นำเข้า CSV"},
    {44, 1432, false, "เมนู แฟ้ม > นำเข้า CSV…  นำรายการจากแฟ้ม .csv เข้าแฟ้มข้อมูลที่ใช้งานอยู่"},
    {44, 1448, false, "ดูตัวอย่างแถวตามที่จะบันทึกก่อน  เลือกว่าคอลัมน์ใดคืออะไร  โปรแกรมจำไว้ใช้ครั้งหน้า"},
    {44, 1464, false, "เลือกรหัสอักษร (UTF-8 หรือ 874)  ตัวคั่น  และปีสองหลักเป็น พ.ศ. หรือ ค.ศ. ได้"},
    {44, 1480, false, "แถวที่ซ้ำกับรายการที่มีอยู่จะไม่ถูกเลือกไว้  เลิกทำครั้งเดียวย้อนการนำเข้าทั้งหมด"},
    {44, 1496, false, "อ่านแฟ้ม .csv ของโปรแกรมนี้ ตารางคำนวณ หรือระบบขายหน้าร้าน  คอลัมน์ตามชื่อในบรรทัดแรก"},
    {44, 1512, false, "รายการที่อ่านไม่ได้ หรือซ้ำกับที่มีอยู่  บอกทีละบรรทัดพร้อมเหตุผล และไม่นำเข้า"},
    {44, 1528, false, "จากบรรทัดคำสั่ง:  vrk --import-csv แฟ้ม.csv แฟ้มใหม่.vx"},
    {44, 1544, false, "เติม --into แฟ้มเดิม.vx เพื่อต่อท้ายสำเนาของแฟ้มเดิม  หรือ --list receipts|payments"},
    {24, 1576, true, "รายงานภาษีขาย  รายงานภาษีซื้อ  และแบบ ภ.พ.30"},
    {44, 1600, false, "เมนู คำสั่ง > รายงานภาษีขาย  รายงานภาษีซื้อ  หรือ แบบ ภ.พ.30  แล้วเลือกเดือนภาษี"},
    {44, 1616, false, "แบบ ภ.พ.30 ใส่วันที่ยื่นแบบ (ไม่ใส่ก็ได้)  ยื่นทางอินเทอร์เน็ต และเบี้ยปรับ  เพื่อคำนวณเงินเพิ่ม"},
    {44, 1632, false, "ดูก่อนพิมพ์ พิมพ์ หรือพิมพ์ลงแฟ้ม PDF ได้  ภาษีของใบกำกับแต่ละใบปัดเป็นสตางค์"},
    {44, 1648, false, "เศษตั้งแต่ครึ่งสตางค์ขึ้นไปปัดขึ้น  ต่ำกว่าครึ่งสตางค์ปัดทิ้ง"},
};

const GuideButton kButtons[] = {
    {60, "spbNew", "สร้างแฟ้มใหม่  -  เพื่อเริ่มต้นบันทึกรายการรายรับ-รายจ่าย ของเดือนใหม่"},
    {84, "spbOpen", "เปิดแฟ้ม  -  สำหรับเปิดแฟ้มข้อมูล (*.vx) ขึ้นมาเพื่อ เพิ่ม, แก้ไข, แทรก, ลบ หรือ พิมพ์ รายการข้อมูล"},
    {108, "spbSave", "บันทึกแฟ้มลงดิสก์  -  เมื่อต้องการบันทึกข้อมูลที่ได้ทำไปนั้นลงในดิสก์เพื่อเก็บไว้ใช้ในโอกาสต่อไป"},
    {132, "spbPrint", "พิมพ์ข้อมูลลงกระดาษ  -  พิมพ์ออกทางพรินเตอร์ ( กระดาษที่ใช้ควรเป็นขนาด A4 หรือ 8.5x11 นิ้ว )"},
    {156, "spbPreview", "ดูตัวอย่างก่อนพิมพ์  -  ก่อนที่จะพิมพ์ลงกระดาษสามารถดูตัวอย่างที่จะพิมพ์ออกมาได้"},
    {180, "spbPrintSetup", "ตั้งค่าเครื่องพิมพ์  -  เพื่อตรวจดูให้แน่ใจว่า ขนาดของกระดาษ หรือ อื่นๆ ที่ตั้งค่าในเครื่องพิมพ์นั้นถูกต้อง"},
    {204, "spbExit", "ปิด  -  ถ้าอยู่ในหน้าต่างหลักจะเป็นการเลิกทำงานโปรแกรม  ถ้าอยู่ในหน้าต่างอื่นๆจะปิดหน้าต่างนั้นๆ"},
    {228, "spbOption", "กำหนด  -  เป็นการกำหนดหัวกระดาษด้านบนที่จะพิมพ์ทั้งด้าน ซ้าย ตรงกลาง และ ด้านขวา"},
    {252, "spbFont", "ตัวอักษร  -  กำหนดตัวอักษร, ขนาดตัวอักษร สำหรับที่จะพิมพ์ลงกระดาษเท่านั้น"},
    {276, "spbCascade", "เรียงซ้อน  -  เมื่อเปิดแฟ้มหลายแฟ้มบางครั้งจะดูวุ่นวายใช้คำสั่งนี้ในการจัดหน้าต่างให้เรียงซ้อนกัน"},
    {300, "spbTile", "เรียงแถว  -  คล้ายกับเรียงซ้อนแต่หน้าต่างจะไม่ซ้อนทับกัน"},
    {324, "spbAdd", "เพิ่มรายการใหม่  -  จะแสดงหน้าต่างสำหรับเพิ่มรายการใหม่ขึ้นมาทำงาน"},
    {348, "spbInsert", "แทรกรายการใหม่  -  จะแสดงหน้าต่างสำหรับแทรกรายการใหม่ขึ้นมาทำงาน"},
    {372, "spbEdit", "แก้ไขรายการ  -  จะแสดงหน้าต่างสำหรับแก้ไขรายการขึ้นมาทำงาน"},
    {396, "spbDelete", "ลบรายการ  -  จะแสดงหน้าต่างสำหรับลบรายการขึ้นมาทำงาน"},
    {420, "Image2", "หน้าก่อนนี้  -  ย้อนกลับไป 1 หน้า"},
    {444, "Image1", "หน้าถัดไป  -  เปิดหน้าถัดไป 1 หน้า"},
};

// The paint box: a plain widget whose paint event is the owner's handler.
class TPaintBox final : public QWidget {
  public:
    TPaintBox(QWidget* parent, std::function<void(QPainter&)> onPaint)
        : QWidget(parent), m_onPaint(std::move(onPaint))
    {
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_onPaint(painter);
    }

  private:
    std::function<void(QPainter&)> m_onPaint;
};

QPixmap Arrow(const char* iconName)
{
    QPixmap pixmap(kArrowSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    ToolIcon(QString::fromLatin1(iconName)).paint(&painter, QRect(QPoint(0, 0), kArrowSize));
    return pixmap;
}

// The tool button's picture as the window that shows the guide paints it now
// (found by the button's name); without such a button, the tool picture of
// that name ("spbPrintSetup" shows "printsetup").
QPixmap ButtonPicture(const QWidget* owner, const QString& name, qreal devicePixelRatio)
{
    const QToolButton* button = owner ? owner->findChild<QToolButton*>(name) : nullptr;
    const QIcon icon = button ? button->icon() : ToolIcon(name.mid(3).toLower());
    return icon.pixmap(kButtonPictureSize, devicePixelRatio);
}

// Text with its top-left corner at (x, y), on one line.
void DrawTextAt(QPainter& painter, int x, int y, const char* text)
{
    const QFontMetrics metrics(painter.font());
    painter.drawText(QPoint(x, y + metrics.ascent()), QString::fromUtf8(text));
}

} // namespace

TfrmVrkHelp2::TfrmVrkHelp2(QWidget* parent)
    : QDialog(parent), m_image1(Arrow("next")), m_image2(Arrow("back"))
{
    setObjectName("frmVrkHelp2");
    setWindowTitle("แนะนำการใช้โปรแกรม VRK");
    setFont(SpecifiedPointFont(QStringLiteral("MS Sans Serif"), 8));
    setFixedSize(kClientWidth, kClientHeight);

    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(0, 0, kClientWidth, kPanelHeight);
    Button1 = new QPushButton("ปิดแนะนำ", Panel1);
    Button1->setObjectName("Button1");
    Button1->setGeometry(4, 4, 69, 25);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName("ScrollBox1");
    ScrollBox1->setGeometry(0, kPanelHeight, kClientWidth, kClientHeight - kPanelHeight);
    QPalette colours = ScrollBox1->palette();
    colours.setColor(QPalette::Window, kScrollBoxColour);
    ScrollBox1->setPalette(colours);
    ScrollBox1->setBackgroundRole(QPalette::Window);
    ScrollBox1->viewport()->setBackgroundRole(QPalette::Window);
    ScrollBox1->viewport()->setAutoFillBackground(true);

    pbx = new TPaintBox(nullptr, [this](QPainter& painter) { pbxPaint(painter); });
    pbx->setObjectName("pbx");
    pbx->setFixedSize(kPaintBoxSize);
    ScrollBox1->setWidget(pbx); // the scroll area keeps the paint box at (0, 0) of its contents
    ScrollBox1->setWidgetResizable(false);

    CentreOnScreen(this);
}

TfrmVrkHelp2::~TfrmVrkHelp2()
{
    if (frmVrkHelp2 == this)
        frmVrkHelp2 = nullptr;
}

void TfrmVrkHelp2::pbxPaint(QPainter& painter) const
{
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setPen(palette().color(QPalette::WindowText));
    QFont font = this->font();
    painter.setFont(font);

    for (const GuideText& line : kTexts) {
        if (line.Heading) {
            font.setUnderline(true);
            painter.setFont(font);
        }
        DrawTextAt(painter, line.X, line.Y, line.Text);
        if (line.Heading) {
            font.setUnderline(false);
            painter.setFont(font);
        }
    }

    for (const GuideButton& row : kButtons) {
        QPixmap picture;
        if (row.Picture == kNextArrow)
            picture = m_image1;
        else if (row.Picture == kBackArrow)
            picture = m_image2;
        else
            picture = ButtonPicture(parentWidget(), QString::fromLatin1(row.Picture),
                                    painter.device()->devicePixelRatioF());
        if (!picture.isNull())
            painter.drawPixmap(kPictureX, row.Y, picture);
        DrawTextAt(painter, kButtonTextX, row.Y + kButtonTextDrop, row.Text);
    }
}

void TfrmVrkHelp2::keyPressEvent(QKeyEvent* event)
{
    // Esc closes the guide as its button does; the arrow and page keys scroll
    // it wherever the focus is.
    QScrollBar* bar = ScrollBox1->verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_Up:
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return;
    case Qt::Key_Down:
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return;
    case Qt::Key_PageUp:
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        return;
    case Qt::Key_PageDown:
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        return;
    case Qt::Key_Home:
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
        return;
    case Qt::Key_End:
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        return;
    default:
        break;
    }
    if (!HandleDialogKey(*this, *event, EscapeKey::Closes, EnterKey::Default))
        QDialog::keyPressEvent(event);
}

} // namespace vrk
