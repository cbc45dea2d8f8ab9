/*
 * Builds labels and images on the given form and returns each one for further setting up.
 */
#include "Place.h"

using namespace vcl;

TLabel* NewLabel(TForm* form, int left, int top, const String& caption, int fontHeight, TColor color)
{
    auto* label = new TLabel(form);
    label->SetLeft(left);
    label->SetTop(top);
    // As in the VCL, a negative height such as the default -11 measures the characters without
    // internal leading.
    label->Font().SetHeight(fontHeight);
    label->Font().SetColor(color);
    label->SetCaption(caption);
    return label;
}

TImage* NewPicture(TForm* form, int left, int top, const String& picture)
{
    auto* image = new TImage(form);
    image->SetLeft(left);
    image->SetTop(top);
    image->SetAutoSize(true);
    image->Picture().LoadFromFile(picture);
    return image;
}
