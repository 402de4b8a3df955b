// The detail columns of Qt's file dialog in Chinese: Qt sizes the kind and
// date columns for English samples ("mp3Folder", "10/29/81 02:02PM"), and
// the Chinese kind ("纯文本文档") and date are wider, so they would show cut
// off.
#pragma once

class QFileDialog;

// Widens the kind and date columns of `dialog`'s file list to their Chinese
// texts, and at each showing widens the dialog, where needed, for the list to
// show every column, also when Qt brings back the widths of an earlier
// showing.
void FitFileListColumns(QFileDialog* dialog);
