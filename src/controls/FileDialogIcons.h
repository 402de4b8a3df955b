// Icons and kinds for Qt's file dialog that never open a file. Qt's own
// provider asks the MIME database, which reads a file's first bytes to tell
// its kind: in /proc (kmsg), /dev or a slow network folder that read blocks,
// and the dialog with it. These go by the name and by what the folder
// listing already says (folder, file, link), nothing else.
#pragma once

class QFileDialog;

// Gives `dialog` icons and kind texts taken from names alone; the provider
// lives as long as the dialog.
void UseNameOnlyFileIcons(QFileDialog* dialog);
