#include "docwin/FilteredEntries.h"

#include "docwin/ListFilter.h"
#include "platform/UiServices.h"

namespace vrk {

std::optional<EntryChoice> ChooseFilteredEntries(const ListFilter& filter, const QString& caption)
{
    if (!filter.IsOn())
        return EntryChoice{};
    const EntryPositions shown = filter.ShownEntries();
    const QString text =
        QStringLiteral("หน้าต่างนี้กรองรายการไว้: แสดงรายรับ %1 จาก %2 รายการ รายจ่าย %3 จาก %4 รายการ\r"
                       "ใช้เฉพาะรายการที่กรองไว้หรือไม่\r\r"
                       "ใช่: เฉพาะรายการที่กรองไว้\rไม่ใช่: ทุกรายการในเอกสาร")
            .arg(shown[ekRcp].size())
            .arg(filter.ListCount(ekRcp))
            .arg(shown[ekPmt].size())
            .arg(filter.ListCount(ekPmt));
    switch (Ui().MessageBox(caption, text, MsgIcon::Question, MsgButtons::YesNoCancel)) {
    case MsgAnswer::Yes:
        return EntryChoice{shown};
    case MsgAnswer::No:
        return EntryChoice{};
    default:
        return std::nullopt;
    }
}

} // namespace vrk
