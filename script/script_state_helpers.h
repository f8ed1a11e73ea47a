// Small steps on the layers and the message of a script object that the step, the choice step
// and the commands share.
#pragma once

class Layer;
class ScriptObject;
class TextLayer;
class KeyframeList;

// Sets or clears the SKIP flag of every layer of the script's group.
void SetSkipOnLayers(ScriptObject& script, bool on);
// The layer of that id in the script's group, or null when the id is out of range.
Layer* ScriptLayer(ScriptObject& script, int id);
// The same when the layer is a message text layer.
TextLayer* ScriptTextLayer(ScriptObject& script, int id);
// The keyframe list of the motion of that id in the script's library, or null.
KeyframeList* ScriptMotionList(ScriptObject& script, int id);
// The motion of message entry 0's layer has finished (false when there is no such layer).
bool MessageMotionFinished(ScriptObject& script);
