// The plug-in's four-character ID: the functions are registered under it, and the options
// string that the host reads begins with it.
#ifndef TGLOT_SHELL_PLUGIN_ID_H
#define TGLOT_SHELL_PLUGIN_ID_H

constexpr char kPluginId[4] = {'T', 'G', 'L', 'T'};

#endif // TGLOT_SHELL_PLUGIN_ID_H
