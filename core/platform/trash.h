// SPDX-License-Identifier: MIT
// Moving a file to the desktop's trash, as the freedesktop.org trash
// specification lays it out, on the file's own bytes: a name that is not
// UTF-8 is moved as it is and recorded percent-encoded byte by byte, so no
// other file whose name only looks the same is ever touched.
//
// A file on the file system of the user's data folder ($XDG_DATA_HOME, else
// ~/.local/share) goes to its "Trash"; one elsewhere to the trash at the top
// of its own file system ("$top/.Trash/$uid" where "$top/.Trash" is a sticky
// folder, else "$top/.Trash-$uid"), so the move is a rename and never a copy.
// Each trashed file gets its "info/NAME.trashinfo" (Path=, DeletionDate=)
// before it is moved; a name already in the trash gets a number after it, and
// nothing in the trash is ever replaced. A link is trashed itself, not its
// target. Every step goes through core/platform/os.h.
//
// Threads: any thread; no shared state.
#pragma once

#include "core/zstring.h"

// 1 when the file is in the trash; 0 with the system's reason in `reason`.
// `path` is absolute.
int move_to_trash(const zstring& path, zstring& reason);

// The bytes as a trash information file's Path= holds them: every byte but
// the unreserved ones (letters, digits, "-._~") and "/" as %XX.
zstring trash_encoded_path(const zstring& path);
