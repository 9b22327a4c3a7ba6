#pragma once
#include <memory>

#include "platform/file_dialogs.hpp"

// Modal GTK file choosers (the desktop portal's when one runs).
std::unique_ptr<FileDialogs> make_gtk_file_dialogs();
