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

// The per-user folder that stands for the program's folder where the program
// writes; not created here.
void config_folder(zstring& out) {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') {
        out = join_path(xdg, "quindle");
        return;
    }
    zstring home;
    if (home_folder(home)) {
        out = join_path(join_path(home, ".config"), "quindle");
        return;
    }
    program_folder(out);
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

const char* beside_program(zstring& name) {
    zstring folder;
    config_folder(folder);
    make_folders(folder, private_mode);
    name = join_path(folder, name);
    return name;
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
