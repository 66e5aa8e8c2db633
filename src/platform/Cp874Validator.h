#pragma once

#include <QValidator>

namespace vrk {

// Keeps out of a text field (with a beep where the field asks for one) any
// character that code page 874 cannot hold, so that what the user sees is what the document file stores.
// Every way text gets in by the user (keys, paste, drop, input method) passes
// here. The replacement character that an undefined byte of a file reads as
// is let through, so that a description loaded with one can still be edited.
class Cp874Validator final : public QValidator {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Cp874Validator)

  public:
    enum class Refusal { Beeps, Silent };
    explicit Cp874Validator(QObject* parent = nullptr, Refusal refusal = Refusal::Beeps);

    State validate(QString& input, int& pos) const override;

  private:
    Refusal m_refusal;
};

} // namespace vrk
