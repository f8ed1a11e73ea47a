#include "script/script_object.h"

int ScriptObject::Update() { return static_cast<int>(state); }
