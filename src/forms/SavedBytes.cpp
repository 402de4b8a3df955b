/*
 * Turns a failed conversion into an exception, so a caller that gets a result holds the whole text
 * converted.
 */
#include "forms/SavedBytes.h"

#include "controls/MessageBoxes.h"

#include <QString>

TSystemText SavedBytes(std::string_view boxText) {
    TSystemTextResult bytes = ToSystemCodePage(boxText);
    if (const auto* error = std::get_if<TUnencodable>(&bytes))
        throw EPlatformError(QString::fromStdString(error->Message()));
    return std::get<TSystemText>(std::move(bytes));
}
