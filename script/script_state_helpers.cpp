/*
 * Finds layers and motions by id for the other script code. An id is the index in the vector of
 * the linked group or library; a missing link or an index out of range gives null, which callers
 * must test.
 */
#include "script/script_state_helpers.h"

#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "graphics/motion_library.h"
#include "graphics/text_layer.h"
#include "script/script_object.h"

void SetSkipOnLayers(ScriptObject& script, bool on) {
  if (script.layers == nullptr) return;
  for (Layer* layer : script.layers->layers) layer->SKIP = on ? 1 : 0;
}

Layer* ScriptLayer(ScriptObject& script, int id) {
  if (script.layers == nullptr || id < 0 ||
      id >= static_cast<int>(script.layers->layers.size())) {
    return nullptr;
  }
  return script.layers->layers[static_cast<size_t>(id)];
}

TextLayer* ScriptTextLayer(ScriptObject& script, int id) {
  Layer* layer = ScriptLayer(script, id);
  // The cast gives null both for a null layer and for a layer of another type.
  return dynamic_cast<TextLayer*>(layer);
}

KeyframeList* ScriptMotionList(ScriptObject& script, int id) {
  if (script.motions == nullptr || id < 0 ||
      id >= static_cast<int>(script.motions->motions.size())) {
    return nullptr;
  }
  return &script.motions->motions[static_cast<size_t>(id)]->keyframeList;
}

bool MessageMotionFinished(ScriptObject& script) {
  // Only entry 0 is asked. Its id starts as 0, so until it is set this asks about layer 0.
  Layer* layer = ScriptLayer(script, script.messageLayer[0]);
  return layer != nullptr && layer->IsFinished();
}
