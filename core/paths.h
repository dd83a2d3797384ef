// SPDX-License-Identifier: MIT
// Path helpers: full paths for typed names, the program's own file, the
// per-user folder that holds what the program writes for itself, and a
// private temporary folder.
//
// Paths use "/" and are bytes; a backslash is an ordinary character.
// Each function writes its result into the caller's zstring and returns its
// text. None changes the process's current folder.
//
// Threads: any thread; the functions keep no state.
#pragma once

#include "core/zstring.h"

#include <sys/types.h>

// A name holding no "/" gets the current folder and "/" put in front (the root
// gives "/name", not "//name"). 1 when the result passes is_valid_file_name;
// the qualified text stays in `name` either way.
int qualify_file_name(zstring& name);

// Full path of the running executable; empty when the system cannot tell.
const char* program_path(zstring& out);
// The part of program_path after its last "/" (the whole path without one).
const char* program_file_name(zstring& out);
// program_path cut before its last "/" (unchanged without one).
const char* program_folder(zstring& out);

// The full path of `name` in the folder that takes the place of the program's
// own folder for files the program writes (its setup file, its CONFIG folder):
// $XDG_CONFIG_HOME/quindle, else ~/.config/quindle. An installed program's
// folder is not writable, so that folder is created (mode 0700) when missing.
// An empty name gives the folder and a "/".
const char* beside_program(zstring& name);

// The full path of `name` in the per-user state folder, where the program
// keeps what it writes about its own work (the run log):
// $XDG_STATE_HOME/quindle, else ~/.local/state/quindle, created (mode 0700)
// when missing.
const char* state_file_path(zstring& name);

// temp_folder + "/" + program_file_name + ".tmp", created with mode 0700 when
// missing. The temporary folder is shared, so an existing entry of that name
// that is a link, not a folder, or another user's is not used: the folder
// then goes into the per-user folder of beside_program instead. The path is
// returned whether or not the folder could be made.
const char* private_temp_folder(zstring& out);

// Creates every missing folder of `path` from the left (mode before umask).
// The result is that of creating the last folder: 0 when it already existed
// or any folder on the way could not be made. A trailing "/" is ignored.
int make_folders(const zstring& path, mode_t mode = 0777);

// private_temp_folder + "/" + name; the result replaces the name.
const char* temp_file_path(zstring& name);
