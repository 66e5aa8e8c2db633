#include "entry/VrkWork.h"

#include "entry/Vat.h"
#include "platform/CurrencyEdit.h"
#include "platform/UiServices.h"

#include <QRadioButton>

namespace vrk {

namespace {

// The platform's conversion messages: a typed text that is no number, and a
// result that does not fit a currency value.
void ReportNotANumber(const QString& text)
{
    Ui().ErrorReport(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

void ReportInvalidOperation()
{
    Ui().ErrorReport(QStringLiteral("Invalid floating point operation"));
}

long double Units(Currency value)
{
    return static_cast<long double>(value.Raw()) / 10000;
}

} // namespace

// Shows both, or reports the overflow and leaves both as they were.
void TfrmVrkWork::ShowVatAndTotal(std::optional<Currency> vat, std::optional<Currency> total)
{
    if (!vat || !total) {
        ReportInvalidOperation();
        return;
    }
    cedtVat->SetValue(*vat);
    cedtTotal->SetValue(*total);
}

void TfrmVrkWork::cedtAmoChange()
{
    const bool inclusive = rdoInc->isChecked();
    if (cedtAmo->IsTyping()) {
        // The user is typing: the amount is the text as it stands, not yet
        // rounded to cents.
        const QString text = cedtAmo->text();
        const auto amount = TCurrencyEdit::ParseTyped(text);
        if (!amount) {
            ReportNotANumber(text);
            return;
        }
        if (inclusive) {
            const auto total = ToCurrency(*amount);
            if (!total) {
                ReportInvalidOperation();
                return;
            }
            if (cedtVat->Value() > Currency())
                cedtVat->SetValue(Currency());
            cedtTotal->SetValue(*total);
            return;
        }
        const auto vat = ExclusiveVatOfTypedAmount(*amount, cedtRate->Value());
        ShowVatAndTotal(vat, vat ? ToCurrency(*amount + Units(*vat)) : std::nullopt);
        return;
    }

    const Currency amount = cedtAmo->Value();
    if (inclusive) {
        if (cedtVat->Value() > Currency())
            cedtVat->SetValue(Currency());
        cedtTotal->SetValue(amount);
        return;
    }
    const auto vat = ExclusiveVat(amount, cedtRate->Value());
    ShowVatAndTotal(vat, vat ? AddExact(amount, *vat) : std::nullopt);
}

void TfrmVrkWork::cedtRateChange()
{
    if (!rdoExc->isChecked())
        return; // an inclusive amount holds its VAT whatever the rate
    const Currency amount = cedtAmo->Value();
    if (cedtRate->IsTyping()) {
        const QString text = cedtRate->text();
        if (text.isEmpty()) {
            ShowVatAndTotal(Currency(), amount);
            return;
        }
        const auto rate = TCurrencyEdit::ParseTyped(text);
        if (!rate) {
            ReportNotANumber(text);
            return;
        }
        const auto vat = ExclusiveVatOfTypedRate(amount, *rate);
        ShowVatAndTotal(vat, vat ? AddExact(amount, *vat) : std::nullopt);
        return;
    }
    const auto vat = ExclusiveVat(amount, cedtRate->Value());
    ShowVatAndTotal(vat, vat ? AddExact(amount, *vat) : std::nullopt);
}

void TfrmVrkWork::rdoIncClick(QObject* sender)
{
    // Both radio buttons come here; they are told apart by name.
    const QString name = sender ? sender->objectName() : QString();
    const Currency amount = cedtAmo->Value();
    if (name == QLatin1String("rdoInc")) {
        ShowVatAndTotal(Currency(), amount);
    } else if (name == QLatin1String("rdoExc")) {
        const auto vat = ExclusiveVat(amount, cedtRate->Value());
        ShowVatAndTotal(vat, vat ? AddExact(amount, *vat) : std::nullopt);
    }
}

} // namespace vrk
