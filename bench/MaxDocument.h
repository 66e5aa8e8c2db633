#pragma once

#include "model/Book.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace vrk::bench {

// A document of count receipts and count payments (count at most 65,535).
inline TVrkObj MakeDocument(int count)
{
    TVrkObj doc;
    for (int i = 0; i < count; ++i) {
        const auto amount = Currency::FromRaw(1000000 + i * 137);
        const auto vat = Currency::FromRaw((1000000 + i * 137) / 10);
        doc.AddRcp(MakeEntry(i % 28 + 1, i % 12 + 1, 2543, "123-4567", "ขายสินค้า", amount, vat, amount + vat,
                             Currency::FromUnits(10), false));
        doc.AddPmt(MakeEntry(i % 28 + 1, i % 12 + 1, 2543, "765-4321", "ค่าไฟฟ้า", -amount, Currency(), -amount,
                             Currency::FromUnits(7), true));
    }
    return doc;
}

// The largest document the format allows: 65,535 receipts and 65,535 payments.
inline TVrkObj MakeMaxDocument()
{
    return MakeDocument(65535);
}

// A file path in the temporary folder that is unique to this process.
inline std::string TempPath(const char* name)
{
    return "/tmp/vrk-bench-" + std::to_string(::getpid()) + "-" + name;
}

// The largest document, written once to a temporary file that is removed at exit.
inline const std::string& MaxDocumentFile()
{
    static const std::string path = TempPath("max.vx");
    static const bool written = [] {
        MakeMaxDocument().SaveToFile(path);
        std::atexit([] { ::unlink(path.c_str()); });
        return true;
    }();
    (void)written;
    return path;
}

} // namespace vrk::bench
