#pragma once
// Placing the windows' labels and pictures: by the top-left corner, each taking
// the size of its caption or picture.

#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

vcl::TLabel* NewLabel(vcl::TForm* form, int left, int top, const vcl::String& caption, int fontHeight = -11,
                      vcl::TColor color = vcl::clWindowText);
vcl::TImage* NewPicture(vcl::TForm* form, int left, int top, const vcl::String& picture);
