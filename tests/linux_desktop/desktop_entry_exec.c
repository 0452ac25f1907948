/* Reads a desktop entry the way GLib does and prints what its Exec runs:
 *   desktop_entry_exec argv FILE    each argument of Exec, one per line
 *   desktop_entry_exec launch FILE  starts the entry through GDesktopAppInfo
 * Exit status 0 on success, 2 when GLib refuses the entry. */
#include <gio/gdesktopappinfo.h>
#include <stdio.h>
#include <string.h>

static int print_argv(const char* file) {
    GError* error = NULL;
    GKeyFile* keys = g_key_file_new();
    if (!g_key_file_load_from_file(keys, file, G_KEY_FILE_NONE, &error)) {
        fprintf(stderr, "%s\n", error->message);
        return 2;
    }
    gchar* exec = g_key_file_get_string(keys, G_KEY_FILE_DESKTOP_GROUP, "Exec", &error);
    if (!exec) {
        fprintf(stderr, "%s\n", error->message);
        return 2;
    }
    /* Field codes come before word splitting; only "%%" may appear here. */
    GString* expanded = g_string_new(NULL);
    for (const gchar* p = exec; *p; ++p) {
        if (*p == '%') {
            if (p[1] != '%') {
                fprintf(stderr, "unexpected field code %%%c\n", p[1]);
                return 2;
            }
            ++p;
        }
        g_string_append_c(expanded, *p);
    }
    gint argc = 0;
    gchar** argv = NULL;
    if (!g_shell_parse_argv(expanded->str, &argc, &argv, &error)) {
        fprintf(stderr, "%s\n", error->message);
        return 2;
    }
    for (gint i = 0; i < argc; ++i) {
        printf("%s\n", argv[i]);
    }
    g_strfreev(argv);
    g_string_free(expanded, TRUE);
    g_free(exec);
    g_key_file_free(keys);
    return 0;
}

static int launch(const char* file) {
    GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(file);
    if (!info) {
        fprintf(stderr, "GLib does not accept the entry\n");
        return 2;
    }
    GError* error = NULL;
    if (!g_app_info_launch(G_APP_INFO(info), NULL, NULL, &error)) {
        fprintf(stderr, "%s\n", error->message);
        return 2;
    }
    g_object_unref(info);
    return 0;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s argv|launch FILE\n", argv[0]);
        return 1;
    }
    return strcmp(argv[1], "launch") == 0 ? launch(argv[2]) : print_argv(argv[2]);
}
