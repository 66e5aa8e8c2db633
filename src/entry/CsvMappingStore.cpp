#include "entry/CsvMappingStore.h"

#include "model/Sha256.h"

#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <iterator>

namespace vrk {
namespace {

// Stable names in the file: the order of the columns' kinds may change.
const char* const kNames[] = {"ignore", "list",   "position", "date",     "bill",       "desc",
                              "amount", "rate",   "vat",      "total",    "vatkind",    "party",
                              "tin",    "branch", "invoice",  "salekind", "claimmonth", "inputcredit"};
static_assert(std::size(kNames) == static_cast<std::size_t>(CsvColumn::InputCredit) + 1);

// The program keeps no other settings (the user scope of QSettings points
// nowhere): the mappings have a file of their own beside the shop's.
QString MappingFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/vrk/csv-import.ini");
}

// A header's key holds any text of the file; its digest is a safe settings key.
QString KeyOf(const std::vector<std::string>& header)
{
    return QStringLiteral("mapping/") + QString::fromStdString(Sha256Hex(CsvHeaderKey(header)));
}

} // namespace

std::optional<CsvMapping> RememberedCsvMapping(const std::vector<std::string>& header)
{
    const QSettings settings(MappingFile(), QSettings::IniFormat);
    const QStringList names = settings.value(KeyOf(header)).toStringList();
    if (names.isEmpty() || static_cast<std::size_t>(names.size()) != header.size())
        return std::nullopt;
    CsvMapping mapping;
    for (const QString& name : names) {
        CsvColumn column = CsvColumn::Ignore;
        for (std::size_t i = 0; i < std::size(kNames); ++i)
            if (name == QLatin1String(kNames[i]))
                column = static_cast<CsvColumn>(i);
        mapping.push_back(column);
    }
    return mapping;
}

void RememberCsvMapping(const std::vector<std::string>& header, const CsvMapping& mapping)
{
    QSettings settings(MappingFile(), QSettings::IniFormat);
    QStringList names;
    for (CsvColumn column : mapping)
        names << QLatin1String(kNames[static_cast<std::size_t>(column)]);
    settings.setValue(KeyOf(header), names);
}

} // namespace vrk
