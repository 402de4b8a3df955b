// The maker's details the About dialog shows. They live here, apart from the
// dialog's layout, so a new release or a new address changes one place.
#pragma once

#include <QStringView>

namespace AboutSettings {

// Kept short: the link label is 116 pixels wide and must show it whole.
inline constexpr QStringView WebAddress = u"https://example.com";
inline constexpr QStringView Copyright = u"Copyright © 2026";
inline constexpr QStringView Author = u"作者：Brixel 开发组";

} // namespace AboutSettings
