#pragma once

#include "model/TaxDetails.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace vrk {

// The shop as the tax reports name it: operator's name, tax number, head
// office or branch, establishment name and address. A document without a shop
// is offered the one remembered last; "remember" keeps this one for the next.
class ShopDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShopDialog)

  public:
    ShopDialog(const std::optional<ShopProfile>& shop, QWidget* parent = nullptr);

    const ShopProfile& Result() const { return m_result; }
    bool Remember() const;

    void accept() override;

  private:
    ShopProfile m_result;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_tin = nullptr;
    QCheckBox* m_headOffice = nullptr;
    QLineEdit* m_branch = nullptr;
    QLineEdit* m_establishment = nullptr;
    QPlainTextEdit* m_address = nullptr;
    QCheckBox* m_remember = nullptr;
};

// The shop remembered for new documents ("vrk/shop.ini" in the user's
// configuration folder), if any.
std::optional<ShopProfile> RememberedShop();
void RememberShop(const ShopProfile& shop);

} // namespace vrk
