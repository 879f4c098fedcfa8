#pragma once

#include <string>

// The user's home: $HOME, else the password database; empty when neither is known.
std::string UserHomeFolder();
// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
std::string UserConfigFolder();
// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
std::string UserDataFolder();
// Creates the folder and its missing parents (mode 0700); true when it exists afterwards.
bool MakeFolderPath(const std::string& folder);
// The folder when it is one, else the user's home: where a file chooser starts
// when the desktop names a documents folder that was never made.
std::string ExistingFolderOrHome(const std::string& folder);
