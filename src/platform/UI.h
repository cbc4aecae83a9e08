#pragma once
// The user interface as the game sees it: canvases of anchored rectangles on scene objects,
// labels, images, buttons, sliders, the dropdown, scroll views, animation controllers and
// pointer handlers.

#include "platform/UIAnimator.h"
#include "platform/UICanvas.h"
#include "platform/UIControls.h"
#include "platform/UIDrawList.h"
#include "platform/UIEvent.h"
#include "platform/UIGeometry.h"
#include "platform/UIGraphic.h"
#include "platform/UIPointer.h"
#include "platform/UIPointerEvent.h"
#include "platform/UIRectTransform.h"
#include "platform/UIScroll.h"
