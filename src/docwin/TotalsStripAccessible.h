#pragma once

namespace vrk {

// The totals strip to assistive technology: a group named "รวม" with its
// three figures (amount, VAT, total) as named texts. Installed once.
void InstallTotalsStripAccessibility();

} // namespace vrk
