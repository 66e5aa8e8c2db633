#include "entry/ShopDialog.h"

#include "model/TaxNumber.h"
#include "platform/UiServices.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStandardPaths>

namespace vrk {
namespace {

QString Text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

const char* const kKeys[] = {"name", "tin", "branch", "establishment", "address"};

// The program keeps no other settings (the user scope of QSettings points
// nowhere): the remembered shop has a file of its own in the user's
// configuration folder, named here.
QString ShopSettingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/vrk/shop.ini");
}

} // namespace

std::optional<ShopProfile> RememberedShop()
{
    QSettings settings(ShopSettingsFile(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("shop"));
    if (!settings.contains(QStringLiteral("name")))
        return std::nullopt;
    ShopProfile shop;
    std::string* fields[] = {&shop.Name, &shop.Tin, &shop.Branch, &shop.Establishment, &shop.Address};
    for (std::size_t i = 0; i < std::size(kKeys); ++i)
        *fields[i] = settings.value(QLatin1String(kKeys[i])).toString().toStdString();
    // A remembered value is used only when it would pass the dialog's own checks.
    if (!shop.Tin.empty() && !CheckTaxNumber(shop.Tin).Ok())
        shop.Tin.clear();
    if (!BranchError(shop.Branch).empty())
        shop.Branch = "00000";
    return shop;
}

void RememberShop(const ShopProfile& shop)
{
    QSettings settings(ShopSettingsFile(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("shop"));
    const std::string* fields[] = {&shop.Name, &shop.Tin, &shop.Branch, &shop.Establishment, &shop.Address};
    for (std::size_t i = 0; i < std::size(kKeys); ++i)
        settings.setValue(QLatin1String(kKeys[i]), Text(*fields[i]));
}

ShopDialog::ShopDialog(const std::optional<ShopProfile>& shop, QWidget* parent) : QDialog(parent)
{
    setObjectName("ShopDialog");
    setWindowTitle(QStringLiteral("ข้อมูลผู้ประกอบการ"));
    m_result = shop ? *shop : RememberedShop().value_or(ShopProfile{});
    auto* form = new QFormLayout(this);
    m_name = new QLineEdit(Text(m_result.Name), this);
    m_name->setObjectName("shopName");
    form->addRow(QStringLiteral("ชื่อผู้ประกอบการ:"), m_name);
    m_tin = new QLineEdit(Text(m_result.Tin), this);
    m_tin->setObjectName("shopTin");
    m_tin->setMaxLength(20);
    form->addRow(QStringLiteral("เลขประจำตัวผู้เสียภาษี:"), m_tin);
    auto* branchRow = new QHBoxLayout;
    m_headOffice = new QCheckBox(QStringLiteral("สำนักงานใหญ่"), this);
    m_headOffice->setObjectName("shopHeadOffice");
    m_branch = new QLineEdit(this);
    m_branch->setObjectName("shopBranch");
    m_branch->setMaxLength(5);
    const bool headOffice = m_result.Branch.empty() || m_result.Branch == "00000";
    m_headOffice->setChecked(headOffice);
    m_branch->setText(headOffice ? QString() : Text(m_result.Branch));
    m_branch->setEnabled(!headOffice);
    connect(m_headOffice, &QCheckBox::toggled, m_branch, [this](bool on) { m_branch->setEnabled(!on); });
    branchRow->addWidget(m_headOffice);
    branchRow->addWidget(new QLabel(QStringLiteral("สาขาที่"), this));
    branchRow->addWidget(m_branch);
    form->addRow(QStringLiteral("สาขา:"), branchRow);
    m_establishment = new QLineEdit(Text(m_result.Establishment), this);
    m_establishment->setObjectName("shopEstablishment");
    form->addRow(QStringLiteral("ชื่อสถานประกอบการ:"), m_establishment);
    m_address = new QPlainTextEdit(Text(m_result.Address), this);
    m_address->setObjectName("shopAddress");
    m_address->setTabChangesFocus(true);
    m_address->setFixedHeight(60);
    form->addRow(QStringLiteral("ที่อยู่:"), m_address);
    m_remember = new QCheckBox(QStringLiteral("ใช้ข้อมูลนี้กับแฟ้มใหม่"), this);
    m_remember->setObjectName("shopRemember");
    m_remember->setChecked(!RememberedShop());
    form->addRow(QString(), m_remember);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("ตกลง"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("ยกเลิก"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

bool ShopDialog::Remember() const
{
    return m_remember->isChecked();
}

void ShopDialog::accept()
{
    const auto refuse = [this](QLineEdit* field, const std::string& message) {
        Ui().MessageBox(windowTitle(), QString::fromStdString(message), MsgIcon::Warning, MsgButtons::Ok);
        field->setFocus();
        field->selectAll();
    };
    ShopProfile shop = m_result;
    shop.Name = m_name->text().trimmed().toStdString();
    shop.Tin.clear();
    if (!m_tin->text().trimmed().isEmpty()) {
        const TaxNumberCheck check = CheckTaxNumber(m_tin->text().toStdString());
        if (!check.Ok())
            return refuse(m_tin, check.Error);
        shop.Tin = check.Digits;
    }
    shop.Branch = "00000";
    if (!m_headOffice->isChecked()) {
        const std::string branch = m_branch->text().trimmed().toStdString();
        if (std::string error = BranchError(branch); !error.empty())
            return refuse(m_branch, error);
        shop.Branch = branch;
    }
    shop.Establishment = m_establishment->text().trimmed().toStdString();
    shop.Address = m_address->toPlainText().trimmed().toStdString();
    m_result = shop;
    QDialog::accept();
}

} // namespace vrk
