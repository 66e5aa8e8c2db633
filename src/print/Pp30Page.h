#pragma once

#include "model/TaxReport.h"
#include "print/TaxPage.h"

#include <optional>

namespace vrk {

// The worksheet of one month is a grid of lines: 1 its name, 2 the tax
// month, 3 to 5 the shop, 6 the filing and due dates (when filed), then from
// line 8 the sixteen fields, one a line, and under them the amount in words.
inline constexpr int kPp30FirstFieldLine = 8;
inline constexpr int kPp30Lines = kPp30FirstFieldLine + 16 + 3;

// The label of field 1..16 as the form words it.
QString Pp30FieldLabel(int field);

// Whether a page of the given height holds the whole worksheet.
bool Pp30Fits(int pageHeight, int lineHeight);

// The worksheet of one month on a page; shop may be empty, filing is the
// one the figures were worked out for.
void DrawPp30Page(ReportCanvas& canvas, const TaxPageMedium& medium, const std::optional<ShopProfile>& shop,
                  const Pp30& form, const std::optional<Pp30Filing>& filing);

} // namespace vrk
