// The picture of the message box for a text-window opacity: the scene replay's own box while a
// replay runs, the game's box otherwise.
#pragma once

#include <string>

std::string TextboxPicture(int opacity);
