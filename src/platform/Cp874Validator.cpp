#include "platform/Cp874Validator.h"

#include "model/Cp874.h"
#include "platform/UiServices.h"

namespace vrk {

Cp874Validator::Cp874Validator(QObject* parent, Refusal refusal) : QValidator(parent), m_refusal(refusal) {}

QValidator::State Cp874Validator::validate(QString& input, int& /*pos*/) const
{
    QString storable = input;
    storable.remove(QChar::ReplacementCharacter);
    if (IsCp874Text(storable.toStdString()))
        return Acceptable;
    if (m_refusal == Refusal::Beeps)
        Ui().Beep();
    return Invalid;
}

} // namespace vrk
