#include "entry/Cp874Validator.h"

#include "model/Cp874.h"
#include "platform/UiServices.h"

namespace vrk {

Cp874Validator::Cp874Validator(QObject* parent) : QValidator(parent) {}

QValidator::State Cp874Validator::validate(QString& input, int& /*pos*/) const
{
    QString storable = input;
    storable.remove(QChar::ReplacementCharacter);
    if (IsCp874Text(storable.toStdString()))
        return Acceptable;
    Ui().Beep();
    return Invalid;
}

} // namespace vrk
