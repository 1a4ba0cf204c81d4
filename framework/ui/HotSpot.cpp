/*
 * Plays the hot spot's "Sound" on a press, then either ends the press at once or tracks it as a
 * media control.
 */
#include "framework/ui/HotSpot.h"

#include "framework/runtime/ClassList.h"

int32_t HotSpot::track(int32_t x, int32_t y, int32_t modifiers, int32_t clicks)
{
    if (hasProperty("Sound"))
        playClickSound(getProperty("Sound"), 0);
    // With "ReleaseOnMouseDown" set, the press ends at the mouse-down and no tracking follows.
    if (hasProperty("ReleaseOnMouseDown") && getBool("ReleaseOnMouseDown", 0))
        return 1;
    return qelMediaControlObject::track(x, y, modifiers, clicks);
}

QEL_REGISTER_CLASS(HotSpot, qelFrameworkControlClasses(), 19);
