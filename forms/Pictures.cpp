/*
 * Builds an image control on the given form, turning autosizing on before the file loads.
 */
#include "Pictures.h"

using namespace vcl;

TImage* NewPicture(TForm* form, int left, int top, const String& picture)
{
    auto* image = new TImage(form);
    image->SetLeft(left);
    image->SetTop(top);
    image->SetAutoSize(true);
    image->Picture().LoadFromFile(picture);
    return image;
}
