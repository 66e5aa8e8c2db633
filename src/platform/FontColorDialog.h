#pragma once

#include "platform/UiServices.h"

#include <QDialog>

class QCheckBox;
class QFontComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace vrk {

// The font dialog with colour: face (scalable fonts only), size, bold,
// italic, underline, strike-out and colour, with a sample line.
class TFontColorDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFontColorDialog)

  public:
    explicit TFontColorDialog(const ReportFont& current, QWidget* parent = nullptr);

    ReportFont Result() const;
    void SetColor(const QColor& color);

    QFontComboBox* cbbFace = nullptr;
    QSpinBox* sedtSize = nullptr;
    QCheckBox* chkBold = nullptr;
    QCheckBox* chkItalic = nullptr;
    QCheckBox* chkUnderline = nullptr;
    QCheckBox* chkStrikeOut = nullptr;
    QPushButton* btnColor = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

  private:
    void btnColorClick();
    void UpdateSample();

    ReportFont m_initial;
    int m_initialSize = 0; // points, as first shown
    bool m_faceChosen = false;
    QColor m_color;
    QLabel* m_sample = nullptr;
};

} // namespace vrk
