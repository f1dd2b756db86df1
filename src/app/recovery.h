#pragma once

#include "core/editor.h"

// Unsaved work kept when the program is killed, loses its terminal or crashes:
// the editor's side of the platform's recovery plan.
namespace vx {

// Points the recovery plan at the pages and at the settings folder, where the
// files go. After set-up.
void StartRecovery(Editor& editor);
// Brings the plan up to date: the file name, each page's SAUCE record, the
// local time's offset. After each key the main loop has handled.
void KeepRecoveryPlan(Editor& editor);
// Nothing is written any more: before the page memory is released.
void StopRecovery(Editor& editor);

// The start-up report's lines about the files an earlier run wrote, if it
// wrote any, each name escaped as the batch commands print names, then a wait
// for a key; the next file selector opens on them. The list is read only when
// it is a regular file (a link in its place is not followed), from its newest
// 64 KiB when longer, and is forgotten once reported.
void ReportRecoveredWork(Editor& editor);

}  // namespace vx
