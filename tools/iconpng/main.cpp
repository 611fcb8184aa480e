// iconpng FOLDER: writes icon-16/32/48/256.png, the application icon at the sizes an installer needs.
#include "WindowIcon.h"

#include <cstdio>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: iconpng FOLDER\n");
        return 2;
    }
    for (int side : {16, 32, 48, 256}) {
        // The outline is one pixel wide in the small images and eight in the large one.
        const shell::IconImage icon = shell::MakeOutlinedIcon(side, side == 256 ? 8 : 1);
        GdkPixbuf* pixbuf =
            gdk_pixbuf_new_from_data(icon.Rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, icon.Width, icon.Height,
                                     icon.Width * 4, nullptr, nullptr);
        const std::string file = std::string(argv[1]) + "/icon-" + std::to_string(side) + ".png";
        GError* error = nullptr;
        const bool saved = gdk_pixbuf_save(pixbuf, file.c_str(), "png", &error, nullptr);
        g_object_unref(pixbuf);
        if (!saved) {
            std::fprintf(stderr, "iconpng: %s: %s\n", file.c_str(), error ? error->message : "failed");
            return 1;
        }
    }
    return 0;
}
