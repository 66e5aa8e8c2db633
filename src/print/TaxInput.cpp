#include "print/TaxInput.h"

#include "model/TaxDetails.h"

#include <QDate>
#include <QRegularExpression>

namespace vrk {

std::optional<TaxDate> ParseFilingDate(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const int day = match.captured(1).toInt();
    const int month = match.captured(2).toInt();
    const int year = match.captured(3).toInt();
    // The Buddhist era runs 543 years ahead of the calendar QDate checks.
    if (year < 2533 || !QDate(year - 543, month, day).isValid())
        return std::nullopt;
    return TaxDate{static_cast<std::int16_t>(year), static_cast<std::uint8_t>(month),
                   static_cast<std::uint8_t>(day)};
}

std::optional<Currency> ParsePenalty(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{1,3}(,?\\d{3})*(\\.\\d{1,2})?$"));
    const QString trimmed = text.trimmed();
    if (!pattern.match(trimmed).hasMatch() || trimmed.size() > 20)
        return std::nullopt;
    QString plain = trimmed;
    plain.remove(QLatin1Char(','));
    return ParseExactAmount(plain.toStdString());
}

} // namespace vrk
