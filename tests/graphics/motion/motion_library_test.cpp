/*
 * Checks that a motion's id is also its position in the library, and that pointers to a motion or
 * to its keyframe list outlive later additions. Names need not be unique: the lookup gives the
 * lowest matching position, or -1. The last test plays a motion through an object, adds a thousand
 * more motions and plays on from the same list.
 */
#include "graphics/motion_library.h"

#include <gtest/gtest.h>

#include <string>

#include "graphics/motion_keywords.h"
#include "graphics/motion_object.h"

namespace {

TEST(MotionLibrary, IdsArePositionsInCreationOrder) {
  MotionLibrary library;
  EXPECT_EQ(library.nextId, 0);
  for (int i = 0; i < 17; ++i) {
    Motion* motion = library.Add(("m" + std::to_string(i)).c_str());
    EXPECT_EQ(motion->id, i);
    EXPECT_EQ(library.motions[static_cast<size_t>(i)], motion);
    EXPECT_TRUE(motion->keyframeList.entries.empty());
    EXPECT_EQ(motion->keyframeList.font, nullptr);
  }
  EXPECT_EQ(library.motions[16]->id, 16);
  EXPECT_EQ(library.nextId, 17);
}

TEST(MotionLibrary, FindByNameMatchesExactlyAndFindsTheOlderOfTwo) {
  MotionLibrary library;
  library.Add("sysResetParam");
  library.Add("sysShow_0ms");
  library.Add("sysHide_0ms");
  library.Add("sysShow_0ms");
  EXPECT_EQ(library.motions.size(), 4u);  // no check for an existing name
  EXPECT_EQ(library.FindByName("sysShow_0ms"), 1);
  EXPECT_EQ(library.FindByName("sysHide_0ms"), 2);
  for (const char* missing : {"sysShow", "sysShow_0ms ", "SYSSHOW_0MS", "", "x"})
    EXPECT_EQ(library.FindByName(missing), -1) << missing;
  EXPECT_EQ(library.FindByName(nullptr), -1);
}

TEST(MotionLibrary, NullNameIsEmpty) {
  MotionLibrary library;
  Motion* motion = library.Add(nullptr);
  EXPECT_EQ(motion->name, "");
  // The null name was stored as an empty one, so the empty string finds it; looking up null itself
  // still gives -1.
  EXPECT_EQ(library.FindByName(""), 0);
}

TEST(MotionLibrary, MotionsKeepTheirAddressesWhileTheLibraryGrows) {
  MotionLibrary library;
  Motion* first = library.Add("first");
  KeyframeList* list = &first->keyframeList;
  // The key sits on frame 1: the update before the growth plays the empty frame 0, so the one
  // after it has to fetch this key through the old pointer.
  list->Add(1, static_cast<int>(MotionKeyword::X), 42.0);
  MotionObject object;
  object.StartMotion(list);
  object.Update();

  for (int i = 0; i < 1000; ++i) library.Add("more")->keyframeList.Add(0, 0, 1.0);

  EXPECT_EQ(library.motions[0], first);
  EXPECT_EQ(&library.motions[0]->keyframeList, list);
  EXPECT_EQ(first->name, "first");
  object.Update();  // still reads the same list
  EXPECT_EQ(object.X, 42.0);
}

}  // namespace
