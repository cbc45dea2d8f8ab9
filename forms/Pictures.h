#pragma once
// The game's pictures are placed by their top-left corner and take their own size.

#include "ExtCtrls.h"
#include "Forms.h"

vcl::TImage* NewPicture(vcl::TForm* form, int left, int top, const vcl::String& picture);
