#include "script/script_object.h"

int ScriptObject::RunCommands() { return 0; }
