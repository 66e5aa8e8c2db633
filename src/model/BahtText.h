#pragma once

#include "Currency.h"

#include <string>

namespace vrk {

// An amount in Thai words, as cheques and tax documents write it, rounded half
// to even to the satang: "หนึ่งร้อยเอ็ดบาทถ้วน", "ห้าสิบสตางค์", "ลบสิบบาทถ้วน".
std::string BahtText(Currency value);

} // namespace vrk
