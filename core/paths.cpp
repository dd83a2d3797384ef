// SPDX-License-Identifier: MIT
#include "core/paths.h"

#include "core/platform/files.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr mode_t private_mode = 0700;

// Position of the last "/" of the text, or -1.
int last_slash(const zstring& text) {
    const char* p = std::strrchr(text.c_str(), '/');
    return p ? static_cast<int>(p - text.c_str()) : -1;
}

// $VARIABLE/quindle when the variable names an absolute path, else
// ~/<below_home>/quindle; `fallback` when there is no home either. Not
// created here.
void xdg_folder(const char* variable, const char* below_home, zstring& out,
                void (*fallback)(zstring&)) {
    const char* xdg = std::getenv(variable);
    if (xdg && xdg[0] == '/') {
        out = join_path(xdg, "quindle");
        return;
    }
    zstring home;
    if (home_folder(home)) {
        out = join_path(join_path(home, below_home), "quindle");
        return;
    }
    fallback(out);
}

// The per-user folder that stands for the program's folder where the program
// writes.
void config_folder(zstring& out) {
    xdg_folder("XDG_CONFIG_HOME", ".config", out, [](zstring& f) { program_folder(f); });
}

void state_folder(zstring& out) {
    xdg_folder("XDG_STATE_HOME", ".local/state", out, [](zstring& f) { temp_folder(f); });
}

zstring private_folder_name() {
    zstring name;
    program_file_name(name);
    if (name.empty())
        name = "quindle";
    name += ".tmp";
    return name;
}

} // namespace

int qualify_file_name(zstring& name) {
    if (name.find('/') < 0) {
        zstring folder;
        if (current_folder(folder))
            name = join_path(folder, name);
    }
    return is_valid_file_name(name, 1);
}

const char* program_path(zstring& out) {
    if (!executable_path(out))
        out = "";
    return out;
}

const char* program_file_name(zstring& out) {
    zstring path;
    program_path(path);
    const int slash = last_slash(path);
    out = slash < 0 ? path.c_str() : path.c_str() + slash + 1;
    return out;
}

const char* program_folder(zstring& out) {
    zstring path;
    program_path(path);
    const int slash = last_slash(path);
    out = slash < 0 ? path : path.substr(0, static_cast<unsigned>(slash));
    return out;
}

namespace {

// The name in a private per-user folder, made when missing.
const char* in_private_folder(void (*folder_of)(zstring&), zstring& name) {
    zstring folder;
    folder_of(folder);
    make_folders(folder, private_mode);
    name = join_path(folder, name);
    return name;
}

} // namespace

const char* beside_program(zstring& name) {
    return in_private_folder(config_folder, name);
}

const char* state_file_path(zstring& name) {
    return in_private_folder(state_folder, name);
}

const char* private_temp_folder(zstring& out) {
    zstring shared;
    temp_folder(shared);
    const zstring name = private_folder_name();
    out = join_path(shared, name);
    if (make_folder(out, private_mode) || is_own_real_folder(out))
        return out;
    zstring own;
    config_folder(own);
    out = join_path(own, name);
    make_folders(out, private_mode);
    return out;
}

int make_folders(const zstring& path, mode_t mode) {
    // A trailing "/" names the same folder; without this the folder would be
    // made and then reported as already there.
    unsigned n = path.length();
    while (n > 1 && path[n - 1] == '/')
        --n;
    for (unsigned i = 1; i < n; ++i) {
        if (path[i] != '/')
            continue;
        const zstring part = path.substr(0, i);
        if (!is_folder(part) && !make_folder(part, mode))
            return 0;
    }
    return make_folder(path.substr(0, n), mode);
}

const char* temp_file_path(zstring& name) {
    zstring folder;
    private_temp_folder(folder);
    name = join_path(folder, name);
    return name;
}
