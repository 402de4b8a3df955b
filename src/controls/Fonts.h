// Maps the Windows font faces the windows ask for to faces installed here,
// so Chinese captions render instead of boxes.
#pragma once

void InstallFontSubstitutions();
