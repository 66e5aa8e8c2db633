#include "entry/EntryDialog.h"

#include "model/Vat.h"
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

} // namespace

// Shows both, or reports the overflow and leaves both as they were.
void TfrmVrkWork::ShowVatAndTotal(const std::optional<VatAndTotal>& worked)
{
    if (!worked) {
        ReportInvalidOperation();
        return;
    }
    cedtVat->SetValue(worked->Vat);
    cedtTotal->SetValue(worked->Total);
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
        ShowVatAndTotal(WorkOutVatOfTypedAmount(*amount, cedtRate->Value()));
        return;
    }

    const Currency amount = cedtAmo->Value();
    if (inclusive) {
        if (cedtVat->Value() > Currency())
            cedtVat->SetValue(Currency());
        cedtTotal->SetValue(amount);
        return;
    }
    ShowVatAndTotal(WorkOutVat(amount, cedtRate->Value(), false));
}

void TfrmVrkWork::cedtRateChange()
{
    if (!rdoExc->isChecked())
        return; // an inclusive amount holds its VAT whatever the rate
    const Currency amount = cedtAmo->Value();
    if (cedtRate->IsTyping()) {
        const QString text = cedtRate->text();
        if (text.isEmpty()) {
            ShowVatAndTotal(VatAndTotal{Currency(), amount});
            return;
        }
        const auto rate = TCurrencyEdit::ParseTyped(text);
        if (!rate) {
            ReportNotANumber(text);
            return;
        }
        ShowVatAndTotal(WorkOutVatOfTypedRate(amount, *rate));
        return;
    }
    ShowVatAndTotal(WorkOutVat(amount, cedtRate->Value(), false));
}

void TfrmVrkWork::rdoIncClick(QObject* sender)
{
    // Both radio buttons come here; they are told apart by name.
    const QString name = sender ? sender->objectName() : QString();
    const Currency amount = cedtAmo->Value();
    if (name == QLatin1String("rdoInc") || name == QLatin1String("rdoExc"))
        ShowVatAndTotal(WorkOutVat(amount, cedtRate->Value(), name == QLatin1String("rdoInc")));
}

} // namespace vrk
